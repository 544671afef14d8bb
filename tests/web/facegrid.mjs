// How soon a big pack shows as its people, for the bench table: a pack of N
// faces (made with fourfaces-pack from made-up photos, shared as one zip and
// picked on the page), then, with the CPU throttled 4x on a 360 x 800 phone,
// the time from tapping the pack's row to the first page of faces all drawn.
//   node facegrid.mjs N      prints {"faces": N, "firstPaintMs": ...}
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import { open, tapObject, until, where, nextFrame } from './harness.mjs';
import { photos, openPeople, pickPhotos, colours } from './people.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const bin = resolve(process.env.FF_BIN || join(here, '../../build/bin'));
const n = Number(process.argv[2] || 2000);
const shots = photos(n, { width: 480, height: 360 });
const work = mkdtempSync(join(tmpdir(), 'fourfaces-grid-'));
try {
  const pack = join(work, 'school');
  execFileSync(join(bin, 'fourfaces-pack'), [shots.dir, pack], { stdio: 'ignore' });
  const zip = join(work, 'big.zip');
  writeFileSync(join(work, 'export.txt'), `pack export ${pack} ${zip}\n`);
  execFileSync('sh', ['-c', `"${join(bin, 'fourfaces-sim')}" < "${join(work, 'export.txt')}"`], { stdio: 'ignore' });
  const b = await open({ phone: { viewport: { width: 360, height: 800 } } });
  try {
    const { page, cdp, url } = b;
    await page.goto(`${url}?seed=7`);
    await openPeople(page, cdp);
    await pickPhotos(page, cdp, [zip]);
    await until(page, () => window.fourfaces.where('people row 1').shown, null, { what: 'the pack on the shelf', timeout: 300000 });
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
    const start = Date.now();
    await tapObject(page, cdp, 'people row 1');
    await until(page, () => window.fourfaces.where('people pack').shown, null, { what: 'the pack page', timeout: 60000 });
    const cells = [];
    for (let k = 1; k <= 12; k++) cells.push(await where(page, `pack face ${k} photo`));
    for (;;) {
      const seen = await colours(page, cells);
      if (seen.every((c) => c > 20)) break;
      if (Date.now() - start > 120000) throw new Error(`the faces were not drawn: ${seen.join(', ')}`);
      await nextFrame(page, 1);
    }
    const ms = Date.now() - start;
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: 1 });
    // Leafed through: each page is drawn whole, however many came before.
    for (let p = 2; p <= 8; p++) {
      await tapObject(page, cdp, 'pack next');
      await until(page, (want) => window.fourfaces.where('pack page').text.startsWith(want), `${(p - 1) * 12 + 1}\u2013`,
        { what: `page ${p}` });
      const end = Date.now() + 20000;
      for (;;) {
        const seen = await colours(page, cells);
        if (seen.every((c) => c > 20)) break;
        if (Date.now() > end) throw new Error(`page ${p} was not drawn: ${seen.join(', ')}`);
        await nextFrame(page, 2);
      }
    }
    console.log(JSON.stringify({ faces: n, firstPaintMs: ms, page: (await where(page, 'pack page')).text }));
  } finally {
    await b.close();
  }
} finally {
  rmSync(work, { recursive: true, force: true });
  rmSync(shots.dir, { recursive: true, force: true });
}
