#pragma once
// Records that the portal's JSON text carries, written and read by their
// declared fields. A record lists its fields once:
//
//   struct StateData {
//     std::optional<std::string> name;
//     std::optional<std::string> state;
//     HOPSA_JSON_FIELDS(StateData, name, state)
//   };
//
// Writing (the request text the portal relies on, byte for byte):
//   - no white space anywhere; one object per record, every declared field
//     present, in declared order, under its field name;
//   - texts as JSON strings: quotation mark, reverse solidus and the control
//     characters escaped (\b \f \n \r \t, the others as \u00XX), every other
//     character as it is (UTF-8; a byte sequence that is not UTF-8 goes out as
//     U+FFFD); an absent text is written as "" (never null);
//   - integers in decimal, booleans as true/false, lists as arrays (an absent
//     or empty list as []).
//
// Reading (an answer): members are matched by field name, unknown members are
// skipped, a member that is missing or null leaves the field at its initial
// value (absent text, 0, false, absent list, a nested record as constructed);
// the same member twice: the last one counts. Anything that is not JSON, a
// value of the wrong kind (a text where a number belongs, a fraction or an
// out-of-range number for an integer) or nesting deeper than 64 levels makes
// the text unreadable: ReadJson throws UnreadableAnswer, whose message says
// what and at which byte, never quoting the text (answers carry tokens).
#include <charconv>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "template/network/events/ChannelDeclaration.h"

namespace hopsa::network::json {

template <class R, class T>
struct Field {
  const char* name;
  T R::*member;
};
template <class R, class T>
constexpr Field<R, T> MakeField(const char* name, T R::*member) {
  return {name, member};
}

#define HOPSA_JSON_FIELD_OF(x) ::hopsa::network::json::MakeField(#x, &Self_::x)
// Declares the record's fields, in this order, under their own names.
#define HOPSA_JSON_FIELDS(Record, ...)                                  \
  static constexpr auto Fields() {                                      \
    using Self_ = Record;                                               \
    return std::make_tuple(HOPSA_PP_FOR_EACH(HOPSA_JSON_FIELD_OF, __VA_ARGS__)); \
  }
// A record without fields.
#define HOPSA_JSON_NO_FIELDS \
  static constexpr auto Fields() { return std::tuple<>{}; }

template <class T>
concept Record = requires { T::Fields(); };

// A list of which only the first element is read (the envelope's `bodies`
// and `data`); the rest is checked to be JSON and skipped.
template <class T>
struct First {
  std::optional<T> value;  // absent: the list was missing, null or empty
};

// A text whose format belongs to the server (a time stamp it makes, say): a
// JSON string is read as it is, any other value (a number, an object ...) is
// kept as its JSON text instead of making the answer unreadable; null or a
// missing member leaves it absent.
struct ServerText {
  std::optional<std::string> value;
};

class UnreadableAnswer : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// ---- writing ----

// Appends `text` as a JSON string.
void WriteString(std::string& out, std::string_view text);

inline void WriteValue(std::string& out, const std::optional<std::string>& v) {
  WriteString(out, v ? std::string_view(*v) : std::string_view());
}
inline void WriteValue(std::string& out, const std::string& v) { WriteString(out, v); }
inline void WriteValue(std::string& out, const ServerText& v) { WriteValue(out, v.value); }
inline void WriteValue(std::string& out, bool v) { out += v ? "true" : "false"; }
template <class I>
  requires(std::is_integral_v<I> && !std::is_same_v<I, bool>)
void WriteValue(std::string& out, I v) {
  char buffer[24];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
  out.append(buffer, end);
}
template <Record R>
void WriteValue(std::string& out, const R& record);
template <class T>
void WriteValue(std::string& out, const std::vector<T>& list) {
  out += '[';
  bool first = true;
  for (const T& item : list) {
    if (!first) out += ',';
    first = false;
    WriteValue(out, item);
  }
  out += ']';
}
template <class T>
void WriteValue(std::string& out, const std::optional<std::vector<T>>& list) {
  if (list) WriteValue(out, *list);
  else out += "[]";
}
template <Record R>
void WriteValue(std::string& out, const R& record) {
  out += '{';
  bool first = true;
  std::apply(
      [&](const auto&... field) {
        ((out += first ? "\"" : ",\"", first = false, out += field.name, out += "\":",
          WriteValue(out, record.*(field.member))),
         ...);
      },
      R::Fields());
  out += '}';
}

template <Record R>
std::string WriteJson(const R& record) {
  std::string out;
  out.reserve(256);
  WriteValue(out, record);
  return out;
}

// ---- reading ----

// A pull reader over one JSON text. Every call either consumes what it names
// or throws UnreadableAnswer.
class JsonIn {
 public:
  explicit JsonIn(std::string_view text) : text_(text) {}

  enum class Kind { Object, Array, String, Number, True, False, Null, End };
  Kind Peek();  // skips white space first

  // Objects: BeginObject, then NextMember until it returns false.
  void BeginObject();
  bool NextMember(std::string& name);  // the member's name; the value follows
  // Arrays: BeginArray, then NextElement until it returns false.
  void BeginArray();
  bool NextElement();

  void ReadString(std::string& out);
  bool ReadBool();
  void ReadNull();
  // A whole number in [min, max].
  int64_t ReadInteger(int64_t min, int64_t max);
  void SkipValue();
  // Only white space may follow the value read.
  void ExpectEnd();

  [[noreturn]] void Fail(const char* what) const;
  size_t offset() const { return pos_; }
  // The text from `from` to the reading position.
  std::string_view Since(size_t from) const { return text_.substr(from, pos_ - from); }

 private:
  void SkipSpace();
  void Expect(char c, const char* what);
  void NumberSpan(size_t& start, size_t& end, bool& whole);
  void Enter();
  void Leave() { --depth_; }
  bool SeenHere() const { return (seen_ >> depth_) & 1u; }
  void MarkSeen() { seen_ |= uint64_t{1} << depth_; }

  std::string_view text_;
  size_t pos_ = 0;
  int depth_ = 0;
  // Bit d: the open container at depth d has had a member or element already.
  uint64_t seen_ = 0;
};

void ReadValue(JsonIn& in, std::optional<std::string>& v);
void ReadValue(JsonIn& in, std::string& v);
void ReadValue(JsonIn& in, ServerText& v);
void ReadValue(JsonIn& in, bool& v);
void ReadValue(JsonIn& in, int32_t& v);
void ReadValue(JsonIn& in, int64_t& v);
template <Record R>
void ReadValue(JsonIn& in, R& record);
template <class T>
void ReadValue(JsonIn& in, std::vector<T>& list) {
  if (in.Peek() == JsonIn::Kind::Null) return in.ReadNull();
  if (in.Peek() != JsonIn::Kind::Array) in.Fail("a list was expected");
  list.clear();
  in.BeginArray();
  while (in.NextElement()) ReadValue(in, list.emplace_back());
}
template <class T>
void ReadValue(JsonIn& in, std::optional<std::vector<T>>& list) {
  if (in.Peek() == JsonIn::Kind::Null) {
    in.ReadNull();
    list.reset();
    return;
  }
  list.emplace();
  ReadValue(in, *list);
}
template <class T>
void ReadValue(JsonIn& in, First<T>& first) {
  if (in.Peek() == JsonIn::Kind::Null) {
    in.ReadNull();
    first.value.reset();
    return;
  }
  if (in.Peek() != JsonIn::Kind::Array) in.Fail("a list was expected");
  first.value.reset();
  in.BeginArray();
  bool isFirst = true;
  while (in.NextElement()) {
    if (isFirst && in.Peek() != JsonIn::Kind::Null) ReadValue(in, first.value.emplace());
    else in.SkipValue();
    isFirst = false;
  }
}
template <Record R>
void ReadValue(JsonIn& in, R& record) {
  if (in.Peek() == JsonIn::Kind::Null) return in.ReadNull();
  if (in.Peek() != JsonIn::Kind::Object) in.Fail("an object was expected");
  in.BeginObject();
  std::string name;
  while (in.NextMember(name)) {
    bool matched = false;
    std::apply(
        [&](const auto&... field) {
          ((!matched && name == field.name ? (ReadValue(in, record.*(field.member)), matched = true) : false), ...);
        },
        R::Fields());
    if (!matched) in.SkipValue();
  }
}

// Reads a whole text as one record (see the rules at the top).
template <Record R>
R ReadJson(std::string_view text) {
  JsonIn in(text);
  R record{};
  if (in.Peek() != JsonIn::Kind::Object) in.Fail("the text is not a JSON object");
  ReadValue(in, record);
  in.ExpectEnd();
  return record;
}

}  // namespace hopsa::network::json
