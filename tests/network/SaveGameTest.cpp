// The progress stored in the portal's slot 0 and brought back, against the
// real local portal (the faults of every step: SaveFaultsTest).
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

class SaveGameTest : public PortalTest {
 protected:
  void SetUp() override {
    PortalTest::SetUp();
    Services::SetCompression(std::make_shared<ZlibCompression>());
    AppState::Init();
    SaveGame::ResetRecord();
    SaveGame::ResetFlow();
    StartClient();
    GameObject& home = GameObject::Create("Home");
    button = &home.AddComponent<Button>();
    home.AddComponent<HomeController>([this](HomeController& h) { h.button = button; });
    HomeController::Instance = World::Get().FindObjectOfType<HomeController>();
  }
  // Logged in with slot 0 emptied.
  void Login() {
    const std::string token = LoggedInToken();
    Await<network::AppState_RemoveAppState>([&] { RestAPI::appStateService->RemoveAppState(0, token); });
  }
  // Waits for the load to end (its answer handled, or given up).
  bool LoadEnds() { return StepUntil([] { return !SaveGame::LoadPending(); }, 2000); }
  void TearDown() override {
    SaveGame::ResetFlow();
    PortalTest::TearDown();
  }
  Button* button = nullptr;
};

TEST_F(SaveGameTest, ACompletionIsStoredInSlotZeroAndComesBackOnTheNextLoad) {
  Login();
  const size_t mark = sim().Records().size();
  AppState::LevelCompleted(H::Tumbo, D::Easy);  // saves: slot 0 is read first, then the progress goes to it
  const std::string json = AppState::Current().ToJson();
  auto saved = Await<AppState_SaveAppState>([] {});
  std::vector<std::string> sentOps;
  for (size_t i = mark; i < sim().Records().size(); ++i) sentOps.push_back(sim().Records()[i].targetURI);
  EXPECT_EQ(sentOps, (std::vector<std::string>{"loadAppState", "saveAppState"}));
  EXPECT_EQ(saved.eventStatus, Status::OK);
  // What the portal holds is the blob: Base64 of gzip of the progress JSON.
  Exchange sent = sim().LastRecord("saveAppState");
  auto request = nlohmann::json::parse(sent.request, nullptr, false);
  ASSERT_TRUE(request.contains("bodies")) << sent.request;
  const auto& data = request["bodies"][0]["data"][0];
  EXPECT_EQ(data["slotNumber"], 0);
  EXPECT_EQ(data["metaData"], "metadata");
  const std::string blob = data["data"][0]["state"];
  EXPECT_EQ(data["data"][0]["name"], "state name");
  std::string why;
  EXPECT_EQ(SaveGame::GUnzip(blob, why), json) << why;
  EXPECT_NE(json.find(R"("LevelCompleted":{"keys":[0,1,2,3,4],"values":[{"keys":[0,1,2,3,4],"values":[true,false)"),
            std::string::npos);

  AppState::SetState(SaveState());  // a new run: nothing in memory
  AppState::Init();
  SaveGame::ResetFlow();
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
