// Reading JSON texts that come from outside: a strict parse (no duplicate
// member names, bounded nesting) and the masking of password values in a raw
// text without touching any other byte of it.
#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace hopsa::portalsim {

inline constexpr int kMaxJsonDepth = 32;

struct StrictJson {
  std::optional<nlohmann::json> value;  // absent when the text was refused
  std::string error;                    // why, in a few words
};

// Parses one JSON text. Refuses invalid JSON (including invalid UTF-8, a NUL
// byte and a byte-order mark), a member name repeated in one object and
// nesting deeper than kMaxJsonDepth.
StrictJson ParseStrictJson(std::string_view text);

struct MaskedText {
  std::string text;
  bool changed = false;
};

// Replaces the value of every member named "password" (also when the name is
// written with escapes) by "***". Every other byte stays as it was. Works on
// broken texts too: whatever follows a "password" name is masked up to the
// end of its value, or to the end of the text when the value never ends.
MaskedText MaskPasswordValues(std::string_view raw);

}  // namespace hopsa::portalsim
