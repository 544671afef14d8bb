// What a player sees and reaches on each screen of a 360 x 800 phone, by
// touch: the back key after a reload, the bars, the placed names, the name
// carried above the finger, focus and what a screen reader hears.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { open, until, state, where, atMenu, tapObject, firstBoard, nextFrame } from './harness.mjs';

const SMALL_PHONE = { viewport: { width: 360, height: 800 } };
const shown = (page, name) => until(page, (n) => window.fourfaces.state().shown[n], name, { what: name });

// Reloaded while on a board or the tiers, the page opens on the main menu,
// whose back key quits: it opens nothing of the old screen over the menu.
test('a reload opens the main menu with its own back key', { timeout: 90000 }, async () => {
  const b = await open({ phone: SMALL_PHONE });
  try {
    const { page, cdp, url } = b;
    for (const where of ['board', 'tiers']) {
      await page.goto(url);
      await atMenu(page);
      if (where === 'board') {
        await firstBoard(page, cdp);
      } else {
        await tapObject(page, cdp, 'play btn');
        await shown(page, 'm2');
        await tapObject(page, cdp, 'category women');
        await shown(page, 'm3');
      }
      assert.notEqual((await state(page)).store.backbn ?? 0, 0, `the ${where} stored no back-key state`);
      await page.reload();
      await atMenu(page);
      assert.equal((await state(page)).store.backbn ?? 0, 0, `reloaded on the ${where}, the back key kept its state`);
      await page.keyboard.press('Escape');
      await until(page, () => window.fourfaces.quitted(), null, { what: `the goodbye screen after a reload on the ${where}` });
    }
    assert.deepEqual(b.problems, [], 'no script errors on the page');
  } finally {
    await b.close();
  }
});
