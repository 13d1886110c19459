#pragma once
#include <memory>
#include <vector>

namespace hopsa {

// A pattern array: one entry per machine tick. Held by reference, so whoever
// takes an array shares it with the record it came from.
using BoolArray = std::shared_ptr<std::vector<bool>>;
BoolArray NewBoolArray(int length);  // all false; a negative length gives an empty array
BoolArray CopyBoolArray(const BoolArray& source);
// The entry at `index`, false when the array is absent or shorter.
inline bool At(const BoolArray& a, int index) {
  return a && index >= 0 && index < static_cast<int>(a->size()) && (*a)[static_cast<size_t>(index)];
}

// One pattern of high and low notes. Where both are true at a tick, the note is low.
struct PatternSO {
  BoolArray high = NewBoolArray(0);
  BoolArray low = NewBoolArray(0);

  // Takes the two arrays as they are (no copy).
  void Set(BoolArray newHigh, BoolArray newLow);
  // Replaces both arrays by new all-false arrays of `patternLength` entries.
  void SetEmpty(int patternLength);
  static PatternSO GetEmptyPattern(int patternLength);
};

}  // namespace hopsa
