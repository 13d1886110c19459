#pragma once
#include <vector>

#include "game/level/PatternSO.h"

namespace hopsa {

// Builds random patterns whose note count rises with the density; the
// difficulty decides where notes may go and whether they are high or low.
// Process-wide state, rebuilt on every call (not reentrant).
class PatternGenerator {
 public:
  static inline int notesMin = 2;
  static inline std::vector<int> freeIndexList;

  static PatternSO GetPattern(int patternLength, float density);
  // Takes one random position out of freeIndexList.
  static int RandomFreeIndex();
  // The number of notes for a length and density: round-half-even of the float product, plus notesMin.
  static int NoteCount(int patternLength, float density, int minimum);
};

}  // namespace hopsa
