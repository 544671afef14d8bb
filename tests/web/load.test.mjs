// The first visit on a phone: every request the page makes before its main
// menu shows, counted whole; the music and the offline cache come after.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { transferToMenu } from './transfer.mjs';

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
