/*
 * Moves the development panel's controls and checks what arrives in the machine's fields, the
 * labels and the hero. Most tests create a disabled machine first, then build the panel on the
 * fixture's canvas and step frames by hand. That order matters because some controls write to the
 * machine while they are being built and others only once a frame has run. After that, a control
 * is changed directly, by pointer or by key, and the machine is read back.
 */
#include <vector>

#include "DevPanelSupport.h"
#include "engine/Animator.h"
#include "engine/SpriteRenderer.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIElement.h"
#include "game/level/Hero.h"
#include "game/level/dev/DEVHeroDropdown.h"
#include "game/level/dev/DEVPattern.h"
#include "game/level/dev/DEVSpeedSlider.h"
#include "game/level/dev/DEVToggleEditorMode.h"
#include "game/level/dev/DEVToleranceSlider.h"
#include "game/level/dev/DevPanel.h"
#include "game/level/dev/DevelopmentBuiltActivation.h"

namespace hopsa::test {
namespace {

class DevPanelTest : public DevPanelFixture {
 protected:
  // Throws when the builder returns null, so the test ends here instead of dereferencing it. No
  // frame is stepped, so a caller can still see the state before the controls have started.
  GameObject& Panel() {
    GameObject* p = BuildDevPanel(*canvas);
    if (!p) throw std::runtime_error("no panel in a development build");
    return *p;
  }
  std::string Label(GameObject& panel, const std::string& name) { return Part<Text>(panel, name).text; }
  // The click is stamped with the current manual-clock time and two frames run before returning,
  // so callers can check its effect at once.
  void ClickAt(Vec2 p) {
    backend.Click(Time::timeAsDouble, p);
    backend.StepFrames(2);
  }
  void PressKey(Key k) {
    backend.KeyPress(Time::timeAsDouble, k);
    backend.StepFrames(2);
  }
};

// A null array reads as an empty vector, so a pattern that was never set fails a comparison
// instead of crashing the test.
std::vector<bool> Bits(const BoolArray& a) { return a ? *a : std::vector<bool>{}; }
// Builds a pattern from the indices that sound: Ticks({0, 4}) is true at 0 and 4 and false
// elsewhere. Indices must lie below length, as they are not checked.
std::vector<bool> Ticks(std::initializer_list<int> on, int length = kDevPatternTicks) {
  std::vector<bool> out(static_cast<size_t>(length), false);
  for (int i : on) out[static_cast<size_t>(i)] = true;
  return out;
}

TEST_F(DevPanelTest, SpeedSliderSetsTheInverseTimeScaleAndItsLabel) {
  Machine& m = MakeIdleMachine();
  // Differs from the slider's starting result of 1, so the first check proves that building the
  // panel wrote the field.
  m.timeScale = 3;
  GameObject& panel = Panel();
  // Applied as soon as the slider exists, before any frame.
  EXPECT_FLOAT_EQ(m.timeScale, 1);
  EXPECT_EQ(Label(panel, "SpeedLabel"), "Speed Scale: 1");

  Slider& slider = Part<Slider>(panel, "SpeedSlider");
  // The time scale is one divided by the slider value, so 1.25 gives 0.8. Values outside 0.25 to 2
  // end at the nearer bound: 5 becomes 2, which gives 0.5.
  struct Case {
    float value;
    float timeScale;
    const char* label;
  } cases[] = {
      {0.5f, 2, "Speed Scale: 0.5"},   {2, 0.5f, "Speed Scale: 2"},     {1.25f, 0.8f, "Speed Scale: 1.25"},
      {0.3f, 1 / 0.3f, "Speed Scale: 0.3"}, {0.25f, 4, "Speed Scale: 0.25"},
      {0, 4, "Speed Scale: 0.25"},  // the range keeps zero (an endless tick) out
      {5, 0.5f, "Speed Scale: 2"},
  };
  for (const Case& c : cases) {
    slider.SetValue(c.value);
    EXPECT_FLOAT_EQ(m.timeScale, c.timeScale) << c.value;
    EXPECT_EQ(Label(panel, "SpeedLabel"), c.label) << c.value;
  }

  // The arrow keys on the focused slider go through the same path.
  slider.SetValue(1);
  backend.StepFrame();
  slider.Select();
  // One press moves the slider from 1 to 1.25, and 1 / 1.25 is the 0.8 expected below.
  PressKey(Key::Right);
  EXPECT_FLOAT_EQ(m.timeScale, 0.8f);
  EXPECT_EQ(Label(panel, "SpeedLabel"), "Speed Scale: 1.25");
}

TEST_F(DevPanelTest, ToleranceSliderAppliesItsValueWhenStartedAndOnEveryChange) {
  Machine& m = MakeIdleMachine();
  m.toleranceScale = 0.7f;
  GameObject& panel = Panel();
  EXPECT_FLOAT_EQ(m.toleranceScale, 0.7f);  // not before it starts
  // The first frame starts the slider, which replaces the machine's 0.7 with its own 1. The speed
  // slider differs in that it applies while the panel is built.
  backend.StepFrame();
  EXPECT_FLOAT_EQ(m.toleranceScale, 1);
  EXPECT_EQ(Label(panel, "ToleranceLabel"), "Tolerance: 1");

  Slider& slider = Part<Slider>(panel, "ToleranceSlider");
  // Unlike speed, tolerance is passed on without inversion; only the upper bound of 2 changes a
  // value here.
  struct Case {
    float value, expected;
    const char* label;
  } cases[] = {
      {0.5f, 0.5f, "Tolerance: 0.5"}, {1.75f, 1.75f, "Tolerance: 1.75"}, {0.3f, 0.3f, "Tolerance: 0.3"},
      {3, 2, "Tolerance: 2"},  // never past the next tick
  };
  for (const Case& c : cases) {
    slider.SetValue(c.value);
    EXPECT_FLOAT_EQ(m.toleranceScale, c.expected) << c.value;
    EXPECT_EQ(Label(panel, "ToleranceLabel"), c.label) << c.value;
  }
}

class DevHeroTest : public DevPanelTest {
 protected:
  // A hero as the level has it: the figure child animated with Kirra's frames.
  Hero& MakeHero(Hero::Name name) {
    GameObject& o = GameObject::Create("Hero");
    figure = &GameObject::Create("HeroAnimation", &o);
    figureSprite = &figure->AddComponent<SpriteRenderer>();
    figure->AddComponent<Animator>([](Animator& a) { a.controller = "Hero"; });
    Hero& h = o.AddComponent<Hero>([&](Hero& h) { h.heroAnimation = figure; });
    // Set before Run, so the hero already runs under the requested name.
    h.heroName = name;
    h.Run();
    return h;
  }
  // Null until MakeHero has run. The world holds the objects, so these pointers are valid only
  // until it is reset.
  GameObject* figure = nullptr;
  SpriteRenderer* figureSprite = nullptr;
};

TEST_F(DevHeroTest, ListOffersEveryHeroAndDressesTheFigureAtOnce) {
  MakeIdleMachine();
  Hero& hero = MakeHero(Hero::Name::Tumbo);
  GameObject& panel = Panel();
  backend.StepFrame();

  Dropdown& list = Part<Dropdown>(panel, "HeroDropdown");
  // The expected entries keep NameList's order, because a list index selects the hero at that
  // position.
  std::vector<std::string> expected;
  for (Hero::Name n : Hero::NameList()) expected.push_back(EnumName(n));
  EXPECT_EQ(list.options, expected);
  EXPECT_EQ(list.captionText(), "Tumbo");  // shows the running hero
  ASSERT_NE(figureSprite->sprite, nullptr);
  // Searching backwards from position 0 can only match at the start, so this is a prefix test and
  // any frame of the hero's animation passes.
  EXPECT_EQ(figureSprite->sprite->path.rfind("Images/Characters/Tumbo/Tumbo", 0), 0u) << figureSprite->sprite->path;
  EXPECT_FLOAT_EQ(figure->transform.localPosition.y, 0);

  // Selecting Oskel during a Tumbo level: Oskel's pictures, raised to 0.38.
  list.SetValue(2);
  EXPECT_EQ(hero.heroName, Hero::Name::Oskel);
  // The name changes within SetValue, but the picture and height are checked after a frame has
  // run.
  backend.StepFrame();
  ASSERT_NE(figureSprite->sprite, nullptr);
  EXPECT_EQ(figureSprite->sprite->path.rfind("Images/Characters/Oskel/Oskel", 0), 0u) << figureSprite->sprite->path;
  EXPECT_FLOAT_EQ(figure->transform.localPosition.y, 0.38f);

  // Every entry maps to the hero of that name.
  for (size_t i = 0; i < expected.size(); ++i) {
    list.SetValue(static_cast<int>(i));
    EXPECT_EQ(EnumName(hero.heroName), expected[i]);
  }

  // A hero chosen elsewhere (the level start) shows in the list without counting as a pick.
  int picks = 0;
  // Added after the loop above, so the selections made there are not counted.
  list.onValueChanged.AddListener([&](int) { ++picks; });
  hero.heroName = Hero::Name::Vesna;
  backend.StepFrame();
  EXPECT_EQ(list.captionText(), "Vesna");
  EXPECT_EQ(picks, 0);
}

TEST_F(DevHeroTest, PickWithoutAHeroOnlyWarns) {
  MakeIdleMachine();
  GameObject& panel = Panel();
  backend.StepFrame();
  LogCapture log;
  // Index 3 is Vesna, the name the warning must carry.
  Part<Dropdown>(panel, "HeroDropdown").SetValue(3);
  EXPECT_TRUE(log.Has(LogLevel::Warning, "DEVHeroDropdown: there is no hero to dress as Vesna")) << log.All();
}

TEST_F(DevPanelTest, PatternGridWritesTheMachinesPatternArrays) {
  Machine& m = MakeIdleMachine();
  m.highPattern = std::make_shared<std::vector<bool>>(Ticks({0, 4}));
  GameObject& panel = Panel();
  backend.StepFrame();
  DEVPattern& grid = Part<DEVPattern>(panel, "Pattern");
  auto toggle = [&](const std::string& row, int tick) -> Toggle& { return Part<Toggle>(panel, row + std::to_string(tick)); };
  // The toggles start as the machine's pattern, so the grid's first reading
  // gives the machine back what it had (an empty row reads as all rests).
  EXPECT_TRUE(toggle("High", 0).isOn());
  EXPECT_TRUE(toggle("High", 4).isOn());
  EXPECT_EQ(Bits(m.highPattern), Ticks({0, 4}));
  EXPECT_EQ(Bits(m.lowPattern), Ticks({}));

  // A click on the high toggle of tick 3, through the pointer.
  Rect box = Toggle::BoxRect(toggle("High", 3).rect().ScreenRect());
  // Aims at the middle of the toggle's box, not of its whole rectangle.
  ClickAt(box.Center());
  EXPECT_TRUE(toggle("High", 3).isOn());
  EXPECT_EQ(Bits(m.highPattern), Ticks({0, 3, 4}));

  toggle("Low", 0).SetIsOn(true);
  toggle("Low", 7).SetIsOn(true);
  toggle("High", 7).SetIsOn(true);
  EXPECT_EQ(Bits(m.highPattern), Ticks({0, 3, 4, 7}));
  EXPECT_EQ(Bits(m.lowPattern), Ticks({0, 7}));
  // The machine holds the grid's own arrays.
  EXPECT_EQ(m.highPattern, grid.highPattern);
  // Compares shared pointers, so equal contents in a separate copy would fail.
  EXPECT_EQ(m.lowPattern, grid.lowPattern);

  toggle("High", 3).SetIsOn(false);
  EXPECT_EQ(Bits(m.highPattern), Ticks({0, 4, 7}));
}

TEST_F(DevPanelTest, PatternRowsFollowTheirChildrenInOrder) {
  Machine& m = MakeIdleMachine();
  GameObject& grid = GameObject::Create("Grid");
  GameObject& high = GameObject::Create("High", &grid);
  GameObject& low = GameObject::Create("Low", &grid);
  const bool highStates[] = {true, false, true};
  // Each row is as long as its child count, not kDevPatternTicks: four entries for high, one for
  // low. The shared name "T" shows that position decides the tick.
  for (bool on : highStates) GameObject::Create("T", &high).AddComponent<Toggle>().SetIsOnWithoutNotify(on);
  GameObject::Create("Spacer", &high);  // no toggle: a rest
  GameObject::Create("T", &low).AddComponent<Toggle>().SetIsOnWithoutNotify(true);
  grid.AddComponent<DEVPattern>([&](DEVPattern& p) {
    p.high = &high;
    p.low = &low;
  });
  backend.StepFrame();
  EXPECT_EQ(Bits(m.highPattern), (std::vector<bool>{true, false, true, false}));
  EXPECT_EQ(Bits(m.lowPattern), (std::vector<bool>{true}));
}

TEST_F(DevPanelTest, EditorSwitchSetsPatternEditorMode) {
  Machine& m = MakeIdleMachine();
  // Set before the panel is built, so the switch has to take its state from the machine.
  m.patternEditorMode = true;
  GameObject& panel = Panel();
  // The switch starts in the machine's mode; its state applies when it is created.
  Toggle& sw = Part<Toggle>(panel, "EditorMode");
  EXPECT_TRUE(sw.isOn());
  EXPECT_TRUE(m.patternEditorMode);

  backend.StepFrame();
  ClickAt(Toggle::BoxRect(sw.rect().ScreenRect()).Center());
  EXPECT_FALSE(m.patternEditorMode);
  sw.SetIsOn(true);
  EXPECT_TRUE(m.patternEditorMode);
}

TEST_F(DevPanelTest, ControlsBuiltBeforeTheMachineTuneItOnceItExists) {
  // Must exist before the panel, since the speed slider warns while it is being built.
  LogCapture log;
  GameObject& panel = Panel();
  EXPECT_TRUE(log.Has(LogLevel::Warning, "DEVSpeedSlider: there is no machine to take the speed")) << log.All();
  EXPECT_EQ(Label(panel, "SpeedLabel"), "Speed Scale: 1");

  // Created after the controls, so they can only reach it by looking for a machine later than
  // their own creation.
  Machine& m = MakeIdleMachine();
  backend.StepFrame();
  Part<Slider>(panel, "SpeedSlider").SetValue(0.5f);
  Part<Toggle>(panel, "EditorMode").SetIsOn(true);
  Part<Toggle>(panel, "High2").SetIsOn(true);
  EXPECT_FLOAT_EQ(m.timeScale, 2);
  EXPECT_TRUE(m.patternEditorMode);
  EXPECT_EQ(Bits(m.highPattern), Ticks({2}));
}

TEST_F(DevPanelTest, ReleaseBuildsHaveNoPanel) {
  Machine& m = MakeIdleMachine();
  // Neither value is the 1 that the sliders would write, so finding both unchanged shows that no
  // control ran.
  m.timeScale = 3;
  m.toleranceScale = 0.7f;
  Application::SetDevelopmentBuild(false);
  EXPECT_EQ(BuildDevPanel(*canvas), nullptr);
  backend.StepFrames(2);
  EXPECT_TRUE(canvas->children().empty());
  EXPECT_EQ(World::Get().FindObjectOfType<DEVSpeedSlider>(), nullptr);
  EXPECT_FLOAT_EQ(m.timeScale, 3);
  EXPECT_FLOAT_EQ(m.toleranceScale, 0.7f);
}

TEST_F(DevPanelTest, ActivationFollowsTheBuildFlag) {
  for (bool development : {true, false}) {
    Application::SetDevelopmentBuild(development);
    GameObject& o = GameObject::Create("Shown");
    o.AddComponent<DevelopmentBuiltActivation>();
    backend.StepFrame();
    EXPECT_EQ(o.activeSelf(), development);
    Destroy(o);
    backend.StepFrame();
  }
  // The built panel carries it too.
  Application::SetDevelopmentBuild(true);
  // Needs the flag back at true: the loop ended on false, and Panel throws when no panel is built.
  GameObject& panel = Panel();
  EXPECT_NE(panel.GetComponent<DevelopmentBuiltActivation>(), nullptr);
}

}  // namespace
}  // namespace hopsa::test
