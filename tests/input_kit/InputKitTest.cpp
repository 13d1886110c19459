// The input controller kit: stick angles and layouts, key priorities, the
// touch areas and skins, the how-to hand-over and the demo scene.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/Services.h"
#include "engine/SpriteRenderer.h"
#include "engine/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIElement.h"
#include "input_kit/GameController.h"
#include "input_kit/HowTo.h"
#include "input_kit/InputKitDemo.h"
#include "input_kit/InputKitDemoHero.h"
#include "input_kit/TouchController.h"
#include "input_kit/TouchInput.h"
#include "input_kit/TouchSkin.h"
#include "platform/headless/HeadlessBackend.h"
#include "presentation/PresentationFixture.h"
#include "support/PngHeader.h"
#include "support/TempDir.h"

namespace hopsa::test {
namespace {

using namespace hopsa::input_kit;
using TD = TouchDirection;
using Layout = TouchController::Handle;
using Dir = GameController::Direction;

// The first tables call TouchController's static functions directly: two points give an angle, a
// layout turns the angle into directions, and the directions give the skin's rotation. The later
// tests build a controller under a canvas and follow the same path through live frames, from touch
// area to angle to the controller's horizontal, vertical and action values, with the keyboard
// mixed in. Input is queued at times on the headless backend's clock and takes effect only when
// frames run past them. The how-to tests add a temporary asset folder, and the last test loads the
// demo scene.
TEST(StickAngleTest, AnglesGrowClockwiseFromStraightUp) {
  const Vec2 o{400, 300};
  struct Case {
    Vec2 target;  // screen pixels, y down
    float angle;
  } cases[] = {
      {{400, 200}, 0},    {{500, 300}, 90}, {{400, 400}, 180}, {{300, 300}, 270},
      {{500, 200}, 45},   {{500, 400}, 135}, {{300, 400}, 225}, {{300, 200}, 315},
      {{400, 300}, -1},  // no movement
  };
  for (const auto& c : cases)
    EXPECT_FLOAT_EQ(TouchController::GetAngle(o, c.target), c.angle) << c.target.x << "," << c.target.y;
  // The target is 100 pixels up and 0.01 to the left, about 0.006 degrees short of a full turn. It
  // must come out near 359.994, not as a small negative number that lies close to the no-movement
  // value of -1.
  EXPECT_GE(TouchController::GetAngle(o, {399.99f, 200}), 359.9f) << "just left of up stays below 360";
}

TEST(StickLayoutTest, ReadersFollowTheLayoutTable) {
  struct Case {
    Layout layout;
    float angle;
    // Borders belong to no direction. Cross has four sectors that meet at 45, 135, 225 and 315, so
    // 315 gives nothing and 316 gives Up. Rosette has eight sectors of 45 degrees, each centred on
    // a multiple of 45: Up ends at 337.5, so 340 is Up, while 45 gives Right and Up together.
    // Horizontal and Vertical split the circle into halves.
    TD h, v;
  } cases[] = {
      {Layout::Horizontal, 90, TD::Right, TD::None},   {Layout::Horizontal, 270, TD::Left, TD::None},
      {Layout::Horizontal, 0, TD::None, TD::None},     {Layout::Horizontal, 180, TD::None, TD::None},
      {Layout::Horizontal, 10, TD::Right, TD::None},   {Layout::Horizontal, 350, TD::Left, TD::None},
      {Layout::Vertical, 0, TD::None, TD::Up},         {Layout::Vertical, 300, TD::None, TD::Up},
      {Layout::Vertical, 89, TD::None, TD::Up},        {Layout::Vertical, 90, TD::None, TD::None},
      {Layout::Vertical, 180, TD::None, TD::Down},     {Layout::Vertical, 270, TD::None, TD::None},
      {Layout::Cross, 90, TD::Right, TD::None},        {Layout::Cross, 45, TD::None, TD::None},
      {Layout::Cross, 0, TD::None, TD::Up},            {Layout::Cross, 316, TD::None, TD::Up},
      {Layout::Cross, 315, TD::None, TD::None},        {Layout::Cross, 180, TD::None, TD::Down},
      {Layout::Cross, 135, TD::None, TD::None},        {Layout::Cross, 270, TD::Left, TD::None},
      {Layout::Cross, 225, TD::None, TD::None},        {Layout::Rosette, 45, TD::Right, TD::Up},
      {Layout::Rosette, 0, TD::None, TD::Up},          {Layout::Rosette, 22.5f, TD::None, TD::None},
      {Layout::Rosette, 90, TD::Right, TD::None},      {Layout::Rosette, 135, TD::Right, TD::Down},
      {Layout::Rosette, 180, TD::None, TD::Down},      {Layout::Rosette, 225, TD::Left, TD::Down},
      {Layout::Rosette, 270, TD::Left, TD::None},      {Layout::Rosette, 315, TD::Left, TD::Up},
      {Layout::Rosette, 337.5f, TD::None, TD::None},   {Layout::Rosette, 340, TD::None, TD::Up},
      {Layout::Disabled, 90, TD::None, TD::None},
  };
  for (const auto& c : cases) {
    // Both start as None, so a row that expects None also holds if the reader leaves its outputs
    // alone.
    TD h = TD::None, v = TD::None;
    TouchController::ReadAngle(c.layout, c.angle, h, v);
    EXPECT_EQ(h, c.h) << "layout " << static_cast<int>(c.layout) << " angle " << c.angle;
    EXPECT_EQ(v, c.v) << "layout " << static_cast<int>(c.layout) << " angle " << c.angle;
  }
  for (Layout l : {Layout::Horizontal, Layout::Vertical, Layout::Cross, Layout::Rosette}) {
    TD h = TD::None, v = TD::None;
    // Taken as an ordinary angle, -1 would lie just left of straight up and read as Left or Up, so
    // it has to be told apart before the sectors are tried.
    TouchController::ReadAngle(l, -1, h, v);
    EXPECT_EQ(h, TD::None);
    EXPECT_EQ(v, TD::None) << "no movement sets nothing, layout " << static_cast<int>(l);
  }
}

TEST(StickLayoutTest, DirectionSkinTurnsTowardsTheResult) {
  struct Case {
    TD h, v;
    // The skin turns counter-clockwise while stick angles grow clockwise, so z is 360 minus the
    // stick angle: Right and Up is 45 on the stick and 315 here. Up needs no turn.
    float z;
  } cases[] = {
      {TD::None, TD::Up, 0},    {TD::None, TD::Down, 180}, {TD::Right, TD::None, 270}, {TD::Right, TD::Up, 315},
      {TD::Right, TD::Down, 225}, {TD::Left, TD::None, 90}, {TD::Left, TD::Up, 45},     {TD::Left, TD::Down, 135},
  };
  for (const auto& c : cases) EXPECT_EQ(TouchController::HandleRotation(c.h, c.v), c.z);
}

// A controller object laid out as the kit expects: first child with the
// stick area and the button area, each with its skin as first child.
class ControllerTest : public PresentationTest {
 protected:
  // Builds the tree from the top down and adds GameController last, when both areas and their
  // skins are in place. Every call makes new objects and points the fixture's members at them.
  void Build(Layout layout = Layout::Cross, TouchController::Trigger trigger = TouchController::Trigger::Enabled) {
    auto& canvas = GameObject::Create("Canvas");
    canvas.AddComponent<Canvas>();
    auto& o = GameObject::Create("Controller", &canvas);
    o.AddComponent<RectTransform>().Stretch();
    touch = &o.AddComponent<TouchController>([&](TouchController& t) {
      t.handle = layout;
      t.trigger = trigger;
      t.spriteHandleDefault = &spriteDefault;
      t.spriteHandleDirection = &spriteDirection;
      t.spriteTriggerPress = &spritePress;
      t.color = {255, 128, 0, 51};
    });
    controls = &GameObject::Create("Controls", &o);
    controls->AddComponent<RectTransform>().Stretch();
    // The stick takes the left half of the screen and the button the right half, both at full
    // height. They are created in this order because the kit finds its parts by their place among
    // the children.
    stick = &Area("Stick", {0, 0}, {0.5f, 1});
    button = &Area("Button", {0.5f, 0}, {1, 1});
    controller = &o.AddComponent<GameController>();
  }
  // Makes one touch area. The skin is created before TouchInput is added, so the area already has
  // its first child when that component arrives.
  TouchInput& Area(const char* name, Vec2 min, Vec2 max) {
    auto& a = GameObject::Create(name, controls);
    a.AddComponent<RectTransform>([&](RectTransform& r) {
      r.Anchor(min, max);
      // With no extra size the area covers exactly the span between its anchors.
      r.sizeDelta = {0, 0};
    });
    // Fully transparent, so that only the skin is ever seen.
    a.AddComponent<Image>([](Image& i) { i.color = Color::Clear(); });
    GameObject::Create(std::string(name) + " skin", &a).AddComponent<TouchSkin>();
    return a.AddComponent<TouchInput>();
  }
  // Only queues the event. Nothing reaches the areas until the backend runs to time t.
  void Mouse(double t, InputScript::Event::Kind kind, Vec2 p) {
    InputScript::Event e;
    e.kind = kind;
    e.position = p;
    backend().At(t, e);
  }
  // Sets the stick's state directly, without pointer events, so a test can check how a drag is
  // read without also depending on how it is picked up.
  void StickFrom(Vec2 origin, Vec2 to) {
    stick->active = true;
    stick->origin = origin;
    stick->position = to;
  }

  // The tests compare sprites by address; the name only tells them apart.
  static Sprite Named(const char* name) {
    Sprite s;
    s.name = name;
    return s;
  }
  // Members rather than locals of Build, because the touch controller keeps their addresses.
  Sprite spriteDefault = Named("Stick");
  Sprite spriteDirection = Named("StickDirection");
  Sprite spritePress = Named("Press");
  // Null until Build has run. The world owns the objects, so after a Restart these must be set by
  // another Build before use.
  TouchController* touch = nullptr;
  GameController* controller = nullptr;
  GameObject* controls = nullptr;
  TouchInput* stick = nullptr;
  TouchInput* button = nullptr;
};

TEST_F(ControllerTest, KeyboardComesFirstInTheFixedOrder) {
  struct Case {
    const char* what;
    std::vector<Key> keys;
    // Without a value the stick is left untouched.
    std::optional<Vec2> stickTo;  // drag from (300, 360)
    Dir h, v;
  };
  const Vec2 right{400, 360}, left{200, 360}, up{300, 260}, down{300, 460};
  // Left wins over right and up over down, whichever device they come from. A left key beats the
  // stick held right, but the stick held left also beats the right key, so the order is left key
  // or stick first, then right key or stick.
  const Case cases[] = {
      {"nothing", {}, {}, Dir::None, Dir::None},
      {"left and right keys", {Key::Left, Key::Right}, {}, Dir::Left, Dir::None},
      {"up and down keys", {Key::Up, Key::Down}, {}, Dir::None, Dir::Up},
      {"left key, stick right", {Key::Left}, right, Dir::Left, Dir::None},
      {"right key, stick left", {Key::Right}, left, Dir::Left, Dir::None},
      {"right key alone", {Key::Right}, {}, Dir::Right, Dir::None},
      {"stick right alone", {}, right, Dir::Right, Dir::None},
      {"down key, stick up", {Key::Down}, up, Dir::None, Dir::Up},
      {"up key, stick down", {Key::Up}, down, Dir::None, Dir::Up},
      {"stick down alone", {}, down, Dir::None, Dir::Down},
      {"down key alone", {Key::Down}, {}, Dir::None, Dir::Down},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Keys are never released in these rows, so each one needs a new world and clock.
    Restart();
    Build();
    // One frame before any input, so the components have started when the keys arrive.
    backend().StepFrame();
    for (Key k : c.keys) backend().KeyDown(0.05, k);
    if (c.stickTo) StickFrom({300, 360}, *c.stickTo);
    backend().RunUntil(0.06);
    EXPECT_EQ(controller->horizontal, c.h);
    EXPECT_EQ(controller->vertical, c.v);
    // Holds for the rows with the Up key too, because spaceAndUp is off unless a test sets it.
    EXPECT_EQ(controller->action, GameController::Action::Release);
  }
}

TEST_F(ControllerTest, ActionFromSpaceUpArrowAndTheTouchButton) {
  Build();
  backend().StepFrame();
  using A = GameController::Action;
  // Space gives Press only in the frame it goes down.
  backend().KeyDown(0.05, Key::Space);
  // Stops at the very frame in which Space goes down. One frame more and the Press would already
  // be over.
  backend().RunUntil(0.05);
  EXPECT_EQ(controller->action, A::Press);
  backend().StepFrame();
  EXPECT_EQ(controller->action, A::Release) << "held Space is not an action";
  // Queued only now, and for a later time, so the key was certainly still down in the frame just
  // checked.
  backend().KeyUp(backend().frameTime() * 6 + 0.05, Key::Space);

  // Up counts only with spaceAndUp, and then in every frame it is held.
  backend().KeyDown(0.2, Key::Up);
  backend().RunUntil(0.2);
  backend().StepFrame();
  EXPECT_EQ(controller->action, A::Release);
  // Switched while Up is already held: the action follows the held state and needs no new key
  // press. Up goes on giving the vertical direction as well.
  controller->spaceAndUp = true;
  backend().StepFrames(3);
  EXPECT_EQ(controller->action, A::Press);
  EXPECT_EQ(controller->vertical, Dir::Up);
  controller->spaceAndUp = false;
  backend().KeyUp(0.4, Key::Up);
  backend().RunUntil(0.4);

  // A held touch button presses in every frame.
  button->active = true;
  // Three frames in a row, since a press that lasted one frame, as with Space, would pass a single
  // check.
  for (int i = 0; i < 3; ++i) {
    backend().StepFrame();
    EXPECT_EQ(controller->action, A::Press);
  }
  button->active = false;
  backend().StepFrame();
  EXPECT_EQ(controller->action, A::Release);
}

TEST_F(ControllerTest, InactiveControllerStaysNeutral) {
  Build();
  // Set before the first frame, so the controller never reads input in the active state.
  controller->active = false;
  backend().StepFrame();
  backend().KeyDown(0.05, Key::Left);
  backend().KeyDown(0.05, Key::Space);
  StickFrom({300, 360}, {300, 200});
  button->active = true;
  // Space would have given Press only in its own frame, which is past by now. The held touch
  // button would still give it in every frame, so the action check below rests on the button.
  backend().RunUntil(0.1);
  EXPECT_EQ(controller->horizontal, Dir::None);
  EXPECT_EQ(controller->vertical, Dir::None);
  EXPECT_EQ(controller->action, GameController::Action::Release);
}

TEST_F(ControllerTest, DraggingTheStickShowsTheTurnedSkinAtTheFirstTouch) {
  using K = InputScript::Event::Kind;
  Build(Layout::Rosette);
  backend().StepFrame();
  Image* skin = stick->skin();
  ASSERT_NE(skin, nullptr);
  EXPECT_FALSE(skin->gameObject().activeSelf()) << "hidden until touched";
  // Build gives the skin no size, so this one comes from the kit.
  EXPECT_EQ(skin->rect().sizeDelta, (Vec2{200, 200}));
  // The byte colour set in Build as fractions of 255: 128 becomes about 0.5 and the alpha of 51
  // becomes 0.2.
  EXPECT_EQ(skin->color, (Color{1, 128 / 255.0f, 0, 0.2f}));

  // The pointer is moved to the spot first, so the press at the same moment lands there.
  Mouse(0.05, K::MouseMove, {300, 400});
  Mouse(0.05, K::MouseDown, {300, 400});
  backend().RunUntil(0.05);
  EXPECT_TRUE(stick->active);
  EXPECT_EQ(stick->origin, (Vec2{300, 400}));
  // Origin and position are the same point at the first touch, which counts as no movement and not
  // as straight up.
  EXPECT_FLOAT_EQ(touch->angle(), -1);
  EXPECT_TRUE(skin->gameObject().activeSelf());
  EXPECT_EQ(skin->sprite, &spriteDefault) << "no direction: the default skin";
  EXPECT_EQ(skin->transform().localRotationZ, 0);
  Rect r = skin->rect().ScreenRect();
  EXPECT_NEAR(r.Center().x, 300, 1e-3);
  EXPECT_NEAR(r.Center().y, 400, 1e-3);

  // 80 pixels right and 80 up give 45 degrees, which Rosette reads as Right and Up, and the skin
  // turns to 360 - 45 = 315.
  Mouse(0.1, K::MouseMove, {380, 320});  // up and to the right
  backend().RunUntil(0.1);
  // A further frame lets the new position pass from the area to the angle, the controller and the
  // skin, whatever order they update in.
  backend().StepFrame();
  EXPECT_EQ(stick->position, (Vec2{380, 320}));
  EXPECT_FLOAT_EQ(touch->angle(), 45);
  EXPECT_EQ(controller->horizontal, Dir::Right);
  EXPECT_EQ(controller->vertical, Dir::Up);
  EXPECT_EQ(skin->sprite, &spriteDirection);
  EXPECT_EQ(skin->transform().WorldRotationZ(), 315);
  // The rectangle is a copy taken before the drag and has to be read again.
  r = skin->rect().ScreenRect();
  EXPECT_NEAR(r.Center().x, 300, 1e-3) << "the skin stays where the finger first touched";

  Mouse(0.2, K::MouseUp, {380, 320});
  backend().RunUntil(0.2);
  // The release passes through in the same way, so the controller is neutral and the skin hidden
  // one frame later.
  backend().StepFrame();
  EXPECT_FALSE(stick->active);
  EXPECT_FALSE(skin->gameObject().activeSelf());
  EXPECT_EQ(controller->horizontal, Dir::None);
}

TEST_F(ControllerTest, PressingTheButtonAreaShowsThePressSkin) {
  using K = InputScript::Event::Kind;
  Build();
  backend().StepFrame();
  // A point in the right half, so the button area takes the press and the stick must stay
  // inactive.
  Mouse(0.05, K::MouseMove, {1000, 300});
  Mouse(0.05, K::MouseDown, {1000, 300});
  backend().RunUntil(0.05);
  EXPECT_TRUE(button->active);
  EXPECT_FALSE(stick->active);
  EXPECT_EQ(controller->action, GameController::Action::Press);
  EXPECT_EQ(button->skin()->sprite, &spritePress);
  EXPECT_TRUE(button->skin()->gameObject().activeSelf());
}

TEST_F(ControllerTest, DisabledLayoutsSwitchTheirAreasOff) {
  struct Case {
    Layout layout;
    TouchController::Trigger trigger;
    // Whether each area's object is still active after the first frame. The rows show that the two
    // switches work independently of each other.
    bool stickOn, buttonOn;
  } cases[] = {
      {Layout::Disabled, TouchController::Trigger::Enabled, false, true},
      {Layout::Cross, TouchController::Trigger::Disabled, true, false},
      {Layout::Disabled, TouchController::Trigger::Disabled, false, false},
  };
  for (const auto& c : cases) {
    Restart();
    Build(c.layout, c.trigger);
    backend().StepFrame();
    EXPECT_EQ(stick->gameObject().activeSelf(), c.stickOn);
    EXPECT_EQ(button->gameObject().activeSelf(), c.buttonOn);
  }
}

TEST_F(ControllerTest, InTheBrowserOnlyTheKeyboardCounts) {
  using K = InputScript::Event::Kind;
  // Must come before Build: the controls are expected to be off as soon as Build returns, before
  // any frame has run.
  Application::SetPlatform(RuntimePlatform::WebGL);
  Build();
  EXPECT_FALSE(controls->activeSelf());
  backend().StepFrame();
  Mouse(0.05, K::MouseMove, {300, 400});
  Mouse(0.05, K::MouseDown, {300, 400});
  // A drag of 150 pixels to the right in the stick's half, which the Cross layout would read as
  // Right if touch counted.
  Mouse(0.1, K::MouseMove, {450, 400});
  backend().RunUntil(0.12);
  EXPECT_FALSE(stick->active);
  EXPECT_EQ(controller->horizontal, Dir::None);
  // Shows that the controller itself is running, so the None above comes from the touch controls
  // being off.
  backend().KeyDown(0.15, Key::Right);
  backend().RunUntil(0.16);
  EXPECT_EQ(controller->horizontal, Dir::Right);
}

// ---- HowTo ----

namespace fs = std::filesystem;

// Adds a how-to object to the controller scene and gives it a small animation of its own on disk.
// The resources' root points at that temporary folder for the length of a test. Each state has one
// frame at 10 frames per second without looping, so it ends after 0.1 seconds.
class HowToTest : public ControllerTest {
 protected:
  void SetUp() override {
    ControllerTest::SetUp();
    const TempDir& root = assets.emplace();
    fs::create_directories(root / "Animations");
    WritePngHeader(root / "Images" / "F.png", 8, 8);
    std::string states;
    // The comma goes before every entry but the first, which keeps the list valid JSON. All four
    // states share the one image.
    for (const char* s : {"TouchOverland", "KeyboardOverland", "TouchWater", "KeyboardWater"})
      states += std::string(states.empty() ? "" : ",") + "\"" + s + "\":{\"frames\":[\"Images/F\"],\"fps\":10,\"loop\":false}";
    std::ofstream(root / "Animations" / "HowToTest.json") << "{\"states\":{" << states << "}}";
    // The root is switched once the files are written, so nothing can be looked up in a
    // half-filled folder.
    Resources::SetRoot(root.path().string());
  }
  void TearDown() override {
    ControllerTest::TearDown();
    // The root is set back before the temporary folder is given up, so Resources does not go on
    // pointing at it.
    Resources::SetRoot(HOPSA_ASSETS_DIR);
    assets.reset();
  }
  HowTo& MakeHowTo(HowTo::Scene scene, const char* controllerName = "HowToTest") {
    Build();
    // Switched off here so that an active controller later on can only be the how-to's doing.
    // Playing is left to the test, which calls PlayScene itself.
    controller->active = false;
    auto& o = GameObject::Create("HowTo");
    // The renderer and the animator go on before HowTo, so both are on the object when it is
    // added.
    o.AddComponent<SpriteRenderer>();
    o.AddComponent<Animator>([controllerName](Animator& a) { a.controller = controllerName; });
    return o.AddComponent<HowTo>([scene](HowTo& h) { h.scene = scene; });
  }
  std::optional<TempDir> assets;  // made afresh for every run
};

TEST_F(HowToTest, PlaysTheStateOfThePlatformAndHandsOverAtItsEnd) {
  struct Case {
    HowTo::Scene scene;
    // Passed to PlayScene directly, so the choice of state does not depend on the platform the
    // test runs under.
    bool mobile;
    const char* state;
  } cases[] = {
      {HowTo::Scene::Overland, true, "TouchOverland"},
      {HowTo::Scene::Overland, false, "KeyboardOverland"},
      {HowTo::Scene::Water, true, "TouchWater"},
      {HowTo::Scene::Water, false, "KeyboardWater"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.state);
    Restart();
    HowTo& h = MakeHowTo(c.scene);
    GameObject* object = &h.gameObject();
    backend().StepFrame();
    h.PlayScene(c.mobile);
    auto* anim = object->GetComponent<Animator>();
    EXPECT_EQ(anim->currentState(), c.state);
    EXPECT_TRUE(anim->IsPlaying());
    // Three frames stay within the 0.1 seconds of the state; the five after them go past its end.
    backend().StepFrames(3);
    EXPECT_FALSE(controller->active) << "still showing";
    backend().StepFrames(5);  // the 0.1 s state has ended
    EXPECT_TRUE(controller->active);
    // The how-to removes itself when it hands over, so h, object and anim must not be used from
    // here on.
    EXPECT_EQ(World::Get().FindObjectOfType<HowTo>(), nullptr);
  }
}

TEST_F(HowToTest, DisabledOrMissingAnimationHandsOverAtOnce) {
  for (const char* controllerName : {"HowToTest", "NoSuchAnimation"}) {
    Restart();
    LogCapture log;
    // The names are char pointers, so one side is made a string to compare the text and not the
    // addresses. The valid animation is paired with the Disabled scene and the missing one with
    // Water, which gives each pass a single reason to hand over.
    HowTo& h = MakeHowTo(controllerName == std::string("HowToTest") ? HowTo::Scene::Disabled : HowTo::Scene::Water,
                         controllerName);
    backend().StepFrame();
    h.PlayScene(false);
    // No frame runs between PlayScene and these checks, so the hand-over has to happen inside the
    // call. The object is only marked as destroyed at this point, which is why h can still be
    // asked.
    EXPECT_TRUE(controller->active) << controllerName;
    EXPECT_TRUE(h.gameObject().IsDestroyed());
  }
}

// ---- demo scene ----

TEST_F(ControllerTest, DemoSceneMovesTheFigureWithTheKeys) {
  // The demo is the only scene in the build list and is then loaded by its name there.
  SceneManager::SetBuildList({{"Input Kit Demo", &BuildInputKitDemo}});
  SceneManager::LoadSceneNow("Input Kit Demo");
  backend().StepFrame();
  auto* hero = World::Get().FindObjectOfType<InputKitDemoHero>();
  ASSERT_NE(hero, nullptr);
  ASSERT_TRUE(hero->controller);
  EXPECT_TRUE(hero->controller->active) << "the how-to handed over (no animation here)";
  // Taken before any key, so the distance does not depend on where the demo places the figure.
  const float x0 = hero->transform().localPosition.x;
  backend().KeyDown(0.1, Key::Right);
  backend().KeyUp(0.6, Key::Right);
  // Right is held for half a second, from 0.1 to 0.6. The run goes on to 0.7 so that the release
  // has also been read, and the label must then show the neutral state again.
  backend().RunUntil(0.7);
  EXPECT_GT(hero->transform().localPosition.x, x0 + 1);
  ASSERT_TRUE(hero->label);
  EXPECT_EQ(hero->label->text, "horizontal: None   vertical: None   action: Release");
}

}  // namespace
}  // namespace hopsa::test
