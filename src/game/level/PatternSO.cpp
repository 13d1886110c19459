/*
 * Allocates the tick arrays that pattern records hold by reference.
 */
#include "game/level/PatternSO.h"

#include <algorithm>

namespace hopsa {

BoolArray NewBoolArray(int length) {
  // Clamped before the cast, since a negative int would become a huge size_t.
  return std::make_shared<std::vector<bool>>(static_cast<size_t>(std::max(length, 0)), false);
}

BoolArray CopyBoolArray(const BoolArray& source) {
  return source ? std::make_shared<std::vector<bool>>(*source) : NewBoolArray(0);
}

void PatternSO::Set(BoolArray newHigh, BoolArray newLow) {
  high = std::move(newHigh);
  low = std::move(newLow);
}

void PatternSO::SetEmpty(int patternLength) {
  // Two separate arrays: with a shared one, setting a high note would set the low one too.
  high = NewBoolArray(patternLength);
  low = NewBoolArray(patternLength);
}

PatternSO PatternSO::GetEmptyPattern(int patternLength) {
  PatternSO p;
  p.SetEmpty(patternLength);
  return p;
}

}  // namespace hopsa
