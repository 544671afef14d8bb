// Two tabs of the game on one phone: each keeps its own copy of the store,
// so only one plays at a time. The second says why and waits, and starts
// with the first tab's coins once that tab is closed.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { open, atMenu, until } from './harness.mjs';

test('a second tab waits for the first and then starts with its store', { timeout: 60000 }, async () => {
  const b = await open();
  try {
    const { page, context, url } = b;
    await page.goto(url);
    await page.evaluate(() => localStorage.setItem('fourfaces.store', 'fourfaces-prefs 1\nkoins 777\n'));
    await page.reload();
    await atMenu(page);

    const second = await context.newPage();
    const problems = [];
    second.on('pageerror', (e) => problems.push(e.message));
    await second.goto(url);
    await second.waitForSelector('#elsewhere', { state: 'visible', timeout: 30000 });
    await new Promise((r) => setTimeout(r, 1500));
    assert.equal(await second.evaluate(() => !!(window.fourfaces && window.fourfaces.ready())), false,
      'the second tab started while the first was playing');

    await page.close();
    await atMenu(second);
    assert.equal(await second.isVisible('#elsewhere'), false);
    const koins = await until(second, () => window.fourfaces.state().store.koins, null, { what: 'the coins' });
    assert.equal(koins, 777);
    assert.deepEqual(problems, []);
  } finally {
    await b.close();
  }
});
