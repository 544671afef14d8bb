// Painting in part adds up to a whole repaint: at any moment, the game's
// canvas, with the canvas of the region that keeps changing over it, shows
// what painting the last frame whole would show. And a region that keeps
// changing on a still screen (the reward offer's colours) moves onto that
// small canvas of its own, so the game's canvas is not painted while only
// it changes.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { open, atMenu, tapObject, until, settledAnswers, centre, nextFrame, firstBoard, flick } from './harness.mjs';

const SLOW_PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true };

// Pixels where the screen differs from the last frame painted whole, by more
// than the resampling of a picture cached at its size can explain, and the
// box around them.
const mismatch = (page) => page.evaluate(() => {
  const FF = window.FFWeb, size = FF.canvasSize(), W = size.width, H = size.height;
  const want = FF.wholeFrame().getContext('2d').getImageData(0, 0, W, H).data;
  const scene = FF.pixels(0, 0, W, H).data;
  const box = FF.hotBox();
  const hot = box && document.getElementById('hot').getContext('2d').getImageData(0, 0, box[2] - box[0], box[3] - box[1]).data;
  let bad = 0, x0 = W, y0 = H, x1 = -1, y1 = -1;
  for (let y = 0; y < H; y++) {
    for (let x = 0; x < W; x++) {
      const inHot = box && x >= box[0] && x < box[2] && y >= box[1] && y < box[3];
      const got = inHot ? hot : scene, at = inHot ? 4 * ((y - box[1]) * (box[2] - box[0]) + x - box[0]) : 4 * (y * W + x);
      const i = 4 * (y * W + x);
      const d = Math.max(Math.abs(got[at] - want[i]), Math.abs(got[at + 1] - want[i + 1]), Math.abs(got[at + 2] - want[i + 2]));
      if (d > 40) {
        bad++;
        x0 = Math.min(x0, x); y0 = Math.min(y0, y); x1 = Math.max(x1, x); y1 = Math.max(y1, y);
      }
    }
  }
  return { bad, where: bad ? [x0, y0, x1, y1] : null, hot: box };
});

const paints = (page) => page.evaluate(() => ({
  scene: window.FFWeb.framesPainted + window.FFWeb.framesPartial, hot: window.FFWeb.hotPaints,
}));

test('the reward offer cycles its colours on a canvas of its own, lined up with the game\'s', { timeout: 90000 }, async () => {
  const b = await open({ phone: SLOW_PHONE });
  try {
    const { page, url } = b;
    await page.goto(url);
    await atMenu(page);
    await until(page, () => window.FFWeb.hotBox(), null, { what: 'the changing region on its own canvas' });
    const glow = await page.evaluate(() => window.fourfaces.where('offer glow'));
    const layer = await page.evaluate(() => {
      const box = window.FFWeb.hotBox(), c = document.getElementById('game').getBoundingClientRect();
      const k = c.width / window.FFWeb.canvasSize().width, r = document.getElementById('hot').getBoundingClientRect();
      return { at: [r.left, r.top, r.right, r.bottom], want: [c.left + box[0] * k, c.top + box[1] * k, c.left + box[2] * k, c.top + box[3] * k] };
    });
    layer.at.forEach((v, i) => assert.ok(Math.abs(v - layer.want[i]) < 0.5, `the layer sits at ${layer.at} on the page, its region at ${layer.want}`));
    assert.ok(layer.at[0] <= glow.x + 1 && layer.at[1] <= glow.y + 1 && layer.at[2] >= glow.x + glow.w - 1 && layer.at[3] >= glow.y + glow.h - 1,
      `the layer ${layer.at} holds the glow ${JSON.stringify(glow)}`);
    // Ten paints of the offer's own canvas (one every 1/20 s), however long a
    // busy machine takes for them, while nothing else on the menu changes:
    // the fact ticker shows a new line every 2 s, which paints the game's
    // canvas in its own right, so a stretch it falls in is watched again.
    const fact = () => page.evaluate(() => window.fourfaces.where('facts').text);
    const end = Date.now() + 60000;
    let before, after, still;
    do {
      const line = await fact();
      assert.ok(line, 'the fact ticker shows a line');
      before = await paints(page);
      await until(page, (n) => window.FFWeb.hotPaints >= n, before.hot + 10, { what: 'ten paints of the offer' });
      after = await paints(page);
      still = (await fact()) === line;
    } while (!still && Date.now() < end);
    assert.ok(still, 'ten paints of the offer while the fact ticker kept its line');
    assert.equal(after.scene - before.scene, 0, 'the game\'s canvas is not painted while only the offer changes');
    for (let i = 0; i < 3; i++) {
      const m = await mismatch(page);
      assert.equal(m.bad, 0, `the menu differs from a whole repaint at ${m.bad} pixels around ${m.where}`);
      await nextFrame(page, 7);
    }
    // A new screen slides in: the whole canvas is painted and the small one
    // given back.
    await tapObject(page, b.cdp, 'play btn');
    await until(page, () => window.fourfaces.state().shown.m2 && !window.FFWeb.hotBox(), null, { what: 'the categories, painted whole' });
    const m = await mismatch(page);
    assert.equal(m.bad, 0, `the categories differ from a whole repaint at ${m.bad} pixels around ${m.where}`);
    assert.deepEqual(b.problems, []);
  } finally {
    await b.close();
  }
});

test('through a finished board and the next deal, the screen matches a whole repaint', { timeout: 120000 }, async () => {
  const b = await open({ phone: SLOW_PHONE });
  try {
    const { page, cdp, url } = b;
    await page.goto(url);
    await atMenu(page);
    const board = await firstBoard(page, cdp);
    const first = board.map((q) => q.name).join();
    let checked = 0;
    const check = async (when) => {
      const m = await mismatch(page);
      assert.equal(m.bad, 0, `${when}: the screen differs from a whole repaint at ${m.bad} pixels around ${m.where}`);
      checked++;
    };
    for (const q of board) {
      await flick(page, cdp, centre(q.option), centre(q.photo));
      await check(`after placing ${q.name}`);
    }
    // The coins run up, the board fades, the next one is dealt and its photos
    // grow into place: every few frames until it has settled.
    const end = Date.now() + 30000;  // against a hang only
    let dealt = false;
    while (Date.now() < end && !dealt) {
      await nextFrame(page, 5);
      await check('while the boards change');
      const now = await page.evaluate(() => window.fourfaces.answers().map((q) => q.name).join());
      dealt = now !== first && now.split(',').length === 4;
    }
    assert.ok(dealt, 'the next board was dealt');
    await settledAnswers(page);
    await check('the next board, settled');
    assert.deepEqual(b.problems, []);
  } finally {
    await b.close();
  }
});
