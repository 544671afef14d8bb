// What the browser tests share: Debian's Chromium found on PATH, a fresh
// profile per launch, the web build served from this machine, a phone-sized
// touch viewport, and touches sent as real touch events through the
// DevTools protocol (the page sees pointer events, as from a finger).
import { chromium } from './browser.mjs';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync, existsSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import { serve } from '../../tools/web/serve.mjs';

const here = dirname(fileURLToPath(import.meta.url));
// The browser tests' variant of the page, with window.fourfaces; the page
// that ships (shippedRoot) has no test hook.
export const webRoot = resolve(process.env.FF_WEB_TEST_OUT || join(here, '../../build/web-test'));
export const shippedRoot = resolve(process.env.FF_WEB_OUT || join(here, '../../build/web'));

export function findChromium() {
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      const p = execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
      if (p) return p;
    } catch { /* not this one */ }
  }
  throw new Error('no chromium on PATH (apt-get install chromium)');
}

export const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true };

// A browser with a fresh profile and the build served on loopback. `root`
// serves another folder at / (the game may then sit under a mount); `device`
// replaces the phone's settings and `phone` overrides parts of them (its
// viewport, say). `serviceWorkers: 'block'` keeps the offline cache out, for a
// test of the network itself (the browser's offline switch does not reach a
// worker's own requests).
export async function open({ initScript, mounts, root = webRoot, device = PHONE, phone, serviceWorkers = 'allow' } = {}) {
  if (!existsSync(join(root, 'index.html')) && !existsSync(join(webRoot, 'index.html')))
    throw new Error(`no web build in ${root} (make web-build)`);
  const { server, url } = await serve({ root, mounts });
  const profile = mkdtempSync(join(tmpdir(), 'fourfaces-profile-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: findChromium(),
    headless: true,
    args: ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync'],
    ...device,
    ...phone,
    serviceWorkers,
  });
  const page = context.pages()[0] || await context.newPage();
  const problems = [];
  page.on('pageerror', (e) => problems.push(e.message));
  if (initScript) await page.addInitScript(initScript);
  const cdp = await context.newCDPSession(page);
  const close = async () => {
    await context.close();
    server.close();
    rmSync(profile, { recursive: true, force: true });
  };
  return { page, cdp, url, close, problems, server, context };
}

export function nextFrame(page, n = 1) {
  return page.evaluate((count) => new Promise((done) => {
    let left = count;
    const step = () => (--left <= 0 ? done() : requestAnimationFrame(step));
    requestAnimationFrame(step);
  }), n);
}

// Polls fn in the page until it returns something truthy. The deadline is
// only against a hang: a busy machine may take many times the usual time.
export async function until(page, fn, arg, { timeout = 30000, what = 'condition' } = {}) {
  const end = Date.now() + timeout;
  for (;;) {
    const v = await page.evaluate(fn, arg).catch(() => null);
    if (v) return v;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await new Promise((r) => setTimeout(r, 50));
  }
}

// The main menu, once the page has started and the splash has gone.
export const atMenu = (page) => until(page, () => window.fourfaces && window.fourfaces.ready() &&
  window.fourfaces.state().shown.m1, null, { what: 'the main menu' });

// The option named `name` back where it started (`home`, a where() box),
// within a pixel.
export const backAt = (page, name, home) => until(page, ([n, h]) => {
  const r = window.fourfaces.where(n);
  return r && Math.abs(r.cx - h.cx) < 1 && Math.abs(r.cy - h.cy) < 1;
}, [name, home], { what: `${name} back in its slot` });

export const state = (page) => page.evaluate(() => window.fourfaces.state());
export const answers = (page) => page.evaluate(() => window.fourfaces.answers());
export const where = (page, name) => page.evaluate((n) => window.fourfaces.where(n), name);

export async function tap(page, cdp, x, y) {
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y }] });
  await nextFrame(page, 2);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await nextFrame(page, 2);
}

// Taps the centre of a named object, as a player sees it on screen, once it
// has stopped moving (panels slide in).
export async function tapObject(page, cdp, name, { timeout = 30000 } = {}) {
  const end = Date.now() + timeout;
  let last = '';
  for (;;) {
    const r = await where(page, name);
    const key = JSON.stringify(r);
    if (r && r.shown && key === last) return tap(page, cdp, r.cx, r.cy);
    if (Date.now() > end) throw new Error(`'${name}' is not on screen: ${key}`);
    last = key;
    await nextFrame(page, 6);
  }
}

// A finger put down and moved from one point to another in small steps, a
// frame apart; it is still down at the end.
async function touchPath(page, cdp, from, to, steps) {
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: from.x, y: from.y }] });
  await nextFrame(page, 2);
  for (let i = 1; i <= steps; i++) {
    const u = i / steps;
    const p = { x: from.x + (to.x - from.x) * u, y: from.y + (to.y - from.y) * u };
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [p] });
    await nextFrame(page);
  }
}

// A finger drag from one point to another, resting a moment before it lets go.
export async function drag(page, cdp, from, to, steps = 12) {
  await touchPath(page, cdp, from, to, steps);
  await nextFrame(page, 2);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await nextFrame(page, 2);
}

// A quick drag that lets go as it arrives, `after` frames given to the drop.
export async function flick(page, cdp, from, to, { steps = 6, after = 3 } = {}) {
  await touchPath(page, cdp, from, to, steps);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await nextFrame(page, after);
}

// Two fingers put down side by side about `at`, `from` CSS px apart, drawn
// apart (or together) to `to` px in small steps a frame apart, then lifted.
export async function pinch(page, cdp, at, from, to, steps = 10) {
  const points = (d) => [{ x: at.x - d / 2, y: at.y, id: 1 }, { x: at.x + d / 2, y: at.y, id: 2 }];
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: points(from).slice(0, 1) });
  await nextFrame(page, 2);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: points(from) });
  await nextFrame(page, 2);
  for (let i = 1; i <= steps; i++) {
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: points(from + (to - from) * i / steps) });
    await nextFrame(page);
  }
  await nextFrame(page, 2);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await nextFrame(page, 2);
}

export const centre = (r) => ({ x: r.cx, y: r.cy });

// From the main menu to the first board of a category and tier, tapped as a
// player taps: Play, the category, the tier. The board's settled answers.
export async function firstBoard(page, cdp, { category = 'men', tier = 1 } = {}) {
  await tapObject(page, cdp, 'play btn');
  await until(page, () => window.fourfaces.state().shown.m2, null, { what: 'the categories' });
  await tapObject(page, cdp, `category ${category}`);
  await until(page, () => window.fourfaces.state().shown.m3, null, { what: 'the tiers' });
  await tapObject(page, cdp, `tier ${tier}`);
  return settledAnswers(page);
}

// The answers once the board has stopped moving (photos slide in when dealt)
// and every photo has its option.
export async function settledAnswers(page, accept = () => true, { timeout = 30000 } = {}) {
  const end = Date.now() + timeout;
  let last = '';
  for (;;) {
    const a = await answers(page);
    const key = JSON.stringify(a);
    if (a.length === 4 && a.every((q) => q.option) && key === last && accept(a)) return a;
    last = key;
    if (Date.now() > end) throw new Error(`the board did not settle: ${key}`);
    await nextFrame(page, 8);
  }
}
