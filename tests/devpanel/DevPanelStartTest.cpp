// The panel the level scene builds in development builds: it starts at the
// level record's speed and tolerance and at the machine's own pattern, so the
// level plays the same with or without it.
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIElement.h"
#include "level/LevelTestSupport.h"

namespace hopsa::test {
namespace {

class DevPanelStart : public LevelFixture {
 public:
  void SetUp() override {
    LevelFixture::SetUp();
    wasDevelopment_ = Application::isDevelopmentBuild();
  }
  void TearDown() override {
    Application::SetDevelopmentBuild(wasDevelopment_);
    LevelFixture::TearDown();
  }
  template <class T>
  T* Part(const std::string& name) {
    GameObject* o = World::Get().Find(name);
    return o ? o->GetComponent<T>() : nullptr;
  }

 private:
  bool wasDevelopment_ = false;
};

TEST_F(DevPanelStart, TheLevelRecordIsInForceWithOrWithoutThePanel) {
  // Kirra, Hard, timeScale 0.8, toleranceScale 0.6: T = 0.2 s, windows 0.12 s wide.
  for (bool development : {true, false}) {
    SCOPED_TRACE(development ? "development build" : "release build");
    Restart();
    Application::SetDevelopmentBuild(development);
    StartLevel(KirraLevel(LevelDifficulty::Hard, 3, 0.8f, 0.6f));
    RunUntil(10.0);
    EXPECT_FLOAT_EQ(machine().timeScale, 0.8f);
    EXPECT_FLOAT_EQ(machine().toleranceScale, 0.6f);
    const auto notes = Events("note");
    ASSERT_FALSE(notes.empty());
    for (const auto& n : notes) EXPECT_NEAR(n["end"].get<double>() - n["start"].get<double>(), 0.12, 1e-5);
    // The start pattern (the grid handed it back) became the first backup.
    EXPECT_EQ(*machine().backupLow, MachineValues{}.lowPattern);
    EXPECT_EQ(*machine().backupHigh, MachineValues{}.highPattern);
    EXPECT_FALSE(machine().patternEditorMode);

    ASSERT_EQ(World::Get().Find("DevPanel") != nullptr, development);
    if (!development) continue;
    EXPECT_EQ(Part<Text>("SpeedLabel")->text, "Speed Scale: 1.25");
    EXPECT_EQ(Part<Text>("ToleranceLabel")->text, "Tolerance: 0.6");
    EXPECT_FLOAT_EQ(Part<Slider>("SpeedSlider")->value(), 1.25f);
    EXPECT_FLOAT_EQ(Part<Slider>("ToleranceSlider")->value(), 0.6f);
    EXPECT_FALSE(Part<Toggle>("EditorMode")->isOn());
    const std::vector<bool> low = MachineValues{}.lowPattern;
    for (size_t i = 0; i < low.size(); ++i)
      EXPECT_EQ(Part<Toggle>("Low" + std::to_string(i))->isOn(), low[i]) << i;

    // Moving a slider afterwards applies its value, and the label follows.
    Part<Slider>("ToleranceSlider")->SetValue(1.5f);
    EXPECT_FLOAT_EQ(machine().toleranceScale, 1.5f);
    EXPECT_EQ(Part<Text>("ToleranceLabel")->text, "Tolerance: 1.5");
    Part<Slider>("SpeedSlider")->SetValue(2);
    EXPECT_FLOAT_EQ(machine().timeScale, 0.5f);
    EXPECT_EQ(Part<Text>("SpeedLabel")->text, "Speed Scale: 2");
  }
}

}  // namespace
}  // namespace hopsa::test
