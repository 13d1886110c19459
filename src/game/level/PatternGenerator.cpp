#include "game/level/PatternGenerator.h"

#include <algorithm>
#include <cmath>

#include "engine/Services.h"
#include "game/level/Level.h"

namespace hopsa {

int PatternGenerator::NoteCount(int patternLength, float density, int minimum) {
  const float product = static_cast<float>(patternLength - minimum) * density;
  // nearbyint rounds an exact half to the even neighbour (the default rounding mode).
  return static_cast<int>(std::nearbyint(product)) + minimum;
}

int PatternGenerator::RandomFreeIndex() {
  const int i = Random::Range(0, static_cast<int>(freeIndexList.size()));
  const int v = freeIndexList[static_cast<size_t>(i)];
  freeIndexList.erase(std::find(freeIndexList.begin(), freeIndexList.end(), v));
  return v;
}

PatternSO PatternGenerator::GetPattern(int patternLength, float density) {
  Level* level = Level::Instance.get();
  const LevelDifficulty difficulty = level ? level->difficulty : LevelDifficulty::Easy;
  notesMin = difficulty == LevelDifficulty::Medium ? 3 : 2;
  int n = NoteCount(patternLength, density, notesMin);

  // The list keeps its storage between calls, so a generation allocates only the new pattern.
  freeIndexList.clear();
  for (int i = 0; i < patternLength; ++i) freeIndexList.push_back(i);
  PatternSO result = PatternSO::GetEmptyPattern(patternLength);
  auto& high = *result.high;
  auto& low = *result.low;
  // Patterns far shorter than the game's (fewer positions than notesMin) would
  // ask for more notes than there are positions; those notes are left out.
  auto place = [&](std::vector<bool>& lane) {
    if (freeIndexList.empty()) return false;
    lane[static_cast<size_t>(RandomFreeIndex())] = true;
    return true;
  };

  switch (difficulty) {
    case LevelDifficulty::Easy:
      if (n < patternLength / 2)
        freeIndexList.erase(std::remove_if(freeIndexList.begin(), freeIndexList.end(), [](int p) { return p % 2 != 0; }),
                            freeIndexList.end());
      for (int k = 0; k < n; ++k)
        if (!place(low)) break;
      break;
    case LevelDifficulty::Medium: {
      for (int p = 0; p < patternLength; ++p)
        if (p % 4 == 2) {
          high[static_cast<size_t>(p)] = true;
          freeIndexList.erase(std::find(freeIndexList.begin(), freeIndexList.end(), p));
          n -= 1;
        }
      for (int placed = 0; placed < n; ++placed)
        if (!place(low)) break;
      break;
    }
    case LevelDifficulty::Hard:
    case LevelDifficulty::Nightmare:
    case LevelDifficulty::Freestyle:
    default:
      for (int k = 0; k < n; ++k) {
        if (freeIndexList.empty()) break;
        const int r = Random::Range(0, 2);
        if (r == 1)
          place(high);
        else if (r == 0)
          place(low);
      }
      break;
  }
  return result;
}

}  // namespace hopsa
