// SDL2_mixer voices on SDL's dummy audio driver (it mixes, nobody listens).
#include <gtest/gtest.h>

#include <SDL2/SDL_mixer.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>

#include "app/ProcessRunner.h"
#include "engine/Log.h"
#include "engine/Services.h"
#include "platform/sdl/MixerAudioDevice.h"
#include "support/Wav.h"

namespace hopsa {
namespace {

// A 16-bit stereo 48 kHz WAV file with a tone.
void WriteWav(const std::filesystem::path& file, double seconds) {
  const uint32_t rate = 48000;
  // 0.5 s gives 24000 sample frames; the peak of 8000 stays well inside the 16-bit range of 32767.
  test::WriteStereoWav(file, static_cast<uint32_t>(seconds * rate),
                       [](uint32_t i) { return 8000 * std::sin(i * 2 * M_PI * 440 / rate); });
}

class MixerAudioDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Must be set before a device opens; the final 0 keeps a driver the environment already names.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    Log::SetConsole(false);
    WriteWav(dir_ / "tone.wav", 0.5);
    tone_ = {"Sounds/Tone", "Tone", (dir_ / "tone.wav").string(), 0.5f, 1};
  }
  test::TempDir dir_;
  AudioClip tone_;
};

TEST_F(MixerAudioDeviceTest, OpensAt48kHzWithTheSmallBuffer) {
  MixerAudioDevice dev;
  ASSERT_TRUE(dev.ok()) << dev.error();
  EXPECT_EQ(dev.obtainedFrequency(), 48000);
  EXPECT_EQ(dev.obtainedChannels(), 2);
  EXPECT_EQ(dev.obtainedFormat(), AUDIO_S16SYS);
  EXPECT_EQ(dev.settings().bufferFrames, 256);
  EXPECT_EQ(dev.callbackFrames(), 256);  // SDL delivers the buffer that was asked for
  // One buffer's length in seconds: 256 / 48000 is about 5.3 ms.
  EXPECT_DOUBLE_EQ(dev.MixAhead(), 256 / 48000.0);
  EXPECT_EQ(dev.settings().voices, 32);
}

TEST_F(MixerAudioDeviceTest, PlaysStopsAndChangesVolumesLive) {
  MixerAudioDevice dev;
  ASSERT_TRUE(dev.ok()) << dev.error();
  int v = dev.Play(tone_, 0.5f, true);
  ASSERT_NE(v, 0);
  EXPECT_TRUE(dev.IsPlaying(v));
  // SDL2_mixer counts volume from 0 to 128, so 0.5 becomes 64.
  EXPECT_EQ(dev.VoiceVolume(v), 64);
  dev.SetVolume(v, 1.0f);
  EXPECT_EQ(dev.VoiceVolume(v), 128);
  dev.SetVolume(v, 7.0f);  // louder than full is full
  EXPECT_EQ(dev.VoiceVolume(v), 128);
  dev.SetMasterVolume(0.25f);
  EXPECT_EQ(dev.MasterVolume(), 32);
  dev.SetMasterVolume(0);
  EXPECT_EQ(dev.MasterVolume(), 0);
  // Started while the master volume is 0: a muted voice still plays and is counted, which makes
  // two.
  int w = dev.Play(tone_, 1, false);
  EXPECT_NE(w, v);
  EXPECT_EQ(dev.PlayingVoices(), 2);
  dev.Stop(v);
  EXPECT_FALSE(dev.IsPlaying(v));
  EXPECT_TRUE(dev.IsPlaying(w));
  dev.SetMasterVolume(1);
}

TEST_F(MixerAudioDeviceTest, AnOldHandleNeverTouchesTheSoundOnItsChannel) {
  // With a single voice, the second sound has to take the channel the first one had.
  MixerAudioDevice dev({48000, 256, 1});
  ASSERT_TRUE(dev.ok()) << dev.error();
  int first = dev.Play(tone_, 1, true);
  dev.Stop(first);
  int second = dev.Play(tone_, 0.5f, true);  // the same (only) channel
  ASSERT_NE(second, 0);
  EXPECT_NE(second, first);
  // Both calls use the outdated handle. Had they reached the channel, the second sound would have
  // stopped or dropped from 64 to 0.
  dev.Stop(first);
  dev.SetVolume(first, 0);
  EXPECT_TRUE(dev.IsPlaying(second));
  EXPECT_EQ(dev.VoiceVolume(second), 64);
  EXPECT_FALSE(dev.IsPlaying(first));
  // Play returns 0 when it starts nothing, so 0 must never pass for a playing voice.
  EXPECT_FALSE(dev.IsPlaying(0));
  EXPECT_FALSE(dev.IsPlaying(-5));
}

TEST_F(MixerAudioDeviceTest, BusyVoicesAndMissingFilesAreSkippedWithOneWarning) {
  // Two voices, so that the third sound finds none free.
  MixerAudioDevice dev({48000, 256, 2});
  ASSERT_TRUE(dev.ok()) << dev.error();
  LogCapture log;
  const int a = dev.Play(tone_, 1, true), b = dev.Play(tone_, 1, true);
  EXPECT_NE(a, 0);
  EXPECT_NE(b, 0);
  EXPECT_EQ(dev.Play(tone_, 1, true), 0);
  EXPECT_EQ(dev.PlayAt(tone_, 1, false, 1.0).voice, 0);
  // Play and PlayAt were both refused, yet they share one warning.
  EXPECT_EQ(log.Entries().size(), 1u);
  EXPECT_TRUE(log.Contains("All 2 sound voices are busy"));
  // Frees both voices, so that the refusals below come from the clips and not from busy channels.
  dev.Stop(a);
  dev.Stop(b);

  log.Clear();
  AudioClip missing{"Sounds/Gone", "Gone", (dir_ / "gone.ogg").string(), 1, 2};
  EXPECT_EQ(dev.Play(missing, 1, false), 0);
  EXPECT_EQ(dev.Play(missing, 1, false), 0);
  EXPECT_EQ(log.Entries().size(), 1u);  // the failed load is remembered
  EXPECT_TRUE(log.Contains("Cannot load sound"));

  log.Clear();
  AudioClip noFile{"Sounds/Registered", "Registered", "", 1, 3};  // a clip registered without a file
  EXPECT_EQ(dev.Play(noFile, 1, false), 0);
  EXPECT_TRUE(log.Entries().empty());
}

// The buffer preference raises the buffer (and with it the constant delay);
// a value that is not allowed is refused with a warning.
TEST_F(MixerAudioDeviceTest, TheBufferPreferenceRaisesTheBuffer) {
  Services::ResetToDefaults();
  struct Case {
    int preference;
    int frames;
    bool warned;
  };
  // 300 lies between two allowed sizes but is not rounded to either: a refused value falls back to
  // 256, as 100 and 8192 do.
  const Case cases[] = {{1024, 1024, false}, {512, 512, false}, {100, 256, true}, {300, 256, true}, {8192, 256, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.preference);
    // The device takes its buffer size while it is constructed, so the preference has to be stored
    // first.
    Services::Preferences().SetInt(MixerAudioDevice::kBufferPreference, c.preference);
    // Capturing starts before the device exists, because the warning and the line about the opened
    // driver are logged during its construction.
    LogCapture log;
    MixerAudioDevice dev;
    ASSERT_TRUE(dev.ok()) << dev.error();
    EXPECT_EQ(dev.settings().bufferFrames, c.frames);
    EXPECT_EQ(dev.callbackFrames(), c.frames);
    // The delay grows with the buffer: 1024 frames are about 21.3 ms, four times that of 256.
    EXPECT_DOUBLE_EQ(dev.MixAhead(), c.frames / 48000.0);
    EXPECT_EQ(log.Contains("allowed are 256, 512, 1024, 2048 and 4096 frames"), c.warned) << log.All();
    EXPECT_TRUE(log.Contains(" driver, 48000 Hz, S16LSB, 2 channels, " + std::to_string(c.frames) +
                             "-frame buffer asked, " + std::to_string(c.frames) + " delivered"))
        << log.All();
  }
  // The preferences are shared through Services and still hold 8192 from the last case; left
  // there, it would bring its warning into later tests that open a device.
  Services::ResetToDefaults();
}

}  // namespace
}  // namespace hopsa
