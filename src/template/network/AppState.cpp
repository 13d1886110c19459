/*
 * Sends the save request from three forms of input that differ only in how the records arrive;
 * each passes on token, slot number, metadata and a list of records.
 */
#include "template/network/AppState.h"

namespace hopsa::network {

void AppState::SaveAppState(int32_t slotNumber, const Text& metaData, const data::StateData& stateData,
                            const Text& token) {
  Send<AppState_SaveAppState>({token, slotNumber, metaData, {stateData}});
}

void AppState::SaveAppState(int32_t slotNumber, const Text& metaData, const std::vector<data::StateData>& stateData,
                            const Text& token) {
  Send<AppState_SaveAppState>({token, slotNumber, metaData, stateData});
}

void AppState::SaveAppState(int32_t slotNumber, const Text& metaData, std::span<const data::StateData> stateData,
                            const Text& token) {
  // The iterator pair copies the span's records into a list; an empty span gives an empty one.
  Send<AppState_SaveAppState>({token, slotNumber, metaData, {stateData.begin(), stateData.end()}});
}

}  // namespace hopsa::network
