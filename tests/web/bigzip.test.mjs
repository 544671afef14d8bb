// A shared pack larger than the slices the page reads a zip in, with one
// picture larger than a slice: taken in from the picked file a slice at a
// time, and every face of it drawn on the board.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { randomBytes } from 'node:crypto';
import { mkdtempSync, readFileSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import { until, where, tapObject } from './harness.mjs';
import { photos, peopleScreen, pickPhotos, firstBoardOfPack, allDrawn, openPack } from './people.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const bin = resolve(process.env.FF_BIN || join(here, '../../build/bin'));
const SLICE = 4 << 20;  // the page's slice of a zip (platform/web/WebPackMaker)

// A JPEG carrying `bytes` of filler in comment segments just before its
// scan, after the headers a reader looks for first: still the same picture
// to any decoder.
function padded(jpeg, bytes) {
  let at = 2;
  while (jpeg[at] === 0xff && jpeg[at + 1] !== 0xda) at += 2 + jpeg.readUInt16BE(at + 2);
  assert.equal(jpeg[at + 1], 0xda, 'the scan is found');
  const parts = [jpeg.subarray(0, at)];
  for (let left = bytes; left > 0;) {
    const n = Math.min(left, 65533);
    parts.push(Buffer.from([0xff, 0xfe, (n + 2) >> 8, (n + 2) & 0xff]), randomBytes(n));
    left -= n;
  }
  parts.push(jpeg.subarray(at));
  return Buffer.concat(parts);
}

test('a zip larger than a slice is taken in and its faces are drawn', { timeout: 300000 }, async () => {
  const dir = mkdtempSync(join(tmpdir(), 'fourfaces-bigzip-'));
  const shots = photos(8, { width: 800, height: 600 });
  const folder = join(dir, 'pack');
  execFileSync(join(bin, 'fourfaces-pack'), ['--quiet', shots.dir, folder]);
  rmSync(shots.dir, { recursive: true, force: true });
  const manifest = JSON.parse(readFileSync(join(folder, 'manifest.json'), 'utf8'));
  manifest.everyone.forEach((e, i) => {
    const file = join(folder, e.image);
    writeFileSync(file, padded(readFileSync(file), i === 0 ? SLICE + (1 << 20) : 1 << 20));
  });
  const zip = join(dir, 'big.zip');
  execFileSync('zip', ['-0', '-qr', zip, '.'], { cwd: folder });
  assert.ok(statSync(zip).size > 2 * SLICE, `the zip is ${statSync(zip).size} bytes`);

  const b = await peopleScreen(5);
  try {
    const { page, cdp } = b;
    await pickPhotos(page, cdp, [zip]);
    await until(page, () => /is on the shelf|Nothing was kept/.test(window.fourfaces.where('people status').text), null,
      { what: 'the import to end', timeout: 120000 });
    assert.match((await where(page, 'people status')).text, /is on the shelf: 8 faces/);
    await openPack(page, cdp);
    await tapObject(page, cdp, 'pack play');
    await firstBoardOfPack(page, cdp);
    await allDrawn(page, 'the first board of the big pack');
    await page.screenshot({ path: join(tmpdir(), 'fourfaces-bigzip-board.png') });
    assert.deepEqual(b.problems, []);
  } finally {
    await b.close();
    rmSync(dir, { recursive: true, force: true });
  }
});
