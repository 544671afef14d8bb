// The web game as an installed app: after one visit it starts and plays with
// no network, a new build is taken whole at the next start (never old and new
// files together), Chromium finds nothing that keeps it from installing, and
// reloads add no history entries.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { open, until, atMenu, drag, centre, webRoot, firstBoard } from './harness.mjs';
import { writeWorker } from '../../tools/web/precache.mjs';

const workerSource = new URL('../../platform/web/sw.js', import.meta.url).pathname;

// Waits until the page is served by an active worker whose cache is full.
const controlled = (page) => until(page, async () => {
  const reg = await navigator.serviceWorker.getRegistration();
  return !!(navigator.serviceWorker.controller && reg && reg.active && !reg.installing && !reg.waiting);
}, null, { what: 'the service worker to control the page', timeout: 30000 });

async function playOneBoard(page, cdp) {
  const board = await firstBoard(page, cdp);
  const record = (await page.evaluate(() => window.fourfaces.state())).store.m1 ?? 1;
  for (const q of board) await drag(page, cdp, centre(q.option), centre(q.photo));
  await until(page, (r) => (window.fourfaces.state().store.m1 ?? 1) > r, record,
    { what: 'the level to be finished', timeout: 30000 });
}

test('after one visit the game starts and plays a board with no network', { timeout: 120000 }, async () => {
  const b = await open();
  try {
    const { page, cdp, url } = b;
    await page.goto(url);
    await atMenu(page);
    await controlled(page);
    await b.context.setOffline(true);
    assert.equal(await page.evaluate(() => fetch('manifest.webmanifest?probe', { cache: 'no-store' })
      .then(() => 'reached', () => 'offline')), 'reached', 'a file of the build is served without the network');
    await page.reload();
    await atMenu(page);
    // Pictures come only when a board needs them: those too are there.
    await playOneBoard(page, cdp);
    const failed = await page.evaluate(() => performance.getEntriesByType('resource')
      .filter((e) => e.responseStatus >= 400).map((e) => e.name));
    assert.deepEqual(failed, []);
    assert.deepEqual(b.problems, []);
  } finally {
    await b.context.setOffline(false).catch(() => {});
    await b.close();
  }
});

test('a new build is taken whole at the next start, never mixed with the old one', { timeout: 120000 }, async () => {
  const root = mkdtempSync(join(tmpdir(), 'fourfaces-build-'));
  cpSync(webRoot, root, { recursive: true });
  const b = await open({ root });
  try {
    const { page, url } = b;
    // What the running page gets of two files of its build: the page itself
    // and its script, as it loaded them and as it would fetch them now.
    const builds = () => page.evaluate(async () => {
      const [html, script] = await Promise.all(['./', 'fourfaces.js'].map((f) => fetch(f).then((r) => r.text())));
      return {
        page: document.documentElement.dataset.build || 'first',
        script: window.__build || 'first',
        pageNow: html.includes('data-build="second"') ? 'second' : 'first',
        scriptNow: script.includes('window.__build = "second"') ? 'second' : 'first',
      };
    });
    const versions = () => page.evaluate(async () => (await caches.keys()).filter((k) => k.startsWith('fourfaces-')));
    const first = { page: 'first', script: 'first', pageNow: 'first', scriptNow: 'first' };
    await page.goto(url);
    await atMenu(page);
    await controlled(page);
    const [firstVersion] = await versions();

    // The server now has a second build: both files differ.
    const html = join(root, 'index.html'), script = join(root, 'fourfaces.js');
    writeFileSync(html, readFileSync(html, 'utf8').replace('<html lang="en"', '<html lang="en" data-build="second"'));
    writeFileSync(script, readFileSync(script, 'utf8') + '\nwindow.__build = "second";\n');
    writeWorker(workerSource, root);

    // Chromium looks for a new worker on a schedule of its own; the test
    // asks at once. The running game keeps its build even once the second
    // one has installed and taken over.
    await page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r.update()));
    await until(page, async () => (await caches.keys()).filter((k) => k.startsWith('fourfaces-')).length === 2 &&
      !(await navigator.serviceWorker.getRegistration()).installing, null,
    { what: 'the second build to install', timeout: 30000 });
    await controlled(page);
    assert.deepEqual(await builds(), first, 'the running game keeps its build');

    // The next start takes the second build, and only it; the first goes.
    await page.reload();
    await atMenu(page);
    assert.deepEqual(await builds(), { page: 'second', script: 'second', pageNow: 'second', scriptNow: 'second' });
    const left = await until(page, async () => {
      const v = (await caches.keys()).filter((k) => k.startsWith('fourfaces-'));
      return v.length === 1 && v;
    }, null, { what: 'the first build to be dropped' });
    assert.notDeepEqual(left, [firstVersion]);
    assert.deepEqual(b.problems, []);
  } finally {
    await b.close();
    rmSync(root, { recursive: true, force: true });
  }
});

test('Chromium can install the page, and reloading adds no history entry', { timeout: 60000 }, async () => {
  const b = await open();
  try {
    const { page, cdp, url } = b;
    await page.goto(url);
    await atMenu(page);
    await controlled(page);
    const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
    assert.deepEqual(installabilityErrors, []);
    const before = await page.evaluate(() => history.length);
    for (let i = 0; i < 3; i++) {
      await page.reload();
      await atMenu(page);
    }
    assert.equal(await page.evaluate(() => history.length), before);
  } finally {
    await b.close();
  }
});
