// The progress stored in the portal's slot 0 and brought back, against the
// real local portal, and every unusable load leaving the progress as it was
// with the play control back on.
#include <nlohmann/json.hpp>

#include "engine/ui/Selectable.h"
#include "game/shell/AppState.h"
#include "game/shell/HomeController.h"
#include "game/shell/SaveGame.h"
#include "network/PortalFixture.h"
#include "platform/desktop/ZlibCompression.h"
#include "template/network/Coder.h"

namespace hopsa::test {
namespace {
using network::AppState_LoadAppState;
using network::AppState_SaveAppState;
using H = HeroName;
using D = LevelDifficulty;

// Puts the text into the answer as it is, without escaping, so the caller must pass a complete
// JSON object. It becomes the first data entry of the first body.
std::string Envelope(const std::string& data) {
  return R"({"version":3,"headers":[],"bodies":[{"data":[)" + data + "]}]}";
}
// A load answer carries the state in a Base64 layer of its own, around the Base64 that the stored
// blob already has. So "*not base64*" arrives as a readable answer with a bad blob inside, and no
// state needs JSON escaping.
std::string LoadAnswer(const std::string& state) {
  return Envelope(R"({"status":"ok","state":")" + tools::Coder::EncodeBase64Bytes(state) + "\"}");
}

class SaveGameTest : public PortalTest {
 protected:
  // The compression service is set before any progress is saved or loaded, as the blob is gzip.
  // The controller gets its button while it is being added, and Instance is then set by hand,
  // since no frame is stepped here to start the scene.
  void SetUp() override {
    PortalTest::SetUp();
    Services::SetCompression(std::make_shared<ZlibCompression>());
    AppState::Init();
    SaveGame::ResetRecord();
    StartClient();
    GameObject& home = GameObject::Create("Home");
    button = &home.AddComponent<Button>();
    home.AddComponent<HomeController>([this](HomeController& h) { h.button = button; });
    HomeController::Instance = World::Get().FindObjectOfType<HomeController>();
  }
  void Login() { LoggedInToken(); }
  // Waits for the load to end (its answer handled, or given up).
  bool LoadEnds() { return StepUntil([] { return !SaveGame::LoadPending(); }, 2000); }
  // Points at a component of the Home object and is good only as long as that object; the test
  // that resets the world makes its own button.
  Button* button = nullptr;
};

TEST_F(SaveGameTest, ACompletionIsStoredInSlotZeroAndComesBackOnTheNextLoad) {
  Login();
  AppState::LevelCompleted(H::Tumbo, D::Easy);  // saves: the progress goes to slot 0
  // Taken from memory now, because the later AppState::Init clears it. Without an entry for the
  // hero the text is empty, and the comparison with the stored blob fails.
  const std::string json = AppState::levelCompleted.Find(H::Tumbo) ? SaveState(AppState::totalHighScore,
      AppState::highScore, AppState::levelCompleted).ToJson() : "";
  // The empty action is right: LevelCompleted has already sent the save, so only its answer is
  // awaited. No frame may be stepped in between, or the event could be missed.
  auto saved = Await<AppState_SaveAppState>([] {});
  EXPECT_EQ(saved.eventStatus, Status::OK);
  // What the portal holds is the blob: Base64 of gzip of the progress JSON.
  Exchange sent = sim().LastRecord("saveAppState");
  // Parsing without exceptions gives a discarded value for bad text; contains() is then false and
  // the assertion prints the raw request.
  auto request = nlohmann::json::parse(sent.request, nullptr, false);
  ASSERT_TRUE(request.contains("bodies")) << sent.request;
  const auto& data = request["bodies"][0]["data"][0];
  EXPECT_EQ(data["slotNumber"], 0);
  EXPECT_EQ(data["metaData"], "metadata");
  const std::string blob = data["data"][0]["state"];
  EXPECT_EQ(data["data"][0]["name"], "state name");
  std::string why;
  // GUnzip takes the Base64 text just as it was sent and puts the reason into why when it fails.
  EXPECT_EQ(SaveGame::GUnzip(blob, why), json) << why;
  // Maps are written as parallel lists of keys and values. The first true belongs to Tumbo's Easy,
  // the false after it to the next difficulty.
  EXPECT_NE(json.find(R"("LevelCompleted":{"keys":[0,1,2,3,4],"values":[{"keys":[0,1,2,3,4],"values":[true,false)"),
            std::string::npos);

  AppState::Init();  // a new run: nothing in memory
  SaveGame::Load();
  EXPECT_FALSE(button->interactable);  // off while the load runs
  ASSERT_TRUE(LoadEnds());
  EXPECT_TRUE(button->interactable);
  EXPECT_TRUE(AppState::IsCompleted(H::Tumbo, D::Easy));
  EXPECT_FALSE(AppState::IsCompleted(H::Tumbo, D::Medium));
}

TEST_F(SaveGameTest, NotLoggedInNothingIsSentAndTheControlStaysOn) {
  // Counts are compared, and not a bare zero, since the set-up may have left records of its own.
  const size_t before = sim().Records().size();
  AppState::LevelCompleted(H::Tumbo, D::Easy);
  SaveGame::Load();
  EXPECT_TRUE(button->interactable);
  ASSERT_TRUE(Settle());
  EXPECT_EQ(sim().Records().size(), before);
  EXPECT_TRUE(AppState::IsCompleted(H::Tumbo, D::Easy));  // in memory only
}

TEST_F(SaveGameTest, AnUnusableLoadLeavesTheProgressAndEnablesTheControl) {
  Login();
  AppState::LevelCompleted(H::Kirra, D::Hard);
  // Lets the save finish first, so that its traffic does not mix with the loads below.
  ASSERT_TRUE(Settle());
  // One level is completed by now, so a load that fell back to empty progress would show up as a
  // difference from this text.
  const std::string before = SaveState(AppState::totalHighScore, AppState::highScore, AppState::levelCompleted).ToJson();
  auto gz = [](const std::string& text) { return *ZlibCompression().Gzip(text); };
  std::string duplicate = before;
  // The searched list is 11 characters long. Its first occurrence gets the key 0 twice while the
  // length stays five, so only the duplicate is wrong and not the list lengths.
  duplicate.replace(duplicate.find("[0,1,2,3,4]"), 11, "[0,0,2,3,4]");
  // The first words of each label decide below whether a refusal must be logged, so rewording one
  // can change the expectation. The size case packs 2,097,152 spaces into a few kilobytes: it is
  // the unpacked size that is too large.
  const std::pair<const char*, std::string> answers[] = {
      {"empty slot", Envelope(R"({"status":"ok","state":""})")},
      {"a failed load", Envelope(R"({"status":"ERROR","code":"no login"})")},
      {"not Base64 inside", LoadAnswer("*not base64*")},
      {"not gzip", LoadAnswer(tools::Coder::EncodeBase64Bytes("plain text"))},
      {"over the size limit", LoadAnswer(tools::Coder::EncodeBase64Bytes(gz(std::string(2 * 1024 * 1024, ' '))))},
      {"not JSON", LoadAnswer(tools::Coder::EncodeBase64Bytes(gz("{nope")))},
      {"list lengths differ", LoadAnswer(tools::Coder::EncodeBase64Bytes(gz(
                                  R"({"TotalHighScore":1,"HighScore":{"keys":[0,1],"values":[1]}})")))},
      {"a duplicate key", LoadAnswer(tools::Coder::EncodeBase64Bytes(gz(duplicate)))},
      {"an unknown hero", LoadAnswer(tools::Coder::EncodeBase64Bytes(gz(
                              R"({"TotalHighScore":0,"HighScore":{"keys":[9],"values":[5]}})")))},
      {"an unreadable answer (nothing published)", "{\"version\":3"},
  };
  for (const auto& [what, body] : answers) {
    SCOPED_TRACE(what);
    // Otherwise a refusal logged for an earlier row would count for this one.
    log->Clear();
    ASSERT_TRUE(sim().Answer("loadAppState", body));
    SaveGame::Load();
    ASSERT_TRUE(LoadEnds());
    EXPECT_TRUE(button->interactable);
    EXPECT_EQ(SaveState(AppState::totalHighScore, AppState::highScore, AppState::levelCompleted).ToJson(), before);
    // Every load has to take its listener off again, even when no event came; one left behind
    // would also handle the answers of later loads.
    EXPECT_EQ(network::events::AppState_LoadAppStateEvent::ListenerCount(AppState_LoadAppState::kType), 0u);
    // True for the seven rows whose answer is fine but whose blob is not. An empty slot, a failed
    // load and an unreadable answer give no blob to refuse, so they must not log that line.
    const bool blob = std::string(what).rfind("not", 0) == 0 || std::string(what).rfind("over", 0) == 0 ||
                      std::string(what).rfind("list", 0) == 0 || std::string(what).rfind("a dup", 0) == 0 ||
                      std::string(what).rfind("an unknown", 0) == 0;
    EXPECT_EQ(log->Contains("SaveGame: the stored progress is refused"), blob) << log->All();
  }
}

TEST_F(SaveGameTest, ALoadWithTheServicesOffGivesUpAtOnce) {
  // Drops the world and the client that SetUp built, leaving no running services. The login flag
  // is set after these resets so that they cannot undo it.
  World::Reset();
  Zubrak::ResetStaticState();
  RestAPI::ResetStaticState();
  RestAPI::UserLogged = true;  // as a page may report it
  GameObject& home = GameObject::Create("Home");
  Button& b = home.AddComponent<Button>();
  home.AddComponent<HomeController>([&b](HomeController& h) { h.button = &b; });
  HomeController::Instance = World::Get().FindObjectOfType<HomeController>();
  SaveGame::Load();
  // No frame is stepped after Load, so giving up and turning the control back on must happen
  // within the call itself.
  EXPECT_TRUE(b.interactable);
  EXPECT_FALSE(SaveGame::LoadPending());
}

}  // namespace
}  // namespace hopsa::test
