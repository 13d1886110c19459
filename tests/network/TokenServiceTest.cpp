// The token service against the local portal: each operation's OK and ERROR
// paths and what they do to Token, UserLogged and Credentials, seen from a
// listener (so before and after the listeners run alike).
#include "network/PortalFixture.h"

namespace hopsa::test {
namespace {

using namespace network;

// Drives the token operations through the static RestAPI::tokenService and checks two results of
// each answer: the event delivered to listeners and the state left in RestAPI. A test sends a call
// and waits for its event, either with Await or with a Catch that StepUntil polls. Where the
// simulated portal would not give the wanted answer by itself, sim().Answer supplies one before
// the call. Token, UserLogged and Credentials are shared by all calls, so earlier steps in a test
// set the starting state for later ones.
class TokenServiceTest : public PortalTest {
 protected:
  void SetUp() override {
    PortalTest::SetUp();
    api = &StartClient();
  }
  // Points at the client returned by StartClient and is not deleted here; null until SetUp has
  // run.
  RestAPI* api = nullptr;
};

TEST_F(TokenServiceTest, CreateTokenSetsTheTokenBeforeListenersRun) {
  std::string seenByListener;
  Catch<events::Token_CreateTokenEvent> c(Token_CreateToken::kType);
  // Copies Token while the event is being delivered. Reading it only after StepUntil could not
  // tell a token set before the listeners from one set after them. The string is declared before
  // c, so it outlives this reference to it.
  c.during = [&](const auto&) { seenByListener = RestAPI::Token(); };
  RestAPI::tokenService->CreateToken(RestAPI::Uuid());
  ASSERT_TRUE(StepUntil([&] { return !c.got.empty(); }));
  const auto& r = c.got.front();
  Secret(*r.token);
  EXPECT_EQ(r.eventStatus, Status::OK);
  EXPECT_EQ(r.status, "");
  EXPECT_EQ(r.token->size(), 32u);
  EXPECT_EQ(seenByListener, *r.token);
  EXPECT_EQ(api->tokenEditor, *r.token);
  EXPECT_TRUE(r.sessionCreated.has_value());
  EXPECT_EQ(r.code, 200);
  EXPECT_FALSE(r.error.has_value());
}

TEST_F(TokenServiceTest, CreateTokenForAnUnknownApplicationIsAnErrorAndClearsTheToken) {
  // Starts from a non-empty token, so the empty one at the end shows that the error cleared it.
  RestAPI::SetToken("previous");
  auto r = Await<Token_CreateToken>(
      [] { RestAPI::tokenService->CreateToken(std::string("00000000-0000-0000-0000-000000000000")); });
  EXPECT_EQ(r.eventStatus, Status::ERROR);
  EXPECT_EQ(r.status, "Application with given UUID not found!");
  EXPECT_FALSE(r.token.has_value());
  EXPECT_FALSE(r.sessionCreated.has_value());
  EXPECT_EQ(RestAPI::Token(), "");
}

TEST_F(TokenServiceTest, CreateTokenAnsweredWithAnEmptyTokenIsOk) {
  RestAPI::SetToken("previous");
  ASSERT_TRUE(sim().Answer("createToken", R"({"bodies":[{"data":[{"flashvars":{"token":""}}]}]})"));
  auto r = Await<Token_CreateToken>([] { RestAPI::tokenService->CreateToken(RestAPI::Uuid()); });
  EXPECT_EQ(r.eventStatus, Status::OK);
  // An optional holding "" differs from an absent one: this comparison would fail on nullopt.
  EXPECT_EQ(r.token, "");
  EXPECT_FALSE(r.sessionCreated.has_value());  // passed on as the server wrote it: not at all
  EXPECT_EQ(RestAPI::Token(), "");

  // A null token counts as missing.
  ASSERT_TRUE(sim().Answer("createToken", R"({"bodies":[{"data":[{"status":"ok","flashvars":{"token":null}}]}]})"));
  r = Await<Token_CreateToken>([] { RestAPI::tokenService->CreateToken(RestAPI::Uuid()); });
  // The "status":"ok" in the answer does not help; without a token the result is ERROR.
  EXPECT_EQ(r.eventStatus, Status::ERROR);
}

TEST_F(TokenServiceTest, SessionCreatedIsTheServersFormatAndNeverMakesTheAnswerUnreadable) {
  const std::pair<const char*, std::optional<std::string>> cases[] = {
      {R"("2027-01-02T10:00:00Z")", "2027-01-02T10:00:00Z"},
      {R"(1767348000)", "1767348000"},
      {R"( {"at": [1, 2]} )", R"({"at": [1, 2]})"},
      {R"(true)", "true"},
      {R"(null)", std::nullopt},
  };
  for (const auto& [written, passed] : cases) {
    SCOPED_TRACE(written);
    ASSERT_TRUE(sim().Answer("createToken", std::string(R"({"bodies":[{"data":[{"status":"ok","flashvars":{"token":"t1","sessionCreated":)") +
                                                written + "}}]}]}"));
    auto r = Await<Token_CreateToken>([] { RestAPI::tokenService->CreateToken(RestAPI::Uuid()); });
    EXPECT_EQ(r.eventStatus, Status::OK);
    EXPECT_EQ(r.token, "t1");
    EXPECT_EQ(r.sessionCreated, passed);
  }
}

TEST_F(TokenServiceTest, GetStatusTellsAliveFromDeadCaseSensitively) {
  const std::string token = NewToken();
  auto alive = Await<Token_GetStatus>([&] { RestAPI::tokenService->GetStatus(token); });
  EXPECT_EQ(alive.eventStatus, Status::OK);
  EXPECT_EQ(alive.status, "alive");
  EXPECT_EQ(RestAPI::Token(), token);

  // Only the capital D differs from the portal's "dead", yet the answer counts as OK and the token
  // stays.
  ASSERT_TRUE(sim().Answer("getStatus", R"({"bodies":[{"data":[{"tokenStatus":"Dead"}]}]})"));
  auto capital = Await<Token_GetStatus>([&] { RestAPI::tokenService->GetStatus(token); });
  EXPECT_EQ(capital.eventStatus, Status::OK);
  EXPECT_EQ(capital.status, "Dead");
  EXPECT_EQ(RestAPI::Token(), token);

  // The string asked about is not the token held, but the held one is cleared all the same.
  auto dead = Await<Token_GetStatus>([] { RestAPI::tokenService->GetStatus(std::string("no such token")); });
  EXPECT_EQ(dead.eventStatus, Status::ERROR);
  EXPECT_EQ(dead.status, "dead");
  EXPECT_EQ(RestAPI::Token(), "");
}

TEST_F(TokenServiceTest, KillTokenKeepsTheKilledTokenAndClearsItOnNoAction) {
  const std::string token = NewToken();
  auto killed = Await<Token_KillToken>([&] { RestAPI::tokenService->KillToken(token); });
  EXPECT_EQ(killed.eventStatus, Status::OK);
  EXPECT_EQ(killed.status, "ok");
  // A non-empty Token therefore does not prove a live one: the portal has just killed it, as the
  // second call shows.
  EXPECT_EQ(RestAPI::Token(), token);

  auto again = Await<Token_KillToken>([&] { RestAPI::tokenService->KillToken(token); });
  EXPECT_EQ(again.eventStatus, Status::ERROR);
  EXPECT_EQ(again.status, "noaction");
  EXPECT_EQ(RestAPI::Token(), "");
}

TEST_F(TokenServiceTest, LoginSetsOrClearsTheSessionBeforeListenersRun) {
  const std::string token = NewToken();
  struct Seen {
    bool logged = false;
    std::string user, password, editor;
  } seen;
  Catch<events::Token_LoginEvent> c(Token_Login::kType);
  c.during = [&](const auto&) {
    // The values follow the field order of Seen; swapping two strings would still compile.
    seen = {RestAPI::UserLogged, RestAPI::Credentials().user, RestAPI::Credentials().password, api->userEditor};
  };

  RestAPI::tokenService->Login({sim().demoUser, sim().demoPassword}, token);
  ASSERT_TRUE(StepUntil([&] { return c.got.size() == 1; }));
  EXPECT_EQ(c.got[0].eventStatus, Status::OK);
  EXPECT_EQ(c.got[0].status, "ok");
  EXPECT_TRUE(seen.logged);
  EXPECT_EQ(seen.user, sim().demoUser);
  EXPECT_EQ(seen.password, sim().demoPassword);
  EXPECT_EQ(seen.editor, sim().demoUser);

  // A wrong password, and an empty one (still sent: the server decides).
  for (const char* password : {"wrong password", ""}) {
    SCOPED_TRACE(password);
    // Without this the size would already be 1, and the checks would read the previous login's
    // event.
    c.got.clear();
    RestAPI::tokenService->Login({sim().demoUser, password}, token);
    ASSERT_TRUE(StepUntil([&] { return c.got.size() == 1; }));
    EXPECT_EQ(c.got[0].eventStatus, Status::ERROR);
    EXPECT_EQ(c.got[0].status, "fail");
    EXPECT_FALSE(seen.logged);
    EXPECT_EQ(seen.user, "");
    EXPECT_EQ(seen.password, "");
    EXPECT_EQ(seen.editor, "");
  }
  // The last login sent an empty password, and the record still shows "***", so the mask does not
  // reveal that it was empty.
  EXPECT_EQ(sim().LastRecord("login").request,
            R"({"version":3,"headers":[],"bodies":[{"targetURI":"login","responseURI":"/1","data":[{"token":")" +
                token + R"(","login":"demo","password":"***"}]}]})");
}

TEST_F(TokenServiceTest, LoginWithAnyStatusButFailLogsIn) {
  const std::string token = NewToken();
  // Neither a missing status nor "FAIL" equals the lower-case "fail", so both log in.
  for (const char* answer : {R"({"bodies":[{"data":[{}]}]})", R"({"bodies":[{"data":[{"status":"FAIL"}]}]})"}) {
    SCOPED_TRACE(answer);
    // The first round leaves this true, which would hide a second round that failed to set it.
    RestAPI::UserLogged = false;
    ASSERT_TRUE(sim().Answer("login", answer));
    auto r = Await<Token_Login>([&] { RestAPI::tokenService->Login({"someone", "their password"}, token); });
    EXPECT_EQ(r.eventStatus, Status::OK);
    EXPECT_TRUE(RestAPI::UserLogged);
    // The answers name no user, so this comes from the credentials given to Login.
    EXPECT_EQ(RestAPI::Credentials().user, "someone");
  }
}

}  // namespace
}  // namespace hopsa::test
