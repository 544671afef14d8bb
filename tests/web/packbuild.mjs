// Build time of a pack on the page, for the bench table (bench/web_packs.sh):
// N made-up camera photos picked through the file picker on a phone-sized
// page with the CPU throttled 4x, timed from the pick to "is ready".
//   node packbuild.mjs N [N...]   prints {"25": seconds, ...}
import { rmSync } from 'node:fs';
import { open } from './harness.mjs';
import { photos, pickPhotos, followBuild, openPeople } from './people.mjs';

const sizes = process.argv.slice(2).map(Number).filter((n) => n > 0);
const out = {};
for (const n of sizes) {
  const shots = photos(n);
  const b = await open({ phone: { viewport: { width: 360, height: 800 } } });
  try {
    const { page, cdp, url } = b;
    await page.goto(`${url}?seed=7`);
    await openPeople(page, cdp);
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
    const start = Date.now();
    await pickPhotos(page, cdp, shots.files);
    const seen = await followBuild(page, { timeout: 1800000 });
    if (!/is ready/.test(seen[seen.length - 1])) throw new Error(`the pack of ${n} was not made: ${seen.join(' | ')}`);
    out[n] = (Date.now() - start) / 1000;
  } finally {
    await b.close();
    rmSync(shots.dir, { recursive: true, force: true });
  }
}
console.log(JSON.stringify(out));
