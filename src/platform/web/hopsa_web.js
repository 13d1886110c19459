// The browser side of the web backend: Canvas 2D drawing, Web Audio, input
// events, fetch, localStorage, gzip (fflate, linked in), window.open and the host
// page bridge. Linked into the game with emcc --js-library; every function
// here is called from C++ (src/platform/web/*.cpp) on the main thread.
//
// What the host page may give before the game starts (all optional):
//   Module.canvas                 the <canvas> to draw into (else #canvas)
//   Module.hopsaAssets            the asset manifest written by scripts/build-web:
//                                 {images: {path: {url, bytes}}, sounds: {...}}
//   Module.hopsaAssetBase         where the manifest's URLs start ("" = the page's folder)
//   Module.hopsaOnProgress(done, total)   files the player waits for
//   window.hopsaHost              {query(name) -> string|null, fromGame(name, payload)}
// What the page can reach afterwards: window.hopsaGame (see $HW.bridge below).

var LibraryHopsaWeb = {
  $HW: {
    ctx: null,
    canvas: null,
    dpr: 1,
    width: 0,
    height: 0,
    // ---- input ----
    events: [],    // [kind, a, b, c, timeStamp]
    text: '',
    fingers: [],   // touch identifier per engine finger slot (null = free)
    hiddenSerial: 0,
    // ---- assets ----
    images: {},    // sprite id -> {img, state: 0 loading | 1 ready | 2 failed, tinted: Map}
    sounds: {},    // url -> {buffer, state}
    clipUrl: {},   // clip id -> url
    pending: 0,
    loaded: 0,
    prefetched: {},  // url -> {img, state}: pictures loaded ahead of their scene
    prefetching: false,
    // ---- audio ----
    audio: null,
    master: null,
    voices: {},
    nextVoice: 1,
    plays: [],
    trace: [],     // trace lines of a run with ?trace
    masterVolume: 1,
    // ---- HTTP ----
    finished: [],  // finished transfers: {id, transport, status, error, body}
    posted: [],    // the addresses posted to, newest last (the last 64)
    // ---- page bridge ----
    inbox: [],     // messages from the page: [name, payload]
    // ---- the backdrop: picture elements under the canvas ----
    backdrop: null,   // the element that holds them, laid exactly under the canvas
    backdropBox: '',
    backdropColour: '',
    cssScale: 1,
    layers: [],       // per element: {el, src, x, y, w, h, a, flip} as last set
    loadedSerial: 0,  // pictures that finished loading (or failed) so far

    // Allocates a NUL-terminated UTF-8 copy of `s` on the wasm heap (freed by C++).
    alloc: function(s) {
      var n = lengthBytesUTF8(s) + 1;
      var p = _malloc(n);
      stringToUTF8(s, p, n);
      return p;
    },
    allocBytes: function(bytes) {
      var p = _malloc(bytes.length || 1);
      HEAPU8.set(bytes, p);
      return p;
    },
    asset: function(kind, path) {
      var m = Module['hopsaAssets'];
      var e = m && m[kind] && m[kind][path];
      if (!e) return null;
      return (Module['hopsaAssetBase'] || '') + e.url;
    },
    progress: function() {
      if (Module['hopsaOnProgress']) Module['hopsaOnProgress'](HW.loaded, HW.pending);
    },
    startLoad: function() { HW.pending++; HW.progress(); },
    endLoad: function() { HW.loaded++; HW.progress(); },

    // ---- set-up: the canvas, its events, the audio context, the page bridge ----
    init: function() {
      var canvas = Module['canvas'] || document.getElementById('canvas');
      HW.canvas = canvas;
      // Transparent where the backdrop (picture elements under it) shows through.
      HW.ctx = canvas.getContext('2d', {alpha: true});
      var moved = function() { HW.layoutChanged = true; HW.sized = false; };
      window.addEventListener('resize', moved);
      if (typeof ResizeObserver === 'function') new ResizeObserver(moved).observe(canvas);
      HW.resize();
      var toPixels = function(clientX, clientY) {
        var r = canvas.getBoundingClientRect();
        var sx = r.width > 0 ? canvas.width / r.width : 1;
        var sy = r.height > 0 ? canvas.height / r.height : 1;
        return [(clientX - r.left) * sx, (clientY - r.top) * sy];
      };
      // Keys belong to the page, not the game, while the player types into a
      // page field or a dialog of the page (the contest form) is open.
      var typing = function(e) {
        if (document.querySelector('dialog[open]')) return true;
        var t = e.target;
        return !!(t && t !== document.body && t !== canvas && t !== window && t !== document &&
                  (t.tagName === 'INPUT' || t.tagName === 'TEXTAREA' || t.tagName === 'SELECT' || t.isContentEditable));
      };
      // KeyboardEvent.code (the physical key) -> the engine's Key (names quoted: the
      // Closure Compiler keeps quoted names as they are).
      var keys = {'ArrowLeft': 0, 'ArrowRight': 1, 'ArrowUp': 2, 'ArrowDown': 3, 'Space': 4, 'Enter': 5, 'NumpadEnter': 5,
                  'Escape': 6, 'Backspace': 7, 'Tab': 8, 'Delete': 9, 'KeyW': 10, 'KeyA': 11, 'KeyS': 12, 'KeyD': 13,
                  'Home': 14, 'End': 15, 'F1': 16};
      window.addEventListener('keydown', function(e) {
        if (typing(e)) return;
        HW.gesture();
        var k = keys[e.code];
        if (k !== undefined) {
          if (!e.repeat) HW.events.push([1, k, 0, 0, e.timeStamp]);
          e.preventDefault();
        }
        if (e.key && e.key.length === 1 && !e.ctrlKey && !e.metaKey && !e.altKey) HW.text += e.key;
      });
      window.addEventListener('keyup', function(e) {
        var k = keys[e.code];
        if (k === undefined) return;
        HW.events.push([2, k, 0, 0, e.timeStamp]);
        if (!typing(e)) e.preventDefault();
      });
      canvas.addEventListener('mousemove', function(e) {
        var p = toPixels(e.clientX, e.clientY);
        HW.events.push([3, p[0], p[1], 0, e.timeStamp]);
      });
      canvas.addEventListener('mousedown', function(e) {
        if (e.button !== 0) return;
        HW.gesture();
        var p = toPixels(e.clientX, e.clientY);
        HW.events.push([4, p[0], p[1], 0, e.timeStamp]);
      });
      window.addEventListener('mouseup', function(e) {
        if (e.button !== 0) return;
        var p = toPixels(e.clientX, e.clientY);
        HW.events.push([5, p[0], p[1], 0, e.timeStamp]);
      });
      var touch = function(kind) {
        return function(e) {
          // Browsers let sound start from a touch's end (not its start).
          if (kind === 8) HW.gesture();
          for (var i = 0; i < e.changedTouches.length; i++) {
            var t = e.changedTouches[i];
            var slot = HW.fingers.indexOf(t.identifier);
            if (slot < 0 && kind === 6) {
              slot = HW.fingers.indexOf(null);
              if (slot < 0 && HW.fingers.length < 10) slot = HW.fingers.push(null) - 1;
              if (slot >= 0) HW.fingers[slot] = t.identifier;
            }
            if (slot < 0) continue;  // more fingers than the game follows
            var p = toPixels(t.clientX, t.clientY);
            HW.events.push([kind, slot, p[0], p[1], e.timeStamp]);
            if (kind === 8 || kind === 9) HW.fingers[slot] = null;
          }
          // No mouse events synthesised from touches, no scrolling or zooming.
          if (e.cancelable) e.preventDefault();
        };
      };
      canvas.addEventListener('touchstart', touch(6), {passive: false});
      canvas.addEventListener('touchmove', touch(7), {passive: false});
      canvas.addEventListener('touchend', touch(8), {passive: false});
      canvas.addEventListener('touchcancel', touch(9), {passive: false});
      document.addEventListener('visibilitychange', function() {
        HW.hiddenSerial++;
        // A hidden page makes no sound: the output is suspended (the master
        // volume and the page's mute stay as they are) and resumed when the
        // page is shown again, if it ran before; the level's clock stands
        // still meanwhile (no animation frames).
        if (document.hidden) {
          if (HW.audio && HW.audio.state === 'running') {
            HW.suspendedByPage = true;
            HW.audio.suspend();
          }
        } else if (HW.suspendedByPage) {
          HW.suspendedByPage = false;
          if (HW.audio) HW.audio.resume().then(HW.flushSounds, function() {});
        }
        HW.keepAwake();
      });
      // A pad unplugged with a button held lets go of it.
      window.addEventListener('gamepadconnected', function() { HW.padSeen = true; });
      window.addEventListener('gamepaddisconnected', function(e) {
        var down = HW.padDown[e.gamepad.index] || [];
        for (var b = 0; b < down.length; b++) if (down[b]) HW.events.push([2, HW.padKeys[b], 0, 0, e.timeStamp]);
        delete HW.padDown[e.gamepad.index];
      });
      // The page goes: a progress that waits to be stored is sent once more,
      // with keepalive, so the request outlives the page.
      window.addEventListener('pagehide', function() {
        if (typeof _hopsa_web_page_hide === 'function') _hopsa_web_page_hide();
      });

      var AC = window.AudioContext || window.webkitAudioContext;
      if (AC) {
        try {
          HW.audio = new AC({latencyHint: 'interactive'});
          HW.master = HW.audio.createGain();
          HW.master.gain.value = HW.masterVolume;
          HW.master.connect(HW.audio.destination);
        } catch (err) {
          console.warn('No Web Audio: ' + err);
          HW.audio = null;
        }
      }

      // The page reaches the game through window.hopsaGame.send(name, payload)
      // or a window message {hopsaGame: name, payload} from its own origin.
      window.hopsaGame = {
        send: function(name, payload) { HW.inbox.push([String(name), payload == null ? '' : String(payload)]); },
        masterGain: function() { return HW.master ? HW.master.gain.value : null; },
        audioState: function() { return HW.audio ? HW.audio.state : 'none'; },
        outputLatency: function() { return HW.audio && HW.audio.outputLatency !== undefined ? HW.audio.outputLatency : 0; },
        prefetch: function() { HW.prefetch(); },
        plays: function() { return HW.plays.slice(); },
        posted: function() { return HW.posted.slice(); },
        trace: function() { return HW.trace.slice(); },
        loads: function() { return {done: HW.loaded, total: HW.pending}; },
        pendingMessages: function() { return HW.inbox.length; },
        heapBytes: function() { return HEAP8.length; },
        // Checks the next n frames: each drawn once more into a fresh canvas,
        // which must hold the same pixels (the count that differ per frame).
        checkDrawing: function(n) { HW.checkFrames = n; HW.checks = []; },
        drawingChecks: function() { return HW.checks.slice(); },
        audioSuspendedByPage: function() { return !!HW.suspendedByPage; },
        wakeLocked: function() { return !!HW.wakeLock; },
        engineTime: function() { return typeof _hopsa_web_engine_time === 'function' ? _hopsa_web_engine_time() : -1; },
        completedTicks: function() { return typeof _hopsa_web_completed_ticks === 'function' ? _hopsa_web_completed_ticks() : -1; },
        // Where the object of that name is drawn this frame (canvas pixels), for tests:
        // {x, y, w, h, active, frame}, or null when there is none.
        objectRect: function(name) {
          if (typeof _hopsa_web_object_rect !== 'function') return null;
          var p = HW.alloc(String(name)), out = _malloc(24);
          var found = _hopsa_web_object_rect(p, out);
          var f = HEAPF32.subarray(out >> 2, (out >> 2) + 6);
          var r = found ? {x: f[0], y: f[1], w: f[2], h: f[3], active: f[4] === 1, frame: f[5]} : null;
          _free(p);
          _free(out);
          return r;
        }
      };
      HW.loadFirst(Module['hopsaFirstLoads'] || []);
      window.addEventListener('message', function(e) {
        if (e.origin !== window.location.origin) return;  // only the page's own origin speaks to the game
        var d = e.data;
        if (d && typeof d === 'object' && typeof d.hopsaGame === 'string')
          window.hopsaGame.send(d.hopsaGame, d.payload);
      });
    },
    // What the Intro and Home show and play (the manifest's "home" list),
    // loaded from the start, a few at a time: pictures first, in the list's
    // order, then sounds, so Home is ready as soon as the Intro ends.
    loadFirst: function(paths) {
      var m = Module['hopsaAssets'];
      if (!m) return;
      var todo = [];
      paths.forEach(function(p) { if (m.images && m.images[p]) todo.push(['i', HW.asset('images', p)]); });
      paths.forEach(function(p) { if (m.sounds && m.sounds[p]) todo.push(['s', HW.asset('sounds', p)]); });
      var next = function() {
        var t = todo.shift();
        if (!t) return;
        if (t[0] === 's') {
          var s = HW.sounds[t[1]];
          if (!s && HW.audio) {
            s = HW.sounds[t[1]] = {buffer: null, state: 0};
            HW.fetchSound(t[1], s, false);
          }
          var wait = function() { if (s && s.state === 0) setTimeout(wait, 20); else next(); };
          return wait();
        }
        if (HW.prefetched[t[1]]) return next();
        var p = HW.prefetched[t[1]] = {img: new Image(), state: 0};
        p.img.addEventListener('load', function() { p.state = 1; next(); });
        p.img.addEventListener('error', function() { p.state = 2; next(); });
        p.img.decoding = 'async';
        p.img.src = t[1];
      };
      for (var i = 0; i < 4; i++) next();
    },
    // The screen stays on while a level runs (Screen Wake Lock): asked for
    // when a level starts or the page is shown again mid-level, let go when
    // the level's scene ends (the browser lets go itself when the page hides).
    wakeLock: null,
    inLevel: false,
    keepAwake: function() {
      var want = HW.inLevel && !document.hidden;
      if (!want) {
        if (HW.wakeLock) HW.wakeLock.release().catch(function() {});
        HW.wakeLock = null;
        return;
      }
      if (HW.wakeLock || !navigator.wakeLock || HW.askingWake) return;
      HW.askingWake = true;
      navigator.wakeLock.request('screen').then(function(lock) {
        HW.askingWake = false;
        if (!HW.inLevel || document.hidden) return lock.release();
        HW.wakeLock = lock;
        lock.addEventListener('release', function() { if (HW.wakeLock === lock) HW.wakeLock = null; });
      }, function(err) {
        HW.askingWake = false;
        console.info('The screen may dim during the level: ' + err.message);
      });
    },
    // Gamepads (the Gamepad API, standard mapping): their buttons become the
    // engine's Pad* keys, as SDL's game controllers do on the desktop. Read
    // once per frame while a pad is there (a page without one asks every
    // 64th frame: asking costs, and a pad that comes is announced by
    // gamepadconnected); a press is stamped with the pad's own timestamp.
    padKeys: [17, 18, 19, 20, 21, 22, -1, -1, 28, 27, -1, -1, 23, 24, 25, 26],
    padDown: {},
    padSeen: false,
    padTick: 0,
    pollGamepads: function() {
      if (!navigator.getGamepads || (!HW.padSeen && (++HW.padTick & 63) !== 1)) return;
      var pads;
      try { pads = navigator.getGamepads(); } catch (err) { return; }
      HW.padSeen = false;
      for (var i = 0; i < pads.length; i++) {
        var pad = pads[i];
        if (!pad || !pad.connected || pad.mapping !== 'standard') continue;
        HW.padSeen = true;
        var down = HW.padDown[pad.index] || (HW.padDown[pad.index] = []);
        var stamp = pad.timestamp || performance.now();
        for (var b = 0; b < pad.buttons.length && b < HW.padKeys.length; b++) {
          var k = HW.padKeys[b];
          if (k < 0) continue;
          var now = !!(pad.buttons[b] && pad.buttons[b].pressed);
          if (now !== !!down[b]) {
            down[b] = now;
            if (now) HW.gesture();
            HW.events.push([now ? 1 : 2, k, 0, 0, stamp]);
          }
        }
      }
    },
    // Every picture and sound of the manifest not asked for yet, a few at a
    // time, so that later scenes find them ready.
    prefetch: function() {
      var m = Module['hopsaAssets'];
      if (!m || HW.prefetching) return;
      HW.prefetching = true;
      HW.flushSounds();
      var base = Module['hopsaAssetBase'] || '';
      var known = {};
      for (var id in HW.images) if (HW.images[id].img) known[HW.images[id].img.src] = true;
      var todo = [];
      Object.keys(m.images || {}).forEach(function(k) { todo.push(['i', base + m.images[k].url]); });
      Object.keys(m.sounds || {}).forEach(function(k) { todo.push(['s', base + m.sounds[k].url]); });
      var next = function() {
        var t = todo.shift();
        if (!t) return;
        if (t[0] === 's') {
          if (HW.sounds[t[1]]) return next();
          var s = HW.loadSound(t[1], true);
          var wait = function() { if (s.state === 0) setTimeout(wait, 20); else next(); };
          return wait();
        }
        var abs = new URL(t[1], document.baseURI).href;
        if (known[abs] || HW.prefetched[t[1]]) return next();
        var p = HW.prefetched[t[1]] = {img: new Image(), state: 0};
        p.img.onload = function() { p.state = 1; next(); };
        p.img.onerror = function() { p.state = 2; next(); };
        p.img.decoding = 'async';
        p.img.src = t[1];
      };
      for (var i = 0; i < 4; i++) next();
    },
    // Browsers start audio only after a user gesture: the first one resumes it.
    gesture: function() {
      if (HW.audio && HW.audio.state === 'suspended') HW.audio.resume().then(HW.flushSounds, function() {});
      else HW.flushSounds();
    },
    // The canvas's box and the pixel ratio are read again only when they may
    // have changed (the window or the canvas resized) and every 32nd frame,
    // for a page that changes them otherwise (a window taken to another
    // screen): reading the box costs a layout when anything of the page changed.
    sized: false,
    resize: function() {
      var c = HW.canvas;
      var tick = (++HW.layoutTick & 31) === 0;
      if (HW.sized && !tick) return;
      HW.sized = true;
      var dpr = window.devicePixelRatio || 1;
      var cw = c.clientWidth || c.width, ch = c.clientHeight || c.height;
      var w = Math.max(1, Math.round(cw * dpr)), h = Math.max(1, Math.round(ch * dpr));
      if (c.width !== w || c.height !== h || !HW.smooth) {
        // A new size resets the context's state: smoothing, alpha, colour.
        c.width = w;
        c.height = h;
        HW.layoutChanged = true;
        HW.smooth = true;
        HW.ctx.imageSmoothingEnabled = true;
        HW.ctx.imageSmoothingQuality = 'high';
        HW.alpha = 1;
        HW.fill = '';
      }
      HW.dpr = dpr;
      HW.width = c.width;
      HW.height = c.height;
      // Canvas pixels to CSS pixels of the canvas's box (read here, before
      // the frame sets any style, so that no layout is forced mid-frame).
      HW.cssScale = cw > 0 ? cw / c.width : 1 / dpr;
      if (HW.layoutChanged || tick) HW.placeBackdrop();
    },
    // The context's globalAlpha and fillStyle as last set (set only when they change).
    alpha: 1,
    fill: '',
    setAlpha: function(a) {
      if (HW.alpha !== a) HW.ctx.globalAlpha = HW.alpha = a;
    },
    setFill: function(colour) {
      if (HW.fill !== colour) HW.ctx.fillStyle = HW.fill = colour;
    },
    // A backdrop element moves to (x, y) (canvas pixels). One that moves at
    // a steady speed (a scrolling background) is moved by an animation the
    // compositor runs: while each frame's place is the animation's place at
    // that frame's time, the page's style is not touched at all.
    transform: function(x, y, w, flip, k) {
      return flip ? 'translate(' + ((x + w) * k) + 'px,' + (y * k) + 'px) scale(-1,1)'
                  : 'translate(' + (x * k) + 'px,' + (y * k) + 'px)';
    },
    moveLayer: function(l, x, y, w, flip, k) {
      var now = HW.now, near = 0.05;  // canvas pixels
      var same = l.flip === flip && l.w === w && l.k === k;
      var dt = now - l.t;
      if (l.anim && same && Math.abs(l.ax + l.vx * (now - l.at) - x) < near &&
          Math.abs(l.ay + l.vy * (now - l.at) - y) < near) {
        l.x = x;
        l.y = y;
        l.t = now;
        return;
      }
      HW.stopLayer(l);
      var steady = same && dt > 0 && Math.abs(l.x + l.vx * dt - x) < near && Math.abs(l.y + l.vy * dt - y) < near;
      l.vx = dt > 0 ? (x - l.x) / dt : 0;
      l.vy = dt > 0 ? (y - l.y) / dt : 0;
      var from = HW.transform(x, y, w, flip, k);
      l.el.style.transform = from;
      if (steady && (l.vx || l.vy) && l.el.animate) {
        var span = 60000;
        l.anim = l.el.animate([{'transform': from}, {'transform': HW.transform(x + l.vx * span, y + l.vy * span, w, flip, k)}],
                              {'duration': span, 'easing': 'linear'});
        l.anim.startTime = now;
        l.ax = x;
        l.ay = y;
        l.at = now;
      }
      l.x = x;
      l.y = y;
      l.t = now;
      l.flip = flip;
      l.k = k;
    },
    // Ends the animation, the element left where it was last told to be.
    stopLayer: function(l) {
      if (!l.anim) return;
      l.anim.cancel();
      l.anim = null;
      l.el.style.transform = HW.transform(l.x, l.y, l.w, l.flip, l.k);
    },
    // The timestamp of the animation frame being run (performance.now()'s origin), in ms.
    now: 0,  // the frame's time, as hopsa_web_frame_time last read it
    frameTime: function() {
      var t = document.timeline && document.timeline.currentTime;
      return typeof t === 'number' ? t : performance.now();
    },
    // The backdrop lies exactly under the canvas, in the canvas's parent
    // (the canvas is made a positioned element so that it stays on top).
    makeBackdrop: function() {
      var c = HW.canvas;
      if (!c.parentNode) return null;
      var b = document.createElement('div');
      b.setAttribute('aria-hidden', 'true');
      b.style.cssText = 'position:absolute;overflow:hidden;pointer-events:none;contain:strict;display:none;margin:0;padding:0;border:0';
      c.parentNode.insertBefore(b, c);
      if (getComputedStyle(c).position === 'static') c.style.position = 'relative';
      HW.backdrop = b;
      HW.backdropBox = '';
      HW.layoutChanged = true;
      HW.placeBackdrop();
      return b;
    },
    // The canvas's place is read again only after the page's layout may have
    // moved it (a resize of the window or of the canvas).
    layoutChanged: true,
    checkFrames: 0,
    checks: [],
    layoutTick: 0,
    placeBackdrop: function() {
      var b = HW.backdrop, c = HW.canvas;
      if (!b) return;
      HW.layoutChanged = false;
      var left = c.offsetLeft + c.clientLeft, top = c.offsetTop + c.clientTop;
      var key = left + ',' + top + ',' + c.clientWidth + ',' + c.clientHeight;
      if (key === HW.backdropBox) return;
      HW.backdropBox = key;
      b.style.left = left + 'px';
      b.style.top = top + 'px';
      b.style.width = c.clientWidth + 'px';
      b.style.height = c.clientHeight + 'px';
    },
    // A CSS colour; the last one made is kept (fills come in runs of one colour).
    colourKey: [],
    colourText: '',
    colour: function(r, g, b, a) {
      var k = HW.colourKey;
      if (k[0] === r && k[1] === g && k[2] === b && k[3] === a) return HW.colourText;
      var q = function(v) { return Math.round(Math.min(1, Math.max(0, v)) * 255); };
      HW.colourKey = [r, g, b, a];
      return HW.colourText = 'rgba(' + q(r) + ',' + q(g) + ',' + q(b) + ',' + Math.min(1, Math.max(0, a)) + ')';
    },
    font: function(size, bold) {
      return (bold ? 'bold ' : '') + size + 'px "DejaVu Sans", Verdana, Arial, sans-serif';
    },
    // Pictures of texts, by text, size, weight, colour and alignment; the
    // least recently drawn go first once there are more than 128.
    texts: null,
    textPicture: function(text, size, bold, r, g, b, align) {
      var key = size + '|' + bold + '|' + align + '|' + HW.colour(r, g, b, 1) + '|' + text;
      if (!HW.texts) HW.texts = new Map();
      var t = HW.texts.get(key);
      if (t) {
        HW.texts.delete(key);
        HW.texts.set(key, t);
        return t;
      }
      var lines = text.split('\n');
      var m = HW.ctx;
      var font = HW.font(size, bold);
      m.font = font;
      var widest = 0;
      for (var i = 0; i < lines.length; i++) widest = Math.max(widest, m.measureText(lines[i]).width);
      var lh = size * 1.17;
      var pad = Math.ceil(size * 0.35);
      var canvas = document.createElement('canvas');
      canvas.width = Math.max(1, Math.ceil(widest) + 2 * pad);
      canvas.height = Math.max(1, Math.ceil(lh * lines.length) + 2 * pad);
      var x = canvas.getContext('2d');
      x.font = font;
      x.fillStyle = HW.colour(r, g, b, 1);
      x.textBaseline = 'middle';
      x.textAlign = align === 1 ? 'center' : align === 2 ? 'right' : 'left';
      var anchor = align === 1 ? pad + widest / 2 : align === 2 ? pad + widest : pad;
      for (var j = 0; j < lines.length; j++) x.fillText(lines[j], anchor, pad + lh / 2 + j * lh);
      t = {canvas: canvas, anchor: anchor, pad: pad, lines: lh * lines.length};
      if (HW.texts.size >= 128) HW.texts.delete(HW.texts.keys().next().value);
      HW.texts.set(key, t);
      return t;
    },
    // Where a text's picture lands for its box: [x, y] in whole pixels.
    textPlace: function(t, x, y, w, h, align) {
      var dx = align === 1 ? x + w / 2 - t.anchor : align === 2 ? x + w - t.anchor : x - t.anchor;
      return [Math.round(dx), Math.round(y + (h - t.lines) / 2 - t.pad)];
    },
    // ---- the frame's canvas drawing (hopsa_gfx_frame) ----
    last: null,  // the frame drawn before: {f: its numbers, cmds, w, h, serial}
    // The commands of a frame's numbers: where each starts, its kind and
    // length, and its box as [x0, y0, x1, y1]: the whole canvas pixels it
    // may touch (a smoothed edge stays inside the pixels its rectangle
    // crosses).
    commands: function(f) {
      var cmds = [], W = HW.width, H = HW.height;
      for (var i = 0; i < f.length;) {
        var op = f[i], c = {at: i, op: op, n: 0, box: null, text: null, pic: null, px: 0, py: 0};
        var x = 0, y = 0, w = W, h = H;
        if (op === 0) {
          c.n = 5;
        } else if (op === 1) {
          c.n = 12;
          x = f[i + 2]; y = f[i + 3]; w = f[i + 4]; h = f[i + 5];
          if (f[i + 6] !== 0) {
            // Turned about its centre: the box around the turned rectangle.
            var rad = -f[i + 6] * Math.PI / 180, cos = Math.abs(Math.cos(rad)), sin = Math.abs(Math.sin(rad));
            var bw = w * cos + h * sin, bh = w * sin + h * cos;
            x += (w - bw) / 2; y += (h - bh) / 2; w = bw; h = bh;
          }
        } else if (op === 2) {
          c.n = 9;
          x = f[i + 1]; y = f[i + 2]; w = f[i + 3]; h = f[i + 4];
        } else if (op === 3) {
          c.n = 14;
          c.text = HW.textAt(cmds.length, HEAP32[(f.byteOffset >> 2) + i + 1], HEAP32[(f.byteOffset >> 2) + i + 2]);
          var t = c.pic = HW.textPicture(c.text, f[i + 7], f[i + 13], f[i + 8], f[i + 9], f[i + 10], f[i + 12]);
          var at = HW.textPlace(t, f[i + 3], f[i + 4], f[i + 5], f[i + 6], f[i + 12]);
          x = c.px = at[0]; y = c.py = at[1]; w = t.canvas.width; h = t.canvas.height;
        } else {
          break;  // not a command: the rest is left out
        }
        c.box = [Math.max(0, Math.floor(x)), Math.max(0, Math.floor(y)), Math.min(W, Math.ceil(x + w)),
                 Math.min(H, Math.ceil(y + h))];
        cmds.push(c);
        i += c.n;
      }
      return cmds;
    },
    // The text of `length` bytes at `p`, the command at `index` drew last
    // frame: decoded again only when its bytes changed.
    lastTexts: [],
    textAt: function(index, p, length) {
      var bytes = HEAPU8.subarray(p, p + length), t = HW.lastTexts[index];
      if (t && t.bytes.length === length) {
        var same = true;
        for (var j = 0; j < length && same; j++) same = t.bytes[j] === bytes[j];
        if (same) return t.text;
      }
      t = HW.lastTexts[index] = {bytes: bytes.slice(), text: UTF8ToString(p, length)};
      return t.text;
    },
    // Whether two commands draw the same (a text's bytes may lie elsewhere).
    sameCommand: function(fa, a, fb, b) {
      if (a.op !== b.op || a.text !== b.text) return false;
      for (var j = a.op === 3 ? 3 : 1; j < a.n; j++) if (fa[a.at + j] !== fb[b.at + j]) return false;
      return true;
    },
    // Adds a box to the places to draw again, unless one holds it already.
    // A box that overlaps one there much (a picture's place before and after
    // a small move) joins it when the box around both is no larger than the
    // two apart. Returns the place added or grown, null when none was.
    addRect: function(rects, box) {
      if (box[2] <= box[0] || box[3] <= box[1]) return null;
      for (var q = 0; q < rects.length; q++) {
        var r = rects[q];
        if (r[0] <= box[0] && r[1] <= box[1] && box[2] <= r[2] && box[3] <= r[3]) return null;
        var u = [Math.min(r[0], box[0]), Math.min(r[1], box[1]), Math.max(r[2], box[2]), Math.max(r[3], box[3])];
        if (HW.area(u) <= HW.area(r) + HW.area(box)) {
          rects.splice(q, 1);
          return HW.addRect(rects, u) || u;
        }
      }
      rects.push(box);
      return box;
    },
    area: function(r) { return (r[2] - r[0]) * (r[3] - r[1]); },
    overlap: function(a, b) { return a[0] < b[2] && b[0] < a[2] && a[1] < b[3] && b[1] < a[3]; },
    // Clears the rectangles (the frame's first command) and draws the
    // commands marked in `redraw`, or all of them.
    play: function(cmds, f, rects, redraw) {
      var c = HW.ctx;
      for (var k = 0; k < cmds.length; k++) {
        var d = cmds[k], i = d.at;
        if (redraw && !redraw[k] && d.op !== 0) continue;
        if (d.op === 0) {
          // The clear: transparent (the backdrop shows through) or a colour.
          HW.setAlpha(1);
          if (!f[i + 1]) HW.setFill(HW.colour(f[i + 2], f[i + 3], f[i + 4], 1));
          for (var q = 0; q < rects.length; q++) {
            var a = rects[q];
            if (f[i + 1]) c.clearRect(a[0], a[1], a[2] - a[0], a[3] - a[1]);
            else c.fillRect(a[0], a[1], a[2] - a[0], a[3] - a[1]);
          }
        } else if (d.op === 1) {
          HW.drawSprite(f[i + 1], f[i + 2], f[i + 3], f[i + 4], f[i + 5], f[i + 6], f[i + 7], f[i + 8], f[i + 9],
                        f[i + 10], f[i + 11]);
        } else if (d.op === 2) {
          HW.setAlpha(1);
          HW.setFill(HW.colour(f[i + 5], f[i + 6], f[i + 7], f[i + 8]));
          c.fillRect(f[i + 1], f[i + 2], f[i + 3], f[i + 4]);
        } else if (d.pic) {
          // Text: drawn from a picture of it made once (HW.textPicture): setting
          // a font and filling text anew every frame costs more than the rest of a frame.
          HW.setAlpha(Math.min(1, f[i + 11]));
          c.drawImage(d.pic.canvas, d.px, d.py);
        }
      }
    },
    // Sprite `id`'s picture in the rectangle; nothing while it loads, its
    // place marked when it cannot be loaded.
    drawSprite: function(id, x, y, w, h, rot, r, g, b, a, flip) {
      var e = HW.images[id], c = HW.ctx;
      if (!e || e.state === 0) return;
      if (e.state === 2) {
        HW.setAlpha(1);
        HW.setFill(HW.colour(1, 0, 1, a));
        c.fillRect(x, y, w, h);
        return;
      }
      var src = (r >= 0.999 && g >= 0.999 && b >= 0.999) ? e.img : HW.tinted(e, r, g, b);
      HW.setAlpha(Math.min(1, a));
      if (rot === 0 && !flip) {
        c.drawImage(src, x, y, w, h);
      } else {
        // The engine's degrees turn counter-clockwise (y up): clockwise on screen is negative.
        c.translate(x + w / 2, y + h / 2);
        if (rot !== 0) c.rotate(-rot * Math.PI / 180);
        if (flip) c.scale(-1, 1);
        c.drawImage(src, -w / 2, -h / 2, w, h);
        c.setTransform(1, 0, 0, 1, 0, 0);
      }
    },
    check: function(cmds, f) {
      var main = HW.ctx, alpha = HW.alpha, fill = HW.fill;
      var canvas = document.createElement('canvas');
      canvas.width = HW.width;
      canvas.height = HW.height;
      var fresh = HW.ctx = canvas.getContext('2d', {alpha: true});
      fresh.imageSmoothingEnabled = true;
      fresh.imageSmoothingQuality = 'high';
      HW.alpha = 1;
      HW.fill = '';
      HW.play(cmds, f, [[0, 0, HW.width, HW.height]], null);
      HW.ctx = main;
      HW.alpha = alpha;
      HW.fill = fill;
      HW.checkFrames--;
      var a = main.getImageData(0, 0, HW.width, HW.height).data;
      var b = fresh.getImageData(0, 0, HW.width, HW.height).data;
      var differing = 0;
      for (var i = 0; i < a.length; i++)
        if (a[i] !== b[i]) {
          differing++;
          i += 3 - i % 4;
        }
      HW.checks.push(differing);
    },
    // A copy of the picture multiplied by a colour (kept, a few per picture).
    tinted: function(e, r, g, b) {
      // The colour drawn last, without making its key.
      if (e.last && e.lr === r && e.lg === g && e.lb === b) return e.last;
      var key = ((r * 255) | 0) + ',' + ((g * 255) | 0) + ',' + ((b * 255) | 0);
      var c = e.tinted.get(key);
      e.lr = r;
      e.lg = g;
      e.lb = b;
      if (c) return e.last = c;
      if (e.tinted.size >= 8) e.tinted.delete(e.tinted.keys().next().value);
      var img = e.img;
      c = document.createElement('canvas');
      c.width = img.naturalWidth;
      c.height = img.naturalHeight;
      var x = c.getContext('2d');
      x.drawImage(img, 0, 0);
      x.globalCompositeOperation = 'multiply';
      x.fillStyle = HW.colour(r, g, b, 1);
      x.fillRect(0, 0, c.width, c.height);
      x.globalCompositeOperation = 'destination-in';
      x.drawImage(img, 0, 0);
      e.tinted.set(key, c);
      return e.last = c;
    },
    startVoice: function(v, buffer, volume, loop, delay) {
      var src = HW.audio.createBufferSource();
      src.buffer = buffer;
      src.loop = !!loop;
      var gain = HW.audio.createGain();
      gain.gain.value = volume;
      src.connect(gain);
      gain.connect(HW.master);
      HW.voices[v] = {src: src, gain: gain};
      src.onended = function() {
        gain.disconnect();
        if (HW.voices[v] && HW.voices[v].src === src) delete HW.voices[v];
      };
      // A sound due later starts on the audio clock, not at the next frame.
      if (delay > 0) src.start(HW.audio.currentTime + delay);
      else src.start();
    },
    // Sounds the game asked for before any sound can be heard (the context
    // waits for a gesture): fetched at the first gesture or when the page
    // starts loading the rest, so they do not hold up the first scene.
    deferredSounds: [],
    flushSounds: function() {
      var list = HW.deferredSounds;
      HW.deferredSounds = [];
      list.forEach(function(u) { HW.fetchSound(u, HW.sounds[u], false); });
    },
    loadSound: function(url, background) {
      var s = HW.sounds[url];
      if (s) return s;
      s = HW.sounds[url] = {buffer: null, state: 0};
      if (!HW.audio) {
        s.state = 2;
        return s;
      }
      if (background && HW.audio.state !== 'running' && !HW.prefetching) {
        HW.deferredSounds.push(url);
        return s;
      }
      HW.fetchSound(url, s, !background);
      return s;
    },
    fetchSound: function(url, s, count) {
      if (count) HW.startLoad();
      fetch(url).then(function(r) {
        if (!r.ok) throw new Error('HTTP ' + r.status);
        return r.arrayBuffer();
      }).then(function(data) {
        return new Promise(function(ok, fail) { HW.audio.decodeAudioData(data, ok, fail); });
      }).then(function(buffer) {
        s.buffer = buffer;
        s.state = 1;
        if (count) HW.endLoad();
        var waiting = s.waiting || [];
        s.waiting = null;
        waiting.forEach(function(f) { f(); });
      }, function(err) {
        s.state = 2;
        console.warn('Cannot load sound ' + url + ': ' + err);
        if (count) HW.endLoad();
      });
    }
  },

  // ---- backend ----
  hopsa_web_init__deps: ['$HW'],
  hopsa_web_init: function() { HW.init(); },

  // The timestamp of the animation frame being run (performance.now()'s origin), in ms.
  hopsa_web_frame_time: function() { return HW.now = HW.frameTime(); },
  hopsa_web_hidden_serial: function() { return HW.hiddenSerial; },

  // Brings the canvas to its element's size in device pixels; writes the size.
  hopsa_web_resize: function(outW, outH) {
    HW.resize();
    HEAPF32[outW >> 2] = HW.width;
    HEAPF32[outH >> 2] = HW.height;
  },

  // Up to `max` input events as 5 doubles each; returns how many were written.
  hopsa_web_poll_events: function(buf, max) {
    HW.pollGamepads();
    var n = Math.min(max, HW.events.length);
    var base = buf >> 3;
    for (var i = 0; i < n; i++) {
      var e = HW.events[i];
      for (var j = 0; j < 5; j++) HEAPF64[base + i * 5 + j] = e[j];
    }
    HW.events.splice(0, n);
    return n;
  },
  // The characters typed since the last call (malloc'd, or 0 when none).
  hopsa_web_take_text: function() {
    if (!HW.text) return 0;
    var p = HW.alloc(HW.text);
    HW.text = '';
    return p;
  },
  // Which scene runs: for the page and its tests.
  hopsa_web_scene: function(name) {
    var n = UTF8ToString(name);
    Module['hopsaScene'] = n;
    HW.inLevel = n === 'Level';
    HW.keepAwake();
    window.dispatchEvent(new CustomEvent('hopsa-scene', {detail: n}));
  },
  // Frame marks on the page's performance timeline ("hopsa-frame" measures),
  // only when the page asks for them (Module.hopsaMeasureFrames = true).
  hopsa_web_frame_begin: function() {
    if (Module['hopsaMeasureFrames']) performance.mark('hopsa-frame-start');
  },
  hopsa_web_frame_end: function() {
    if (Module['hopsaMeasureFrames']) performance.measure('hopsa-frame', 'hopsa-frame-start');
    // A page (or a test) that follows the game frame by frame: called after each frame is drawn.
    if (Module['hopsaOnFrame']) Module['hopsaOnFrame']();
  },
  hopsa_web_first_frame: function() {
    Module['hopsaFirstFrame'] = performance.now();
    window.dispatchEvent(new CustomEvent('hopsa-first-frame'));
  },
  // One line of the game's trace (JSON), kept for the page (?trace).
  hopsa_web_trace: function(line) {
    HW.trace.push(UTF8ToString(line));
    if (HW.trace.length > 50000) HW.trace.shift();
  },
  hopsa_web_log: function(level, text) {
    var t = UTF8ToString(text);
    if (level === 2) console.error(t);
    else if (level === 1) console.warn(t);
    else console.log(t);
  },
  // The page's URL query as "key=value" lines (values URL-decoded).
  hopsa_web_query: function() {
    var out = [];
    new URLSearchParams(window.location.search).forEach(function(v, k) { out.push(k + '=' + v); });
    return HW.alloc(out.join('\n'));
  },

  // ---- drawing (Canvas 2D) ----
  hopsa_gfx_known: function(id) { return HW.images[id] ? 1 : 0; },
  // 1 when sprite `id`'s picture cannot be loaded.
  hopsa_gfx_failed: function(id) { return HW.images[id] && HW.images[id].state === 2 ? 1 : 0; },
  // Starts loading the picture of sprite `id` (resource path `path`).
  hopsa_gfx_register: function(id, path) {
    var p = UTF8ToString(path);
    var url = HW.asset('images', p);
    var e = HW.images[id] = {img: null, state: 0, tinted: new Map()};
    if (!url) {
      e.state = 2;
      console.warn('No picture for ' + p + ' in the asset manifest');
      return;
    }
    var pre = HW.prefetched[url];
    if (pre && pre.state === 1) {
      e.img = pre.img;
      e.state = 1;
      return;
    }
    var img = pre ? pre.img : new Image();
    e.img = img;
    HW.startLoad();
    img.onload = function() { e.state = 1; HW.loadedSerial++; HW.endLoad(); };
    img.onerror = function() { e.state = 2; HW.loadedSerial++; console.warn('Cannot load picture ' + url); HW.endLoad(); };
    if (!pre) {
      img.decoding = 'async';
      img.src = url;
    }
  },
  hopsa_gfx_loaded_serial: function() { return HW.loadedSerial; },
  // The canvas's part of a frame (see WebJs.h), compared command by command
  // with the frame drawn before: only the places where the two differ are
  // cleared and drawn again. Nothing is clipped (a clipped picture's pixels
  // are not quite those it gives unclipped): every command that touches such
  // a place is drawn again whole, its own place joining the cleared ones, so
  // that each pixel ends as the whole frame drawn afresh would leave it.
  hopsa_gfx_frame: function(ptr, count) {
    var f = HEAPF32.subarray(ptr >> 2, (ptr >> 2) + count);
    var cmds = HW.commands(f);
    var last = HW.last, W = HW.width, H = HW.height;
    var full = !last || last.w !== W || last.h !== H || last.serial !== HW.loadedSerial;
    var rects = [], redraw = [];
    for (var i = 0; !full && i < Math.max(cmds.length, last.cmds.length); i++) {
      var a = last.cmds[i], b = cmds[i];
      if (a && b && HW.sameCommand(last.f, a, f, b)) continue;
      // A changed clear changes the whole canvas.
      full = (a && a.op === 0) || (b && b.op === 0);
      if (a) HW.addRect(rects, a.box);
      if (b) HW.addRect(rects, b.box);
    }
    // Every command touching a place is drawn again, its own box joining the
    // places. (Boxes are not joined into the box around them when that is
    // larger: a thin line across the screen would pull in all it crosses.)
    for (var todo = full ? [] : rects.slice(); todo.length && rects.length < 96;) {
      var p = todo.pop();
      for (var k = 1; k < cmds.length; k++)
        if (!redraw[k] && HW.overlap(cmds[k].box, p)) {
          redraw[k] = true;
          var added = HW.addRect(rects, cmds[k].box);
          if (added) todo.push(added);
        }
    }
    var area = 0;
    for (k = 0; k < rects.length; k++) area += HW.area(rects[k]);
    if (full || area > W * H / 2 || rects.length >= 96) {
      rects = [[0, 0, W, H]];
      redraw = null;
    }
    if (rects.length) HW.play(cmds, f, rects, redraw);
    HW.last = {f: f.slice(), cmds: cmds, w: W, h: H, serial: HW.loadedSerial};
    // While the page checks the drawing (hopsaGame.checkDrawing) the frame is
    // drawn once more, whole, into a fresh canvas and the two are compared.
    if (HW.checkFrames) HW.check(cmds, f);
  },
  // Backdrop element `index` shows sprite `id`'s picture in the rectangle
  // (canvas pixels) at `alpha`, mirrored with `flip`; only what changed since
  // the last frame is set, and a move is a transform (the compositor's work).
  // A picture in its colour is an element of its own: the picture itself
  // (img) when white, else a canvas holding the tinted copy.
  hopsa_gfx_backdrop: function(index, z, id, x, y, w, h, alpha, flip, r, g, b) {
    var e = HW.images[id];
    if (!e || !e.img || e.state === 2) return 2;
    var bd = HW.backdrop || HW.makeBackdrop();
    if (!bd) return 2;
    var white = r >= 0.999 && g >= 0.999 && b >= 0.999;
    if (!white && e.state !== 1) return 1;  // its tinted copy waits for the picture
    var l = HW.layers[index];
    var kind = white ? 'img' : 'canvas';
    if (!l || l.kind !== kind) {
      var made = document.createElement(kind);
      if (white) {
        made.alt = '';
        made.decoding = 'sync';
      }
      made.style.cssText = 'position:absolute;left:0;top:0;transform-origin:0 0;will-change:transform,opacity;' +
                           'max-width:none;margin:0;padding:0;border:0;display:none';
      if (l) {
        HW.stopLayer(l);
        bd.replaceChild(made, l.el);
      }
      else bd.appendChild(made);
      l = HW.layers[index] = {el: made, kind: kind, src: '', x: NaN, y: NaN, w: NaN, h: NaN, a: NaN, flip: -1, shown: false,
                               k: 0, t: 0, vx: 0, vy: 0, anim: null, ax: 0, ay: 0, at: 0};
    }
    var el = l.el, st = el.style;
    // (The picture's own address is read only when it changes: reading it costs.)
    var src = white ? id : id + ':' + HW.colour(r, g, b, 1);
    if (l.src !== src) {
      if (white) {
        el.src = e.img.src;
      } else {
        var copy = HW.tinted(e, r, g, b);
        el.width = copy.width;
        el.height = copy.height;
        var cx = el.getContext('2d');
        cx.clearRect(0, 0, el.width, el.height);
        cx.drawImage(copy, 0, 0);
      }
      l.src = src;
    }
    var k = HW.cssScale;
    if (l.w !== w || l.h !== h) {
      st.width = (w * k) + 'px';
      st.height = (h * k) + 'px';
    }
    if (l.x !== x || l.y !== y || l.flip !== flip || l.w !== w || l.k !== k) HW.moveLayer(l, x, y, w, flip, k);
    l.w = w;
    l.h = h;
    var a = Math.min(1, alpha);
    if (l.a !== a) { st.opacity = String(a); l.a = a; }
    if (l.z !== z) { st.zIndex = String(z); l.z = z; }
    if (!l.shown) { st.display = 'block'; l.shown = true; }
    return 1;
  },
  hopsa_gfx_backdrop_hide: function(index) {
    var l = HW.layers[index];
    if (!l) return;
    if (l.shown) { l.el.style.display = 'none'; l.shown = false; }
    HW.stopLayer(l);
  },
  hopsa_gfx_backdrop_end__deps: ['hopsa_gfx_backdrop_hide'],
  hopsa_gfx_backdrop_end: function(count, on, r, g, b) {
    for (var i = count; i < HW.layers.length; i++) _hopsa_gfx_backdrop_hide(i);
    var bd = HW.backdrop;
    if (!on) {
      if (bd && bd.style.display !== 'none') bd.style.display = 'none';
      return;
    }
    bd = bd || HW.makeBackdrop();
    if (!bd) return;
    var colour = HW.colour(r, g, b, 1);
    if (HW.backdropColour !== colour) { bd.style.background = colour; HW.backdropColour = colour; }
    if (bd.style.display !== 'block') bd.style.display = 'block';
  },
  hopsa_gfx_measure: function(text, size, bold, outW, outH) {
    var c = HW.ctx;
    var lines = UTF8ToString(text).split('\n');
    c.font = HW.font(size, bold);
    var w = 0;
    for (var i = 0; i < lines.length; i++) w = Math.max(w, c.measureText(lines[i]).width);
    HEAPF32[outW >> 2] = Math.ceil(w);
    HEAPF32[outH >> 2] = Math.ceil(size * 1.17) * lines.length;
  },

  // ---- sound (Web Audio) ----
  hopsa_audio_available: function() { return HW.audio ? 1 : 0; },
  // Loads the clip's sound (decoded once per file) so a later play is ready.
  hopsa_audio_register: function(id, path) {
    var p = UTF8ToString(path);
    var url = HW.asset('sounds', p);
    if (!url) {
      console.warn('No sound for ' + p + ' in the asset manifest');
      return 0;
    }
    HW.clipUrl[id] = url;
    HW.loadSound(url, true);  // sounds never hold up the picture: the page does not wait for them
    return 1;
  },
  hopsa_audio_known: function(id) { return HW.clipUrl[id] ? 1 : 0; },
  // Starts clip `id` now; returns a voice handle, 0 when it cannot play (yet).
  hopsa_audio_play__deps: ['$HW', 'hopsa_audio_play_in'],
  hopsa_audio_play: function(id, volume, loop) { return _hopsa_audio_play_in(id, volume, loop, 0); },
  hopsa_audio_play_in: function(id, volume, loop, delay) {
    var url = HW.clipUrl[id];
    // What the game asked to play, whether or not it could sound (the page's tests read it).
    HW.plays.push(url || ('clip ' + id));
    if (HW.plays.length > 200) HW.plays.shift();
    var s = url && HW.sounds[url];
    if (!s || !HW.audio || s.state === 2) return 0;
    // Until the first gesture the context is silent; a sound started then
    // would sound at the first click, out of place. Music (looped) waits for it.
    if (!loop && (s.state !== 1 || HW.audio.state !== 'running')) return 0;
    var v = HW.nextVoice++;
    if (s.state !== 1) {
      // Music whose file is still loading starts when it is decoded, unless stopped meanwhile.
      HW.voices[v] = {src: null, gain: null, volume: volume};
      s.waiting = (s.waiting || []).concat([function() {
        var w = HW.voices[v];
        if (w && !w.src) HW.startVoice(v, s.buffer, w.volume, true);
      }]);
      return v;
    }
    HW.startVoice(v, s.buffer, volume, loop, delay);
    return v;
  },
  hopsa_audio_stop: function(v) {
    var voice = HW.voices[v];
    if (!voice) return;
    if (voice.src) {
      try { voice.src.stop(); } catch (err) {}
      voice.gain.disconnect();
    }
    delete HW.voices[v];
  },
  hopsa_audio_volume: function(v, volume) {
    var voice = HW.voices[v];
    if (!voice) return;
    if (voice.gain) voice.gain.gain.value = volume;
    else voice.volume = volume;
  },
  hopsa_audio_master: function(volume) {
    HW.masterVolume = volume;
    if (HW.master) HW.master.gain.value = volume;
  },
  // Seconds between a sound started and its reaching the speaker, as the browser reports it.
  hopsa_audio_output_latency: function() {
    if (!HW.audio) return 0;
    var l = HW.audio.outputLatency;
    return (typeof l === 'number' ? l : 0) + (HW.audio.baseLatency || 0);
  },

  // ---- HTTP POST (fetch) ----
  hopsa_http_post: function(id, url, body, bodyLen, headerName, headerValue, timeoutMs, maxBytes, keepalive) {
    var u = UTF8ToString(url);
    var data = HEAPU8.slice(body, body + bodyLen);
    var headers = {};
    var hn = UTF8ToString(headerName);
    if (hn) headers[hn] = UTF8ToString(headerValue);
    var done = function(transport, status, error, bytes) {
      HW.finished.push({id: id, transport: transport, status: status, error: error, body: bytes || new Uint8Array(0)});
    };
    var abort = typeof AbortController !== 'undefined' ? new AbortController() : null;
    var timedOut = false;
    // 0: no limit of its own (the caller keeps its own deadline), as on the desktop.
    var timer = timeoutMs > 0 ? setTimeout(function() {
      timedOut = true;
      if (abort) abort.abort();
    }, timeoutMs) : 0;
    var status = 0, statusText = '';
    try { HW.posted.push(new URL(u, window.location.href).href); } catch (err) { HW.posted.push(u); }
    if (HW.posted.length > 64) HW.posted.shift();
    fetch(u, {method: 'POST', body: data, headers: headers, signal: abort ? abort.signal : undefined,
              credentials: 'same-origin', cache: 'no-store', keepalive: !!keepalive})
      .then(function(r) {
        status = r.status;
        statusText = r.statusText;
        var len = Number(r.headers.get('Content-Length') || 0);
        if (len > maxBytes) throw new Error('answer too large');
        return r.arrayBuffer();
      })
      .then(function(buf) {
        clearTimeout(timer);
        if (buf.byteLength > maxBytes) {
          done(1, 0, 'answer too large (over ' + maxBytes + ' bytes)', null);
          return;
        }
        var ok = status >= 200 && status < 300;
        done(0, status, ok ? '' : ('HTTP ' + status + (statusText ? ' ' + statusText : '')), new Uint8Array(buf));
      }, function(err) {
        clearTimeout(timer);
        done(1, 0, timedOut ? 'timeout after ' + timeoutMs + ' ms' : String(err && err.message || err), null);
      });
  },
  // One finished transfer: fills the out fields and returns its id, or 0 when none.
  // `outError` and `outBody` get malloc'd copies the caller frees.
  hopsa_http_take: function(outTransport, outStatus, outError, outBody, outBodyLen) {
    var f = HW.finished.shift();
    if (!f) return 0;
    HEAP32[outTransport >> 2] = f.transport;
    HEAP32[outStatus >> 2] = f.status;
    HEAP32[outError >> 2] = HW.alloc(f.error);
    HEAP32[outBody >> 2] = HW.allocBytes(f.body);
    HEAP32[outBodyLen >> 2] = f.body.length;
    return f.id;
  },

  // ---- preferences (localStorage) ----
  // Returns a malloc'd value, or 0 when the key is absent (or storage is off).
  hopsa_prefs_get: function(key) {
    try {
      var v = window.localStorage.getItem(UTF8ToString(key));
      return v === null ? 0 : HW.alloc(v);
    } catch (err) {
      return 0;
    }
  },
  // 1 when stored, 0 when the browser refused (full, or storage switched off).
  hopsa_prefs_set: function(key, value) {
    try {
      window.localStorage.setItem(UTF8ToString(key), UTF8ToString(value));
      return 1;
    } catch (err) {
      return 0;
    }
  },
  hopsa_prefs_delete: function(key) {
    try { window.localStorage.removeItem(UTF8ToString(key)); } catch (err) {}
  },
  // Removes every key that starts with `prefix`.
  hopsa_prefs_clear: function(prefix) {
    var p = UTF8ToString(prefix);
    try {
      var s = window.localStorage;
      for (var i = s.length - 1; i >= 0; i--) {
        var k = s.key(i);
        if (k !== null && k.indexOf(p) === 0) s.removeItem(k);
      }
    } catch (err) {}
  },

  // ---- gzip (window.hopsaGzip: fflate's gzip parts, linked in by scripts/build-web) ----
  hopsa_gzip_available: function() { return window['hopsaGzip'] ? 1 : 0; },
  // 1 with a malloc'd result in *outPtr / *outLen; 0 when it cannot be done.
  hopsa_gzip: function(data, len, outPtr, outLen) {
    var z = window['hopsaGzip'];
    if (!z) return 0;
    try {
      var packed = z['gzip'](HEAPU8.slice(data, data + len));
      HEAP32[outPtr >> 2] = HW.allocBytes(packed);
      HEAP32[outLen >> 2] = packed.length;
      return 1;
    } catch (err) {
      return 0;
    }
  },
  // Inflates a whole gzip stream; 0 when it is not one or holds more than maxBytes.
  hopsa_gunzip: function(data, len, maxBytes, outPtr, outLen) {
    var z = window['hopsaGzip'];
    if (!z) return 0;
    var out = z['gunzip'](HEAPU8.slice(data, data + len), maxBytes);
    if (!out) return 0;
    HEAP32[outPtr >> 2] = HW.allocBytes(out);
    HEAP32[outLen >> 2] = out.length;
    return 1;
  },

  // ---- opening a web address ----
  hopsa_open_url: function(url) {
    var u = UTF8ToString(url);
    // Only web addresses: no javascript: or data: pages opened from game data.
    if (!/^https?:\/\//i.test(u)) {
      console.warn('Refused to open ' + u);
      return;
    }
    window.open(u, '_blank', 'noopener');
  },

  // ---- the host page ----
  hopsa_page_available: function() {
    return (window.hopsaHost || window.parent !== window) ? 1 : 0;
  },
  hopsa_page_send: function(name, payload) {
    var n = UTF8ToString(name), p = UTF8ToString(payload);
    var host = window.hopsaHost;
    if (host && typeof host.fromGame === 'function') host.fromGame(n, p);
    else if (window.parent !== window) window.parent.postMessage({hopsaPage: n, payload: p}, window.location.origin);
  },
  // The page's answer (malloc'd), or 0 when it has none.
  hopsa_page_query: function(name) {
    var host = window.hopsaHost;
    if (!host || typeof host.query !== 'function') return 0;
    var v;
    try {
      v = host.query(UTF8ToString(name));
    } catch (err) {
      console.warn('The page failed to answer ' + UTF8ToString(name) + ': ' + err);
      return 0;
    }
    return v === null || v === undefined ? 0 : HW.alloc(String(v));
  },
  // One message from the page: malloc'd name and payload, 1; 0 when none waits.
  hopsa_page_take: function(outName, outPayload) {
    var m = HW.inbox.shift();
    if (!m) return 0;
    HEAP32[outName >> 2] = HW.alloc(m[0]);
    HEAP32[outPayload >> 2] = HW.alloc(m[1]);
    return 1;
  },

  // 1 when the system asks for reduced motion (the prefers-reduced-motion
  // media query), 0 when it does not or the browser cannot tell.
  hopsa_web_prefers_reduced_motion: function() {
    try {
      return window.matchMedia && window.matchMedia('(prefers-reduced-motion: reduce)').matches ? 1 : 0;
    } catch (err) {
      return 0;
    }
  },

  // 1 when the page's primary pointer is a finger (the pointer: coarse media
  // query: phones and tablets), 0 when it is a mouse or the browser cannot tell.
  hopsa_web_coarse_pointer: function() {
    try {
      return window.matchMedia && window.matchMedia('(pointer: coarse)').matches ? 1 : 0;
    } catch (err) {
      return 0;
    }
  }
};

autoAddDeps(LibraryHopsaWeb, '$HW');
mergeInto(LibraryManager.library, LibraryHopsaWeb);
