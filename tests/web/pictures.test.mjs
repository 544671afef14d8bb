// Pictures reach the game's canvas decoded: the page decodes each one off
// the main thread before it first paints it, so no frame stops to decode a
// photo, not even one drawn at a new size in every frame while it is dealt.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { open, atMenu, settledAnswers, centre, nextFrame, firstBoard, flick } from './harness.mjs';

// What each drawImage on any canvas drew from, by kind of source.
const watchSources = () => {
  window.__sources = {};
  for (const kind of [window.CanvasRenderingContext2D, window.OffscreenCanvasRenderingContext2D]) {
    if (!kind) continue;
    const draw = kind.prototype.drawImage;
    kind.prototype.drawImage = function (src, ...rest) {
      const name = src && src.constructor ? src.constructor.name : String(src);
      window.__sources[name] = (window.__sources[name] || 0) + 1;
      return draw.call(this, src, ...rest);
    };
  }
};

test('photos are drawn from decoded bitmaps, through a board and the next deal', { timeout: 90000 }, async () => {
  const b = await open({ initScript: watchSources });
  try {
    const { page, cdp, url } = b;
    await page.goto(url);
    await atMenu(page);
    const board = await firstBoard(page, cdp);
    const first = board.map((q) => q.name).join();
    for (const q of board) {
      await flick(page, cdp, centre(q.option), centre(q.photo));
    }
    await settledAnswers(page, (a) => a.map((q) => q.name).join() !== first, { timeout: 30000 });
    await nextFrame(page, 30);
    const sources = await page.evaluate(() => window.__sources);
    assert.ok(sources.ImageBitmap > 0, `pictures drawn from decoded bitmaps: ${JSON.stringify(sources)}`);
    assert.equal(sources.HTMLImageElement || 0, 0, `pictures drawn straight from an <img>, decoded as they are painted: ${JSON.stringify(sources)}`);
    assert.deepEqual(b.problems, []);
  } finally {
    await b.close();
  }
});
