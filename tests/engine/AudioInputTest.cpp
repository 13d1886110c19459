#include <cmath>

#include "engine/Audio.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/SpriteRenderer.h"
#include "engine/Time.h"
#include "engine/Trace.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIElement.h"
#include "EngineFixture.h"

using namespace hopsa;
using namespace hopsa::test;

namespace {
class AudioTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    backend.SetFps(10);
    // The first step does not move the clock, so tests start at time 0 and each further step adds
    // 0.1 s.
    backend.StepFrame();
    longClip = Resources::RegisterClip("Test/Long", 2.0f);
    shortClip = Resources::RegisterClip("Test/Short", 0.3f);
    source = &GameObject::Create("fx").AddComponent<AudioSource>([&](AudioSource& s) { s.clip = longClip; });
  }
  const AudioClip* longClip = nullptr;
  const AudioClip* shortClip = nullptr;
  AudioSource* source = nullptr;
};
}  // namespace

TEST_F(AudioTest, PlayRestartsTheClipAndCutsWhatPlayed) {
  source->Play();
  // Voices are ordered by id and newer ones have higher ids, so the last entry is the one just
  // started.
  int first = backend.audio().voices().rbegin()->first;
  backend.StepFrames(3);
  source->Play();
  EXPECT_TRUE(backend.audio().voices().at(first).stopped);
  EXPECT_EQ(backend.plays().size(), 2u);
  EXPECT_NEAR(source->startTime(), Time::timeAsDouble, 1e-9);
  EXPECT_TRUE(source->isPlaying());
  // Restarted at 0.3 s, the 2 s clip ends at 2.3 s; the extra 0.05 s carries the run into a frame
  // past that end.
  backend.RunUntil(Time::timeAsDouble + 2.05);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, PlayDelayedStartsAfterTheDelay) {
  source->PlayDelayed(0.5f);
  EXPECT_TRUE(backend.plays().empty());
  // Four steps reach 0.4 s, one frame short of the delay.
  backend.StepFrames(4);
  EXPECT_TRUE(backend.plays().empty());
  backend.RunUntil(0.5);
  ASSERT_EQ(backend.plays().size(), 1u);
  EXPECT_NEAR(backend.plays()[0].time, 0.5, 1e-6);
  EXPECT_EQ(backend.plays()[0].source, "fx");
  EXPECT_EQ(backend.plays()[0].clip, "Long");
}

TEST_F(AudioTest, OneShotsOverlapAndSurvivePlay) {
  source->PlayOneShot(shortClip, 0.5f);
  source->PlayOneShot(shortClip, 1.0f);
  source->Play();
  int live = 0;
  // Counts the voices not cut off: both one-shots and the one from Play, which stops neither of
  // them.
  for (auto& [id, v] : backend.audio().voices()) live += v.stopped ? 0 : 1;
  EXPECT_EQ(live, 3);
  EXPECT_FLOAT_EQ(backend.plays()[0].volume, 0.5f);
  EXPECT_TRUE(backend.plays()[0].oneShot);
  EXPECT_FALSE(backend.plays()[2].oneShot);
}

TEST_F(AudioTest, MasterVolumeZeroSilencesEverythingLive) {
  source->Play();
  int voice = backend.audio().voices().rbegin()->first;
  EXPECT_FLOAT_EQ(backend.audio().Audible(voice), 1.0f);
  Audio::SetMasterVolume(0);
  EXPECT_FLOAT_EQ(backend.audio().Audible(voice), 0.0f);
  // A voice started while muted must be silent too, and its play record keeps the master volume of
  // that moment.
  source->PlayOneShot(shortClip);
  EXPECT_FLOAT_EQ(backend.audio().Audible(backend.audio().voices().rbegin()->first), 0.0f);
  EXPECT_FLOAT_EQ(backend.plays().back().master, 0.0f);
  Audio::SetMasterVolume(1);
  // Muting did not stop the first voice, so it is audible again once the volume returns.
  EXPECT_FLOAT_EQ(backend.audio().Audible(voice), 1.0f);
}

TEST_F(AudioTest, AListenerMayRemoveItselfOrAddAnotherWhileASoundIsAnnounced) {
  std::vector<std::string> heard;
  int self = 0;
  // The id is captured by reference because it is known only after AddPlayListener returns. The
  // tag lives inside the closure, so reading it after the removal would fail if the list dropped
  // the closure at once.
  self = Audio::AddPlayListener([&heard, &self, tag = std::string("self")](const SoundPlay& p) {
    Audio::RemovePlayListener(self);
    heard.push_back(tag + " " + p.clip);  // its own closure is still alive after removing itself
  });
  int added = 0;
  int adder = Audio::AddPlayListener([&](const SoundPlay& p) {
    heard.push_back("adder " + p.clip);
    // The id doubles as a flag: once it is set, later sounds register no further listener.
    if (!added) added = Audio::AddPlayListener([&heard](const SoundPlay& q) { heard.push_back("added " + q.clip); });
  });
  source->PlayOneShot(shortClip);
  source->Play();
  // The added listener hears the next sound, not the one that added it.
  EXPECT_EQ(heard, (std::vector<std::string>{"self Short", "adder Short", "adder Long", "added Long"}));
  EXPECT_EQ(backend.plays().size(), 2u);
  Audio::RemovePlayListener(adder);
  Audio::RemovePlayListener(added);
  source->Play();
  EXPECT_EQ(heard.size(), 4u);
  EXPECT_EQ(backend.plays().size(), 3u);
}

TEST_F(EngineTest, KeyDownAndUpLastOneFrameAndAQuickTapCountsAsBoth) {
  struct KeyProbe : Component {
    std::vector<std::string> seen;
    void Update() override {
      std::string s;
      if (Input::GetKeyDown(Key::Left)) s += "down ";
      if (Input::GetKey(Key::Left)) s += "held ";
      if (Input::GetKeyUp(Key::Left)) s += "up";
      seen.push_back(s);
    }
  };
  auto& probe = GameObject::Create("k").AddComponent<KeyProbe>();
  backend.SetFps(10);
  backend.KeyDown(0.1, Key::Left);
  backend.KeyUp(0.3, Key::Left);
  // Both edges inside one frame.
  backend.KeyDown(0.45, Key::Left);
  backend.KeyUp(0.46, Key::Left);
  backend.RunUntil(0.5);
  // One entry per frame from 0 to 0.5 s. The release at 0.3 s gives "up" without "held", while the
  // tap at 0.45 to 0.46 s falls between two frames and shows all three in the frame at 0.5 s,
  // although the key is up again by then.
  EXPECT_EQ(probe.seen, (std::vector<std::string>{"", "down held ", "held ", "up", "", "down held up"}));
}

// The input the player uses: the device's own before the first press, then
// the last key press or touch; a mouse is neither and changes nothing.
TEST_F(EngineTest, TheInputKindIsTheLastKeyOrTouchAndBeforeThatTheDevices) {
  struct Start {
    const char* name;
    RuntimePlatform platform;
    bool coarse;
    InputKind expected;
  } starts[] = {
      {"desktop", RuntimePlatform::Desktop, false, InputKind::Keys},
      {"browser with a mouse", RuntimePlatform::WebGL, false, InputKind::Keys},
      {"tablet's browser (coarse pointer)", RuntimePlatform::WebGL, true, InputKind::Touch},
      {"phone", RuntimePlatform::Android, false, InputKind::Touch},
  };
  for (const auto& c : starts) {
    SCOPED_TRACE(c.name);
    Input::Reset();
    Application::SetPlatform(c.platform);
    Input::SetPrimaryPointerCoarse(c.coarse);
    EXPECT_EQ(Input::lastInputKind(), c.expected);
    backend.StepFrame();
    EXPECT_EQ(Input::lastInputKind(), c.expected);  // frames alone change nothing
  }
  Application::SetPlatform(RuntimePlatform::Desktop);
  Input::Reset();
  const double t = Time::timeAsDouble;
  // Each step: what happens, then the kind in that frame and after it.
  backend.Click(t + 0.1, {10, 10});           // a mouse: still keys
  backend.Tap(t + 0.2, {10, 10});             // a finger
  backend.Click(t + 0.3, {10, 10});           // a mouse after a finger: still touch
  backend.KeyPress(t + 0.4, Key::PadA);       // a gamepad's button is a key
  backend.Touch(t + 0.5, {5, 5}, 1, true);    // a finger goes down and stays
  backend.KeyPress(t + 0.6, Key::Space);      // a key while it is held
  backend.Touch(t + 0.7, {5, 5}, 1, false);   // its end is no new touch
  const InputKind expected[] = {InputKind::Keys, InputKind::Touch, InputKind::Touch,
                                InputKind::Keys, InputKind::Touch, InputKind::Keys, InputKind::Keys};
  for (size_t i = 0; i < std::size(expected); ++i) {
    backend.RunUntil(t + 0.1 * static_cast<double>(i + 1));
    EXPECT_EQ(Input::lastInputKind(), expected[i]) << "step " << i << ": " << InputKindName(Input::lastInputKind());
    backend.StepFrames(2);
    EXPECT_EQ(Input::lastInputKind(), expected[i]) << "after step " << i;
  }
  // On a phone a key press (a keyboard plugged in) counts as much as anywhere.
  Input::Reset();
  Application::SetPlatform(RuntimePlatform::Android);
  backend.KeyPress(Time::timeAsDouble, Key::Right);
  backend.StepFrame();
  EXPECT_EQ(Input::lastInputKind(), InputKind::Keys);
  Application::SetPlatform(RuntimePlatform::Desktop);
}

TEST_F(EngineTest, PointerReachesTheTopmostUIFirstThenSpriteColliders) {
  std::vector<std::string> clicks;
  GameObject::Create("cam").AddComponent<Camera>();
  auto& canvas = GameObject::Create("canvas");
  canvas.AddComponent<Canvas>();
  auto make = [&](const std::string& name, Vec2 pos) -> Button& {
    auto& o = GameObject::Create(name, &canvas);
    auto& b = o.AddComponent<Button>();
    b.rect().Centered(pos, {200, 200});
    // The name is captured by value because the parameter is gone by the time a click arrives.
    b.onClick.AddListener([&clicks, name] { clicks.push_back(name); });
    return b;
  };
  make("under", {0, 0});
  Button& over = make("over", {50, 0});  // later sibling: drawn on top
  struct Clickable : Component {
    std::vector<std::string>* out;
    bool HandlesPointer() const override { return true; }
    void OnPointerClick(const PointerEvent&) override { out->push_back("sprite"); }
  };
  auto& world = GameObject::Create("thing");
  world.transform.localPosition = {-5, 0, 0};
  world.AddComponent<BoxCollider2D>([](BoxCollider2D& c) { c.size = {2, 2}; });
  // The pointer has no default value, so the initializer must set it before a click can use it.
  world.AddComponent<Clickable>([&](Clickable& c) { c.out = &clicks; });

  backend.SetFps(10);
  // Offsets are from the centre at 640, 360. The lower button covers x from -100 to 100 and the
  // upper one from -50 to 150, so +20 hits both and -80 only the lower one.
  backend.Click(0.1, {640 + 20, 360});        // both buttons: the top one takes it
  backend.Click(0.3, {640 - 80, 360});        // only the lower button
  backend.Click(0.5, {640 - 500, 360});       // the sprite collider at x = -5
  backend.Click(0.7, {100, 700});             // nothing
  backend.RunUntil(1.0);
  EXPECT_EQ(clicks, (std::vector<std::string>{"over", "under", "sprite"}));
  // A disabled control swallows the press without acting.
  over.interactable = false;
  backend.Click(1.1, {640 + 100, 360});
  backend.RunUntil(1.3);
  EXPECT_EQ(clicks.size(), 3u);
}

// A one-shot due at a tick sounds at tick + OutputDelay() on the recorder's
// 48 kHz clock, whatever frame asked, and the trace carries its sample; a
// frame that came more than the allowance after the tick makes it late by
// the excess, with a warning. A plain one-shot starts now, without a sample.
TEST_F(AudioTest, ScheduledOneShotsStartOnTheirTickPlusTheDelay) {
  backend.StepFrame();
  const double delay = Audio::OutputDelay();
  EXPECT_DOUBLE_EQ(delay, 1 / 30.0 + 256 / 48000.0);
  std::vector<std::string> lines;
  Trace::SetSink([&](const std::string& l) {
    if (l.find("\"event\":\"sound\"") != std::string::npos) lines.push_back(l);
  });
  LogCapture log;
  const double now = Time::timeAsDouble;  // 0.1 s
  struct Case {
    double due;
    double start;  // engine seconds
  };
  // A scheduled sound starts at the later of due + delay and now + 256/48000 s. With now at 0.1 s,
  // the samples are 4800 + 1856 = 6656, then 3840 + 1856 = 5696. The third would start at 0.08867
  // s, which has already passed, so it starts at 0.10533 s, sample 5056.
  const Case cases[] = {
      {now, now + delay},                  // asked in the tick's own frame
      {now - 0.02, now - 0.02 + delay},    // 20 ms late frame: still on time
      {now - 0.05, now + 256 / 48000.0},   // 50 ms: late by 50 - 33.3 ms
  };
  for (const Case& c : cases) source->PlayOneShotAt(shortClip, 1, c.due);
  source->PlayOneShot(shortClip, 1);
  // Removed before the first ASSERT, which can leave the test early while the sink still refers to
  // the local vector.
  Trace::SetSink(nullptr);
  ASSERT_EQ(backend.plays().size(), 4u);
  for (size_t i = 0; i < 3; ++i) {
    const SoundPlay& p = backend.plays()[i];
    EXPECT_TRUE(p.scheduled);
    EXPECT_EQ(p.rate, 48000);
    EXPECT_EQ(p.sample, std::llround(cases[i].start * 48000)) << i;
  }
  EXPECT_FALSE(backend.plays()[3].scheduled);
  EXPECT_EQ(backend.plays()[3].sample, -1);
  // Of the four sounds, only the one 50 ms behind exceeds the 33.3 ms allowance, so there is a
  // single warning.
  ASSERT_EQ(log.Entries().size(), 1u) << log.All();
  EXPECT_TRUE(log.Contains("Sound Short due at 0.0500 s starts 16.67 ms late: its frame came 50.00 ms after it"))
      << log.All();
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_NE(lines[0].find("\"sample\":" + std::to_string(std::llround((now + delay) * 48000)) + ",\"rate\":48000"),
            std::string::npos)
      << lines[0];
  EXPECT_EQ(lines[3].find("sample"), std::string::npos) << lines[3];
}
