#include "game/level/dev/DevPanel.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/Services.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIElement.h"
#include "game/level/Machine.h"
#include "game/level/dev/DEVHeroDropdown.h"
#include "game/level/dev/DEVPattern.h"
#include "game/level/dev/DEVSpeedSlider.h"
#include "game/level/dev/DEVToggleEditorMode.h"
#include "game/level/dev/DEVToleranceSlider.h"
#include "game/level/dev/DevelopmentBuiltActivation.h"

namespace hopsa {

namespace {

constexpr float kPanelWidth = 380;
constexpr float kPadding = 10;
constexpr float kFontSize = 20;
constexpr float kToggleSize = 28;
constexpr float kToggleStep = 36;
constexpr float kRowLabelWidth = 54;

// A child laid out from the parent's top-left corner (design pixels, y down).
GameObject& Place(GameObject& parent, const std::string& name, float x, float y, float w, float h) {
  GameObject& o = GameObject::Create(name, &parent);
  RectTransform& r = o.AddComponent<RectTransform>();
  r.anchorMin = r.anchorMax = {0, 1};
  r.pivot = {0, 1};
  r.anchoredPosition = {x, -y};
  r.sizeDelta = {w, h};
  return o;
}

GameObject& Label(GameObject& parent, const std::string& name, float x, float y, float w, const std::string& text) {
  GameObject& o = Place(parent, name, x, y, w, kFontSize + 4);
  o.AddComponent<Text>([&](Text& t) {
    t.text = text;
    t.fontSize = kFontSize;
    t.alignment = TextAlign::Left;
  });
  return o;
}

void SliderRange(Slider& s, float lo, float hi, float step, float start) {
  s.minValue = lo;
  s.maxValue = hi;
  s.keyStep = step;
  s.SetValueWithoutNotify(start);
}

// A row parent whose children are exactly the tick toggles, in tick order.
GameObject& ToggleRow(GameObject& grid, const std::string& name, float y, int ticks) {
  Label(grid, name + "Label", 0, y + 2, kRowLabelWidth, name);
  GameObject& row = Place(grid, name, kRowLabelWidth, y, ticks * kToggleStep, kToggleSize);
  for (int i = 0; i < ticks; ++i) {
    GameObject& cell = Place(row, name + std::to_string(i), i * kToggleStep, 0, kToggleSize, kToggleSize);
    cell.AddComponent<Toggle>([](Toggle& t) { t.outlineThickness = 3; });
  }
  return row;
}

}  // namespace

GameObject* BuildDevPanel(GameObject& canvas, int patternTicks) {
  if (!Application::isDevelopmentBuild()) return nullptr;
  if (patternTicks < 1) patternTicks = kDevPatternTicks;

  GameObject* machineObject = Machine::Instance ? &Machine::Instance->gameObject() : nullptr;
  const float contentWidth = kPanelWidth - 2 * kPadding;
  const float half = (contentWidth - kPadding) / 2;
  const float gridTop = 116;
  const float height = gridTop + 2 * kToggleStep + kPadding;

  GameObject& panel = GameObject::Create("DevPanel", &canvas);
  RectTransform& pr = panel.AddComponent<RectTransform>();
  pr.anchorMin = pr.anchorMax = {0.5f, 1};
  pr.pivot = {0.5f, 1};
  pr.anchoredPosition = {0, -8};
  pr.sizeDelta = {kPanelWidth, height};
  // The backdrop only helps reading; presses beside the controls reach the game.
  panel.AddComponent<Image>([](Image& i) {
    i.color = Color{1, 1, 1, 0.75f};
    i.raycastTarget = false;
  });
  panel.AddComponent<DevelopmentBuiltActivation>();

  GameObject& hero = Place(panel, "HeroDropdown", kPadding, kPadding, half, 34);
  hero.AddComponent<Dropdown>([](Dropdown& d) { d.fontSize = 22; });
  hero.AddComponent<DEVHeroDropdown>();

  GameObject& editor = Place(panel, "EditorMode", kPadding * 2 + half, kPadding + 3, half, kToggleSize);
  editor.AddComponent<Toggle>([](Toggle& t) {
    t.label = "Pattern editor";
    t.fontSize = kFontSize;
    t.outlineThickness = 3;
  });
  editor.AddComponent<DEVToggleEditorMode>([&](DEVToggleEditorMode& m) { m.machine = machineObject; });

  GameObject& speedLabel = Label(panel, "SpeedLabel", kPadding, 52, half, "Speed Scale: ");
  GameObject& speed = Place(panel, "SpeedSlider", kPadding * 2 + half, 52, half, 24);
  speed.AddComponent<Slider>([](Slider& s) { SliderRange(s, 0.25f, 2, 0.25f, 1); });
  speed.AddComponent<DEVSpeedSlider>([&](DEVSpeedSlider& s) {
    s.machineGO = machineObject;
    s.textGO = &speedLabel;
  });

  GameObject& toleranceLabel = Label(panel, "ToleranceLabel", kPadding, 84, half, "Tolerance: ");
  GameObject& tolerance = Place(panel, "ToleranceSlider", kPadding * 2 + half, 84, half, 24);
  tolerance.AddComponent<Slider>([](Slider& s) { SliderRange(s, 0.25f, 2, 0.25f, 1); });
  tolerance.AddComponent<DEVToleranceSlider>([&](DEVToleranceSlider& t) { t.textGO = &toleranceLabel; });

  GameObject& grid = Place(panel, "Pattern", kPadding, gridTop, contentWidth, 2 * kToggleStep);
  GameObject& high = ToggleRow(grid, "High", 0, patternTicks);
  GameObject& low = ToggleRow(grid, "Low", kToggleStep, patternTicks);
  grid.AddComponent<DEVPattern>([&](DEVPattern& p) {
    p.high = &high;
    p.low = &low;
  });
  return &panel;
}

}  // namespace hopsa
