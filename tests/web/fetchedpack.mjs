// Packs the page opens with ?pack=, of any size, made of the sample cast's
// pictures under names of their own (links, so 12,000 cost no disk), and
// what the page's start costs with one: the requests and bytes the server
// sends before the main menu is usable.
// Usage: node tests/web/fetchedpack.mjs [BUILD_DIR] [PICTURES...]   (prints JSON)
import { chromium } from './browser.mjs';
import { mkdtempSync, mkdirSync, readFileSync, writeFileSync, symlinkSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { serve } from '../../tools/web/serve.mjs';
import { findChromium, PHONE, webRoot, atMenu } from './harness.mjs';
import { countSent } from './transfer.mjs';

// A pack of one group, "Face 1" ... "Face N", and beside them the files of
// `extra` ({ name: bytes }) under the names given, e.g. a picture cut short.
export function makeFetchedPack(pictures, extra = {}, root = webRoot) {
  const pools = join(root, 'content/pools');
  const sample = JSON.parse(readFileSync(join(pools, 'manifest.json'), 'utf8'));
  const cast = [...sample.male, ...sample.female];
  const dir = mkdtempSync(join(tmpdir(), 'fourfaces-fetched-'));
  mkdirSync(join(dir, 'everyone'));
  const everyone = [];
  for (let i = 1; i <= pictures; i++) {
    const image = `everyone/face-${i}.png`;
    symlinkSync(join(pools, cast[i % cast.length].image), join(dir, image));
    everyone.push({ name: `Face ${i}`, image });
  }
  for (const [name, bytes] of Object.entries(extra)) {
    const image = `everyone/${name.toLowerCase().replace(/ /g, '-')}.png`;
    writeFileSync(join(dir, image), bytes);
    everyone.push({ name, image });
  }
  everyone.sort((a, b) => (a.name < b.name ? -1 : 1));
  writeFileSync(join(dir, 'manifest.json'),
    JSON.stringify({ format: 'fourfaces-pack', version: 1, name: 'fetched', everyone }));
  return { dir, sample: join(pools, cast[0].image), remove: () => rmSync(dir, { recursive: true, force: true }) };
}

// The requests the server answers from the page's load to the usable main
// menu, with ?pack= naming a pack of `pictures` pictures: all of them, and
// those of the pack's folder.
export async function startCost(pictures, root = webRoot) {
  const pack = makeFetchedPack(pictures, {}, root);
  const { server, url } = await serve({ root, mounts: { fetched: pack.dir } });
  const sent = countSent(server);
  const profile = mkdtempSync(join(tmpdir(), 'fourfaces-profile-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: findChromium(), headless: true, args: ['--headless', '--disable-gpu', '--no-first-run'], ...PHONE,
  });
  try {
    const page = context.pages()[0] || await context.newPage();
    await page.goto(`${url}?pack=fetched&seed=3`);
    await atMenu(page);
    const before = [...sent];
    const ofPack = before.filter((r) => r.path.startsWith('/fetched/'));
    const sum = (list) => list.reduce((n, r) => n + r.bytes, 0);
    return {
      pictures, requests: before.length, bytes: sum(before),
      packRequests: ofPack.length, packBytes: sum(ofPack), packPaths: ofPack.map((r) => r.path),
    };
  } finally {
    await context.close();
    server.close();
    rmSync(profile, { recursive: true, force: true });
    pack.remove();
  }
}

if (process.argv[1] && process.argv[1].endsWith('fetchedpack.mjs')) {
  const root = process.argv[2] || webRoot;
  const sizes = process.argv.slice(3).map(Number);
  const out = [];
  for (const n of sizes.length ? sizes : [25, 12000]) {
    const c = await startCost(n, root);
    delete c.packPaths;
    out.push(c);
  }
  console.log(JSON.stringify(out));
}
