/*
 * Packs and unpacks gzip data held wholly in memory. Gzip does its work in one deflate call into a
 * buffer sized beforehand, while Gunzip cannot know the final size and grows its result chunk by
 * chunk up to maxBytes. Both return nullopt on failure, never partial output.
 */
#include "platform/desktop/ZlibCompression.h"

#include <zlib.h>

#include <climits>

namespace hopsa {
namespace {
constexpr int kGzipWindow = 15 + 16;  // zlib's window bits with a gzip wrapper
}

std::optional<std::string> ZlibCompression::Gzip(std::string_view data) {
  // zlib counts input in a uInt, so a larger size would be cut off by the cast below.
  if (data.size() > UINT_MAX) return std::nullopt;
  z_stream z{};
  if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, kGzipWindow, 8, Z_DEFAULT_STRATEGY) != Z_OK)
    return std::nullopt;
  // deflateBound gives the worst-case size, which lets a single Z_FINISH call reach the stream's
  // end.
  std::string out(deflateBound(&z, static_cast<uLong>(data.size())) + 32, '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  z.avail_in = static_cast<uInt>(data.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  const int rc = deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  if (rc != Z_STREAM_END) return std::nullopt;
  return out;
}

std::optional<std::string> ZlibCompression::Gunzip(std::string_view data, size_t maxBytes) {
  if (data.size() > UINT_MAX) return std::nullopt;
  z_stream z{};
  if (inflateInit2(&z, kGzipWindow) != Z_OK) return std::nullopt;
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  z.avail_in = static_cast<uInt>(data.size());
  std::string out;
  char chunk[16384];
  int rc = Z_OK;
  while (rc == Z_OK) {
    z.next_out = reinterpret_cast<Bytef*>(chunk);
    z.avail_out = sizeof chunk;
    rc = inflate(&z, Z_NO_FLUSH);
    if (rc != Z_OK && rc != Z_STREAM_END) break;
    const size_t got = sizeof chunk - z.avail_out;
    // Checked before appending, so out never exceeds maxBytes. With a limit of 20000, a first
    // chunk of 16384 fits and a second full one is refused.
    if (out.size() + got > maxBytes) {
      rc = Z_MEM_ERROR;  // over the limit: refused whole
      break;
    }
    out.append(chunk, got);
    if (rc == Z_OK && got == 0 && z.avail_in == 0) break;  // input ended before the stream did
  }
  // Anything after the stream's end is not part of a whole gzip stream either.
  const bool whole = rc == Z_STREAM_END && z.avail_in == 0;
  inflateEnd(&z);
  if (!whole) return std::nullopt;
  return out;
}

}  // namespace hopsa
