// Zips as people make them, taken in on a phone: compressed by `zip -9` and
// by Python's zipfile, read with the browser's own inflater; a deflate bomb
// refused by its size; a zip of plain photos and no pack made into a pack;
// and real names, long ones and accented ones, shown whole on the name
// buttons of the board at 360 x 800.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { deflateRawSync, crc32 } from 'node:zlib';
import { mkdirSync, mkdtempSync, readFileSync, renameSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import { until, where, tapObject, settledAnswers, nextFrame, drag, centre } from './harness.mjs';
import { photos, peopleScreen, pickPhotos, assertNothingKept, zipNames, openPack, followBuild, firstBoardOfPack, allDrawn,
  keptFiles } from './people.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const bin = resolve(process.env.FF_BIN || join(here, '../../build/bin'));
const LONG = 'Maximilian Alexander Schmidt';  // 28 letters
const ACCENTS = 'Nguyễn Thị Minh Khai';

// A pack of six people, two of them with the names above, as fourfaces-pack makes it.
function pack(dir) {
  const shots = photos(6, { width: 800, height: 600 });
  renameSync(shots.files[0], join(shots.dir, `${LONG}.jpg`));
  renameSync(shots.files[1], join(shots.dir, `${ACCENTS}.jpg`));
  writeFileSync(join(shots.dir, 'title.txt'), 'Lớp 3A\n');
  const out = join(dir, 'pack');
  execFileSync(join(bin, 'fourfaces-pack'), ['--quiet', shots.dir, out]);
  rmSync(shots.dir, { recursive: true, force: true });
  return out;
}

// A zip of one deflated entry per file, each declaring `declared(name)`
// bytes (the true size when it returns nothing): a zip that lies.
function lyingZip(files, declared) {
  const local = [], central = [];
  let at = 0;
  for (const [name, data] of files) {
    const packed = deflateRawSync(data), n = Buffer.from(name), size = declared(name) ?? data.length;
    const head = Buffer.alloc(30);
    head.writeUInt32LE(0x04034b50, 0); head.writeUInt16LE(20, 4); head.writeUInt16LE(8, 8);
    head.writeUInt32LE(crc32(data), 14); head.writeUInt32LE(packed.length, 18); head.writeUInt32LE(size, 22);
    head.writeUInt16LE(n.length, 26);
    const dir = Buffer.alloc(46);
    dir.writeUInt32LE(0x02014b50, 0); dir.writeUInt16LE(20, 4); dir.writeUInt16LE(20, 6); dir.writeUInt16LE(8, 10);
    dir.writeUInt32LE(crc32(data), 16); dir.writeUInt32LE(packed.length, 20); dir.writeUInt32LE(size, 24);
    dir.writeUInt16LE(n.length, 28); dir.writeUInt32LE(at, 42);
    local.push(head, n, packed);
    central.push(dir, n);
    at += 30 + n.length + packed.length;
  }
  const cd = Buffer.concat(central), end = Buffer.alloc(22);
  end.writeUInt32LE(0x06054b50, 0); end.writeUInt16LE(files.length, 8); end.writeUInt16LE(files.length, 10);
  end.writeUInt32LE(cd.length, 12); end.writeUInt32LE(at, 16);
  return Buffer.concat([...local, cd, end]);
}

test('zips made by zip -9 and by Python are taken in, a bomb is refused, and long names show whole', { timeout: 240000 }, async () => {
  const dir = mkdtempSync(join(tmpdir(), 'fourfaces-zips-'));
  const folder = pack(dir);
  const byZip = join(dir, 'by-zip.zip'), byPython = join(dir, 'by-python.zip'), bomb = join(dir, 'bomb.zip');
  execFileSync('zip', ['-9', '-qr', byZip, '.'], { cwd: folder });
  execFileSync('python3', ['-c', 'import zipfile,os,sys\n' +
    "z=zipfile.ZipFile(sys.argv[1],'w',zipfile.ZIP_DEFLATED)\n" +
    "[z.write(os.path.join(d,f)) for d,_,fs in os.walk('.') for f in fs]\nz.close()", byPython], { cwd: folder });
  for (const z of [byZip, byPython]) {
    const buf = readFileSync(z);
    assert.ok(zipNames(buf).length >= 7, `${z} holds the pack`);
    assert.equal(buf.readUInt16LE(8), 8, `${z} is deflated`);
  }
  // The bomb: the first picture is 64 MB of nothing, declared as 100 KB.
  const manifest = JSON.parse(readFileSync(join(folder, 'manifest.json'), 'utf8'));
  const first = manifest.everyone[0].image;
  const files = [['manifest.json', readFileSync(join(folder, 'manifest.json'))],
    ...manifest.everyone.map((e) => [e.image, e.image === first ? Buffer.alloc(64 << 20) : readFileSync(join(folder, e.image))])];
  writeFileSync(bomb, lyingZip(files, (name) => (name === first ? 100000 : undefined)));

  const b = await peopleScreen(3);
  try {
    const { page, cdp } = b;
    const said = (re) => until(page, (r) => new RegExp(r).test(window.fourfaces.where('people status').text), re.source,
      { what: re.source, timeout: 60000 });
    await pickPhotos(page, cdp, [byZip]);
    await said(/is on the shelf|Nothing was kept/);
    assert.equal((await where(page, 'people status')).text, '“Lớp 3A” is on the shelf: 6 faces');
    // The same pack again, by Python, kept beside the first.
    await pickPhotos(page, cdp, [byPython]);
    await until(page, () => window.fourfaces.where('people confirm').shown, null, { what: 'the question', timeout: 60000 });
    await tapObject(page, cdp, 'people delete no');
    await said(/is on the shelf/);
    assert.equal((await where(page, 'people status')).text, '“Lớp 3A 2” is on the shelf: 6 faces');
    await pickPhotos(page, cdp, [bomb]);
    await said(/Nothing was kept/);
    assert.match((await where(page, 'people status')).text,
      /bomb\.zip: entry "everyone\/[a-z0-9-]+\.jpg" inflates to more than the 100000 bytes it declares/);
    assert.equal((await where(page, 'people row 3')).shown, false, 'the bomb is not on the shelf');

    // Boards of the pack until both names have been on a button.
    await openPack(page, cdp);
    await tapObject(page, cdp, 'pack play');
    await until(page, () => window.fourfaces.state().shown.m2, null, { what: 'the categories of the pack' });
    await tapObject(page, cdp, 'category everyone');
    await until(page, () => window.fourfaces.state().shown.m3, null, { what: 'the tiers' });
    await tapObject(page, cdp, 'tier 1');
    const seen = new Set();
    for (let board = 0; board < 8 && seen.size < 2; board++) {
      const a = await settledAnswers(page, (q) => !board || q.map((x) => x.name).join() !== last);
      var last = a.map((x) => x.name).join();
      await nextFrame(page, 10);
      for (const name of [LONG, ACCENTS]) {
        if (!a.some((q) => q.name === name)) continue;
        const l = await page.evaluate((n) => window.FFWeb.layoutOf(n), name);
        assert.ok(l, `${name} was drawn`);
        assert.equal(l.lines.join(' '), name, `${name}: every letter is drawn`);
        assert.ok(l.lines.length <= 2, `${name}: ${l.lines.length} lines`);
        assert.ok(l.widest <= l.w, `${name}: ${l.widest} px wide in a ${l.w} px label`);
        assert.ok(l.lines.length * l.px * 1.15 <= l.h, `${name}: ${l.lines.length} lines of ${l.px} px in ${l.h} px`);
        if (!seen.has(name)) await page.screenshot({ path: join(tmpdir(), `fourfaces-zips-board-${seen.size}.png`) });
        seen.add(name);
      }
      for (const q of a) await drag(page, cdp, centre(q.option), centre(q.photo));
    }
    assert.equal(seen.size, 2, 'both names came on a board');
    assert.deepEqual(b.problems, []);
  } finally {
    await b.close();
    rmSync(dir, { recursive: true, force: true });
  }
});

test('a bomb in a zip is refused and nothing of it is kept', { timeout: 120000 }, async () => {
  const dir = mkdtempSync(join(tmpdir(), 'fourfaces-bomb-'));
  const folder = pack(dir);
  const manifest = JSON.parse(readFileSync(join(folder, 'manifest.json'), 'utf8'));
  // The manifest itself inflates past what it declares.
  const files = [['manifest.json', Buffer.concat([readFileSync(join(folder, 'manifest.json')), Buffer.alloc(8 << 20, 32)])],
    ...manifest.everyone.map((e) => [e.image, readFileSync(join(folder, e.image))])];
  writeFileSync(join(dir, 'bomb.zip'), lyingZip(files, (name) => (name === 'manifest.json' ? 4096 : undefined)));
  const b = await peopleScreen(5);
  try {
    const { page, cdp } = b;
    await pickPhotos(page, cdp, [join(dir, 'bomb.zip')]);
    await until(page, () => /Nothing was kept/.test(window.fourfaces.where('people status').text), null,
      { what: 'the refusal', timeout: 60000 });
    assert.match((await where(page, 'people status')).text, /bomb\.zip: .*compressed bytes for 4096|inflates to more than the 4096/);
    await assertNothingKept(page);
    assert.deepEqual(b.problems, []);
  } finally {
    await b.close();
    rmSync(dir, { recursive: true, force: true });
  }
});

test('a zip of a folder of plain photos becomes a pack whose faces draw', { timeout: 240000 }, async () => {
  const dir = mkdtempSync(join(tmpdir(), 'fourfaces-team-'));
  const shots = photos(9, { width: 900, height: 1200 });
  mkdirSync(join(dir, 'Team'));
  shots.files.forEach((f, i) => renameSync(f, join(dir, 'Team', `Person Number${i + 1}.jpg`)));
  rmSync(shots.dir, { recursive: true, force: true });
  const zip = join(dir, 'team9.zip');
  execFileSync('zip', ['-9', '-r', '-q', zip, 'Team/'], { cwd: dir });
  const buf = readFileSync(zip);
  assert.ok(!zipNames(buf).includes('manifest.json'), 'a zip of photos alone');
  assert.ok(zipNames(buf).includes('Team/Person Number1.jpg'), zipNames(buf).join());
  // `zip -9` deflates each photo: the compression of each entry, from the central directory.
  const methods = [];
  for (let at = buf.readUInt32LE(buf.length - 22 + 16); buf.readUInt32LE(at) === 0x02014b50;
    at += 46 + buf.readUInt16LE(at + 28) + buf.readUInt16LE(at + 30) + buf.readUInt16LE(at + 32)) {
    methods.push(buf.readUInt16LE(at + 10));
  }
  assert.equal(methods.filter((m) => m === 8).length, 9, `its photos are deflated (${methods.join()})`);
  const b = await peopleScreen(7);
  try {
    const { page, cdp } = b;
    await pickPhotos(page, cdp, [zip]);
    const seen = await followBuild(page);
    assert.equal(seen[seen.length - 1], '“Team” is ready: 9 faces', seen.join(' | '));
    await page.screenshot({ path: join(tmpdir(), 'fourfaces-zips-team.png') });
    assert.equal((await where(page, 'people row 1 title')).text, 'Team');
    // What was unpacked goes once the pack is made: only the pack is kept.
    await nextFrame(page, 30);
    assert.deepEqual((await keptFiles(page)).filter((k) => /Person Number/.test(k)), [], 'no unpacked photo is kept');
    await openPack(page, cdp);
    await tapObject(page, cdp, 'pack play');
    await firstBoardOfPack(page, cdp);
    await allDrawn(page, 'the first board of the pack from the zip of photos');
    const names = (await settledAnswers(page)).map((q) => q.name);
    assert.ok(names.every((n) => /^Person Number\d$/.test(n)), names.join(', '));
    await page.screenshot({ path: join(tmpdir(), 'fourfaces-zips-team-board.png') });
    assert.deepEqual(b.problems, []);
  } finally {
    await b.close();
    rmSync(dir, { recursive: true, force: true });
  }
});
