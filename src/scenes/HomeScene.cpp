#include "scenes/HomeScene.h"

#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Services.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIElement.h"
#include "game/shell/AppController.h"
#include "game/shell/ClearSaveButton.h"
#include "game/shell/HomeController.h"
#include "game/shell/InputHints.h"
#include "game/shell/SaveGame.h"
#include "scenes/CalibrationScene.h"
#include "scenes/GameScenes.h"
#include "scenes/SettingsMenu.h"
#include "template/portal/Director.h"
#include "template/portal/PortalWiring.h"
#include "template/presentation/PortraitPlacement.h"

namespace hopsa {
namespace {
constexpr Color kSky{100 / 255.0f, 183 / 255.0f, 1, 1};  // the picture's top row
constexpr Color kInk{0.12f, 0.2f, 0.45f, 1};

// The home picture's left and right edges, top to bottom: where each row of
// one colour starts (picture pixels from its top) and its colour. The sky's
// gradient, the hills' edge, the dark line and the meadow.
struct EdgeRow {
  int top;
  unsigned char r, g, b;
};
constexpr EdgeRow kEdge[] = {
    {0, 100, 183, 255},   {24, 105, 186, 255},  {50, 110, 188, 255},  {76, 115, 191, 255},
    {102, 120, 193, 255}, {128, 125, 196, 255}, {153, 130, 198, 255}, {179, 135, 201, 255},
    {205, 140, 204, 255}, {231, 145, 206, 255}, {257, 150, 209, 255}, {283, 155, 212, 255},
    {309, 160, 214, 255}, {335, 165, 217, 255}, {361, 170, 219, 255}, {387, 175, 222, 255},
    {413, 180, 224, 255}, {439, 185, 227, 255}, {465, 190, 230, 255}, {491, 195, 232, 255},
    {516, 199, 234, 255}, {536, 112, 196, 120}, {597, 80, 160, 60},   {603, 96, 182, 76},
};
constexpr int kPictureHeight = 720;

Color EdgeColour(const EdgeRow& e) { return {e.r / 255.0f, e.g / 255.0f, e.b / 255.0f, 1}; }

struct Place {
  Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
};

// A band of one colour (a tinted rectangle that takes no presses).
void Band(GameObject& parent, const char* name, Color colour, const Place& p) {
  GameObject& o = GameObject::Create(name, &parent);
  o.AddComponent<RectTransform>([&](RectTransform& r) {
    r.anchorMin = p.anchorMin;
    r.anchorMax = p.anchorMax;
    r.pivot = p.pivot;
    r.anchoredPosition = p.anchoredPosition;
    r.sizeDelta = p.sizeDelta;
  });
  o.AddComponent<Image>([&](Image& i) {
    i.color = colour;
    i.raycastTarget = false;
  });
}

// The home picture is drawn whole at its own proportions, as large as the
// screen allows (the 1280 x 720 design rectangle centred on the screen), and
// never stretched. What the screen has beyond it continues the picture's
// edges: on wider screens each row of the picture's edge runs on to the
// screen's sides (the sky's gradient, the hills, the meadow), on taller ones
// its top row's sky goes on above and its meadow below. A band that has no
// room on this screen has no size and draws nothing.
void HomePicture(GameObject& canvas) {
  GameObject* background = nullptr;
  for (GameObject* child : canvas.children())
    if (child->name == "Background") background = child;
  if (!background) return;
  background->GetComponent<RectTransform>()->Centered({0, 0}, {1280, kPictureHeight});
  background->GetComponent<Image>()->cover = false;

  const int rows = static_cast<int>(std::size(kEdge));
  for (int i = 0; i < rows; ++i) {
    // Each row reaches 2 design pixels into the next (drawn after it) and the
    // first and last 4 beyond the picture, so rounding to whole pixels leaves
    // no line between them.
    const float top = static_cast<float>(kEdge[i].top) - (i == 0 ? 4 : 0);
    const float bottom = (i + 1 < rows ? static_cast<float>(kEdge[i + 1].top) + 2 : kPictureHeight + 4.0f);
    const float y = kPictureHeight / 2.0f - (top + bottom) / 2.0f;  // design pixels up from the centre
    for (bool left : {true, false}) {
      Place r;
      // From the screen's edge to the picture's edge (640 design pixels from the centre).
      r.anchorMin = {left ? 0.0f : 0.5f, 0.5f};
      r.anchorMax = {left ? 0.5f : 1.0f, 0.5f};
      r.pivot = {left ? 0.0f : 1.0f, 0.5f};
      r.anchoredPosition = {0, y};
      r.sizeDelta = {-638, bottom - top};  // 2 design pixels over the picture: no seam
      Band(canvas, left ? "EdgeLeft" : "EdgeRight", EdgeColour(kEdge[i]), r);
    }
  }
  // Above and below: from the screen's edge to the picture's.
  for (bool above : {true, false}) {
    Place r;
    r.anchorMin = {0, above ? 0.5f : 0.0f};
    r.anchorMax = {1, above ? 1.0f : 0.5f};
    r.pivot = {0.5f, above ? 1.0f : 0.0f};
    r.anchoredPosition = {0, 0};
    r.sizeDelta = {0, -kPictureHeight / 2.0f + 2};
    Band(canvas, above ? "SkyAbove" : "MeadowBelow", EdgeColour(above ? kEdge[0] : kEdge[rows - 1]), r);
  }
}

// A short hint under the play control.
GameObject& Hint(GameObject& parent, const char* name, const char* text) {
  GameObject& o = GameObject::Create(name, &parent);
  o.AddComponent<RectTransform>([](RectTransform& r) { r.Centered({0, -113}, {600, 44}); });
  o.AddComponent<Text>([text](Text& t) {
    t.text = text;
    t.fontSize = 30;
    t.bold = true;
    t.color = kInk;
  });
  return o;
}
}  // namespace

void BuildHomeScene() {
  // The start-up order of the portal shell, guaranteed by this layout:
  // 1. the bootstrap's object with its service client, which hosts
  //    RestAPIEvent and the token channels;
  // 2. the settings menu, which registers on those channels at its creation
  //    and hosts SettingsEvent, on which the application controller (in
  //    MenuBase) and the director register at theirs;
  // 3. the bootstrap itself, whose creation starts the client and publishes
  //    INIT, heard by the menu.
  WirePortal({.beforeBootstrap = [] { scene_parts::SettingsMenu(); }});
  // The game's side of the portal shell, listening to the settings menu.
  GameObject::Create("Director").AddComponent<Director>();
  SaveGame::renewSession = scene_parts::RenewPortalSession;

  GameObject& canvas = scene_parts::MenuBase(kSky, "Images/Home/Background");
  HomePicture(canvas);

  // The play control sits inside the rainbow's arch.
  GameObject& play = GameObject::Create("Play", &canvas);
  play.AddComponent<RectTransform>([](RectTransform& r) { r.Centered({0, 25}, {220, 220}); });
  Button& playButton = play.AddComponent<Button>([](Button& b) {
    b.sprite = Resources::LoadSprite("Images/Home/PlayButton");
    if (!b.sprite) {  // still a big, obvious target without the picture
      b.color = Color{0.3f, 0.75f, 0.3f, 1};
      b.caption = "Hrát";
      b.captionColor = Color::White();
      b.captionSize = 48;
    }
  });
  playButton.onClick.AddListener([] { AppController::StartLevelSelect(); });

  // The adults' way to tune the timing and the controls: a picture of a
  // metronome with its name, left of the arch (after play in Tab order).
  Button& tune = scene_parts::MenuButton(canvas, "Calibration", {-470, 10}, {250, 100}, "Ladění",
                                         "Images/Calibration/Entry", 30);
  tune.tabOrder = 50;
  tune.onClick.AddListener([] { scene_parts::LoadMenu(CalibrationScreen::kScene); });
  // In portrait the picture is a band across the middle: the adults' button
  // goes to the meadow below it, large enough for a finger.
  PortraitPlacement::ScaledCentered(tune.gameObject(), {-330, -540}, {500, 200});

  // The call to play names what the player uses: the hints stand under the
  // input's rule (a tap shows the touch hint on any platform, a key the
  // keyboard's), not under the platform switches.
  GameObject& hints = GameObject::Create("Hints", &canvas);
  hints.AddComponent<RectTransform>().Stretch();
  GameObject& keysHint = Hint(hints, "KeyboardHint", "Enter = hrát");
  GameObject& touchHint = Hint(hints, "TouchHint", "Ťukni a hraj!");
  hints.AddComponent<InputHints>([&](InputHints& h) {
    h.keys = &keysHint;
    h.touch = &touchHint;
  });
  for (GameObject* hint : {&keysHint, &touchHint}) PortraitPlacement::ScaledCentered(*hint, {0, -113}, {600, 60});

  // Developers can wipe the stored progress from the portal slot.
  if (Application::isDevelopmentBuild()) {
    GameObject& clear = GameObject::Create("ClearSave", &canvas);
    clear.AddComponent<RectTransform>([](RectTransform& r) {
      r.anchorMin = r.anchorMax = {1, 0};
      r.pivot = {1, 0};
      r.anchoredPosition = {-16, 16};
      r.sizeDelta = {220, 56};
    });
    Button& b = clear.AddComponent<Button>([](Button& b) {
      b.sprite = Resources::LoadSprite("Images/UI/Button");
      b.caption = "Smazat uložení";
      b.captionSize = 22;
      b.tabOrder = 100;  // the last stop of Tab
    });
    PortraitPlacement::Placement portrait{{1, 0}, {1, 0}, {1, 0}, {-16, 16}, {600, 180}};
    PortraitPlacement::Scaled(clear, portrait);
    Ref<ClearSaveButton> action = &clear.AddComponent<ClearSaveButton>();
    b.onClick.AddListener([action] {
      if (action) action->Click();
    });
  }

  GameObject& controller = GameObject::Create("HomeController");
  controller.AddComponent<HomeController>([&playButton](HomeController& h) { h.button = &playButton; });
}

}  // namespace hopsa
