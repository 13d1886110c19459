// Measurement of the browser game (not a test: run it by hand, or through
// HOPSA_WEB_BENCH=1 scripts/test-web): how long after the Intro's end Home is
// ready (every Home picture drawn, the play control answering), on loopback
// and on an emulated slow link (1.6 Mbit/s down, 150 ms latency, through the
// DevTools protocol's network conditions), each from a fresh browser context.
//   node tests/web/bench-home.mjs
import { launch, openPage, serveWeb, webDir } from './support.mjs';

const server = await serveWeb(webDir);
const browser = await launch();
const links = [
  ['loopback', null],
  ['1.6 Mbit/s, 150 ms', {offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 750e3 / 8}]
];
try {
  for (const [name, conditions] of links) {
    const runs = [];
    for (let i = 0; i < 3; i++) {
      const {context, page} = await openPage(browser);
      if (conditions) {
        const cdp = await context.newCDPSession(page);
        await cdp.send('Network.enable');
        await cdp.send('Network.emulateNetworkConditions', conditions);
      }
      await page.goto(server.url);
      await page.waitForFunction(() => window.Module && Module.hopsaHomeReady, null, {timeout: 120000});
      runs.push(await page.evaluate(() => ({introEnd: Module.hopsaIntroEnd, ready: Module.hopsaHomeReady})));
      await context.close();
    }
    const after = runs.map((r) => r.ready - r.introEnd).sort((a, b) => a - b);
    console.log(`${name}: Home ready ${runs.map((r) => (r.ready / 1000).toFixed(2)).join(', ')} s after the page's start; ` +
                `${after.map((a) => (a / 1000).toFixed(2)).join(', ')} s after the Intro's end (target 0.3 s)`);
  }
} finally {
  await browser.close();
  await server.close();
}
