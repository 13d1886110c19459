// Password masking of raw request texts, fault texts and the
// portal configuration file.
#include <gtest/gtest.h>

#include "FaultPlan.h"
#include "JsonText.h"
#include "PortalConfig.h"
#include "Recorder.h"

namespace hopsa::portalsim {
namespace {

// Tests the simulator's text functions without starting a server, mostly as tables of input and
// expected result. Masking is tried on raw request texts and again through RecordLine, which
// writes the masked request into a record. The parsers return an optional value together with an
// error text, so a test must check the value before it looks inside. Parsed faults are then queued
// in a FaultPlan, where each Take uses up one answer of a counted fault.
TEST(PasswordMask, ReplacesOnlyThePasswordValue) {
  struct Case {
    std::string raw;
    std::string masked;
  };
  const Case cases[] = {
      {R"({"version":3,"headers":[],"bodies":[{"targetURI":"login","responseURI":"/1","data":[{"token":"t","login":"password","password":"tajné \"heslo\" \\"}]}]})",
       R"({"version":3,"headers":[],"bodies":[{"targetURI":"login","responseURI":"/1","data":[{"token":"t","login":"password","password":"***"}]}]})"},
      // A name written with escapes is the same name.
      {R"({"pass\u0077ord" : "x", "a":1})", R"({"pass\u0077ord" : "***", "a":1})"},
      {R"({"password":{"nested":["x"]},"b":2})", R"({"password":"***","b":2})"},
      {R"({"password":12345,"b":2})", R"({"password":"***","b":2})"},
      // Broken texts: masked to the end of the value, or of the text.
      {R"({"password":"never closed)", R"({"password":"***")"},
      {R"({"password" "no colon"})", R"({"password" "***"})"},
      {R"({"password":{"open":[)", R"({"password":"***")"},
      // Nothing to mask.
      {R"({"passwords":"x","Password":"y"})", R"({"passwords":"x","Password":"y"})"},
      {R"({"login":"password"})", R"({"login":"password"})"},
      {"", ""},
  };
  for (const Case& c : cases) {
    MaskedText m = MaskPasswordValues(c.raw);
    EXPECT_EQ(m.text, c.masked) << c.raw;
    EXPECT_EQ(m.changed, c.raw != c.masked) << c.raw;
  }
}

TEST(PasswordMask, RecordLineSaysWhatWasMasked) {
  // One Exchange is used for both lines, so the second differs only in the request and the fault.
  // The request is stored as a JSON string, hence the escaped quotes. "redacted" and "fault"
  // appear only when there is something to report.
  Exchange e;
  e.t = 5;
  e.service = "Token";
  e.targetURI = "login";
  e.request = R"({"password":"secret"})";
  e.status = 200;
  e.response = "{}";
  std::string line = RecordLine(e);
  EXPECT_EQ(line, R"({"t":5,"service":"Token","targetURI":"login","request":"{\"password\":\"***\"}","status":200,"response":"{}","redacted":["password"]})");
  e.request = R"({"token":"x"})";
  e.fault = "cut";
  EXPECT_EQ(RecordLine(e), R"({"t":5,"service":"Token","targetURI":"login","request":"{\"token\":\"x\"}","status":200,"response":"{}","fault":"cut"})");
}

TEST(FaultText, ReadsEveryKindAndRefusesTheRest) {
  struct Case {
    const char* text;
    bool ok;
    FaultKind kind;
    int value;
    int remaining;
  };
  // A remaining of -1 means no count was given and the fault does not run out; a value of 0 means
  // the kind takes no number. Operation names are case-sensitive, so GetStatus is refused. The
  // status bounds are probed just outside three-digit HTTP codes with 99 and 600. In rows with ok
  // false the last three fields are fillers that are not compared.
  const Case cases[] = {
      {"getStatus=status:500", true, FaultKind::Status, 500, -1},
      {"getStatus=status:404@2", true, FaultKind::Status, 404, 2},
      {"login=delay:250@1", true, FaultKind::Delay, 250, 1},
      {"login=close", true, FaultKind::Close, 0, -1},
      {"login=cut@3", true, FaultKind::Cut, 0, 3},
      {"login=drop", true, FaultKind::Drop, 0, -1},
      {"*=notjson", true, FaultKind::NotJson, 0, -1},
      {"getAppStates=nobodies", true, FaultKind::NoBodies, 0, -1},
      {"getAppStates=nodata", true, FaultKind::NoData, 0, -1},
      {"getStatus", false, FaultKind::Status, 0, 0},
      {"GetStatus=close", false, FaultKind::Status, 0, 0},
      {"getStatus=status", false, FaultKind::Status, 0, 0},
      {"getStatus=status:99", false, FaultKind::Status, 0, 0},
      {"getStatus=status:600", false, FaultKind::Status, 0, 0},
      {"getStatus=delay:-1", false, FaultKind::Status, 0, 0},
      {"getStatus=close:1", false, FaultKind::Status, 0, 0},
      {"getStatus=close@0", false, FaultKind::Status, 0, 0},
      {"getStatus=close@x", false, FaultKind::Status, 0, 0},
      {"getStatus=explode", false, FaultKind::Status, 0, 0},
  };
  for (const Case& c : cases) {
    ParsedFault p = ParseFault(c.text);
    // This must be an ASSERT: after a wrong result the lines below would dereference an empty
    // optional.
    ASSERT_EQ(p.fault.has_value(), c.ok) << c.text << " " << p.error;
    if (!c.ok) {
      EXPECT_FALSE(p.error.empty());
      continue;
    }
    EXPECT_EQ(p.fault->kind, c.kind) << c.text;
    EXPECT_EQ(p.fault->value, c.value) << c.text;
    EXPECT_EQ(p.fault->remaining, c.remaining) << c.text;
  }
}

TEST(FaultText, QueuesPerOperationAndCountsDown) {
  FaultPlan plan;
  plan.Add("getStatus", *ParseFault("getStatus=status:500@2").fault);
  plan.Add("getStatus", *ParseFault("getStatus=close@1").fault);
  plan.Add("*", *ParseFault("*=delay:5").fault);
  // Faults for one operation are used in the order they were added: status:500@2 serves two calls,
  // close@1 the third.
  EXPECT_EQ(plan.Take("getStatus")->kind, FaultKind::Status);
  EXPECT_EQ(plan.Take("getStatus")->kind, FaultKind::Status);
  EXPECT_EQ(plan.Take("getStatus")->kind, FaultKind::Close);
  // Its own are used up: "*" applies now, and to every other operation.
  EXPECT_EQ(plan.Take("getStatus")->kind, FaultKind::Delay);
  EXPECT_EQ(plan.Take("login")->kind, FaultKind::Delay);
  plan.Clear();
  // With nothing queued, Take gives an empty optional. The "*" fault has no count, so only Clear
  // can have removed it.
  EXPECT_FALSE(plan.Take("login"));
}

TEST(FaultText, AnswerOptionKeepsAtSignsThatAreNotACount) {
  std::string file;
  // Only the text after the last @ can be a count. Here it is 4, so the earlier @ stays in the
  // path; below it is "b.json", not a number, so the whole text is the path and the fault has no
  // limit.
  ParsedFault p = ParseAnswerOption("createToken=/tmp/a@b/answer.json@4", file);
  ASSERT_TRUE(p.fault);
  EXPECT_EQ(file, "/tmp/a@b/answer.json");
  EXPECT_EQ(p.fault->remaining, 4);
  p = ParseAnswerOption("createToken=/tmp/a@b.json", file);
  ASSERT_TRUE(p.fault);
  EXPECT_EQ(file, "/tmp/a@b.json");
  EXPECT_EQ(p.fault->remaining, -1);
  // The operation name is checked here too: "nothing" is not one.
  EXPECT_FALSE(ParseAnswerOption("nothing=/tmp/x", file).fault);
}

TEST(PortalConfigFile, ReadsTheGamesFileAndNamesTheFieldOfABadOne) {
  ConfigReading game = ReadPortalConfig(PORTAL_SIM_DEFAULT_CONFIG);
  ASSERT_TRUE(game.config) << game.error;
  // These values are read from the configuration file itself, so changing them there means
  // changing them here.
  EXPECT_EQ(game.config->productionHost, "127.0.0.1:8443");
  EXPECT_EQ(game.config->networkServices, "ENABLED");

  const std::string good =
      R"({"applicationUuid":"6f1c2f3e-8a4b-4c5d-9e6f-0a1b2c3d4e5f","planck":-5,"productionHost":"h","testHost":"t",)"
      R"("portalWebAddress":"https://p/","networkServices":"DISABLED","platform":"WEBGL","gameVersion":"2.0"})";
  ConfigReading r = ParsePortalConfig(good, "c.json");
  ASSERT_TRUE(r.config) << r.error;
  EXPECT_EQ(r.config->planck, -5);
  struct Case {
    std::string from, to, field;
  };
  // Each row spoils one field of the good text and names the field the error must mention.
  // 2147483648 is one more than a signed 32-bit integer can hold, and "5" in quotes is a string
  // where a number is needed.
  const Case bad[] = {
      {"6f1c2f3e-8a4b-4c5d-9e6f-0a1b2c3d4e5f", "not-a-uuid", "applicationUuid"},
      {"-5", "2147483648", "planck"},
      {"-5", "\"5\"", "planck"},
      {"\"https://p/\"", "\"ftp://p/\"", "portalWebAddress"},
      {"DISABLED", "OFF", "networkServices"},
      {"WEBGL", "ANDROID", "platform"},
      {"\"2.0\"", "\"\"", "gameVersion"},
  };
  for (const Case& c : bad) {
    std::string text = good;
    // Replaces the first match only, so "from" must occur in the good text and first in the
    // intended field; "-5" works because the UUID before it has no such pair. Without a match,
    // replace would throw.
    text.replace(text.find(c.from), c.from.size(), c.to);
    ConfigReading b = ParsePortalConfig(text, "c.json");
    EXPECT_FALSE(b.config) << text;
    // The error has to name both the file passed in and the field, so that a user can find the
    // wrong entry.
    EXPECT_NE(b.error.find("c.json: field \"" + c.field + "\""), std::string::npos) << b.error;
  }
}

}  // namespace
}  // namespace hopsa::portalsim
