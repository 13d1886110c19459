// Benchmark of the browser game (not a test: run it by hand, or through
// HOPSA_WEB_BENCH=1 scripts/test-web). In headless chromium (software raster,
// as on many tablets and low-power laptops) it measures, over a stretch of
// animation frames:
//   - the game's script: the frame call-back (wasm and the canvas calls it
//     makes), from the page's own performance timeline ("hopsa-frame");
//   - the main thread's whole time per frame: every task the renderer's main
//     thread ran in that frame (script, style, paint and the canvas's raster,
//     which a software canvas does on the main thread), from the browser's own
//     trace (DevTools tracing, top-level tasks of CrRendererMain);
//   - the same totals from DevTools Performance.getMetrics (TaskDuration,
//     ScriptDuration) as a cross-check of the means.
// Cases: a Nightmare level with the perfect player, at full speed and with the
// CPU throttled 4x (Emulation.setCPUThrottlingRate), and Home standing idle.
//   node tests/web/bench.mjs [HERO:DIFFICULTY]     (default Vesna:Nightmare)
import { errorsOf, launch, openPage, serveWeb, waitForScene, webDir } from './support.mjs';

const level = process.argv[2] || 'Vesna:Nightmare';
const frames = 600;
const server = await serveWeb(webDir);
const browser = await launch();

const quantile = (sorted, q) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
const summary = (values) => {
  const d = [...values].sort((a, b) => a - b);
  if (!d.length) return {n: 0, mean: 0, median: 0, p95: 0, max: 0};
  return {n: d.length, mean: d.reduce((a, b) => a + b, 0) / d.length, median: quantile(d, 0.5), p95: quantile(d, 0.95),
          max: d[d.length - 1]};
};
const ms = (s) => `mean ${s.mean.toFixed(2)}, median ${s.median.toFixed(2)}, 95 % ${s.p95.toFixed(2)}, max ${s.max.toFixed(2)} ms`;

async function readTrace(cdp) {
  const done = new Promise((ok) => cdp.once('Tracing.tracingComplete', ok));
  await cdp.send('Tracing.end');
  const {stream} = await done;
  let text = '';
  for (;;) {
    const chunk = await cdp.send('IO.read', {handle: stream});
    text += chunk.base64Encoded ? Buffer.from(chunk.data, 'base64').toString() : chunk.data;
    if (chunk.eof) break;
  }
  await cdp.send('IO.close', {handle: stream});
  const parsed = JSON.parse(text);
  return Array.isArray(parsed) ? parsed : parsed.traceEvents;
}

// Main-thread time per animation frame: the renderer main thread's top-level
// tasks, each counted in the frame whose animation-frame call-back came last
// before the task started (a frame's paint and raster follow its call-back).
// Both as wall time and as the thread's own CPU time (which a machine busy
// with other work inflates less).
function framesFromTrace(events) {
  const main = events.find((e) => e.ph === 'M' && e.name === 'thread_name' && e.args?.name === 'CrRendererMain' &&
                                  events.some((f) => f.pid === e.pid && f.name === 'FireAnimationFrame'));
  if (!main) return [];
  const on = events.filter((e) => e.pid === main.pid && e.tid === main.tid && e.ph === 'X');
  const starts = on.filter((e) => e.name === 'FireAnimationFrame').map((e) => e.ts).sort((a, b) => a - b);
  const tasks = on.filter((e) => e.name === 'ThreadControllerImpl::RunTask' || e.name === 'RunTask')
    .sort((a, b) => a.ts - b.ts);
  // Top-level only: a task inside another one is already in its duration.
  const top = [];
  let end = -Infinity;
  for (const t of tasks) {
    if (t.ts >= end) {
      top.push(t);
      end = t.ts + (t.dur || 0);
    }
  }
  const wall = new Array(Math.max(0, starts.length - 1)).fill(0);
  const cpu = wall.slice();
  let f = 0;
  for (const t of top) {
    while (f + 1 < starts.length && starts[f + 1] <= t.ts) f++;
    if (t.ts < starts[0] || f >= wall.length) continue;
    wall[f] += (t.dur || 0) / 1000;
    cpu[f] += (t.tdur ?? t.dur ?? 0) / 1000;
  }
  return {wall, cpu};
}

// What the main thread spent its time on (HOPSA_WEB_BENCH_DETAIL=1): total
// CPU time per trace event name, nested events counted in their parents too.
function breakdown(events, perFrames) {
  const main = events.find((e) => e.ph === 'M' && e.name === 'thread_name' && e.args?.name === 'CrRendererMain' &&
                                  events.some((f) => f.pid === e.pid && f.name === 'FireAnimationFrame'));
  if (!main) return '';
  const total = new Map();
  for (const e of events)
    if (e.pid === main.pid && e.tid === main.tid && e.ph === 'X')
      total.set(e.name, (total.get(e.name) || 0) + (e.tdur ?? e.dur ?? 0));
  return [...total].sort((a, b) => b[1] - a[1]).slice(0, 14)
    .map(([name, us]) => `    ${(us / 1000 / perFrames).toFixed(3)} ms/frame  ${name}`).join('\n');
}

const metric = (m, name) => m.metrics.find((x) => x.name === name)?.value ?? 0;

// Runs `frames` animation frames of what the page shows and measures them.
async function measure(page, cdp, label) {
  await cdp.send('Performance.enable');
  await cdp.send('Tracing.start', {
    categories: 'devtools.timeline,disabled-by-default-devtools.timeline,toplevel',
    transferMode: 'ReturnAsStream'
  });
  const before = await cdp.send('Performance.getMetrics');
  const script = await page.evaluate(async (n) => {
    performance.clearMeasures('hopsa-frame');
    Module.hopsaMeasureFrames = true;
    await new Promise((ok) => {
      const wait = () => (performance.getEntriesByName('hopsa-frame').length >= n ? ok() : setTimeout(wait, 50));
      wait();
    });
    Module.hopsaMeasureFrames = false;
    const durations = performance.getEntriesByName('hopsa-frame').map((e) => e.duration);
    return {durations, animationFrames: durations.length,
            heapMB: hopsaGame.heapBytes() / 1048576, scene: Module.hopsaScene};
  }, frames);
  const after = await cdp.send('Performance.getMetrics');
  const events = await readTrace(cdp);
  const trace = framesFromTrace(events);
  const taskMs = (metric(after, 'TaskDuration') - metric(before, 'TaskDuration')) * 1000 / script.animationFrames;
  const scriptMs = (metric(after, 'ScriptDuration') - metric(before, 'ScriptDuration')) * 1000 / script.animationFrames;
  console.log(`${label} (${script.scene}, ${script.animationFrames} animation frames, wasm heap ${script.heapMB} MB)`);
  console.log(`  game script per frame (hopsa-frame, ${script.durations.length} frames): ${ms(summary(script.durations))}`);
  console.log(`  main thread per frame (trace, ${trace.wall.length} frames): ${ms(summary(trace.wall))}`);
  console.log(`  main thread CPU time per frame (trace): ${ms(summary(trace.cpu))}`);
  console.log(`  Performance.getMetrics per frame: TaskDuration ${taskMs.toFixed(2)} ms, ScriptDuration ${scriptMs.toFixed(2)} ms`);
  if (process.env.HOPSA_WEB_BENCH_DETAIL) console.log(breakdown(events, script.animationFrames));
}

try {
  for (const throttle of [1, 4]) {
    const {context, page, messages} = await openPage(browser);
    const cdp = await context.newCDPSession(page);
    await page.goto(`${server.url}?scene=Level&level=${encodeURIComponent(level)}&autoplay`);
    await waitForScene(page, 'Level');
    await page.waitForFunction(() => hopsaGame.loads().done >= hopsaGame.loads().total);
    await page.waitForTimeout(5000);  // past the Nightmare overlay's fade-in
    if (throttle !== 1) await cdp.send('Emulation.setCPUThrottlingRate', {rate: throttle});
    await measure(page, cdp, `${level}, CPU ${throttle === 1 ? 'not throttled' : `throttled ${throttle}x`}`);
    const errors = errorsOf(messages);
    if (errors.length) console.log('console errors:', errors);
    await context.close();
  }
  {
    const {context, page, messages} = await openPage(browser);
    const cdp = await context.newCDPSession(page);
    await page.goto(server.url);
    await waitForScene(page, 'Home', 60000);
    await page.waitForFunction(() => hopsaGame.loads().done >= hopsaGame.loads().total);
    await page.waitForTimeout(2000);
    await measure(page, cdp, 'Home, idle');
    const errors = errorsOf(messages);
    if (errors.length) console.log('console errors:', errors);
    await context.close();
  }
} finally {
  await browser.close();
  await server.close();
}
