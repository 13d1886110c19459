#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace hopsa::tools {

// One step through UTF-8 text: the length of the well-formed sequence at a
// position, or, where the bytes are not UTF-8, the length of the maximal
// ill-formed part (at least 1) that one U+FFFD stands for (the Unicode
// standard's "maximal subpart" rule, which the platform decoders follow).
struct Utf8Step {
  size_t length = 1;
  bool valid = false;
};
Utf8Step NextUtf8(std::string_view text, size_t at);

// True when the whole text is well-formed UTF-8.
bool IsValidUtf8(std::string_view text);
// Appends the text with each ill-formed part replaced by U+FFFD.
void AppendValidUtf8(std::string& out, std::string_view text);
// The text with each ill-formed part replaced by U+FFFD.
std::string ToValidUtf8(std::string_view text);
// The same, without a copy when the text is well-formed already.
std::string ToValidUtf8(std::string&& text);
// Appends one code point (U+0000 to U+10FFFF, surrogates excluded) as UTF-8.
void AppendCodePoint(std::string& out, char32_t cp);

}  // namespace hopsa::tools
