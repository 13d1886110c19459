// Judging in the browser by default: every DOM event carries its own
// timeStamp, so a player who never chose judges at the press's time (the
// level's trace then tells when each press was pressed); a stored choice of
// frame judging still holds.
// Needs build/web (scripts/build-web; scripts/test-web builds and runs this).
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { errorsOf, openPage, servedGame, waitForScene } from './support.mjs';

const game = servedGame();

async function pressesInALevel(stored) {
  const {context, page, messages} = await openPage(game.browser);
  if (stored !== undefined) {
    await page.addInitScript((value) => {
      localStorage.setItem('hopsa.preferences', JSON.stringify({judgeByTimestamp: value}));
    }, stored);
  }
  await page.goto(game.server.url + '?scene=Level&trace');
  await waitForScene(page, 'Level');
  await page.waitForFunction(() => hopsaGame.trace().some((l) => l.includes('"phase":"Groove"')), null, {timeout: 60000});
  const judged = () => page.evaluate(() => hopsaGame.trace().filter((l) => /"event":"(input|refused)"/.test(l)).map((l) => JSON.parse(l)));
  for (let i = 0; i < 40 && (await judged()).length < 3; i++) {
    await page.waitForTimeout(97 + (i * 37) % 50);
    await page.keyboard.press('ArrowLeft');
  }
  const lines = await judged();
  assert.deepEqual(errorsOf(messages), []);
  await context.close();
  return lines;
}

describe('judging by default in the browser', () => {
  for (const [what, stored, stamped] of [['nothing chosen', undefined, true], ['frame judging chosen', 0, false]]) {
    test(`${what}: presses are judged ${stamped ? 'at their timeStamp' : 'by frame'}`, {timeout: 120000}, async () => {
      const lines = await pressesInALevel(stored);
      assert.ok(lines.length >= 3, `presses reached the level (${lines.length})`);
      assert.equal(lines.every((l) => 'pressed' in l), stamped, JSON.stringify(lines));
    });
  }
});
