// The panel on the real level scene: what the machine sounds and schedules
// after a control was moved, read from the trace on the manual clock.
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIElement.h"
#include "game/level/dev/DevPanel.h"
#include "level/LevelTestSupport.h"

namespace hopsa::test {
namespace {

class DevPanelLevelTest : public LevelFixture {
 protected:
  void SetUp() override {
    LevelFixture::SetUp();
    wasDevelopment_ = Application::isDevelopmentBuild();
    Application::SetDevelopmentBuild(true);

    // Kirra, Hard, 120 bpm, 2 notes per beat: T = 0.25 s. Loaded at 9.5 s, the
    // machine counts in from 10.0 s and its first tick is at 12.0 s.
    // A start pattern of rests: the grid, which starts as the machine's
    // pattern, then starts empty.
    MachineValues v;
    v.highPattern = v.lowPattern = std::vector<bool>(8, false);
    StartLevel(KirraLevel(LevelDifficulty::Hard, 5), v);
    // The scene may carry the panel already; otherwise it goes on the scene's canvas.
    panel = World::Get().Find("DevPanel");
    if (!panel) panel = BuildDevPanel(*World::Get().Find("Canvas"));
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(Machine::Instance);
  }
  void TearDown() override {
    LevelFixture::TearDown();
    Application::SetDevelopmentBuild(wasDevelopment_);
  }

  template <class T>
  T& Part(const std::string& name) {
    GameObject* o = World::Get().Find(name);
    if (!o || !o->GetComponent<T>()) throw std::runtime_error("no control " + name);
    return *o->GetComponent<T>();
  }
  // Trace events of one kind emitted after `after` seconds.
  std::vector<json> EventsAfter(const std::string& name, double after) const {
    std::vector<json> out;
    for (const json& e : Events(name))
      if (e["t"].get<double>() > after) out.push_back(e);
    return out;
  }

  GameObject* panel = nullptr;

 private:
  bool wasDevelopment_ = false;
};

TEST_F(DevPanelLevelTest, EditorModeSoundsTheHandMadePatternInEveryTactFromTheNextTick) {
  RunUntil(12.1);  // inside the first machine tact
  Part<Toggle>("EditorMode").SetIsOn(true);
  Part<Toggle>("High3").SetIsOn(true);
  RunUntil(15.0);  // inside the second tact, a player tact
  Part<Toggle>("Low5").SetIsOn(true);
  RunUntil(19.5);

  struct Sound {
    double t;
    std::string type;
  };
  std::vector<Sound> heard;
  for (const json& e : EventsAfter("automat", 12.1)) heard.push_back({e["t"].get<double>(), e["type"]});
  const std::vector<Sound> expected = {
      {12.75, "High"}, {14.75, "High"}, {15.25, "Low"}, {16.75, "High"},
      {17.25, "Low"},  {18.75, "High"}, {19.25, "Low"},
  };
  ASSERT_EQ(heard.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_DOUBLE_EQ(heard[i].t, expected[i].t) << i;
    EXPECT_EQ(heard[i].type, expected[i].type) << i;
  }
}

TEST_F(DevPanelLevelTest, SpeedAndToleranceApplyToTactsScheduledAfterTheChange) {
  Machine& m = *Machine::Instance;
  RunUntil(12.1);
  // The level record's values are in force once the level runs.
  EXPECT_FLOAT_EQ(m.timeScale, 1);
  const auto before = EventsAfter("note", 0);
  ASSERT_FALSE(before.empty());

  Part<Toggle>("EditorMode").SetIsOn(true);
  Part<Toggle>("High0").SetIsOn(true);
  Part<Toggle>("High1").SetIsOn(true);
  Part<Slider>("SpeedSlider").SetValue(0.5f);
  Part<Slider>("ToleranceSlider").SetValue(0.5f);
  EXPECT_FLOAT_EQ(m.timeScale, 2);
  EXPECT_FLOAT_EQ(m.toleranceScale, 0.5f);
  EXPECT_EQ(Part<Text>("SpeedLabel").text, "Speed Scale: 0.5");
  EXPECT_EQ(Part<Text>("ToleranceLabel").text, "Tolerance: 0.5");

  // Notes already scheduled keep their quarter-second grid and windows.
  for (const json& n : before)
    EXPECT_NEAR(n["end"].get<double>() - n["start"].get<double>(), 0.25, 1e-6) << n.dump();

  // The next tact scheduled (at the end of the first one) starts at 16.0 s on
  // the doubled tick: its two notes are 0.5 s apart with windows of 0.5 x 0.5 s.
  RunUntil(14.2);
  const auto after = EventsAfter("note", 12.1);
  ASSERT_EQ(after.size(), 2u);
  EXPECT_DOUBLE_EQ(after[0]["playTime"].get<double>(), 16.0);
  EXPECT_DOUBLE_EQ(after[1]["playTime"].get<double>(), 16.5);
  for (const json& n : after) {
    EXPECT_NEAR(n["end"].get<double>() - n["start"].get<double>(), 0.25, 1e-6) << n.dump();
    EXPECT_NEAR(n["playTime"].get<double>() - n["start"].get<double>(), 0.125, 1e-6) << n.dump();
  }
}

bool Overlap(const Rect& a, const Rect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}
bool Inside(const Rect& inner, const Rect& outer) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
         inner.y + inner.h <= outer.y + outer.h;
}
bool Under(const GameObject* o, const GameObject* root) {
  for (; o; o = o->parent())
    if (o == root) return true;
  return false;
}

TEST_F(DevPanelLevelTest, PanelSitsBetweenTheInputAreasAndCoversNothingOfTheLevel) {
  backend->StepFrame();
  ASSERT_NE(World::Get().Find("InputAreaHigh"), nullptr);
  ASSERT_NE(World::Get().Find("InputAreaLow"), nullptr);
  for (Vec2 screen : {Vec2{1280, 720}, Vec2{960, 720}, Vec2{2340, 1080}}) {
    Canvas::SetScreenSize(screen);
    const Rect area = panel->GetComponent<RectTransform>()->ScreenRect();
    EXPECT_TRUE(Inside(area, Canvas::ScreenRect())) << screen.x << "x" << screen.y;
    std::vector<UIElement*> elements;
    World::Get().FindObjectsOfType(elements);
    for (UIElement* e : elements) {
      const Rect r = e->rect().ScreenRect();
      if (Under(&e->gameObject(), panel)) {
        EXPECT_TRUE(Inside(r, area)) << e->gameObject().name << " leaves the panel at " << screen.x << "x" << screen.y;
      } else if (r.w > 0 && r.h > 0) {  // hidden ones too: they show at some point of the level
        EXPECT_FALSE(Overlap(r, area)) << "the panel covers " << e->gameObject().name << " at " << screen.x << "x"
                                       << screen.y;
      }
    }
  }
  Canvas::SetScreenSize({1280, 720});
}

}  // namespace
}  // namespace hopsa::test
