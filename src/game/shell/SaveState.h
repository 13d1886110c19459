#pragma once
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/shell/SerDictNameInt.h"
#include "game/shell/SerDictNameSerDictDifficultyBool.h"

namespace hopsa {

// The player's progress as it is stored: the best freestyle score over all
// heroes, the best per hero, and per hero and difficulty whether the level was
// completed. Its JSON text is compact, members in this order and named
// exactly so:
//   {"TotalHighScore":0,"HighScore":{"keys":[...],"values":[...]},"LevelCompleted":{...}}
// Members this version does not know (a newer version's) are kept in `Kept`
// and written after LevelCompleted in the order they were read.
struct SaveState {
  int32_t TotalHighScore = 0;
  SerDictNameInt HighScore;
  SerDictNameSerDictDifficultyBool LevelCompleted;
  nlohmann::ordered_json Kept = nlohmann::ordered_json::object();

  SaveState() = default;
  SaveState(int32_t totalHighScore, SerDictNameInt highScore, SerDictNameSerDictDifficultyBool levelCompleted,
            nlohmann::ordered_json kept = nlohmann::ordered_json::object())
      : TotalHighScore(totalHighScore),
        HighScore(std::move(highScore)),
        LevelCompleted(std::move(levelCompleted)),
        Kept(std::move(kept)) {}

  std::string ToJson() const;
  // Reads a progress member by member (see SerializableDictionary): what
  // cannot be read counts as absent and is described in `notes`, what this
  // version does not know is kept. Throws std::runtime_error only when there
  // is no progress to read at all: not JSON, or not a JSON object.
  static SaveState FromJson(const std::string& json, std::vector<std::string>* notes = nullptr);

  // `stored` and `memory` in one, so that progress never goes backwards: a
  // completion stays completed, each best score and the total take the
  // larger value; the stored key order first (SerializableDictionary::MergeFrom).
  static SaveState Merge(const SaveState& stored, const SaveState& memory);

  bool operator==(const SaveState&) const = default;
};

}  // namespace hopsa
