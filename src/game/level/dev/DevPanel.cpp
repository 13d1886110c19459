#include "game/level/dev/DevPanel.h"

#include <algorithm>
#include <string>

#include "engine/GameObject.h"
#include "engine/Services.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIElement.h"
#include "game/level/LevelSO.h"
#include "game/level/Machine.h"
#include "game/level/dev/DEVHeroDropdown.h"
#include "game/level/dev/DEVPattern.h"
#include "game/level/dev/DEVSpeedSlider.h"
#include "game/level/dev/DEVToggleEditorMode.h"
#include "game/level/dev/DEVToleranceSlider.h"
#include "game/level/dev/DevelopmentBuiltActivation.h"

namespace hopsa {

namespace {

// Design pixels. The panel fits the 256 px gap between the two input areas
// (40 % of the width each), below the count-in numbers and the refused-input alert.
constexpr float kPanelWidth = 248;
constexpr float kPadding = 8;
constexpr float kContentWidth = kPanelWidth - 2 * kPadding;
constexpr float kFontSize = 18;
constexpr float kRowLabelWidth = 48;
constexpr float kMaxToggleStep = 24;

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

// The range widens to take a start value outside it (a record's own value).
void SliderRange(Slider& s, float lo, float hi, float step, float start) {
  s.minValue = std::min(lo, start);
  s.maxValue = std::max(hi, start);
  s.keyStep = step;
  s.outlineThickness = 2;
  s.SetValueWithoutNotify(start);
}

// A row parent whose children are exactly the tick toggles, in tick order
// (every child counts as a tick); its caption is a sibling. The toggles start
// as the machine's current pattern, so the grid's first reading gives the
// machine back the pattern it has.
GameObject& ToggleRow(GameObject& grid, const std::string& name, float y, float step, int ticks,
                      const BoolArray& current) {
  Label(grid, name + "Label", 0, y, kRowLabelWidth, name);
  GameObject& row = Place(grid, name, kRowLabelWidth, y, static_cast<float>(ticks) * step, step);
  for (int i = 0; i < ticks; ++i) {
    GameObject& cell = Place(row, name + std::to_string(i), static_cast<float>(i) * step, 0, step - 4, step - 4);
    const bool on = current && static_cast<size_t>(i) < current->size() && (*current)[static_cast<size_t>(i)];
    cell.AddComponent<Toggle>([on](Toggle& t) {
      t.outlineThickness = 2;
      t.SetIsOnWithoutNotify(on);
    });
  }
  return row;
}

}  // namespace

GameObject* BuildDevPanel(GameObject& canvas, int patternTicks, const LevelSO* level) {
  if (!Application::isDevelopmentBuild()) return nullptr;
  if (patternTicks < 1) patternTicks = kDevPatternTicks;
  // A record's timeScale is checked to be greater than 0 when it is read.
  const float speedStart = level && level->timeScale > 0 ? 1 / level->timeScale : 1.0f;
  const float toleranceStart = level ? level->toleranceScale : 1.0f;

  Machine* machine = Machine::Instance.get();
  GameObject* machineObject = machine ? &machine->gameObject() : nullptr;
  // Long patterns get smaller toggles rather than a wider panel.
  const float step = std::min(kMaxToggleStep, (kContentWidth - kRowLabelWidth) / static_cast<float>(patternTicks));
  const float gridTop = 170;
  const float height = gridTop + 2 * step + kPadding;

  GameObject& panel = GameObject::Create("DevPanel", &canvas);
  RectTransform& pr = panel.AddComponent<RectTransform>();
  pr.anchorMin = pr.anchorMax = {0.5f, 0};
  pr.pivot = {0.5f, 0};
  pr.anchoredPosition = {0, kPadding};
  pr.sizeDelta = {kPanelWidth, height};
  // The backdrop only helps reading; presses beside the controls reach the game.
  panel.AddComponent<Image>([](Image& i) {
    i.color = Color{1, 1, 1, 0.75f};
    i.raycastTarget = false;
  });
  panel.AddComponent<DevelopmentBuiltActivation>();

  GameObject& hero = Place(panel, "HeroDropdown", kPadding, kPadding, kContentWidth, 30);
  hero.AddComponent<Dropdown>([](Dropdown& d) {
    d.fontSize = 20;
    d.outlineThickness = 2;
  });
  hero.AddComponent<DEVHeroDropdown>();

  GameObject& editor = Place(panel, "EditorMode", kPadding, 46, kContentWidth, 22);
  // The switch starts in the machine's mode: its first reading changes nothing.
  editor.AddComponent<Toggle>([machine](Toggle& t) {
    t.SetIsOnWithoutNotify(machine && machine->patternEditorMode);
    t.label = "Pattern editor";
    t.fontSize = kFontSize;
    t.outlineThickness = 2;
  });
  editor.AddComponent<DEVToggleEditorMode>([&](DEVToggleEditorMode& m) { m.machine = machineObject; });

  GameObject& speedLabel = Label(panel, "SpeedLabel", kPadding, 74, kContentWidth, "Speed Scale: ");
  GameObject& speed = Place(panel, "SpeedSlider", kPadding, 98, kContentWidth, 18);
  speed.AddComponent<Slider>([&](Slider& s) { SliderRange(s, 0.25f, 2, 0.25f, speedStart); });
  speed.AddComponent<DEVSpeedSlider>([&](DEVSpeedSlider& s) {
    s.machineGO = machineObject;
    s.textGO = &speedLabel;
  });

  GameObject& toleranceLabel = Label(panel, "ToleranceLabel", kPadding, 122, kContentWidth, "Tolerance: ");
  GameObject& tolerance = Place(panel, "ToleranceSlider", kPadding, 146, kContentWidth, 18);
  tolerance.AddComponent<Slider>([&](Slider& s) { SliderRange(s, 0.25f, 2, 0.25f, toleranceStart); });
  tolerance.AddComponent<DEVToleranceSlider>([&](DEVToleranceSlider& t) { t.textGO = &toleranceLabel; });

  GameObject& grid = Place(panel, "Pattern", kPadding, gridTop, kContentWidth, 2 * step);
  GameObject& high = ToggleRow(grid, "High", 0, step, patternTicks, machine ? machine->highPattern : nullptr);
  GameObject& low = ToggleRow(grid, "Low", step, step, patternTicks, machine ? machine->lowPattern : nullptr);
  grid.AddComponent<DEVPattern>([&](DEVPattern& p) {
    p.high = &high;
    p.low = &low;
  });
  return &panel;
}

}  // namespace hopsa
