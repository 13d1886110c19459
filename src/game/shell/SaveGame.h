#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "game/shell/SaveState.h"
#include "template/network/Operations.h"
#include "template/network/events/SettingsEvent.h"

namespace hopsa {

// Stores the player's progress in the portal's saved-state slot 0 and brings
// it back, for a logged-in player only (nothing is stored on the device), and
// keeps the home scene's play control in step with the login.
//
// The state blob: the progress as compact JSON, gzip (the platform's
// coder), standard Base64. Slot 0, metadata "metadata", resource name
// "state name".
//
// A load that cannot be used — a blob that is not Base64, not gzip, over
// kMaxStateBytes once unpacked, not JSON or not a progress; an unreadable
// answer (the slot service then publishes nothing); no answer within
// kLoadDeadline; switched-off services — leaves the progress as it was, with
// one warning line, removes the load handler and enables the play control
// again. A late answer after that finds no handler and changes nothing.
class SaveGame : public Component {
 public:
  static constexpr size_t kMaxStateBytes = 1024 * 1024;  // unpacked JSON of a progress
  static constexpr double kLoadDeadline = 15;           // seconds of game clock

  static void Save(const SaveState& saveState);  // stores the progress if logged in
  static void Load();                            // fetches the progress if logged in
  static void ClearSaveState();                  // asks to remove slot 0; progress in memory stays
  static void InitListeners();                   // the six settings handlers, once, in Home

  // The blob of a JSON text, and back; nothing when the platform has no gzip
  // coder or the blob is unusable (`why` says which step refused it).
  static std::optional<std::string> GZip(const std::string& inputStr);
  static std::optional<std::string> GUnzip(const std::string& inputStr, std::string& why);

  static void LoadAppState(int32_t slotNumber, const std::string& stateName, const std::string& token);

  // The diagnostic slot listing (a development control).
  void GetAppStatesButtonHandler();
  void GetAppStates(const std::string& token);
  static std::string ParseSlots(const std::optional<std::vector<network::data::SlotMetadata>>& slots);

  // What Save was asked so far (tests and diagnostics).
  static int SaveRequests() { return saveRequests_; }
  static const std::optional<SaveState>& LastSaved() { return lastSaved_; }
  static void ResetRecord();
  static bool LoadPending();
  // The end of every load, answered or not: the load handler goes, the
  // play control comes back.
  static void EndLoad();

 private:
  static void SaveAppState(int32_t slotNumber, const std::string& metaData, const std::string& stateName,
                           const std::string& state, const std::string& token);
  static void SetButtonsEnabled(bool enabled);
  static void SaveAppStateHandler(const network::events::AppState_SaveAppStateEventResponse& r);
  static void LoadAppStateHandler(const network::events::AppState_LoadAppStateEventResponse& r);
  void GetAppStatesHandler(const network::events::AppState_GetAppStatesEventResponse& r);

  static void MenuOpenHandler(const settings::events::SettingsEventResponse& r);
  static void MenuCloseHandler(const settings::events::SettingsEventResponse& r);
  static void TokenHandler(const settings::events::SettingsEventResponse& r);
  static void LoginAutoHandler(const settings::events::SettingsEventResponse& r);
  static void LoginManualHandler(const settings::events::SettingsEventResponse& r);
  static void LogoutHandler(const settings::events::SettingsEventResponse& r);

  static inline int saveRequests_ = 0;
  static inline std::optional<SaveState> lastSaved_;
};

}  // namespace hopsa
