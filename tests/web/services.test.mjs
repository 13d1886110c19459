// The browser services' JS side (localStorage, gzip, fetch, the page bridge,
// the credential store), checked by src/app/web_selftest.cpp in a page of
// its own against this suite's server.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';
import { createServer } from 'node:net';
import { join } from 'node:path';
import { errorsOf, launch, openPage, repoRoot, serveStatic } from './support.mjs';

const dir = join(repoRoot, 'build/webcheck/selftest');
let server, browser;

// What the check asks of the server.
async function routes(req, res) {
  const path = new URL(req.url, 'http://x').pathname;
  if (req.method !== 'POST') return false;
  const chunks = [];
  for await (const c of req) chunks.push(c);
  const body = Buffer.concat(chunks);
  if (path === '/echo') {
    res.writeHead(200, {'Content-Type': 'application/octet-stream'});
    res.end(Buffer.concat([Buffer.from((req.headers['content-type'] || '') + '|'), body]));
  } else if (path === '/status/503') {
    res.writeHead(503, {'Content-Type': 'text/plain'});
    res.end('busy');
  } else if (path === '/big') {
    res.writeHead(200, {'Content-Type': 'text/plain'});
    res.end('x'.repeat(5000));
  } else if (path === '/slow') {
    setTimeout(() => { if (!res.destroyed) res.writeHead(200).end('late'); }, 3000);
  } else {
    return false;
  }
  return true;
}

before(async () => {
  assert.ok(existsSync(join(dir, 'selftest.js')), `no services check in ${dir}: run scripts/build-web`);
  server = await serveStatic(dir, routes);
  browser = await launch();
});
after(async () => {
  await browser?.close();
  await server?.close();
});

test('browser services: preferences, gzip, HTTP, page bridge, credentials', async (t) => {
  const {context, page, messages} = await openPage(browser);
  const done = page.waitForEvent('console', {predicate: (m) => m.text().startsWith('selftest done'), timeout: 30000});
  // A port that was free a moment ago: nothing listens there.
  const probe = createServer();
  await new Promise((ok) => probe.listen(0, '127.0.0.1', ok));
  const closedPort = probe.address().port;
  await new Promise((ok) => probe.close(ok));
  await page.goto(server.url + 'selftest.html?refused=' + closedPort);
  await done;
  const lines = messages.map((m) => m.text).filter((l) => l.startsWith('selftest '));
  for (const l of lines) t.diagnostic(l);
  const failed = lines.filter((l) => / FAIL: /.test(l));
  assert.deepEqual(failed, []);
  for (const name of ['exceptions', 'prefs-kinds', 'gzip-roundtrip', 'gunzip-limit', 'http-echo', 'http-status', 'http-too-large',
                      'http-timeout', 'http-refused', 'bridge-query', 'credentials'])
    assert.ok(lines.includes(`selftest ${name} ok`), `${name} ran`);
  assert.deepEqual(await page.evaluate(() => window.received), [['SelfTestSend', 'payload-ř']]);
  // Only the refused connection and the answers the check provokes may show as failed loads.
  const unexpected = errorsOf(messages).filter((m) =>
    !/status of 503|ERR_CONNECTION_REFUSED|net::ERR_ABORTED|selftest done/.test(m.text));
  assert.deepEqual(unexpected, []);
  await context.close();
});
