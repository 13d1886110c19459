// The browser side of the web backend: Canvas 2D drawing, Web Audio, input
// events, fetch, localStorage, gzip through pako, window.open and the host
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
      HW.ctx = canvas.getContext('2d', {alpha: false});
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
      // KeyboardEvent.code (the physical key) -> the engine's Key.
      var keys = {ArrowLeft: 0, ArrowRight: 1, ArrowUp: 2, ArrowDown: 3, Space: 4, Enter: 5, NumpadEnter: 5,
                  Escape: 6, Backspace: 7, Tab: 8, Delete: 9, KeyW: 10, KeyA: 11, KeyS: 12, KeyD: 13,
                  Home: 14, End: 15, F1: 16};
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
      document.addEventListener('visibilitychange', function() { HW.hiddenSerial++; });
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
      window.addEventListener('message', function(e) {
        if (e.origin !== window.location.origin) return;  // only the page's own origin speaks to the game
        var d = e.data;
        if (d && typeof d === 'object' && typeof d.hopsaGame === 'string')
          window.hopsaGame.send(d.hopsaGame, d.payload);
      });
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
    resize: function() {
      var c = HW.canvas;
      var dpr = window.devicePixelRatio || 1;
      var cw = c.clientWidth || c.width, ch = c.clientHeight || c.height;
      var w = Math.max(1, Math.round(cw * dpr)), h = Math.max(1, Math.round(ch * dpr));
      if (c.width !== w || c.height !== h) {
        c.width = w;
        c.height = h;
      }
      HW.dpr = dpr;
      HW.width = c.width;
      HW.height = c.height;
      HW.ctx.imageSmoothingEnabled = true;
      HW.ctx.imageSmoothingQuality = 'high';
    },
    colour: function(r, g, b, a) {
      var q = function(v) { return Math.round(Math.min(1, Math.max(0, v)) * 255); };
      return 'rgba(' + q(r) + ',' + q(g) + ',' + q(b) + ',' + Math.min(1, Math.max(0, a)) + ')';
    },
    font: function(size, bold) {
      return (bold ? 'bold ' : '') + size + 'px "DejaVu Sans", Verdana, Arial, sans-serif';
    },
    // A copy of the picture multiplied by a colour (kept, a few per picture).
    tinted: function(e, r, g, b) {
      var key = ((r * 255) | 0) + ',' + ((g * 255) | 0) + ',' + ((b * 255) | 0);
      var c = e.tinted.get(key);
      if (c) return c;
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
      return c;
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
  hopsa_web_frame_time: function() {
    var t = document.timeline && document.timeline.currentTime;
    return typeof t === 'number' ? t : performance.now();
  },
  hopsa_web_hidden_serial: function() { return HW.hiddenSerial; },

  // Brings the canvas to its element's size in device pixels; writes the size.
  hopsa_web_resize: function(outW, outH) {
    HW.resize();
    HEAPF32[outW >> 2] = HW.width;
    HEAPF32[outH >> 2] = HW.height;
  },

  // Up to `max` input events as 5 doubles each; returns how many were written.
  hopsa_web_poll_events: function(buf, max) {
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
  hopsa_gfx_clear: function(r, g, b, a) {
    var x = HW.ctx;
    x.setTransform(1, 0, 0, 1, 0, 0);
    x.globalAlpha = 1;
    x.fillStyle = HW.colour(r, g, b, 1);
    x.fillRect(0, 0, HW.width, HW.height);
  },
  hopsa_gfx_known: function(id) { return HW.images[id] ? 1 : 0; },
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
    img.onload = function() { e.state = 1; HW.endLoad(); };
    img.onerror = function() { e.state = 2; console.warn('Cannot load picture ' + url); HW.endLoad(); };
    if (!pre) {
      img.decoding = 'async';
      img.src = url;
    }
  },
  // Draws sprite `id` into the rectangle; returns 0 while its picture is loading,
  // 2 when it cannot be loaded (the caller marks the place), 1 when drawn.
  hopsa_gfx_sprite: function(id, x, y, w, h, rot, r, g, b, a, flip) {
    var e = HW.images[id];
    if (!e || e.state === 0) return 0;
    if (e.state === 2) return 2;
    var c = HW.ctx;
    var src = (r >= 0.999 && g >= 0.999 && b >= 0.999) ? e.img : HW.tinted(e, r, g, b);
    c.globalAlpha = Math.min(1, a);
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
    c.globalAlpha = 1;
    return 1;
  },
  hopsa_gfx_fill: function(x, y, w, h, r, g, b, a) {
    var c = HW.ctx;
    c.fillStyle = HW.colour(r, g, b, a);
    c.fillRect(x, y, w, h);
  },
  // Text inside the box, vertically centred; lines split at '\n'.
  hopsa_gfx_text: function(text, x, y, w, h, size, r, g, b, a, align, bold) {
    var c = HW.ctx;
    var lines = UTF8ToString(text).split('\n');
    c.font = HW.font(size, bold);
    c.fillStyle = HW.colour(r, g, b, a);
    c.textBaseline = 'middle';
    c.textAlign = align === 1 ? 'center' : align === 2 ? 'right' : 'left';
    var tx = align === 1 ? x + w / 2 : align === 2 ? x + w : x;
    var lh = size * 1.17;
    var top = y + (h - lh * lines.length) / 2 + lh / 2;
    for (var i = 0; i < lines.length; i++) c.fillText(lines[i], tx, top + i * lh);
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

  // ---- gzip (pako) ----
  hopsa_gzip_available: function() { return typeof pako !== 'undefined' ? 1 : 0; },
  // 1 with a malloc'd result in *outPtr / *outLen; 0 when it cannot be done.
  hopsa_gzip: function(data, len, outPtr, outLen) {
    if (typeof pako === 'undefined') return 0;
    try {
      var z = pako.gzip(HEAPU8.subarray(data, data + len));
      HEAP32[outPtr >> 2] = HW.allocBytes(z);
      HEAP32[outLen >> 2] = z.length;
      return 1;
    } catch (err) {
      return 0;
    }
  },
  // Inflates a whole gzip stream; 0 when it is not one or holds more than maxBytes.
  hopsa_gunzip: function(data, len, maxBytes, outPtr, outLen) {
    if (typeof pako === 'undefined') return 0;
    var chunks = [], total = 0, tooLarge = false;
    try {
      var inf = new pako.Inflate();
      inf.onData = function(chunk) {
        total += chunk.length;
        if (total > maxBytes) {
          tooLarge = true;
          throw new Error('too large');
        }
        chunks.push(chunk);
      };
      inf.push(HEAPU8.slice(data, data + len), true);
      if (inf.err || !inf.ended) return 0;
    } catch (err) {
      return 0;
    }
    if (tooLarge) return 0;
    var out = new Uint8Array(total), at = 0;
    for (var i = 0; i < chunks.length; i++) {
      out.set(chunks[i], at);
      at += chunks[i].length;
    }
    HEAP32[outPtr >> 2] = HW.allocBytes(out);
    HEAP32[outLen >> 2] = total;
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
