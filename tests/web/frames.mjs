// Frame times of the web game on a slow phone: 390 x 844 CSS px at device
// scale 3, the CPU throttled 4x, while a finger drags a name across the
// board, and around a board change (a finished board dealing the next).
// Usage: node tests/web/frames.mjs [BUILD_DIR]   (prints JSON, milliseconds;
// FF_CPU_RATE=6 throttles 6x instead of 4x)
import { open, atMenu, settledAnswers, centre, nextFrame, firstBoard, flick } from './harness.mjs';

const SLOW_CPU = Number(process.env.FF_CPU_RATE) || 4;
const SLOW_PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true };

// Intervals between animation frames, raw and in display refreshes. A frame
// is shown on a vsync, so an interval is a whole number of vsync periods
// plus the jitter of the timestamps (16.8 ms is one period, on time). The
// period is the typical short interval; `late` counts intervals that took
// two periods or more (a missed refresh, not jitter), `missed` the refreshes
// they missed in all, and p50/p95/max in `vsyncs` are what the screen
// showed. A refresh missed is never rounded away: 1.5 periods counts as 2.
export function stats(list) {
  const s = [...list].sort((a, b) => a - b);
  const at = (arr, q) => arr[Math.min(arr.length - 1, Math.floor(q * arr.length))];
  const short = s.filter((x) => x < 25);
  const vsync = short.length ? at(short, 0.5) : 1000 / 60;
  const periods = s.map((x) => Math.max(1, Math.round(x / vsync)));
  const late = periods.filter((n) => n >= 2);
  return {
    frames: s.length, p50: +at(s, 0.5).toFixed(1), p95: +at(s, 0.95).toFixed(1), max: +s[s.length - 1].toFixed(1),
    vsyncMs: +vsync.toFixed(2),
    vsyncs: { p50: at(periods, 0.5), p95: at(periods, 0.95), max: periods[periods.length - 1] },
    late: late.length, latePercent: +(100 * late.length / s.length).toFixed(1),
    missed: late.reduce((sum, n) => sum + n - 1, 0),
  };
}

export async function slowPhoneFrames(root) {
  const b = await open({ root, phone: SLOW_PHONE });
  try {
    const { page, cdp, url } = b;
    await page.goto(url);
    await atMenu(page);
    const board = await firstBoard(page, cdp);
    await nextFrame(page, 30);
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: SLOW_CPU });
    const record = () => page.evaluate(() => {
      window.__frames = [];
      let last = 0;
      const step = (t) => {
        if (last) window.__frames.push(t - last);
        last = t;
        if (window.__frames) window.__recording = requestAnimationFrame(step);
      };
      window.__recording = requestAnimationFrame(step);
    });
    const take = () => page.evaluate(() => { cancelAnimationFrame(window.__recording); const f = window.__frames; window.__frames = null; return f; });

    // A slow drag over the board and back, one touch move per frame.
    const from = centre(board[0].option), over = centre(board[3].photo);
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [from] });
    await nextFrame(page, 3);
    await record();
    for (let i = 1; i <= 90; i++) {
      const u = i <= 45 ? i / 45 : (90 - i) / 45;
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [{ x: from.x + (over.x - from.x) * u, y: from.y + (over.y - from.y) * u }] });
      await nextFrame(page);
    }
    const drag = await take();
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    await nextFrame(page, 10);

    // The board finished by right drops, then the next one dealt.
    const fresh = await settledAnswers(page);
    await record();
    for (const q of fresh) {
      await flick(page, cdp, centre(q.option), centre(q.photo), { after: 4 });
    }
    await new Promise((r) => setTimeout(r, 5000));
    const change = await take();
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: 1 });
    return { drag: stats(drag), boardChange: stats(change) };
  } finally {
    await b.close();
  }
}

// The main thread's busy time on the menu over 10 s, as a share of one core
// (Chromium's own task accounting), and how many frames were painted (whole,
// in part, and on the small canvas of a region that keeps changing). The
// menu glows while a rewarded video is ready (its offer cycles colours);
// `still` turns advertising off first, so no offer shows and nothing moves.
export async function menuCpu(root, { still = false } = {}) {
  const b = await open({ root, phone: SLOW_PHONE });
  try {
    const { page, cdp, url } = b;
    await page.goto(url);
    if (still) {
      await page.evaluate(() => localStorage.setItem('fourfaces.store', 'fourfaces-prefs 1\nads 3\n'));
      await page.reload();
    }
    await atMenu(page);
    await new Promise((r) => setTimeout(r, 2000));
    await cdp.send('Performance.enable');
    const busy = async () => (await cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value;
    const painted = () => page.evaluate(() => [window.FFWeb.framesPainted, window.FFWeb.framesPartial || 0, window.FFWeb.hotPaints || 0]);
    const [b0, p0] = [await busy(), await painted()];
    const t0 = Date.now();
    await new Promise((r) => setTimeout(r, 10000));
    const [b1, p1] = [await busy(), await painted()];
    return { corePercent: +(100 * (b1 - b0) / ((Date.now() - t0) / 1000)).toFixed(2), whole: p1[0] - p0[0], partial: p1[1] - p0[1], hot: p1[2] - p0[2] };
  } finally {
    await b.close();
  }
}

if (process.argv[1] && process.argv[1].endsWith('frames.mjs')) {
  console.log(JSON.stringify({ ...(await slowPhoneFrames(process.argv[2])), menu: await menuCpu(process.argv[2]),
    stillMenu: await menuCpu(process.argv[2], { still: true }) }));
}
