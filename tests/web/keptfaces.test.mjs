// Every face of a kept pack is drawn, on every board: after leaving the pack
// and coming back to it, in study, and after a reload with no network.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { tapObject, settledAnswers, nextFrame, until } from './harness.mjs';
import { photos, openPeople, pickPhotos, followBuild, peopleScreen, firstBoardOfPack } from './people.mjs';

// How many distinct colours each photo of the board shows, read from the
// canvas itself: a photo drawn has hundreds, the placeholder tile one.
async function photoColours(page) {
  const board = await settledAnswers(page);
  return page.evaluate((rects) => {
    const c = document.getElementById('game').getBoundingClientRect();
    const k = window.FFWeb.canvasSize().width / c.width;
    return rects.map((r) => {
      const x = Math.round((r.x - c.left) * k), y = Math.round((r.y - c.top) * k);
      const w = Math.round(r.w * k), h = Math.round(r.h * k);
      const d = window.FFWeb.pixels(x + w / 4, y + h / 4, w / 2, h / 2).data;
      const seen = new Set();
      for (let i = 0; i < d.length; i += 4) seen.add((d[i] >> 3) << 10 | (d[i + 1] >> 3) << 5 | d[i + 2] >> 3);
      return seen.size;
    });
  }, board.map((q) => q.photo));
}

// Waits until all four photos of the board show as photos; fails with the
// colour counts when one stays a plain tile.
export async function allDrawn(page, what, { timeout = 10000 } = {}) {
  const end = Date.now() + timeout;
  for (;;) {
    const colours = await photoColours(page);
    if (colours.every((n) => n > 40)) return colours;
    if (Date.now() > end) assert.fail(`${what}: a photo is not drawn (colours per photo: ${colours.join(', ')})`);
    await nextFrame(page, 10);
  }
}

async function backToPeople(page, cdp) {
  // The board's back arrow to the categories, their Back to the main menu.
  await tapObject(page, cdp, 'back');
  await until(page, () => window.fourfaces.state().shown.m2, null, { what: 'the categories' });
  await tapObject(page, cdp, 'm2 back');
  await openPeople(page, cdp);
}

test('the faces of a kept pack are drawn after leaving it, in study, and after an offline reload', { timeout: 300000 }, async () => {
  const shots = photos(25);
  const b = await peopleScreen(11);
  const logs = [];
  b.page.on('console', (m) => logs.push(m.text()));
  try {
    const { page, cdp, context } = b;
    await pickPhotos(page, cdp, shots.files);
    const seen = await followBuild(page);
    assert.match(seen[seen.length - 1], /is ready/, seen.join(' | '));
    await tapObject(page, cdp, 'people play');
    await firstBoardOfPack(page, cdp);
    await allDrawn(page, 'the first board');
    for (const mode of ['play', 'study', 'play']) {
      await backToPeople(page, cdp);
      await tapObject(page, cdp, 'people row 1');
      await tapObject(page, cdp, `people ${mode}`);
      await firstBoardOfPack(page, cdp);
      await allDrawn(page, `${mode} after coming back`);
    }
    await context.setOffline(true);
    await page.reload();
    await openPeople(page, cdp);
    await tapObject(page, cdp, 'people row 1');
    await tapObject(page, cdp, 'people study');
    await firstBoardOfPack(page, cdp);
    await allDrawn(page, 'study after an offline reload');
    assert.deepEqual(logs.filter((l) => /cannot be drawn/.test(l)), []);
    assert.deepEqual(b.problems, []);
  } finally {
    await b.close();
  }
});
