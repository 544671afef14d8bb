// The first visit on a phone: everything the server sends before the main
// menu can be used, the page's requests and the offline cache's alike.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { transferToMenu } from './transfer.mjs';

const BUDGET_KB = 600;

test('the first visit fetches at most 600 KB before the menu is usable', { timeout: 60000 }, async () => {
  const { bytes, files } = await transferToMenu();
  const list = files.map(([f, b]) => `${f} ${(b / 1024).toFixed(1)} KB`).join(', ');
  assert.ok(bytes <= BUDGET_KB * 1024, `${(bytes / 1024).toFixed(1)} KB: ${list}`);
  // The offline cache fills only once the menu is there.
  assert.ok(!files.some(([f]) => f.startsWith('/content/pools/')), `no photo before the menu: ${list}`);
});
