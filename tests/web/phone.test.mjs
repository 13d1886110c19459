// The browser game on a phone: installable and playable offline, loading that
// cannot freeze, a page made for small hands, gamepads, and the size budgets.
// Needs build/web (scripts/build-web; scripts/test-web builds and runs this).
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { chromium } from 'playwright-core';
import { chromiumPath, errorsOf, openPage, repoRoot, servedGame, waitForScene, webDir } from './support.mjs';

const game = servedGame();
const phone = (viewport) => ({viewport, deviceScaleFactor: 3, isMobile: true, hasTouch: true});
const landscape = {width: 844, height: 390};
const portrait = {width: 390, height: 844};
const homeReady = (page, timeout = 30000) =>
  page.waitForFunction(() => window.Module && Module.hopsaHomeReady, null, {timeout});
// Failed loads the test itself caused (an address it blocked) are not faults.
const faults = (messages, allowed) => errorsOf(messages).filter((m) => !allowed.test(m.text));

// Presses `key` until scene `scene` runs (a menu takes keys once its fade-in is over).
async function pressUntil(page, press, scene) {
  for (let i = 0; i < 20; i++) {
    await press();
    if (await waitForScene(page, scene, 1000).then(() => true, () => false)) return;
  }
  assert.fail(`no way to ${scene} (scene: ${await page.evaluate(() => Module.hopsaScene)})`);
}

describe('installable and offline', () => {
  test('Chromium finds the page installable: a manifest with its icons and a service worker', async (t) => {
    // Installing needs a profile of its own (an incognito context never installs).
    const profile = mkdtempSync(join(tmpdir(), 'hopsa-install-'));
    const context = await chromium.launchPersistentContext(profile, {
      executablePath: chromiumPath(), headless: true, ...phone(portrait),
      args: ['--no-sandbox', '--disable-gpu', '--disable-dev-shm-usage', '--mute-audio']
    });
    t.after(() => rmSync(profile, {recursive: true, force: true}));
    const page = context.pages()[0] || await context.newPage();
    const messages = [];
    page.on('console', (m) => messages.push({type: m.type(), text: m.text()}));
    page.on('pageerror', (e) => messages.push({type: 'pageerror', text: String(e)}));
    await page.goto(game.server.url);
    await homeReady(page);
    await page.evaluate(() => navigator.serviceWorker.ready);
    const cdp = await context.newCDPSession(page);
    const {installabilityErrors} = await cdp.send('Page.getInstallabilityErrors');
    assert.deepEqual(installabilityErrors, []);
    const manifest = await (await fetch(game.server.url + 'manifest.json')).json();
    assert.equal(manifest.short_name, 'Hopsa');
    assert.equal(manifest.orientation, 'any');
    assert.ok(['fullscreen', 'standalone'].includes(manifest.display));
    const icons = manifest.icons.map((i) => `${i.sizes} ${i.purpose}`);
    assert.deepEqual(icons.sort(), ['192x192 any', '512x512 any', '512x512 maskable']);
    assert.deepEqual(errorsOf(messages), []);
    await context.close();
  });

  test('after one visit the game starts with no network, logged out, and plays a level to its end', {timeout: 300000}, async () => {
    const {context, page, messages} = await openPage(game.browser, phone(landscape));
    await page.goto(game.server.url + (game.server.portal ? '?visit=demo' : ''));
    await homeReady(page);
    // The worker has precached every file once it is active.
    await page.evaluate(() => navigator.serviceWorker.ready);
    const cached = await page.evaluate(async () => (await (await caches.open((await caches.keys())[0])).keys()).map((r) => r.url));
    assert.ok(cached.some((u) => /hopsa\.[0-9a-f]{10}\.wasm$/.test(u)), 'the versioned wasm is precached');
    assert.ok(!cached.some((u) => /\/(rest|visit)\b|portal-config/.test(u)), `nothing of the service, the visit or the configuration (${cached.filter((u) => /rest|visit|config/.test(u))})`);

    await context.setOffline(true);
    await page.goto(game.server.url + (game.server.portal ? '?visit=demo&autoplay&trace' : '?autoplay&trace'));
    await homeReady(page);
    assert.equal(await page.evaluate(() => hopsaHost.visit.appConfig.player.logged), 'false', 'logged out');
    // The page says so to the adult, on its help line; the game says nothing.
    if (game.server.portal) assert.match(await page.textContent('#help-line'), /Bez připojení/);
    await pressUntil(page, () => page.keyboard.press('Enter'), 'Level Select');
    await page.waitForTimeout(600);
    await pressUntil(page, () => page.keyboard.press('Enter'), 'Level');
    await waitForScene(page, 'Level Select', 200000);
    const trace = await page.evaluate(() => hopsaGame.trace());
    assert.ok(trace.some((l) => /"completed"/.test(l)), 'the level completed');
    // Offline, only the visit and the service calls fail, quietly.
    assert.deepEqual(faults(messages, /\/visit\?|\/rest\/|portal-config|ERR_INTERNET_DISCONNECTED|ERR_ABORTED/), []);
    await context.close();
  });
});

describe('loading that cannot freeze', () => {
  // A file that never comes (stalled) and one the server refuses: both stop
  // the loading with a Czech message and one big retry button, which loads the game.
  for (const [name, answer] of [['stalls', null], ['fails', {status: 503, body: 'busy'}]]) {
    test(`a game file that ${name} shows a retry button, and the retry starts the game`, async () => {
      const {context, page, messages} = await openPage(game.browser, phone(portrait));
      let block = true;
      await page.route(/hopsa-data\.[0-9a-f]+\.data$/, (route) => {
        if (!block) return route.continue();
        if (answer) return route.fulfill(answer);
        // Stalled: the request is never answered.
      });
      await page.goto(game.server.url + '?stall=400');
      await page.waitForSelector('#retry:not([hidden])', {timeout: 10000});
      assert.match(await page.textContent('#loading-text'), /nepodařilo načíst/);
      const box = await page.locator('#retry').boundingBox();
      assert.ok(box.width >= 48 && box.height >= 48, `a big button (${box.width}×${box.height})`);
      // The rest of the page is as it was: the canvas and the sound toggle are there.
      assert.ok(await page.isVisible('#mute'));
      block = false;
      await page.tap('#retry');
      await homeReady(page);
      assert.ok(await page.isHidden('#retry'));
      assert.deepEqual(faults(messages, /hopsa-data|status of 503/), []);
      await context.close();
    });
  }

  test('without the visit and the configuration the game starts logged out and says nothing frightening', async () => {
    const {context, page, messages} = await openPage(game.browser, phone(landscape));
    await page.route(/\/visit\?|\/portal-config\.json$/, (route) => route.abort('connectionrefused'));
    await page.goto(game.server.url + '?visit=demo');
    await homeReady(page);
    assert.equal(await page.evaluate(() => hopsaHost.visit.appConfig.player.logged), 'false');
    assert.ok(await page.isHidden('#retry'));
    assert.match(await page.textContent('#help-line'), /bez přihlášení/);
    assert.deepEqual(faults(messages, /\/visit\?|portal-config|ERR_CONNECTION_REFUSED/), []);
    await context.close();
  });
});

describe('a page for small hands', () => {
  test('a tap skips the Intro on a phone, as a click does on the desktop', {timeout: 120000}, async () => {
    // On the level clock: the jingle ends by itself at 2.1 s; a tap ends it
    // within a few frames. A machine too slow to tap before 1.2 s tries again.
    for (let attempt = 1; ; attempt++) {
      const {context, page, messages} = await openPage(game.browser, phone(portrait));
      await page.goto(game.server.url + '?trace');
      await waitForScene(page, 'Intro');
      // The jingle is shown, not hidden under the loading screen.
      await page.waitForFunction(() => document.getElementById('loading').classList.contains('done'), null, {timeout: 5000});
      const at = await page.evaluate(() => (Module.hopsaScene === 'Intro' ? hopsaGame.engineTime() : Infinity));
      if (at >= 1.2 && attempt < 3) {
        await context.close();
        continue;
      }
      assert.ok(at < 1.2, `the Intro shown at ${at} s of its 2 s`);
      await page.touchscreen.tap(195, 422);
      await waitForScene(page, 'Home', 5000);
      const home = await page.evaluate(() => hopsaGame.trace().map((l) => JSON.parse(l)).find((e) => e.event === 'scene' && e.name === 'Home'));
      assert.ok(home.t - at < 0.6, `Home at ${home.t} s on the level clock, the tap at ${at} s`);
      assert.deepEqual(errorsOf(messages), []);
      await context.close();
      return;
    }
  });

  for (const [name, viewport] of [['landscape', landscape], ['portrait', portrait]]) {
    test(`nothing over the game zooms, scrolls, selects or opens a menu, and the sound toggle keeps off the tap halves (${name})`, async () => {
      const {context, page, messages} = await openPage(game.browser, phone(viewport));
      await page.goto(game.server.url + '?scene=Level');
      await waitForScene(page, 'Level');
      await page.waitForFunction(() => !document.getElementById('mute').disabled || Module.hopsaHomeReady, null, {timeout: 30000});
      const style = await page.evaluate(() => {
        const b = getComputedStyle(document.body), c = getComputedStyle(document.getElementById('canvas'));
        return {touch: c.touchAction, select: b.userSelect, overscroll: b.overscrollBehaviorY,
                viewport: document.querySelector('meta[name=viewport]').content};
      });
      assert.equal(style.touch, 'none');
      assert.equal(style.select, 'none');
      assert.equal(style.overscroll, 'none');
      assert.match(style.viewport, /user-scalable=no/);
      // A long press over the game opens no menu.
      const prevented = await page.evaluate(() => {
        const e = new MouseEvent('contextmenu', {bubbles: true, cancelable: true});
        document.getElementById('canvas').dispatchEvent(e);
        return e.defaultPrevented;
      });
      assert.equal(prevented, true);
      // The toggle: a 44 px target in the game's top bar (above both tap
      // halves, which start 110/720 of the height from the top), inside the screen.
      const box = await page.locator('#mute').boundingBox();
      assert.ok(box.width >= 44 && box.height >= 44, `${box.width}×${box.height}`);
      assert.ok(box.y >= 0 && box.x + box.width <= viewport.width, JSON.stringify(box));
      assert.ok(box.y + box.height <= viewport.height * 110 / 720, `the toggle reaches ${box.y + box.height} px, the tap halves start at ${viewport.height * 110 / 720}`);
      assert.deepEqual(errorsOf(messages), []);
      await context.close();
    });
  }

  test('a hidden page suspends the sound and lets the screen sleep; shown again, it resumes, and the level clock stood still', {timeout: 120000}, async () => {
    const {context, page, messages} = await openPage(game.browser, phone(landscape));
    await context.grantPermissions(['screen-wake-lock']).catch(() => {});
    await page.goto(game.server.url + '?scene=Level&trace');
    await waitForScene(page, 'Level');
    await page.tap('#canvas', {position: {x: 422, y: 300}});  // a gesture: the sound runs
    await page.waitForFunction(() => hopsaGame.audioState() === 'running', null, {timeout: 10000});
    const locked = await page.evaluate(() => !!navigator.wakeLock && hopsaGame.wakeLocked());
    // Hidden: the page's visibility, as the browser reports it when the tab goes to the background.
    const setHidden = (hidden) => page.evaluate((h) => {
      Object.defineProperty(document, 'hidden', {configurable: true, get: () => h});
      Object.defineProperty(document, 'visibilityState', {configurable: true, get: () => (h ? 'hidden' : 'visible')});
      document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
    await setHidden(true);
    await page.waitForFunction(() => hopsaGame.audioState() === 'suspended', null, {timeout: 5000});
    assert.equal(await page.evaluate(() => hopsaGame.masterGain()), 1, 'the master volume is left alone');
    assert.equal(await page.evaluate(() => hopsaGame.wakeLocked()), false);
    // No frames while hidden: 1.5 s in which no animation frame runs, as in a
    // background tab. The first frame after them moves the level clock by one
    // step (the engine never steps more than a third of a second), not by the
    // 1.5 s: measured from the last frame before to the first frame after, so
    // that the frames a slow machine runs while the sound resumes do not count.
    const step = await page.evaluate(() => new Promise((done) => {
      const before = hopsaGame.engineTime();
      const t = performance.now();
      while (performance.now() - t < 1500);
      const next = Module.hopsaOnFrame;
      Module.hopsaOnFrame = () => {
        Module.hopsaOnFrame = next;
        done(hopsaGame.engineTime() - before);
      };
    }));
    assert.ok(step > 0 && step < 0.5, `the level clock moved ${step.toFixed(3)} s across 1.5 s without frames`);
    await setHidden(false);
    await page.waitForFunction(() => hopsaGame.audioState() === 'running', null, {timeout: 5000});
    if (locked) await page.waitForFunction(() => hopsaGame.wakeLocked(), null, {timeout: 5000});
    assert.equal(await page.evaluate(() => Module.hopsaScene), 'Level', 'the level goes on');
    assert.deepEqual(errorsOf(messages), []);
    await context.close();
  });
});

describe('gamepads', () => {
  test('a standard gamepad leads through the menus (A) and plays the two inputs (X high, B low)', {timeout: 120000}, async () => {
    const {context, page, messages} = await openPage(game.browser);
    // One standard pad whose buttons the test holds.
    await page.addInitScript(() => {
      const buttons = Array.from({length: 17}, () => ({pressed: false, value: 0}));
      const pad = {id: 'test pad', index: 0, connected: true, mapping: 'standard', buttons, axes: [0, 0, 0, 0], timestamp: 0};
      window.testPad = (b, down) => { buttons[b] = {pressed: down, value: down ? 1 : 0}; pad.timestamp = performance.now(); };
      navigator.getGamepads = () => [pad, null, null, null];
    });
    const pressPad = async (b) => {
      await page.evaluate((x) => testPad(x, true), b);
      await page.waitForTimeout(80);
      await page.evaluate((x) => testPad(x, false), b);
      await page.waitForTimeout(80);
    };
    await page.goto(game.server.url + '?trace');
    await homeReady(page);
    await pressUntil(page, () => pressPad(0), 'Level Select');  // A on Home's play control
    await page.waitForTimeout(600);
    await pressUntil(page, () => pressPad(0), 'Level');  // A on the first level
    await page.waitForFunction(() => hopsaGame.trace().some((l) => l.includes('"phase":"Groove"')), null, {timeout: 60000});
    const reached = (type) => page.evaluate((ty) => hopsaGame.trace().some((l) =>
      /"(input|refused|ignored)"/.test(l) && l.includes(`"type":"${ty}"`)), type);
    for (const [type, button] of [['High', 2], ['Low', 1]]) {
      let ok = false;
      for (let i = 0; i < 40 && !ok; i++) {
        await pressPad(button);
        ok = await reached(type);
      }
      assert.ok(ok, `pad button ${button} reached the level as ${type}`);
    }
    assert.deepEqual(errorsOf(messages), []);
    await context.close();
  });
});

describe('size budgets', () => {
  const budgets = JSON.parse(readFileSync(join(repoRoot, 'tests/web/budgets.json'), 'utf8'));
  const KiB = 1024;

  test('the code and the whole game as the build measured them (gzip as served)', () => {
    const sizes = JSON.parse(readFileSync(join(webDir, 'sizes.json'), 'utf8'));
    const code = sizes.totals.gzip.code / KiB, whole = sizes.totals.gzip.whole / KiB;
    assert.ok(code <= budgets.codeKiB, `code ${code.toFixed(1)} KiB (${sizes.codeFiles.join(', ')}) is over its budget of ${budgets.codeKiB} KiB`);
    assert.ok(whole <= budgets.wholeKiB, `the whole game ${whole.toFixed(1)} KiB is over its budget of ${budgets.wholeKiB} KiB`);
  });

  test('what loads until Home is ready, and Home asks only for what loads first', async (t) => {
    const {context, page, messages} = await openPage(game.browser);
    await page.goto(game.server.url);
    await homeReady(page);
    const got = await page.evaluate(() => {
      const entries = [performance.getEntriesByType('navigation')[0], ...performance.getEntriesByType('resource')];
      const ready = Module.hopsaHomeReady;
      const untilHome = entries.filter((e) => e.responseEnd <= ready);
      const first = new Set(Module.hopsaAssets.home.map((p) => (Module.hopsaAssets.images[p] || Module.hopsaAssets.sounds[p]).url));
      return {
        bytes: untilHome.reduce((n, e) => n + (e.transferSize || e.encodedBodySize || 0), 0),
        outside: hopsaGame.plays().concat(untilHome.map((e) => e.name)).map((u) => new URL(u, location.href).pathname.slice(1))
          .filter((u) => u.startsWith('assets/') && !first.has(u))
      };
    });
    t.diagnostic(`${(got.bytes / KiB).toFixed(1)} KiB until Home is ready`);
    assert.deepEqual(got.outside, [], 'Home asked for files outside the manifest\'s "home" list (scripts/build-web)');
    assert.deepEqual(errorsOf(messages), []);
    assert.ok(got.bytes / KiB <= budgets.untilHomeKiB, `${(got.bytes / KiB).toFixed(1)} KiB until Home, over its budget of ${budgets.untilHomeKiB} KiB`);
    await context.close();
  });
});
