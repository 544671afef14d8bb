// What a player reads on the smallest phone (360 x 800, touch): every line of
// reading text that is not on a button (captions, the tip, the fact, the
// numbers of the bar on top, the notes of a lock, the study screen, the
// banner and the ad cards) is laid out at 16 CSS px or more, on every screen
// that shows it, after the game has fitted it to its box. A label the game had to shrink to fit counts at
// the size it is drawn.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { renameSync, rmSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { open, until, atMenu, tapObject, settledAnswers, nextFrame, webRoot } from './harness.mjs';
import { photos, pickPhotos, followBuild, openPeople } from './people.mjs';

const SMALLEST = { viewport: { width: 360, height: 800 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true };

// The drawn size, in CSS px, of each named text on screen: the size its box
// made it (the page's own layout of that text) times the canvas's scale.
const sizes = (page, names) => page.evaluate((list) => {
  const F = window.FFWeb, scale = document.getElementById('game').getBoundingClientRect().width / F.canvasSize().width;
  return list.map((name) => {
    const r = window.fourfaces.where(name);
    if (!r || !r.shown || !r.text) return { name, missing: JSON.stringify(r) };
    const l = F.layoutOf(r.text);
    return { name, text: r.text, css: l ? l.px * scale : null, lines: l ? l.lines : null };
  });
}, names);

// A whole frame drawn after the screen settles, so each text is laid out
// in the box it has now.
async function settle(page) {
  await nextFrame(page, 30);
  await page.evaluate(() => window.FFWeb.repaint());
  await nextFrame(page, 3);
}

// The same for lines drawn without a scene object of their own (the ad
// service's banner and cards), found by their text.
async function checkLines(page, screen, lines) {
  await settle(page);
  const found = await page.evaluate((list) => {
    const F = window.FFWeb, scale = document.getElementById('game').getBoundingClientRect().width / F.canvasSize().width;
    return list.map((text) => {
      const l = F.layoutOf(text);
      return { text, css: l ? l.px * scale : null, lines: l ? l.lines : null };
    });
  }, lines);
  for (const s of found) {
    assert.ok(s.css !== null, `${screen}: "${s.text}" is not drawn`);
    assert.ok(s.css >= 15.95, `${screen}: "${s.text}" is drawn at ${s.css.toFixed(1)} CSS px in ${JSON.stringify(s.lines)}`);
  }
}

async function checkReading(page, screen, names) {
  await settle(page);
  for (const s of await sizes(page, names)) {
    assert.ok(!s.missing, `${screen}: '${s.name}' is not on screen (${s.missing})`);
    assert.ok(s.css !== null, `${screen}: '${s.name}' ("${s.text}") was never laid out`);
    assert.ok(s.css >= 15.95, `${screen}: '${s.name}' ("${s.text}") is drawn at ${s.css.toFixed(1)} CSS px in ${JSON.stringify(s.lines)}`);
  }
}

test('reading text on the menus, the board and its panels is 16 CSS px or more', { timeout: 120000 }, async () => {
  const b = await open({ device: SMALLEST });
  try {
    const { page, cdp, url } = b;
    await page.goto(`${url}?seed=7`);
    await atMenu(page);
    await checkReading(page, 'main menu', ['subtitle', 'tip title', 'tip', 'facts', 'coins2', 'hint2']);
    await checkLines(page, 'the banner', ['Four Faces: a new board every day']);

    // A rewarded video, to its end.
    await tapObject(page, cdp, 'video coins');
    await checkLines(page, 'a video', ['Rewarded video', 'Watch to the end for your reward.']);
    await until(page, () => window.fourfaces.state().store.koins > 0, null, { what: 'the reward' });
    await checkLines(page, 'a video, ended', ['Reward earned! Close to go on.']);
    // Back closes the finished card (the shop below opens only once it is gone).
    await page.keyboard.press('Escape');
    await nextFrame(page, 10);

    await tapObject(page, cdp, 'shop btn');
    await checkReading(page, 'shop', ['shop caption']);
    await tapObject(page, cdp, 'shop close');
    await tapObject(page, cdp, 'options btn');
    await checkReading(page, 'options', ['music icon caption', 'sound icon caption']);
    await tapObject(page, cdp, 'options close');

    await tapObject(page, cdp, 'play btn');
    await until(page, () => window.fourfaces.state().shown.m2, null, { what: 'the categories' });
    await tapObject(page, cdp, 'category women');
    await until(page, () => window.fourfaces.state().shown.m3, null, { what: 'the tiers' });
    await checkReading(page, 'tiers', ['m3 caption']);
    // A lock's price keeps its number and its unit on one line.
    for (const lock of ['g1 text', 'g2 text']) {
      const l = await page.evaluate((n) => window.FFWeb.layoutOf(window.fourfaces.where(n).text), lock);
      assert.ok(l && l.lines.some((line) => /5000\scoins/.test(line)), `${lock}: the price is cut in ${JSON.stringify(l && l.lines)}`);
    }

    await tapObject(page, cdp, 'tier 1');
    await settledAnswers(page);
    await tapObject(page, cdp, 'mode timer');
    await until(page, () => window.fourfaces.where('mode caption').shown, null, { what: 'the mode caption' });
    await checkReading(page, 'board', ['level caption', 'coins', 'hint', 'timer', 'mode caption']);

    // The clock runs out by itself: the panel it opens.
    await until(page, () => window.fourfaces.where('failed').shown, null, { what: "the time's up panel", timeout: 60000 });
    await checkReading(page, "time's up", ['failed caption']);
    assert.deepEqual(b.problems, []);
  } finally {
    await b.close();
  }
});

test('reading text on the splash is 16 CSS px or more', { timeout: 60000 }, async () => {
  const b = await open({ device: SMALLEST });
  try {
    const { page, url } = b;
    await page.goto(`${url}?splash=1`);
    await until(page, () => window.fourfaces && window.fourfaces.ready() &&
      window.fourfaces.where('splash caption').shown, null, { what: 'the splash' });
    await checkReading(page, 'splash', ['splash caption', 'splash loading']);
    assert.deepEqual(b.problems, []);
  } finally {
    await b.close();
  }
});

// Long names of people, as a teacher names a class: the most-missed list
// draws them whole.
const LONG_NAMES = ['Maximiliana Konstantinopoulou Wetherspoo', 'Jean-Baptiste Poquelin de Fontainebleau',
  'Anastasia Papadopoulou-Wetherspoon Ives', 'Bartholomew Featherstonehaugh-Cholmondel',
  'Guinevere Montgomery-Ffoulkes', 'Theodora Vanderbilt Ashworth-Pennington'];

test("the study screen's lines, chart labels and most-missed names are 16 CSS px or more", { timeout: 240000 }, async () => {
  const pics = photos(6);
  const files = pics.files.map((f, k) => {
    const named = join(dirname(f), `${LONG_NAMES[k]}.jpg`);
    renameSync(f, named);
    return named;
  });
  const b = await open({ device: SMALLEST });
  try {
    const { page, cdp, url } = b;
    await page.goto(`${url}?seed=3`);
    await openPeople(page, cdp);
    await pickPhotos(page, cdp, files);
    assert.match((await followBuild(page)).pop(), /is ready/);
    await tapObject(page, cdp, 'people study');
    await until(page, () => window.fourfaces.where('study').shown, null, { what: 'the study screen' });
    await checkReading(page, 'study', ['study due', 'study learned', 'study chart top', 'study chart caption',
      'study missed title']);

    // Three faces missed in recall ("I don't know"), then back to the screen.
    await tapObject(page, cdp, 'study recall');
    const missedFaces = new Set();
    for (let k = 0; missedFaces.size < 3; ++k) {
      assert.ok(k < 20, `only ${missedFaces.size} faces asked in ${k} answers`);
      if (k > 0) await tapObject(page, cdp, 'study card next');
      await page.waitForSelector('#askanswer [data-act=dunno]');
      // A face missed already comes back at once: it is named right then.
      const asked = (await page.evaluate(() => window.fourfaces.where('study card face'))).sprite;
      if (missedFaces.has(asked)) {
        await page.fill('#askanswer input', asked);
        await page.press('#askanswer input', 'Enter');
      } else {
        missedFaces.add(asked);
        await page.tap('#askanswer [data-act=dunno]');
      }
      await until(page, () => /^(It is|Right:|Nearly:) /.test(window.fourfaces.where('study card result').text), null, { what: 'the answer' });
    }
    await tapObject(page, cdp, 'study card done');
    await until(page, () => window.fourfaces.where('study').shown, null, { what: 'the study screen again' });
    const missed = ['study missed 1 name', 'study missed 2 name', 'study missed 3 name'];
    await checkReading(page, 'study, most missed', missed);
    // Each name is drawn whole: its lines hold every letter of it.
    for (const s of await sizes(page, missed)) {
      const letters = (t) => t.replace(/[\s\u00ad]/g, '');
      assert.ok(LONG_NAMES.some((n) => s.text.startsWith(n)), `${s.name}: "${s.text}" is not a face's name`);
      assert.equal(letters(s.lines.join('')), letters(s.text), `${s.name} is cut: ${JSON.stringify(s.lines)}`);
    }
    await page.screenshot({ path: join(webRoot, 'reading-study-missed.png') });
    assert.deepEqual(b.problems, []);
  } finally {
    await b.close();
    rmSync(pics.dir, { recursive: true, force: true });
  }
});
