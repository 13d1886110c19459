// The browser game's progress when the portal fails: a completed level whose
// save cannot get through waits, and goes once more, with keepalive, as the
// page goes. Needs build/web and the local portal (scripts/test-web).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { gunzipSync } from 'node:zlib';
import { callService, demoVisit, openPage, servedGame, waitForScene } from './support.mjs';

const game = servedGame();

async function until(what, check, timeout = 30000) {
  const end = Date.now() + timeout;
  for (;;) {
    const got = await check();
    if (got) return got;
    if (Date.now() > end) assert.fail(`timed out waiting for ${what}`);
    await new Promise((ok) => setTimeout(ok, 100));
  }
}

async function pressUntil(page, key, scene) {
  for (let i = 0; i < 20; i++) {
    await page.keyboard.press(key);
    if (await waitForScene(page, scene, 1000).then(() => true, () => false)) return;
  }
  assert.fail(`${key} did not lead to ${scene}`);
}

async function storedProgress(base) {
  const {token} = await demoVisit(base);
  const answer = await callService(base, 'AppState', 'loadAppState', {token, slotNumber: 0, resourceName: 'state name'});
  if (!answer.state) return null;
  const blob = Buffer.from(answer.state, 'base64').toString('utf8');
  return JSON.parse(gunzipSync(Buffer.from(blob, 'base64')).toString('utf8'));
}

test('a save that waits when the page goes is sent once more, with keepalive', {timeout: 240000}, async (t) => {
  if (!game.server.portal) return t.skip('needs the local portal');
  const {context, page} = await openPage(game.browser);
  await page.goto(game.server.url + '?visit=demo&autoplay&trace');
  await page.waitForFunction(() => window.Module && Module.hopsaHomeReady, null, {timeout: 30000});
  // The login's load has read the (empty) slot; from now on every load fails.
  await until('the login load', async () => (await game.server.records()).some((r) => r.targetURI === 'loadAppState' && r.status === 200));
  await game.server.control({fault: 'loadAppState=status:500'});
  const mark = (await game.server.records()).length;
  await pressUntil(page, 'Enter', 'Level Select');
  await page.waitForFunction(() => hopsaGame.loads().done >= hopsaGame.loads().total);
  await page.waitForTimeout(600);
  await pressUntil(page, 'Enter', 'Level');
  await waitForScene(page, 'Level Select', 200000);
  // The save's load failed: nothing is written blind, the progress waits.
  await until('a failed load before the save', async () =>
    (await game.server.records()).slice(mark).some((r) => r.targetURI === 'loadAppState' && r.status === 500));
  assert.ok(!(await game.server.records()).slice(mark).some((r) => r.targetURI === 'saveAppState'), 'no save before a load');
  assert.equal(await storedProgress(game.server.url).catch(() => 'unreadable'), 'unreadable', 'the demo slot cannot be read while loads fail');
  await page.goto('about:blank');  // the page goes
  const saved = await until('the save as the page went', async () =>
    (await game.server.records()).slice(mark).find((r) => r.targetURI === 'saveAppState'), 10000);
  assert.equal(saved.status, 200);
  await game.server.control({clear: true});
  const stored = await storedProgress(game.server.url);
  assert.equal(stored.LevelCompleted.values[0].values[0], true, JSON.stringify(stored));
  await context.close();
});
