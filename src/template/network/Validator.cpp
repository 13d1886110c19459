#include "template/network/Validator.h"

#include <string_view>

#include "template/network/Utf8.h"

namespace hopsa::tools {

namespace {

bool IsHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
bool IsLowerAlnum(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }
// The class of the part before "@": lower-case letters, digits and !#$%&'*+/=?^_`{|}~-
bool IsLocalChar(char32_t c) {
  if (IsLowerAlnum(c)) return true;
  for (char k : std::string_view("!#$%&'*+/=?^_`{|}~-"))
    if (c == static_cast<unsigned char>(k)) return true;
  return false;
}

// The text as UTF-16 code units: a bare dot of the pattern takes one code
// unit, as the platform's matcher does (ill-formed UTF-8 reads as U+FFFD).
std::u16string Utf16Units(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    Utf8Step step = NextUtf8(text, i);
    char32_t cp = 0xFFFD;
    if (step.valid) {
      auto b = [&](size_t k) { return static_cast<char32_t>(static_cast<unsigned char>(text[i + k])); };
      switch (step.length) {
        case 1: cp = b(0); break;
        case 2: cp = ((b(0) & 0x1F) << 6) | (b(1) & 0x3F); break;
        case 3: cp = ((b(0) & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F); break;
        default: cp = ((b(0) & 0x07) << 18) | ((b(1) & 0x3F) << 12) | ((b(2) & 0x3F) << 6) | (b(3) & 0x3F); break;
      }
    }
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (cp >> 10));
      out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    } else {
      out += static_cast<char16_t>(cp);
    }
    i += step.length;
  }
  return out;
}

// Whether the domain part (?:[a-z0-9](?:[a-z0-9-]*[a-z0-9])?.)+[a-z0-9](?:[a-z0-9-]*[a-z0-9])?
// matches a prefix of `units` from `at`. Run as a set of states over the
// units, so its cost is linear whatever the text.
bool DomainMatchesAt(const std::u16string& units, size_t at) {
  // Inside a label whose last unit was a letter or digit (A) or a hyphen (H),
  // before (0) or after (1) the first "label + any unit" group; S: right after
  // such a group, a label must start.
  bool a0 = false, h0 = false, a1 = false, h1 = false, s = false;
  for (size_t i = at; i < units.size(); ++i) {
    const char32_t c = units[i];
    const bool alnum = IsLowerAlnum(c), hyphen = c == '-', any = c != '\n';
    const bool start = i == at;
    const bool na0 = (start && alnum) || (a0 && alnum) || (h0 && alnum);
    const bool nh0 = (a0 || h0) && hyphen;
    const bool na1 = (s && alnum) || (a1 && alnum) || (h1 && alnum);
    const bool nh1 = (a1 || h1) && hyphen;
    const bool ns = (a0 || a1) && any;  // a label that ends in a letter or digit, then any unit
    a0 = na0, h0 = nh0, a1 = na1, h1 = nh1, s = ns;
    if (a1) return true;  // a final label, ending in a letter or digit
    if (!(a0 || h0 || a1 || h1 || s)) return false;
  }
  return false;
}

}  // namespace

bool Validator::IsUuid(const std::optional<std::string>& uuid) {
  if (!uuid) return false;
  std::string_view t = *uuid;
  // "$" also matches just before one final line feed.
  if (!t.empty() && t.back() == '\n') t.remove_suffix(1);
  if (!t.empty() && t.front() == '{') t.remove_prefix(1);
  if (!t.empty() && t.back() == '}') t.remove_suffix(1);
  static constexpr int kGroups[] = {8, 4, 4, 4, 12};
  size_t i = 0;
  for (int g = 0; g < 5; ++g) {
    if (g > 0) {
      if (i >= t.size() || t[i] != '-') return false;
      ++i;
    }
    for (int k = 0; k < kGroups[g]; ++k, ++i)
      if (i >= t.size() || !IsHex(t[i])) return false;
  }
  return i == t.size();
}

bool Validator::IsEmail(const std::optional<std::string>& email) {
  if (!email) return false;
  const std::u16string units = Utf16Units(*email);
  // The part before "@" always ends in one character of its class, and that
  // one character alone is a match of it; so a match exists exactly when
  // some "@" follows such a character and the domain part matches after it.
  for (size_t p = 1; p < units.size(); ++p) {
    if (units[p] == '@' && IsLocalChar(units[p - 1]) && DomainMatchesAt(units, p + 1)) return true;
  }
  return false;
}

}  // namespace hopsa::tools
