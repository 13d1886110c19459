// A long headless run keeps bounded records: the played sounds, the
// recording device's voices and the replayed part of the input script.
#include <cmath>

#include "engine/Audio.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Time.h"
#include "EngineFixture.h"

using namespace hopsa;
using namespace hopsa::test;

TEST_F(EngineTest, SoundRecordsKeepTheNewestAndCountEveryPlay) {
  const AudioClip* clip = Resources::RegisterClip("Test/Tick", 0.05f);
  auto& source = GameObject::Create("ticks").AddComponent<AudioSource>([&](AudioSource& s) { s.clip = clip; });
  backend.StepFrame();
  const size_t total = 3 * HeadlessBackend::kMaxPlays + 5;
  for (size_t i = 0; i < total; ++i) {
    source.Play();
    if (i % 64 == 0) backend.StepFrame();
  }
  EXPECT_EQ(backend.playCount(), total);
  EXPECT_GE(backend.plays().size(), HeadlessBackend::kMaxPlays);
  EXPECT_LE(backend.plays().size(), 2 * HeadlessBackend::kMaxPlays);
  EXPECT_NEAR(backend.plays().back().time, Time::timeAsDouble, 1e-3);

  // The device keeps the newest voices; one that left the record is silent.
  const auto& voices = backend.audio().voices();
  EXPECT_EQ(voices.size(), RecordingAudioDevice::kMaxVoices);
  EXPECT_FALSE(voices.rbegin()->second.stopped);
  EXPECT_TRUE(std::next(voices.rbegin())->second.stopped);  // cut by the next Play
  EXPECT_EQ(backend.audio().Audible(1), 0.0f);

}

TEST_F(EngineTest, AScriptLongerThanItsReplayedRecordStillArrivesFrameByFrame) {
  // A press every other frame for 6,000 frames: the replayed part is
  // dropped several times along the way, and no press is lost or moved.
  const double step = backend.frameTime();
  constexpr int kPresses = 3000;
  for (int i = 0; i < kPresses; ++i) backend.KeyPress((2 * i + 1.5) * step, i % 2 ? Key::Left : Key::Right);  // mid-frame
  int seen = 0, misplaced = 0, spaces = 0;
  double spaceDue = -1;
  while (Time::timeAsDouble < (2 * kPresses + 2) * step) {
    backend.StepFrame();
    if (Input::GetKeyDown(Key::Space)) {
      ++spaces;
      EXPECT_NEAR(Time::timeAsDouble, spaceDue + step / 2, step / 4);
    }
    for (Key k : {Key::Left, Key::Right}) {
      if (!Input::GetKeyDown(k)) continue;
      const Key expected = seen % 2 ? Key::Left : Key::Right;
      // In the first frame that starts at or after its time.
      const double due = (2 * seen + 1.5) * step;
      if (k != expected || Time::timeAsDouble < due || Time::timeAsDouble >= due + step) {
        if (misplaced < 3) ADD_FAILURE() << "press " << seen << " due " << due << " came at " << Time::timeAsDouble;
        ++misplaced;
      }
      ++seen;
    }
    // New events still go in at their time among those not yet replayed.
    if (seen == kPresses / 2 && spaceDue < 0) {
      spaceDue = Time::timeAsDouble + 1.5 * step;
      backend.KeyPress(spaceDue, Key::Space);
    }
  }
  EXPECT_EQ(seen, kPresses);
  EXPECT_EQ(misplaced, 0);
  EXPECT_EQ(spaces, 1);
  EXPECT_EQ(backend.PendingEvents(), 0u);
}

// A backend leaves no sound device of its own behind, also one a subclass
// gives (the benchmarks' silent device, a mixer): the next run would play
// into a freed one. A device another backend installed since is left alone.
TEST_F(EngineTest, ABackendDetachesTheSoundDeviceItAttached) {
  struct OwnDevice : HeadlessBackend {
    RecordingAudioDevice own;
    IAudioDevice* Audio() override { return &own; }
  };
  for (bool detachFirst : {true, false}) {
    SCOPED_TRACE(detachFirst ? "detached" : "destroyed");
    {
      OwnDevice other;
      other.Attach();
      EXPECT_EQ(Audio::Device(), &other.own);
      other.StepFrame();
      EXPECT_EQ(Audio::Device(), &other.own);
      if (detachFirst) other.Detach();
    }
    EXPECT_EQ(Audio::Device(), nullptr);
  }
  OwnDevice first;
  first.Attach();
  backend.Attach();
  first.Detach();
  EXPECT_EQ(Audio::Device(), &backend.audio());
}
