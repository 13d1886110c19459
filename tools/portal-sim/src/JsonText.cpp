#include "JsonText.h"

#include <set>
#include <vector>

namespace hopsa::portalsim {
namespace {

struct Refusal {
  std::string why;
};

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// End (one past the closing quotation mark) of the string token that starts
// at `start` (which holds '"'); the text's size when it never closes.
size_t StringEnd(std::string_view s, size_t start) {
  size_t i = start + 1;
  while (i < s.size()) {
    if (s[i] == '\\') {
      i += 2;
    } else if (s[i] == '"') {
      return i + 1;
    } else {
      ++i;
    }
  }
  return s.size();
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Whether the string token [start, end) names "password". Escapes are
// decoded; any escape for a character outside ASCII makes it another name.
bool NamesPassword(std::string_view s, size_t start, size_t end) {
  static constexpr std::string_view kName = "password";
  if (end - start < kName.size() + 2 || s[end - 1] != '"') return false;
  std::string decoded;
  for (size_t i = start + 1; i + 1 < end; ++i) {
    char c = s[i];
    if (c != '\\') {
      decoded += c;
    } else {
      if (i + 2 >= end) return false;
      char e = s[++i];
      if (e == 'u') {
        if (i + 4 >= end) return false;
        int v = 0;
        for (int k = 1; k <= 4; ++k) {
          int h = HexValue(s[i + k]);
          if (h < 0) return false;
          v = v * 16 + h;
        }
        if (v >= 0x80) return false;
        decoded += static_cast<char>(v);
        i += 4;
      } else {
        switch (e) {
          case '"': decoded += '"'; break;
          case '\\': decoded += '\\'; break;
          case '/': decoded += '/'; break;
          default: decoded += '?'; break;  // \b \f \n \r \t: not in the name
        }
      }
    }
    if (decoded.size() > kName.size()) return false;
  }
  return decoded == kName;
}

// End of the value that starts at `start`: a string, an object or array up
// to its matching bracket, or a bare word up to the next delimiter.
size_t ValueEnd(std::string_view s, size_t start) {
  if (start >= s.size()) return start;
  char c = s[start];
  if (c == '"') return StringEnd(s, start);
  if (c == '{' || c == '[') {
    int depth = 0;
    size_t i = start;
    while (i < s.size()) {
      char d = s[i];
      if (d == '"') {
        i = StringEnd(s, i);
        continue;
      }
      if (d == '{' || d == '[') ++depth;
      if (d == '}' || d == ']') {
        if (--depth == 0) return i + 1;
      }
      ++i;
    }
    return s.size();
  }
  size_t i = start;
  while (i < s.size() && s[i] != ',' && s[i] != '}' && s[i] != ']' && !IsSpace(s[i])) ++i;
  return i;
}

}  // namespace

StrictJson ParseStrictJson(std::string_view text) {
  StrictJson result;
  if (text.size() >= 3 && static_cast<unsigned char>(text[0]) == 0xEF &&
      static_cast<unsigned char>(text[1]) == 0xBB && static_cast<unsigned char>(text[2]) == 0xBF) {
    result.error = "the text starts with a byte-order mark";
    return result;
  }
  // The JSON reader takes a NUL byte for the end of the text, so that
  // "{...}\0anything" would read as "{...}". JSON has no raw NUL anywhere.
  if (text.find('\0') != std::string_view::npos) {
    result.error = "the text holds a NUL byte";
    return result;
  }
  std::vector<std::set<std::string>> names;  // one entry per open object or array
  auto guard = [&names](int, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
    using Event = nlohmann::json::parse_event_t;
    switch (event) {
      case Event::object_start:
      case Event::array_start:
        if (static_cast<int>(names.size()) >= kMaxJsonDepth) throw Refusal{"nested too deeply"};
        names.emplace_back();
        break;
      case Event::object_end:
      case Event::array_end:
        if (!names.empty()) names.pop_back();
        break;
      case Event::key:
        if (!names.empty() && parsed.is_string() &&
            !names.back().insert(parsed.get_ref<const std::string&>()).second) {
          throw Refusal{"member \"" + parsed.get<std::string>() + "\" appears twice"};
        }
        break;
      case Event::value:
        break;
    }
    return true;
  };
  try {
    result.value = nlohmann::json::parse(text.begin(), text.end(), guard);
  } catch (const Refusal& refusal) {
    result.error = refusal.why;
  } catch (const nlohmann::json::exception&) {
    result.error = "not valid JSON";
  }
  return result;
}

MaskedText MaskPasswordValues(std::string_view raw) {
  MaskedText out;
  out.text.reserve(raw.size());
  size_t copied = 0;  // raw[0, copied) is already in out.text
  size_t i = 0;
  while (i < raw.size()) {
    if (raw[i] != '"') {
      ++i;
      continue;
    }
    size_t end = StringEnd(raw, i);
    if (!NamesPassword(raw, i, end)) {
      i = end;
      continue;
    }
    size_t j = end;
    while (j < raw.size() && IsSpace(raw[j])) ++j;
    if (j < raw.size() && raw[j] == ':') ++j;
    while (j < raw.size() && IsSpace(raw[j])) ++j;
    size_t valueEnd = ValueEnd(raw, j);
    if (valueEnd > j) {
      out.text.append(raw.substr(copied, j - copied));
      out.text.append("\"***\"");
      copied = valueEnd;
      out.changed = true;
    }
    i = valueEnd > j ? valueEnd : end;
  }
  out.text.append(raw.substr(copied));
  return out;
}

}  // namespace hopsa::portalsim
