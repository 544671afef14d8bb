// Real names are long: a pack of photos named after people with names of
// up to 28 characters, played on the smallest phone (360 x 800, touch).
// Every name button shows its whole name in at most two lines, at 14 CSS px
// or more (the size of the game's smallest text), and the buttons keep a
// finger's gap between them; a name of 40 letters takes three lines.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { copyFileSync, mkdtempSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { tapObject, settledAnswers, nextFrame } from './harness.mjs';
import { photos, pickPhotos, followBuild, peopleScreen, firstBoardOfPack } from './people.mjs';

// Each with a last line too wide for a narrow button at full size (the
// smallest pack has six people, four on a board).
const NAMES = ['Maximilian Alexander Schmidt', 'Ana Konstantinopoulos', 'Chidi Adebayo-Okafor', 'Kai Adebayo-Okafor',
  'Eva Maria Konstantinopoulos', 'Max Alexander Schmidt'];

// The name buttons of the first board of a pack of six people named
// `names`, as laid out on the page: each button, its text, its lines and
// their size in CSS px. The caller closes the browser.
async function namesOnButtons(b, names) {
  const made = photos(names.length, { width: 900, height: 1200 });
  const dir = mkdtempSync(join(tmpdir(), 'fourfaces-names-'));
  const files = names.map((name, i) => {
    const to = join(dir, `${name}.jpg`);
    copyFileSync(made.files[i], to);
    return to;
  });
  const { page, cdp } = b;
  await pickPhotos(page, cdp, files);
  assert.match((await followBuild(page)).pop(), /is ready/);
  await tapObject(page, cdp, 'people play');
  await firstBoardOfPack(page, cdp);
  const board = await settledAnswers(page);
  await nextFrame(page, 30);
  await page.evaluate(() => window.FFWeb.repaint());
  await nextFrame(page, 3);
  const shown = await page.evaluate(() => {
    const F = window.FFWeb, scale = document.getElementById('game').getBoundingClientRect().width / F.canvasSize().width;
    const out = [];
    for (let slot = 1; slot <= 6; slot++) {
      const button = window.fourfaces.where(`btn ${slot}`), label = window.fourfaces.where(`label ${slot}`);
      if (!button || !button.shown || !label || !label.text) continue;
      const l = F.layoutOf(label.text);
      out.push({ slot, button, text: label.text, css: l && l.px * scale, lines: l && l.lines });
    }
    return out;
  });
  assert.equal(shown.length, board.length, 'a button for every photo of the board');
  for (const s of shown) {
    assert.ok(names.includes(s.text), `'${s.text}' is a name of the pack, whole`);
    // A line may end at the hyphen of a double name.
    assert.equal(s.lines.join(' ').replace(/- /g, '-'), s.text, `${s.text}: every word is drawn`);
  }
  return shown;
}

const SMALLEST = { phone: { viewport: { width: 360, height: 800 }, deviceScaleFactor: 3 } };

test('long real names on the name buttons are whole and readable', { timeout: 240000 }, async () => {
  const b = await peopleScreen(11, SMALLEST);
  try {
    const shown = await namesOnButtons(b, NAMES);
    for (const s of shown) {
      assert.ok(s.lines.length <= 2, `${s.text}: in ${s.lines.length} lines`);
      assert.ok(s.css >= 13.95, `${s.text}: drawn at ${s.css.toFixed(1)} CSS px in ${JSON.stringify(s.lines)}`);
    }
    for (const a of shown) {
      for (const c of shown) {
        if (a === c) continue;
        const dx = Math.abs(a.button.cx - c.button.cx) - (a.button.w + c.button.w) / 2;
        const dy = Math.abs(a.button.cy - c.button.cy) - (a.button.h + c.button.h) / 2;
        assert.ok(Math.max(dx, dy) >= 7.9, `btn ${a.slot} and btn ${c.slot} are ${Math.max(dx, dy).toFixed(1)} px apart`);
      }
    }
    assert.deepEqual(b.problems, []);
  } finally {
    await b.close();
  }
});

// The longest names a pack keeps (40 letters) with long words in them take
// a third line on the button rather than two lines of half the size.
const LONGEST = ['Maximilian Konstantinopoulou Wetherspoon', 'Anastasia Papadopoulou-Wetherspoon Smith',
  'Krzysztof Wójcik Brzęczyszczykiewicz Jan', 'Bartholomew Featherstonehaugh Montgomery',
  'Nguyễn Thị Minh Khai Hoàng Phương Thảo', 'Alexandria Konstantinopoulou Richardsons'];

test('names of 40 letters on the name buttons are whole and readable', { timeout: 240000 }, async () => {
  const b = await peopleScreen(12, SMALLEST);
  try {
    const shown = await namesOnButtons(b, LONGEST);
    for (const s of shown) {
      assert.ok(s.lines.length <= 3, `${s.text}: in ${s.lines.length} lines`);
      assert.ok(s.css >= 11.95, `${s.text}: drawn at ${s.css.toFixed(1)} CSS px in ${JSON.stringify(s.lines)}`);
    }
    assert.deepEqual(b.problems, []);
  } finally {
    await b.close();
  }
});
