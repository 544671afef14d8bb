// Counts every byte the server sends (the page's requests and the service
// worker's alike) until the main menu is usable, on a first visit.
// Usage: node tests/web/transfer.mjs [BUILD_DIR]   (prints JSON)
import { chromium } from './browser.mjs';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { serve } from '../../tools/web/serve.mjs';
import { findChromium, PHONE, webRoot, atMenu } from './harness.mjs';

// Every request the server answers from now on, in order, each with the
// bytes it sent: [{ path, bytes }].
export function countSent(server) {
  const sent = [];
  server.on('request', (req, res) => {
    const entry = { path: req.url.split('?')[0], bytes: 0 };
    sent.push(entry);
    const count = (chunk) => { if (chunk && typeof chunk !== 'function') entry.bytes += Buffer.byteLength(chunk); };
    const write = res.write.bind(res), end = res.end.bind(res);
    res.write = (chunk, ...rest) => { count(chunk); return write(chunk, ...rest); };
    res.end = (chunk, ...rest) => { count(chunk); return end(chunk, ...rest); };
  });
  return sent;
}

export async function transferToMenu(root = webRoot) {
  const { server, url } = await serve({ root });
  const requests = countSent(server);
  const profile = mkdtempSync(join(tmpdir(), 'fourfaces-profile-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: findChromium(), headless: true, args: ['--headless', '--disable-gpu', '--no-first-run'], ...PHONE,
  });
  try {
    const page = context.pages()[0] || await context.newPage();
    await page.goto(url);
    await atMenu(page);
    const sent = new Map();
    for (const r of requests) sent.set(r.path, (sent.get(r.path) || 0) + r.bytes);
    const files = [...sent].sort((a, b) => b[1] - a[1]);
    return { bytes: files.reduce((n, [, b]) => n + b, 0), files };
  } finally {
    await context.close();
    server.close();
    rmSync(profile, { recursive: true, force: true });
  }
}

if (process.argv[1] && process.argv[1].endsWith('transfer.mjs')) {
  const r = await transferToMenu(process.argv[2]);
  console.log(JSON.stringify({ kb: Math.round(r.bytes / 1024), top: r.files.slice(0, 8).map(([f, b]) => [f, Math.round(b / 1024)]) }));
}
