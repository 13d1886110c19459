/*
 * Moves the progress between AppState and the portal's slot service. Save turns it into JSON,
 * packs it and sends it; a load takes the same path backwards and ends in AppState::SetState.
 * Answers arrive as events, so a handler is added before each request and removed once it has
 * answered. Loads also switch the play control off, and EndLoad is the one place where they
 * finish, whether through an answer, a missing service or the LoadWatch deadline. The settings
 * handlers start a load after a successful login.
 */
#include "game/shell/SaveGame.h"

#include <exception>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Ref.h"
#include "engine/Services.h"
#include "game/shell/AppState.h"
#include "game/shell/HomeController.h"
#include "template/network/AppState.h"
#include "template/network/Coder.h"
#include "template/network/RestAPI.h"

namespace hopsa {
namespace {
using network::RestAPI;
using network::events::AppState_GetAppStatesEvent;
using network::events::AppState_LoadAppStateEvent;
using network::events::AppState_SaveAppStateEvent;
using network::events::OperationStatus;
using settings::events::SettingsEvent;
using settings::events::SettingsEventType;

constexpr int32_t kSlot = 0;
constexpr const char* kMetadata = "metadata";
constexpr const char* kStateName = "state name";

void Diagnostic(const std::string& line) {
  if (Application::isDevelopmentBuild()) Log::Info(line);
}

std::string Name(OperationStatus s) { return network::events::EnumName(s); }

// Ends a load that never answered: the play control must not stay off.
class LoadWatch : public Component {
 public:
  // Doubles as the sign that a load is running: LoadPending reads it and EndLoad clears it.
  static inline Ref<LoadWatch> pending;
  void Awake() override {
    pending = this;
    // The load may outlast the scene it began in; without this a scene change would take the watch
    // away, and an unanswered load would have no deadline.
    DontDestroyOnLoad(gameObject());
    Invoke(SaveGame::kLoadDeadline, [] {
      Log::Warning("SaveGame: no answer to the progress load; the play control is enabled again");
      SaveGame::EndLoad();
    });
  }
};
}  // namespace

// ---- the blob ----

std::optional<std::string> SaveGame::GZip(const std::string& inputStr) {
  auto packed = Services::Compression().Gzip(inputStr);
  if (!packed) return std::nullopt;
  // Gzip output is raw bytes, while the slot's state travels as text.
  return tools::Coder::EncodeBase64Bytes(*packed);
}

std::optional<std::string> SaveGame::GUnzip(const std::string& inputStr, std::string& why) {
  std::string packed;
  // The decoder reports bad input by throwing; it is turned into an empty result here, so callers
  // have one kind of failure to handle.
  try {
    packed = tools::Coder::DecodeBase64Bytes(inputStr);
  } catch (const std::exception& e) {
    why = std::string("not Base64 (") + e.what() + ")";
    return std::nullopt;
  }
  // The limit is on the unpacked size, because a small blob can expand to a very large text. An
  // empty result does not tell a bad stream from an oversized one, so the message names both.
  auto json = Services::Compression().Gunzip(packed, kMaxStateBytes);
  if (!json) why = "not a gzip stream, or over " + std::to_string(kMaxStateBytes) + " bytes unpacked";
  return json;
}

// ---- save ----

void SaveGame::Save(const SaveState& saveState) {
  // The record is kept before the login check, so SaveRequests and LastSaved also cover saves that
  // are not sent.
  ++saveRequests_;
  lastSaved_ = saveState;
  if (!RestAPI::UserLogged) return;
  const std::string json = saveState.ToJson();
  Diagnostic("json " + json);
  auto blob = GZip(json);
  if (!blob) {
    Log::Warning("SaveGame: the progress cannot be packed on this platform; nothing is stored");
    return;
  }
  Diagnostic("compressed " + *blob);
  SaveAppState(kSlot, kMetadata, kStateName, *blob, RestAPI::Token());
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
}

// ---- load ----

void SaveGame::Load() {
  if (!RestAPI::UserLogged) return;
  // Off before the request goes out, so that a game is not started from the home scene on progress
  // about to be replaced; EndLoad turns it on again.
  SetButtonsEnabled(false);
  LoadAppState(kSlot, kStateName, RestAPI::Token());
}

void SaveGame::LoadAppState(int32_t slotNumber, const std::string& stateName, const std::string& token) {
  Diagnostic("AppState: LoadAppState");
  AppState_LoadAppStateEvent::AddEventListener(AppState_LoadAppStateEvent::Type::LOAD_APP_STATE, LoadAppStateHandler);
  // A load requested while another is pending shares the first one's watch, and the deadline keeps
  // counting from the first: a second request after 10 seconds has 5 left.
  if (!LoadWatch::pending) GameObject::Create("SaveGame load").AddComponent<LoadWatch>();
  network::AppState* slots = RestAPI::appStateService.get();
  if (!slots) {
    // Services switched off or never started: no answer will come.
    Log::Warning("SaveGame: the portal's slot service is not running; the progress is not loaded");
    // The handler and the watch are already set up by now, so leaving without this would keep the
    // play control off until the deadline.
    EndLoad();
    return;
  }
  slots->LoadAppState(slotNumber, stateName, token);
}

bool SaveGame::LoadPending() { return static_cast<bool>(LoadWatch::pending); }

void SaveGame::LoadAppStateHandler(const network::events::AppState_LoadAppStateEventResponse& r) {
  Diagnostic("AppState: LoadAppStateHandler eventStatus: " + Name(r.eventStatus) + ", code: " + std::to_string(r.code) +
             ", error: " + r.error.value_or("") + ", state: \n" + r.state.value_or(""));
  // An absent or empty state leaves the progress as it is and gives no warning; the load still
  // ends below.
  if (r.state && !r.state->empty()) {
    std::string why;
    if (auto json = GUnzip(*r.state, why)) {
      Diagnostic("uncompressed " + *json);
      try {
        // FromJson builds a complete SaveState before SetState is called, so a text refused
        // halfway through changes nothing in memory.
        AppState::SetState(SaveState::FromJson(*json));
      } catch (const std::exception& e) {
        why = std::string("not a progress (") + e.what() + ")";
      }
    }
    // The reason doubles as the failure flag: it stays empty only if unpacking and reading both
    // succeeded.
    if (!why.empty()) Log::Warning("SaveGame: the stored progress is refused, " + why + "; the progress stays as it was");
  }
  EndLoad();
}

// The end of every load, answered or not: the handler goes, the watch goes,
// the play control comes back.
void SaveGame::EndLoad() {
  AppState_LoadAppStateEvent::RemoveEventListener(AppState_LoadAppStateEvent::Type::LOAD_APP_STATE, LoadAppStateHandler);
  if (LoadWatch* watch = LoadWatch::pending.get()) Destroy(&watch->gameObject());
  // Cleared here as well, so LoadPending turns false at once and the next load creates a new watch
  // with a full deadline.
  LoadWatch::pending.reset();
  SetButtonsEnabled(true);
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
  // A failed login starts no load, so no EndLoad would follow to bring the play control back.
  if (r.eventStatus != OperationStatus::OK)
    SetButtonsEnabled(true);
  else
    Load();
}
void SaveGame::LoginManualHandler(const settings::events::SettingsEventResponse& r) {
  Diagnostic("LoginManualHandler eventStatus: " + Name(r.eventStatus));
  // Same rule as for the automatic login: without a load the control has to be restored here.
  if (r.eventStatus != OperationStatus::OK)
    SetButtonsEnabled(true);
  else
    Load();
}
void SaveGame::LogoutHandler(const settings::events::SettingsEventResponse& r) {
  Diagnostic("LogoutHandler eventStatus: " + Name(r.eventStatus));  // the progress stays in memory, unsent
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
