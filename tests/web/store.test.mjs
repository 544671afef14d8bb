// The browser's store when what it kept is unusual or damaged: text with
// Windows line ends is read as it is; damaged text is copied once under its
// own key, cut to a bounded size, before anything is saved over it.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { open, until, state, atMenu } from './harness.mjs';

const KEY = 'fourfaces.store';
const DAMAGED = 'fourfaces.store.damaged';

// Starts the game on `text` as the kept store (put there before the page's
// first script runs, so that only one start reads it); returns what the game
// logged about its store and what the browser keeps after the game's first
// save.
async function playOn(text) {
  const b = await open({
    initScript: `localStorage.clear(); localStorage.setItem(${JSON.stringify(KEY)}, ${JSON.stringify(text)});`,
  });
  try {
    const { page, url } = b;
    const lines = [];
    page.on('console', (m) => { if (m.text().startsWith('prefs: ')) lines.push(m.text()); });
    await page.goto(url);
    await atMenu(page);
    const s = await state(page);
    await until(page, () => window.fourfaces.timing().storeSaves > 0, null, { what: 'a save' });
    const kept = await page.evaluate(([k, d]) => ({ store: localStorage.getItem(k), damaged: localStorage.getItem(d) }),
      [KEY, DAMAGED]);
    assert.deepEqual(b.problems, []);
    return { lines, store: s.store, kept };
  } finally {
    await b.close();
  }
}

test('a store with Windows line ends is read, not set aside', { timeout: 60000 }, async () => {
  const r = await playOn('fourfaces-prefs 1\r\nhint 7\r\nkoins 12345\r\n');
  assert.equal(r.store.koins, 12345);
  assert.equal(r.store.hint, 7);
  assert.deepEqual(r.lines, []);
  assert.equal(r.kept.damaged, null);
  assert.match(r.kept.store, /\nkoins 12345\n/);
});

const huge = 'fourfaces-prefs 1\nkoins ' + '1'.repeat(1200000) + '\n';
const damaged = [
  { what: 'a newer version', text: 'fourfaces-prefs 3\nkoins 12345\n# keys: 1\n', copy: (t) => t, says: /line 1: bad header/ },
  { what: 'cut short', text: 'fourfaces-prefs 2\nhint 7\nkoins 12345\n', copy: (t) => t, says: /no closing line/ },
  { what: 'over a megabyte', text: huge, copy: (t) => t.slice(0, 65536), says: /larger than/ },
];
for (const d of damaged) {
  test(`a damaged store (${d.what}) is copied aside before the first save`, { timeout: 60000 }, async () => {
    const r = await playOn(d.text);
    assert.equal(r.lines.length, 1, r.lines.join('\n'));
    assert.match(r.lines[0], d.says);
    assert.match(r.lines[0], /; kept as 'fourfaces\.store\.damaged'; starting from defaults$/);
    assert.ok(r.kept.damaged === d.copy(d.text), 'the copy holds the damaged text');
    assert.match(r.kept.store, /^fourfaces-prefs 2\n/, 'the game saves a fresh store after the copy');
    assert.equal(r.store.koins ?? 0, 0);
  });
}
