/*
 * Builds a small demo scene entirely in code: a camera, a figure, a text label, a controller with
 * two touch areas, and a how-to. The figure's InputKitDemoHero is added last because it is given
 * the controller, the label and the how-to, which must exist by then. Control starts out switched
 * off; HowTo turns the GameController on when it finishes.
 */
#include "input_kit/InputKitDemo.h"

#include "engine/Animator.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Services.h"
#include "engine/SpriteRenderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIElement.h"
#include "input_kit/GameController.h"
#include "input_kit/HowTo.h"
#include "input_kit/InputKitDemoHero.h"
#include "input_kit/TouchController.h"
#include "input_kit/TouchInput.h"
#include "input_kit/TouchSkin.h"

namespace hopsa::input_kit {
namespace {
// A pointer area: an invisible raycast target with its skin as first child.
GameObject& MakeArea(const char* name, GameObject& parent, Vec2 anchorMin, Vec2 anchorMax) {
  auto& area = GameObject::Create(name, &parent);
  area.AddComponent<RectTransform>([&](RectTransform& r) {
    // Anchors are fractions of the parent, and with a sizeDelta of zero the area fills exactly the
    // rectangle between them.
    r.Anchor(anchorMin, anchorMax);
    r.sizeDelta = {0, 0};
  });
  area.AddComponent<Image>([](Image& i) { i.color = Color::Clear(); });
  auto& skin = GameObject::Create(std::string(name) + " Skin", &area);
  // The skin lies over its area, so it must not catch the pointer itself; the touches are meant
  // for the area and its TouchInput.
  skin.AddComponent<TouchSkin>([](TouchSkin& s) { s.raycastTarget = false; });
  area.AddComponent<TouchInput>();
  return area;
}
}  // namespace

void BuildInputKitDemo() {
  GameObject::Create("Main Camera").AddComponent<Camera>();

  auto& hero = GameObject::Create("Figure");
  hero.AddComponent<SpriteRenderer>([](SpriteRenderer& s) {
    s.sprite = Resources::LoadSprite("Images/Characters/Tumbo/TumboRun1");
  });

  auto& canvas = GameObject::Create("Canvas");
  canvas.AddComponent<Canvas>();
  auto& label = GameObject::Create("Values", &canvas);
  auto& text = label.AddComponent<Text>([](Text& t) { t.fontSize = 28; });
  // The label spans the full width of the canvas. Its pivot sits at the top centre, so the 60
  // units of height hang down from the upper edge.
  text.rect().Anchor({0, 1}, {1, 1});
  text.rect().pivot = {0.5f, 1};
  text.rect().sizeDelta = {0, 60};

  // The controller: its first child holds the stick area and the button area.
  auto& controller = GameObject::Create("GameController", &canvas);
  controller.AddComponent<RectTransform>().Stretch();
  controller.AddComponent<TouchController>([](TouchController& t) {
    t.handle = TouchController::Handle::Rosette;
    t.spriteHandleDefault = Resources::LoadSprite("Images/InputKit/Stick");
    t.spriteHandleDirection = Resources::LoadSprite("Images/InputKit/StickDirection");
    t.spriteTriggerPress = Resources::LoadSprite("Images/InputKit/ButtonPress");
    t.color = {255, 255, 255, 160};
  });
  // GameController::Awake switches off the first child in a browser, so a child created before
  // this one would be hidden in its place.
  auto& controls = GameObject::Create("Touch Controls", &controller);
  controls.AddComponent<RectTransform>().Stretch();
  // The stick takes the left half of the screen at full height. The button takes the rightmost
  // quarter of the width and the lower half of the height, so the two areas do not overlap.
  MakeArea("Stick", controls, {0, 0}, {0.5f, 1});
  MakeArea("Button", controls, {0.75f, 0}, {1, 0.5f});
  // Added after the TouchController and the touch controls, because its Awake looks for both.
  auto& gameController = controller.AddComponent<GameController>([](GameController& g) {
    g.active = false;  // the how-to hands the controls over
  });

  auto& howToObject = GameObject::Create("HowTo");
  howToObject.AddComponent<SpriteRenderer>();
  howToObject.AddComponent<Animator>([](Animator& a) {
    // The controller is set only when its animation file can be read. If the animator lacks the
    // wanted state, HowTo::PlayScene finishes at once, so the player still gets control.
    if (Resources::LoadText("Animations/HowTo.json")) a.controller = "HowTo";
  });
  auto& howTo = howToObject.AddComponent<HowTo>([](HowTo& h) { h.scene = HowTo::Scene::Overland; });

  hero.AddComponent<InputKitDemoHero>([&](InputKitDemoHero& h) {
    h.controller = &gameController;
    h.label = &text;
    h.howTo = &howTo;
  });
}

}  // namespace hopsa::input_kit
