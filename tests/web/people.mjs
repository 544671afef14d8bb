// What the tests of the player's own packs share: made-up photos, the people
// screen, picking photos as a player does, and what IndexedDB keeps.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readdirSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import assert from 'node:assert/strict';
import { open, until, atMenu, tapObject, where, nextFrame, settledAnswers } from './harness.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const bin = resolve(process.env.FF_BIN || join(here, '../../build/bin'));
export const SMALL_PHONE = { viewport: { width: 360, height: 800 } };

// n made-up camera photos, "Pupil 00000.jpg" ..., in a folder of their own.
export function photos(n, { width = 1600, height = 1200 } = {}) {
  const dir = mkdtempSync(join(tmpdir(), 'fourfaces-photos-'));
  execFileSync(join(bin, 'fourfaces-photos'), [String(n), dir, 'one', String(width), String(height)]);
  return { dir, files: readdirSync(dir).sort().map((f) => join(dir, f)) };
}

export const status = (page) => where(page, 'people status').then((r) => (r && r.text) || '');

export async function openPeople(page, cdp) {
  await atMenu(page);
  await tapObject(page, cdp, 'people btn');
  await until(page, () => window.fourfaces.where('people').shown, null, { what: 'the people screen' });
}

// A fresh phone at the people screen, with the deal seeded; `options` go to
// the harness's open. The caller closes it.
export async function peopleScreen(seed, options = {}) {
  const b = await open({ phone: SMALL_PHONE, ...options });
  try {
    await b.page.goto(`${b.url}?seed=${seed}`);
    await openPeople(b.page, b.cdp);
    return b;
  } catch (e) {
    await b.close();
    throw e;
  }
}

// From the screen a pack's Play or Study opens to its first board: the one
// group of a pack of made-up photos, then the first tier.
export async function firstBoardOfPack(page, cdp) {
  await until(page, () => window.fourfaces.state().shown.m2, null, { what: 'the categories of the pack' });
  await tapObject(page, cdp, 'category everyone');
  await until(page, () => window.fourfaces.state().shown.m3, null, { what: 'the tiers' });
  await tapObject(page, cdp, 'tier 1');
}

// A tap on a pack's row of the people screen opens its people: waits for
// that pack's page, whose Play and Study play it.
export async function openPack(page, cdp, row = 1) {
  const title = (await where(page, `people row ${row} title`)).text;
  await tapObject(page, cdp, `people row ${row}`);
  await until(page, (t) => window.fourfaces.where('people pack').shown && window.fourfaces.where('pack page title').text === t,
    title, { what: `the people of ${title}` });
}

// Taps "add photos", then the page's "Choose photos", and hands the chooser
// the files, as a player picking them would.
export async function pickPhotos(page, cdp, files) {
  await tapObject(page, cdp, 'people add');
  await page.waitForSelector('#picker [data-pick=files]');
  const chooser = page.waitForEvent('filechooser');
  await page.tap('#picker [data-pick=files]');
  await (await chooser).setFiles(files);
}

// Follows the status line until the build ends; every line seen on the way.
export async function followBuild(page, { timeout = 180000 } = {}) {
  const seen = [];
  const end = Date.now() + timeout;
  for (;;) {
    const s = await status(page);
    if (s && seen[seen.length - 1] !== s) seen.push(s);
    if (/is ready|Nothing was kept|Not kept on this device/.test(s)) return seen;
    if (Date.now() > end) throw new Error(`the build did not end: ${seen.join(' | ')}`);
    await nextFrame(page, 2);
  }
}

// What IndexedDB holds of the shelf: the paths of its files.
export const keptFiles = (page) => page.evaluate(() => new Promise((ok) => {
  const req = indexedDB.open('/shelf');
  req.onerror = () => ok([]);
  req.onsuccess = () => {
    const db = req.result;
    if (!db.objectStoreNames.contains('FILE_DATA')) return ok([]);
    const all = db.transaction('FILE_DATA').objectStore('FILE_DATA').getAllKeys();
    all.onsuccess = () => ok(all.result.map(String));
    all.onerror = () => ok([]);
  };
}));

// After a refusal: the shelf lists no pack and IndexedDB holds no file of one.
export async function assertNothingKept(page) {
  await nextFrame(page, 30);
  assert.equal((await where(page, 'people row 1')).shown, false, 'no pack is listed');
  assert.deepEqual((await keptFiles(page)).filter((k) => /\.jpg$|manifest/.test(k)), [], 'no pack file is kept');
}


// The names of the entries of a zip, from its central directory.
export function zipNames(buf) {
  let end = buf.length - 22;
  while (end >= 0 && buf.readUInt32LE(end) !== 0x06054b50) end--;
  if (end < 0) throw new Error('not a zip');
  const count = buf.readUInt16LE(end + 10);
  let at = buf.readUInt32LE(end + 16);
  const names = [];
  for (let i = 0; i < count; i++) {
    if (buf.readUInt32LE(at) !== 0x02014b50) throw new Error('a damaged central directory');
    const n = buf.readUInt16LE(at + 28), extra = buf.readUInt16LE(at + 30), note = buf.readUInt16LE(at + 32);
    names.push(buf.toString('utf8', at + 46, at + 46 + n));
    at += 46 + n + extra + note;
  }
  return names;
}

// How many distinct colours (in steps of 8) the middle of each box shows on
// the game's canvas, boxes in CSS px: a photo drawn has hundreds, the
// placeholder tile one.
export function colours(page, rects) {
  return page.evaluate((boxes) => {
    const c = document.getElementById('game').getBoundingClientRect();
    const k = window.FFWeb.canvasSize().width / c.width;
    return boxes.map((r) => {
      const x = Math.round((r.x - c.left) * k), y = Math.round((r.y - c.top) * k);
      const w = Math.round(r.w * k), h = Math.round(r.h * k);
      const d = window.FFWeb.pixels(x + w / 4, y + h / 4, w / 2, h / 2).data;
      const seen = new Set();
      for (let i = 0; i < d.length; i += 4) seen.add((d[i] >> 3) << 10 | (d[i + 1] >> 3) << 5 | d[i + 2] >> 3);
      return seen.size;
    });
  }, rects);
}

// Waits until all four photos of the board show as photos; fails with the
// colour counts when one stays a plain tile.
export async function allDrawn(page, what, { timeout = 10000 } = {}) {
  const end = Date.now() + timeout;
  for (;;) {
    const board = await settledAnswers(page);
    const seen = await colours(page, board.map((q) => q.photo));
    if (seen.every((n) => n > 40)) return seen;
    if (Date.now() > end) assert.fail(`${what}: a photo is not drawn (colours per photo: ${seen.join(', ')})`);
    await nextFrame(page, 10);
  }
}

export async function backToPeople(page, cdp) {
  // The board's back arrow to the categories (to the study screen from a
  // study board), their Back to the main menu.
  await tapObject(page, cdp, 'back');
  const study = await until(page, () => (window.fourfaces.where('study').shown ? 'study' : '') ||
    (window.fourfaces.state().shown.m2 ? 'categories' : ''), null, { what: 'the categories or the study screen' });
  await tapObject(page, cdp, study === 'study' ? 'study back' : 'm2 back');
  await openPeople(page, cdp);
}

// Back to the people screen from a board, and the pack played again by its
// page's Play or Study (`mode`) to a board whose photos are all drawn.
export async function replayPack(page, cdp, mode) {
  await backToPeople(page, cdp);
  await openPack(page, cdp);
  await tapObject(page, cdp, `pack ${mode}`);
  // Study's own screen first; recognising plays the pack's boards.
  if (mode === 'study') await tapObject(page, cdp, 'study recognise', { timeout: 15000 });
  await firstBoardOfPack(page, cdp);
  await allDrawn(page, `${mode} after coming back`);
}
