// The web game's cold start on a slow phone: 390 x 844 CSS px at device
// scale 3, the CPU throttled 4x from before the page loads, a fresh profile.
// Until the splash has drawn its first frame: the start's steps (each one
// task, FFWeb.startSteps), the page's tasks over 50 ms (what Lighthouse
// counts as blocking) and the first paint.
// Usage: node tests/web/startup.mjs [BUILD_DIR] [RUNS]   (prints JSON, milliseconds)
import { open, until } from './harness.mjs';

const SLOW_PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true };

// Long tasks as the page itself sees them, from its first script on.
function watchLongTasks() {
  window.__longTasks = [];
  new PerformanceObserver((list) => {
    for (const e of list.getEntries()) window.__longTasks.push({ at: e.startTime, ms: e.duration });
  }).observe({ type: 'longtask', buffered: true });
}

export async function coldStart(root) {
  const b = await open({ root, phone: SLOW_PHONE, initScript: watchLongTasks });
  try {
    const { page, cdp, url } = b;
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
    await page.goto(`${url}?splash=1`);
    await until(page, () => window.fourfaces && window.fourfaces.ready() && window.FFWeb.framesPainted > 0, null,
      { timeout: 60000, what: 'the splash' });
    const r = await page.evaluate(() => ({
      steps: window.FFWeb.startSteps,
      longTasks: window.__longTasks,
      firstPaint: (performance.getEntriesByName('first-contentful-paint')[0] || {}).startTime,
      splash: performance.now(),
    }));
    const ms = (x) => +x.toFixed(1);
    return {
      steps: r.steps.length,
      stepsMs: ms(r.steps.reduce((a, x) => a + x, 0)),
      longestStep: ms(Math.max(...r.steps)),
      firstPaint: ms(r.firstPaint),
      splashBy: ms(r.splash),
      longTasks: r.longTasks.map((t) => ({ at: ms(t.at), ms: ms(t.ms) })),
      longestTask: ms(Math.max(0, ...r.longTasks.map((t) => t.ms))),
    };
  } finally {
    await b.close();
  }
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const runs = [];
  for (let i = 0; i < Number(process.argv[3] || 3); i++) runs.push(await coldStart(process.argv[2]));
  const worst = (k) => Math.max(...runs.map((r) => r[k]));
  console.log(JSON.stringify({ longestStep: worst('longestStep'), longestTask: worst('longestTask'), runs }));
}
