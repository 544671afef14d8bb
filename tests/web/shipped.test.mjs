// The page that `make web-build` ships carries nothing a player does not
// need: no window.fourfaces, no test script, no query into the game; it
// still plays.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { open, until, shippedRoot, webRoot } from './harness.mjs';

test('the shipped page has no test hook and still starts the game', { timeout: 60000 }, async () => {
  const script = readFileSync(join(shippedRoot, 'fourfaces.js'), 'utf8');
  assert.ok(!script.includes('window.fourfaces'), 'the shipped script defines window.fourfaces');
  assert.ok(!readFileSync(join(shippedRoot, 'game.js'), 'utf8').includes('_ff_query'));
  // The test variant is where the hook lives.
  assert.ok(readFileSync(join(webRoot, 'fourfaces.js'), 'utf8').includes('window.fourfaces'));

  const b = await open({ root: shippedRoot });
  try {
    const { page, url } = b;
    await page.goto(url);
    await until(page, () => window.FFWeb && window.FFWeb.started, null, { what: 'the game to start' });
    // A few frames of the splash have been painted on the canvas.
    await until(page, () => {
      const size = window.FFWeb.canvasSize();
      const px = window.FFWeb.pixel(size.width >> 1, size.height >> 1);
      return px[3] > 0;
    }, null, { what: 'a painted frame' });
    const hooks = await page.evaluate(() => ({
      fourfaces: typeof window.fourfaces,
      query: typeof (window.FFWeb && window.FFWeb.query),
      wasmQuery: typeof (window.Module && window.Module._ff_query),
    }));
    assert.deepEqual(hooks, { fourfaces: 'undefined', query: 'undefined', wasmQuery: 'undefined' });
    assert.deepEqual(b.problems, []);
  } finally {
    await b.close();
  }
});
