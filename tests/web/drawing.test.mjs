// Under the level's backdrop the canvas is transparent, and each frame it is
// cleared only where the frame before drew. What it then holds must be what
// the same frame drawn into a fresh canvas gives: the page's own check
// (hopsaGame.checkDrawing) draws each frame once more into a canvas of its
// own and counts the pixels that differ. Levels with the perfect player:
// notes come and go, the hero runs, hops and falls, counters, judgements and
// the count-in fade; at 16:9, on a phone in landscape and in portrait.
// Needs build/web (scripts/build-web; scripts/test-web builds and runs this).
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { errorsOf, openPage, servedGame, waitForScene } from './support.mjs';

const game = servedGame();

const cases = [
  {name: 'Nightmare, 1280 x 720', level: 'Vesna:Nightmare', options: {}},
  {name: 'Hard, a phone in landscape (844 x 390, 3 pixels per CSS pixel, touch)', level: 'Kirra:Hard',
   options: {viewport: {width: 844, height: 390}, deviceScaleFactor: 3, hasTouch: true, isMobile: true}},
  {name: 'Freestyle, portrait (390 x 844)', level: 'Oskel:Freestyle', options: {viewport: {width: 390, height: 844}}}
];

describe('clearing only what the last frame drew', () => {
  for (const c of cases) {
    test(`${c.name}: every frame equals the frame drawn into a fresh canvas`, {timeout: 90000}, async (t) => {
      const {context, page, messages} = await openPage(game.browser, c.options);
      try {
        await page.goto(`${game.server.url}?scene=Level&level=${c.level}&autoplay&seed=2`);
        await waitForScene(page, 'Level');
        await page.waitForFunction(() => hopsaGame.loads().done >= hopsaGame.loads().total);
        await page.waitForTimeout(1000);  // the count-in is under way
        await page.evaluate(() => hopsaGame.checkDrawing(150));
        await page.waitForFunction(() => hopsaGame.drawingChecks().length >= 150, null, {timeout: 60000});
        const checks = await page.evaluate(() => hopsaGame.drawingChecks());
        const wrong = checks.map((d, i) => [i, d]).filter(([, d]) => d > 0);
        t.diagnostic(`${checks.length} frames checked; differing pixels at most ${Math.max(...checks)}`);
        assert.deepEqual(wrong, [], 'frames (index, differing pixels) that left pixels of an earlier frame');
        assert.deepEqual(errorsOf(messages), []);
      } finally {
        await context.close();
      }
    });
  }
});
