// Sound in the browser: the page opens no sound device before the first
// touch (the music asked for at the menu waits for it), the music loops, and
// switching music off mutes its player without stopping it.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { open, until, tapObject } from './harness.mjs';

test('the music plays, and muted it runs on at gain 0', { timeout: 60000 }, async () => {
  const b = await open();
  try {
    const { page, cdp, url } = b;
    await page.goto(url);
    await until(page, () => window.fourfaces && window.fourfaces.ready() && window.fourfaces.state().shown.m1, null,
      { what: 'the main menu' });
    const before = await page.evaluate(() => window.fourfaces.audio());
    assert.equal(before.context, 'none', 'no audio context before the first touch');
    const music = before.players.find((p) => p && p.loop);
    assert.ok(music && music.waiting && !music.playing, `the music waits for the first touch: ${JSON.stringify(music)}`);
    await tapObject(page, cdp, 'options btn');
    const playing = await until(page, async () => {
      const a = window.fourfaces.audio();
      const m = a.players.find((p) => p && p.loop);
      return a.context === 'running' && m && m.playing ? m : null;
    }, null, { what: 'the music to play' });
    assert.ok(playing.gain > 0);

    await tapObject(page, cdp, 'music icon');
    const muted = await until(page, () => {
      const m = window.fourfaces.audio().players.find((p) => p && p.loop);
      return m && m.gain === 0 ? m : null;
    }, null, { what: 'the music to be muted' });
    assert.equal(muted.playing, true, 'a muted player keeps running');
    assert.equal((await page.evaluate(() => window.fourfaces.state())).store.moosic, 0);

    await tapObject(page, cdp, 'music icon');
    const back = await until(page, () => {
      const m = window.fourfaces.audio().players.find((p) => p && p.loop);
      return m && m.gain > 0 ? m : null;
    }, null, { what: 'the music to come back' });
    assert.equal(back.gain, playing.gain);
    assert.deepEqual(b.problems, []);
  } finally {
    await b.close();
  }
});
