// Writes the web build's content index: the text files that the content
// loader reads, whole, and for each picture and sound only its first bytes.
// The page puts both into the in-memory file system before the game starts,
// so the loader can check everything while the browser fetches pictures and
// sounds by address only when they are first drawn or played.
// Usage: node tools/web/content_index.mjs CONTENT_DIR OUT_FILE
import { readdirSync, readFileSync, writeFileSync, openSync, readSync, closeSync } from 'node:fs';
import { join, relative, extname } from 'node:path';

const WHOLE = new Set(['.json', '.txt']);
const HEAD = new Set(['.png', '.jpg', '.jpeg', '.wav', '.ogg', '.mp3']);
// Enough for the loader's checks: a PNG's size, a sound's format chunk; a
// JPEG's frame header follows its metadata, so it gets more.
const HEAD_BYTES = 1024;
// A PNG's size sits in its first chunk, whole within 33 bytes; the index is
// fetched before the menu, so its 240 photos carry no more than that.
const PNG_HEAD_BYTES = 64;
const JPEG_HEAD_BYTES = 65536;

function walk(dir) {
  const out = [];
  for (const e of readdirSync(dir, { withFileTypes: true })) {
    const p = join(dir, e.name);
    if (e.isDirectory()) out.push(...walk(p));
    else if (e.isFile()) out.push(p);
  }
  return out;
}

function head(file, bytes) {
  const fd = openSync(file, 'r');
  const buf = Buffer.alloc(bytes);
  const n = readSync(fd, buf, 0, bytes, 0);
  closeSync(fd);
  return buf.subarray(0, n).toString('base64');
}

// A JSON text without the blanks between its tokens: the same document to
// any reader, a tenth smaller once compressed. Text that is not JSON stays as
// it is, so a damaged file is reported at the line and column it has.
function compact(text) {
  try {
    JSON.parse(text);
  } catch (e) {
    return text;
  }
  return text.replace(/"(?:[^"\\]|\\.)*"|\s+/g, (m) => (m[0] === '"' ? m : ''));
}

const [root, outFile] = process.argv.slice(2);
if (!root || !outFile) {
  console.error('usage: node content_index.mjs CONTENT_DIR OUT_FILE');
  process.exit(2);
}
const index = { files: {}, heads: {} };
// Sorted, so the same content gives the same index byte for byte.
for (const file of walk(root).sort()) {
  const rel = relative(root, file).split('\\').join('/');
  const ext = extname(file).toLowerCase();
  if (WHOLE.has(ext)) index.files[rel] = ext === '.json' ? compact(readFileSync(file, 'utf8')) : readFileSync(file, 'utf8');
  else if (HEAD.has(ext)) index.heads[rel] = head(file, ext === '.jpg' || ext === '.jpeg' ? JPEG_HEAD_BYTES : ext === '.png' ? PNG_HEAD_BYTES : HEAD_BYTES);
}
writeFileSync(outFile, JSON.stringify(index));
console.log(`content index: ${Object.keys(index.files).length} files, ${Object.keys(index.heads).length} heads`);
