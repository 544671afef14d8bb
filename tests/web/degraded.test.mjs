// The web build when things go wrong: a browser that refuses to store
// anything, and a picture pack that cannot serve.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, writeFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { open, until, state, tapObject, atMenu, nextFrame } from './harness.mjs';

// Brightness of the canvas where the storage notice sits (192 canvas px
// above the foot of the canvas, which is taller on a long phone).
const noticeSpot = (page) => page.evaluate(() => {
  const v = window.FFWeb.view();
  const px = window.FFWeb.pixel(v.x + 360 * v.s, v.y + (v.h - 310) * v.s);
  return (px[0] + px[1] + px[2]) / 3;
});

test('storage refused: the game says so once and plays on in memory', { timeout: 60000 }, async () => {
  const b = await open({
    initScript: () => {
      Storage.prototype.setItem = () => { throw new DOMException('The quota has been exceeded.', 'QuotaExceededError'); };
    },
  });
  try {
    const { page, cdp, url } = b;
    await page.goto(url);
    await atMenu(page);
    const timing = await page.evaluate(() => window.fourfaces.timing());
    assert.equal(timing.storeRefused, true);
    assert.ok(await noticeSpot(page) < 90, 'the notice darkens the lower part of the menu');
    await tapObject(page, cdp, 'play btn');
    await until(page, () => window.fourfaces.state().shown.m2, null, { what: 'the categories after a tap' });
    assert.ok((await state(page)).store.backbn === 1, 'the store still works in memory');
    // Shown once: gone after its few seconds, and it does not come back.
    for (const end = Date.now() + 30000; await noticeSpot(page) <= 150;) {
      assert.ok(Date.now() < end, 'the notice has gone');
      await nextFrame(page, 6);
    }
    assert.deepEqual(b.problems, []);
  } finally {
    await b.close();
  }
});

test('a pack that cannot serve: the page names the problem instead of playing', { timeout: 60000 }, async () => {
  const pack = mkdtempSync(join(tmpdir(), 'fourfaces-badpack-'));
  writeFileSync(join(pack, 'manifest.json'), JSON.stringify({ format: 'fourfaces-pack', version: 1, male: [] }));
  const b = await open({ mounts: { badpack: pack } });
  try {
    const { page, url } = b;
    await page.goto(`${url}?pack=badpack`);
    await page.waitForSelector('#failure', { state: 'visible', timeout: 30000 });
    const message = await page.textContent('#failure .message');
    assert.match(message, /manifest\.json: no "female" list/);
    assert.equal(await page.isVisible('#game'), false);
    assert.deepEqual(b.problems, []);
  } finally {
    await b.close();
    rmSync(pack, { recursive: true, force: true });
  }
});
