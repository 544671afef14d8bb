// The page at rest: a still screen asks the browser for no frames at all,
// input wakes it at once, and while it sleeps between the steps of a colour
// fade the game clock keeps the pace of the wall clock.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { open, atMenu, tapObject, until } from './harness.mjs';

// Counts the animation frames the page asks for (the game's loop is the only
// asker while a test only waits).
const countFrames = () => {
  const ask = window.requestAnimationFrame.bind(window);
  window.__asked = 0;
  window.requestAnimationFrame = (f) => { window.__asked++; return ask(f); };
};
const sample = (page) => page.evaluate(() => ({ asked: window.__asked, wall: performance.now(), ...window.fourfaces.timing() }));
const pause = (ms) => new Promise((r) => setTimeout(r, ms));

test('a still menu asks for no frames, and a tap wakes it at once', { timeout: 60000 }, async () => {
  const b = await open({ initScript: countFrames });
  try {
    const { page, cdp, url } = b;
    await page.goto(url);
    // With advertising off no video is ready, so the reward offer (whose
    // colours cycle) stays hidden and nothing on the menu moves.
    await page.evaluate(() => localStorage.setItem('fourfaces.store', 'fourfaces-prefs 1\nads 3\n'));
    await page.reload();
    await atMenu(page);
    await pause(1000);
    const a = await sample(page);
    await pause(3000);
    const z = await sample(page);
    // Every frame would be 180; the menu's own timed step (one every 2 s)
    // takes two frames.
    assert.ok(z.asked - a.asked <= 6, `animation frames asked on a still menu over 3 s: ${z.asked - a.asked}`);
    assert.ok(z.frames - a.frames <= 6, `game frames on a still menu over 3 s: ${z.frames - a.frames}`);
    // The menu's timed step falls every 2 s, so this moment may be one of its
    // frames: the page must be back asleep right after it.
    await until(page, () => window.FFWeb.asleep(), null, { timeout: 1000, what: 'the page asleep again on the still menu' });
    await tapObject(page, cdp, 'play btn');
    await until(page, () => window.fourfaces.state().shown.m2, null, { timeout: 1000, what: 'the categories after a tap' });
    assert.deepEqual(b.problems, []);
  } finally {
    await b.close();
  }
});

test('between the steps of a colour fade the page sleeps and the game clock keeps time', { timeout: 60000 }, async () => {
  const b = await open({ initScript: countFrames });
  try {
    const { page, url } = b;
    await page.goto(url);
    await atMenu(page);
    await until(page, () => window.fourfaces.where('offer glow').shown, null, { what: 'the reward offer' });
    await pause(500);
    const a = await sample(page);
    await pause(3000);
    const z = await sample(page);
    const wall = (z.wall - a.wall) / 1000, game = z.gameSeconds - a.gameSeconds;
    // A step every 1/20 s at most, where every frame would be 180.
    assert.ok(z.frames - a.frames <= 75, `game frames while the offer glows over 3 s: ${z.frames - a.frames}`);
    assert.ok(z.rests - a.rests >= 20, `sleeps between fade steps: ${z.rests - a.rests}`);
    assert.ok(Math.abs(game - wall) < 0.15, `game time ${game.toFixed(3)} s over ${wall.toFixed(3)} s of wall time`);
    assert.deepEqual(b.problems, []);
  } finally {
    await b.close();
  }
});
