// Sounds on the beat: the desktop mixer starts a scheduled voice on its exact
// sample, and the machine's sounds land on their tick plus the constant
// output delay whatever the frame rate. The mixer is driven by the test
// (manualMix) on SDL's dummy driver, in step with the manual clock.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <fstream>

#include "app/ProcessRunner.h"
#include "level/LevelTestSupport.h"
#include "platform/sdl/MixerAudioDevice.h"
#include "support/Wav.h"

namespace hopsa::test {
namespace {

// A 16-bit stereo 48 kHz WAV whose every sample is `value`: its start and
// its loudness can be read straight off the mix.
void WriteLevelWav(const std::filesystem::path& file, uint32_t frames, int16_t value) {
  WriteStereoWav(file, frames, [value](uint32_t) { return value; });
}

MixerAudioDevice::Settings Manual() {
  MixerAudioDevice::Settings s;
  s.manualMix = true;
  return s;
}

class MixerSchedule : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    Log::SetConsole(false);
    World::Reset();
    WriteLevelWav(dir_ / "dc.wav", 100, 8000);
    dc_ = {"Sounds/Dc", "Dc", (dir_ / "dc.wav").string(), 100 / 48000.0f, 1};
  }
  void TearDown() override { World::Reset(); }
  test::TempDir dir_;
  AudioClip dc_;
};

TEST_F(MixerSchedule, AScheduledVoiceStartsOnItsSampleInsideABuffer) {
  MixerAudioDevice dev(Manual());
  ASSERT_TRUE(dev.ok()) << dev.error();
  World::Get().SetClock(2.0);
  // At 2 s the mix clock reads 0: engine time 2.01 s is mix frame 480.
  const ScheduledStart s = dev.PlayAt(dc_, 0.5f, false, 2.01);
  ASSERT_NE(s.voice, 0);
  EXPECT_EQ(s.sample, 480);
  EXPECT_EQ(s.rate, 48000);
  const int loop = dev.PlayAt(dc_, 1, true, 2.0 + 700 / 48000.0).voice;
  dev.SetMasterVolume(0.5f);
  std::vector<int16_t> out(2 * 1024, 0);
  for (int first = 0; first < 1024; first += 256) dev.MixInto(out.data() + 2 * first, 256);
  auto at = [&](int frame) { return out[static_cast<size_t>(2 * frame)]; };
  EXPECT_EQ(at(479), 0);
  EXPECT_EQ(at(480), 2000);  // 8000 x voice 0.5 x master 0.5, from its very sample
  EXPECT_EQ(at(579), 2000);
  EXPECT_EQ(at(580), 0);     // the 100-frame one-shot ended and freed its slot
  EXPECT_FALSE(dev.IsPlaying(s.voice));
  EXPECT_EQ(at(699), 0);
  EXPECT_EQ(at(700), 4000);  // the loop: from its sample, and round again after 100 frames
  EXPECT_EQ(at(850), 4000);
  EXPECT_EQ(at(1023), 4000);
  EXPECT_TRUE(dev.IsPlaying(loop));
  EXPECT_EQ(dev.StartSample(loop), 700);

  // A start whose sample is already mixed begins at the next unmixed one.
  const ScheduledStart late = dev.PlayAt(dc_, 1, false, 2.0 + 100 / 48000.0);
  EXPECT_EQ(late.sample, 1024);
  EXPECT_EQ(dev.lateStarts(), 1);
  // Play starts at once: the next buffer.
  EXPECT_EQ(dev.StartSample(dev.Play(dc_, 1, false)), 1024);
}

TEST_F(MixerSchedule, TheClockFollowsDriftSlowlyAndJumpsOnlyWithALogLine) {
  MixerAudioDevice dev(Manual());
  ASSERT_TRUE(dev.ok()) << dev.error();
  std::vector<int16_t> out(2 * 48048);  // room for the largest buffer mixed below
  World::Get().SetClock(0);
  EXPECT_EQ(dev.PlayAt(dc_, 1, false, 0.5).sample, 24000);
  // One second later the mixer has run 48 frames (1000 ppm) ahead: the
  // offset moves by at most 4 samples per second towards it.
  dev.MixInto(out.data(), 48048);
  World::Get().SetClock(1.0);
  EXPECT_EQ(dev.PlayAt(dc_, 1, false, 1.5).sample, 72000 + 4);
  // The clocks parted by more than 50 ms (a stalled window): re-synchronised at once, and logged.
  LogCapture log;
  dev.MixInto(out.data(), 48000);
  dev.MixInto(out.data(), 4800);
  World::Get().SetClock(2.0);
  EXPECT_EQ(dev.PlayAt(dc_, 1, false, 2.5).sample, 96048 + 4800 + 24000);
  EXPECT_TRUE(log.Contains("Sound clock re-synchronised with the game clock by 100.9 ms")) << log.All();
}

class BeatOnTheMixer : public LevelFixture {};

// The manual clock's backend with the mixer as its sound device (the frame
// installs the backend's device each frame).
class MixerHeadless : public HeadlessBackend {
 public:
  explicit MixerHeadless(MixerAudioDevice& device) : device_(device) {}
  IAudioDevice* Audio() override { return &device_; }

 private:
  MixerAudioDevice& device_;
};

// The level on uneven frames of 5 to 33 ms, with one 50 ms frame, the mixer
// mixing up to one buffer past the clock after every frame.
TEST_F(BeatOnTheMixer, MachineSoundsStartOnTheirTickPlusTheDelayWhateverTheFrames) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  MixerAudioDevice dev(Manual());
  ASSERT_TRUE(dev.ok()) << dev.error();
  backend->Detach();
  backend = std::make_unique<MixerHeadless>(dev);
  backend->Attach();
  Audio::Device(&dev);
  const double rate = dev.obtainedFrequency();
  // Until a count-in takes the frame pace: one 30 fps frame and one buffer.
  EXPECT_DOUBLE_EQ(Audio::OutputDelay(), 1 / 30.0 + 256 / 48000.0);
  struct Heard {
    SoundPlay play;
    double frame;
  };
  std::vector<Heard> heard;
  const int listener = Audio::AddPlayListener([&](const SoundPlay& p) {
    if (p.scheduled) heard.push_back({p, Time::timeAsDouble});
  });
  LogCapture log;
  StartLevel(KirraLevel(LevelDifficulty::Hard, 3));
  AddAutoPlayer();
  std::vector<int16_t> out;
  // Before each frame the mixer has mixed one buffer past the time that frame
  // will read, as a device's call-back runs ahead of what is heard.
  auto mixUpTo = [&](double t) {
    const int64_t n = std::llround(t * rate) + 256 - dev.MixedFrames();
    if (n <= 0) return;
    out.assign(static_cast<size_t>(2 * n), 0);
    dev.MixInto(out.data(), static_cast<int>(n));
  };
  auto frame = [&](double step) {
    mixUpTo(Time::timeAsDouble + step);
    backend->SetFrameStep(step);
    backend->StepFrame();
  };
  uint32_t seed = 12345;
  auto unevenStep = [&] {
    seed = seed * 1664525u + 1013904223u;
    return 0.005 + 0.028 * (seed >> 8) / 16777216.0;
  };
  while (level().phase != LevelPhase::Groove) frame(unevenStep());
  // The long frame ends 45 ms after a tick two seconds on; the frame before it
  // ends just before that tick.
  const double tick = machine().machineTickTime + 8 * 0.25;
  const double longFrameEnd = tick + 0.045;
  while (Time::timeAsDouble + 0.033 < tick - 0.005) frame(unevenStep());
  frame(tick - 0.005 - Time::timeAsDouble);
  frame(0.05);
  while (Time::timeAsDouble < 20.0) frame(unevenStep());
  Audio::RemovePlayListener(listener);
  ASSERT_EQ(LivesLeft(), 3);
  ASSERT_GT(heard.size(), 20u);
  // The count-in took the frames' pace (the 99th percentile of frames of 5
  // to 33 ms, and the fixture's 64 fps before them) and kept it all level:
  // one life, one count-in.
  const double allowance = Audio::FrameAllowance();
  const double delay = Audio::OutputDelay();
  EXPECT_GT(allowance, 0.03);
  EXPECT_LE(allowance, 0.0331);
  EXPECT_DOUBLE_EQ(delay, allowance + 256 / 48000.0);
  // The mix clock stands one buffer past the engine clock after each frame:
  // 256 is the mapping's constant.
  int lateOnes = 0;
  for (const Heard& h : heard) {
    const double excess = std::max(0.0, (h.frame - h.play.due) - allowance);
    const double expected = (h.play.due + delay + excess) * rate + 256;
    EXPECT_NEAR(static_cast<double>(h.play.sample), expected, 1.0) << h.play.clip << " due " << h.play.due;
    if (excess > 0) {
      ++lateOnes;
      EXPECT_NEAR(h.frame, longFrameEnd, 1e-9) << "only the long frame's sounds are late";
      EXPECT_NEAR(h.play.due, tick, 1e-9);
      EXPECT_NEAR(excess, 0.045 - allowance, 1e-9);
    }
  }
  EXPECT_GE(lateOnes, 1);
  char late[96];
  std::snprintf(late, sizeof late, "starts %.2f ms late: its frame came 45.00 ms after it", (0.045 - allowance) * 1000);
  EXPECT_TRUE(log.Contains(late)) << log.All();
  EXPECT_EQ(dev.lateStarts(), 0);
  // Sounds on the grid: consecutive metronome clicks are whole ticks apart, to the sample.
  std::vector<int64_t> clicks;
  for (const Heard& h : heard)
    if (h.play.clip.rfind("Metronome", 0) == 0 && h.frame != longFrameEnd) clicks.push_back(h.play.sample);
  ASSERT_GT(clicks.size(), 10u);
  for (size_t i = 1; i < clicks.size(); ++i) {
    const double ticks = static_cast<double>(clicks[i] - clicks[i - 1]) / (0.25 * rate);
    EXPECT_NEAR(ticks * 0.25 * rate, std::round(ticks) * 0.25 * rate, 1.0);
  }
  Audio::Device(nullptr);
  World::Reset();
}

}  // namespace
}  // namespace hopsa::test
