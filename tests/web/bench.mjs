// Benchmark of the browser game (not a test: run it by hand, or through
// HOPSA_WEB_BENCH=1 scripts/test-web): the main-thread time of a frame of a Nightmare
// level in headless chromium (the frame call-back: wasm and the canvas calls;
// the browser rasterises later), from the page's own performance timeline over
// 600 frames. (The start figures are printed by game.test.mjs.)
//   node tests/web/bench.mjs [HERO:DIFFICULTY]     (default Vesna:Nightmare)
import { errorsOf, launch, openPage, serveWeb, waitForScene, webDir } from './support.mjs';

const level = process.argv[2] || 'Vesna:Nightmare';
const frames = 600;
const server = await serveWeb(webDir);
const browser = await launch();
try {
  const {page, messages} = await openPage(browser);
  await page.goto(`${server.url}?scene=Level&level=${encodeURIComponent(level)}&autoplay`);
  await waitForScene(page, 'Level');
  await page.waitForFunction(() => hopsaGame.loads().done >= hopsaGame.loads().total);
  await page.waitForTimeout(1000);
  const result = await page.evaluate(async (n) => {
    performance.clearMeasures('hopsa-frame');
    Module.hopsaMeasureFrames = true;
    await new Promise((ok) => {
      const wait = () => (performance.getEntriesByName('hopsa-frame').length >= n ? ok() : setTimeout(wait, 50));
      wait();
    });
    Module.hopsaMeasureFrames = false;
    const d = performance.getEntriesByName('hopsa-frame').slice(0, n).map((e) => e.duration).sort((a, b) => a - b);
    const at = (q) => d[Math.min(d.length - 1, Math.floor(q * d.length))];
    return {frames: d.length, mean: d.reduce((a, b) => a + b, 0) / d.length, median: at(0.5), p95: at(0.95), max: d[d.length - 1],
            heapMB: hopsaGame.heapBytes() / 1048576, scene: Module.hopsaScene};
  }, frames);
  console.log(`${level}, ${result.frames} frames in ${result.scene}: main-thread time per frame ` +
              `mean ${result.mean.toFixed(2)} ms, median ${result.median.toFixed(2)} ms, ` +
              `95 % ${result.p95.toFixed(2)} ms, max ${result.max.toFixed(2)} ms (budget 4 ms); wasm heap ${result.heapMB} MB`);
  const errors = errorsOf(messages);
  if (errors.length) console.log('console errors:', errors);
} finally {
  await browser.close();
  await server.close();
}
