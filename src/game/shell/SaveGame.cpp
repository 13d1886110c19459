#include "game/shell/SaveGame.h"

#include <algorithm>
#include <exception>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Ref.h"
#include "engine/Services.h"
#include "game/shell/AppState.h"
#include "game/shell/HomeController.h"
#include "game/shell/SaveWaitingMark.h"
#include "template/network/AppState.h"
#include "template/network/RestAPI.h"
#include "template/network/Token.h"

namespace hopsa {
namespace {
using network::RestAPI;
using network::events::AppState_GetAppStatesEvent;
using network::events::AppState_LoadAppStateEvent;
using network::events::AppState_SaveAppStateEvent;
using network::events::OperationStatus;
using network::events::Token_GetStatusEvent;
using settings::events::SettingsEvent;
using settings::events::SettingsEventType;

constexpr int32_t kSlot = 0;
constexpr const char* kMetadata = "metadata";
constexpr const char* kStateName = "state name";

void Diagnostic(const std::string& line) {
  if (Application::isDevelopmentBuild()) Log::Info(line);
}

std::string Name(OperationStatus s) { return network::events::EnumName(s); }

// The request of the save game's own that is in flight (one at a time).
enum class Step { None, Load, List, Save, Status };

// Where the progress stands between the portal and memory.
struct Flow {
  std::optional<std::string> owner;  // whose progress is in memory; nothing: nobody's
  bool read = false;                 // a load of this login ended readable or empty
  bool loginLoad = false;            // the login's load has not ended (play control off)
  std::optional<SaveState> waiting;  // the newest progress not stored yet
  std::optional<SaveState> sending;  // what the save in flight carries
  Step step = Step::None;
  std::string stepUser;              // the player the request in flight was made for
  std::string failure;               // why the step failed (for its warning)
  double backoff = 0;                // the wait before the next try; 0: none failed
  bool retryArmed = false;
  bool renewing = false;             // a new session is under way
  int loadsOut = 0;                  // loads sent and not answered (one may be late)
};
Flow flow;

void LoadDeadline();

// Ends a load that never answered: the play control must not stay off.
class LoadWatch : public Component {
 public:
  static inline Ref<LoadWatch> pending;
  void Awake() override {
    pending = this;
    DontDestroyOnLoad(gameObject());
    Invoke(SaveGame::kLoadDeadline, LoadDeadline);
  }
};

// Times the next try after a failure.
class RetryTimer : public Component {
 public:
  static inline Ref<RetryTimer> instance;
  void Awake() override {
    instance = this;
    DontDestroyOnLoad(gameObject());
  }
};

void Next();
}  // namespace

struct SaveSteps {
  static void Send(const std::string& blob) {
    SaveGame::SaveAppState(kSlot, kMetadata, kStateName, blob, RestAPI::Token());
  }
  static void AskStatus(network::Token& token) {
    Token_GetStatusEvent::AddEventListener(Token_GetStatusEvent::Type::GET_STATUS, SaveGame::TokenStatusHandler);
    token.GetStatus(RestAPI::Token());
  }
  static void List() {
    AppState_GetAppStatesEvent::AddEventListener(AppState_GetAppStatesEvent::Type::GET_APP_STATES,
                                                 SaveGame::SlotListHandler);
    if (network::AppState* slots = RestAPI::appStateService.get()) slots->GetAppStates(RestAPI::Token());
  }
};

namespace {
void Arm(double seconds) {
  if (!RetryTimer::instance) GameObject::Create("SaveGame retry").AddComponent<RetryTimer>();
  RetryTimer::instance->CancelInvoke();
  flow.retryArmed = true;
  RetryTimer::instance->Invoke(seconds, [] {
    flow.retryArmed = false;
    flow.renewing = false;  // a new session that never answered does not stop the tries
    Next();
  });
}

void Disarm() {
  if (RetryTimer* t = RetryTimer::instance.get()) t->CancelInvoke();
  flow.retryArmed = false;
}

const std::string& User() { return RestAPI::Credentials().user; }

// A request's answer that belongs to a login that is over (another player
// logged in meanwhile) is not used.
bool Stale() { return !RestAPI::UserLogged || flow.stepUser != User() || flow.owner != User(); }

// Whether an answer is the one the flow waits for in `step`, from the login
// it was asked in. An answer of a login that has gone ends its step (a save's
// progress, which was that login's, goes with it), and the flow goes on for
// whoever is logged in now.
bool Awaited(Step step) {
  if (flow.step != step) return false;
  if (!Stale()) return true;
  flow.step = Step::None;
  if (step == Step::Save) flow.sending.reset();
  Next();
  return false;
}

void ShowWaiting() { SaveWaitingMark::Show(flow.waiting.has_value() || flow.step == Step::Save); }

// One failed try: a warning with its reason, the progress kept, the next try
// after the back-off.
void Failed(const std::string& why) {
  flow.step = Step::None;
  if (flow.sending && !flow.waiting) flow.waiting = std::move(flow.sending);
  flow.sending.reset();
  flow.backoff = flow.backoff == 0 ? SaveGame::kFirstRetry : std::min(flow.backoff * 2, SaveGame::kLastRetry);
  const bool saving = flow.waiting.has_value();
  Log::Warning("SaveGame: " + why + (saving ? "; the progress is not stored yet" : "; the progress is not loaded yet") +
               ", next try in " + std::to_string(static_cast<int>(flow.backoff)) + " s");
  ShowWaiting();
  if (RestAPI::UserLogged) Arm(flow.backoff);
}

std::string Outcome(OperationStatus s, int64_t code, const std::optional<std::string>& error) {
  std::string out = Name(s);
  if (code != 0) out += " " + std::to_string(code);
  if (error && !error->empty()) out += " (" + *error + ")";
  return out;
}

bool HasProgress(const SaveState& s) {
  if (s.TotalHighScore > 0 || !s.Kept.empty()) return true;
  for (const auto& [hero, score] : s.HighScore)
    if (score > 0) return true;
  for (const auto& [hero, perHero] : s.LevelCompleted)
    for (const auto& [difficulty, done] : perHero)
      if (done) return true;
  return false;
}

void StartSave(const SaveState& state) {
  std::string json;
  auto blob = SaveBlob::Pack(state, &json);
  Diagnostic("json " + json);
  if (!blob) {
    Log::Warning("SaveGame: the progress cannot be packed on this platform; nothing is stored");
    flow.waiting.reset();
    ShowWaiting();
    return;
  }
  Diagnostic("compressed " + *blob);
  flow.sending = state;
  flow.step = Step::Save;
  flow.stepUser = User();
  ShowWaiting();
  SaveSteps::Send(*blob);
}

// The stored progress (or nothing: an empty slot, or one that cannot be
// read) has arrived: merge, take it into memory, save when it differs.
void Arrived(const std::optional<SaveState>& stored) {
  flow.step = Step::None;
  flow.backoff = 0;
  const SaveState memory = AppState::Current();
  const SaveState merged = stored ? SaveState::Merge(*stored, memory) : memory;
  AppState::SetState(merged);
  flow.read = true;
  if (flow.loginLoad) SaveGame::EndLoad();
  const bool differs = stored ? merged.ToJson() != stored->ToJson() : HasProgress(merged);
  if (differs || flow.waiting) {
    flow.waiting.reset();
    StartSave(merged);
  } else {
    ShowWaiting();
  }
}

void StartLoad() {
  ++flow.loadsOut;
  flow.step = Step::Load;
  flow.stepUser = User();
  SaveGame::LoadAppState(kSlot, kStateName, RestAPI::Token());
}

// Starts whatever comes next, when nothing is in flight or waiting for its time.
void Next() {
  if (flow.step != Step::None || flow.retryArmed || flow.renewing || !RestAPI::UserLogged) return;
  if (!flow.read || flow.waiting) StartLoad();
}

// No answer to the login's load within kLoadDeadline: the play control comes
// back, and the load counts as failed (tried again after the back-off); an
// answer that still comes is used.
void LoadDeadline() {
  SaveGame::EndLoad();
  if (flow.step == Step::Load)
    Failed("no answer to the progress load within " + std::to_string(static_cast<int>(SaveGame::kLoadDeadline)) +
           " s; the play control is enabled again");
  else
    Log::Warning("SaveGame: the progress load has not ended yet; the play control is enabled again");
}

void AskTokenStatus(const std::string& why) {
  network::Token* token = RestAPI::tokenService.get();
  if (!token) return Failed(why);
  flow.failure = why;
  flow.step = Step::Status;
  flow.stepUser = User();
  SaveSteps::AskStatus(*token);
}
}  // namespace

// ---- the blob ----

std::optional<std::string> SaveGame::GZip(const std::string& inputStr) { return SaveBlob::PackText(inputStr); }

std::optional<std::string> SaveGame::GUnzip(const std::string& inputStr, std::string& why) {
  return SaveBlob::UnpackText(inputStr, why);
}

// ---- save ----

void SaveGame::Save(const SaveState& saveState) {
  ++saveRequests_;
  lastSaved_ = saveState;
  if (!RestAPI::UserLogged) return;
  if (flow.owner != User()) {
    // Logged in without a load of this login (the login did not come through
    // the settings menu or the start): the same rules as a login.
    if (flow.owner) return Load();  // another player's progress is not sent
    flow.owner = User();
    flow.read = false;
  }
  flow.waiting = saveState;  // a newer progress replaces one that waits
  ShowWaiting();
  Next();
}

void SaveGame::SaveAppState(int32_t slotNumber, const std::string& metaData, const std::string& stateName,
                            const std::string& state, const std::string& token) {
  Diagnostic("AppState: SaveAppState");
  // Added before the request, so that an answer coming back during the call would still be heard.
  AppState_SaveAppStateEvent::AddEventListener(AppState_SaveAppStateEvent::Type::SAVE_APP_STATE, SaveAppStateHandler);
  network::data::StateData stateData;
  stateData.name = stateName;
  stateData.state = state;
  if (network::AppState* slots = RestAPI::appStateService.get())
    slots->SaveAppState(slotNumber, metaData, stateData, token);
}

void SaveGame::SaveAppStateHandler(const network::events::AppState_SaveAppStateEventResponse& r) {
  Diagnostic("AppState: SaveAppStateHandler eventStatus: " + Name(r.eventStatus) + ", status: " +
             r.status.value_or("") + ", code: " + std::to_string(r.code) + ", error: " + r.error.value_or(""));
  AppState_SaveAppStateEvent::RemoveEventListener(AppState_SaveAppStateEvent::Type::SAVE_APP_STATE,
                                                  SaveAppStateHandler);
  if (!Awaited(Step::Save)) return;
  switch (r.eventStatus) {
    case OperationStatus::OK:
      flow.step = Step::None;
      flow.sending.reset();
      flow.backoff = 0;
      ShowWaiting();
      Next();  // a newer progress that came meanwhile goes next
      return;
    case OperationStatus::ERROR:
      AskTokenStatus("the portal refused the save (" + r.status.value_or("") + ")");
      return;
    default:
      Failed("the save failed: " + Outcome(r.eventStatus, r.code, r.error));
      return;
  }
}

// ---- load ----

void SaveGame::Load() {
  if (!RestAPI::UserLogged) return;
  const std::string& user = User();
  if (flow.owner && *flow.owner != user) {
    // Another child's progress: it stays with its owner and is not carried over.
    AppState::SetState(SaveState());
    AppState::Init();
    AppState::lastFirstCompletion.reset();
    flow.waiting.reset();
  }
  flow.owner = user;
  flow.read = false;
  flow.renewing = false;
  flow.backoff = 0;
  Disarm();
  SetButtonsEnabled(false);
  if (!RestAPI::appStateService) {
    // Services switched off or never started: no answer will come.
    Log::Warning("SaveGame: the portal's slot service is not running; the progress is not loaded");
    SetButtonsEnabled(true);
    return;
  }
  flow.loginLoad = true;
  if (!LoadWatch::pending) GameObject::Create("SaveGame load").AddComponent<LoadWatch>();
  Next();  // a step still in flight goes on first; its end starts the load
}

void SaveGame::LoadAppState(int32_t slotNumber, const std::string& stateName, const std::string& token) {
  Diagnostic("AppState: LoadAppState");
  network::AppState* slots = RestAPI::appStateService.get();
  if (!slots) return;
  // One registration however many loads are out (removal takes every equal one).
  AppState_LoadAppStateEvent::RemoveEventListener(AppState_LoadAppStateEvent::Type::LOAD_APP_STATE, LoadAppStateHandler);
  AppState_LoadAppStateEvent::AddEventListener(AppState_LoadAppStateEvent::Type::LOAD_APP_STATE, LoadAppStateHandler);
  slots->LoadAppState(slotNumber, stateName, token);
}

bool SaveGame::LoadPending() { return flow.loginLoad; }
bool SaveGame::SaveWaiting() { return flow.waiting.has_value() || flow.step == Step::Save; }
bool SaveGame::Busy() { return flow.step != Step::None; }
bool SaveGame::Idle() { return flow.step == Step::None && !flow.retryArmed && !flow.renewing; }
const std::optional<std::string>& SaveGame::Owner() { return flow.owner; }

void SaveGame::ResetFlow() {
  Disarm();
  flow = Flow();
  if (LoadWatch* watch = LoadWatch::pending.get()) Destroy(&watch->gameObject());
  LoadWatch::pending.reset();
  SaveWaitingMark::Show(false);
}

void SaveGame::LoadAppStateHandler(const network::events::AppState_LoadAppStateEventResponse& r) {
  Diagnostic("AppState: LoadAppStateHandler eventStatus: " + Name(r.eventStatus) + ", code: " + std::to_string(r.code) +
             ", error: " + r.error.value_or("") + ", state: \n" + r.state.value_or(""));
  if (flow.loadsOut > 0) --flow.loadsOut;
  if (flow.loadsOut == 0)
    AppState_LoadAppStateEvent::RemoveEventListener(AppState_LoadAppStateEvent::Type::LOAD_APP_STATE,
                                                    LoadAppStateHandler);
  // A late answer (its load given up at the deadline) is used while the next try waits.
  if (flow.step == Step::None && flow.retryArmed && !flow.read) {
    Disarm();
    flow.step = Step::Load;
  }
  if (!Awaited(Step::Load)) return;
  switch (r.eventStatus) {
    case OperationStatus::OK: {
      if (!r.state || r.state->empty()) return Arrived(std::nullopt);  // an empty slot
      std::string why;
      std::vector<std::string> notes;
      std::string json;
      std::optional<SaveState> stored = SaveBlob::Unpack(*r.state, why, &notes, &json);
      if (!json.empty()) Diagnostic("uncompressed " + json);
      if (!stored) {
        Log::Warning("SaveGame: the stored progress could not be read (" + why +
                     "); the next save will replace it");
        return Arrived(std::nullopt);
      }
      for (const std::string& note : notes) Log::Warning("SaveGame: stored progress: " + note);
      return Arrived(stored);
    }
    case OperationStatus::ERROR: {
      // Refused: the slot list tells an empty slot from a failed load.
      flow.step = Step::List;
      flow.stepUser = User();
      SaveSteps::List();
      return;
    }
    default:
      return Failed("the progress load failed: " + Outcome(r.eventStatus, r.code, r.error));
  }
}

void SaveGame::SlotListHandler(const network::events::AppState_GetAppStatesEventResponse& r) {
  AppState_GetAppStatesEvent::RemoveEventListener(AppState_GetAppStatesEvent::Type::GET_APP_STATES, SlotListHandler);
  if (!Awaited(Step::List)) return;
  switch (r.eventStatus) {
    case OperationStatus::OK: {
      bool listed = false;
      if (r.slots)
        for (const auto& s : *r.slots) listed = listed || s.slotNumber == kSlot;
      if (!listed) return Arrived(std::nullopt);  // nothing stored yet
      return Failed("the portal refused to load slot 0, which it lists");
    }
    case OperationStatus::ERROR:
      return AskTokenStatus("the portal refused to load slot 0 and to list the slots");
    default:
      return Failed("the portal refused to load slot 0; the slot list failed: " +
                    Outcome(r.eventStatus, r.code, r.error));
  }
}

void SaveGame::TokenStatusHandler(const network::events::Token_GetStatusEventResponse& r) {
  Token_GetStatusEvent::RemoveEventListener(Token_GetStatusEvent::Type::GET_STATUS, TokenStatusHandler);
  if (flow.step != Step::Status) return;
  flow.step = Step::None;
  if (r.eventStatus == OperationStatus::ERROR && RestAPI::UserLogged) {
    // The token died while the player was logged in: a new session first.
    if (flow.sending && !flow.waiting) flow.waiting = std::move(flow.sending);
    flow.sending.reset();
    if (renewSession && renewSession()) {
      Log::Warning("SaveGame: " + flow.failure + "; the session has ended, a new one is made");
      flow.renewing = true;  // LOGIN_AUTO goes on (or, without one, the longest wait's try)
      Arm(kLastRetry);
      return;
    }
    return Failed(flow.failure + "; the session has ended, the next try asks with a new token if there is one");
  }
  if (r.eventStatus == OperationStatus::OK) return Failed(flow.failure);
  Failed(flow.failure + "; the token's status is unknown (" + Outcome(r.eventStatus, r.code, r.error) + ")");
}

// The end of the login's load, answered or not: the watch goes, the play
// control comes back.
void SaveGame::EndLoad() {
  flow.loginLoad = false;
  if (LoadWatch* watch = LoadWatch::pending.get()) Destroy(&watch->gameObject());
  LoadWatch::pending.reset();
  SetButtonsEnabled(true);
}

bool SaveGame::TryOnceMore() {
  if (!SaveWaiting() || !RestAPI::UserLogged) return false;
  if (flow.step != Step::None) return true;  // on its way already
  Disarm();
  flow.renewing = false;
  Next();
  return flow.step != Step::None;
}

bool SaveGame::SendAsThePageGoes() {
  if (!SaveWaiting() || !RestAPI::UserLogged || flow.owner != User() || !RestAPI::appStateService) return false;
  if (!flow.read) {
    Log::Warning("SaveGame: the page goes before the stored progress was read; the progress is not stored");
    return false;
  }
  auto blob = SaveBlob::Pack(AppState::Current());
  if (!blob) return false;
  // The save request's text, as ever.
  return RestAPI::appStateService->SaveAppStateAsThePageGoes(kSlot, kMetadata,
                                                             network::data::StateData{kStateName, *blob},
                                                             RestAPI::Token());
}

void SaveGame::ClearSaveState() {
  if (network::AppState* slots = RestAPI::appStateService.get()) slots->RemoveAppState(kSlot, RestAPI::Token());
}

void SaveGame::SetButtonsEnabled(bool enabled) {
  // Without a home controller there is no play control to switch, so a load can also end outside
  // the home scene.
  if (HomeController* home = HomeController::Instance.get()) home->SetButtonEnabled(enabled);
}

void SaveGame::ResetRecord() {
  saveRequests_ = 0;
  lastSaved_.reset();
}

// ---- the settings menu's steps ----

void SaveGame::InitListeners() {
  // The handlers are static, so these subscriptions do not depend on a SaveGame object being
  // alive.
  SettingsEvent::AddEventListener(SettingsEventType::MENU_OPEN, MenuOpenHandler);
  SettingsEvent::AddEventListener(SettingsEventType::MENU_CLOSE, MenuCloseHandler);
  SettingsEvent::AddEventListener(SettingsEventType::TOKEN, TokenHandler);
  SettingsEvent::AddEventListener(SettingsEventType::LOGIN_AUTO, LoginAutoHandler);
  SettingsEvent::AddEventListener(SettingsEventType::LOGIN_MANUAL, LoginManualHandler);
  SettingsEvent::AddEventListener(SettingsEventType::LOGOUT, LogoutHandler);
}

void SaveGame::MenuOpenHandler(const settings::events::SettingsEventResponse& r) {
  Diagnostic("SettingsMenuOpenHandler eventStatus: " + Name(r.eventStatus));
  SetButtonsEnabled(false);
}
void SaveGame::MenuCloseHandler(const settings::events::SettingsEventResponse& r) {
  Diagnostic("SettingsCloseHandler eventStatus: " + Name(r.eventStatus));
  SetButtonsEnabled(true);
}
void SaveGame::TokenHandler(const settings::events::SettingsEventResponse& r) {
  Diagnostic("TokenHandler eventStatus: " + Name(r.eventStatus));
  if (r.eventStatus != OperationStatus::OK) SetButtonsEnabled(true);  // OK: a login follows
}
void SaveGame::LoginAutoHandler(const settings::events::SettingsEventResponse& r) {
  Diagnostic("LoginAutoHandler eventStatus: " + Name(r.eventStatus));
  if (r.eventStatus != OperationStatus::OK) {
    SetButtonsEnabled(true);
    if (flow.renewing) {
      flow.renewing = false;
      Failed("the new session was refused");
    }
  } else {
    Load();
  }
}
void SaveGame::LoginManualHandler(const settings::events::SettingsEventResponse& r) {
  Diagnostic("LoginManualHandler eventStatus: " + Name(r.eventStatus));
  if (r.eventStatus != OperationStatus::OK)
    SetButtonsEnabled(true);
  else
    Load();
}
void SaveGame::LogoutHandler(const settings::events::SettingsEventResponse& r) {
  // The progress stays in memory, owned by the player who logged out, unsent.
  Diagnostic("LogoutHandler eventStatus: " + Name(r.eventStatus));
  Disarm();
}

// ---- the diagnostic slot listing ----

void SaveGame::GetAppStatesButtonHandler() {
  if (RestAPI::UserLogged) GetAppStates(RestAPI::Token());
}

void SaveGame::GetAppStates(const std::string& token) {
  // Unlike the save and load handlers this one is bound to an object, so the removal after the
  // answer must name the same object and method.
  AppState_GetAppStatesEvent::AddEventListener(AppState_GetAppStatesEvent::Type::GET_APP_STATES,
                                               {this, &SaveGame::GetAppStatesHandler});
  if (network::AppState* slots = RestAPI::appStateService.get()) slots->GetAppStates(token);
}

void SaveGame::GetAppStatesHandler(const network::events::AppState_GetAppStatesEventResponse& r) {
  Diagnostic("AppState: GetAppStatesHandler eventStatus: " + Name(r.eventStatus) + ", code: " + std::to_string(r.code) +
             ", error: " + r.error.value_or("") + ", slots: \n" + ParseSlots(r.slots));
  AppState_GetAppStatesEvent::RemoveEventListener(AppState_GetAppStatesEvent::Type::GET_APP_STATES,
                                                  {this, &SaveGame::GetAppStatesHandler});
}

std::string SaveGame::ParseSlots(const std::optional<std::vector<network::data::SlotMetadata>>& slots) {
  std::string out;
  // An absent list and an empty one both give an empty text.
  if (!slots) return out;
  for (const auto& s : *slots) out += "SlotNumber: " + std::to_string(s.slotNumber) + "\nMetadata: " + s.metadata.value_or("") + "\n";
  return out;
}

}  // namespace hopsa
