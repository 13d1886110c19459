// The browser game in headless chromium: it loads cleanly, draws, plays a
// level through, answers the mute toggle and takes touches on a phone.
// Needs build/web (scripts/build-web; scripts/test-web builds and runs this).
import { before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { gunzipSync, gzipSync } from 'node:zlib';
import { callService, demoVisit, errorsOf, openPage, repoRoot, servedGame, waitForScene } from './support.mjs';

// Screenshots go to build/webcheck/shots unless HOPSA_WEB_SHOTS names a folder (docs/ for the committed ones).
const shots = process.env.HOPSA_WEB_SHOTS || join(repoRoot, 'build/webcheck/shots');

const game = servedGame();
before(() => mkdirSync(shots, {recursive: true}));

const homeReady = (page) => page.waitForFunction(() => window.Module && Module.hopsaHomeReady, null, {timeout: 30000});

// How many distinct colours a sample of the canvas holds (1 = a blank frame).
const canvasColours = (page) => page.evaluate(() => {
  const c = document.getElementById('canvas');
  const x = document.createElement('canvas');
  x.width = 64;
  x.height = 36;
  const g = x.getContext('2d');
  g.drawImage(c, 0, 0, 64, 36);
  const d = g.getImageData(0, 0, 64, 36).data;
  const seen = new Set();
  for (let i = 0; i < d.length; i += 4) seen.add((d[i] << 16) | (d[i + 1] << 8) | d[i + 2]);
  return seen.size;
});

// A progress as the game stores it: per hero (0 = Tumbo, the first card) and
// difficulty (0 = Easy) whether the level was completed.
function progressJson(tumboCompleted) {
  const none = {keys: [0, 1, 2, 3, 4], values: [false, false, false, false, false]};
  return JSON.stringify({
    TotalHighScore: 0,
    HighScore: {keys: [0, 1, 2, 3, 4], values: [0, 0, 0, 0, 0]},
    LevelCompleted: {keys: [0, 1, 2, 3, 4], values: [{keys: [0, 1, 2, 3, 4], values: tumboCompleted}, none, none, none, none]}
  });
}
// Slot 0 of the demo player, as the game stores it there (gzip, Base64), and back.
const kSlot = {slotNumber: 0, metaData: 'metadata', resourceName: 'state name'};
async function storeProgress(base, json) {
  const {token} = await demoVisit(base);
  const answer = await callService(base, 'AppState', 'saveAppState', {
    token, slotNumber: kSlot.slotNumber, metaData: kSlot.metaData,
    data: [{name: kSlot.resourceName, state: gzipSync(Buffer.from(json)).toString('base64')}]
  });
  assert.equal(answer.status, 'ok', JSON.stringify(answer));
}
async function storedProgress(base) {
  const {token} = await demoVisit(base);
  const answer = await callService(base, 'AppState', 'loadAppState', {token, slotNumber: kSlot.slotNumber, resourceName: kSlot.resourceName});
  assert.equal(answer.status, 'ok', JSON.stringify(answer));
  if (!answer.state) return null;
  // The service hands back the Base64 of the text saved, which is the game's blob.
  const blob = Buffer.from(answer.state, 'base64').toString('utf8');
  return JSON.parse(gunzipSync(Buffer.from(blob, 'base64')).toString('utf8'));
}

// Presses `key` until scene `scene` runs: a menu takes keys only once its
// fade-in is over.
async function pressUntil(page, key, scene) {
  for (let i = 0; i < 20; i++) {
    await page.keyboard.press(key);
    if (await waitForScene(page, scene, 1000).then(() => true, () => false)) return;
  }
  assert.fail(`${key} did not lead to ${scene} (scene: ${await page.evaluate(() => Module.hopsaScene)})`);
}

describe('browser game', () => {
  test('loads with no console error, draws its first frame and reaches Home', async (t) => {
    const {context, page, messages} = await openPage(game.browser);
    await page.goto(game.server.url);
    await page.waitForFunction(() => window.Module && Module.hopsaFirstFrame, null, {timeout: 30000});
    await homeReady(page);
    await page.waitForTimeout(300);
    const figures = await page.evaluate(() => {
      const entries = [performance.getEntriesByType('navigation')[0], ...performance.getEntriesByType('resource')];
      const untilHome = entries.filter((e) => e.responseEnd <= Module.hopsaHomeReady);
      const sum = (list) => list.reduce((n, e) => n + (e.transferSize || e.encodedBodySize || 0), 0);
      return {
        firstFrameMs: Math.round(Module.hopsaFirstFrame),
        homeReadyMs: Math.round(Module.hopsaHomeReady),
        bytesUntilHome: sum(untilHome),
        files: untilHome.map((e) => [e.name.replace(location.origin, ''), e.transferSize || e.encodedBodySize])
      };
    });
    t.diagnostic(`served by ${game.server.portal ? 'the local portal' : 'the suite\'s static server'} at ${game.server.url}`);
    t.diagnostic(`first frame ${figures.firstFrameMs} ms, Home ready ${figures.homeReadyMs} ms, ` +
                 `${(figures.bytesUntilHome / 1024).toFixed(1)} KB transferred until Home`);
    for (const [name, bytes] of figures.files) t.diagnostic(`  ${name} ${(bytes / 1024).toFixed(1)} KB`);
    assert.equal(await page.evaluate(() => Module.hopsaScene), 'Home');
    const told = await page.evaluate(() => hopsaHost.events.map((e) => e.name));
    assert.deepEqual(told.filter((n) => n === 'UnityAppReady'), ['UnityAppReady'], 'one ready notice reached the page');
    assert.ok(await canvasColours(page) > 20, 'the canvas shows a picture');
    await page.screenshot({path: join(shots, 'web-home.png')});
    assert.deepEqual(errorsOf(messages), []);
    await context.close();
  });

  test('a logged-in visit loads the progress of slot 0 at start, and Level Select shows it', async (t) => {
    if (!game.server.portal) return t.skip('needs the local portal');
    // Tumbo's Medium completed: one tick on Level Select's first card.
    await storeProgress(game.server.url, progressJson([false, true, false, false, false]));
    for (const [query, ticks] of [['?trace', 0], ['?visit=demo&trace', 1]]) {
      const {context, page, messages} = await openPage(game.browser);
      await page.goto(game.server.url + query);
      await homeReady(page);
      await pressUntil(page, 'Enter', 'Level Select');
      await page.waitForTimeout(600);  // the fade-in
      assert.equal(await page.evaluate(() => hopsaGame.completedTicks()), ticks, `ticks on Level Select (${query})`);
      assert.deepEqual(errorsOf(messages), []);
      await context.close();
    }
  });

  test('Home, Level Select, a level played by autoplay to its end and saved to the portal, and Level Select again', {timeout: 240000}, async () => {
    const {context, page, messages} = await openPage(game.browser);
    await page.goto(game.server.url + (game.server.portal ? '?visit=demo&autoplay&trace' : '?autoplay&trace'));
    await homeReady(page);
    await pressUntil(page, 'Enter', 'Level Select');
    await page.waitForFunction(() => hopsaGame.loads().done >= hopsaGame.loads().total);
    await page.waitForTimeout(600);  // the fade-in
    await page.screenshot({path: join(shots, 'web-level-select.png')});
    const savesBefore = game.server.portal ? (await game.server.records()).filter((r) => r.targetURI === 'saveAppState').length : 0;
    await pressUntil(page, 'Enter', 'Level');  // the first card's first level
    // The picture of a level at play: the player's first tact.
    await page.waitForFunction(() => hopsaGame.trace().some((l) => l.includes('"phase":"Groove"')), null, {timeout: 60000});
    await page.waitForTimeout(1200);
    await page.screenshot({path: join(shots, 'web-level.png')});
    await waitForScene(page, 'Level Select', 200000);
    const trace = await page.evaluate(() => hopsaGame.trace());
    assert.ok(trace.some((l) => /"completed"/.test(l)), 'the level completed');
    assert.ok(!trace.some((l) => /"gameover"/.test(l)), 'no game over');
    const plays = await page.evaluate(() => hopsaGame.plays());
    assert.ok(plays.some((u) => /Characters\/\w+\/LevelCompleted/.test(u)), `its completion sound was asked for (${plays.slice(-8)})`);
    if (game.server.portal) {
      // The completed level reached the portal: a new save, and slot 0 holds Tumbo's Easy as completed.
      let saves = [];
      for (let i = 0; i < 50 && saves.length <= savesBefore; i++) {
        saves = (await game.server.records()).filter((r) => r.targetURI === 'saveAppState');
        if (saves.length <= savesBefore) await new Promise((ok) => setTimeout(ok, 100));
      }
      assert.ok(saves.length > savesBefore, 'the game saved after the level');
      const last = saves[saves.length - 1];
      assert.equal(last.status, 200);
      assert.equal(JSON.parse(last.response).bodies[0].data[0].status, 'ok', last.response);
      const stored = await storedProgress(game.server.url);
      assert.equal(stored.LevelCompleted.values[0].values[0], true, JSON.stringify(stored));
    }
    assert.deepEqual(errorsOf(messages), []);
    await context.close();
  });

  test('a page answer "test" in lower case leaves the server choice as it was (production)', async (t) => {
    if (!game.server.portal) return t.skip('needs the local portal');
    // The two hosts told apart: production is this origin, test another name of it.
    const config = await (await fetch(game.server.url + 'portal-config.json')).json();
    const origin = new URL(game.server.url);
    config.productionHost = origin.host;
    config.testHost = `localhost:${origin.port}`;
    for (const [answer, host] of [['test', origin.host], ['TEST', config.testHost]]) {
      const {context, page, messages} = await openPage(game.browser);
      await page.route('**/portal-config.json', (r) => r.fulfill({status: 200, contentType: 'application/json', body: JSON.stringify(config)}));
      await page.goto(game.server.url + `?visit=demo&server=${answer}`);
      await homeReady(page);
      // The start sequence asks the service (app config, slot 0) once the page has answered.
      await page.waitForFunction(() => hopsaGame.posted().length > 0, null, {timeout: 20000});
      const posted = await page.evaluate(() => hopsaGame.posted());
      assert.ok(posted.every((u) => new URL(u).host === host), `answer ${answer}: every request to ${host} (${posted})`);
      // The other host is another origin: a request there is refused by the browser.
      if (answer === 'test') assert.deepEqual(errorsOf(messages), []);
      await context.close();
    }
  });

  test('the mute toggle sets the master gain to 0 and back to 1', async () => {
    const {context, page, messages} = await openPage(game.browser);
    await page.goto(game.server.url);
    await homeReady(page);
    assert.equal(await page.evaluate(() => hopsaGame.masterGain()), 1);
    await page.click('#mute');
    await page.waitForFunction(() => hopsaGame.masterGain() === 0, null, {timeout: 5000});
    assert.equal(await page.getAttribute('#mute', 'aria-pressed'), 'true');
    await page.click('#mute');
    await page.waitForFunction(() => hopsaGame.masterGain() === 1, null, {timeout: 5000});
    assert.deepEqual(errorsOf(messages), []);
    await context.close();
  });

  test('the contest form opens for the game, keeps the keys, and its closing reaches the game', async () => {
    const {context, page, messages} = await openPage(game.browser);
    await page.goto(game.server.url);
    await homeReady(page);
    // What the game sends for ShowContestForm(score).
    await page.evaluate(() => hopsaHost.fromGame('ShowContestForm', '1234'));
    assert.equal(await page.evaluate(() => document.getElementById('contest').open), true);
    assert.equal(await page.textContent('#contest-score'), '1234');
    // While the form is open, keys are the page's: Enter closes the form
    // (its focused button) and does not start the game.
    await page.keyboard.press('Enter');
    await page.waitForTimeout(300);
    assert.equal(await page.evaluate(() => document.getElementById('contest').open), false);
    assert.equal(await page.evaluate(() => Module.hopsaScene), 'Home');
    assert.deepEqual(await page.evaluate(() => hopsaHost.sent.map((m) => m.name)), ['ContestFormClosed']);
    // The game takes the message in its next frame; nobody to receive it would be a warning.
    await page.waitForFunction(() => hopsaGame.pendingMessages() === 0, null, {timeout: 5000});
    await page.waitForTimeout(100);
    assert.deepEqual(messages.filter((m) => /without a receiver|nothing handles/.test(m.text)), []);
    assert.deepEqual(errorsOf(messages), []);
    await context.close();
  });

  // A phone: touch only, a high-density screen, both ways round.
  for (const [name, viewport] of [['landscape', {width: 844, height: 390}], ['portrait', {width: 390, height: 844}]]) {
    test(`touches reach the two on-screen areas on a phone in ${name}`, async () => {
      const {context, page, messages} = await openPage(game.browser, {viewport, deviceScaleFactor: 3, isMobile: true, hasTouch: true});
      await page.goto(game.server.url + '?scene=Level&trace');
      await waitForScene(page, 'Level');
      await page.waitForFunction(() => Module.hopsaFirstFrame && hopsaGame.loads().done >= hopsaGame.loads().total);
      // The canvas holds device pixels: three per CSS pixel.
      const size = await page.evaluate(() => [canvas.width, canvas.height]);
      assert.deepEqual(size, [viewport.width * 3, viewport.height * 3]);
      // High on the left, low on the right (each area 40 % of the width, in
      // the middle height). A press counts once the hero is on stage: tap
      // until the level's input step reports it (judged or refused, High or Low).
      const reached = (type) => page.evaluate((ty) => hopsaGame.trace().some((l) =>
        /"(input|refused|ignored)"/.test(l) && l.includes(`"type":"${ty}"`)), type);
      for (const [type, x] of [['High', 0.2], ['Low', 0.8]]) {
        let ok = false;
        for (let i = 0; i < 60 && !ok; i++) {
          await page.touchscreen.tap(viewport.width * x, viewport.height * 0.5);
          await page.waitForTimeout(250);
          ok = await reached(type);
        }
        assert.ok(ok, `a tap at ${x * 100} % of the width reached the level as ${type}`);
      }
      assert.deepEqual(errorsOf(messages), []);
      await context.close();
    });
  }
});
