// A phone-shaped touch page (390 x 844 CSS px, three device pixels each):
// the hints follow the input the player uses, and the game turned round
// mid-level or mid-menu lays itself out again in the frame that first draws
// at the new shape, as a fresh start at that shape has it. Prints what a
// turn costs (frames from the first frame at the new size to the new layout).
// Needs build/web (scripts/build-web; scripts/test-web builds and runs this).
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { errorsOf, openPage, repoRoot, servedGame, waitForScene } from './support.mjs';

const shots = process.env.HOPSA_WEB_SHOTS || join(repoRoot, 'build/webcheck/shots');
const game = servedGame();

const portrait = {width: 390, height: 844};
const landscape = {width: 844, height: 390};
const phone = (viewport) => ({viewport, deviceScaleFactor: 3, isMobile: true, hasTouch: true});
const homeReady = (page) => page.waitForFunction(() => window.Module && Module.hopsaHomeReady, null, {timeout: 30000});
const rect = (page, name) => page.evaluate((n) => hopsaGame.objectRect(n), name);
const shown = async (page) => {
  const [keys, touch] = [await rect(page, 'KeyboardHint'), await rect(page, 'TouchHint')];
  return keys.active === touch.active ? 'both or none' : keys.active ? 'keys' : 'touch';
};
// The objects whose places make the level's layout: the hit bar, the safe
// frame's bands, the hero's column, a lane, the counters' corner.
const levelParts = ['HitLine', 'StripA', 'StripB', 'MachineLane', 'Lives', 'InputAreaHigh', 'InputAreaLow'];
const near = (a, b) => a && b && ['x', 'y', 'w', 'h'].every((k) => Math.abs(a[k] - b[k]) < 0.5);

async function openLevel(viewport, level = 'Tumbo:Medium') {
  const opened = await openPage(game.browser, phone(viewport));
  await opened.page.goto(game.server.url + `?scene=Level&level=${level}`);
  await waitForScene(opened.page, 'Level');
  await opened.page.waitForFunction(() => Module.hopsaFirstFrame && hopsaGame.loads().done >= hopsaGame.loads().total);
  return opened;
}
async function layoutOf(page, parts) {
  const out = {};
  for (const p of parts) out[p] = await rect(page, p);
  return out;
}

describe('a phone held either way', () => {
  test('touch-first: the touch hint before the first tap, the keyboard hint after a key, the touch help after a tap', {timeout: 90000}, async () => {
    const {context, page, messages} = await openPage(game.browser, phone(portrait));
    try {
      await page.goto(game.server.url + '?scene=Home');
      await homeReady(page);
      assert.equal(await page.evaluate(() => matchMedia('(pointer: coarse)').matches), true);
      assert.equal(await shown(page), 'touch', 'a phone shows the touch hint before its first tap');
      await page.keyboard.press('ArrowLeft');
      await page.waitForFunction(() => hopsaGame.objectRect('KeyboardHint').active, null, {timeout: 5000});
      assert.equal(await shown(page), 'keys');
      await page.touchscreen.tap(60, 740);  // the meadow: no control there
      await page.waitForFunction(() => hopsaGame.objectRect('TouchHint').active, null, {timeout: 5000});
      assert.equal(await shown(page), 'touch');
      assert.equal(await page.evaluate(() => Module.hopsaScene), 'Home');
      assert.deepEqual(errorsOf(messages), []);
    } finally {
      await context.close();
    }
    // The first level on the phone: the help names the areas to tap, the tutorial shows fingers.
    const level = await openLevel(portrait, 'Tumbo:Easy');
    try {
      await level.page.waitForFunction(() => hopsaGame.plays().some((u) => /Help/.test(u)), null, {timeout: 10000});
      const helps = await level.page.evaluate(() => hopsaGame.plays().filter((u) => /Help/.test(u)));
      assert.ok(helps.length === 1 && /HelpMobile/.test(helps[0]), `the help played: ${helps}`);
      assert.deepEqual(errorsOf(level.messages), []);
    } finally {
      await level.context.close();
    }
  });

  for (const [from, to, name] of [[landscape, portrait, 'landscape to portrait'], [portrait, landscape, 'portrait to landscape']]) {
    test(`turned from ${name} mid-level, the level is whole in the first frame at the new shape`, {timeout: 90000}, async (t) => {
      mkdirSync(shots, {recursive: true});
      // A fresh start at the new shape: where the level's parts stand.
      const fresh = await openLevel(to);
      await fresh.page.waitForTimeout(500);
      const expected = await layoutOf(fresh.page, levelParts);
      await fresh.context.close();

      const {context, page, messages} = await openLevel(from);
      try {
        await page.waitForTimeout(4000);  // well into the level: the machine plays, notes run
        const before = await layoutOf(page, levelParts);
        // Every frame from the turn on: the canvas's size and the parts' places after that frame.
        await page.evaluate((parts) => {
          window.turnFrames = [];
          Module.hopsaMeasureFrames = true;
          Module.hopsaOnFrame = () => {
            if (window.turnFrames.length >= 30) return;
            const c = document.getElementById('canvas');
            const places = {};
            for (const p of parts) places[p] = hopsaGame.objectRect(p);
            const measures = performance.getEntriesByName('hopsa-frame');
            const ms = measures.length ? measures[measures.length - 1].duration : 0;
            window.turnFrames.push({w: c.width, h: c.height, places, ms});
          };
        }, levelParts);
        await page.setViewportSize(to);
        await page.waitForFunction(() => window.turnFrames.length >= 30, null, {timeout: 10000});
        const frames = await page.evaluate(() => window.turnFrames);
        const first = frames.findIndex((f) => f.w === to.width * 3 && f.h === to.height * 3);
        assert.ok(first >= 0, 'the canvas took the new size');
        const laidOut = frames.findIndex((f, i) => i >= first && levelParts.every((p) => near(f.places[p], expected[p])));
        assert.ok(laidOut >= 0, `the level never took the fresh start's layout: ${JSON.stringify(frames[first].places)} vs ${JSON.stringify(expected)}`);
        t.diagnostic(`a turn from ${name} costs ${laidOut - first} frames from the first frame at ${to.width}x${to.height} ` +
                     `to the new layout (${first} frames drawn at the old size while the browser resized the page)`);
        const others = frames.filter((f, i) => i !== first).map((f) => f.ms).sort((a, b) => a - b);
        t.diagnostic(`the game's own work in the frame of the turn: ${frames[first].ms.toFixed(2)} ms ` +
                     `(the other frames' median ${others[others.length >> 1].toFixed(2)} ms)`);
        assert.equal(laidOut - first, 0, 'the first frame at the new size is laid out anew');
        assert.ok(!levelParts.every((p) => near(before[p], expected[p])), 'the two shapes lay the level out differently');
        // The hero stands in the picture, the level goes on.
        const hero = await rect(page, 'HeroAnimation');
        assert.ok(hero.x >= 0 && hero.x + hero.w <= to.width * 3 && hero.y >= 0 && hero.y + hero.h <= to.height * 3,
                  `the hero is on the screen: ${JSON.stringify(hero)}`);
        assert.equal(await page.evaluate(() => Module.hopsaScene), 'Level');
        await page.screenshot({path: join(shots, `rotation-level-${to.width}x${to.height}.png`)});
        assert.deepEqual(errorsOf(messages), []);
      } finally {
        await context.close();
      }
    });
  }

  test('turned on Level Select, every difficulty button is at least 48 CSS px upright, as at a fresh start', {timeout: 90000}, async () => {
    const {context, page, messages} = await openPage(game.browser, phone(landscape));
    try {
      await page.goto(game.server.url + '?scene=Level Select');
      await waitForScene(page, 'Level Select');
      await page.waitForTimeout(300);
      await page.setViewportSize(portrait);
      await page.waitForFunction(() => document.getElementById('canvas').width === 390 * 3);
      await page.waitForTimeout(200);
      for (const hero of ['Tumbo', 'Lidka']) {
        const easy = await page.evaluate((h) => {
          const card = hopsaGame.objectRect(h);
          return {card, button: hopsaGame.objectRect('Easy'), home: hopsaGame.objectRect('HomeButton')};
        }, hero);
        for (const [what, r] of Object.entries({button: easy.button, home: easy.home}))
          assert.ok(Math.min(r.w, r.h) / 3 >= 48, `${what} is ${(r.w / 3).toFixed(1)} x ${(r.h / 3).toFixed(1)} CSS px`);
      }
      await page.screenshot({path: join(shots, 'rotation-level-select-portrait.png')});
      // The player can still choose: a tap on Tumbo's Easy starts the level.
      const easy = await rect(page, 'Easy');
      await page.touchscreen.tap((easy.x + easy.w / 2) / 3, (easy.y + easy.h / 2) / 3);
      await waitForScene(page, 'Level', 10000);
      assert.deepEqual(errorsOf(messages), []);
    } finally {
      await context.close();
    }
  });
});
