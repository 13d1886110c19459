// Sound output as the rhythm game uses it: which source, which clip, how loud.
#include <gtest/gtest.h>

#include "engine/Audio.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/Services.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "game/level/Hero.h"
#include "game/shell/AppState.h"
#include "game/shell/AudioPlayer.h"
#include "game/shell/SoundLibrarySO.h"
#include "platform/headless/HeadlessBackend.h"

namespace hopsa::test {
namespace {

using T = AudioPlayer::SoundType;

class Sound : public ::testing::Test {
 public:
  HeadlessBackend backend;
  AudioPlayer* player = nullptr;

  void SetUp() override {
    World::Reset();
    Services::ResetToDefaults();
    Log::SetConsole(false);
    backend.Attach();
    backend.SetFps(64);
    Random::InitState(1);
    player = &MakePlayer();
    backend.StepFrame();
  }
  void TearDown() override { World::Reset(); }

  static AudioPlayer& MakePlayer() {
    GameObject& o = GameObject::Create("AudioPlayer");
    o.AddComponent<AudioSource>([](AudioSource& s) {
      s.sourceName = "music";
      s.clip = Resources::RegisterClip("Test/Music", 30);
      s.loop = true;
    });
    return o.AddComponent<AudioPlayer>([](AudioPlayer& a) {
      a.library = SoundLibrarySO::Default();
      a.metronomeVolume = 0.7f;
    });
  }
  const SoundPlay& Last() { return backend.plays().back(); }
};

TEST_F(Sound, TheMachinesSoundsComeFromTheSharedLibraryOnTheBeatSource) {
  struct Case {
    std::function<void(AudioPlayer&)> play;
    const char* source;
    const char* clip;
    float volume;
  };
  const Case cases[] = {
      {[](AudioPlayer& a) { a.PlayMetronome(true); }, "beat", "MetronomeFirst", 0.7f},
      {[](AudioPlayer& a) { a.PlayMetronome(false); }, "beat", "Metronome", 0.7f},
      {[](AudioPlayer& a) { a.PlayAutomatSound(T::High); }, "beat", "High", 1},
      {[](AudioPlayer& a) { a.PlayAutomatSound(T::Low); }, "beat", "Low", 1},
      {[](AudioPlayer& a) { a.PlayEffect(); }, "beat", "Effect", 0.5f},
      {[](AudioPlayer& a) { a.PlaySoundType(T::LevelCompleted); }, "beat", "LevelCompleted", 1},
      {[](AudioPlayer& a) { a.PlayFx(T::ButtonClick); }, "fx", "Click", 1},
      {[](AudioPlayer& a) { a.PlayPresentation(HeroName::Lidka); }, "speech", "Presentation", 1},
  };
  for (const auto& c : cases) {
    const size_t before = backend.plays().size();
    c.play(*player);
    ASSERT_EQ(backend.plays().size(), before + 1) << c.clip;
    EXPECT_EQ(Last().source, c.source);
    EXPECT_EQ(Last().clip, c.clip);
    EXPECT_EQ(Last().volume, c.volume) << c.clip;
  }
}

TEST_F(Sound, APlayersNoteAndVoiceComeFromTheRunningHerosRecord) {
  // Each hero record's clips are its own: compare by identity.
  for (auto h : Hero::NameList()) {
    GameObject& o = GameObject::Create("Hero");
    Hero& hero = o.AddComponent<Hero>();
    hero.heroName = h;
    const std::string base = "Sounds/Characters/" + EnumName(h) + "/";
    for (auto [type, clip] : {std::pair{T::High, "High"}, std::pair{T::Low, "Low"}}) {
      const size_t before = backend.plays().size();
      player->PlayInputSound(type);
      ASSERT_EQ(backend.plays().size(), before + 1);
      const AudioClip* expected = Resources::LoadClip(base + clip);
      ASSERT_NE(expected, nullptr) << base + clip;
      EXPECT_EQ(player->library->GetCharacterSound(type), expected);
    }
    hopsa::Destroy(&o);
    backend.StepFrame();
  }
  // Without a hero the record is Kirra's.
  EXPECT_EQ(player->library->GetCharacterSound(T::High), Resources::LoadClip("Sounds/Characters/Kirra/High"));
  // Other types play nothing.
  const size_t before = backend.plays().size();
  player->PlayInputSound(T::Effect);
  player->PlayAutomatSound(T::FailFx);
  EXPECT_EQ(backend.plays().size(), before);
}

TEST_F(Sound, ALostLifePlaysTheHerosFailSpeechThenTheSharedFailEffect) {
  const size_t before = backend.plays().size();
  player->PlaySoundType(T::FailSpeech);
  player->PlayFx(T::FailFx);
  ASSERT_EQ(backend.plays().size(), before + 2);
  EXPECT_EQ(backend.plays()[before].source, "beat");
  EXPECT_EQ(backend.plays()[before].clip.rfind("Fail", 0), 0u);
  EXPECT_EQ(backend.plays()[before + 1].source, "fx");
  const AudioClip* fx = player->library->GetFx(T::Effect);  // every type but ButtonClick: the fail effects
  EXPECT_NE(std::find(player->library->failArray.begin(), player->library->failArray.end(), fx),
            player->library->failArray.end());
}

TEST_F(Sound, AskingAHeroRecordForATypeItDoesNotHoldWarns) {
  LogCapture log;
  EXPECT_EQ(player->library->kirra->GetClip(T::Help), nullptr);
  EXPECT_TRUE(log.Has(LogLevel::Warning, "Not handeled: Help"));
  EXPECT_EQ(player->library->kirra->GetClip(T::ButtonClick), nullptr);
  EXPECT_TRUE(log.Has(LogLevel::Warning, "Not handeled: ButtonClick"));
}

TEST_F(Sound, HelpMusicAndTheUnlockSpeech) {
  const float help = player->PlayHelp();
  EXPECT_EQ(help, player->library->helpDesktop->length);
  EXPECT_EQ(Last().clip, "HelpDesktop");
  player->PlayMusic();
  const size_t afterMusic = backend.plays().size();
  EXPECT_EQ(Last().source, "music");
  player->PlayMusic();  // already playing: no restart
  EXPECT_EQ(backend.plays().size(), afterMusic);
  player->StopMusic();
  EXPECT_FALSE(player->musicAudioSource->isPlaying());

  // The unlock speech begins 0.5 s after the completion line ends; a speech in between is cut.
  const double start = Time::timeAsDouble;
  player->LevelCompleted(true);
  const float line = player->library->GetCharacterSound(T::LevelCompleted)->length;
  player->PlaySpeech(player->library->helpMobile);
  backend.RunUntil(start + line + 0.5 + 0.1);
  EXPECT_EQ(Last().source, "speech");
  EXPECT_EQ(Last().clip.rfind("LevelUnlocked", 0), 0u);
  EXPECT_NEAR(Last().time, start + line + 0.5, 1 / 64.0);
}

TEST_F(Sound, ASecondPlayerRemovesItself) {
  player->PlayMusic();
  AudioPlayer& copy = MakePlayer();
  EXPECT_TRUE(copy.gameObject().IsDestroyed());
  backend.StepFrame();
  EXPECT_EQ(AudioPlayer::Instance.get(), player);
  EXPECT_TRUE(player->musicAudioSource->isPlaying());
  // It survives a scene load.
  SceneManager::SetBuildList({{"A", [] {}}});
  SceneManager::LoadSceneNow("A");
  EXPECT_EQ(AudioPlayer::Instance.get(), player);
}

}  // namespace
}  // namespace hopsa::test
