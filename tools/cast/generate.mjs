// Builds content/pools from nothing: names and looks, source photos in a
// folder as a user would have them, then the pack made from them by
// fourfaces-pack, squeezed, checked, and put in place. Exits non-zero if the
// game could not use the result.
import { execFileSync } from 'node:child_process';
import { cpSync, existsSync, mkdirSync, mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { availableParallelism, tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { castNames } from './names.mjs';
import { castLooks } from './looks.mjs';
import { renderSource, squeezePng } from './render.mjs';
import { checkCast } from './check.mjs';

const COUNTS = { male: 121, female: 119 };
const here = dirname(fileURLToPath(import.meta.url));
const poolsDir = resolve(process.argv[2] ?? join(here, '..', '..', 'content', 'pools'));
const packTool = process.env.FF_PACK ?? join(here, '..', '..', 'build', 'bin', 'fourfaces-pack');

const slug = (name) => name.toLowerCase().replace(/ /g, '-');
const csvField = (text) => (/[",\r\n]/.test(text) ? `"${text.replace(/"/g, '""')}"` : text);

async function inParallel(jobs, width) {
  let next = 0;
  const worker = async () => { while (next < jobs.length) await jobs[next++](); };
  await Promise.all(Array.from({ length: width }, worker));
}

if (!existsSync(packTool)) {
  console.error(`make_cast: ${packTool} is missing; build it first (make build) or set FF_PACK`);
  process.exit(1);
}
const width = Math.max(1, availableParallelism());
const names = castNames();
const workDir = mkdtempSync(join(tmpdir(), 'cast-'));
try {
  const src = join(workDir, 'photos');
  const svgDir = join(workDir, 'svg');
  mkdirSync(svgDir);
  const jobs = [];
  const csv = ['file,name'];
  for (const gender of Object.keys(COUNTS)) {
    mkdirSync(join(src, gender), { recursive: true });
    const looks = castLooks(gender, names[gender]);
    names[gender].forEach((name, i) => {
      const file = `${gender}/${slug(name)}.png`;
      csv.push(`${csvField(file)},${csvField(name)}`);
      jobs.push(() => renderSource(looks[i], svgDir, `${gender}-${slug(name)}`, join(src, file)));
    });
  }
  writeFileSync(join(src, 'names.csv'), `${csv.join('\n')}\n`);
  await inParallel(jobs, width);

  const pack = join(workDir, 'pack');
  // Flat drawn portraits: lossless PNG, squeezed to a palette below, is
  // smaller than JPEG here (5.6 KB against 6.6 KB a picture) and keeps edges.
  execFileSync(packTool, ['--quiet', '--png', src, pack], { stdio: 'inherit' });
  // The sample cast is the game's own, not a pack someone made: the menu
  // names no pack for it.
  const manifestFile = join(pack, 'manifest.json');
  const manifest = JSON.parse(readFileSync(manifestFile, 'utf8'));
  delete manifest.name;
  writeFileSync(manifestFile, `${JSON.stringify(manifest, null, 2)}\n`);
  const squeezes = [];
  for (const gender of Object.keys(COUNTS)) {
    for (const file of readdirSync(join(pack, gender))) squeezes.push(() => squeezePng(join(pack, gender, file)));
  }
  await inParallel(squeezes, width);

  const problems = checkCast(pack, COUNTS);
  if (problems.length) {
    console.error(`cast check failed:\n  ${problems.join('\n  ')}`);
    process.exit(1);
  }
  // Only what the pack holds is replaced; the licence note beside it stays.
  mkdirSync(poolsDir, { recursive: true });
  for (const entry of [...Object.keys(COUNTS), 'manifest.json']) {
    rmSync(join(poolsDir, entry), { recursive: true, force: true });
    cpSync(join(pack, entry), join(poolsDir, entry), { recursive: true });
  }
} finally {
  rmSync(workDir, { recursive: true, force: true });
}
console.log(`cast ok: ${COUNTS.male} male, ${COUNTS.female} female in ${poolsDir}`);
