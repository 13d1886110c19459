// The request envelope is read strictly: what the game's client writes is
// accepted, anything else is refused with a reason.
#include <gtest/gtest.h>

#include "Envelope.h"
#include "JsonText.h"

namespace hopsa::portalsim {
namespace {

// The texts are written out as raw strings instead of being built by a JSON library, so that the
// exact bytes, member order and spelling are what the reader is given.
TEST(Envelope, AcceptsTheClientsExactRequestTexts) {
  struct Case {
    const char* service;
    const char* text;
  };
  // Some rows sit on the edge of what is allowed: an empty token, an empty list of states, and the
  // two ends of the 32-bit range, -2147483648 and 2147483647. An empty token passes because the
  // envelope checks shape only; whether a session exists is decided later.
  const Case cases[] = {
      {"Token",
       R"({"version":3,"headers":[],"bodies":[{"targetURI":"createToken","responseURI":"/1","data":[{"appUuid":"","posterEnabled":false,"closeButtonEnabled":false,"controllerEnabled":false}]}]})"},
      {"Ranking",
       R"({"version":3,"headers":[],"bodies":[{"targetURI":"getRanking","responseURI":"/1","data":[{"token":""}]}]})"},
      {"AppState",
       R"({"version":3,"headers":[],"bodies":[{"targetURI":"saveAppState","responseURI":"/1","data":[{"token":"","slotNumber":0,"metaData":"metadata","data":[{"name":"state name","state":"abc"}]}]}]})"},
      {"Ranking",
       R"({"version":3,"headers":[],"bodies":[{"targetURI":"saveRank","responseURI":"/1","data":[{"token":"","slotNumber":2,"score":150,"time":0,"finished":false,"answer":"","level":0}]}]})"},
      {"Metric",
       R"({"version":3,"headers":[],"bodies":[{"targetURI":"incrementCounter","responseURI":"/1","data":[{"key":"k","increment":-2147483648,"signature":2147483647,"token":"t"}]}]})"},
      {"AppState",
       R"({"version":3,"headers":[],"bodies":[{"targetURI":"saveAppState","responseURI":"/1","data":[{"token":"","slotNumber":0,"metaData":"","data":[]}]}]})"},
  };
  for (const Case& c : cases) {
    EnvelopeReading r = ReadEnvelope(c.service, c.text);
    // The lines below dereference the request, so a refusal has to stop the test here; the message
    // then shows the text and the reader's reason.
    ASSERT_TRUE(r.request) << c.text << "\n" << r.error;
    EXPECT_EQ(r.request->operation->service, c.service);
    // The reading carries the targetURI beside the request as well as through the operation it
    // found, and the two must agree.
    EXPECT_EQ(r.targetURI, r.request->operation->targetURI);
  }
}

// Compares a part of the error text for each row, so a text refused for the wrong reason fails as
// well.
TEST(Envelope, RefusesEveryOtherShapeWithAReason) {
  struct Case {
    const char* service;
    // A std::string and not a char pointer, because one row has a NUL byte in the middle. A
    // pointer would end the text there and hide the "junk" after it, leaving a valid request.
    std::string text;
    const char* reason;  // a part of the error text
  };
  // Most rows change one thing in a valid request. Some are near misses: 2147483648 is one past
  // the 32-bit range, 2.0 is a whole number written as a fraction, and GetStatus differs from
  // getStatus in case only. The "extra" row also has no body, which fixes the order of checks:
  // unknown members are reported before the body count. In the last row \xC3 opens a two-byte
  // UTF-8 character that \x28 cannot finish.
  const Case cases[] = {
      {"Token", "", "not valid JSON"},
      {"Token", "[]", "must be an object"},
      {"Token", "\xEF\xBB\xBF{}", "byte-order mark"},
      {"Ranking", std::string(R"({"version":3,"headers":[],"bodies":[{"targetURI":"getRanking","responseURI":"/1","data":[{"token":""}]}]})") + '\0' + "junk", "NUL byte"},
      {"Ranking", R"({"version":2,"headers":[],"bodies":[{"targetURI":"getRanking","responseURI":"/1","data":[{"token":""}]}]})", "\"version\" must be 3"},
      {"Ranking", R"({"version":"3","headers":[],"bodies":[{"targetURI":"getRanking","responseURI":"/1","data":[{"token":""}]}]})", "\"version\" must be 3"},
      {"Ranking", R"({"headers":[],"bodies":[{"targetURI":"getRanking","responseURI":"/1","data":[{"token":""}]}]})", "lacks \"version\""},
      {"Ranking", R"({"version":3,"headers":[{}],"bodies":[{"targetURI":"getRanking","responseURI":"/1","data":[{"token":""}]}]})", "\"headers\" must be an empty list"},
      {"Ranking", R"({"version":3,"headers":[],"bodies":[],"extra":1})", "unknown member \"extra\""},
      {"Ranking", R"({"version":3,"headers":[],"bodies":[]})", "exactly one body"},
      {"Ranking", R"({"version":3,"headers":[],"bodies":[{"targetURI":"getRanking","responseURI":"/1","data":[{"token":""}]},{"targetURI":"getRanking","responseURI":"/1","data":[{"token":""}]}]})", "exactly one body"},
      {"Ranking", R"({"version":3,"headers":[],"bodies":[{"targetURI":"getRanking","responseURI":"/2","data":[{"token":""}]}]})", "\"responseURI\" must be \"/1\""},
      {"Ranking", R"({"version":3,"headers":[],"bodies":[{"targetURI":"getRanking","responseURI":"/1","data":[]}]})", "exactly one record"},
      {"Ranking", R"({"version":3,"headers":[],"bodies":[{"targetURI":"getRanking","responseURI":"/1","data":[{"token":""},{"token":""}]}]})", "exactly one record"},
      {"Ranking", R"({"version":3,"headers":[],"bodies":[{"targetURI":"getRanking","responseURI":"/1","data":[{}]}]})", "lacks \"token\""},
      {"Ranking", R"({"version":3,"headers":[],"bodies":[{"targetURI":"getRanking","responseURI":"/1","data":[{"token":null}]}]})", "\"token\" must be a string"},
      {"Ranking", R"({"version":3,"headers":[],"bodies":[{"targetURI":"getRanking","responseURI":"/1","data":[{"token":"","tokem":""}]}]})", "unknown member \"tokem\""},
      {"Ranking", R"({"version":3,"headers":[],"bodies":[{"targetURI":"getRanking","responseURI":"/1","data":[{"token":"","token":""}]}]})", "appears twice"},
      {"Ranking", R"({"version":3,"headers":[],"bodies":[{"targetURI":"saveRank","responseURI":"/1","data":[{"token":"","slotNumber":2,"score":2147483648,"time":0,"finished":false,"answer":"","level":0}]}]})", "\"score\" must be a 32-bit integer"},
      {"Ranking", R"({"version":3,"headers":[],"bodies":[{"targetURI":"saveRank","responseURI":"/1","data":[{"token":"","slotNumber":2.0,"score":1,"time":0,"finished":false,"answer":"","level":0}]}]})", "\"slotNumber\" must be a 32-bit integer"},
      {"Ranking", R"({"version":3,"headers":[],"bodies":[{"targetURI":"saveRank","responseURI":"/1","data":[{"token":"","slotNumber":2,"score":1,"time":0,"finished":0,"answer":"","level":0}]}]})", "\"finished\" must be true or false"},
      // The save request names it metaData; metadata is the slot list's.
      {"AppState", R"({"version":3,"headers":[],"bodies":[{"targetURI":"saveAppState","responseURI":"/1","data":[{"token":"","slotNumber":0,"metadata":"","data":[]}]}]})", "lacks \"metaData\""},
      {"AppState", R"({"version":3,"headers":[],"bodies":[{"targetURI":"saveAppState","responseURI":"/1","data":[{"token":"","slotNumber":0,"metaData":"","data":[{"name":"a"}]}]}]})", "lacks \"state\""},
      {"AppState", R"({"version":3,"headers":[],"bodies":[{"targetURI":"saveAppState","responseURI":"/1","data":[{"token":"","slotNumber":0,"metaData":"","data":{}}]}]})", "list of states"},
      {"Token", R"({"version":3,"headers":[],"bodies":[{"targetURI":"getRanking","responseURI":"/1","data":[{"token":""}]}]})", "belongs to service Ranking"},
      {"Token", R"({"version":3,"headers":[],"bodies":[{"targetURI":"GetStatus","responseURI":"/1","data":[{"token":""}]}]})", "unknown operation"},
      {"Token", "{\"version\":3,\"headers\":[],\"bodies\":[{\"targetURI\":\"getStatus\",\"responseURI\":\"/1\",\"data\":[{\"token\":\"\xC3\x28\"}]}]}", "not valid JSON"},
  };
  for (const Case& c : cases) {
    EnvelopeReading r = ReadEnvelope(c.service, c.text);
    // EXPECT and not ASSERT, so one bad row does not hide the results of those after it.
    EXPECT_FALSE(r.request) << c.text;
    EXPECT_NE(r.error.find(c.reason), std::string::npos) << c.text << "\n  error: " << r.error;
  }
}

TEST(Envelope, NamesTheOperationEvenWhenTheRestIsRefused) {
  // This text has two faults, the "/2" and the empty data list, yet the operation's name must
  // still be filled in. Code using a refused reading can therefore rely on targetURI when the body
  // names one.
  EnvelopeReading r = ReadEnvelope(
      "Token", R"({"version":3,"headers":[],"bodies":[{"targetURI":"login","responseURI":"/2","data":[]}]})");
  EXPECT_FALSE(r.request);
  EXPECT_EQ(r.targetURI, "login");
}

TEST(Envelope, RefusesNestingDeeperThanTheLimitWithoutRecursion) {
  // A parser that calls itself for each bracket could run out of stack on 100000 levels and crash.
  // The brackets are balanced, so depth is the only thing wrong with the text.
  std::string deep(100000, '[');
  deep += std::string(100000, ']');
  StrictJson parsed = ParseStrictJson(deep);
  EXPECT_FALSE(parsed.value);
  EXPECT_EQ(parsed.error, "nested too deeply");
  // The limit itself is still allowed: exactly kMaxJsonDepth levels parse. Changing the comparison
  // in the parser by one would fail here.
  std::string ok(kMaxJsonDepth, '[');
  ok += std::string(kMaxJsonDepth, ']');
  EXPECT_TRUE(ParseStrictJson(ok).value);
}

TEST(Envelope, WritesTheAnswerEnvelopeCompactly) {
  // An ordered_json keeps "status" ahead of "state" as inserted. Plain json sorts by name and
  // would write "state" first, which the exact comparison below would refuse.
  nlohmann::ordered_json data;
  data["status"] = "ok";
  data["state"] = "YWJj";
  // The whole text is compared, so added spaces, line breaks or a different member order count as
  // failures.
  EXPECT_EQ(WriteAnswer(data), R"({"version":3,"headers":[],"bodies":[{"data":[{"status":"ok","state":"YWJj"}]}]})");
}

}  // namespace
}  // namespace hopsa::portalsim
