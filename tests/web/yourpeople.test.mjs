// The player's own people on a phone: photos chosen in the file picker become
// a pack built on the page, kept in the browser across a reload and played
// with no network; bad photos get one clear list of problems and nothing is
// kept.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync, writeFileSync, copyFileSync, truncateSync, readFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { open, until, tapObject, settledAnswers, where, nextFrame, drag, centre } from './harness.mjs';
import { SMALL_PHONE, photos, openPeople, pickPhotos, followBuild, keptFiles, zipNames, peopleScreen, firstBoardOfPack,
  assertNothingKept, openPack } from './people.mjs';

const controlled = (page) => until(page, async () => {
  const reg = await navigator.serviceWorker.getRegistration();
  return !!(navigator.serviceWorker.controller && reg && reg.active && !reg.installing && !reg.waiting);
}, null, { what: 'the service worker to control the page', timeout: 30000 });

let sharedZip = null;  // the pack shared by the first test, for the bad copies below

test('25 picked photos become a pack on the page, renamed, shared as one zip, kept across an offline reload and played', { timeout: 300000 }, async () => {
  const shots = photos(25);
  const b = await peopleScreen(7);
  try {
    const { page, cdp, context } = b;
    await controlled(page);
    await pickPhotos(page, cdp, shots.files);
    const seen = await followBuild(page);
    assert.match(seen[seen.length - 1], /is ready/, seen.join(' | '));
    // The page drew while it built: the count went up in front of the player.
    const counts = seen.map((s) => /Making the pack: (\d+) of 25/.exec(s)).filter(Boolean).map((m) => +m[1]);
    assert.ok(counts.length >= 3, `progress was shown: ${seen.join(' | ')}`);
    assert.deepEqual([...counts].sort((x, y) => x - y), counts, 'progress only goes up');
    // A name of the player's own, typed in the field over the canvas.
    await tapObject(page, cdp, 'people rename');
    const field = await page.waitForSelector('#asktext input');
    assert.equal(await field.evaluate((e) => e.value), 'Your people', 'the field starts with the pack\'s name');
    const box = await field.boundingBox();
    assert.ok(box.height >= 44 && box.width >= 200, `the field is big enough to tap: ${JSON.stringify(box)}`);
    await field.fill('Class 4B');
    await page.keyboard.press('Enter');
    await until(page, () => window.fourfaces.where('people row 1 title').text === 'Class 4B', null,
      { what: 'the new name in the list' });
    assert.equal(await page.$('#asktext'), null, 'the field is gone');
    // Escape leaves the field, and only the field.
    await tapObject(page, cdp, 'people rename');
    await (await page.waitForSelector('#asktext input')).fill('Something else');
    await page.keyboard.press('Escape');
    await until(page, () => !document.getElementById('asktext'), null, { what: 'the field to close' });
    await nextFrame(page, 10);
    assert.equal((await where(page, 'people')).shown, true, 'Escape in the field is not the back key');
    assert.equal((await where(page, 'people row 1 title')).text, 'Class 4B');

    // A share sheet the player closes says so: the pack did not leave.
    await page.evaluate(() => {
      Object.defineProperty(navigator, 'canShare', { value: () => true, configurable: true });
      Object.defineProperty(navigator, 'share', {
        value: () => Promise.reject(new DOMException('closed', 'AbortError')), configurable: true });
    });
    await tapObject(page, cdp, 'people share');
    await until(page, () => {
      const t = document.getElementById('toast');
      return t && !t.hidden && /^Not shared: the share sheet was closed/.test(t.textContent);
    }, null, { what: 'the closed share sheet to be told' });
    await page.evaluate(() => { delete navigator.canShare; delete navigator.share; });

    // Shared as one file: a download of the pack's zip.
    const download = page.waitForEvent('download');
    await tapObject(page, cdp, 'people share');
    const zipPath = join(shots.dir, 'shared.zip');
    await (await download).saveAs(zipPath);
    sharedZip = readFileSync(zipPath);
    const names = zipNames(readFileSync(zipPath));
    assert.ok(names.includes('manifest.json'), names.join(' '));
    assert.equal(names.filter((n) => /^everyone\/.*\.jpg$/.test(n)).length, 25, names.join(' '));
    assert.equal(names.filter((n) => /^sources\/.*\.jpg$/.test(n)).length, 25, `each face's kept photo: ${names.join(' ')}`);

    const deadline = Date.now() + 20000;
    while (!(await keptFiles(page)).some((k) => k.endsWith('/manifest.json'))) {
      assert.ok(Date.now() < deadline, 'the pack is kept in IndexedDB');
      await nextFrame(page, 10);
    }
    const kept = await keptFiles(page);
    assert.equal(kept.filter((k) => /\/everyone\/[^/]+\.jpg$/.test(k)).length, 25, kept.join(' '));
    assert.equal(kept.filter((k) => /\/sources\/[^/]+\.jpg$/.test(k)).length, 25, `each face's photo is kept too: ${kept.join(' ')}`);

    await context.setOffline(true);
    await page.reload();
    await openPeople(page, cdp);
    const row = await where(page, 'people row 1 title');
    assert.equal(row.text, 'Class 4B', 'the kept pack is listed after the reload, under its new name');
    await openPack(page, cdp);
    await tapObject(page, cdp, 'pack play');
    await firstBoardOfPack(page, cdp);
    const board = await settledAnswers(page);
    for (const q of board) assert.match(q.name, /^Pupil \d{5}$/, 'names come from the picked files');
    // The photos are drawn, from the browser's own storage.
    await until(page, () => {
      const c = document.getElementById('game');
      const a = window.fourfaces.answers()[0].photo, k = window.FFWeb.canvasSize().width / c.getBoundingClientRect().width;
      const px = window.FFWeb.pixel((a.x + a.w / 2) * k, (a.y + a.h / 2) * k);
      return px[3] === 255 && !(px[0] === px[1] && px[1] === px[2]);
    }, null, { what: 'a photo of the pack to be drawn' });
    await page.screenshot({ path: join(tmpdir(), 'fourfaces-yourpeople-board.png') });
    assert.deepEqual(b.problems, []);
    // The shared file, taken in by another phone: a fresh profile.
    const other = await peopleScreen(7);
    try {
      await pickPhotos(other.page, other.cdp, [zipPath]);
      await until(other.page, () => /is on the shelf|Nothing was kept/.test(window.fourfaces.where('people status').text),
        null, { what: 'the shared pack to be taken in', timeout: 30000 });
      assert.match((await where(other.page, 'people status')).text, /“Class 4B” is on the shelf: 25 faces/);
      assert.equal((await where(other.page, 'people row 1 title')).text, 'Class 4B');
      assert.deepEqual(other.problems, []);
    } finally {
      await other.close();
    }
  } finally {
    await b.context.setOffline(false).catch(() => {});
    await b.close();
    rmSync(shots.dir, { recursive: true, force: true });
  }
});

test('bad photos are listed at once, and nothing is kept', { timeout: 120000 }, async () => {
  const shots = photos(4);
  const bad = mkdtempSync(join(tmpdir(), 'fourfaces-bad-'));
  // Not a picture, though named like one; a file far too big to read.
  writeFileSync(join(bad, 'Not A Photo.jpg'), 'hello, I am text');
  const huge = join(bad, 'Huge Photo.jpg');
  copyFileSync(shots.files[0], huge);
  truncateSync(huge, 2 * 1024 * 1024 * 1024);
  const b = await peopleScreen(7);
  try {
    const { page, cdp } = b;
    await pickPhotos(page, cdp, [...shots.files, join(bad, 'Not A Photo.jpg'), huge]);
    const seen = await followBuild(page);
    assert.match(seen[seen.length - 1], /Nothing was kept/);
    await until(page, () => window.fourfaces.where('people problems').shown, null, { what: 'the problems' });
    const lines = [];
    for (let i = 1; i <= 5; i++) {
      const r = await where(page, `people problem ${i}`);
      if (r && r.shown && r.text) lines.push(r.text);
    }
    const all = lines.join('\n');
    assert.match(all, /Not A Photo\.jpg: the file is not a JPEG or PNG picture/, all);
    assert.match(all, /Huge Photo\.jpg: the file is 2048 MB; at most 256 MB are read/, all);
    // In the player's words: no tool's summary, no "error:", no path.
    assert.doesNotMatch(all, /nothing was written|error|\//, all);
    await page.screenshot({ path: join(tmpdir(), 'fourfaces-yourpeople-problems.png') });
    await assertNothingKept(page);
  } finally {
    await b.close();
    rmSync(shots.dir, { recursive: true, force: true });
    rmSync(bad, { recursive: true, force: true });
  }
});

test('too few photos are said before any is read, and the photos chosen next are added to them', { timeout: 120000 }, async () => {
  const shots = photos(6);
  const b = await peopleScreen(7);
  try {
    const { page, cdp } = b;
    await page.evaluate(() => {
      const F = window.FFWeb, read = F.packRead;
      window.__read = 0;
      F.packRead = function (...args) { window.__read++; return read.apply(this, args); };
    });
    await pickPhotos(page, cdp, shots.files.slice(0, 3));
    const told = '3 photos chosen; a pack needs at least 6 people. Add photos to choose 3 more';
    await until(page, (t) => window.fourfaces.where('people status').text === t, told, { what: 'the count of photos' });
    await nextFrame(page, 20);
    assert.equal(await page.evaluate(() => window.__read), 0, 'no photo is read');
    assert.equal((await where(page, 'people problems')).shown, false);
    assert.equal((await where(page, 'people row 1')).shown, false, 'no pack is made');
    // Three more: one pack of the six, every photo read.
    await pickPhotos(page, cdp, shots.files.slice(3));
    const seen = await followBuild(page);
    assert.match(seen[seen.length - 1], /\u201cYour people\u201d is ready: 6 faces/, seen.join(' | '));
    assert.equal(await page.evaluate(() => window.__read), 6);
    assert.equal((await where(page, 'people row 2')).shown, false, 'one pack');
  } finally {
    await b.close();
    rmSync(shots.dir, { recursive: true, force: true });
  }
});

test('a full or refused storage says so once, and keeps no half of a pack', { timeout: 180000 }, async () => {
  const shots = photos(8);
  // Full: the origin's quota is a few kilobytes, less than one pack.
  const full = await open({ phone: SMALL_PHONE });
  try {
    const { page, cdp, url } = full;
    await page.goto(`${url}?seed=7`);
    await cdp.send('Storage.overrideQuotaForOrigin', { origin: new URL(url).origin, quotaSize: 20000 });
    await openPeople(page, cdp);
    await pickPhotos(page, cdp, shots.files);
    await followBuild(page);
    await until(page, () => /Not kept on this device: storage is full/.test(window.fourfaces.where('people status').text),
      null, { what: 'the storage message', timeout: 30000 });
    assert.deepEqual((await keptFiles(page)).filter((k) => /\.jpg$|manifest/.test(k)), [], 'no half pack is kept');
    assert.equal((await where(page, 'people row 1 title')).text, 'Your people', 'the pack plays this visit');
  } finally {
    await full.close();
  }
  // Refused: a browser with no IndexedDB at all (some private modes).
  const refused = await peopleScreen(7,
    { initScript: () => Object.defineProperty(window, 'indexedDB', { value: undefined }) });
  try {
    const { page, cdp } = refused;
    await pickPhotos(page, cdp, shots.files);
    await followBuild(page);
    await until(page, () => /Not kept on this device: storage was refused/.test(window.fourfaces.where('people status').text),
      null, { what: 'the storage message', timeout: 30000 });
    assert.equal((await where(page, 'people row 1 title')).text, 'Your people', 'the pack plays this visit');
    assert.deepEqual(refused.problems, []);
  } finally {
    await refused.close();
    rmSync(shots.dir, { recursive: true, force: true });
  }
});

test('a shared file that reaches outside its folder, or is huge, is refused and nothing is kept', { timeout: 120000 }, async () => {
  assert.ok(sharedZip, 'the first test shared a pack');
  const dir = mkdtempSync(join(tmpdir(), 'fourfaces-zips-'));
  // The same pack with one picture's name turned into a way out of the folder.
  const name = Buffer.from('everyone/pupil-00000.jpg'), evil = Buffer.from('../ryone/pupil-00000.jpg');
  const bad = Buffer.from(sharedZip);
  for (let at = bad.indexOf(name); at >= 0; at = bad.indexOf(name, at + 1)) evil.copy(bad, at);
  writeFileSync(join(dir, 'escape.zip'), bad);
  const huge = join(dir, 'huge.zip');
  writeFileSync(huge, '');
  truncateSync(huge, 2 * 1024 * 1024 * 1024);
  const b = await peopleScreen(7);
  try {
    const { page, cdp } = b;
    await pickPhotos(page, cdp, [join(dir, 'escape.zip')]);
    await until(page, () => /Nothing was kept/.test(window.fourfaces.where('people status').text), null,
      { what: 'the refusal', timeout: 30000 });
    assert.match((await where(page, 'people status')).text, /\.\./, 'the message names the way out');
    await pickPhotos(page, cdp, [huge]);
    await until(page, () => /huge\.zip" is 2048 MB: a shared pack is at most 1024 MB/.test(
      document.getElementById('toast').textContent), null, { what: 'the size refusal' });
    await assertNothingKept(page);
    assert.deepEqual(b.problems, []);
  } finally {
    await b.close();
    rmSync(dir, { recursive: true, force: true });
  }
});

test('a pack played in study mode brings a missed face back within three boards', { timeout: 240000 }, async () => {
  const shots = photos(25);
  const b = await peopleScreen(11);
  try {
    const { page, cdp } = b;
    await pickPhotos(page, cdp, shots.files);
    assert.match((await followBuild(page)).pop(), /is ready/);
    await tapObject(page, cdp, 'people study');
    // Study's own screen first; recognising plays the pack's boards.
    await tapObject(page, cdp, 'study recognise', { timeout: 15000 });
    await firstBoardOfPack(page, cdp);
    const names = (a) => a.map((q) => q.name).join('|');
    let board = await settledAnswers(page);
    // The name of the second face dropped on the first: the first face is missed.
    const missed = board[0].name;
    await drag(page, cdp, centre(board[1].option), centre(board[0].photo));
    await nextFrame(page, 40);
    for (const q of board) await drag(page, cdp, centre(q.option), centre(q.photo));
    let seen = names(board), back = false;
    for (let k = 0; k < 3 && !back; k++) {
      board = await settledAnswers(page, (a) => names(a) !== seen, { timeout: 30000 });
      seen = names(board);
      back = board.some((q) => q.name === missed);
      if (!back) for (const q of board) await drag(page, cdp, centre(q.option), centre(q.photo));
    }
    assert.ok(back, `${missed} is back within three boards`);
    assert.deepEqual(b.problems, []);
  } finally {
    await b.close();
    rmSync(shots.dir, { recursive: true, force: true });
  }
});
