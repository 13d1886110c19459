// libFuzzer target: the level data files — the authored level table
// (LevelLibrarySO, assets/Levels/LevelLibrary.json) and the simulator's
// level file (LevelFile, e.g. assets/Levels/TestLevel.json). Both readers
// answer bad text with nothing and a reason, never with an exception.
// Properties: a refusal always says why; an accepted level file has
// machine patterns as long as notesPerBeat × beatsPerPattern.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "FuzzSupport.h"
#include "game/level/LevelLibrarySO.h"
#include "game/level/sim/LevelFile.h"

using namespace hopsa;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietLog();
  const std::string text(reinterpret_cast<const char*>(data), size);

  std::string error;
  auto file = LevelFile::Parse(text, "fuzz.json", error);
  if (!file && error.empty()) fuzz::Fail("a refused level file says why");
  if (file) {
    const size_t length = static_cast<size_t>(file->machine.notesPerBeat) * file->level.beatsPerPattern;
    if (file->machine.highPattern.size() != length || file->machine.lowPattern.size() != length)
      fuzz::Fail("accepted level file with patterns of the wrong length", text);
  }

  auto j = nlohmann::json::parse(text, nullptr, false);
  if (!j.is_discarded()) {
    error.clear();
    auto library = LevelLibrarySO::FromJson(j, "fuzz.json", error);
    if (!library && error.empty()) fuzz::Fail("a refused level table says why");
  }
  return 0;
}
