// The desktop backend on SDL's dummy video driver: events in, pixels out.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstdlib>

#include "app/ProcessRunner.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Renderer.h"
#include "engine/Log.h"
#include "engine/Services.h"
#include "engine/World.h"
#include "engine/ui/RectTransform.h"
#include "app/DesktopFixture.h"
#include "platform/sdl/DesktopBackend.h"
#include "platform/sdl/SdlHandles.h"
#include "platform/sdl/SdlWindow.h"

namespace hopsa {
namespace {

// Builds SDL events by hand, gives them to the backend and checks the input state, screen size or
// saved picture that comes out. The key, mouse, touch and text tests call HandleEvent directly
// through Feed, so SDL's queue plays no part and the test itself marks a new frame with
// BeginFrame. The resize and screenshot tests attach the backend first and go through PollInput or
// Run, which take their events from SDL's queue.
SDL_Event KeyEvent(Uint32 type, SDL_Scancode code, bool repeat = false) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.scancode = code;
  e.key.repeat = repeat ? 1 : 0;
  return e;
}
SDL_Event MouseButton(Uint32 type, int x, int y, Uint8 button, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.x = x;
  e.button.y = y;
  e.button.button = button;
  e.button.which = which;
  return e;
}
// SDL gives finger positions as fractions of the window from 0 to 1, not pixels, and ids that can
// be any 64-bit number.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

class DesktopBackendTest : public DesktopBackendFixture {
 protected:
  // The fixture resets the world while the backend is still attached; detaching comes last. Tests
  // that never attached pass through here too.
  void TearDown() override {
    DesktopBackendFixture::TearDown();
    backend_.Detach();
  }
  // Results pile up in in_ over several calls until the test calls BeginFrame or assigns a fresh
  // state.
  void Feed(const SDL_Event& e) { backend_.HandleEvent(e, in_); }

  InputState in_;
};

TEST_F(DesktopBackendTest, KeysMapToTheEngineKeys) {
  const std::vector<std::pair<SDL_Scancode, Key>> table = {
      {SDL_SCANCODE_LEFT, Key::Left},        {SDL_SCANCODE_RIGHT, Key::Right},  {SDL_SCANCODE_UP, Key::Up},
      {SDL_SCANCODE_DOWN, Key::Down},        {SDL_SCANCODE_SPACE, Key::Space},  {SDL_SCANCODE_RETURN, Key::Return},
      {SDL_SCANCODE_KP_ENTER, Key::Return},  {SDL_SCANCODE_ESCAPE, Key::Escape}, {SDL_SCANCODE_BACKSPACE, Key::Backspace},
      {SDL_SCANCODE_TAB, Key::Tab},          {SDL_SCANCODE_DELETE, Key::Delete}, {SDL_SCANCODE_W, Key::W},
      {SDL_SCANCODE_A, Key::A},              {SDL_SCANCODE_S, Key::S},           {SDL_SCANCODE_D, Key::D},
      {SDL_SCANCODE_HOME, Key::Home},        {SDL_SCANCODE_END, Key::End},       {SDL_SCANCODE_F1, Key::F1},
  };
  for (auto [code, key] : table) {
    // A fresh state for each row: Return and keypad Enter share Key::Return, so flags left by one
    // could hide a missing mapping of the other.
    in_ = InputState{};
    Feed(KeyEvent(SDL_KEYDOWN, code));
    auto i = static_cast<size_t>(key);
    EXPECT_TRUE(in_.down[i] && in_.held[i]) << SDL_GetScancodeName(code);
    in_.BeginFrame();
    Feed(KeyEvent(SDL_KEYUP, code));
    EXPECT_TRUE(in_.up[i] && !in_.held[i]) << SDL_GetScancodeName(code);
  }
  in_ = InputState{};
  Feed(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_Q));  // not a game key
  // Q has no engine key to look up, so the whole array is checked.
  for (bool d : in_.down) EXPECT_FALSE(d);
}

TEST_F(DesktopBackendTest, HeldKeyRepeatsAreNotNewPresses) {
  Feed(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_SPACE));
  // Clears the first press's down flag but keeps held, so a down flag seen below could come only
  // from the repeat.
  in_.BeginFrame();
  Feed(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_SPACE, true));
  auto i = static_cast<size_t>(Key::Space);
  EXPECT_FALSE(in_.down[i]);
  EXPECT_TRUE(in_.held[i]);
}

TEST_F(DesktopBackendTest, MouseTouchAndText) {
  Feed(MouseButton(SDL_MOUSEBUTTONDOWN, 100, 50, SDL_BUTTON_RIGHT));
  EXPECT_FALSE(in_.mouseDown);
  Feed(MouseButton(SDL_MOUSEBUTTONDOWN, 100, 50, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID));  // SDL's copy of a touch
  EXPECT_FALSE(in_.mouseDown);
  Feed(MouseButton(SDL_MOUSEBUTTONDOWN, 100, 50, SDL_BUTTON_LEFT));
  EXPECT_TRUE(in_.mouseDown);
  EXPECT_EQ(in_.mouse, (Vec2{100, 50}));  // the dummy window has as many pixels as window units
  Feed(MouseButton(SDL_MOUSEBUTTONUP, 120, 60, SDL_BUTTON_LEFT));
  EXPECT_TRUE(in_.mouseUp);
  EXPECT_EQ(in_.mouse, (Vec2{120, 60}));

  // A mouse, and SDL's mouse copy of a touch, say nothing of the player's input.
  EXPECT_FALSE(in_.lastKind);
  // Touches get small finger ids, reused once their finger lifts; positions in
  // pixels. A desktop touch screen's finger makes the player a touch player.
  Feed(Finger(SDL_FINGERDOWN, 987654321, 0.5f, 0.25f));
  EXPECT_EQ(in_.lastKind, InputKind::Touch);
  Feed(Finger(SDL_FINGERDOWN, 123456789, 0.1f, 0.1f));
  ASSERT_EQ(in_.touches.size(), 2u);
  EXPECT_EQ(in_.touches[0].fingerId, 0);
  // On the 1280 x 720 window, 0.5 * 1280 = 640 and 0.25 * 720 = 180.
  EXPECT_EQ(in_.touches[0].position, (Vec2{640, 180}));
  EXPECT_EQ(in_.touches[1].fingerId, 1);
  in_.BeginFrame();
  Feed(Finger(SDL_FINGERMOTION, 987654321, 0.25f, 0.5f));
  EXPECT_EQ(in_.touches[0].phase, TouchPhase::Moved);
  EXPECT_EQ(in_.touches[0].position, (Vec2{320, 360}));
  Feed(Finger(SDL_FINGERUP, 987654321, 0.25f, 0.5f));
  EXPECT_EQ(in_.touches[0].phase, TouchPhase::Ended);
  // Starting a frame drops the ended touch and frees id 0. The second finger keeps id 1, so the
  // new one makes two touches again, not three.
  in_.BeginFrame();
  Feed(Finger(SDL_FINGERDOWN, 555, 0.9f, 0.9f));
  EXPECT_EQ(in_.touches.back().fingerId, 0);
  Feed(Finger(SDL_FINGERMOTION, 42, 0.9f, 0.9f));  // a finger that never went down
  EXPECT_EQ(in_.touches.size(), 2u);

  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  SDL_strlcpy(text.text.text, "\xc5\xbe", sizeof text.text.text);  // "ž"
  Feed(text);
  EXPECT_EQ(in_.text, "\xc5\xbe");

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  EXPECT_FALSE(backend_.quitRequested());
  Feed(quit);
  EXPECT_TRUE(backend_.quitRequested());
}

TEST_F(DesktopBackendTest, ResizedWindowResizesTheCanvas) {
  backend_.Attach();
  EXPECT_EQ(Canvas::ScreenSize(), (Vec2{1280, 720}));
  SDL_SetWindowSize(backend_.window()->window(), 640, 480);
  // The resize reaches the canvas and the renderer through the polled events, so both sizes are
  // read only after this call.
  backend_.PollInput(in_);
  EXPECT_EQ(Canvas::ScreenSize(), (Vec2{640, 480}));
  EXPECT_EQ(backend_.Renderer()->ScreenSize(), (Vec2{640, 480}));
}

TEST_F(DesktopBackendTest, RunSavesTheLastFrameBeforeShowingIt) {
  test::TempDir dir;
  backend_.Attach();
  GameObject::Create("Main Camera").AddComponent<Camera>([](Camera& c) { c.backgroundColor = Color{0, 1, 0, 1}; });
  auto file = dir / "last.png";
  backend_.RequestScreenshot(file.string());
  EXPECT_EQ(backend_.Run(3), 3);
  EXPECT_FALSE(backend_.screenshotFailed());
  SdlSurfacePtr shot(IMG_Load(file.c_str()));
  ASSERT_TRUE(shot) << IMG_GetError();
  // RGBA32 fixes the byte order in memory as R, G, B, A, whatever format the PNG was loaded in.
  SdlSurfacePtr rgba(SDL_ConvertSurfaceFormat(shot.get(), SDL_PIXELFORMAT_RGBA32, 0));
  // The pixel at x 600, y 300: rows are stepped by pitch, which may exceed width * 4, and pixels
  // by 4 bytes.
  auto* p = static_cast<const Uint8*>(rgba->pixels) + 300 * rgba->pitch + 600 * 4;
  EXPECT_EQ(p[0], 0);
  EXPECT_EQ(p[1], 255);
  EXPECT_EQ(p[2], 0);

  // A closed window ends the loop; the frame it was closed in is the one saved.
  std::filesystem::remove(file);
  backend_.RequestScreenshot(file.string());
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  // Goes into SDL's queue rather than through Feed, because Run reads its events there.
  SDL_PushEvent(&quit);
  // A limit of 0 does not mean zero frames: the loop runs until the quit, and the frame that reads
  // it still counts, giving 1.
  EXPECT_EQ(backend_.Run(0), 1);
  EXPECT_TRUE(std::filesystem::exists(file));
}

}  // namespace
}  // namespace hopsa
