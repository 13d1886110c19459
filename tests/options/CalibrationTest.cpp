// The calibration round: offset = median of the errors after the warm-up,
// spread = 1.4826 x their median absolute deviation, a spread of 30 ms or
// more refused; taps are measured against their nearest beat.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "game/options/Calibration.h"

namespace hopsa::calibration {
namespace {

// 16 taps: normal noise of `sigma` ms around `offset` ms from a fixed seed,
// with `strays` written over taps after the warm-up (at 5, 9, ...).
std::vector<float> Taps(float offset, float sigma, unsigned seed, std::vector<float> strays = {}) {
  std::mt19937 rng(seed);
  std::normal_distribution<float> noise(0, sigma);
  std::vector<float> taps;
  for (int i = 0; i < kBeats; ++i) taps.push_back(offset + noise(rng));
  for (size_t i = 0; i < strays.size(); ++i) taps[5 + 4 * i] = strays[i];
  return taps;
}

TEST(CalibrationTest, MedianAndScaledMadOfTheTapsAfterTheWarmUp) {
  // The two warm-up taps are far off and do not count; the rest are eight
  // evenly spread taps.
  const std::vector<float> taps{500, -500, 10, 20, 30, 40, 50, 60, 70, 80};
  const Result r = Evaluate(taps);
  EXPECT_EQ(r.taps, 8);
  EXPECT_FLOAT_EQ(r.offsetMs, 45);  // (40 + 50) / 2
  // Deviations 5 5 15 15 25 25 35 35 -> median 20.
  EXPECT_FLOAT_EQ(r.spreadMs, 1.4826f * 20);
  EXPECT_EQ(r.verdict, Verdict::Accepted);
  EXPECT_FLOAT_EQ(Median({3, 1, 2}), 2);
  EXPECT_FLOAT_EQ(Median({}), 0);
}

TEST(CalibrationTest, NoisyRoundsAreAcceptedNearTheTrueOffsetAndWideOnesRefused) {
  struct Case {
    const char* what;
    float offset, sigma;
    std::vector<float> strays;
    Verdict verdict;
  };
  const Case cases[] = {
      {"steady taps, sigma 12 ms", 40, 12, {}, Verdict::Accepted},
      {"steady taps with two strays, +180 and -150 ms", 40, 12, {40 + 180, 40 - 150}, Verdict::Accepted},
      {"two strays on the same side", -25, 12, {-25 + 200, -25 + 180}, Verdict::Accepted},
      {"wide taps, sigma 45 ms", 40, 45, {}, Verdict::TooWide},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Result r = Evaluate(Taps(c.offset, c.sigma, 24, c.strays));
    EXPECT_EQ(r.verdict, c.verdict) << "spread " << r.spreadMs;
    if (c.verdict == Verdict::Accepted) {
      EXPECT_NEAR(r.offsetMs, c.offset, 2);
    }
  }
  // Over many seeds: a steady round with two strays is always accepted and
  // mostly close (the median of 14 taps at sigma 12 ms has a standard error
  // of about 4 ms); a wide one is mostly refused.
  int close = 0, wideRefused = 0;
  for (unsigned seed = 1; seed <= 200; ++seed) {
    const Result r = Evaluate(Taps(40, 12, seed, {220, -110}));
    ASSERT_TRUE(r.accepted()) << "seed " << seed << " spread " << r.spreadMs;
    close += std::abs(r.offsetMs - 40) <= 8;
    wideRefused += !Evaluate(Taps(40, 45, seed)).accepted();
  }
  EXPECT_GE(close, 180);        // 185 of 200
  EXPECT_GE(wideRefused, 150);  // 162 of 200
}

TEST(CalibrationTest, TwoStrayTapsDoNotSpoilAGoodRound) {
  const Result clean = Evaluate(Taps(30, 12, 24));
  const Result stray = Evaluate(Taps(30, 12, 24, {30 + 180, 30 + 250}));
  ASSERT_TRUE(clean.accepted());
  ASSERT_TRUE(stray.accepted()) << "spread " << stray.spreadMs;
  // Both strays late: a mean would move by 25 ms, the median by one rank.
  EXPECT_NEAR(stray.offsetMs, clean.offsetMs, 3);
  EXPECT_NEAR(stray.offsetMs, 30, 3);
}

TEST(CalibrationTest, TooFewTapsAndASpreadOfThirtyMsAreRefused) {
  EXPECT_EQ(Evaluate(std::vector<float>{}).verdict, Verdict::TooFew);
  EXPECT_EQ(Evaluate(std::vector<float>(kWarmUp + kMinTaps - 1, 20.f)).verdict, Verdict::TooFew);
  EXPECT_EQ(Evaluate(std::vector<float>(kWarmUp + kMinTaps, 20.f)).verdict, Verdict::Accepted);
  // Just under and just over the limit of the spread.
  for (float spread : {29.5f, 30.5f}) {
    const float d = spread / kMadScale;
    std::vector<float> round(kWarmUp, 0.f);
    for (int i = 0; i < 5; ++i) round.insert(round.end(), {100 - d, 100 + d});
    const Result r = Evaluate(round);
    EXPECT_NEAR(r.offsetMs, 100, 1e-4);
    EXPECT_NEAR(r.spreadMs, spread, 1e-3);
    EXPECT_EQ(r.verdict, spread < kMaxSpreadMs ? Verdict::Accepted : Verdict::TooWide);
  }
}

TEST(CalibrationTest, ARoundMeasuresEachTapAgainstItsNearestBeat) {
  Round round;
  for (int i = 0; i < kBeats; ++i) round.AddBeat(2.0 + 0.6 * i);
  round.Tap(1.0);  // before the round: belongs to no beat
  for (int i = 0; i < kBeats; ++i) round.Tap(2.0 + 0.6 * i + (i % 2 ? 0.050 : 0.030));
  round.Tap(2.0 + 0.6 * 15 + 0.4);  // after the last beat's half
  const std::vector<float> errors = round.ErrorsMs();
  ASSERT_EQ(errors.size(), static_cast<size_t>(kBeats));
  EXPECT_NEAR(errors[0], 30, 1e-3);
  EXPECT_NEAR(errors[1], 50, 1e-3);
  const Result r = round.Evaluate();
  EXPECT_TRUE(r.accepted());
  EXPECT_NEAR(r.offsetMs, 40, 1e-3);
  // A tap ahead of the beat reads negative.
  Round early;
  for (int i = 0; i < 3; ++i) early.AddBeat(0.6 * i);
  early.Tap(0.6 - 0.020);
  ASSERT_EQ(early.ErrorsMs().size(), 1u);
  EXPECT_NEAR(early.ErrorsMs()[0], -20, 1e-3);
}

}  // namespace
}  // namespace hopsa::calibration
