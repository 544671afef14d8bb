// A finger that lets go where no drop zone is, a touch the browser takes
// away, and the browser's Back while a video plays, on a 360 x 800 phone:
// no name is lost or charged for, no reward is lost and the game never quits
// under a card.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { open, until, state, where, atMenu, tapObject, drag, centre, nextFrame, settledAnswers, backAt } from './harness.mjs';

const coins = (s) => s.store.koins ?? 0;
const SMALL_PHONE = { viewport: { width: 360, height: 800 } };

async function startBoard(page, cdp) {
  await tapObject(page, cdp, 'play btn');
  await until(page, () => window.fourfaces.state().shown.m2, null, { what: 'the categories' });
  await tapObject(page, cdp, 'category men');
  await until(page, () => window.fourfaces.state().shown.m3, null, { what: 'the tiers' });
  await tapObject(page, cdp, 'tier 1');
  await until(page, () => window.fourfaces.state().shown.game, null, { what: 'the board' });
  return settledAnswers(page);
}

test('names let go off the drop zones, or taken away, go home free', { timeout: 90000 }, async () => {
  const b = await open({ phone: SMALL_PHONE });
  try {
    const { page, cdp, url } = b;
    await page.goto(url);
    await atMenu(page);
    const board = await startBoard(page, cdp);
    const [q] = board;
    const home = await where(page, q.option.name);

    // Let go under the banner, at the foot of the page, and off the page.
    for (const to of [{ x: 180, y: 798 }, { x: 180, y: 830 }, { x: -20, y: 400 }]) {
      await drag(page, cdp, centre(q.option), to);
      await backAt(page, q.option.name, home);
    }
    // Taken away by the browser over its own photo: not placed, not judged.
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [centre(q.option)] });
    await nextFrame(page, 2);
    for (let i = 1; i <= 12; i++) {
      const u = i / 12;
      const p = { x: q.option.cx + (q.photo.cx - q.option.cx) * u, y: q.option.cy + (q.photo.cy - q.option.cy) * u };
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [p] });
      await nextFrame(page);
    }
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchCancel', touchPoints: [] });
    await backAt(page, q.option.name, home);
    await nextFrame(page, 60);
    assert.equal(coins(await state(page)), 0, 'a name was charged or paid for');

    // The board can still be finished.
    const record = (await state(page)).store.m1 ?? 1;
    for (const a of board) await drag(page, cdp, centre(a.option), centre(a.photo));
    await until(page, (r) => (window.fourfaces.state().store.m1 ?? 1) > r, record,
      { what: 'the level record to advance', timeout: 30000 });
    assert.deepEqual(b.problems, []);
  } finally {
    await b.close();
  }
});

test("the browser's Back under a video neither quits nor loses the reward", { timeout: 60000 }, async () => {
  const b = await open({ phone: SMALL_PHONE });
  try {
    const { page, cdp, url } = b;
    await page.goto(url);
    await atMenu(page);
    await nextFrame(page, 20);  // the first video loads
    await tapObject(page, cdp, 'video coins');
    await nextFrame(page, 10);
    for (let i = 0; i < 2; i++) {
      await page.evaluate(() => history.back());
      await nextFrame(page, 10);
    }
    assert.equal(await page.evaluate(() => window.fourfaces.quitted()), false, 'Back under the video quit the game');
    // Once the video has counted down its card shows a close control; Back
    // closes the card and the main menu is there again, unchanged.
    await until(page, () => (window.fourfaces.state().store.koins ?? 0) === 100, null,
      { what: 'the reward', timeout: 30000 });
    await page.evaluate(() => history.back());
    await nextFrame(page, 10);
    assert.equal(await page.evaluate(() => window.fourfaces.quitted()), false, 'Back on the finished card quit the game');
    assert.ok((await state(page)).shown.m1);
    // With the card gone, Back on the main menu leaves the game as before.
    await page.evaluate(() => history.back());
    await until(page, () => window.fourfaces.quitted(), null, { what: 'the goodbye screen' });
    assert.deepEqual(b.problems, []);
  } finally {
    await b.close();
  }
});
