// A key press's own time in the browser: the DOM event's timeStamp, put on
// the engine clock against the animation frame that delivers it. Judging by
// timestamp (the player's option, stored in the page's preferences), the
// level's trace tells when each press was pressed; that must lie as far
// before the delivering frame's clock as the event's timeStamp lies before
// the frame's own time.
// Needs build/web (scripts/build-web; scripts/test-web builds and runs this).
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { errorsOf, openPage, servedGame, waitForScene } from './support.mjs';

const game = servedGame();

describe('input times in the browser', () => {
  test('a key press is stamped with its event time on the engine clock', {timeout: 120000}, async () => {
    const {context, page, messages} = await openPage(game.browser);
    await page.addInitScript(() => {
      localStorage.setItem('hopsa.preferences', JSON.stringify({judgeByTimestamp: 1}));
      // Each arrow press: its timeStamp and the time of the animation frame after it.
      window.hopsaPresses = [];
      window.addEventListener('keydown', (e) => {
        if (e.code !== 'ArrowLeft' || e.repeat) return;
        const ts = e.timeStamp;
        requestAnimationFrame((frame) => window.hopsaPresses.push({ts, frame}));
      }, true);
    });
    await page.goto(game.server.url + '?scene=Level&trace');
    await waitForScene(page, 'Level');
    await page.waitForFunction(() => hopsaGame.trace().some((l) => l.includes('"phase":"Groove"')), null, {timeout: 60000});
    const stamped = () => page.evaluate(() => hopsaGame.trace().filter((l) => /"(input|refused)"/.test(l) && l.includes('"pressed"')).map((l) => JSON.parse(l)));
    // Presses at odd moments between frames, until a few reached the level's input step.
    for (let i = 0; i < 40 && (await stamped()).length < 4; i++) {
      await page.waitForTimeout(97 + (i * 37) % 50);
      await page.keyboard.press('ArrowLeft');
    }
    const lines = await stamped();
    assert.ok(lines.length >= 4, `presses reached the level (${lines.length})`);
    const presses = await page.evaluate(() => window.hopsaPresses);
    // The stamped presses are the page's presses in order (some came before
    // the level took input): the engine's gap between press and frame equals
    // the page's, to the timeStamp's grain. A press the browser stamped after
    // the frame's own time (it arrived during the frame) lies at the frame.
    // The trace writes a line's time `t` as the engine clock's float and
    // `pressed` as a double, so a press on the frame's own time may lie up to
    // the float's grain after it.
    let next = 0;
    for (const line of lines) {
      const grain = Math.abs(line.t) * 2 ** -23;
      const raw = line.t - line.pressed;
      assert.ok(raw >= -grain && raw < 0.1, `pressed ${line.pressed} before its frame ${line.t}`);
      const gap = Math.max(0, raw);
      while (next < presses.length && Math.abs(Math.max(0, presses[next].frame - presses[next].ts) / 1000 - gap) > 0.0003) next++;
      assert.ok(next < presses.length,
        `a page press ${(gap * 1000).toFixed(2)} ms before its frame (page: ${presses.map((p) => (p.frame - p.ts).toFixed(2))})`);
      next++;
    }
    // Not all on the frame's time: the stamps carry the presses' own moments.
    assert.ok(lines.some((l) => l.t - l.pressed > 0.0005), 'some press lies between frames');
    assert.deepEqual(errorsOf(messages), []);
    await context.close();
  });
});
