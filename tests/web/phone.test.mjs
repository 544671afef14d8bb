// The game on phones: at 360 x 800 and 390 x 844 (touch, device scale 3) the
// canvas fills the screen with no bars, every control a finger presses is at
// least 48 x 48 CSS px with 8 px between neighbours, no text is drawn smaller
// than 14 CSS px and names not under 16, and nothing a finger presses lies
// over another or over the timer bar; a level plays from the keyboard
// alone; a landscape phone is asked to turn upright.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { open, until, atMenu, tap, tapObject, settledAnswers, nextFrame } from './harness.mjs';

// Every fillText, with its size in CSS px (font size times the canvas
// transform's scale, over the canvas's pixels per CSS px).
// The game's canvas may draw through an offscreen surface, so both kinds of
// context are watched.
const recordText = () => {
  window.__texts = [];
  for (const kind of [window.CanvasRenderingContext2D, window.OffscreenCanvasRenderingContext2D]) {
    if (!kind) continue;
    const fill = kind.prototype.fillText;
    kind.prototype.fillText = function (text, ...rest) {
      const m = /(\d+(?:\.\d+)?)px/.exec(this.font);
      const c = document.getElementById('game'), ratio = c.width / c.getBoundingClientRect().width;
      if (m) window.__texts.push({ text: String(text), css: parseFloat(m[1]) * this.getTransform().a / ratio });
      return fill.call(this, text, ...rest);
    };
  }
};

const phone = (width, height) => ({ viewport: { width, height }, deviceScaleFactor: 3, hasTouch: true, isMobile: true });

const controls = (page) => page.evaluate(() => window.fourfaces.controls());
const texts = (page) => page.evaluate(() => window.__texts.splice(0));

function checkControls(list, where) {
  const buttons = list.filter((c) => c.button);
  assert.ok(buttons.length > 0, `${where}: no control found`);
  for (const c of buttons) {
    assert.ok(c.w >= 47.9 && c.h >= 47.9, `${where}: ${c.name} is ${c.w.toFixed(1)} x ${c.h.toFixed(1)} CSS px`);
  }
  for (const a of buttons) {
    for (const b of buttons) {
      if (a === b || a.inside === b.name || b.inside === a.name) continue;
      const dx = Math.abs(a.cx - b.cx) - (a.w + b.w) / 2, dy = Math.abs(a.cy - b.cy) - (a.h + b.h) / 2;
      assert.ok(Math.max(dx, dy) >= 7.9, `${where}: ${a.name} and ${b.name} are ${Math.max(dx, dy).toFixed(1)} px apart`);
    }
  }
}

// No two things a finger presses or drags (buttons, names, photos) overlap,
// and none lies over the timer bar or the heart bar. One lying wholly inside
// another is by design (the photos in the board, which takes a tapped name).
const overlap = (a, b) => Math.min(a.x + a.w, b.x + b.w) - Math.max(a.x, b.x) > 0.5 &&
  Math.min(a.y + a.h, b.y + b.h) - Math.max(a.y, b.y) > 0.5;
const within = (a, b) => a.x >= b.x - 0.5 && a.y >= b.y - 0.5 && a.x + a.w <= b.x + b.w + 0.5 && a.y + a.h <= b.y + b.h + 0.5;
function checkOverlaps(list, bars, where) {
  for (const a of list) {
    for (const b of list) {
      if (a === b || a.inside === b.name || b.inside === a.name || within(a, b) || within(b, a)) continue;
      assert.ok(!overlap(a, b), `${where}: ${a.name} and ${b.name} overlap`);
    }
    for (const bar of bars) assert.ok(!overlap(a, bar), `${where}: ${a.name} lies over the ${bar.name}`);
  }
}
const shownBars = (page) => page.evaluate(() => ['timer slider', 'hearts']
  .map((name) => ({ name, ...window.fourfaces.where(name) })).filter((r) => r.shown));

function checkText(drawn, names, where) {
  assert.ok(drawn.length > 0, `${where}: no text drawn`);
  for (const t of drawn) assert.ok(t.css >= 13.95, `${where}: '${t.text}' is ${t.css.toFixed(1)} CSS px`);
  for (const t of drawn) {
    if (names.some((n) => n.split(' ').includes(t.text) || n === t.text)) {
      assert.ok(t.css >= 15.95, `${where}: the name '${t.text}' is ${t.css.toFixed(1)} CSS px`);
    }
  }
}

// Lets the screen settle, then reads what a full frame draws (the page
// repaints only what changed, so a whole repaint is asked for).
async function settle(page) {
  await nextFrame(page, 40);
  await page.evaluate(() => { window.__texts.length = 0; window.FFWeb.repaint(); });
  await nextFrame(page, 3);
}

for (const [w, h] of [[360, 800], [390, 844]]) {
  test(`at ${w} x ${h}: no bars, finger-sized controls and readable text`, { timeout: 90000 }, async () => {
    const b = await open({ initScript: recordText, device: phone(w, h) });
    try {
      const { page, cdp, url } = b;
      await page.goto(url);
      await atMenu(page);
      const view = await page.evaluate(() => {
        const c = document.getElementById('game'), v = window.FFWeb.view(), r = c.getBoundingClientRect();
        return { v, cw: c.width, ch: c.height, rw: r.width, rh: r.height };
      });
      assert.ok(Math.abs(view.rw - w) < 1 && Math.abs(view.rh - h) < 1, 'the canvas covers the page');
      assert.ok(view.v.y < 1 && view.v.x < 1, `the game fills the canvas: bars of ${view.v.x} x ${view.v.y} px`);
      const screens = [['main menu', null], ['categories', 'play btn'], ['tiers', 'category men'], ['board', 'tier 3']];
      for (const [name, via] of screens) {
        if (via) await tapObject(page, cdp, via);
        await settle(page);
        const names = name === 'board' ? (await settledAnswers(page)).map((a) => a.name) : [];
        const list = await controls(page);
        checkControls(list, name);
        const bars = await shownBars(page);
        if (name === 'board') assert.ok(bars.length > 0, 'the board shows its timer bar');
        checkOverlaps(list, bars, name);
        checkText(await texts(page), names, name);
      }
      assert.deepEqual(b.problems, []);
    } finally {
      await b.close();
    }
  });
}

// Presses `key` until `name` has the game's focus.
async function focusOn(page, name, key = 'Tab') {
  for (let i = 0; i < 40; i++) {
    if (await page.evaluate(() => window.fourfaces.focused()) === name) return;
    await page.keyboard.press(key);
    await nextFrame(page, 2);
  }
  assert.fail(`${name} never takes the focus with ${key}`);
}

test('a level played from the keyboard only', { timeout: 90000 }, async () => {
  const b = await open({ device: phone(390, 844) });
  try {
    const { page, url } = b;
    await page.goto(url);
    await atMenu(page);
    for (const name of ['play btn', 'category men', 'tier 1']) {
      await focusOn(page, name);
      await page.keyboard.press('Enter');
      await nextFrame(page, 20);
    }
    await until(page, () => window.fourfaces.state().shown.game, null, { what: 'the board' });
    const board = await settledAnswers(page);
    for (const a of board) {
      await focusOn(page, a.option.name);
      await page.keyboard.press('Space');
      await nextFrame(page, 3);
      await focusOn(page, `photo ${a.quarter}`, 'Shift+Tab');
      await page.keyboard.press('Enter');
      await nextFrame(page, 12);
    }
    await until(page, () => window.fourfaces.state().store.m1 === 2, null, { what: 'the level record to advance', timeout: 30000 });
    // The bonus counts up a coin a frame; a charge would keep it short of 200.
    await until(page, () => window.fourfaces.state().store.koins >= 200, null, { what: 'the coins', timeout: 30000 });
    await new Promise((r) => setTimeout(r, 1000));
    const store = (await page.evaluate(() => window.fourfaces.state())).store;
    assert.equal(store.koins, 200, 'four right names and the board bonus, nothing charged');
    assert.deepEqual(b.problems, []);
  } finally {
    await b.close();
  }
});

test('a landscape phone is asked to turn upright; portrait plays', { timeout: 60000 }, async () => {
  const b = await open({ device: phone(844, 390) });
  try {
    const { page, url } = b;
    await page.goto(url);
    await until(page, () => window.fourfaces && window.fourfaces.ready(), null, { what: 'the game' });
    const turn = () => page.evaluate(() => {
      const t = document.getElementById('turn');
      return { shown: getComputedStyle(t).display !== 'none', text: t.textContent };
    });
    const l = await turn();
    assert.ok(l.shown, 'landscape: the turn screen shows');
    assert.match(l.text, /turn your phone/i);
    await page.setViewportSize({ width: 390, height: 844 });
    await nextFrame(page, 5);
    assert.equal((await turn()).shown, false, 'portrait: the game shows');
    assert.deepEqual(b.problems, []);
  } finally {
    await b.close();
  }
});

test('after quitting, Tab and Enter belong to the goodbye screen', { timeout: 60000 }, async () => {
  const b = await open({ device: phone(390, 844) });
  try {
    const { page, cdp, url } = b;
    await page.goto(url);
    await atMenu(page);
    await tapObject(page, cdp, 'quit btn');
    await until(page, () => window.fourfaces.quitted(), null, { what: 'the goodbye screen' });
    await page.keyboard.press('Tab');
    const focused = await page.evaluate(() => document.activeElement && document.activeElement.textContent);
    assert.equal(focused, 'Play again', 'Tab reaches the page button');
    assert.deepEqual(b.problems, []);
  } finally {
    await b.close();
  }
});

test("over an ad card only the card's own close is in a finger's reach", { timeout: 90000 }, async () => {
  const b = await open({ device: phone(360, 800) });
  try {
    const { page, cdp, url } = b;
    await page.goto(url);
    await atMenu(page);
    await tapObject(page, cdp, 'video coins');
    await until(page, () => window.fourfaces.state().store.koins > 0, null, { what: 'the reward', timeout: 60000 });
    await nextFrame(page, 5);
    const over = await controls(page);
    assert.deepEqual(over.map((c) => c.name), ['ad close'], 'the menu under the card is out of reach');
    checkControls(over, 'a finished video');
    await tap(page, cdp, over[0].cx, over[0].cy);
    await until(page, () => window.fourfaces.controls().some((c) => c.name === 'play btn'), null,
      { what: 'the menu in reach again' });
    assert.deepEqual(b.problems, []);
  } finally {
    await b.close();
  }
});
