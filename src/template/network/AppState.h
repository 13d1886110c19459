#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "template/network/ServiceComponent.h"
#include "template/network/StateData.h"

namespace hopsa::network {

// The saved-state slot service ("AppState"; not the game's progress): list,
// write, read and delete numbered slots of the logged-in user
// (Operations.h, 7 to 10). Slot numbers and names go to the server
// unchecked. A save's request text is made before SaveAppState returns, so
// the caller may change its records afterwards.
class AppState : public ServiceComponent {
 public:
  AppState() : ServiceComponent("AppState") {}
  void GetAppStates(const Text& token) { Send<AppState_GetAppStates>({token}); }
  // One record, a list of records or an array of them: the same request.
  void SaveAppState(int32_t slotNumber, const Text& metaData, const data::StateData& stateData, const Text& token);
  void SaveAppState(int32_t slotNumber, const Text& metaData, const std::vector<data::StateData>& stateData,
                    const Text& token);
  void SaveAppState(int32_t slotNumber, const Text& metaData, std::span<const data::StateData> stateData,
                    const Text& token);
  // A save sent as the page goes (keepalive, no answer awaited); false when
  // services are switched off.
  bool SaveAppStateAsThePageGoes(int32_t slotNumber, const Text& metaData, const data::StateData& stateData,
                                 const Text& token) {
    return SendAsThePageGoes<AppState_SaveAppState>({token, slotNumber, metaData, {stateData}});
  }
  void LoadAppState(int32_t slotNumber, const Text& resourceName, const Text& token) {
    Send<AppState_LoadAppState>({token, slotNumber, resourceName});
  }
  void RemoveAppState(int32_t slotNumber, const Text& token) { Send<AppState_RemoveAppState>({token, slotNumber}); }
};

}  // namespace hopsa::network
