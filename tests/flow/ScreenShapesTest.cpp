// The menus on a phone held either way, a tablet upright and a window just
// taller than wide: every control stays on the screen, clear of the others,
// and at least 48 CSS pixels on its short side (a child's fingertip), and a
// scene turned round mid-scene lays itself out as one started at the new shape.
#include <algorithm>
#include <map>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/SpriteRenderer.h"
#include "engine/ui/Selectable.h"
#include "flow/FlowFixture.h"
#include "game/level/LevelSO.h"
#include "scenes/CalibrationScene.h"
#include "scenes/ControlsScene.h"

namespace hopsa::test {
namespace {

struct Shape {
  const char* name;
  Vec2 pixels;  // the canvas in device pixels
  float dpr;    // device pixels per CSS pixel
};

class ScreenShapes : public FlowTest {
 protected:
  void SetUp() override {
    FlowTest::SetUp();
    // The browser game: the portal's page has its own login, the game's menu bar removes itself.
    Application::SetPlatform(RuntimePlatform::WebGL);
  }
  void TearDown() override {
    Application::SetPlatform(RuntimePlatform::Desktop);
    Canvas::SetScreenSize({1280, 720});
    FlowTest::TearDown();
  }
  // Every control of the scene that is shown: name -> its rectangle on screen.
  static std::map<std::string, Rect> Controls() {
    std::map<std::string, Rect> out;
    for (auto& o : World::Get().objects()) {
      if (o->IsDestroyed() || !o->activeInHierarchy()) continue;
      const Selectable* s = o->GetComponent<Selectable>();
      if (!s || !s->enabled()) continue;
      std::string name = o->name;
      for (GameObject* p = o->parent(); p; p = p->parent()) name = p->name + "/" + name;
      out[name] = s->rect().ScreenRect();
    }
    return out;
  }
  // Every laid-out thing of the scene: its rectangle on screen, by path.
  static std::map<std::string, Rect> Layout() {
    std::map<std::string, Rect> out;
    for (auto& o : World::Get().objects()) {
      if (o->IsDestroyed()) continue;
      const RectTransform* r = o->GetComponent<RectTransform>();
      if (!r) continue;
      std::string name = o->name;
      for (GameObject* p = o->parent(); p; p = p->parent()) name = p->name + "/" + name;
      out[name + "#" + std::to_string(o->creationIndex())] = r->ScreenRect();
    }
    return out;
  }
};

const char* const kMenus[] = {"Home", "Level Select", CalibrationScreen::kScene, ControlsScreen::kScene};

TEST_F(ScreenShapes, EveryControlIsOnScreenApartAndFingerSizedUpright) {
  const Shape shapes[] = {
      {"phone upright, 390x844 CSS px at 3 device pixels each", {1170, 2532}, 3},
      {"small phone upright, 360x640", {360, 640}, 1},
      {"tablet upright, 768x1024", {768, 1024}, 1},
      {"window just taller than wide, 800x900", {800, 900}, 1},
  };
  for (const char* scene : kMenus)
    for (const Shape& shape : shapes) {
      SCOPED_TRACE(std::string(scene) + " on a " + shape.name);
      Canvas::SetScreenSize(shape.pixels);
      Enter(scene);
      const auto controls = Controls();
      ASSERT_GE(controls.size(), 2u);
      for (const auto& [name, r] : controls) {
        EXPECT_GE(std::min(r.w, r.h) / shape.dpr, 48.0f) << name << " is " << r.w / shape.dpr << " x "
                                                          << r.h / shape.dpr << " CSS px";
        EXPECT_GE(r.x, -0.5f) << name;
        EXPECT_GE(r.y, -0.5f) << name;
        EXPECT_LE(r.x + r.w, shape.pixels.x + 0.5f) << name;
        EXPECT_LE(r.y + r.h, shape.pixels.y + 0.5f) << name;
        for (const auto& [other, o] : controls)
          if (other < name) {
            const bool apart = r.x + r.w <= o.x + 0.5f || o.x + o.w <= r.x + 0.5f || r.y + r.h <= o.y + 0.5f ||
                               o.y + o.h <= r.y + 0.5f;
            EXPECT_TRUE(apart) << name << " overlaps " << other;
          }
      }
    }
}

// Turned round mid-scene (both ways, and a desktop window dragged to odd
// shapes), every scene's layout is the one a fresh start at that shape has.
TEST_F(ScreenShapes, ATurnMidSceneLaysTheSceneOutAsAFreshStartAtTheNewShape) {
  const std::pair<Vec2, Vec2> turns[] = {
      {{844, 390}, {390, 844}}, {{390, 844}, {844, 390}}, {{1280, 720}, {1000, 790}}, {{1280, 720}, {500, 780}}};
  for (const char* scene : kMenus)
    for (const auto& [from, to] : turns) {
      SCOPED_TRACE(std::string(scene) + " " + std::to_string(static_cast<int>(from.x)) + "x" +
                   std::to_string(static_cast<int>(from.y)) + " -> " + std::to_string(static_cast<int>(to.x)) + "x" +
                   std::to_string(static_cast<int>(to.y)));
      Canvas::SetScreenSize(to);
      Enter(scene);
      backend.StepFrames(30);
      std::map<std::string, Rect> fresh;
      for (auto& [k, r] : Layout()) fresh[k.substr(0, k.find('#'))] = r;
      Canvas::SetScreenSize(from);
      Enter(scene);
      backend.StepFrames(30);
      backend.WindowSize(Time::timeAsDouble, to);
      backend.StepFrame();  // the frame that sees the new shape
      std::map<std::string, Rect> turned;
      for (auto& [k, r] : Layout()) turned[k.substr(0, k.find('#'))] = r;
      ASSERT_EQ(turned.size(), fresh.size());
      for (const auto& [name, r] : fresh) {
        const Rect& t = turned[name];
        EXPECT_TRUE(std::abs(t.x - r.x) < 0.01f && std::abs(t.y - r.y) < 0.01f && std::abs(t.w - r.w) < 0.01f &&
                    std::abs(t.h - r.h) < 0.01f)
            << name << ": turned " << t.x << "," << t.y << " " << t.w << "x" << t.h << ", fresh " << r.x << ","
            << r.y << " " << r.w << "x" << r.h;
      }
    }
}

// In a level held upright the way home leaves the level's band for the
// screen's corner, above the tap halves, finger-sized; turned back, it is in
// the band's top bar again.
TEST_F(ScreenShapes, UprightTheLevelsWayHomeIsInTheCornerAboveTheTapHalves) {
  AppState::levelSO = LevelSO{HeroName::Kirra, LevelDifficulty::Medium, 3, 1.0f, 4, 1.0f};
  Canvas::SetScreenSize({2532, 1170});  // a phone on its side, 3 device pixels per CSS pixel
  Enter("Level");
  auto home = [] { return Named("HomeButton")->GetComponent<Selectable>()->rect().ScreenRect(); };
  auto areasTop = [] { return Named("InputAreaHigh")->GetComponent<RectTransform>()->ScreenRect().y; };
  const Rect lying = home();
  EXPECT_GE(std::min(lying.w, lying.h) / 3, 48.0f);
  backend.WindowSize(Time::timeAsDouble, {1170, 2532});
  backend.StepFrame();
  const Rect upright = home();
  EXPECT_GE(std::min(upright.w, upright.h) / 3, 48.0f) << upright.w / 3 << " CSS px";
  EXPECT_LE(upright.y + upright.h, areasTop()) << "the way home lies over the high tap half";
  EXPECT_LT(upright.x, 30.0f);
  EXPECT_LT(upright.y, 60.0f);
  backend.WindowSize(Time::timeAsDouble, {2532, 1170});
  backend.StepFrame();
  const Rect back = home();
  EXPECT_NEAR(back.x, lying.x, 0.01f);
  EXPECT_NEAR(back.w, lying.w, 0.01f);
}

// The Intro's logo, as wide as the 16:9 design, stays whole at every shape:
// upright the view grows in height instead of cutting its ends.
TEST_F(ScreenShapes, TheIntrosLogoIsWholeAtEveryShape) {
  const Vec2 shapes[] = {{1170, 2532}, {360, 640}, {2532, 1170}, {1280, 720}, {800, 900}};
  for (const Vec2& pixels : shapes) {
    SCOPED_TRACE(std::to_string(static_cast<int>(pixels.x)) + "x" + std::to_string(static_cast<int>(pixels.y)));
    Canvas::SetScreenSize(pixels);
    Enter("Intro");
    backend.StepFrames(90);  // the jingle's last picture stands
    ASSERT_EQ(SceneManager::ActiveSceneName(), "Intro");
    const SpriteRenderer* logo = Named("Logo")->GetComponent<SpriteRenderer>();
    ASSERT_TRUE(logo && logo->sprite);
    const Camera* cam = Camera::main();
    const Vec2 c = cam->WorldToScreen(logo->transform().WorldPosition());
    const Vec2 half = logo->WorldSize() * (cam->PixelsPerUnit() / 2);
    EXPECT_GE(c.x - half.x, -0.5f);
    EXPECT_LE(c.x + half.x, pixels.x + 0.5f);
    EXPECT_GE(c.y - half.y, -0.5f);
    EXPECT_LE(c.y + half.y, pixels.y + 0.5f);
  }
}

}  // namespace
}  // namespace hopsa::test
