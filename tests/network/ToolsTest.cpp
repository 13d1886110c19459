// The validators, Base64, UTF-8 repair, the credentials check and the JSON
// reader's rules. The validators are also checked against the standard
// library's regular expressions written with the same matching rules (dots
// as "anything but a line feed", over UTF-16 code units).
#include <gtest/gtest.h>

#include <random>
#include <regex>
#include <string>

#include "template/network/Coder.h"
#include "template/network/Credentials.h"
#include "template/network/Operations.h"
#include "template/network/Utf8.h"
#include "template/network/Validator.h"

namespace hopsa::test {
namespace {

using tools::Coder;
using tools::Validator;

std::wstring Units(const std::u16string& s) { return std::wstring(s.begin(), s.end()); }

bool UuidOracle(std::string text) {
  static const std::regex pattern(
      R"(^(\{{0,1}([0-9a-fA-F]){8}-([0-9a-fA-F]){4}-([0-9a-fA-F]){4}-([0-9a-fA-F]){4}-([0-9a-fA-F]){12}\}{0,1})$)");
  if (!text.empty() && text.back() == '\n') text.pop_back();
  return std::regex_match(text, pattern);
}

bool EmailOracle(const std::u16string& text) {
  static const std::wregex pattern(
      LR"([a-z0-9!#$%&'*+/=?^_`{|}~-]+(?:[^\n][a-z0-9!#$%&'*+/=?^_`{|}~-]+)*@(?:[a-z0-9](?:[a-z0-9-]*[a-z0-9])?[^\n])+[a-z0-9](?:[a-z0-9-]*[a-z0-9])?)");
  return std::regex_search(Units(text), pattern);
}

std::string Utf8(const std::u16string& s) {
  std::string out;
  for (char16_t c : s) tools::AppendCodePoint(out, c);
  return out;
}

TEST(Validator, IsUuid) {
  const std::string g = "bfc16a7f-db9b-4c68-ac2b-958b65939031";
  struct Case {
    std::optional<std::string> text;
    bool ok;
  };
  const Case cases[] = {
      {g, true},
      {"BFC16A7F-DB9B-4C68-AC2B-958B65939031", true},
      {"{" + g + "}", true},
      {"{" + g, true},
      {g + "}", true},
      {g + "\n", true},
      {"{" + g + "}\n", true},
      {"bfc16a7fdb9b4c68ac2b958b65939031", false},
      {"{{" + g, false},
      {g + "}}", false},
      {g + "\n\n", false},
      {g + "\r\n", false},
      {"\n" + g, false},
      {" " + g, false},
      {g.substr(1), false},
      {g + "0", false},
      {"gfc16a7f-db9b-4c68-ac2b-958b65939031", false},
      {"", false},
      {std::nullopt, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.text.value_or("(absent)"));
    EXPECT_EQ(Validator::IsUuid(k.text), k.ok);
    if (k.text) {
      EXPECT_EQ(UuidOracle(*k.text), k.ok);
    }
  }
}

TEST(Validator, IsEmail) {
  struct Case {
    std::u16string text;
    bool ok;
  };
  const Case cases[] = {
      {u"pavla.novak@seznam.cz", true},
      {u"pavla@abc", true},                      // no dot: three characters are enough
      {u"write to pavla@seznam.cz today", true},  // text around it
      {u"pavla@a.b", true},
      {u"pavla@a-b", true},                      // the bare dot takes the hyphen
      {u"pavla@ab\rc", true},                    // ... or a carriage return
      {u"pavla@Seznam.cz", false},               // upper case right after "@"
      {u"Pavla@seznam.cz", true},                // the search starts at "avla"
      {u"pavla@ab", false},
      {u"pavla@a", false},
      {u"pavla@a\nb", false},
      {u"pavla@a\u00e9b", true},                // one UTF-16 unit for the dot
      {u"pavla@a\U0001F3B5b", false},           // two units: the dot takes one
      {u"@abc", false},
      {u"PAVLA@abc", false},
      {u"-@a-c", true},
      {u"", false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(Utf8(k.text));
    EXPECT_EQ(Validator::IsEmail(Utf8(k.text)), k.ok);
    EXPECT_EQ(EmailOracle(k.text), k.ok);
  }
  EXPECT_FALSE(Validator::IsEmail(std::nullopt));
  // A long text is matched in linear time (the library's matcher would
  // recurse through it).
  EXPECT_TRUE(Validator::IsEmail(std::string(100000, 'a') + "@" + std::string(100000, 'b') + ".cz"));
}

TEST(Validator, IsEmailAgreesWithTheRegularExpressionOnRandomTexts) {
  const std::u16string alphabet = u"ab0-.@\n\rZ_ \u00e9";
  std::mt19937 rng(20240611);
  for (int i = 0; i < 5000; ++i) {
    std::u16string text;
    const int length = static_cast<int>(rng() % 11);
    for (int k = 0; k < length; ++k) text += alphabet[rng() % alphabet.size()];
    ASSERT_EQ(Validator::IsEmail(Utf8(text)), EmailOracle(text)) << Utf8(text);
  }
}

TEST(Coder, Base64) {
  struct Case {
    std::string text, base64;
  };
  const Case round[] = {{"", ""},         {"f", "Zg=="},     {"fo", "Zm8="},        {"foo", "Zm9v"},
                        {"foob", "Zm9vYg=="}, {"abc", "YWJj"}, {"žluť", "xb5sdcWl"}, {"🎵", "8J+OtQ=="}};
  for (const Case& k : round) {
    SCOPED_TRACE(k.text);
    EXPECT_EQ(Coder::EncodeBase64(k.text), k.base64);
    EXPECT_EQ(Coder::DecodeBase64(k.base64), k.text);
  }
  EXPECT_EQ(Coder::EncodeBase64(std::nullopt), std::nullopt);
  EXPECT_EQ(Coder::DecodeBase64(std::nullopt), std::nullopt);

  // The four skipped characters, anywhere.
  EXPECT_EQ(Coder::DecodeBase64(std::string(" Y\tW\r\nJ j ")), "abc");
  EXPECT_EQ(Coder::DecodeBase64(std::string("YQ= =")), "a");
  // Bytes that are not UTF-8 become U+FFFD.
  EXPECT_EQ(Coder::DecodeBase64(std::string("/w==")), "\xEF\xBF\xBD");
  EXPECT_EQ(Coder::DecodeBase64(std::string("YcOo/2I=")), "a\xC3\xA8\xEF\xBF\xBD" "b");

  for (const char* bad : {"YW*j", "YWJ", "YQ=", "Y===", "====", "=YWJ", "YQ==YQ==", "YW=j", "YWJj\v", "YWJj\f", "ž"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(Coder::DecodeBase64(std::string(bad)), tools::FormatError);
  }
}

TEST(Utf8, IllFormedPartsBecomeOneReplacementEach) {
  struct Case {
    std::string in, out;
  };
  const std::string R = "\xEF\xBF\xBD";
  const Case cases[] = {
      {"plain", "plain"},
      {"a\xC3\xA8z", "a\xC3\xA8z"},
      {"\xFF", R},
      {"\xC3", R},                          // cut short
      {"\xE2\x82", R},                      // cut short: one replacement for both
      {"\xE2\x82z", R + "z"},
      {"\xED\xA0\x80", R + R + R},          // a surrogate: each byte on its own
      {"\xF4\x90\x80\x80", R + R + R + R},  // above U+10FFFF
      {"\xC0\xAF", R + R},                  // overlong
      {"\xF0\x9F\x8E\xB5", "\xF0\x9F\x8E\xB5"},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(tools::ToValidUtf8(std::string_view(k.in)), k.out);
    EXPECT_EQ(tools::IsValidUtf8(k.in), k.in == k.out);
  }
}

TEST(Credentials, ValidateNeedsBothFields) {
  EXPECT_FALSE(network::data::Credentials().Validate());
  EXPECT_FALSE((network::data::Credentials{"pavla", ""}.Validate()));
  EXPECT_FALSE((network::data::Credentials{"", "secret"}.Validate()));
  EXPECT_TRUE((network::data::Credentials{"pavla", "secret"}.Validate()));
  EXPECT_TRUE((network::data::Credentials{" ", " "}.Validate()));  // no trimming
}

TEST(JsonRecord, ReaderMatchesByNameAndKeepsInitialValues) {
  using Op = network::AppConfig_GetAppConfig;
  auto d = Op::ResponseConfig(
      R"( { "unknown" : {"deep":[1,2,{"x":[true,false,null,-0.5e+3]}]},
            "status":"first", "status":"second",
            "player":{"nick":null,"id":null,"gender":"\u017e\ud83c\udfb5\ud83c\u0041\/"},
            "application":null } )");
  EXPECT_EQ(d.status, "second");  // the last one counts
  EXPECT_FALSE(d.player.nick.has_value());
  EXPECT_EQ(d.player.id, 0);
  EXPECT_EQ(d.player.gender, "ž🎵\xEF\xBF\xBD" "A/");  // a lone surrogate is U+FFFD
  EXPECT_FALSE(d.application.name.has_value());

  // Of the envelope only the first data record of the first body is read.
  auto envelope = Op::Response(
      R"({"version":"any","headers":5,"bodies":[{"data":[{"status":"one"},"not read"]},{"data":7}]})");
  ASSERT_NE(envelope.FirstData(), nullptr);
  EXPECT_EQ(envelope.FirstData()->status, "one");

  const char* unreadable[] = {
      "",
      "[]",
      R"({"status":"ok")",
      R"({"status":"ok",})",
      R"({"status":"ok" "x":1})",
      R"({"status":'ok'})",
      R"({"status":"tab	inside"})",
      R"({"status":"\x"})",
      R"({"player":{"id":01}})",
      R"({"player":{"id":-}})",
      R"({"player":{"id":1e2}})",
      R"({"application":{"saveStateEnabled":"true"}})",
      R"({"x":tru})",
      R"({"x":nul})",
      "{}{}",
  };
  for (const char* text : unreadable) {
    SCOPED_TRACE(text);
    EXPECT_THROW(Op::ResponseConfig(text), network::json::UnreadableAnswer);
  }
  // Nesting is bounded.
  EXPECT_THROW(Op::ResponseConfig("{\"x\":" + std::string(100, '[') + std::string(100, ']') + "}"),
               network::json::UnreadableAnswer);
  EXPECT_NO_THROW(Op::ResponseConfig("{\"x\":" + std::string(50, '[') + std::string(50, ']') + "}"));
}

}  // namespace
}  // namespace hopsa::test
