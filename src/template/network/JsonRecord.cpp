/*
 * Escapes text on the way out and, on the way in, walks a JSON text with one cursor, pos_, that
 * the reading methods share. A caller looks ahead with Peek, which moves past white space only,
 * and then calls the reader for the kind it saw. Containers are pulled: a Begin call, then a Next
 * call before each value until it returns false, with depth_ and seen_ deciding when a comma is
 * due. The ReadValue overloads at the end map these steps onto field types. The reader holds only
 * a view, so the text must outlive it.
 */
#include "template/network/JsonRecord.h"

#include <string>

#include "template/network/Utf8.h"

namespace hopsa::network::json {

namespace {
// Open containers use bits 1 to 63. The 64th nested one is refused in Enter before any shift by
// 64, which would be undefined for a 64-bit value.
constexpr int kMaxDepth = 63;  // one bit of JsonIn::seen_ per level

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

// Copies whole runs of unchanged bytes and breaks a run only where something must be replaced.
// Valid multi-byte characters stay in the run.
void WriteString(std::string& out, std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += '"';
  size_t clean = 0;  // start of the run not yet copied
  auto flush = [&](size_t upTo) { out.append(text.substr(clean, upTo - clean)); };
  for (size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x80) {
      tools::Utf8Step step = tools::NextUtf8(text, i);
      if (!step.valid) {
        // The run ends before the ill-formed bytes, U+FFFD is written in their place, and the next
        // run starts behind them.
        flush(i);
        out += "\xEF\xBF\xBD";
        clean = i + step.length;
      }
      i += step.length;
      continue;
    }
    const char* escape = nullptr;
    switch (c) {
      case '"': escape = "\\\""; break;
      case '\\': escape = "\\\\"; break;
      case '\b': escape = "\\b"; break;
      case '\f': escape = "\\f"; break;
      case '\n': escape = "\\n"; break;
      case '\r': escape = "\\r"; break;
      case '\t': escape = "\\t"; break;
      default: break;
    }
    if (escape || c < 0x20) {
      flush(i);
      if (escape) {
        out += escape;
      } else {
        out += "\\u00";
        out += kHex[c >> 4];
        out += kHex[c & 0xF];
      }
      clean = i + 1;
    }
    ++i;
  }
  flush(text.size());
  out += '"';
}

// ---- JsonIn ----

void JsonIn::Fail(const char* what) const {
  throw UnreadableAnswer(std::string(what) + " at byte " + std::to_string(pos_));
}

void JsonIn::SkipSpace() {
  while (pos_ < text_.size() && IsSpace(text_[pos_])) ++pos_;
}

// Judges by the first character alone and leaves it unread, so "tru" counts as True here and is
// refused only by ReadBool.
JsonIn::Kind JsonIn::Peek() {
  SkipSpace();
  if (pos_ >= text_.size()) return Kind::End;
  switch (text_[pos_]) {
    case '{': return Kind::Object;
    case '[': return Kind::Array;
    case '"': return Kind::String;
    case 't': return Kind::True;
    case 'f': return Kind::False;
    case 'n': return Kind::Null;
    default: break;
  }
  if (text_[pos_] == '-' || IsDigit(text_[pos_])) return Kind::Number;
  Fail("not a JSON value");
}

void JsonIn::Expect(char c, const char* what) {
  SkipSpace();
  if (pos_ >= text_.size() || text_[pos_] != c) Fail(what);
  ++pos_;
}

void JsonIn::Enter() {
  if (++depth_ > kMaxDepth) Fail("nesting too deep");
  // A sibling closed earlier at this depth may have left its bit set. In [[1],[2]] the second
  // inner list would otherwise demand a comma before the 2.
  seen_ &= ~(uint64_t{1} << depth_);
}

void JsonIn::BeginObject() {
  Expect('{', "'{' expected");
  Enter();
}

// The caller must consume the member's value before calling again, since the next call expects a
// comma or the closing brace at the cursor.
bool JsonIn::NextMember(std::string& name) {
  SkipSpace();
  if (pos_ < text_.size() && text_[pos_] == '}') {
    ++pos_;
    Leave();
    return false;
  }
  if (SeenHere()) Expect(',', "',' or '}' expected");
  MarkSeen();
  // After a comma only a name is accepted, so {"a":1,} fails here.
  SkipSpace();
  if (pos_ >= text_.size() || text_[pos_] != '"') Fail("a member name expected");
  ReadString(name);
  Expect(':', "':' expected");
  return true;
}

void JsonIn::BeginArray() {
  Expect('[', "'[' expected");
  Enter();
}

// Returns true without looking at the element. In [1,] the comma is taken, and the caller's Peek
// then fails on the bracket.
bool JsonIn::NextElement() {
  SkipSpace();
  if (pos_ < text_.size() && text_[pos_] == ']') {
    ++pos_;
    Leave();
    return false;
  }
  if (SeenHere()) Expect(',', "',' or ']' expected");
  MarkSeen();
  return true;
}

// Replaces the content of out, so one buffer can serve many names. Runs between escapes are copied
// byte for byte; only escapes are converted.
void JsonIn::ReadString(std::string& out) {
  Expect('"', "a text expected");
  out.clear();
  size_t clean = pos_;
  for (;;) {
    if (pos_ >= text_.size()) Fail("unterminated text");
    const char c = text_[pos_];
    if (c == '"') {
      out.append(text_.substr(clean, pos_ - clean));
      ++pos_;
      return;
    }
    if (static_cast<unsigned char>(c) < 0x20) Fail("control character in a text");
    if (c != '\\') {
      ++pos_;
      continue;
    }
    out.append(text_.substr(clean, pos_ - clean));
    if (pos_ + 1 >= text_.size()) Fail("unterminated text");
    const char e = text_[pos_ + 1];
    pos_ += 2;
    switch (e) {
      case '"': out += '"'; break;
      case '\\': out += '\\'; break;
      case '/': out += '/'; break;
      case 'b': out += '\b'; break;
      case 'f': out += '\f'; break;
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      case 't': out += '\t'; break;
      case 'u': {
        // Reads exactly four hex digits and moves the cursor past them only when all are good.
        auto hex4 = [&]() -> int {
          if (pos_ + 4 > text_.size()) Fail("bad \\u escape");
          int v = 0;
          for (int k = 0; k < 4; ++k) {
            int h = HexValue(text_[pos_ + k]);
            if (h < 0) Fail("bad \\u escape");
            v = v * 16 + h;
          }
          pos_ += 4;
          return v;
        };
        char32_t cp = static_cast<char32_t>(hex4());
        if (cp >= 0xD800 && cp <= 0xDBFF && pos_ + 1 < text_.size() && text_[pos_] == '\\' &&
            text_[pos_ + 1] == 'u') {
          size_t back = pos_;
          pos_ += 2;
          char32_t low = static_cast<char32_t>(hex4());
          if (low >= 0xDC00 && low <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
          } else {
            pos_ = back;  // the next escape stands on its own
          }
        }
        // A surrogate without its partner cannot be UTF-8: it becomes U+FFFD.
        if (cp >= 0xD800 && cp <= 0xDFFF) cp = 0xFFFD;
        tools::AppendCodePoint(out, cp);
        break;
      }
      default: Fail("bad escape in a text");
    }
    clean = pos_;
  }
}

// A text shorter than the word simply compares unequal. Letters directly after the word are not
// looked at here; the next Expect or ExpectEnd refuses them.
bool JsonIn::ReadBool() {
  SkipSpace();
  if (text_.substr(pos_, 4) == "true") {
    pos_ += 4;
    return true;
  }
  if (text_.substr(pos_, 5) == "false") {
    pos_ += 5;
    return false;
  }
  Fail("true or false expected");
}

void JsonIn::ReadNull() {
  SkipSpace();
  if (text_.substr(pos_, 4) != "null") Fail("null expected");
  pos_ += 4;
}

// The span of a JSON number at the reading position, and whether it is a
// whole number (no fraction, no exponent).
void JsonIn::NumberSpan(size_t& start, size_t& end, bool& whole) {
  // Works on a local index and leaves pos_ at the number's first character, so a failure is
  // reported there and the caller decides when to move on.
  SkipSpace();
  start = pos_;
  size_t i = pos_;
  whole = true;
  if (i < text_.size() && text_[i] == '-') ++i;
  if (i >= text_.size() || !IsDigit(text_[i])) Fail("a number expected");
  // A leading zero stands alone: for 012 the span is just 0, and the 12 left over fails at the
  // next expected comma, bracket or end.
  if (text_[i] == '0') {
    ++i;
  } else {
    while (i < text_.size() && IsDigit(text_[i])) ++i;
  }
  if (i < text_.size() && text_[i] == '.') {
    whole = false;
    ++i;
    if (i >= text_.size() || !IsDigit(text_[i])) Fail("bad number");
    while (i < text_.size() && IsDigit(text_[i])) ++i;
  }
  if (i < text_.size() && (text_[i] == 'e' || text_[i] == 'E')) {
    whole = false;
    ++i;
    if (i < text_.size() && (text_[i] == '+' || text_[i] == '-')) ++i;
    if (i >= text_.size() || !IsDigit(text_[i])) Fail("bad number");
    while (i < text_.size() && IsDigit(text_[i])) ++i;
  }
  end = i;
}

int64_t JsonIn::ReadInteger(int64_t min, int64_t max) {
  size_t start = 0, end = 0;
  bool whole = true;
  NumberSpan(start, end, whole);
  // The spelling decides, not the value: 1.0 and 1e2 are refused too.
  if (!whole) Fail("a whole number expected");
  int64_t value = 0;
  auto [ptr, ec] = std::from_chars(text_.data() + start, text_.data() + end, value);
  // from_chars reports values beyond 64 bits through ec; the min and max test then narrows the
  // range to the field's type.
  if (ec != std::errc() || ptr != text_.data() + end || value < min || value > max) Fail("number out of range");
  pos_ = end;
  return value;
}

// Checks the syntax of what it passes over, so a malformed unknown member still makes the answer
// unreadable. The recursion is bounded by the depth limit in Enter.
void JsonIn::SkipValue() {
  switch (Peek()) {
    case Kind::Object: {
      BeginObject();
      std::string name;
      while (NextMember(name)) SkipValue();
      return;
    }
    case Kind::Array:
      BeginArray();
      while (NextElement()) SkipValue();
      return;
    case Kind::String: {
      std::string ignored;
      ReadString(ignored);
      return;
    }
    case Kind::Number: {
      size_t start = 0, end = 0;
      bool whole = true;
      // No range or whole-number rule applies to a skipped number, so 1.5e400 passes.
      NumberSpan(start, end, whole);
      pos_ = end;
      return;
    }
    case Kind::True:
    case Kind::False: ReadBool(); return;
    case Kind::Null: ReadNull(); return;
    case Kind::End: Fail("the text ends early");
  }
}

void JsonIn::ExpectEnd() {
  SkipSpace();
  if (pos_ != text_.size()) Fail("more text after the value");
}

// ---- values ----

void ReadValue(JsonIn& in, std::optional<std::string>& v) {
  // Null clears the field, so a null after an earlier text leaves it absent.
  switch (in.Peek()) {
    case JsonIn::Kind::Null: in.ReadNull(); v.reset(); return;
    case JsonIn::Kind::String: in.ReadString(v.emplace()); return;
    default: in.Fail("a text expected");
  }
}

void ReadValue(JsonIn& in, ServerText& v) {
  switch (in.Peek()) {  // skips the white space before the value
    case JsonIn::Kind::Null: in.ReadNull(); v.value.reset(); return;
    case JsonIn::Kind::String: in.ReadString(v.value.emplace()); return;
    default: {
      // Taken after Peek, so the kept text starts at the value itself. Everything up to its end is
      // copied unaltered: 1.50 stays "1.50", and spaces inside an object remain.
      const size_t from = in.offset();
      in.SkipValue();
      v.value = std::string(in.Since(from));
    }
  }
}

void ReadValue(JsonIn& in, std::string& v) {
  switch (in.Peek()) {
    // Null leaves v as it is, where the optional overload clears it.
    case JsonIn::Kind::Null: in.ReadNull(); return;
    case JsonIn::Kind::String: in.ReadString(v); return;
    default: in.Fail("a text expected");
  }
}

void ReadValue(JsonIn& in, bool& v) {
  switch (in.Peek()) {
    case JsonIn::Kind::Null: in.ReadNull(); return;
    case JsonIn::Kind::True:
    case JsonIn::Kind::False: v = in.ReadBool(); return;
    default: in.Fail("true or false expected");
  }
}

void ReadValue(JsonIn& in, int32_t& v) {
  if (in.Peek() == JsonIn::Kind::Null) return in.ReadNull();
  if (in.Peek() != JsonIn::Kind::Number) in.Fail("a number expected");
  // The limits make the cast lossless: 2147483648 fails instead of wrapping to a negative number.
  v = static_cast<int32_t>(in.ReadInteger(INT32_MIN, INT32_MAX));
}

void ReadValue(JsonIn& in, int64_t& v) {
  if (in.Peek() == JsonIn::Kind::Null) return in.ReadNull();
  if (in.Peek() != JsonIn::Kind::Number) in.Fail("a number expected");
  v = in.ReadInteger(INT64_MIN, INT64_MAX);
}

}  // namespace hopsa::network::json
