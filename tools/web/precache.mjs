// Writes the build's service worker: the worker's source with the list of
// every file of the build and a version that changes whenever any of their
// bytes do (so the browser sees a new worker exactly when the build changed).
// Usage: node tools/web/precache.mjs WORKER_SOURCE BUILD_DIR
import { readdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join, relative } from 'node:path';
import { createHash } from 'node:crypto';

const WORKER = 'sw.js';

function walk(dir) {
  const out = [];
  for (const e of readdirSync(dir, { withFileTypes: true })) {
    const p = join(dir, e.name);
    if (e.isDirectory()) out.push(...walk(p));
    else if (e.isFile()) out.push(p);
  }
  return out;
}

export function precacheList(root) {
  return walk(root).map((f) => relative(root, f).split('\\').join('/'))
    .filter((rel) => rel !== WORKER).sort();
}

export function writeWorker(source, root) {
  const files = precacheList(root);
  const hash = createHash('sha256');
  for (const rel of files) {
    hash.update(rel + '\0');
    hash.update(readFileSync(join(root, rel)));
  }
  hash.update(readFileSync(source));
  const version = hash.digest('hex').slice(0, 16);
  // The page is asked for as the folder ('./'), the way the browser navigates.
  const urls = ['./', ...files.map((rel) => rel.split('/').map(encodeURIComponent).join('/'))];
  const list = JSON.stringify(urls).replace(/\\/g, '\\\\').replace(/'/g, "\\'");
  const text = readFileSync(source, 'utf8').replace('@VERSION@', version).replace('@FILES@', () => list);
  writeFileSync(join(root, WORKER), text);
  return { version, files: urls.length };
}

if (process.argv[1] && process.argv[1].endsWith('precache.mjs')) {
  const [source, root] = process.argv.slice(2);
  if (!source || !root) {
    console.error('usage: node precache.mjs WORKER_SOURCE BUILD_DIR');
    process.exit(2);
  }
  const { version, files } = writeWorker(source, root);
  console.log(`service worker: version ${version}, ${files} files`);
}
