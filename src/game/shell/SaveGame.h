#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "game/shell/SaveBlob.h"
#include "game/shell/SaveState.h"
#include "template/network/Operations.h"
#include "template/network/events/SettingsEvent.h"

namespace hopsa {

// Stores the player's progress in the portal's saved-state slot 0 and brings
// it back, for a logged-in player only (nothing is stored on the device), and
// keeps the home scene's play control in step with the login. The stored
// text is SaveBlob's; slot 0, metadata "metadata", resource name "state name".
//
// A child's progress is never written over blind, never replaced where it
// can be merged and never carried into another child's account:
// - The progress in memory has an owner: the player (RestAPI's credentials'
//   user, compared exactly) whose slot it was loaded from or saved to, or
//   nobody before the first login of the run. A login as another player
//   starts from a fresh progress, which the load then fills.
// - After a login nothing is saved until a load of this login has ended with
//   a readable progress or an empty slot. Empty is an OK answer without a
//   state; an ERROR answer is decided by the slot list (slot 0 not listed:
//   empty; listed: the load failed). A stored text with no readable progress
//   at all counts as read, with one warning: the next save replaces it.
// - What is loaded is merged with the progress in memory (SaveState::Merge);
//   when the merge differs from what is stored, it is saved.
// - Each save first loads slot 0 and merges, so a completion made elsewhere
//   in the meantime is kept; then it sends the merged progress. One step at
//   a time: saves never overtake one another, and a newer progress replaces
//   one that waits.
// - A failed step (transport, HTTP error, unreadable answer) is tried again
//   after 2, 4, 8 ... s (at most 60 s apart) while the player stays logged
//   in, each failure with one warning naming its reason. A save or slot list
//   answered ERROR asks for the token's status; a dead token gets a new
//   session first (renewSession), then the steps go on.
// - The play control is off while the login's load runs and on again when it
//   ends or at kLoadDeadline; a late answer is still used.
class SaveGame : public Component {
 public:
  static constexpr size_t kMaxStateBytes = SaveBlob::kMaxStateBytes;
  static constexpr double kLoadDeadline = 15;  // seconds of game clock
  static constexpr double kFirstRetry = 2;     // seconds; doubled after each failure
  static constexpr double kLastRetry = 60;     // the longest wait between two tries

  static void Save(const SaveState& saveState);  // stores the progress if logged in
  static void Load();                            // a login: fetches the progress if logged in
  static void ClearSaveState();                  // asks to remove slot 0; progress in memory stays
  static void InitListeners();                   // the six settings handlers, once, in Home

  // The blob of a JSON text, and back (SaveBlob).
  static std::optional<std::string> GZip(const std::string& inputStr);
  static std::optional<std::string> GUnzip(const std::string& inputStr, std::string& why);

  static void LoadAppState(int32_t slotNumber, const std::string& stateName, const std::string& token);

  // Makes a new portal session when a token died while the player was logged
  // in; the scene that hosts the portal shell sets it (the settings menu's
  // automatic login, or asking the page for its token). It returns false
  // when it could not start one; LOGIN_AUTO, or the next try, goes on.
  static inline std::function<bool()> renewSession;
  // At quit: a progress that waits is tried once more, the load and save
  // running without waiting for the back-off. True when one was started.
  static bool TryOnceMore();
  // The browser page goes: a progress that waits, in a login whose stored
  // progress was read, is sent as it is in memory (which holds what was read)
  // in one request that outlives the page (keepalive); nobody hears its
  // answer. True when one was sent.
  static bool SendAsThePageGoes();

  // The diagnostic slot listing (a development control).
  void GetAppStatesButtonHandler();
  void GetAppStates(const std::string& token);
  static std::string ParseSlots(const std::optional<std::vector<network::data::SlotMetadata>>& slots);

  // What Save was asked so far (tests and diagnostics).
  static int SaveRequests() { return saveRequests_; }
  static const std::optional<SaveState>& LastSaved() { return lastSaved_; }
  static void ResetRecord();
  // The login's load has not ended yet (the play control is off for it).
  static bool LoadPending();
  // A progress is not stored yet: a save waits, or one is on its way.
  static bool SaveWaiting();
  // Nothing in flight and no try waiting for its time.
  static bool Idle();
  // One of the save game's requests is in flight.
  static bool Busy();
  // The player the progress in memory belongs to (nothing: nobody yet).
  static const std::optional<std::string>& Owner();
  // Forgets owner, login, waiting progress and back-off (a new run).
  static void ResetFlow();
  // The end of the login's load, answered or not: the play control comes back.
  static void EndLoad();

 private:
  friend struct SaveSteps;  // the steps of the flow (SaveGame.cpp) send through the operations below
  static void SaveAppState(int32_t slotNumber, const std::string& metaData, const std::string& stateName,
                           const std::string& state, const std::string& token);
  static void SetButtonsEnabled(bool enabled);
  static void SaveAppStateHandler(const network::events::AppState_SaveAppStateEventResponse& r);
  static void LoadAppStateHandler(const network::events::AppState_LoadAppStateEventResponse& r);
  static void SlotListHandler(const network::events::AppState_GetAppStatesEventResponse& r);
  static void TokenStatusHandler(const network::events::Token_GetStatusEventResponse& r);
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
