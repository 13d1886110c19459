// Names the Closure Compiler must keep when it shrinks hopsa.js (scripts/build-web
// links with --closure 1): properties that cross from the game's script to the
// page, its tests, the asset manifest (JSON) or browser
// features newer than the compiler's own lists. Closure renames every property
// it finds in no list, so a name the page or a test reads from the game's
// objects (window.hopsaGame.*, window.hopsaHost.*, the manifest's fields, an
// option object a browser reads) belongs here.
/** @externs */

/** @const */
var hopsaNames = {};

// The page bridge: window.hopsaHost (the page) and window.hopsaGame (the game).
hopsaNames.hopsaHost;
hopsaNames.hopsaGame;
hopsaNames.query;
hopsaNames.fromGame;
hopsaNames.send;
hopsaNames.payload;
hopsaNames.masterGain;
hopsaNames.audioState;
hopsaNames.outputLatency;
hopsaNames.baseLatency;
hopsaNames.prefetch;
hopsaNames.plays;
hopsaNames.posted;
hopsaNames.trace;
hopsaNames.loads;
hopsaNames.done;
hopsaNames.total;
hopsaNames.pendingMessages;
hopsaNames.heapBytes;
hopsaNames.completedTicks;
hopsaNames.engineTime;
hopsaNames.objectRect;
hopsaNames.x;
hopsaNames.y;
hopsaNames.w;
hopsaNames.h;
hopsaNames.active;
hopsaNames.frame;
hopsaNames.suspended;
hopsaNames.wakeLocked;
hopsaNames.audioSuspendedByPage;
hopsaNames.checkDrawing;
hopsaNames.drawingChecks;
hopsaNames.gamepad;
hopsaNames.gamepads;
hopsaNames.stallMs;

// The asset manifest written by scripts/build-web.
hopsaNames.images;
hopsaNames.sounds;
hopsaNames.url;
hopsaNames.bytes;
hopsaNames.home;


// Option objects and browser features the compiler may not know.
hopsaNames.latencyHint;
hopsaNames.alpha;
hopsaNames.passive;
hopsaNames.decoding;
hopsaNames.imageSmoothingQuality;
hopsaNames.timeline;
hopsaNames.wakeLock;
hopsaNames.request;
hopsaNames.release;
hopsaNames.getGamepads;
hopsaNames.buttons;
hopsaNames.pressed;
hopsaNames.axes;
hopsaNames.mapping;
hopsaNames.connected;
hopsaNames.index;
hopsaNames.timestamp;
hopsaNames.keepalive;
