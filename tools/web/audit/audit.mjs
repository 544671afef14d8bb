// Lighthouse (mobile preset) and axe-core over the web build, served on this
// machine and played in Debian's Chromium: the three scores and the axe
// violations, as JSON. Lighthouse runs RUNS times (3 unless given), each in a
// fresh profile, since its simulated phone amplifies the noise of a shared
// machine: the scores given are the lowest of the runs, and `runs` holds each.
// Usage: node tools/web/audit/audit.mjs [BUILD_DIR] [RUNS]
import { spawn } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { createRequire } from 'node:module';
import lighthouse from 'lighthouse';
import { chromium } from '../../../tests/web/browser.mjs';
import { serve } from '../serve.mjs';
import { findChromium, webRoot, atMenu, PHONE } from '../../../tests/web/harness.mjs';

const require = createRequire(import.meta.url);
const root = process.argv[2] || webRoot;
const { server, url } = await serve({ root });

async function scores() {
  const profile = mkdtempSync(join(tmpdir(), 'fourfaces-lh-'));
  const port = 9300 + Math.floor(Math.random() * 500);
  // As root (a CI box) Chromium runs only without its sandbox.
  const sandbox = process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : [];
  const browser = spawn(findChromium(), [...sandbox, '--headless', '--disable-gpu', '--no-first-run', `--remote-debugging-port=${port}`,
    `--user-data-dir=${profile}`, 'about:blank'], { stdio: 'ignore' });
  try {
    for (let i = 0; i < 100; i++) {
      if (await fetch(`http://127.0.0.1:${port}/json/version`).then(() => true, () => false)) break;
      await new Promise((r) => setTimeout(r, 200));
    }
    const run = await lighthouse(url, { port, output: 'json', logLevel: 'error',
      onlyCategories: ['performance', 'accessibility', 'best-practices'] });
    if (run.lhr.runtimeError) throw new Error(`lighthouse: ${run.lhr.runtimeError.code} ${run.lhr.runtimeError.message}`);
    const c = run.lhr.categories, a = run.lhr.audits;
    const failing = Object.values(a).filter((x) => x.score !== null && x.score < 0.9 && x.scoreDisplayMode === 'binary')
      .map((x) => x.id);
    return { performance: Math.round(c.performance.score * 100), accessibility: Math.round(c.accessibility.score * 100),
      bestPractices: Math.round(c['best-practices'].score * 100),
      lcpMs: Math.round(a['largest-contentful-paint'].numericValue),
      fcpMs: Math.round(a['first-contentful-paint'].numericValue),
      tbtMs: Math.round(a['total-blocking-time'].numericValue),
      speedIndexMs: Math.round(a['speed-index'].numericValue),
      cls: +a['cumulative-layout-shift'].numericValue.toFixed(3), failing };
  } finally {
    const gone = new Promise((r) => browser.once('exit', r));
    browser.kill();
    await gone;
    rmSync(profile, { recursive: true, force: true, maxRetries: 5 });
  }
}

async function axe() {
  const browser = await chromium.launch({ executablePath: findChromium(), args: ['--headless', '--disable-gpu'] });
  try {
    const page = await browser.newPage(PHONE);
    await page.goto(url);
    await atMenu(page);
    await page.addScriptTag({ content: readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8') });
    const r = await page.evaluate(() => window.axe.run(document));
    return r.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`);
  } finally {
    await browser.close();
  }
}

try {
  const runs = [];
  for (let i = 0; i < Math.max(1, Number(process.argv[3] || 3)); i++) runs.push(await scores());
  const lowest = (k) => Math.min(...runs.map((r) => r[k]));
  const highest = (k) => Math.max(...runs.map((r) => r[k]));
  console.log(JSON.stringify({ performance: lowest('performance'), accessibility: lowest('accessibility'),
    bestPractices: lowest('bestPractices'), lcpMs: highest('lcpMs'), tbtMs: highest('tbtMs'),
    failing: [...new Set(runs.flatMap((r) => r.failing))], axeViolations: await axe(), runs }));
} finally {
  server.close();
}
