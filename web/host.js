// The host page: loads the game, answers its questions about the visit,
// carries the mute toggle and the contest form, and shows the progress of
// the files the player waits for.
//
// The game speaks to the page through window.hopsaHost:
//   query(name)              GetToken, GetTargetServer, GetAppConfig -> text (or null)
//   fromGame(name, payload)  the ready notice, ShowContestForm(score), ...
// and the page to the game through window.hopsaGame.send(name, payload):
//   SoundMute("true" | "false"), ContestFormClosed("").
'use strict';

(function () {
  // ---- the visit: who plays, against which server ----
  // Without a visit nobody is logged in. "?visit=NAME" asks the local portal
  // for one (its /visit endpoint: a token logged in as NAME, "TEST" or
  // "PRODUCTION", and the app-config record with player.logged and
  // player.nick); "?server=X" makes the page answer GetTargetServer with X
  // as it is written, as a portal might.
  var params = new URLSearchParams(location.search);
  var visit = {
    token: '',
    targetServer: 'TEST',
    appConfig: {player: {logged: 'false', nick: ''}, flashvars: {sessionTicket: 0}}
  };
  // A visit that cannot be had (no network, the portal away) starts the game
  // logged out: the page's help line tells the adult, the game says nothing.
  function loadVisit() {
    var got = Promise.resolve();
    if (params.has('visit')) {
      got = fetch('visit?user=' + encodeURIComponent(params.get('visit')), {cache: 'no-store'}).then(function (r) {
        if (!r.ok) return r.text().then(function (t) { throw new Error('visit: HTTP ' + r.status + ' ' + t.trim()); });
        return r.json();
      }).then(function (v) {
        visit.token = String(v.token || '');
        visit.targetServer = String(v.targetServer || 'TEST');
        visit.appConfig = v.appConfig || visit.appConfig;
      }, function (err) {
        console.info('No visit (' + err.message + '): the game starts logged out');
        helpLine(navigator.onLine === false ?
          'Bez připojení k internetu: hra běží bez přihlášení a od začátku; postup se teď neukládá.' :
          'Portál teď neodpovídá: hra běží bez přihlášení a od začátku; postup se teď neukládá.');
      });
    }
    return got.then(function () {
      if (params.has('server')) visit.targetServer = params.get('server');
    });
  }
  function helpLine(message) {
    var line = document.getElementById('help-line');
    line.textContent = message;
    line.hidden = false;
  }
  // The portal configuration of the portal serving this page: its hosts are
  // this origin's, so the page and the service share it. A page served
  // without one (204 or 404) leaves the game's packaged configuration.
  function loadPageConfig() {
    return fetch('portal-config.json', {cache: 'no-store'}).then(function (r) {
      return r.status === 200 ? r.text() : null;
    }).catch(function () { return null; });
  }

  var events = [];  // what the game told the page, for the page's tests
  var sent = [];    // what the page told the game
  function toGame(name, payload) {
    sent.push({name: name, payload: payload});
    if (window.hopsaGame) window.hopsaGame.send(name, payload);
  }
  window.hopsaHost = {
    visit: visit,
    events: events,
    sent: sent,
    query: function (name) {
      switch (name) {
        case 'GetToken': return visit.token;
        case 'GetTargetServer': return visit.targetServer;
        case 'GetAppConfig': return JSON.stringify(visit.appConfig);
        default: return null;
      }
    },
    fromGame: function (name, payload) {
      events.push({name: name, payload: payload});
      if (name === 'ShowContestForm') showContestForm(payload);
      window.dispatchEvent(new CustomEvent('hopsa-page', {detail: {name: name, payload: payload}}));
    }
  };

  // ---- progress ----
  var loading = document.getElementById('loading');
  var bar = document.getElementById('loading-bar');
  var text = document.getElementById('loading-text');
  var parts = {code: 0, data: 0, pictures: 0};  // each 0..1
  var homeShown = false;
  function showProgress() {
    var f = homeShown ? parts.pictures : 0.45 * parts.code + 0.25 * parts.data + 0.3 * parts.pictures;
    bar.style.width = Math.round(f * 100) + '%';
    loading.setAttribute('aria-valuenow', String(Math.round(f * 100)));
  }

  var Module = window.Module = {
    canvas: document.getElementById('canvas'),
    hopsaAssetBase: '',
    hopsaOnProgress: function (done, total) {
      parts.pictures = total > 0 ? done / total : 1;
      showProgress();
      if (homeShown && done >= total) loading.classList.add('done');
    },
    print: function (s) { console.log(s); },
    printErr: function (s) { console.warn(s); }
  };

  // A scene is shown once every picture it asked for is in: the scene asks
  // when it first draws, so two animation frames after it starts every one
  // of them is on its way (those loaded ahead of it never count as waiting).
  // `missing` runs once when some are still on their way.
  function whenScenePictures(then, missing) {
    var frames = 0;
    var wait = function () {
      if (frames < 2) {
        frames++;
        return requestAnimationFrame(wait);
      }
      var loads = window.hopsaGame ? window.hopsaGame.loads() : {done: 0, total: 1};
      if (loads.done < loads.total) {
        if (missing) missing();
        missing = null;
        return setTimeout(wait, 30);
      }
      then();
    };
    wait();
  }

  // The Intro shows as soon as its own pictures are in, so the child sees the
  // jingle (and can tap it away) while Home's pictures load behind it. The
  // game is up once its first scene after the Intro runs (Home, unless the
  // address asks for another) and that scene's pictures are in; if they are
  // not in when it starts, the loading screen covers it until they are.
  var scene = '';
  window.addEventListener('hopsa-scene', function (e) {
    scene = e.detail;
    if (homeShown) return;
    if (e.detail === 'Intro') {
      whenScenePictures(function () {
        if (scene === 'Intro' && !homeShown) loading.classList.add('done');
      });
      return;
    }
    if (!Module.hopsaIntroEnd) Module.hopsaIntroEnd = performance.now();
    var shown = e.detail;
    whenScenePictures(function () {
      if (homeShown || scene !== shown) return;
      homeShown = true;
      Module.hopsaHomeReady = performance.now();
      parts.data = parts.code = 1;
      loading.classList.add('done');
      document.getElementById('mute').disabled = false;
      window.dispatchEvent(new CustomEvent('hopsa-home-ready'));
      // The rest of the game loads in the background.
      if (window.hopsaGame && window.hopsaGame.prefetch) window.hopsaGame.prefetch();
    }, function () {
      if (!homeShown && scene === shown) loading.classList.remove('done');
    });
  });

  // ---- mute ----
  var muted = false;
  var mute = document.getElementById('mute');
  mute.addEventListener('click', function () {
    muted = !muted;
    mute.setAttribute('aria-pressed', String(muted));
    var label = muted ? 'Zvuk: vypnutý' : 'Zvuk: zapnutý';
    mute.setAttribute('aria-label', label);
    mute.title = label;
    toGame('SoundMute', muted ? 'true' : 'false');
    document.getElementById('canvas').focus();
  });

  // ---- contest form ----
  var contest = document.getElementById('contest');
  function showContestForm(score) {
    document.getElementById('contest-score').textContent = String(parseInt(score, 10) || 0);
    if (!contest.open) contest.showModal();
  }
  contest.addEventListener('close', function () {
    toGame('ContestFormClosed', '');
    document.getElementById('canvas').focus();
  });

  // ---- loading the game ----
  // The game's files by their versioned names (written into the page by
  // scripts/build-web; an unbuilt page uses the plain names).
  var files = {};
  try { files = JSON.parse(document.getElementById('hopsa-files').textContent || '{}'); } catch (err) {}
  var file = function (name) { return files[name] || name; };
  Module.locateFile = function (name) { return file(name); };
  // A download that moves no byte for this long, or fails, stops the loading
  // with a message and one retry button ("?stall=MS" sets it for tests).
  var stallMs = Number(params.get('stall')) > 0 ? Number(params.get('stall')) : 15000;
  window.hopsaHost.stallMs = stallMs;

  // Fetches `url` whole, reporting progress; rejects when it fails or stalls.
  function fetchWithProgress(url, onProgress) {
    var abort = new AbortController(), timer = 0, stalled = false;
    var watch = function () {
      clearTimeout(timer);
      timer = setTimeout(function () { stalled = true; abort.abort(); }, stallMs);
    };
    watch();
    return fetch(url, {signal: abort.signal}).then(function (r) {
      if (!r.ok) throw new Error(url + ': HTTP ' + r.status);
      var total = Number(r.headers.get('Content-Length')) || 0;
      if (r.headers.get('Content-Encoding')) total = 0;  // the length is of the compressed body
      if (!r.body) return r.arrayBuffer();
      var reader = r.body.getReader(), got = 0, chunks = [];
      var pump = function () {
        return reader.read().then(function (step) {
          watch();
          if (step.done) {
            var out = new Uint8Array(got), at = 0;
            chunks.forEach(function (c) { out.set(c, at); at += c.length; });
            return out.buffer;
          }
          chunks.push(step.value);
          got += step.value.length;
          if (total && onProgress) onProgress(Math.min(1, got / total));
          return pump();
        });
      };
      return pump();
    }).then(function (body) {
      clearTimeout(timer);
      return body;
    }, function (err) {
      clearTimeout(timer);
      throw stalled ? new Error(url + ': no data for ' + stallMs / 1000 + ' s') : err;
    });
  }
  // Each file is fetched once; a failed one is fetched again by the retry.
  var got = {};
  function once(name, make) {
    if (!got[name]) got[name] = make().catch(function (err) { delete got[name]; throw err; });
    return got[name];
  }
  function runScript(name, source) {
    var s = document.createElement('script');
    s.textContent = new TextDecoder().decode(source) + '\n//# sourceURL=' + file(name);
    document.body.appendChild(s);
  }
  var started = false;
  function load() {
    document.getElementById('retry').hidden = true;
    text.textContent = 'Načítám…';
    return Promise.all([
      once('assets.json', function () {
        return fetchWithProgress(file('assets.json')).then(function (b) { return JSON.parse(new TextDecoder().decode(b)); });
      }),
      once('hopsa.wasm', function () {
        return fetchWithProgress(file('hopsa.wasm'), function (f) { parts.code = 0.9 * f; showProgress(); });
      }),
      once('hopsa-data.data', function () {
        return fetchWithProgress(file('hopsa-data.data'), function (f) { parts.data = f; showProgress(); });
      }),
      once('hopsa.js', function () { return fetchWithProgress(file('hopsa.js')); }),
      once('visit', loadVisit),
      once('config', loadPageConfig)
    ]).then(function (all) {
      if (started) return;
      started = true;
      Module.hopsaAssets = all[0];
      Module.wasmBinary = all[1];
      // The files the game reads (src/platform/web/hopsa_runtime.js): the data
      // package fetched here and the page's portal configuration, read by the
      // game at its start as /portal-config.json (src/app/web_main.cpp).
      Module.hopsaData = all[2];
      if (all[5]) Module.hopsaPageConfig = all[5];
      parts.code = parts.data = 1;
      showProgress();
      // Home's pictures and sounds start loading while the Intro plays.
      Module.hopsaFirstLoads = (all[0].home || []);
      runScript('hopsa.js', all[3]);
    }).catch(function (err) {
      console.warn('Loading stopped: ' + err.message);
      text.textContent = 'Hru se nepodařilo načíst. Zkontrolujte připojení k internetu.';
      var retry = document.getElementById('retry');
      retry.hidden = false;
      retry.focus();
    });
  }
  document.getElementById('retry').addEventListener('click', load);
  load();

  // ---- installable and offline: the service worker (sw.js) ----
  // Registered once Home is ready, so its precaching does not compete with
  // the files the player waits for.
  if ('serviceWorker' in navigator && window.isSecureContext) {
    window.addEventListener('hopsa-home-ready', function () {
      navigator.serviceWorker.register('sw.js').catch(function (err) {
        console.info('No offline copy: ' + err.message);
      });
    });
  }

  // ---- a page for small hands: no long-press menu over the game ----
  document.addEventListener('contextmenu', function (e) {
    if (!e.target.closest || !e.target.closest('dialog')) e.preventDefault();
  });
  document.getElementById('canvas').focus();
})();
