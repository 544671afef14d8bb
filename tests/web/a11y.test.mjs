// The page beyond its canvas: a language and a title, and a polite live
// region that says in words what happens on the board.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { open, until, atMenu, tapObject, drag, centre, settledAnswers, backAt } from './harness.mjs';

test('the page is titled in its language and says each drop in words', { timeout: 90000 }, async () => {
  const b = await open();
  try {
    const { page, cdp, url } = b;
    await page.goto(url);
    await atMenu(page);
    const page0 = await page.evaluate(() => {
      const live = document.querySelector('[aria-live]');
      return { lang: document.documentElement.lang, title: document.title,
        live: live && live.getAttribute('aria-live'), text: live && live.textContent };
    });
    assert.deepEqual(page0, { lang: 'en', title: 'Four Faces', live: 'polite', text: '' });
    const said = () => page.evaluate(() => document.querySelector('[aria-live]').textContent);

    await tapObject(page, cdp, 'play btn');
    await until(page, () => window.fourfaces.state().shown.m2, null, { what: 'the categories' });
    await tapObject(page, cdp, 'category men');
    await until(page, () => window.fourfaces.state().shown.m3, null, { what: 'the tiers' });
    await tapObject(page, cdp, 'tier 1');
    const [first, second] = await settledAnswers(page);
    await until(page, () => /^Level \d+$/.test(document.querySelector('[aria-live]').textContent), null,
      { what: 'the level to be said' });

    await drag(page, cdp, centre(first.option), centre(second.photo));
    await until(page, () => document.querySelector('[aria-live]').textContent === 'Wrong name', null,
      { what: 'the wrong drop to be said' });
    await backAt(page, first.option.name, first.option);  // the name goes home first
    await drag(page, cdp, centre(first.option), centre(first.photo));
    await until(page, (n) => document.querySelector('[aria-live]').textContent === 'Right: ' + n, first.name,
      { what: 'the right drop to be said' });
    assert.equal(await said(), 'Right: ' + first.name);
    assert.deepEqual(b.problems, []);
  } finally {
    await b.close();
  }
});
