// What a player sees and reaches on each screen of a 360 x 800 phone, by
// touch: the back key after a reload, the bars, the placed names, the name
// carried above the finger, focus and what a screen reader hears.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { open, until, state, where, atMenu, tapObject, firstBoard, nextFrame } from './harness.mjs';

const SMALL_PHONE = { viewport: { width: 360, height: 800 } };
const shown = (page, name) => until(page, (n) => window.fourfaces.state().shown[n], name, { what: name });

// Reloaded while on a board or the tiers, the page opens on the main menu,
// whose back key quits: it opens nothing of the old screen over the menu.
test('a reload opens the main menu with its own back key', { timeout: 90000 }, async () => {
  const b = await open({ phone: SMALL_PHONE });
  try {
    const { page, cdp, url } = b;
    for (const where of ['board', 'tiers']) {
      await page.goto(url);
      await atMenu(page);
      if (where === 'board') {
        await firstBoard(page, cdp);
      } else {
        await tapObject(page, cdp, 'play btn');
        await shown(page, 'm2');
        await tapObject(page, cdp, 'category women');
        await shown(page, 'm3');
      }
      assert.notEqual((await state(page)).store.backbn ?? 0, 0, `the ${where} stored no back-key state`);
      await page.reload();
      await atMenu(page);
      // The menu shows once the scene is loaded; the game's first frame, which
      // starts its objects and sets the key, may still be to come.
      await nextFrame(page, 2);
      assert.equal((await state(page)).store.backbn ?? 0, 0, `reloaded on the ${where}, the back key kept its state`);
      await page.keyboard.press('Escape');
      await until(page, () => window.fourfaces.quitted(), null, { what: `the goodbye screen after a reload on the ${where}` });
    }
    assert.deepEqual(b.problems, [], 'no script errors on the page');
  } finally {
    await b.close();
  }
});

// On the goodbye screen one Back leaves the page, whether the game was left
// by its own back key or by the browser's Back.
test('the goodbye screen is left with one Back', { timeout: 90000 }, async () => {
  const b = await open({ phone: SMALL_PHONE });
  try {
    const { page, url } = b;
    for (const how of ['Escape', 'history']) {
      await page.goto('about:blank');
      await page.goto(url);
      await atMenu(page);
      if (how === 'Escape') await page.keyboard.press('Escape');
      else await page.evaluate(() => history.back());
      await until(page, () => window.fourfaces.quitted(), null, { what: `the goodbye screen after ${how}` });
      await new Promise((r) => setTimeout(r, 300));
      await page.goBack({ waitUntil: 'commit', timeout: 5000 }).catch(() => null);
      await until(page, () => location.href === 'about:blank', null, { what: `one Back to leave the goodbye screen (${how})`, timeout: 5000 })
        .catch(async (e) => { throw new Error(`${e.message}: still at ${page.url()}`); });
    }
    assert.deepEqual(b.problems, [], 'no script errors on the page');
  } finally {
    await b.close();
  }
});

// A finger carries the name above itself: while it moves, the name's lower
// edge stays above the fingertip; let go with the finger just below a photo
// and the name on it, the name is placed on that photo.
test('a dragged name rides above the finger and drops where it is seen', { timeout: 90000 }, async () => {
  const b = await open({ phone: SMALL_PHONE });
  try {
    const { page, cdp, url } = b;
    await page.goto(url);
    await atMenu(page);
    const board = await firstBoard(page, cdp);
    const q = board.find((a) => a.quarter === 3) || board[2];
    const photo = await where(page, `photo ${q.quarter}`);
    const from = { x: q.option.cx, y: q.option.cy };
    const to = { x: photo.cx, y: photo.y + photo.h + 12 };  // the fingertip 12 px below the photo
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [from] });
    await nextFrame(page, 2);
    for (let i = 1; i <= 12; i++) {
      const u = i / 12;
      const p = { x: from.x + (to.x - from.x) * u, y: from.y + (to.y - from.y) * u };
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [p] });
      await nextFrame(page);
      if (i > 2) {
        const r = await where(page, q.option.name);
        assert.ok(r.y + r.h <= p.y - 10, `the finger at ${p.y} covers the name (${r.y}..${r.y + r.h})`);
      }
    }
    await nextFrame(page, 2);
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    await nextFrame(page, 10);
    const placed = await where(page, q.option.name);
    assert.ok(placed.x >= photo.x - 1 && placed.x + placed.w <= photo.x + photo.w + 1 &&
      placed.y >= photo.y - 1 && placed.y + placed.h <= photo.y + photo.h + 1,
      `the name was not placed on the photo it was let go over: ${JSON.stringify(placed)} vs ${JSON.stringify(photo)}`);
    assert.deepEqual(b.problems, [], 'no script errors on the page');
  } finally {
    await b.close();
  }
});
