// Sound output as the rhythm game uses it: which source, which clip, how loud.
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>

#include "engine/Audio.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/Services.h"
#include "engine/Time.h"
#include "engine/Trace.h"
#include "engine/World.h"
#include "game/level/Hero.h"
#include "game/shell/AppState.h"
#include "game/sound/AudioPlayer.h"
#include "game/sound/SoundLibrarySO.h"
#include "level/SoundTestSupport.h"
#include "platform/headless/HeadlessBackend.h"

namespace hopsa::test {
namespace {

using T = AudioPlayer::SoundType;

// Each test gets a fresh world with one AudioPlayer and a backend that records every play in
// plays(). Tests count the entries before and after a call, then read the newest, so one assertion
// shows both that a sound started and that nothing else did.
class Sound : public ::testing::Test {
 public:
  HeadlessBackend backend;
  AudioPlayer* player = nullptr;

  // The order matters: the world and services are reset before the backend is attached, and the
  // player is built last so that it meets that finished setting. At 64 frames per second a step is
  // 1/64 s, which a binary float holds exactly. The fixed seed makes the random clip draws repeat
  // from run to run.
  void SetUp() override {
    World::Reset();
    Services::ResetToDefaults();
    Log::SetConsole(false);
    backend.Attach();
    backend.SetFps(64);
    Random::InitState(1);
    player = &MakeTestAudioPlayer();
    backend.StepFrame();
  }
  void TearDown() override { World::Reset(); }

  // Needs at least one recorded play, since back() on an empty list is undefined. Tests call it
  // after a play they have just made.
  const SoundPlay& Last() { return backend.plays().back(); }
};

// Checks the short clip name, which cannot tell the shared "High" from a hero's "High".
// EveryOperationPlaysItsListOnItsSource settles that by comparing full paths.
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
    // Stops the test when the call played nothing or played twice. Otherwise Last() would describe
    // the previous case's sound and the checks below would blame the wrong clip.
    ASSERT_EQ(backend.plays().size(), before + 1) << c.clip;
    EXPECT_EQ(Last().source, c.source);
    EXPECT_EQ(Last().clip, c.clip);
    EXPECT_EQ(Last().volume, c.volume) << c.clip;
  }
}

TEST_F(Sound, APlayersNoteAndVoiceComeFromTheRunningHerosRecord) {
  // Each hero record's clips are its own: compare by identity.
  for (auto h : Hero::NameList()) {
    // The name is set after the component is added and no frame runs before the sound is asked
    // for, so the library has to look the hero up at the time of the call.
    GameObject& o = GameObject::Create("Hero");
    Hero& hero = o.AddComponent<Hero>();
    hero.heroName = h;
    const std::string base = "Sounds/Characters/" + EnumName(h) + "/";
    for (auto [type, clip] : {std::pair{T::High, "High"}, std::pair{T::Low, "Low"}}) {
      const size_t before = backend.plays().size();
      player->PlayInputSound(type);
      ASSERT_EQ(backend.plays().size(), before + 1);
      // Comparing pointers works because loading the same path again yields the same clip object.
      // It also needs the draw for High or Low to have one possible result per hero.
      const AudioClip* expected = Resources::LoadClip(base + clip);
      ASSERT_NE(expected, nullptr) << base + clip;
      EXPECT_EQ(player->library->GetCharacterSound(type), expected);
    }
    // The frame after Destroy keeps two heroes from being present at once. After the last round it
    // leaves none, which the Kirra check below depends on.
    hopsa::Destroy(&o);
    backend.StepFrame();
  }
  // Without a hero the record is Kirra's.
  EXPECT_EQ(player->library->GetCharacterSound(T::High), Resources::LoadClip("Sounds/Characters/Kirra/High"));
  // Other types play nothing.
  const size_t before = backend.plays().size();
  // Both calls accept just High and Low; another type is dropped without a play, so the count must
  // stand still.
  player->PlayInputSound(T::Effect);
  player->PlayAutomatSound(T::FailFx);
  EXPECT_EQ(backend.plays().size(), before);
}

TEST_F(Sound, ALostLifePlaysTheHerosFailSpeechThenTheSharedFailEffect) {
  const size_t before = backend.plays().size();
  // PlaySoundType puts the fail speech on the beat source. PlaySpeechType draws from the same list
  // but uses the speech source, so the two are not interchangeable.
  player->PlaySoundType(T::FailSpeech);
  player->PlayFx(T::FailFx);
  ASSERT_EQ(backend.plays().size(), before + 2);
  EXPECT_EQ(backend.plays()[before].source, "beat");
  // rfind with position 0 can match only at the very start, so a result of 0 means "begins with
  // Fail". The prefix is enough because the clip is drawn from a list.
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
  // PlayHelp returns the length of the clip it started, so a caller can tell when the help ends.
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
  // The expected start is built from this length. With a line of 2 s the speech is due at start +
  // 2.5, and the run goes on to start + 2.6, about six frames more.
  const float line = player->library->GetCharacterSound(T::LevelCompleted)->length;
  player->PlaySpeech(player->library->helpMobile);
  backend.RunUntil(start + line + 0.5 + 0.1);
  EXPECT_EQ(Last().source, "speech");
  EXPECT_EQ(Last().clip.rfind("LevelUnlocked", 0), 0u);
  // A due time can fall between two frames and the speech then starts on a frame, hence the
  // tolerance of one frame, 1/64 s.
  EXPECT_NEAR(Last().time, start + line + 0.5, 1 / 64.0);
}

// Every operation's source, clip list and volume, read from the player's own
// trace line (which names the clip by its full path: the shared library and
// every hero record each have a "High"). Each case runs several times, as the
// lists are drawn from at random.
TEST_F(Sound, EveryOperationPlaysItsListOnItsSource) {
  std::vector<std::string> played;
  Trace::SetSink([&](const std::string& line) {
    auto j = nlohmann::json::parse(line);
    if (j["event"] == "play") played.push_back(j["clip"]);
  });
  const SoundLibrarySO& lib = *player->library;
  const CharacterSoundsSO& kirra = *lib.kirra;  // no hero in the scene: Kirra's record
  using Clips = std::vector<const AudioClip*>;
  // The list in from holds every clip the operation may draw; a run passes when the clip played is
  // any one of them.
  struct Case {
    const char* name;
    std::function<void(AudioPlayer&)> play;
    const char* source;
    Clips from;
    float volume;
  };
  const Case cases[] = {
      {"PlayFx(FailFx)", [](AudioPlayer& a) { a.PlayFx(T::FailFx); }, "fx", lib.failArray, 1},
      {"PlayFx(Effect)", [](AudioPlayer& a) { a.PlayFx(T::Effect); }, "fx", lib.failArray, 1},
      {"PlayFx(ButtonClick)", [](AudioPlayer& a) { a.PlayFx(T::ButtonClick); }, "fx", lib.clickArray, 1},
      {"PlayHelp", [](AudioPlayer& a) { a.PlayHelp(); }, "speech", {lib.helpDesktop}, 1},
      {"PlaySpeech", [&](AudioPlayer& a) { a.PlaySpeech(lib.helpMobile); }, "speech", {lib.helpMobile}, 1},
      {"PlayPresentation", [](AudioPlayer& a) { a.PlayPresentation(HeroName::Oskel); }, "speech",
       {lib.oskel->presentation}, 1},
      {"PlaySpeechType(FailSpeech)", [](AudioPlayer& a) { a.PlaySpeechType(T::FailSpeech); }, "speech", kirra.fail, 1},
      {"PlaySound", [&](AudioPlayer& a) { a.PlaySound(lib.helpMobile); }, "beat", {lib.helpMobile}, 1},
      {"PlaySoundType(FailSpeech)", [](AudioPlayer& a) { a.PlaySoundType(T::FailSpeech); }, "beat", kirra.fail, 1},
      {"PlayEffect", [](AudioPlayer& a) { a.PlayEffect(); }, "beat", kirra.effects, 0.5f},
      {"PlayAutomatSound(Low)", [](AudioPlayer& a) { a.PlayAutomatSound(T::Low); }, "beat", {lib.lowClip}, 1},
      {"PlayAutomatSound(High)", [](AudioPlayer& a) { a.PlayAutomatSound(T::High); }, "beat", {lib.highClip}, 1},
      {"PlayInputSound(Low)", [](AudioPlayer& a) { a.PlayInputSound(T::Low); }, "beat", kirra.low, 1},
      {"PlayInputSound(High)", [](AudioPlayer& a) { a.PlayInputSound(T::High); }, "beat", kirra.high, 1},
      {"PlayMetronome(true)", [](AudioPlayer& a) { a.PlayMetronome(true); }, "beat", {lib.metronomeFirst}, 0.7f},
      {"PlayMetronome(false)", [](AudioPlayer& a) { a.PlayMetronome(false); }, "beat", {lib.metronomeDefault}, 0.7f},
      {"LevelCompleted(false)", [](AudioPlayer& a) { a.LevelCompleted(false); }, "beat", kirra.levelCompleted, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // An empty list would fail every membership check below, so this separates a badly filled
    // library from a player that picks the wrong clip.
    ASSERT_FALSE(c.from.empty());
    for (int run = 0; run < 6; ++run) {
      const size_t before = backend.plays().size();
      // Cleared before each call, so that played[0] is this run's clip and a size of 1 proves a
      // single trace line.
      played.clear();
      c.play(*player);
      ASSERT_EQ(backend.plays().size(), before + 1);
      EXPECT_EQ(Last().source, c.source);
      EXPECT_FLOAT_EQ(Last().volume, c.volume);
      // Speech is the one source here not played as a one-shot, which is why a new speech can cut
      // the old one while beat and fx sounds overlap.
      EXPECT_EQ(Last().oneShot, std::string(c.source) != "speech");
      ASSERT_EQ(played.size(), 1u);
      bool listed = false;
      for (const AudioClip* clip : c.from) listed = listed || clip->path == played[0];
      EXPECT_TRUE(listed) << played[0];
    }
  }
  // Nothing waits: a completion without an unlock has no speech after it.
  const size_t before = backend.plays().size();
  // The last case was LevelCompleted(false). An unlock speech would come 0.5 s after its line, so
  // 5 s is long enough to catch one for any line shorter than 4.5 s.
  backend.RunUntil(Time::timeAsDouble + 5);
  EXPECT_EQ(backend.plays().size(), before);
  // The sink's lambda refers to the local played vector, so it is taken off before that vector
  // goes away.
  Trace::SetSink(nullptr);
}

TEST_F(Sound, AHeroOutsideTheFiveAndAPhoneHelp) {
  GameObject& o = GameObject::Create("Hero");
  Hero& hero = o.AddComponent<Hero>();
  // The value 7 names no hero. Both the character sounds and the presentation must then fall back
  // to Kirra's record instead of failing.
  hero.heroName = static_cast<HeroName>(7);
  EXPECT_EQ(player->library->GetCharacterSound(T::High), Resources::LoadClip("Sounds/Characters/Kirra/High"));
  EXPECT_EQ(player->library->GetPresentation(static_cast<HeroName>(7)), player->library->kirra->presentation);

  Application::SetPlatform(RuntimePlatform::Android);
  EXPECT_EQ(player->PlayHelp(), player->library->helpMobile->length);
  EXPECT_EQ(Last().clip, "HelpMobile");
  // The platform is set through a static call and decides which help clip plays, so it is put back
  // for tests that expect the desktop clip.
  Application::SetPlatform(RuntimePlatform::Desktop);
}

TEST_F(Sound, ANewSpeechCutsTheOneInProgress) {
  player->PlayPresentation(HeroName::Tumbo);
  // Voices are keyed by number, and the last key is taken as the newest voice. The number is kept
  // because the entry can still be looked up after the voice has stopped.
  const int first = backend.audio().voices().rbegin()->first;
  backend.StepFrame();
  player->PlayPresentation(HeroName::Vesna);
  EXPECT_TRUE(backend.audio().voices().at(first).stopped);
  EXPECT_EQ(player->speechAudioSource->clip, player->library->vesna->presentation);
  EXPECT_TRUE(player->speechAudioSource->isPlaying());
  // One-shots overlap: a second note leaves the first one sounding.
  player->PlayAutomatSound(T::High);
  const int note = backend.audio().voices().rbegin()->first;
  player->PlayAutomatSound(T::Low);
  EXPECT_FALSE(backend.audio().voices().at(note).stopped);
}

TEST_F(Sound, ASecondPlayerRemovesItself) {
  player->PlayMusic();
  AudioPlayer& copy = MakeTestAudioPlayer();
  // The copy is checked before the next frame runs, and its reference is not used after that.
  EXPECT_TRUE(copy.gameObject().IsDestroyed());
  backend.StepFrame();
  EXPECT_EQ(AudioPlayer::Instance.get(), player);
  EXPECT_TRUE(player->musicAudioSource->isPlaying());
  // It survives a scene load.
  SceneManager::SetBuildList({{"A", [] {}}});
  // The scene's builder is empty, so the player found after the load can only be the one from
  // before it.
  SceneManager::LoadSceneNow("A");
  EXPECT_EQ(AudioPlayer::Instance.get(), player);
}

}  // namespace
}  // namespace hopsa::test
