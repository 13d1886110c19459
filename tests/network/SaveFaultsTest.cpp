// A child's progress through every fault of the portal, against the real
// local portal and the real keyring: the game as it starts (the settings
// menu's automatic login, the save game's handlers), one row per operation
// and fault. Each row checks what slot 0 holds once the game has recovered,
// and what the progress in memory shows. Then: play before the login, two
// devices on one account, and another child logging in on the same device.
#include <nlohmann/json.hpp>

#include <cctype>
#include <ostream>

#include "engine/Time.h"
#include "game/shell/AppState.h"
#include "game/shell/SaveBlob.h"
#include "game/shell/SaveGame.h"
#include "game/shell/SaveWaitingMark.h"
#include "network/SettingsFixture.h"
#include "platform/desktop/ZlibCompression.h"
#include "scenes/SettingsMenu.h"
#include "template/network/Coder.h"
#include "template/portal/settings/Interface.h"

namespace hopsa::test {
namespace {
using network::AppState_LoadAppState;
using network::AppState_RemoveAppState;
using network::AppState_SaveAppState;
using network::RestAPI;
using network::Token_CreateToken;
using network::Token_Login;
namespace data = network::data;
namespace events = network::events;
using H = HeroName;
using D = LevelDifficulty;
using settings::Interface;
using Lines = std::vector<std::string>;

// Another device of a player: its own session (a new one for each call, so
// that the portal's clock moved forward does not end it), straight to the portal.
class Device {
 public:
  Device(PortalSim& sim, std::string user, std::string password, std::string uuid)
      : sim_(sim), user_(std::move(user)), password_(std::move(password)), uuid_(std::move(uuid)) {}
  std::string Session() {
    Token_CreateToken::RequestData create;
    create.appUuid = uuid_;
    auto created = nlohmann::json::parse(sim_.Post("Token", Token_CreateToken::Request(create)), nullptr, false);
    std::string token = created.is_discarded() ? "" : created["bodies"][0]["data"][0]["flashvars"].value("token", "");
    Token_Login::RequestData login;
    login.token = token;
    login.login = user_;
    login.password = password_;
    sim_.Post("Token", Token_Login::Request(login));
    return token;
  }
  // Slot 0's stored text as it is.
  void Store(const std::string& text) {
    AppState_SaveAppState::RequestData save;
    save.token = Session();
    save.slotNumber = 0;
    save.metaData = "metadata";
    save.data = {data::StateData{"state name", text}};
    sim_.Post("AppState", AppState_SaveAppState::Request(save));
  }
  void Store(const SaveState& state) { Store(*SaveBlob::Pack(state)); }
  void Remove() {
    AppState_RemoveAppState::RequestData remove;
    remove.token = Session();
    remove.slotNumber = 0;
    sim_.Post("AppState", AppState_RemoveAppState::Request(remove));
  }
  // Slot 0's stored text ("" when empty).
  std::string StoredText() {
    AppState_LoadAppState::RequestData load;
    load.token = Session();
    load.slotNumber = 0;
    load.resourceName = "state name";
    auto answer = nlohmann::json::parse(sim_.Post("AppState", AppState_LoadAppState::Request(load)), nullptr, false);
    if (answer.is_discarded()) return "(no answer)";
    return tools::Coder::DecodeBase64Bytes(answer["bodies"][0]["data"][0].value("state", ""));
  }
  // Slot 0's progress as JSON ("" when empty, "(unreadable)" when it holds none).
  std::string Stored() {
    const std::string text = StoredText();
    if (text.empty()) return "";
    std::string why;
    auto state = SaveBlob::Unpack(text, why);
    return state ? state->ToJson() : "(unreadable)";
  }

 private:
  PortalSim& sim_;
  std::string user_, password_, uuid_;
};

// A progress with these completions (every hero and difficulty listed, as a
// fresh one), Tumbo's best and the total at `total`.
SaveState Progress(std::initializer_list<std::pair<H, D>> done, int32_t total = 0) {
  SaveState s;
  for (int h = 0; h < 5; ++h) {
    s.HighScore[static_cast<H>(h)] = 0;
    for (int d = 0; d < 5; ++d) s.LevelCompleted[static_cast<H>(h)][static_cast<D>(d)] = false;
  }
  for (auto [hero, difficulty] : done) s.LevelCompleted[hero][difficulty] = true;
  s.TotalHighScore = total;
  s.HighScore[H::Tumbo] = total;
  return s;
}

class SaveFaultsTest : public SettingsTest {
 protected:
  void SetUp() override {
    SettingsTest::SetUp();
    Services::SetCompression(std::make_shared<ZlibCompression>());
    hopsa::AppState::SetState(SaveState());
    hopsa::AppState::Init();
    SaveGame::ResetRecord();
    SaveGame::ResetFlow();
    SaveGame::renewSession = scene_parts::RenewPortalSession;
    Secret(sim().otherPassword);
    demo.emplace(sim(), sim().demoUser, sim().demoPassword, SimConfig().applicationUuid);
    // What the demo player had stored from earlier runs: all of Tumbo, and a total of 5000.
    rich = Progress({{H::Tumbo, D::Easy}, {H::Tumbo, D::Medium}, {H::Tumbo, D::Hard}, {H::Tumbo, D::Nightmare},
                     {H::Tumbo, D::Freestyle}, {H::Kirra, D::Easy}},
                    5000);
    demo->Store(rich);
  }
  void TearDown() override {
    SaveGame::ResetFlow();
    SaveGame::renewSession = nullptr;
    SettingsTest::TearDown();
  }

  // The home scene as the game builds it, with the stored login of `user`.
  void StartGame(bool storedLogin = true) {
    if (storedLogin) StoreLogin(sim().demoUser, sim().demoPassword);
    SceneManager::LoadSceneNow("Home");
    SaveGame::InitListeners();
    Journalling();
    backend.StepFrame();
    // The automatic login ends with LOGIN_AUTO, or with TOKEN ERROR when no token came.
    ASSERT_TRUE(StepUntil([&] {
      for (const std::string& line : Journal())
        if (line.rfind("LOGIN_AUTO", 0) == 0 || line == "TOKEN ERROR") return true;
      return false;
    }));
  }
  // Steps (the manual clock runs a frame at a time) until the save game has
  // nothing in flight, nothing waiting and no try pending; 60 s at most.
  bool Recovered() {
    return StepUntil([] { return SaveGame::Idle() && !SaveGame::SaveWaiting() && !SaveGame::LoadPending(); }, 4000);
  }
  void ManualLogin(const std::string& user, const std::string& password) {
    if (menu().statusMenu != settings::StatusMenu::OPENED) menu().ButtonMenuHandler_Inspector();
    Interface::FormLogin::inputFieldUser->SetText(user);
    Interface::FormLogin::inputFieldPassword->SetText(password);
    menu().ButtonLoginHandler_Inspector();
    ASSERT_TRUE(StepUntil([&] { return menu().statusButtons == settings::StatusButtons::ENABLED; }));
  }
  static std::string Memory() { return hopsa::AppState::Current().ToJson(); }
  static std::string With(SaveState s, std::initializer_list<std::pair<H, D>> done) {
    for (auto [hero, difficulty] : done) s.LevelCompleted[hero][difficulty] = true;
    return s.ToJson();
  }

  std::optional<Device> demo;
  SaveState rich;
};

// One row: a fault on one step; what slot 0 holds before the game starts.
enum class When { AtStart, AfterLogin };
enum class Slot { Rich, Newer, Refused, Empty };
struct Row {
  const char* what;
  std::vector<const char*> faults;
  When when = When::AtStart;
  Slot slot = Slot::Rich;
  std::string blob = "";  // Slot::Refused: the stored text
  bool refusedSave = false;  // the portal also answers the save once with ERROR (a live token)
  bool refusedLoad = false;  // the portal answers the login's load once with ERROR
};
const char* kErrorAnswer = R"({"version":3,"headers":[],"bodies":[{"data":[{"status":"ERROR"}]}]})";
void PrintTo(const Row& row, std::ostream* os) { *os << row.what; }

std::string Gz(const std::string& text) { return tools::Coder::EncodeBase64Bytes(*ZlibCompression().Gzip(text)); }

const Row kRows[] = {
    // The login (the automatic one at start fails; played offline, then a manual login).
    {"login status:500", {"login=status:500@1"}},
    {"login notjson", {"login=notjson@1"}},
    {"login drop", {"createToken=drop@1"}},
    // The login's load.
    {"load status:500", {"loadAppState=status:500@1"}},
    {"load close", {"loadAppState=close@2"}},
    {"load drop", {"loadAppState=drop@1"}},
    {"load cut", {"loadAppState=cut@1"}},
    {"load notjson", {"loadAppState=notjson@1"}},
    {"load nobodies", {"loadAppState=nobodies@1"}},
    {"load nodata", {"loadAppState=nodata@1"}},
    {"load twice, then the slot list", {"loadAppState=status:503@2", "getAppStates=drop@1"}},
    {"load ERROR, slot 0 listed: a failed load", {}, When::AtStart, Slot::Rich, "", false, true},
    {"load ERROR, slot 0 not listed: an empty slot", {}, When::AtStart, Slot::Empty, "", false, true},
    {"load ERROR, then the slot list ERROR too", {}, When::AtStart, Slot::Rich, "", false, true},
    {"load: a newer version's blob", {}, When::AtStart, Slot::Newer},
    {"load: a blob not Base64", {}, When::AtStart, Slot::Refused, "*not base64*"},
    {"load: a blob not gzip", {}, When::AtStart, Slot::Refused, "cGxhaW4gdGV4dA=="},
    {"load: a blob over the size limit", {}, When::AtStart, Slot::Refused, Gz(std::string(2 * 1024 * 1024, ' '))},
    {"load: a blob not JSON", {}, When::AtStart, Slot::Refused, Gz("{nope")},
    {"load: a blob not a progress", {}, When::AtStart, Slot::Refused, Gz("[1,2,3]")},
    // The save and the load before it.
    {"save status:500", {"saveAppState=status:500@1"}, When::AfterLogin},
    {"save close", {"saveAppState=close@2"}, When::AfterLogin},
    {"save drop (stored, the answer lost)", {"saveAppState=drop@1"}, When::AfterLogin},
    {"save cut", {"saveAppState=cut@1"}, When::AfterLogin},
    {"save notjson", {"saveAppState=notjson@1"}, When::AfterLogin},
    {"save nobodies", {"saveAppState=nobodies@1"}, When::AfterLogin},
    {"save nodata", {"saveAppState=nodata@1"}, When::AfterLogin},
    {"save: the load before it", {"loadAppState=status:500@1"}, When::AfterLogin},
    // The token's status, asked when the portal refuses a save.
    {"status status:500", {"getStatus=status:500@1"}, When::AfterLogin, Slot::Rich, "", true},
    {"status notjson", {"getStatus=notjson@1"}, When::AfterLogin, Slot::Rich, "", true},
    {"status drop", {"getStatus=drop@1"}, When::AfterLogin, Slot::Rich, "", true},
};

class SaveFaultRow : public SaveFaultsTest, public ::testing::WithParamInterface<Row> {};

TEST_P(SaveFaultRow, EndsWithTheWholeProgressStored) {
  const Row& row = GetParam();
  std::string stored;
  if (row.slot == Slot::Newer) {
    auto j = nlohmann::ordered_json::parse(rich.ToJson());
    j["LevelCompleted"]["values"][0]["keys"].push_back(5);  // a sixth difficulty
    j["LevelCompleted"]["values"][0]["values"].push_back(true);
    j["HighScore"]["keys"].push_back(7);  // a sixth hero
    j["HighScore"]["values"].push_back(70);
    j["Stickers"] = {{"sun", 2}};  // a new member
    stored = *SaveBlob::PackText(j.dump());
  } else if (row.slot == Slot::Refused) {
    stored = row.blob;
  } else if (row.slot == Slot::Empty) {
    stored = "";
  } else {
    stored = *SaveBlob::Pack(rich);
  }
  if (row.slot == Slot::Empty) demo->Remove();
  else demo->Store(stored);
  if (row.refusedLoad) ASSERT_TRUE(sim().Answer("loadAppState", kErrorAnswer));
  if (std::string(row.what).find("slot list ERROR") != std::string::npos)
    ASSERT_TRUE(sim().Answer("getAppStates", kErrorAnswer));
  const bool login = std::string(row.what).rfind("login", 0) == 0;
  if (row.when == When::AtStart)
    for (const char* f : row.faults) ASSERT_TRUE(sim().Fault(f));
  StartGame();
  if (login) {
    EXPECT_FALSE(RestAPI::UserLogged);
    hopsa::AppState::LevelCompleted(H::Kirra, D::Medium);  // played without a login
    ASSERT_TRUE(Settle());
    EXPECT_EQ(demo->StoredText(), stored);
    ManualLogin(sim().demoUser, sim().demoPassword);
  }
  ASSERT_TRUE(RestAPI::UserLogged);
  ASSERT_TRUE(Recovered()) << log->All();
  if (row.slot == Slot::Refused) {
    EXPECT_TRUE(log->Contains("the next save will replace it")) << log->All();
    EXPECT_EQ(demo->StoredText(), stored) << "the fresh progress does not overwrite it";
  }
  if (row.when == When::AfterLogin) {
    for (const char* f : row.faults) ASSERT_TRUE(sim().Fault(f));
    if (row.refusedSave)
      ASSERT_TRUE(sim().Answer("saveAppState", kErrorAnswer));
  }
  if (!login) hopsa::AppState::LevelCompleted(H::Kirra, D::Medium);
  ASSERT_TRUE(Recovered()) << log->All();

  std::string expected;
  if (row.slot == Slot::Refused || row.slot == Slot::Empty) {
    expected = With(Progress({}), {{H::Kirra, D::Medium}});
  } else {
    std::string why;
    SaveState before = *SaveBlob::Unpack(stored, why);
    before.LevelCompleted[H::Kirra][D::Medium] = true;
    expected = before.ToJson();
  }
  EXPECT_EQ(demo->Stored(), expected);
  EXPECT_EQ(Memory(), expected);
  EXPECT_FALSE(SaveWaitingMark::Shown());
  if (row.slot == Slot::Empty) {
    EXPECT_FALSE(log->Contains("SaveGame: ")) << "an empty slot is no failure: " << log->All();
  }
  if (!row.faults.empty() || (row.refusedLoad && row.slot != Slot::Empty)) {
    EXPECT_TRUE(log->Contains("SaveGame: ") || login) << log->All();
  }
}

INSTANTIATE_TEST_SUITE_P(Faults, SaveFaultRow, ::testing::ValuesIn(kRows), [](const auto& info) {
  std::string name;
  for (char c : std::string(info.param.what)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
});

TEST_F(SaveFaultsTest, ADeadTokenGetsANewSessionFromTheStoredLoginAndTheSaveGoesOn) {
  StartGame();
  ASSERT_TRUE(Recovered());
  EXPECT_EQ(Memory(), rich.ToJson());
  ASSERT_TRUE(sim().Control(R"({"advanceSeconds":1801})"));  // the token idles out
  Journal().clear();
  log->Clear();
  hopsa::AppState::LevelCompleted(H::Kirra, D::Medium);
  ASSERT_TRUE(Recovered()) << log->All();
  EXPECT_EQ(Journal(), (Lines{"TOKEN OK", "LOGIN_AUTO OK"}));
  EXPECT_TRUE(log->Contains("the session has ended, a new one is made")) << log->All();
  EXPECT_EQ(demo->Stored(), With(rich, {{H::Kirra, D::Medium}}));
  EXPECT_EQ(Memory(), With(rich, {{H::Kirra, D::Medium}}));
}

TEST_F(SaveFaultsTest, ThePortalDownThenUpIsTriedAgainWithAGrowingWait) {
  StartGame();
  ASSERT_TRUE(Recovered());
  const PortalConfig up = PortalConfig::Current();
  PortalConfig down = up;
  down.productionHost = down.testHost = "127.0.0.1:1";  // nothing listens there
  PortalConfig::SetCurrent(down);
  std::vector<double> tries;
  Catch<events::AppState_LoadAppStateEvent> loads(AppState_LoadAppState::kType);
  loads.during = [&](const auto& r) {
    if (r.eventStatus == Status::NETWORK_ERROR) tries.push_back(Time::timeAsDouble);
  };
  log->Clear();
  hopsa::AppState::LevelCompleted(H::Kirra, D::Medium);
  EXPECT_TRUE(SaveWaitingMark::Shown()) << "a parent can see that the progress is not stored yet";
  ASSERT_TRUE(StepUntil([&] { return tries.size() == 5; }, 6000));
  // 2, 4, 8, 16 s apart (and a frame or two for each transfer).
  for (size_t i = 1; i < tries.size(); ++i) EXPECT_NEAR(tries[i] - tries[i - 1], 2.0 * (1 << (i - 1)), 0.25) << i;
  size_t warned = 0;
  for (const LogEntry& line : log->Entries())
    warned += line.level == LogLevel::Warning && line.text.find("SaveGame: the progress load failed: NETWORK_ERROR") == 0;
  EXPECT_EQ(warned, 5u) << log->All();
  EXPECT_EQ(demo->Stored(), rich.ToJson());
  PortalConfig::SetCurrent(up);
  ASSERT_TRUE(Recovered());
  EXPECT_EQ(demo->Stored(), With(rich, {{H::Kirra, D::Medium}}));
  EXPECT_FALSE(SaveWaitingMark::Shown());
}

TEST_F(SaveFaultsTest, AtQuitAWaitingSaveIsTriedOnceMoreButNeverBlind) {
  StartGame();
  ASSERT_TRUE(Recovered());
  const std::string done = With(rich, {{H::Kirra, D::Medium}});
  // The window closes: the save that waits for its next try goes at once.
  ASSERT_TRUE(sim().Fault("saveAppState=status:500@1"));
  hopsa::AppState::LevelCompleted(H::Kirra, D::Medium);
  ASSERT_TRUE(StepUntil([] { return SaveGame::Idle() == false && !SaveGame::Busy(); }));  // waiting for its try
  ASSERT_TRUE(SaveGame::TryOnceMore());
  ASSERT_TRUE(StepUntil([] { return !SaveGame::SaveWaiting(); }, 30));  // well before the 2 s back-off
  EXPECT_EQ(demo->Stored(), done);

  // The page goes: one keepalive request with the progress in memory.
  ASSERT_TRUE(sim().Fault("saveAppState=status:500@1"));
  hopsa::AppState::LevelCompleted(H::Kirra, D::Hard);
  ASSERT_TRUE(StepUntil([] { return SaveGame::Idle() == false && !SaveGame::Busy(); }));
  ASSERT_TRUE(SaveGame::SendAsThePageGoes());
  ASSERT_TRUE(Settle());
  EXPECT_EQ(demo->Stored(), With(rich, {{H::Kirra, D::Medium}, {H::Kirra, D::Hard}}));

  // A login whose stored progress was never read sends nothing, however it goes.
  SaveGame::ResetFlow();
  hopsa::AppState::SetState(SaveState());
  hopsa::AppState::Init();
  ASSERT_TRUE(sim().Fault("loadAppState=status:500"));
  SaveGame::Load();
  hopsa::AppState::LevelCompleted(H::Oskel, D::Easy);
  ASSERT_TRUE(StepUntil([] { return SaveGame::Idle() == false && !SaveGame::Busy(); }));
  const size_t mark = RecordCount();
  EXPECT_FALSE(SaveGame::SendAsThePageGoes());
  ASSERT_TRUE(SaveGame::TryOnceMore());  // it loads first
  ASSERT_TRUE(Settle());
  EXPECT_EQ(OperationsSince(mark), (Lines{"loadAppState"}));
  ASSERT_TRUE(sim().ClearFaults());
  EXPECT_EQ(demo->Stored(), With(rich, {{H::Kirra, D::Medium}, {H::Kirra, D::Hard}}));
}

TEST_F(SaveFaultsTest, ALoadPastTheDeadlineGivesThePlayControlBackAndItsLateAnswerIsStillUsed) {
  backend.SetFps(2);  // half a second of game clock a frame: the deadline comes before the slow answers
  ASSERT_TRUE(sim().Fault("loadAppState=delay:3000@2"));
  const std::string fresh = Memory();
  StartGame();
  ASSERT_TRUE(RestAPI::UserLogged);
  ASSERT_TRUE(play);
  EXPECT_FALSE(play->interactable);
  ASSERT_TRUE(StepUntil([] { return !SaveGame::LoadPending(); }));
  EXPECT_TRUE(play->interactable) << "the deadline gives the play control back";
  EXPECT_TRUE(log->Contains("no answer to the progress load within 15 s")) << log->All();
  EXPECT_EQ(Memory(), fresh);
  hopsa::AppState::LevelCompleted(H::Kirra, D::Medium);  // played meanwhile
  ASSERT_TRUE(Recovered());
  EXPECT_EQ(Memory(), With(rich, {{H::Kirra, D::Medium}}));
  EXPECT_EQ(demo->Stored(), With(rich, {{H::Kirra, D::Medium}}));
}

TEST_F(SaveFaultsTest, PlayBeforeTheLoginIsMergedIntoTheStoredProgress) {
  demo->Store(Progress({{H::Tumbo, D::Easy}}));
  StartGame(/*storedLogin=*/false);
  hopsa::AppState::LevelCompleted(H::Tumbo, D::Easy);
  hopsa::AppState::LevelCompleted(H::Tumbo, D::Medium);
  hopsa::AppState::FreestyleGameOver(H::Vesna, 40);
  ManualLogin(sim().demoUser, sim().demoPassword);
  // The play control comes back when the menu closes, while the load still runs (a level may end meanwhile).
  hopsa::AppState::LevelCompleted(H::Kirra, D::Easy);
  ASSERT_TRUE(Recovered());
  SaveState expected = Progress({{H::Tumbo, D::Easy}, {H::Tumbo, D::Medium}, {H::Kirra, D::Easy}});
  expected.TotalHighScore = 40;
  expected.HighScore[H::Vesna] = 40;
  EXPECT_EQ(demo->Stored(), expected.ToJson());
  EXPECT_EQ(Memory(), expected.ToJson());
}

TEST_F(SaveFaultsTest, TwoDevicesOnOneAccountKeepEachOthersCompletions) {
  StartGame();
  ASSERT_TRUE(Recovered());
  // The other device stores what it knows (its own completion on top of what it loaded).
  SaveState other = rich;
  other.LevelCompleted[H::Oskel][D::Easy] = true;
  demo->Store(other);
  hopsa::AppState::LevelCompleted(H::Kirra, D::Medium);
  ASSERT_TRUE(Recovered());
  const std::string both = With(rich, {{H::Oskel, D::Easy}, {H::Kirra, D::Medium}});
  EXPECT_EQ(demo->Stored(), both);
  EXPECT_EQ(Memory(), both);
}

TEST_F(SaveFaultsTest, AnotherChildLoggingInStartsFromTheirOwnProgress) {
  Device pavla(sim(), sim().otherUser, sim().otherPassword, SimConfig().applicationUuid);
  pavla.Store("");  // an empty slot
  StartGame();
  ASSERT_TRUE(Recovered());
  EXPECT_EQ(SaveGame::Owner(), sim().demoUser);
  // Logged out: the progress stays on screen, still the first child's.
  menu().ButtonMenuHandler_Inspector();
  menu().ButtonLogoutHandler_Inspector();
  EXPECT_TRUE(hopsa::AppState::IsCompleted(H::Tumbo, D::Hard));
  EXPECT_EQ(SaveGame::Owner(), sim().demoUser);
  ManualLogin(sim().otherUser, sim().otherPassword);
  ASSERT_TRUE(RestAPI::UserLogged);
  ASSERT_TRUE(Recovered());
  EXPECT_FALSE(hopsa::AppState::IsCompleted(H::Tumbo, D::Hard)) << "nothing of the first child is carried over";
  EXPECT_EQ(hopsa::AppState::totalHighScore, 0);
  hopsa::AppState::LevelCompleted(H::Lidka, D::Easy);
  ASSERT_TRUE(Recovered());
  EXPECT_EQ(pavla.Stored(), With(Progress({}), {{H::Lidka, D::Easy}}));
  EXPECT_EQ(demo->Stored(), rich.ToJson());
  EXPECT_EQ(SaveGame::Owner(), sim().otherUser);
}

}  // namespace
}  // namespace hopsa::test
