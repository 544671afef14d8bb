// Builds content/pools from nothing: names, looks, pictures, manifest, then
// checks the result and exits non-zero if the game could not use it.
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { availableParallelism, tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { castNames } from './names.mjs';
import { castLooks } from './looks.mjs';
import { QUARTER, renderPng } from './render.mjs';
import { checkCast } from './check.mjs';

const COUNTS = { male: 121, female: 119 };
const here = dirname(fileURLToPath(import.meta.url));
const poolsDir = resolve(process.argv[2] ?? join(here, '..', '..', 'content', 'pools'));

const slug = (name) => name.toLowerCase().replace(/ /g, '-');
const byName = (a, b) => (a.name < b.name ? -1 : a.name > b.name ? 1 : 0);

async function inParallel(jobs, width) {
  let next = 0;
  const worker = async () => { while (next < jobs.length) await jobs[next++](); };
  await Promise.all(Array.from({ length: width }, worker));
}

const names = castNames();
const workDir = mkdtempSync(join(tmpdir(), 'cast-'));
const manifest = { format: 'fourfaces-pack', version: 1, quarter: { ...QUARTER } };
const jobs = [];
try {
  for (const gender of Object.keys(COUNTS)) {
    rmSync(join(poolsDir, gender), { recursive: true, force: true });
    mkdirSync(join(poolsDir, gender), { recursive: true });
    const looks = castLooks(gender, names[gender]);
    const entries = names[gender].map((name, i) => {
      const image = `${gender}/${slug(name)}.png`;
      jobs.push(() => renderPng(looks[i], workDir, `${gender}-${slug(name)}`, join(poolsDir, image)));
      return { name, image };
    });
    manifest[gender] = entries.sort(byName);
  }
  await inParallel(jobs, Math.max(1, availableParallelism()));
} finally {
  rmSync(workDir, { recursive: true, force: true });
}
writeFileSync(join(poolsDir, 'manifest.json'), `${JSON.stringify(manifest, null, 2)}\n`);

const problems = checkCast(poolsDir, COUNTS);
if (problems.length) {
  console.error(`cast check failed:\n  ${problems.join('\n  ')}`);
  process.exit(1);
}
console.log(`cast ok: ${COUNTS.male} male, ${COUNTS.female} female in ${poolsDir}`);
