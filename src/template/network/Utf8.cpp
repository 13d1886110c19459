/*
 * Walks byte strings as UTF-8, repairs them and encodes single code points. NextUtf8 classifies
 * the bytes at one position; IsValidUtf8 and AppendValidUtf8 loop over it and advance by the
 * length it returns, which is at least 1, so both loops end. They step over ASCII themselves to
 * save the call. AppendCodePoint is the encoding direction and uses none of the others.
 */
#include "template/network/Utf8.h"

#include <utility>

namespace hopsa::tools {

// Needs at < text.size(), since the lead byte is read before any length check.
Utf8Step NextUtf8(std::string_view text, size_t at) {
  auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char b0 = byte(at);
  if (b0 < 0x80) return {1, true};
  int more = 0;
  unsigned char lo = 0x80, hi = 0xBF;  // the range of the first continuation byte
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    more = 1;
  } else if (b0 == 0xE0) {
    more = 2, lo = 0xA0;
  } else if ((b0 >= 0xE1 && b0 <= 0xEC) || b0 == 0xEE || b0 == 0xEF) {
    more = 2;
  } else if (b0 == 0xED) {
    more = 2, hi = 0x9F;  // no surrogates
  } else if (b0 == 0xF0) {
    more = 3, lo = 0x90;
  } else if (b0 >= 0xF1 && b0 <= 0xF3) {
    more = 3;
  } else if (b0 == 0xF4) {
    more = 3, hi = 0x8F;  // nothing above U+10FFFF
  } else {
    return {1, false};
  }
  size_t length = 1;
  for (int k = 0; k < more; ++k) {
    // Text that ends inside a sequence is ill-formed: E2 82 at the end gives length 2.
    if (at + length >= text.size()) return {length, false};
    unsigned char b = byte(at + length);
    // The offending byte is not counted, so the caller looks at it again: E2 41 gives length 1 and
    // the letter A survives.
    if (b < lo || b > hi) return {length, false};
    ++length;
    // Only the first continuation byte can have a narrowed range.
    lo = 0x80, hi = 0xBF;
  }
  return {length, true};
}

bool IsValidUtf8(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    if (static_cast<unsigned char>(text[i]) < 0x80) {
      ++i;
      continue;
    }
    Utf8Step step = NextUtf8(text, i);
    if (!step.valid) return false;
    i += step.length;
  }
  return true;
}

void AppendValidUtf8(std::string& out, std::string_view text) {
  size_t clean = 0;  // start of the run not yet copied
  for (size_t i = 0; i < text.size();) {
    if (static_cast<unsigned char>(text[i]) < 0x80) {
      ++i;
      continue;
    }
    Utf8Step step = NextUtf8(text, i);
    if (!step.valid) {
      // Well-formed bytes are copied in whole runs; the next run starts after the bad part.
      out.append(text.substr(clean, i - clean));
      out += "\xEF\xBF\xBD";
      clean = i + step.length;
    }
    i += step.length;
  }
  out.append(text.substr(clean));
}

std::string ToValidUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  AppendValidUtf8(out, text);
  return out;
}

std::string ToValidUtf8(std::string&& text) {
  if (IsValidUtf8(text)) return std::move(text);
  return ToValidUtf8(std::string_view(text));
}

// Relies on the caller for the range of cp. U+20AC takes the three-byte branch and gives E2 82 AC.
void AppendCodePoint(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

}  // namespace hopsa::tools
