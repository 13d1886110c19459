// The token service over real HTTPS: sessions, login and their refusals.
#include <sqlite3.h>

#include "DataFolder.h"

#include "PortalTestSupport.h"

namespace hopsa::portalsim::test {
namespace {

using nlohmann::json;

// Checks the session life cycle and what the service answers when it refuses. The fixture tests go
// through the Call, Login, CreateToken and Control helpers: a token comes from createToken, and
// later calls present it to query, kill or log in to that session. Refusals come back as fields in
// the answer, so the tests compare status words that differ by method. The storage test works
// without the fixture: it runs its own simulator and service on a temporary folder, lets both go,
// then inspects the database and the raw files.
class TokenService : public PortalTest {};

TEST_F(TokenService, CreateTokenOpensASessionForAKnownApplication) {
  json d = Call("createToken", {{"appUuid", kAppUuid},
                                {"posterEnabled", false},
                                {"closeButtonEnabled", false},
                                {"controllerEnabled", false}});
  // The conversion to std::string throws if the field is absent or not a string, so a refused
  // session fails the test here.
  std::string token = d["flashvars"]["token"];
  EXPECT_EQ(token.size(), 32u);  // 128 random bits
  EXPECT_EQ(token.find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_TRUE(d["flashvars"]["sessionCreated"].is_string());
  EXPECT_NE(CreateToken(), token);
  // The UUID is matched without regard to case or braces.
  std::string upper = "{6F1C2F3E-8A4B-4C5D-9E6F-0A1B2C3D4E5F}";
  EXPECT_FALSE(CreateToken(upper).empty());
  // Two more sessions were opened since, so this also shows that a new session does not end an
  // earlier one.
  EXPECT_EQ(Call("getStatus", {{"token", token}})["tokenStatus"], "alive");
}

TEST_F(TokenService, CreateTokenForAnUnknownApplicationAnswersWithoutAToken) {
  for (const char* uuid : {"00000000-0000-0000-0000-000000000000", "", "not a uuid"}) {
    json d = Call("createToken", {{"appUuid", uuid},
                                  {"posterEnabled", false},
                                  {"closeButtonEnabled", false},
                                  {"controllerEnabled", false}});
    // Must come first: operator[] on a mutable json object inserts a null for a missing key, and
    // the token check below would then pass on an answer with no flashvars at all.
    ASSERT_TRUE(d.contains("flashvars")) << d;
    EXPECT_FALSE(d["flashvars"].contains("token")) << d;
  }
}

TEST_F(TokenService, KillTokenEndsASessionOnceAndThenHasNothingToKill) {
  std::string token = CreateToken();
  EXPECT_EQ(Call("killToken", {{"token", token}})["tokenStatus"], "ok");
  EXPECT_EQ(Call("getStatus", {{"token", token}})["tokenStatus"], "dead");
  // A second kill gets the same answer as a token that never existed.
  EXPECT_EQ(Call("killToken", {{"token", token}})["tokenStatus"], "noaction");
  EXPECT_EQ(Call("killToken", {{"token", "never-made"}})["tokenStatus"], "noaction");
  EXPECT_EQ(Call("getStatus", {{"token", ""}})["tokenStatus"], "dead");
}

TEST_F(TokenService, ATokenIdlePastItsLimitIsDead) {
  // The limit is 60 s; the control endpoint moves the simulator's clock.
  std::string kept = CreateToken();
  std::string idle = CreateToken();
  ASSERT_EQ(Control(R"({"advanceSeconds":50})").status, 200);
  EXPECT_EQ(Call("getStatus", {{"token", kept}})["tokenStatus"], "alive");  // used: idle again from here
  // 50 + 11 = 61 s since idle was created, just past the limit, while kept was used at 50 s and
  // has been idle for only 11 s.
  ASSERT_EQ(Control(R"({"advanceSeconds":11})").status, 200);
  EXPECT_EQ(Call("getStatus", {{"token", kept}})["tokenStatus"], "alive");
  EXPECT_EQ(Call("getStatus", {{"token", idle}})["tokenStatus"], "dead");
  // An expired token is refused like a killed one, but each method has its own word for it:
  // noaction, fail or ERROR.
  EXPECT_EQ(Call("killToken", {{"token", idle}})["tokenStatus"], "noaction");
  EXPECT_EQ(Login(idle)["status"], "fail");
  EXPECT_EQ(Call("getAppConfig", {{"token", idle}})["status"], "ERROR");
}

TEST_F(TokenService, LoginAnswersOkOrFailNeverError) {
  std::string token = CreateToken();
  std::string dead = CreateToken();
  Call("killToken", {{"token", dead}});
  struct Case {
    std::string token, user, password, status;
  };
  // Order matters: the successful login comes last and reuses the token of the first three
  // failures, showing that failed attempts do not end the session.
  const Case cases[] = {
      {token, kUser, "wrong", "fail"},
      {token, "nobody", kPassword, "fail"},
      {token, kUser, "", "fail"},
      {dead, kUser, kPassword, "fail"},
      {"", kUser, kPassword, "fail"},
      {token, kUser, kPassword, "ok"},
  };
  for (const Case& c : cases) {
    json d = Login(c.token, c.user, c.password);
    EXPECT_EQ(d["status"], c.status) << c.user << " / " << c.password;
    if (c.status == "fail") {
      EXPECT_TRUE(d["code"].is_string());
    }
  }
  // The flag is the string "true", not a JSON boolean.
  EXPECT_EQ(Call("getAppConfig", {{"token", token}})["player"]["logged"], "true");
}

TEST(PasswordStorage, TheDatabaseHoldsASlowSaltedHashNotThePasswordNorTheToken) {
  TempDir data;
  std::string db = (data.path() / "portal.db").string();
  std::string token;
  {
    // This scope destroys the service and then the simulator before the database is opened
    // directly below.
    SimulatorOptions o = TestOptions(data.path());
    o.dbPath = db;
    o.users.push_back({"second", kPassword});  // the same password: another salt
    Simulator sim(std::move(o));
    PortalService service(sim.store(), sim.hasher(), sim.clock(), ServiceSettings{kPlanck, 0});
    HttpAnswer created = service.Serve("Token", Envelope("createToken", {{"appUuid", kAppUuid},
                                                                         {"posterEnabled", false},
                                                                         {"closeButtonEnabled", false},
                                                                         {"controllerEnabled", false}}));
    token = json::parse(created.body)["bodies"][0]["data"][0]["flashvars"]["token"];
    // The file search at the end needs a real token, since find on an empty string matches at 0.
    ASSERT_EQ(token.size(), 32u);
  }
  sqlite3* handle = nullptr;
  ASSERT_EQ(sqlite3_open(db.c_str(), &handle), SQLITE_OK);
  sqlite3_stmt* stmt = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(handle, "SELECT password_hash FROM users ORDER BY name", -1, &stmt, nullptr), SQLITE_OK);
  // The strings are copied out because SQLite's column text is valid only until the next step or
  // finalize.
  std::vector<std::string> hashes;
  while (sqlite3_step(stmt) == SQLITE_ROW) hashes.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
  sqlite3_finalize(stmt);
  sqlite3_close(handle);
  // One user comes from TestOptions, the other is the one added above.
  ASSERT_EQ(hashes.size(), 2u);
  for (const std::string& hash : hashes) {
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(hash.rfind("$argon2id$", 0), 0u) << hash;
    EXPECT_EQ(hash.find(kPassword), std::string::npos);
  }
  EXPECT_NE(hashes[0], hashes[1]);
  // Nowhere in the database's files either.
  for (const auto& entry : std::filesystem::directory_iterator(data.path())) {
    // An unreadable file fails the test instead of being skipped.
    std::optional<std::string> bytes = ReadFile(entry.path());
    ASSERT_TRUE(bytes);
    EXPECT_EQ(bytes->find(kPassword), std::string::npos) << entry.path();
    EXPECT_EQ(bytes->find(token), std::string::npos) << entry.path();
  }
}

}  // namespace
}  // namespace hopsa::portalsim::test
