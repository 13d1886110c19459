// The machine's pattern choice: a backup of the current pattern, then a new
// one whose density rises with the level's progress.
#include "engine/Trace.h"
#include "game/level/Level.h"
#include "game/level/Machine.h"
#include "game/level/PatternGenerator.h"

namespace hopsa {

void Machine::GenerateRandomPattern() {
  // Copy into the backup arrays' own storage: a generation then costs no
  // allocation for the backup once the arrays have their length.
  if (!backupHigh) backupHigh = NewBoolArray(0);
  if (!backupLow) backupLow = NewBoolArray(0);
  *backupHigh = highPattern ? *highPattern : std::vector<bool>();
  *backupLow = lowPattern ? *lowPattern : std::vector<bool>();

  float density = 0;
  bool silent = false;
  PatternSO pattern = [&] {
    if (patternCounter < patternLimit) {
      density = static_cast<float>(patternCounter) / static_cast<float>(patternLimit);
      return PatternGenerator::GetPattern(PatternLength(), density);
    }
    if (Difficulty() == LevelDifficulty::Freestyle) {
      patternCounter = 0;  // a new density cycle
      density = static_cast<float>(patternCounter) / static_cast<float>(patternLimit);
      return PatternGenerator::GetPattern(PatternLength(), density);
    }
    silent = true;
    return PatternSO::GetEmptyPattern(PatternLength());
  }();
  lowPattern = pattern.low;
  highPattern = pattern.high;
  patternCounter += 1;

  if (Trace::Enabled()) {
    auto e = Trace::Event("pattern");
    e.BoolList("high", *highPattern).BoolList("low", *lowPattern);
    if (silent)
      e.Bool("silent", true);
    else
      e.Num("density", density);
    e.Int("patternCounter", patternCounter).Emit();
  }
}

}  // namespace hopsa
