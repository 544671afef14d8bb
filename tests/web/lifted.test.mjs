// A name in hand moves on a small canvas of its own: while it crosses a
// still board the board's canvas is not painted at all, the small one
// follows the finger, and once let go the name is back on the board's.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { open, atMenu, centre, nextFrame, firstBoard } from './harness.mjs';

const SLOW_PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true };

test('a dragged name moves on its own layer and leaves the board unpainted', { timeout: 90000 }, async () => {
  const b = await open({ phone: SLOW_PHONE });
  try {
    const { page, cdp, url } = b;
    await page.goto(url);
    await atMenu(page);
    const board = await firstBoard(page, cdp);
    await nextFrame(page, 30);
    const name = board[0].option.name;
    // The layer's box on the page, and the name's box within the screen.
    const counts = () => page.evaluate((n) => {
      const l = document.getElementById('lifted'), r = l.getBoundingClientRect(), o = window.fourfaces.where(n);
      const x0 = Math.max(0, o.x), y0 = Math.max(0, o.y);
      const x1 = Math.min(innerWidth, o.x + o.w), y1 = Math.min(innerHeight, o.y + o.h);
      return { scene: window.FFWeb.framesPainted + window.FFWeb.framesPartial, layer: window.FFWeb.layerPaints,
        shown: getComputedStyle(l).display !== 'none', box: [r.left, r.top, r.right, r.bottom], name: [x0, y0, x1, y1],
        vw: innerWidth };
    }, name);
    // Picked up and moved a little: the board repaints once where it lay.
    const from = centre(board[0].option);
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [from] });
    await nextFrame(page, 2);
    const touch = async (p) => {
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [p] });
      await nextFrame(page, 2);
    };
    await touch({ x: from.x, y: from.y - 20 });
    // The finger carries the name above itself: the finger goes where the
    // name then lies over the middle of its photo, and wiggles there below.
    const carried = await page.evaluate((n) => window.fourfaces.where(n), name);
    const lift = carried.cy - (from.y - 20);
    const photo = board[0].photo;
    const over = { x: photo.cx, y: photo.cy - lift };
    await touch({ x: (from.x + over.x) / 2, y: (from.y + over.y) / 2 });
    await touch(over);
    // The first board's hint pointer finishes its way on the board's canvas.
    await nextFrame(page, 60);
    const before = await counts();
    assert.ok(before.shown, 'the name in hand is on its layer');
    // Over its photo, towards the middle of the screen, and back.
    const dx = over.x > SLOW_PHONE.viewport.width / 2 ? -3 : 3;
    for (let i = 1; i <= 12; i++) {
      const p = { x: over.x + (i <= 6 ? i : 12 - i) * dx, y: over.y - (i <= 6 ? i : 12 - i) * 2 };
      await touch(p);
      const c = await counts();
      const inside = c.box[0] <= c.name[0] + 1 && c.box[1] <= c.name[1] + 1 && c.box[2] >= c.name[2] - 1 && c.box[3] >= c.name[3] - 1;
      assert.ok(inside, `the layer ${JSON.stringify(c.box)} holds the name ${JSON.stringify(c.name)}`);
      assert.ok(c.box[2] - c.box[0] < 0.8 * c.vw, 'the layer is a small canvas');
    }
    const after = await counts();
    assert.equal(after.scene - before.scene, 0, 'the board\'s canvas is not painted while only the name moves');
    assert.ok(after.layer - before.layer >= 12, `the layer was drawn ${after.layer - before.layer} times for 12 moves`);
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    await nextFrame(page, 40);
    const home = await counts();
    assert.equal(home.shown, false, 'let go, the name leaves its layer');
    assert.ok(home.scene > after.scene, 'and is painted on the board\'s canvas again');
    assert.deepEqual(b.problems, []);
  } finally {
    await b.close();
  }
});
