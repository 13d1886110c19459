// Screenshots of the browser game on a phone (not a test: run it by hand):
// Home, Level Select and a level, portrait 390×844 and landscape 844×390 CSS
// px, touch, three device pixels per CSS pixel, saved at CSS size.
//   node tests/web/phone-shots.mjs [DIR]      (default docs/screenshots)
import { join } from 'node:path';
import { launch, openPage, repoRoot, serveWeb, waitForScene, webDir } from './support.mjs';

const dir = process.argv[2] || join(repoRoot, 'docs/screenshots');
const server = await serveWeb(webDir);
const browser = await launch();
try {
  for (const [name, viewport] of [['portrait', {width: 390, height: 844}], ['landscape', {width: 844, height: 390}]]) {
    const {context, page} = await openPage(browser, {viewport, deviceScaleFactor: 3, isMobile: true, hasTouch: true});
    const shot = (what) => page.screenshot({path: join(dir, `phone-${what}-${name}.png`), scale: 'css'});
    await page.goto(server.url + '?trace');
    await page.waitForFunction(() => window.Module && Module.hopsaHomeReady, null, {timeout: 30000});
    await page.waitForTimeout(800);
    await shot('home');
    await page.goto(server.url + '?scene=Level%20Select');
    await waitForScene(page, 'Level Select');
    await page.waitForFunction(() => hopsaGame.loads().done >= hopsaGame.loads().total);
    await page.waitForTimeout(1200);
    await shot('level-select');
    await page.goto(server.url + '?scene=Level&autoplay&trace');
    await waitForScene(page, 'Level');
    await page.waitForFunction(() => hopsaGame.trace().some((l) => l.includes('"phase":"Groove"')), null, {timeout: 60000});
    await page.waitForTimeout(1200);
    await shot('level');
    await context.close();
  }
} finally {
  await browser.close();
  await server.close();
}
