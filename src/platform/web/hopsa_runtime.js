// Two parts of Emscripten's runtime the game replaces with smaller ones of its
// own (linked into the game only): the file calls and the main loop.
//
// The files the game reads in the browser (its JSON, each picture's first
// bytes, the page's portal configuration), served from the data package the
// page fetched (Module.hopsaData) without Emscripten's file system: a table of
// paths and the few C library calls the game makes on it (open, read, seek,
// stat, access, close). Everything is read-only; opening for writing fails.
//
// The package (made by scripts/build-web): a 4-byte little-endian length, a
// JSON index of that length ({"/assets/...": [offset, length]}, offsets from
// the end of the index), then the files' bytes.
var HopsaRuntime = {
  $HF: {
    files: null,  // path -> Uint8Array
    dirs: null,   // every folder holding a file -> 1
    open: {},     // fd -> {data, pos}
    nextFd: 3,
    table: function () {
      if (HF.files) return HF.files;
      HF.files = {};
      HF.dirs = {'/': 1};
      var add = function (path, bytes) {
        HF.files[path] = bytes;
        for (var i = path.lastIndexOf('/'); i > 0; i = path.lastIndexOf('/', i - 1)) HF.dirs[path.slice(0, i)] = 1;
      };
      var pack = Module['hopsaData'];
      if (pack) {
        var b = new Uint8Array(pack);
        var n = (b[0] | b[1] << 8 | b[2] << 16 | b[3] << 24) >>> 0;
        var index = JSON.parse(new TextDecoder().decode(b.subarray(4, 4 + n)));
        for (var path in index) add(path, b.subarray(4 + n + index[path][0], 4 + n + index[path][0] + index[path][1]));
      }
      var config = Module['hopsaPageConfig'];
      if (config) add('/portal-config.json', typeof config === 'string' ? new TextEncoder().encode(config) : new Uint8Array(config));
      return HF.files;
    },
    // A C path as a key of the table: absolute (the folder is always "/"),
    // without "." parts, doubled or trailing slashes.
    path: function (ptr) {
      var p = '/' + UTF8ToString(ptr);
      p = p.replace(/\/(\.\/)+/g, '/').replace(/\/\.$/, '/').replace(/\/+/g, '/');
      return p.length > 1 && p[p.length - 1] === '/' ? p.slice(0, -1) : p;
    },
    // 1 a file, 2 a folder, 0 nothing.
    kind: function (p) {
      return HF.table()[p] ? 1 : HF.dirs[p] ? 2 : 0;
    },
    stat: function (p, data, buf) {
      var k = data ? 1 : HF.kind(p);
      if (!k) return -{{{ cDefine('ENOENT') }}};
      if (!data && k === 1) data = HF.files[p];
      HEAPU8.fill(0, buf, buf + {{{ C_STRUCTS.stat.__size__ }}});
      HEAP32[(buf + {{{ C_STRUCTS.stat.st_mode }}}) >> 2] = k === 1 ? 0x8124 : 0x416d;  // S_IFREG 0444, S_IFDIR 0555
      HEAP32[(buf + {{{ C_STRUCTS.stat.st_nlink }}}) >> 2] = 1;
      HEAP32[(buf + {{{ C_STRUCTS.stat.st_size }}}) >> 2] = data ? data.length : 4096;
      HEAP32[(buf + {{{ C_STRUCTS.stat.st_blksize }}}) >> 2] = 4096;
      return 0;
    }
  },

  __syscall_open__deps: ['$HF'],
  __syscall_open: function (path, flags, varargs) {
    var p = HF.path(path);
    if (flags & 3) return -{{{ cDefine('EACCES') }}};  // written to: the files are read-only
    var k = HF.kind(p);
    if (k !== 1) return k === 2 ? -{{{ cDefine('EISDIR') }}} : -{{{ cDefine('ENOENT') }}};
    var fd = HF.nextFd++;
    HF.open[fd] = {data: HF.files[p], pos: 0};
    return fd;
  },
  __syscall_openat__deps: ['__syscall_open'],
  __syscall_openat: function (dirfd, path, flags, varargs) {
    return ___syscall_open(path, flags, varargs);
  },
  __syscall_stat64__deps: ['$HF'],
  __syscall_stat64: function (path, buf) {
    return HF.stat(HF.path(path), null, buf);
  },
  __syscall_lstat64__deps: ['$HF'],
  __syscall_lstat64: function (path, buf) {
    return HF.stat(HF.path(path), null, buf);
  },
  __syscall_fstat64__deps: ['$HF'],
  __syscall_fstat64: function (fd, buf) {
    var f = HF.open[fd];
    return f ? HF.stat('', f.data, buf) : -{{{ cDefine('EBADF') }}};
  },
  __syscall_faccessat__deps: ['$HF'],
  __syscall_faccessat: function (dirfd, path, amode, flags) {
    var k = HF.kind(HF.path(path));
    if (!k) return -{{{ cDefine('ENOENT') }}};
    return amode & 2 ? -{{{ cDefine('EACCES') }}} : 0;  // W_OK: read-only
  },
  __syscall_getcwd: function (buf, size) {
    if (size < 2) return -{{{ cDefine('ERANGE') }}};
    HEAPU8[buf] = 47;  // "/"
    HEAPU8[buf + 1] = 0;
    return buf;
  },
  fd_read__deps: ['$HF'],
  fd_read: function (fd, iov, iovcnt, pnum) {
    var f = HF.open[fd];
    if (!f) return {{{ cDefine('EBADF') }}};
    var num = 0;
    for (var i = 0; i < iovcnt; i++) {
      var ptr = HEAP32[(iov + i * 8) >> 2], len = HEAP32[(iov + i * 8 + 4) >> 2];
      var chunk = f.data.subarray(f.pos, f.pos + len);
      HEAPU8.set(chunk, ptr);
      f.pos += chunk.length;
      num += chunk.length;
      if (chunk.length < len) break;
    }
    HEAP32[pnum >> 2] = num;
    return 0;
  },
  fd_seek__deps: ['$HF'],
  fd_seek: function (fd, offset_low, offset_high, whence, newOffset) {
    var f = HF.open[fd];
    if (!f) return {{{ cDefine('EBADF') }}};
    var offset = offset_high * 0x100000000 + (offset_low >>> 0);
    var pos = (whence === 1 ? f.pos : whence === 2 ? f.data.length : 0) + offset;
    if (whence < 0 || whence > 2 || pos < 0) return {{{ cDefine('EINVAL') }}};
    f.pos = pos;
    HEAP32[newOffset >> 2] = pos;
    HEAP32[(newOffset + 4) >> 2] = 0;
    return 0;
  },
  // The main loop: `func` once per animation frame (the game asks for no
  // other rate), as Emscripten's own loop does it without the rest of its
  // browser library (canvas resizing, pointer lock, fullscreen). A frame that
  // throws ends the loop. With simulateInfiniteLoop main ends here, its
  // runtime kept, as with Emscripten's loop.
  emscripten_set_main_loop__deps: [],
  emscripten_set_main_loop: function (func, fps, simulateInfiniteLoop) {
    var step = function () {
      {{{ makeDynCall('v', 'func') }}}();
      requestAnimationFrame(step);
    };
    requestAnimationFrame(step);
    if (simulateInfiniteLoop) throw 'unwind';
  },
  fd_close__deps: ['$HF'],
  fd_close: function (fd) {
    delete HF.open[fd];
    return 0;
  }
};
mergeInto(LibraryManager.library, HopsaRuntime);
