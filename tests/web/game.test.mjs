// Plays the web build on a phone-sized touch screen in Chromium: splash to
// menu, a category and a tier by tapping the real buttons, a whole level by
// dragging the right names with a finger, a wrong drop, a reload that keeps
// the progress, and the back key (Escape and the browser's Back).
// The test reads the answers through the page's hook; every move is a touch.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { open, until, state, tapObject, drag, centre, nextFrame, settledAnswers } from './harness.mjs';

const coins = (s) => s.store.koins ?? 0;
const shown = (page, screen) =>
  until(page, (n) => window.fourfaces && window.fourfaces.ready() && window.fourfaces.state().shown[n], screen,
    { what: `screen '${screen}'` });

async function startBoard(page, cdp) {
  await tapObject(page, cdp, 'play btn');
  await shown(page, 'm2');
  await tapObject(page, cdp, 'category men');
  await shown(page, 'm3');
  await tapObject(page, cdp, 'tier 1');
  await shown(page, 'game');
  // The first deal has put four names on the options.
  return settledAnswers(page);
}

// The stored coins once they have stopped changing for a while.
async function settledCoins(page) {
  let last = coins(await state(page));
  for (let quiet = 0; quiet < 3;) {
    await nextFrame(page, 10);
    const now = coins(await state(page));
    quiet = now === last ? quiet + 1 : 0;
    last = now;
  }
  return last;
}

test('a whole game by touch in a phone browser', { timeout: 120000 }, async () => {
  const b = await open();
  try {
    const { page, cdp, url } = b;
    const t0 = Date.now();
    // The one test of the real splash: the other tests' page starts without it.
    await page.goto(`${url}?splash=1`);
    // The splash shows first, then gives way to the main menu.
    const first = await until(page, () => window.fourfaces && window.fourfaces.ready() && window.fourfaces.state(),
      null, { what: 'the first frame' });
    assert.equal(first.scene, 0, 'the page opens on the splash');
    await shown(page, 'm1');
    assert.ok(Date.now() - t0 >= 3500, 'the splash stays its 4 seconds');

    let board = await startBoard(page, cdp);
    const before = await state(page);
    const record = before.store.m1 ?? 1;
    const firstNames = board.map((q) => q.name).sort();

    // The four right names, each dragged onto its photo.
    for (const q of board) await drag(page, cdp, centre(q.option), centre(q.photo));
    const done = await until(page, (r) => {
      const s = window.fourfaces.state();
      return (s.store.m1 ?? 1) > r ? s : null;
    }, record, { what: 'the level record to advance', timeout: 30000 });
    assert.equal(done.store.m1, record + 1);

    // Three seconds later a new board is dealt.
    board = await settledAnswers(page, (a) => a.map((q) => q.name).sort().join() !== firstNames.join());

    // A wrong drop costs 20 coins and sends the name home.
    const wallet = await settledCoins(page);
    assert.ok(wallet >= 100, `a finished level pays (have ${wallet})`);
    const [a, other] = board;
    await drag(page, cdp, centre(a.option), centre(other.photo));
    await until(page, (w) => (window.fourfaces.state().store.koins ?? 0) !== w, wallet,
      { what: 'the coins to change after a wrong drop', timeout: 30000 });
    assert.equal(await settledCoins(page), wallet - 20);
    const home = await until(page, (q) => {
      const o = window.fourfaces.answers().find((x) => x.quarter === q);
      return o && o.option ? o.option : null;
    }, a.quarter, { what: 'the option back in its slot' });
    assert.ok(Math.abs(home.cx - a.option.cx) < 2 && Math.abs(home.cy - a.option.cy) < 2, 'the wrong name went home');

    const timing = await page.evaluate(() => window.fourfaces.timing());
    assert.ok(timing.pressedFrames > 40, 'frames were timed while dragging');

    // Reloading keeps the coins and the level record.
    const kept = await state(page);
    await page.reload();
    await shown(page, 'm1');
    const reloaded = await state(page);
    assert.equal(coins(reloaded), coins(kept), 'coins survive a reload');
    assert.equal(reloaded.store.m1, kept.store.m1, 'the level record survives a reload');

    // On the board the back key pauses and resumes.
    await startBoard(page, cdp);
    await page.keyboard.press('Escape');
    await until(page, () => window.fourfaces.where('pause panel').shown, null, { what: 'the pause panel' });
    await page.keyboard.press('Escape');
    await until(page, () => !window.fourfaces.where('pause panel').shown, null, { what: 'the pause panel to close' });

    // Back in the menus walks back screen by screen: tiers, categories, main.
    await page.reload();
    await shown(page, 'm1');
    await tapObject(page, cdp, 'play btn');
    await shown(page, 'm2');
    await tapObject(page, cdp, 'category men');
    await shown(page, 'm3');
    await page.keyboard.press('Escape');
    await shown(page, 'm2');
    await page.evaluate(() => history.back());
    await shown(page, 'm1');
    // And on the main menu it quits, to the goodbye screen.
    await page.evaluate(() => history.back());
    await until(page, () => window.fourfaces.quitted(), null, { what: 'the goodbye screen' });
    assert.equal(await page.isVisible('#goodbye'), true);
    assert.equal(await page.isVisible('#game'), false);

    assert.deepEqual(b.problems, [], 'no script errors on the page');
    if (process.env.FF_WEB_FIGURES) {
      // The budget figures of this run, for bench/web_budgets.sh.
      const firstInteractive = timing.firstGameFrameMs - timing.splashSeconds * 1000;
      writeFileSync(join(process.env.FF_WEB_FIGURES, 'web_first_frame.figure'), `${firstInteractive.toFixed(1)} ms\n`);
      writeFileSync(join(process.env.FF_WEB_FIGURES, 'web_drag_frame.figure'), `${timing.worstPressedFrameMs.toFixed(1)} ms\n`);
    }
    console.log(`timing: ${JSON.stringify(timing)}`);
  } finally {
    await b.close();
  }
});
