// App config, server status, saved-state slots, ranking and counters over
// real HTTPS, with their refusals.
#include "Base64.h"
#include "PortalTestSupport.h"

namespace hopsa::portalsim::test {
namespace {

using nlohmann::json;
using nlohmann::ordered_json;

// Adds nothing to PortalTest; it gives these tests a suite name and leaves the options as the base
// sets them.
class AppServices : public PortalTest {};

TEST_F(AppServices, AppConfigDescribesTheSessionWithOrWithoutALogin) {
  std::string token = CreateToken();
  json guest = Call("getAppConfig", {{"token", token}});
  EXPECT_EQ(guest["status"], "ok");
  // The player's "logged" is the text "false" or "true", while the application's saveStateEnabled
  // below is a real JSON boolean. Comparing either with the other kind would fail.
  EXPECT_EQ(guest["player"]["logged"], "false");
  EXPECT_EQ(guest["flashvars"]["token"], token);
  int32_t ticket = guest["flashvars"]["sessionTicket"];
  EXPECT_NE(ticket, 0);
  EXPECT_EQ(guest["application"]["name"], "Test app");
  // With three slots the valid slot numbers are 0, 1 and 2. The refusal table further down relies
  // on this when it uses 3 as the first number out of range.
  EXPECT_EQ(guest["application"]["saveStateMaxSlots"], 3);
  EXPECT_EQ(guest["application"]["saveStateEnabled"], true);
  EXPECT_TRUE(guest["integrativeContainer"]["urnServiceUrl"].is_string());
  EXPECT_TRUE(guest["unity"]["appUrnPath"].is_string());

  // Logs in on the token already used as a guest, so the same session is read before and after.
  // The checks below mean nothing without a login, hence ASSERT.
  ASSERT_EQ(Login(token)["status"], "ok");
  json player = Call("getAppConfig", {{"token", token}})["player"];
  EXPECT_EQ(player["logged"], "true");
  EXPECT_EQ(player["nick"], kUser);
  EXPECT_GT(player["id"].get<int>(), 0);
  EXPECT_TRUE(player["gender"].is_string());
  // One ticket per session.
  EXPECT_EQ(Call("getAppConfig", {{"token", token}})["flashvars"]["sessionTicket"], ticket);
}

TEST_F(AppServices, ServerStatusAnswersTheSimulatorsClock) {
  std::string token = CreateToken();
  int64_t before = Call("getServerStatus", {{"token", token}})["now"];
  // Moves the clock through the control request instead of sleeping. "now" is in milliseconds, so
  // 30 seconds must add at least 30000; the comparison is not exact because real time may pass
  // between the two calls.
  ASSERT_EQ(Control(R"({"advanceSeconds":30})").status, 200);
  int64_t after = Call("getServerStatus", {{"token", token}})["now"];
  EXPECT_GE(after - before, 30000);
  EXPECT_GT(before, 1600000000000);  // milliseconds since 1970, not seconds
}

TEST_F(AppServices, ASavedStateComesBackBase64EncodedAndDecodesToTheText) {
  std::string token = LoggedInToken();
  // The text begins like Base64 and goes on with two-byte UTF-8 characters and quotes. It shows
  // that a state is encoded whatever it looks like, and that escaping and byte lengths survive the
  // round trip.
  const std::string text = "H4sIAAAA/+8=\u010d\u0161 \"quoted\"";
  // In these initializers a list of pairs whose first part is a string becomes an object, and the
  // outer braces around such objects make the array. ordered_json keeps the members in the order
  // written, where plain json sorts them by name.
  ordered_json save = {{"token", token}, {"slotNumber", 0}, {"metaData", "progress"},
                       {"data", {{{"name", "state"}, {"state", text}}, {{"name", "other"}, {"state", "x"}}}}};
  EXPECT_EQ(Call("saveAppState", save)["status"], "ok");

  json loaded = Call("loadAppState", {{"token", token}, {"slotNumber", 0}, {"resourceName", "state"}});
  EXPECT_EQ(loaded["status"], "ok");
  EXPECT_EQ(loaded["state"], EncodeBase64(text));
  EXPECT_EQ(DecodeBase64(loaded["state"].get<std::string>()), text);

  // Never saved: "ok" with the empty text, for a name and for a whole slot.
  for (auto [slot, name] : {std::pair{0, "missing"}, std::pair{2, "state"}}) {
    // Slot 0 was saved but holds no state called "missing", while slot 2 was never saved at all.
    // Both must look alike to the caller.
    json empty = Call("loadAppState", {{"token", token}, {"slotNumber", slot}, {"resourceName", name}});
    EXPECT_EQ(empty["status"], "ok");
    EXPECT_EQ(empty["state"], "");
  }

  json slots = Call("getAppStates", {{"token", token}});
  EXPECT_EQ(slots["status"], "ok");
  // The list spells the member "metadata", while the save request spells it "metaData". Only slot
  // 0 is listed, so loading from slot 2 above did not create it.
  EXPECT_EQ(slots["slots"], json::parse(R"([{"slotNumber":0,"metadata":"progress"}])"));

  // Saving a slot again replaces it whole.
  ordered_json again = {{"token", token}, {"slotNumber", 0}, {"metaData", "v2"},
                        {"data", {{{"name", "state"}, {"state", "new"}}}}};
  // This save leaves out "other". The next load must then find it empty, which it would not if the
  // new states were merged into the old ones.
  Call("saveAppState", again);
  EXPECT_EQ(Call("loadAppState", {{"token", token}, {"slotNumber", 0}, {"resourceName", "other"}})["state"], "");
  EXPECT_EQ(Call("loadAppState", {{"token", token}, {"slotNumber", 0}, {"resourceName", "state"}})["state"],
            EncodeBase64("new"));

  EXPECT_EQ(Call("removeAppState", {{"token", token}, {"slotNumber", 0}})["status"], "ok");
  // Removing an empty slot is no error, so a client may repeat the request.
  EXPECT_EQ(Call("removeAppState", {{"token", token}, {"slotNumber", 0}})["status"], "ok");
  EXPECT_EQ(Call("getAppStates", {{"token", token}})["slots"], json::array());
}

TEST_F(AppServices, SlotsBelongToTheUserLoggedInOnTheToken) {
  // Each LoggedInToken call opens a session of its own, so the state read below can only be found
  // through the user, not through the token it was saved with.
  std::string mine = LoggedInToken();
  Call("saveAppState", {{"token", mine}, {"slotNumber", 1}, {"metaData", "m"},
                        {"data", {{{"name", "state"}, {"state", "mine"}}}}});
  // The same user on another session sees it.
  std::string again = LoggedInToken();
  EXPECT_EQ(Call("loadAppState", {{"token", again}, {"slotNumber", 1}, {"resourceName", "state"}})["state"],
            EncodeBase64("mine"));
}

// Each row is sent as it stands, and the answer's code must contain the row's text. Matching a
// part leaves the rest of the wording free to change.
TEST_F(AppServices, RefusalsAnswerErrorWithACodeSayingWhy) {
  std::string guest = CreateToken();
  std::string user = LoggedInToken();
  // An explicit array is needed: empty braces would make a JSON null, and the request could then
  // be refused for its shape instead of the reason under test.
  const ordered_json noStates = ordered_json::array();
  struct Case {
    std::string targetURI;
    ordered_json data;
    std::string why;  // a part of the code text
  };
  // The out of range rows try 3, just past the last slot, then -1, 99 and 2147483647, the largest
  // 32-bit value. Those rows use the logged-in token, because a guest is refused with "no user".
  const Case cases[] = {
      {"getAppConfig", {{"token", "dead"}}, "dead"},
      {"getServerStatus", {{"token", ""}}, "dead"},
      {"getAppStates", {{"token", "dead"}}, "dead"},
      {"getAppStates", {{"token", guest}}, "no user"},
      {"saveAppState", {{"token", guest}, {"slotNumber", 0}, {"metaData", ""}, {"data", noStates}}, "no user"},
      {"saveAppState", {{"token", user}, {"slotNumber", 3}, {"metaData", ""}, {"data", noStates}}, "out of range"},
      {"saveAppState", {{"token", user}, {"slotNumber", -1}, {"metaData", ""}, {"data", noStates}}, "out of range"},
      {"loadAppState", {{"token", user}, {"slotNumber", 99}, {"resourceName", "state"}}, "out of range"},
      {"loadAppState", {{"token", guest}, {"slotNumber", 0}, {"resourceName", "state"}}, "no user"},
      {"removeAppState", {{"token", user}, {"slotNumber", 2147483647}}, "out of range"},
      {"removeAppState", {{"token", "dead"}, {"slotNumber", 0}}, "dead"},
      {"getRanking", {{"token", "dead"}}, "dead"},
      {"saveRank", {{"token", guest}, {"slotNumber", 0}, {"score", 1}, {"time", 0}, {"finished", false}, {"answer", ""}, {"level", 0}}, "no user"},
      {"saveRank", {{"token", user}, {"slotNumber", 3}, {"score", 1}, {"time", 0}, {"finished", false}, {"answer", ""}, {"level", 0}}, "out of range"},
      {"getCounter", {{"token", "dead"}, {"key", "k"}}, "dead"},
      {"incrementCounter", {{"key", "k"}, {"increment", 1}, {"signature", 0}, {"token", "dead"}}, "dead"},
  };
  for (const Case& c : cases) {
    json d = Call(c.targetURI, c.data);
    EXPECT_EQ(d["status"], "ERROR") << c.targetURI << " " << c.data.dump();
    // The next line reads the code as a string, which throws if it is of another type, so this one
    // stops the test first.
    ASSERT_TRUE(d["code"].is_string()) << d;
    EXPECT_NE(d["code"].get<std::string>().find(c.why), std::string::npos) << c.targetURI << ": " << d["code"];
  }
}

TEST_F(AppServices, SaveRankCreditsTheRankAndRankingListsTheBoards) {
  std::string token = LoggedInToken();
  // Sends one score and answers "credit", the user's rank on that board, where 1 is the top. The
  // board number travels as slotNumber.
  auto rank = [&](const std::string& t, int board, int score) {
    json d = Call("saveRank", {{"token", t}, {"slotNumber", board}, {"score", score}, {"time", 0},
                               {"finished", false}, {"answer", ""}, {"level", 0}});
    EXPECT_EQ(d["status"], "ok");
    return d["credit"].get<int>();
  };
  EXPECT_EQ(rank(token, 2, 150), 1);
  // The rank is worked out from the kept 150, not from the 100 just sent.
  EXPECT_EQ(rank(token, 2, 100), 1);  // the best score is kept

  // Puts the second user straight into the running simulator's store. The store takes a hash, so
  // the password goes through the simulator's own hasher, and the login below can then verify
  // "pw".
  sim_->store().PutUser("second", sim_->hasher().Hash("pw"));
  std::string other = CreateToken();
  ASSERT_EQ(Login(other, "second", "pw")["status"], "ok");
  // 120 is below the first user's 150, so the rank is 2. Raising it to 150 on the next line makes
  // a tie, and both users then hold rank 1.
  EXPECT_EQ(rank(other, 2, 120), 2);
  EXPECT_EQ(rank(other, 2, 150), 1);  // equal scores share a rank

  json ranking = Call("getRanking", {{"token", CreateToken()}});  // no login needed to read
  EXPECT_EQ(ranking["status"], "ok");
  // Four scores were sent but there are two rows, one for each user. Both now hold 150 at rank 1,
  // so the checks below do not depend on which user comes first.
  ASSERT_EQ(ranking["ranking"].size(), 2u);
  EXPECT_EQ(ranking["ranking"][0]["slotNumber"], 2);
  EXPECT_EQ(ranking["ranking"][0]["score"], 150);
  EXPECT_EQ(ranking["ranking"][1]["rank"], 1);
}

TEST_F(AppServices, ACorrectSignatureIsCountedAndAWrongOneRefused) {
  std::string token = CreateToken();
  // The signature depends on the session's ticket, so the ticket must come from the same token
  // that sends the increment.
  int32_t ticket = Call("getAppConfig", {{"token", token}})["flashvars"]["sessionTicket"];
  auto increment = [&](const std::string& key, int32_t by, int32_t signature) {
    return Call("incrementCounter", {{"key", key}, {"increment", by}, {"signature", signature}, {"token", token}});
  };
  // A counter that was never incremented reads as 0, not as an error.
  EXPECT_EQ(Call("getCounter", {{"token", token}, {"key", "plays"}})["count"], 0);

  json counted = increment("plays", 3, ExpectedSignature(kPlanck, ticket, 3));
  EXPECT_EQ(counted["status"], "ok");
  // An increment of zero is valid when signed, and it leaves the count as it was.
  EXPECT_EQ(increment("plays", 0, ExpectedSignature(kPlanck, ticket, 0))["status"], "ok");
  json wrong = increment("plays", 3, ExpectedSignature(kPlanck, ticket, 3) + 1);
  EXPECT_EQ(wrong["status"], "ERROR");
  EXPECT_NE(wrong["code"].get<std::string>().find("signature"), std::string::npos);
  // A signature made with another session's ticket is refused too.
  EXPECT_EQ(increment("plays", 3, ExpectedSignature(kPlanck, ticket ^ 1, 3))["status"], "ERROR");

  json read = Call("getCounter", {{"token", token}, {"key", "plays"}});
  EXPECT_EQ(read["key"], "plays");
  // Only the accepted increments add up: 3 + 0 = 3. The two refused requests for 3 left no trace.
  EXPECT_EQ(read["count"], 3);
}

TEST_F(AppServices, ASignatureWhoseSumWrapsAroundIsAccepted) {
  std::string token = CreateToken();
  int32_t ticket = Call("getAppConfig", {{"token", token}})["flashvars"]["sessionTicket"];
  // Held in 64 bits so that the arithmetic below cannot overflow while it looks for an increment
  // that overflows 32 bits.
  int64_t mixed = kPlanck ^ ticket;
  // From zero the sum is just the increment, and no 32-bit increment is itself out of range.
  if (mixed == 0) GTEST_SKIP() << "this ticket cannot overflow";
  // The smallest increment whose sum with the mixed value leaves the range.
  int32_t by = mixed > 0 ? static_cast<int32_t>(int64_t{INT32_MAX} - mixed + 1)
                         : static_cast<int32_t>(int64_t{INT32_MIN} - mixed - 1);
  // If mixed is 5, by is 2147483647 - 5 + 1 = 2147483643 and the sum 2147483648 wraps to
  // INT32_MIN. If mixed is -5, by is -2147483644 and the sum -2147483649 wraps to INT32_MAX.
  int32_t signature = ExpectedSignature(kPlanck, ticket, by);
  EXPECT_EQ(signature, mixed > 0 ? INT32_MIN : INT32_MAX);  // it did wrap
  json d = Call("incrementCounter", {{"key", "wrap"}, {"increment", by}, {"signature", signature}, {"token", token}});
  EXPECT_EQ(d["status"], "ok") << d;
  EXPECT_EQ(Call("getCounter", {{"token", token}, {"key", "wrap"}})["count"], by);
  // Taking the counter itself past the range is refused and changes nothing.
  int32_t again = by > 0 ? INT32_MAX : INT32_MIN;
  // The counter holds a nonzero value of the same sign as this extreme, so the total must leave
  // the 32-bit range. The signature is right for the new increment, which leaves the overflow as
  // the reason for the refusal.
  json over = Call("incrementCounter",
                   {{"key", "wrap"}, {"increment", again}, {"signature", ExpectedSignature(kPlanck, ticket, again)},
                    {"token", token}});
  EXPECT_EQ(over["status"], "ERROR");
  EXPECT_EQ(Call("getCounter", {{"token", token}, {"key", "wrap"}})["count"], by);
}

// Runs the simulator with both kinds of saving turned off for the application, through the Adjust
// hook of PortalTest.
class SavingSwitchedOff : public PortalTest {
  void Adjust(SimulatorOptions& o) override {
    o.appSaveState = false;
    o.appSaveScore = false;
  }
};

TEST_F(SavingSwitchedOff, SavesAreRefusedButReadsWork) {
  std::string token = LoggedInToken();
  // A logged-in user and slot 0 rule out the "no user" and "out of range" refusals, so the switch
  // is what is being tested.
  json save = Call("saveAppState", {{"token", token}, {"slotNumber", 0}, {"metaData", ""}, {"data", json::array()}});
  EXPECT_EQ(save["status"], "ERROR");
  json rank = Call("saveRank", {{"token", token}, {"slotNumber", 0}, {"score", 1}, {"time", 0},
                                {"finished", false}, {"answer", ""}, {"level", 0}});
  EXPECT_EQ(rank["status"], "ERROR");
  EXPECT_EQ(Call("getAppStates", {{"token", token}})["status"], "ok");
  EXPECT_EQ(Call("getAppConfig", {{"token", token}})["application"]["saveStateEnabled"], false);
}

}  // namespace
}  // namespace hopsa::portalsim::test
