#pragma once
#include <span>
#include <vector>

namespace hopsa {

// The arithmetic of one calibration round: the player taps along with a
// steady beat (a click, or a flash), and each tap's error is its time minus
// the beat's time, in milliseconds. The first taps are a warm-up and are
// dropped; the offset is the median of the rest and the spread their scaled
// median absolute deviation, so a stray tap or two move neither. A round that
// spreads too widely says nothing about the device and is refused.
namespace calibration {

constexpr int kBeats = 16;           // beats in a round
constexpr int kWarmUp = 2;           // the first taps, dropped
constexpr int kMinTaps = 8;          // fewer taps (after the warm-up) tell too little
constexpr float kMaxSpreadMs = 30;   // a spread this wide or wider is refused
constexpr float kMadScale = 1.4826f; // MAD to the standard deviation of normal noise

enum class Verdict { Accepted, TooWide, TooFew };
const char* VerdictName(Verdict v);

struct Result {
  Verdict verdict = Verdict::TooFew;
  float offsetMs = 0;  // median error (late positive); 0 when too few taps
  float spreadMs = 0;  // 1.4826 x median absolute deviation
  int taps = 0;        // errors used (after the warm-up)
  bool accepted() const { return verdict == Verdict::Accepted; }
};

// The median of the values (the mean of the middle two for an even count); 0 for none.
float Median(std::vector<float> values);

// Evaluates the errors of one round, in tap order.
Result Evaluate(std::span<const float> errorsMs);

// One round on a clock: the beats' times (seconds, as they were sounded or
// shown) and the taps' times, in any order. At the end each tap is measured
// against its nearest beat; a tap more than half a beat before the first or
// after the last belongs to none and is left out.
class Round {
 public:
  void Clear();
  void AddBeat(double time);
  void Tap(double time);
  int beatCount() const { return static_cast<int>(beats_.size()); }
  int tapCount() const { return static_cast<int>(taps_.size()); }
  // Each tap's error in milliseconds, in tap order.
  std::vector<float> ErrorsMs() const;
  Result Evaluate() const;

 private:
  std::vector<double> beats_;
  std::vector<double> taps_;
};

}  // namespace calibration
}  // namespace hopsa
