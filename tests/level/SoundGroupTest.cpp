// The player's three volumes (music, voice, effects): each scales only its own
// sounds, under the master volume, and reaches voices that are already sounding.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "engine/Audio.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Services.h"
#include "engine/World.h"
#include "game/level/Hero.h"
#include "game/options/PlayerOptions.h"
#include "game/sound/AudioPlayer.h"
#include "game/sound/SoundLibrarySO.h"
#include "level/SoundTestSupport.h"
#include "platform/headless/HeadlessBackend.h"

namespace hopsa::test {
namespace {

using T = AudioPlayer::SoundType;

class SoundGroups : public ::testing::Test {
 public:
  HeadlessBackend backend;
  AudioPlayer* player = nullptr;

  void SetUp() override {
    World::Reset();
    Services::ResetToDefaults();
    PlayerOptions::Reload();
    Log::SetConsole(false);
    backend.Attach();
    backend.SetFps(64);
    player = &MakeTestAudioPlayer(0.6f, 0.8f);
    backend.StepFrame();
  }
  void TearDown() override {
    World::Reset();
    PlayerOptions::Reload();
    backend.Detach();
  }

  // The newest voice on the recording device.
  int LastVoice() { return backend.audio().voices().rbegin()->first; }
};

// One sound of every kind the game makes, each with its group and its own
// volume before any group: started together, then each group is turned to
// 0.5 in turn (the others at 1) and every voice is heard.
TEST_F(SoundGroups, EachGroupScalesOnlyItsOwnSoundingVoices) {
  struct Sound {
    const char* what;
    SoundGroup group;
    float own;  // source volume x one-shot scale
    int voice = 0;
  };
  Sound sounds[] = {
      {"menu music", SoundGroup::Music, 0.6f},
      {"machine note", SoundGroup::Music, 1},
      {"metronome", SoundGroup::Music, 0.8f},
      {"pressed note", SoundGroup::Music, 1},
      {"hero's fail line", SoundGroup::Voice, 1},
      {"hero's completion line", SoundGroup::Voice, 1},
      {"presentation speech", SoundGroup::Voice, 1},
      {"fail effect", SoundGroup::Effects, 1},
      {"button click", SoundGroup::Effects, 1},
      {"hero's effect", SoundGroup::Effects, 0.5f},
  };
  const std::map<std::string, std::function<void()>> start = {
      {"menu music", [&] { player->PlayMusic(); }},
      {"machine note", [&] { player->PlayAutomatSound(T::High); }},
      {"metronome", [&] { player->PlayMetronome(true); }},
      {"pressed note", [&] { player->PlayInputSound(T::Low); }},
      {"hero's fail line", [&] { player->PlaySoundType(T::FailSpeech); }},
      {"hero's completion line", [&] { player->PlaySoundType(T::LevelCompleted); }},
      {"presentation speech", [&] { player->PlayPresentation(HeroName::Kirra); }},
      {"fail effect", [&] { player->PlayFx(T::FailFx); }},
      {"button click", [&] { player->PlayFx(T::ButtonClick); }},
      {"hero's effect", [&] { player->PlayEffect(); }},
  };
  for (Sound& s : sounds) {
    const size_t before = backend.plays().size();
    start.at(s.what)();
    ASSERT_EQ(backend.plays().size(), before + 1) << s.what;
    EXPECT_EQ(backend.plays().back().group, s.group) << s.what;
    s.voice = LastVoice();
  }
  Audio::SetMasterVolume(0.8f);

  const struct {
    float music, voice, effects;
  } settings[] = {{0.5f, 1, 1}, {1, 0.5f, 1}, {1, 1, 0.5f}, {1, 1, 1}, {0, 0, 0}};
  for (const auto& set : settings) {
    PlayerOptions o = PlayerOptions::Current();
    o.musicVolume = set.music;
    o.voiceVolume = set.voice;
    o.effectsVolume = set.effects;
    PlayerOptions::Apply(o);
    for (const Sound& s : sounds) {
      const float group = s.group == SoundGroup::Music   ? set.music
                          : s.group == SoundGroup::Voice ? set.voice
                                                         : set.effects;
      EXPECT_FLOAT_EQ(backend.audio().Audible(s.voice), 0.8f * group * s.own)
          << s.what << " with music " << set.music << ", voice " << set.voice << ", effects " << set.effects;
    }
  }
}

// A sound started while its group is turned down starts at that volume, and
// the volumes are what the store held when the sound output woke.
TEST_F(SoundGroups, NewSoundsStartAtTheirGroupsVolumeFromTheStore) {
  World::Reset();
  AudioPlayer::Instance = nullptr;
  Services::Preferences().SetFloat("voiceVolume", 0.25f);
  Services::Preferences().SetFloat("effectsVolume", 0.5f);
  PlayerOptions::Reload();
  GameObject& o = GameObject::Create("AudioPlayer");
  o.AddComponent<AudioSource>([](AudioSource& s) { s.sourceName = "music"; });
  auto& fresh = o.AddComponent<AudioPlayer>([](AudioPlayer& a) { a.library = SoundLibrarySO::Default(); });
  EXPECT_FLOAT_EQ(Audio::GroupVolume(SoundGroup::Music), 1.0f);
  EXPECT_FLOAT_EQ(Audio::GroupVolume(SoundGroup::Voice), 0.25f);
  EXPECT_FLOAT_EQ(Audio::GroupVolume(SoundGroup::Effects), 0.5f);

  fresh.PlayPresentation(HeroName::Kirra);
  EXPECT_FLOAT_EQ(backend.plays().back().volume, 0.25f);
  EXPECT_FLOAT_EQ(backend.audio().Audible(LastVoice()), 0.25f);
  fresh.PlayFx(T::ButtonClick);
  EXPECT_FLOAT_EQ(backend.audio().Audible(LastVoice()), 0.5f);
  fresh.PlayAutomatSound(T::Low);
  EXPECT_FLOAT_EQ(backend.audio().Audible(LastVoice()), 1.0f);
}

// The engine keeps a group's volume inside 0..1 and a source's own volume
// change keeps its group's scale.
TEST_F(SoundGroups, GroupVolumesAreClampedAndSurviveASourcesOwnVolumeChange) {
  Audio::SetGroupVolume(SoundGroup::Music, 3);
  EXPECT_FLOAT_EQ(Audio::GroupVolume(SoundGroup::Music), 1.0f);
  Audio::SetGroupVolume(SoundGroup::Music, -1);
  EXPECT_FLOAT_EQ(Audio::GroupVolume(SoundGroup::Music), 0.0f);
  Audio::SetGroupVolume(SoundGroup::Music, 0.5f);
  player->PlayMusic();
  AudioSource* music = player->musicAudioSource.get();
  ASSERT_NE(music, nullptr);
  const int voice = LastVoice();
  EXPECT_FLOAT_EQ(backend.audio().Audible(voice), 0.3f);
  music->SetVolume(0.4f);
  EXPECT_FLOAT_EQ(backend.audio().Audible(voice), 0.2f);
  World::Reset();  // a reset puts every group back to 1
  EXPECT_FLOAT_EQ(Audio::GroupVolume(SoundGroup::Music), 1.0f);
}

}  // namespace
}  // namespace hopsa::test
