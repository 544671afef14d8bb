// What the first visit fetches before the main menu shows: every request the
// page starts before the game draws its menu (the page's own clock says which:
// the navigation and each resource that started earlier), each counted whole,
// in compressed bytes as sent. What the page holds back until the menu (the
// music, the offline cache) is not in it, however soon it follows.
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
    const entry = { path: req.url.split('?')[0], bytes: 0, at: performance.timeOrigin + performance.now() };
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
    // The page's requests as the browser starts and ends them: the set is
    // read only once every one it started has ended.
    const cdp = await context.newCDPSession(page);
    const open = new Set();
    cdp.on('Network.requestWillBeSent', (e) => open.add(e.requestId));
    cdp.on('Network.loadingFinished', (e) => open.delete(e.requestId));
    cdp.on('Network.loadingFailed', (e) => open.delete(e.requestId));
    await cdp.send('Network.enable');
    await page.addInitScript(() => performance.setResourceTimingBufferSize(2000));
    await page.goto(url);
    await atMenu(page);
    for (const end = Date.now() + 60000; open.size > 0;) {
      if (Date.now() > end) throw new Error(`${open.size} requests of the page never ended`);
      await new Promise((r) => setTimeout(r, 20));
    }
    const seen = await page.evaluate(() => {
      const menu = window.FFWeb.menuShownAt;
      const path = (u) => new URL(u).pathname;
      const nav = performance.getEntriesByType('navigation')[0];
      const before = performance.getEntriesByType('resource')
        .filter((e) => e.startTime < menu && /^https?:/.test(e.name));
      return {
        menu,
        menuAt: performance.timeOrigin + menu,
        files: [[path(nav.name), nav.encodedBodySize], ...before.map((e) => [path(e.name), e.encodedBodySize])],
      };
    });
    if (!(seen.menu >= 0)) throw new Error('the page never said its menu showed');
    const sent = new Map();
    for (const [f, b] of seen.files) sent.set(f, (sent.get(f) || 0) + b);
    const files = [...sent].sort((a, b) => b[1] - a[1]);
    // What the server answered before the menu showed, the worker's requests
    // included (by the clock both share, which is coarse but the worker only
    // starts well after the menu).
    const early = requests.filter((r) => r.at < seen.menuAt).map((r) => r.path);
    return { bytes: files.reduce((n, [, b]) => n + b, 0), files, early };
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
