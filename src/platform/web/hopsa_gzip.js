// gzip for the game (window.hopsaGzip): scripts/build-web places fflate's
// gzip parts (node_modules/fflate) above this, wraps both in a scope of their
// own and links them into hopsa.js, which the Closure Compiler shrinks. Both
// calls are synchronous: a save's request text is built before the save call
// returns.
//   hopsaGzip.gzip(bytes)              -> the gzip stream (level 6, no time stamp)
//   hopsaGzip.gunzip(bytes, maxBytes)  -> the inflated bytes, or null when the
//                                         input is no whole gzip stream or holds
//                                         more than maxBytes
window['hopsaGzip'] = {
  'gzip': function(data) { return gzipSync(data, {level: 6, mtime: 0}); },
  'gunzip': function(data, maxBytes) {
    var chunks = [], total = 0, ended = false;
    try {
      var inflater = new Gunzip(function(chunk, last) {
        total += chunk.length;
        if (total > maxBytes) throw new Error('too large');
        chunks.push(chunk);
        if (last) ended = true;
      });
      inflater.push(data, true);
    } catch (err) {
      return null;
    }
    if (!ended) return null;
    var out = new Uint8Array(total), at = 0;
    for (var i = 0; i < chunks.length; i++) {
      out.set(chunks[i], at);
      at += chunks[i].length;
    }
    return out;
  }
};
