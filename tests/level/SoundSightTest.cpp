// Sight and sound of the machine's notes: the delay from a tick to its sound
// follows the frame rate the run holds (taken at each count-in, never inside
// a tact), and a machine note reaches the hit line when its sound starts.
// On the manual clock with the headless recorder (one 256-frame buffer at
// 48 kHz).
#include <cmath>
#include <map>

#include "LevelTestSupport.h"
#include "engine/Audio.h"
#include "support/HitLineWatch.h"

namespace hopsa::test {
namespace {

constexpr double kBuffer = 256 / 48000.0;

class SoundSight : public LevelFixture {
 public:
  // Every scheduled sound of the run: its clip, tick and start.
  struct Heard {
    std::string clip;
    double due, start;
  };
  std::vector<Heard> heard;
  // When each machine note (by play time) crossed the hit line, between two frames.
  test::HitLineWatch watch_;
  std::map<double, double>& crossed = watch_.crossed;

  void Listen() {
    listener_ = Audio::AddPlayListener([this](const SoundPlay& p) {
      if (p.scheduled) heard.push_back({p.clip, p.due, p.startTime});
    });
  }
  void TearDown() override {
    if (listener_) Audio::RemovePlayListener(listener_);
    listener_ = 0;
    LevelFixture::TearDown();
  }
  // Steps frames until `t`, noting where the machine's notes cross the line.
  void WatchUntil(double t) {
    while (Time::timeAsDouble < t) {
      backend->StepFrame();
      watch_.Look();
    }
  }

 private:
  int listener_ = 0;
};

// At 30, 60 and 144 frames a second the count-in takes one frame as the
// allowance: the sound starts one frame and one buffer after its tick, and
// each machine note reaches the hit line exactly then.
TEST_F(SoundSight, AMachineNoteSoundsWhenItReachesTheHitLineAtEveryFrameRate) {
  for (double fps : {30.0, 60.0, 144.0}) {
    SCOPED_TRACE(fps);
    Restart();
    heard.clear();
    watch_.Clear();
    backend->SetFps(fps);
    Listen();
    StartLevel(KirraLevel(LevelDifficulty::Hard, 3));
    AddAutoPlayer();
    WatchUntil(24.0);
    ASSERT_EQ(LivesLeft(), 3);
    EXPECT_NEAR(Audio::FrameAllowance(), 1 / fps, 1e-6);
    EXPECT_NEAR(Audio::OutputDelay(), 1 / fps + kBuffer, 1e-6);
    int notes = 0;
    for (const Heard& h : heard) {
      EXPECT_NEAR(h.start - h.due, 1 / fps + kBuffer, 1e-6) << h.clip << " due " << h.due;
      if (h.clip.rfind("Metronome", 0) == 0) continue;
      auto it = crossed.lower_bound(h.due - 1e-6);
      ASSERT_TRUE(it != crossed.end() && std::abs(it->first - h.due) < 1e-6) << "no note crossed for " << h.due;
      EXPECT_NEAR(it->second, h.start, 1e-4) << "due " << h.due;
      ++notes;
    }
    EXPECT_GT(notes, 5);
  }
}

// The pace changes only at a count-in: frames that slow down inside a tact
// keep the beat's delay (its intervals stay whole ticks); the count-in after
// the next lost life takes the slower pace.
TEST_F(SoundSight, TheDelayChangesOnlyAtACountIn) {
  backend->SetFps(64);
  Listen();
  StartLevel(KirraLevel(LevelDifficulty::Hard, 3));
  WatchUntil(11.0);  // counting in
  ASSERT_EQ(level().phase, LevelPhase::Click);
  EXPECT_DOUBLE_EQ(Audio::FrameAllowance(), 1 / 64.0);
  backend->SetFps(32);
  const int lives = LivesLeft();
  WatchUntil(40.0);  // nobody presses: the first player tact costs a life, and the machine counts in again
  ASSERT_LT(LivesLeft(), lives);
  EXPECT_DOUBLE_EQ(Audio::FrameAllowance(), 1 / 32.0);
  // Up to the first lost life every sound kept the first count-in's delay;
  // from the second count-in on, the new one. Never another.
  const double first = 1 / 64.0 + kBuffer, second = 1 / 32.0 + kBuffer;
  bool switched = false;
  double previousClick = -1;
  for (const Heard& h : heard) {
    const double d = h.start - h.due;
    if (!switched && std::abs(d - second) < 1e-9) switched = true;
    EXPECT_NEAR(d, switched ? second : first, 1e-9) << h.clip << " due " << h.due;
    if (h.clip.rfind("Metronome", 0) != 0) continue;
    if (previousClick >= 0 && !switched) {
      const double ticks = (h.start - previousClick) / 0.25;
      EXPECT_NEAR(ticks, std::round(ticks), 1e-6) << "clicks a whole number of ticks apart";
    }
    previousClick = h.start;
  }
  EXPECT_TRUE(switched);
}

// A level's first count-in measures the level's own frames: the slow frames
// before it (another scene, the load) and the level's first settling frames
// do not count.
TEST_F(SoundSight, ALevelsFirstCountInLeavesOutTheFramesBeforeIt) {
  backend->SetFrameStep(0.25);
  for (int i = 0; i < 12; ++i) backend->StepFrame();  // a slow scene before the level
  ASSERT_GT(Audio::FramePace(), 0.2);
  StartLevel(KirraLevel(LevelDifficulty::Hard, 3), {}, Time::timeAsDouble);
  backend->SetFrameStep(0.08);
  for (int i = 0; i < 2; ++i) backend->StepFrame();  // the level's first frames, loading
  backend->SetFps(64);
  WatchUntil(Time::timeAsDouble + 0.6);
  ASSERT_EQ(level().phase, LevelPhase::Click);
  EXPECT_DOUBLE_EQ(Audio::FrameAllowance(), 1 / 64.0);
}

TEST(SoundDelay, NeverBelowOneBufferNorBeyondTheCap) {
  const std::pair<double, double> cases[] = {{-0.01, 0}, {0, 0}, {0.02, 0.02}, {0.5, Audio::kMaxFrameAllowance}};
  for (auto [asked, kept] : cases) {
    Audio::SetFrameAllowance(asked);
    EXPECT_DOUBLE_EQ(Audio::FrameAllowance(), kept) << asked;
  }
  Audio::Reset();
  EXPECT_DOUBLE_EQ(Audio::FrameAllowance(), Audio::kFrameAllowance);
}

}  // namespace
}  // namespace hopsa::test
