// libFuzzer target: the command-line input scripts — the game's --inputs
// file (ParseInputScript) and hopsa-sim's --inputs file (ParseSimInputs).
// Both answer bad text with nothing and a reason, never with an exception.
// Properties: a refusal says why; every accepted entry has a finite time of
// 0 or more, and a game entry holds exactly one of key, click and text.
#include <cmath>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "app/common/GameOptions.h"
#include "game/level/sim/LevelFile.h"

using namespace hopsa;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietLog();
  const std::string text(reinterpret_cast<const char*>(data), size);

  std::string error;
  auto game = ParseInputScript(text, error);
  if (!game && error.empty()) fuzz::Fail("a refused input script says why");
  if (game) {
    for (const ScriptedInput& in : *game) {
      if (!std::isfinite(in.time) || in.time < 0) fuzz::Fail("accepted input with a bad time", text);
      if (in.key.has_value() + in.click.has_value() + in.text.has_value() != 1)
        fuzz::Fail("accepted input without exactly one of key, click, text", text);
    }
  }

  error.clear();
  auto sim = ParseSimInputs(text, "fuzz.json", error);
  if (!sim && error.empty()) fuzz::Fail("a refused simulator script says why");
  if (sim) {
    for (const SimInput& in : *sim)
      if (!std::isfinite(in.time) || in.time < 0) fuzz::Fail("accepted simulator input with a bad time", text);
  }
  return 0;
}
