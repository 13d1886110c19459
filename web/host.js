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
      });
    }
    return got.then(function () {
      if (params.has('server')) visit.targetServer = params.get('server');
    });
  }
  // The portal configuration of the portal serving this page: its hosts are
  // this origin's, so the page and the service share it. A page served
  // without one (204 or 404) leaves the game's packaged configuration.
  function loadPageConfig() {
    return fetch('portal-config.json', {cache: 'no-store'}).then(function (r) {
      return r.status === 200 ? r.text() : null;
    }, function () { return null; });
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
  function fail(message) {
    text.textContent = message;
    console.error(message);
  }

  var Module = window.Module = {
    canvas: document.getElementById('canvas'),
    hopsaAssetBase: '',
    setStatus: function (s) {
      // The file packager reports "Downloading data... (loaded/total)".
      var m = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(s || '');
      if (m && Number(m[2]) > 0) {
        parts.data = Number(m[1]) / Number(m[2]);
        showProgress();
      }
    },
    hopsaOnProgress: function (done, total) {
      parts.pictures = total > 0 ? done / total : 1;
      showProgress();
      if (homeShown && done >= total) loading.classList.add('done');
    },
    preRun: [],
    print: function (s) { console.log(s); },
    printErr: function (s) { console.warn(s); }
  };

  // The game is up once its first scene after the intro runs (Home, unless
  // the address asks for another) and that scene's pictures are in.
  window.addEventListener('hopsa-scene', function (e) {
    if (e.detail === 'Intro' || homeShown) return;
    // The scene asks for its pictures when it first draws: two animation
    // frames later every one of them is on its way.
    var frames = 0;
    var wait = function () {
      if (frames < 2) {
        frames++;
        return requestAnimationFrame(wait);
      }
      if (parts.pictures < 1) return setTimeout(wait, 30);
      homeShown = true;
      Module.hopsaHomeReady = performance.now();
      parts.data = parts.code = 1;
      loading.classList.add('done');
      document.getElementById('mute').disabled = false;
      window.dispatchEvent(new CustomEvent('hopsa-home-ready'));
      // The rest of the game loads in the background.
      if (window.hopsaGame && window.hopsaGame.prefetch) window.hopsaGame.prefetch();
    };
    wait();
  });

  // ---- mute ----
  var muted = false;
  var mute = document.getElementById('mute');
  mute.addEventListener('click', function () {
    muted = !muted;
    mute.setAttribute('aria-pressed', String(muted));
    mute.textContent = muted ? 'Zvuk: vypnutý' : 'Zvuk: zapnutý';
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
  // The code is fetched here (with progress) and handed to the runtime.
  function fetchWithProgress(url, onProgress) {
    return fetch(url).then(function (r) {
      if (!r.ok) throw new Error(url + ': HTTP ' + r.status);
      var total = Number(r.headers.get('Content-Length')) || 0;
      if (!r.body || !total || r.headers.get('Content-Encoding')) return r.arrayBuffer();
      var reader = r.body.getReader(), got = 0, chunks = [];
      var pump = function () {
        return reader.read().then(function (step) {
          if (step.done) {
            var out = new Uint8Array(got), at = 0;
            chunks.forEach(function (c) { out.set(c, at); at += c.length; });
            return out.buffer;
          }
          chunks.push(step.value);
          got += step.value.length;
          onProgress(got / total);
          return pump();
        });
      };
      return pump();
    });
  }
  function addScript(src) {
    return new Promise(function (ok, no) {
      var s = document.createElement('script');
      s.src = src;
      s.onload = ok;
      s.onerror = function () { no(new Error('cannot load ' + src)); };
      document.body.appendChild(s);
    });
  }

  Promise.all([
    fetch('assets.json').then(function (r) {
      if (!r.ok) throw new Error('assets.json: HTTP ' + r.status);
      return r.json();
    }),
    fetchWithProgress('hopsa.wasm', function (f) { parts.code = f; showProgress(); }),
    loadVisit(),
    loadPageConfig()
  ]).then(function (got) {
    Module.hopsaAssets = got[0];
    Module.wasmBinary = got[1];
    var pageConfig = got[3];
    if (pageConfig) {
      // Read by the game at its start (src/app/web_main.cpp).
      Module.preRun.push(function () { FS.writeFile('/portal-config.json', pageConfig); });
    }
    parts.code = 1;
    showProgress();
    return addScript('hopsa-data.js');
  }).then(function () {
    return addScript('hopsa.js');
  }).catch(function (err) {
    fail('Hru se nepodařilo načíst: ' + err.message);
  });
  document.getElementById('canvas').focus();
})();
