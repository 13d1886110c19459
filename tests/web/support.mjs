// What the browser tests share: a static server for build/web on 127.0.0.1
// (gzip for text, as a web server sends it) and Debian's chromium through
// playwright-core.
import { spawn } from 'node:child_process';
import { after, before } from 'node:test';
import assert from 'node:assert/strict';
import { createServer } from 'node:http';
import { request as httpsRequest } from 'node:https';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { readFile, stat } from 'node:fs/promises';
import { existsSync } from 'node:fs';
import { gzipSync } from 'node:zlib';
import { delimiter, extname, join, normalize, resolve, sep } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

export const repoRoot = resolve(fileURLToPath(import.meta.url), '../../..');
export const webDir = process.env.HOPSA_WEB_DIR || join(repoRoot, 'build/web');

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.css': 'text/css',
  '.json': 'application/json', '.wasm': 'application/wasm', '.data': 'application/octet-stream',
  '.webp': 'image/webp', '.opus': 'audio/ogg', '.png': 'image/png'
};
const compressed = new Set(['.webp', '.opus', '.png']);

// Serves `dir` on 127.0.0.1 at a free port. Paths outside it, hidden files
// and anything but GET/HEAD are refused. Resolves to {url, close()}.
// `routes` may answer a request first (returns true when it did).
export async function serveStatic(dir, routes = null) {
  const root = resolve(dir);
  const server = createServer(async (req, res) => {
    try {
      if (routes && await routes(req, res)) return;
      if (req.method !== 'GET' && req.method !== 'HEAD') {
        res.writeHead(405).end();
        return;
      }
      const path = decodeURIComponent(new URL(req.url, 'http://x').pathname);
      const file = normalize(join(root, path.endsWith('/') ? path + 'index.html' : path));
      if (!file.startsWith(root + sep) || path.split('/').some((p) => p.startsWith('.'))) {
        res.writeHead(404).end();
        return;
      }
      const info = await stat(file).catch(() => null);
      if (!info || !info.isFile()) {
        res.writeHead(404).end();
        return;
      }
      let body = await readFile(file);
      const ext = extname(file);
      const headers = {'Content-Type': types[ext] || 'application/octet-stream', 'Cache-Control': 'no-cache'};
      if (!compressed.has(ext) && /\bgzip\b/.test(req.headers['accept-encoding'] || '')) {
        body = gzipSync(body, {level: 9});
        headers['Content-Encoding'] = 'gzip';
      }
      headers['Content-Length'] = body.length;
      res.writeHead(200, headers);
      res.end(req.method === 'HEAD' ? undefined : body);
    } catch (err) {
      res.writeHead(500).end(String(err));
    }
  });
  await new Promise((ok) => server.listen(0, '127.0.0.1', ok));
  const { port } = server.address();
  return {
    url: `http://127.0.0.1:${port}/`,
    close: () => new Promise((ok) => { server.closeAllConnections?.(); server.close(ok); })
  };
}

// The local portal, when there is one: $HOPSA_PORTAL_SIM ("none": the
// suite's own server), else the one scripts/test-web builds in build/webcheck/portal-sim.
export function portalSimPath() {
  if (process.env.HOPSA_PORTAL_SIM) return process.env.HOPSA_PORTAL_SIM === 'none' ? null : process.env.HOPSA_PORTAL_SIM;
  const p = join(repoRoot, 'build/webcheck/portal-sim/hopsa-portal-sim');
  return existsSync(p) ? p : null;
}

// The local portal serving `dir` (and its service) on 127.0.0.1 at free
// ports, with a database in memory, the game's application and the demo
// user, recording every service request. Resolves to {url, portal, records(),
// control(command), close()}; control sends one command to its control
// endpoint (faults, scripted answers, its clock: tools/portal-sim/README.md).
export async function servePortal(binary, dir) {
  const data = mkdtempSync(join(tmpdir(), 'hopsa-web-portal-'));
  const record = join(data, 'record.jsonl');
  const child = spawn(binary, ['--web', dir, '--port', '0', '--http-port', '0', '--db', ':memory:',
                               '--data', data, '--hash-cost', 'min', '--demo', '--record', record],
                      {stdio: ['ignore', 'pipe', 'pipe']});
  let output = '';
  const url = await new Promise((ok, fail) => {
    const timer = setTimeout(() => fail(new Error('the local portal did not start: ' + output)), 20000);
    const look = (chunk) => {
      output += chunk;
      const m = /http:\/\/127\.0\.0\.1:\d+/.exec(output);
      if (m && /^control: \S+$/m.test(output)) {
        clearTimeout(timer);
        ok(m[0] + '/');
      }
    };
    child.stdout.on('data', look);
    child.stderr.on('data', (c) => { output += c; });
    child.on('exit', (code) => { clearTimeout(timer); fail(new Error(`the local portal ended (${code}): ${output}`)); });
  });
  return {
    url,
    portal: true,
    // The service requests so far, as the portal recorded them.
    records: async () => (await readFile(record, 'utf8').catch(() => '')).split('\n').filter(Boolean).map((l) => JSON.parse(l)),
    control: async (command) => {
      const port = Number(/https:\/\/127\.0\.0\.1:(\d+)/.exec(output)[1]);
      const key = /^control: (\S+)$/m.exec(output)[1];
      const ca = await readFile(/^ca: (.+)$/m.exec(output)[1]);
      const body = JSON.stringify(command);
      return new Promise((ok, fail) => {
        const r = httpsRequest({host: '127.0.0.1', port, path: '/control', method: 'POST', ca,
                                headers: {'X-Control-Key': key, 'Content-Type': 'application/json'}}, (res) => {
          let text = '';
          res.on('data', (c) => { text += c; });
          res.on('end', () => res.statusCode === 200 ? ok(JSON.parse(text)) : fail(new Error(`control: ${res.statusCode} ${text}`)));
        });
        r.on('error', fail);
        r.end(body);
      });
    },
    close: () => new Promise((ok) => {
      child.removeAllListeners('exit');
      child.once('exit', () => { rmSync(data, {recursive: true, force: true}); ok(); });
      child.kill('SIGTERM');
    })
  };
}

// The local portal when it is built, else the suite's own static server.
// (Without a portal the page finds no portal configuration of its own: 204.)
export async function serveWeb(dir) {
  const sim = portalSimPath();
  return sim ? servePortal(sim, dir) : serveStatic(dir, async (req, res) => {
    if (new URL(req.url, 'http://x').pathname !== '/portal-config.json') return false;
    res.writeHead(204).end();
    return true;
  });
}

// The browser build served (serveWeb) and chromium started for one test
// file, both closed after it: `const game = servedGame();`, then
// `game.server` and `game.browser` inside the tests.
export function servedGame() {
  const game = {server: null, browser: null};
  before(async () => {
    assert.ok(existsSync(join(webDir, 'index.html')), `no browser build in ${webDir}: run scripts/build-web`);
    game.server = await serveWeb(webDir);
    game.browser = await launch();
  });
  after(async () => {
    await game.browser?.close();
    await game.server?.close();
  });
  return game;
}

// A service operation sent by the test itself, as the game's client sends it;
// answers the one data record.
export async function callService(base, service, targetURI, data) {
  const body = JSON.stringify({version: 3, headers: [], bodies: [{targetURI, responseURI: '/1', data: [data]}]});
  const r = await fetch(new URL(`rest/${service}/amfJson`, base), {method: 'POST', headers: {'Content-Type': 'application/json'}, body});
  if (r.status !== 200) throw new Error(`${targetURI}: HTTP ${r.status} ${await r.text()}`);
  return (await r.json()).bodies[0].data[0];
}

// A visit of the demo player: {token, targetServer, appConfig}.
export async function demoVisit(base) {
  const r = await fetch(new URL('visit?user=demo', base));
  if (r.status !== 200) throw new Error(`visit: HTTP ${r.status} ${await r.text()}`);
  return r.json();
}

// The chromium to drive: $HOPSA_CHROMIUM, else `chromium` on PATH.
export function chromiumPath() {
  if (process.env.HOPSA_CHROMIUM) return process.env.HOPSA_CHROMIUM;
  for (const dir of (process.env.PATH || '').split(delimiter)) {
    const p = join(dir, 'chromium');
    if (dir && existsSync(p)) return p;
  }
  return '/usr/bin/chromium';
}

export async function launch() {
  return chromium.launch({
    executablePath: chromiumPath(),
    headless: true,
    // Sound as a visitor's browser has it: silent until the first gesture
    // (the tests' key presses, clicks and taps are such gestures); muted output.
    args: ['--no-sandbox', '--disable-gpu', '--disable-dev-shm-usage', '--mute-audio',
           '--autoplay-policy=user-gesture-required']
  });
}

// A page with its console recorded from the start (errors and warnings kept).
export async function openPage(browser, options = {}) {
  const context = await browser.newContext({viewport: {width: 1280, height: 720}, ...options});
  const page = await context.newPage();
  const messages = [];
  page.on('console', (m) => messages.push({type: m.type(), text: m.text()}));
  page.on('pageerror', (e) => messages.push({type: 'pageerror', text: String(e && e.stack || e)}));
  page.on('requestfailed', (r) => messages.push({type: 'requestfailed', text: r.url() + ' ' + (r.failure()?.errorText || '')}));
  return {context, page, messages};
}

export const errorsOf = (messages) => messages.filter((m) =>
  m.type === 'error' || m.type === 'pageerror' || m.type === 'requestfailed');

// Waits until the game runs scene `name`.
export async function waitForScene(page, name, timeout = 30000) {
  await page.waitForFunction((n) => window.Module && window.Module.hopsaScene === n, name, {timeout});
}

// What the page shows in `clip` (CSS pixels): the game's canvas over the
// pictures the page composes under it, from a screenshot, scaled to w x h;
// RGBA bytes.
export async function shownPixels(page, clip, w, h) {
  const png = (await page.screenshot({clip})).toString('base64');
  return page.evaluate(async ({png, w, h}) => {
    const bytes = Uint8Array.from(atob(png), (c) => c.charCodeAt(0));
    const picture = await createImageBitmap(new Blob([bytes], {type: 'image/png'}));
    const x = document.createElement('canvas');
    x.width = w;
    x.height = h;
    const g = x.getContext('2d');
    g.drawImage(picture, 0, 0, w, h);
    return Array.from(g.getImageData(0, 0, w, h).data);
  }, {png, w, h});
}
