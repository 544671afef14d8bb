// The first visit on a phone: every request the page makes before its main
// menu shows, counted whole; the music and the offline cache come after.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { transferToMenu } from './transfer.mjs';
import { open, atMenu } from './harness.mjs';

const BUDGET_KB = 600;

test('the first visit fetches at most 600 KB before the menu is usable', { timeout: 60000 }, async () => {
  const { bytes, files, early } = await transferToMenu();
  const list = files.map(([f, b]) => `${f} ${(b / 1024).toFixed(1)} KB`).join(', ');
  assert.ok(bytes <= BUDGET_KB * 1024, `${(bytes / 1024).toFixed(1)} KB: ${list}`);
  // The menu needs its page, script, content and fonts; the music waits.
  for (const f of ['/', '/game.wasm', '/content/index.json'])
    assert.ok(files.some(([p]) => p === f), `${f} before the menu: ${list}`);
  assert.ok(!files.some(([f]) => f.endsWith('/music.mp3')), `no music before the menu: ${list}`);
  // The offline cache fills only once the menu is there.
  assert.ok(!early.some((f) => f === '/sw.js' || f.startsWith('/content/pools/')),
    `no worker and no photo before the menu: ${early.join(', ')}`);
});

// What a phone shows first is the loading logo, written into the page: it is
// the first and the largest paint, and the content, the fonts and the game
// are asked for only once the browser has reported that paint, so that none
// of them stands between the visit and its largest paint.
test('the loading logo is the first and the largest paint, before the game is asked for', { timeout: 60000 }, async () => {
  const watch = () => {
    window.__largest = [];
    new PerformanceObserver((list) => {
      for (const e of list.getEntries())
        window.__largest.push({ at: e.renderTime || e.startTime, logo: !!e.element && e.element.parentNode.id === 'loading' });
    }).observe({ type: 'largest-contentful-paint', buffered: true });
  };
  const b = await open({ initScript: watch });
  try {
    const { page, cdp, url } = b;
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
    await page.goto(url);
    await atMenu(page);
    const seen = await page.evaluate(() => ({
      largest: window.__largest,
      first: performance.getEntriesByName('first-contentful-paint')[0].startTime,
      asked: performance.getEntriesByType('resource').filter((e) => /(game\.js|game\.wasm|index\.json|\.woff2)$/.test(e.name))
        .map((e) => ({ file: new URL(e.name).pathname, at: e.startTime })),
    }));
    assert.equal(seen.largest.length, 1, `one largest paint: ${JSON.stringify(seen.largest)}`);
    const [logo] = seen.largest;
    assert.ok(logo.logo, 'the largest paint is the loading logo');
    assert.ok(Math.abs(logo.at - seen.first) < 1, `the logo is the first paint (${logo.at} ms, first ${seen.first} ms)`);
    for (const f of ['/game.js', '/game.wasm', '/content/index.json'])
      assert.ok(seen.asked.some((a) => a.file === f), `${f} fetched: ${JSON.stringify(seen.asked)}`);
    for (const a of seen.asked) assert.ok(a.at > logo.at, `${a.file} asked for at ${a.at} ms, before the logo's paint at ${logo.at} ms`);
    assert.deepEqual(b.problems, []);
  } finally {
    await b.close();
  }
});
