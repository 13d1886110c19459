// The browser's prefers-reduced-motion is the game's reduced motion until the
// player chooses: with "reduce" the level's background stands still, without
// it the background scrolls. Measured on what the page shows (the canvas and
// the backgrounds the page composes under it): a band of hills between
// the lanes and the tutorial hints, where no note, hint, hero or input area's
// edge is drawn, in a level without the first level's spoken help (whose
// lights change the input areas).
// Needs build/web (scripts/build-web; scripts/test-web builds and runs this).
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { errorsOf, openPage, servedGame, shownPixels, waitForScene } from './support.mjs';

const game = servedGame();

// The band's pixels (a 1280 x 720 page; 16:9 view): hills inside the low input area.
const band = (page) => shownPixels(page, {x: 700, y: 400, width: 480, height: 80}, 160, 20);
const difference = (a, b) => a.reduce((sum, v, i) => sum + Math.abs(v - b[i]), 0) / a.length;

describe('reduced motion from the browser', () => {
  for (const {reducedMotion, still} of [{reducedMotion: 'reduce', still: true}, {reducedMotion: 'no-preference', still: false}]) {
    test(`prefers-reduced-motion: ${reducedMotion} → the background ${still ? 'stands still' : 'scrolls'}`, {timeout: 60000}, async (t) => {
      const {context, page, messages} = await openPage(game.browser, {reducedMotion});
      try {
        assert.equal(await page.evaluate(() => matchMedia('(prefers-reduced-motion: reduce)').matches), still);
        await page.goto(game.server.url + '?scene=Level&level=Kirra:Hard');
        await waitForScene(page, 'Level');
        await page.waitForTimeout(1500);  // the level has drawn its first frames
        const first = await band(page);
        await page.waitForTimeout(1500);
        const later = await band(page);
        const d = difference(first, later);
        t.diagnostic(`mean difference of the hills over 1.5 s: ${d.toFixed(2)} of 255`);
        if (still) assert.ok(d < 0.5, `the hills moved (mean difference ${d.toFixed(2)} of 255)`);
        else assert.ok(d > 2, `the hills stood still without reduced motion (mean difference ${d.toFixed(2)} of 255)`);
        assert.deepEqual(errorsOf(messages), []);
      } finally {
        await context.close();
      }
    });
  }
});
