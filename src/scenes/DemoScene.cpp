#include "scenes/DemoScene.h"

#include <string>

#include "engine/Audio.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Ref.h"
#include "engine/Resources.h"
#include "engine/SpriteRenderer.h"
#include "engine/Tween.h"
#include "engine/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIElement.h"
#include "scenes/GameScenes.h"

namespace hopsa {
namespace {
constexpr const char* kClickPath = "Sounds/Click";
constexpr const char* kStarPath = "Images/Demo/Star";
constexpr float kClickLength = 0.08f;  // used only when the sound file is missing

const AudioClip* ClickClip() {
  if (const AudioClip* c = Resources::LoadClip(kClickPath)) return c;
  // Without the file the play is still made (and traced); the device stays silent.
  return Resources::RegisterClip(kClickPath, kClickLength);
}

// The "fx" source lives across scene loads, so a click started by the button
// that switches scenes is not cut off when the old scene goes.
Ref<AudioSource> gFx;

AudioSource& Fx() {
  if (!gFx) {
    GameObject& o = GameObject::Create("Audio");
    gFx = &o.AddComponent<AudioSource>([](AudioSource& s) { s.sourceName = "fx"; });
    DontDestroyOnLoad(o);
  }
  return *gFx;
}

void Click() { Fx().PlayOneShot(ClickClip()); }

// Counts the clicks of the demo scene and shows them.
class ClickCounter : public Component {
 public:
  Ref<Text> label;
  int clicks = 0;

  void Start() override {
    // One click on its own, as a real sound event in the trace.
    Invoke(0.5, [this] { Count(); });
  }
  void Update() override {
    if (Input::GetKeyDown(Key::Space)) Count();
  }
  void Count() {
    Click();
    ++clicks;
    if (label) label->text = "Clicks: " + std::to_string(clicks);
  }
};

Text& MakeLabel(GameObject& canvas, const char* name, const std::string& text, Vec2 pos, float size, Color color) {
  GameObject& o = GameObject::Create(name, &canvas);
  o.AddComponent<RectTransform>([pos, size](RectTransform& r) { r.Centered(pos, {1000, size * 1.6f}); });
  return o.AddComponent<Text>([&](Text& t) {
    t.text = text;
    t.fontSize = size;
    t.color = color;
    t.bold = true;
  });
}

Button& MakeButton(GameObject& canvas, const char* name, const char* caption, Vec2 pos) {
  GameObject& o = GameObject::Create(name, &canvas);
  o.AddComponent<RectTransform>([pos](RectTransform& r) { r.Centered(pos, {320, 90}); });
  return o.AddComponent<Button>([caption](Button& b) {
    b.caption = caption;
    b.captionSize = 36;
    b.color = Color{1.0f, 0.62f, 0.2f, 1};
    b.captionColor = Color::White();
  });
}

// The star bounces left and right (and, when `spin`, turns); without its
// picture a yellow square on the canvas moves instead, so the scene still
// shows a tween at work.
void MakeStar(GameObject& canvas, bool spin) {
  if (const Sprite* star = Resources::LoadSprite(kStarPath)) {
    GameObject& o = GameObject::Create("Star");
    o.transform.localPosition = {-4, 0.4f, 0};
    o.transform.localScale = {1.5f, 1.5f, 1};
    o.AddComponent<SpriteRenderer>([star](SpriteRenderer& s) { s.sprite = star; });
    Tweens::LocalMoveX(o, 4, 1.6f).SetLoops(-1, LoopType::Yoyo).SetEase(Ease::InOutQuad);
    if (spin) {
      Ref<GameObject> r = &o;
      Tweens::To(o, [r] { return r ? r->transform.localRotationZ : 0.0f; },
                 [r](float z) { if (r) r->transform.localRotationZ = z; }, -360, 3.2f)
          .SetLoops(-1);
    }
    return;
  }
  GameObject& o = GameObject::Create("Star", &canvas);
  auto& rect = o.AddComponent<RectTransform>([](RectTransform& r) { r.Centered({-400, 40}, {120, 120}); });
  o.AddComponent<Image>([](Image& i) { i.color = Color{1, 0.85f, 0.1f, 1}; });
  Ref<RectTransform> r = &rect;
  Tweens::To(o, [r] { return r ? r->anchoredPosition.x : 0.0f; },
             [r](float x) { if (r) r->anchoredPosition.x = x; }, 400, 1.6f)
      .SetLoops(-1, LoopType::Yoyo)
      .SetEase(Ease::InOutQuad);
}
}  // namespace

void BuildDemoScene() {
  Fx();
  scene_parts::Camera(Color{0.55f, 0.8f, 0.95f, 1});
  GameObject& canvas = scene_parts::Canvas("Canvas");
  MakeStar(canvas, false);
  const Color ink{0.15f, 0.2f, 0.45f, 1};
  MakeLabel(canvas, "Title", "Hopsa!", {0, 270}, 72, ink);
  MakeLabel(canvas, "Hint", "Press Space for a click", {0, -120}, 32, ink);
  Text& counter = MakeLabel(canvas, "Clicks", "Clicks: 0", {0, -170}, 28, ink);
  Button& next = MakeButton(canvas, "Next", "Next scene", {0, -260});
  next.onClick.AddListener([] {
    Click();
    SceneManager::LoadScene("Demo2");
  });
  GameObject& logic = GameObject::Create("Demo");
  logic.AddComponent<ClickCounter>([&counter](ClickCounter& c) { c.label = &counter; });
}

void BuildDemo2Scene() {
  Fx();
  scene_parts::Camera(Color{0.98f, 0.85f, 0.55f, 1});
  GameObject& canvas = scene_parts::Canvas("Canvas");
  MakeStar(canvas, true);
  const Color ink{0.45f, 0.2f, 0.1f, 1};
  MakeLabel(canvas, "Title", "The second scene", {0, 270}, 64, ink);
  Button& back = MakeButton(canvas, "Back", "Back", {0, -260});
  back.onClick.AddListener([] {
    Click();
    SceneManager::LoadScene("Demo");
  });
}

std::vector<SceneEntry> DemoScenes() { return {{"Demo", BuildDemoScene}, {"Demo2", BuildDemo2Scene}}; }

}  // namespace hopsa
