// A small static server for the web build: the right MIME types (wasm must
// be application/wasm to stream-compile), gzip for text and wasm, byte
// ranges, and revalidation so a rebuilt game is picked up on reload.
// Usage: node tools/web/serve.mjs [DIR] [--port N] [--host ADDR] [--pack NAME=FOLDER]...
// A --pack folder is served at /NAME/, beside the game, for its ?pack=NAME.
// The default host is 127.0.0.1; --host 0.0.0.0 lets a phone on the same
// network open it. Also importable: serve({root, port, host, mounts}) -> {server, url}.
import { createServer } from 'node:http';
import { stat, readFile } from 'node:fs/promises';
import { createReadStream } from 'node:fs';
import { extname, join, normalize, resolve, sep } from 'node:path';
import { gzipSync } from 'node:zlib';
import { networkInterfaces } from 'node:os';
import { fileURLToPath } from 'node:url';

export const MIME = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.json': 'application/json; charset=utf-8',
  '.webmanifest': 'application/manifest+json; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.txt': 'text/plain; charset=utf-8',
  '.md': 'text/plain; charset=utf-8',
  '.svg': 'image/svg+xml',
  '.png': 'image/png',
  '.jpg': 'image/jpeg',
  '.jpeg': 'image/jpeg',
  '.wav': 'audio/wav',
  '.ogg': 'audio/ogg',
  '.mp3': 'audio/mpeg',
  '.ttf': 'font/ttf',
  '.woff2': 'font/woff2',
};
const COMPRESS = new Set(['.html', '.js', '.mjs', '.wasm', '.json', '.webmanifest', '.css', '.txt', '.svg']);

function resolveIn(root, urlPath) {
  let p;
  try {
    p = decodeURIComponent(urlPath.split('?')[0]);
  } catch {
    return null;
  }
  const file = normalize(join(root, p));
  if (file !== root && !file.startsWith(root + sep)) return null;
  return file;
}

// A folder served under a prefix of its own (a pack beside the game).
function locate(root, mounts, url) {
  for (const [prefix, dir] of mounts)
    if (url.startsWith(prefix)) return resolveIn(dir, url.slice(prefix.length - 1));
  return resolveIn(root, url);
}

async function handle(root, mounts, req, res, gzCache) {
  if (req.method !== 'GET' && req.method !== 'HEAD') {
    res.writeHead(405, { Allow: 'GET, HEAD' }).end();
    return;
  }
  let file = locate(root, mounts, req.url || '/');
  if (!file) {
    res.writeHead(403).end('forbidden');
    return;
  }
  let st;
  try {
    st = await stat(file);
    if (st.isDirectory()) {
      file = join(file, 'index.html');
      st = await stat(file);
    }
  } catch {
    res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found');
    return;
  }
  const ext = extname(file).toLowerCase();
  const type = MIME[ext] || 'application/octet-stream';
  const etag = `"${st.size.toString(16)}-${Math.floor(st.mtimeMs).toString(16)}"`;
  const common = { 'Content-Type': type, 'Cache-Control': 'no-cache', ETag: etag, 'Accept-Ranges': 'bytes' };
  if (req.headers['if-none-match'] === etag) {
    res.writeHead(304, common).end();
    return;
  }
  const range = /^bytes=(\d+)-(\d*)$/.exec(req.headers.range || '');
  if (range) {
    const start = Number(range[1]);
    const end = Math.min(range[2] ? Number(range[2]) : st.size - 1, st.size - 1);
    if (start > end) {
      res.writeHead(416, { 'Content-Range': `bytes */${st.size}` }).end();
      return;
    }
    res.writeHead(206, { ...common, 'Content-Range': `bytes ${start}-${end}/${st.size}`, 'Content-Length': end - start + 1 });
    if (req.method === 'HEAD') res.end();
    else createReadStream(file, { start, end }).pipe(res);
    return;
  }
  if (COMPRESS.has(ext) && /\bgzip\b/.test(req.headers['accept-encoding'] || '')) {
    let gz = gzCache.get(file);
    if (!gz || gz.etag !== etag) {
      gz = { etag, body: gzipSync(await readFile(file)) };
      gzCache.set(file, gz);
    }
    res.writeHead(200, { ...common, 'Content-Encoding': 'gzip', 'Content-Length': gz.body.length, Vary: 'Accept-Encoding' });
    res.end(req.method === 'HEAD' ? undefined : gz.body);
    return;
  }
  res.writeHead(200, { ...common, 'Content-Length': st.size });
  if (req.method === 'HEAD') res.end();
  else createReadStream(file).pipe(res);
}

export function serve({ root, port = 0, host = '127.0.0.1', mounts = {} }) {
  const dir = resolve(root);
  const mounted = Object.entries(mounts).map(([prefix, d]) => ['/' + prefix.replace(/^\/+|\/+$/g, '') + '/', resolve(d)]);
  const gzCache = new Map();
  const server = createServer((req, res) => {
    handle(dir, mounted, req, res, gzCache).catch(() => {
      if (!res.headersSent) res.writeHead(500).end('server error');
      else res.destroy();
    });
  });
  return new Promise((ok, fail) => {
    server.once('error', fail);
    server.listen(port, host, () => {
      const { port: p } = server.address();
      ok({ server, url: `http://${host === '0.0.0.0' ? '127.0.0.1' : host}:${p}/` });
    });
  });
}

async function main() {
  const args = process.argv.slice(2);
  let root = 'build/web', port = 8080, host = '127.0.0.1';
  const mounts = {};
  for (let i = 0; i < args.length; i++) {
    if (args[i] === '--port') port = Number(args[++i]);
    else if (args[i] === '--host') host = args[++i];
    else if (args[i] === '--pack') {
      const [name, folder] = (args[++i] || '').split('=');
      if (!name || !folder) throw new Error('--pack needs NAME=FOLDER');
      mounts[name] = folder;
    } else root = args[i];
  }
  const { url } = await serve({ root, port, host, mounts });
  for (const name of Object.keys(mounts)) console.log(`  pack: ${url}?pack=${name}`);
  console.log(`Four Faces is served from ${resolve(root)} at ${url}`);
  if (host === '0.0.0.0') {
    for (const list of Object.values(networkInterfaces()))
      for (const a of list || [])
        if (a.family === 'IPv4' && !a.internal) console.log(`  from a phone on this network: http://${a.address}:${port}/`);
  } else {
    console.log('  (only this computer can open it; add HOST=0.0.0.0 to reach it from a phone)');
  }
  console.log('Stop with Ctrl+C.');
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) main();
