/*
 * Reduces a round of taps to one offset and a verdict on whether it can be used. Round collects
 * beats and taps as they come; its Evaluate matches them through ErrorsMs and passes the errors to
 * the free Evaluate, which takes a median twice, first of the errors and then of their distances
 * from it.
 */
#include "game/options/Calibration.h"

#include <algorithm>
#include <cmath>

namespace hopsa::calibration {

const char* VerdictName(Verdict v) {
  switch (v) {
    case Verdict::Accepted: return "Accepted";
    case Verdict::TooWide: return "TooWide";
    case Verdict::TooFew: return "TooFew";
  }
  return "?";
}

float Median(std::vector<float> values) {
  if (values.empty()) return 0;
  const size_t mid = values.size() / 2;
  std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(mid), values.end());
  const float upper = values[mid];
  if (values.size() % 2 == 1) return upper;
  // nth_element leaves nothing larger than upper in front of mid, so the largest there is the
  // lower middle value: 4, 1, 3, 2 gives (2 + 3) / 2 = 2.5.
  const float lower = *std::max_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(mid));
  return (lower + upper) / 2;
}

Result Evaluate(std::span<const float> errorsMs) {
  Result r;
  std::vector<float> kept;
  for (size_t i = kWarmUp; i < errorsMs.size(); ++i)
    if (std::isfinite(errorsMs[i])) kept.push_back(errorsMs[i]);
  r.taps = static_cast<int>(kept.size());
  if (r.taps < kMinTaps) return r;  // TooFew
  r.offsetMs = Median(kept);
  std::vector<float> deviations;
  deviations.reserve(kept.size());
  for (float e : kept) deviations.push_back(std::abs(e - r.offsetMs));
  r.spreadMs = kMadScale * Median(std::move(deviations));
  // A median deviation of 20 ms scales to about 29.7 and passes; 21 ms scales to about 31.1 and is
  // TooWide.
  r.verdict = r.spreadMs >= kMaxSpreadMs ? Verdict::TooWide : Verdict::Accepted;
  return r;
}

void Round::Clear() {
  beats_.clear();
  taps_.clear();
}

void Round::AddBeat(double time) { beats_.push_back(time); }
void Round::Tap(double time) { taps_.push_back(time); }

std::vector<float> Round::ErrorsMs() const {
  std::vector<float> out;
  if (beats_.empty()) return out;
  std::vector<double> beats = beats_;
  std::sort(beats.begin(), beats.end());
  // Half a beat on either side of the round still belongs to it.
  const double half = beats.size() > 1 ? (beats.back() - beats.front()) / (beats.size() - 1) / 2 : 0.5;
  for (double tap : taps_) {
    if (tap < beats.front() - half || tap > beats.back() + half) continue;
    // Beats at 1.0, 1.5 and 2.0 give half = 0.25. A tap at 0.8 counts as -200 ms, one at 0.7 is
    // dropped, and one at 1.25, midway, goes to the later beat as -250 ms because the comparison
    // is strict.
    auto at = std::lower_bound(beats.begin(), beats.end(), tap);
    double nearest = at == beats.end() ? beats.back() : *at;
    if (at != beats.begin() && std::abs(tap - *(at - 1)) < std::abs(tap - nearest)) nearest = *(at - 1);
    out.push_back(static_cast<float>((tap - nearest) * 1000.0));
  }
  return out;
}

Result Round::Evaluate() const {
  const std::vector<float> errors = ErrorsMs();
  return calibration::Evaluate(errors);
}

}  // namespace hopsa::calibration
