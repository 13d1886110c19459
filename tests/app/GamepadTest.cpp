// Gamepads on the desktop backend: SDL's virtual joystick, announced as a
// game controller, plugged in, pressed and pulled out while the backend
// pumps its events (dummy video driver).
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdlib>

#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Services.h"
#include "engine/World.h"
#include "app/DesktopFixture.h"
#include "platform/sdl/DesktopBackend.h"
#include "platform/sdl/SdlGamepads.h"

namespace hopsa {
namespace {

class GamepadTest : public DesktopBackendFixture {
 protected:
  void SetUp() override {
    // SDL drops controller input while no window has the keyboard focus, as
    // the dummy driver's window never has.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    DesktopBackendFixture::SetUp();
    ASSERT_NE(backend_.gamepads(), nullptr);
    ASSERT_TRUE(backend_.gamepads()->ok());
  }
  void TearDown() override {
    if (joystick_) SDL_JoystickClose(joystick_);
    if (device_ >= 0) SDL_JoystickDetachVirtual(device_);
    DesktopBackendFixture::TearDown();
  }
  // A frame's input step: the backend pumps SDL and hands over what came.
  void Poll() {
    in_.BeginFrame();
    backend_.PollInput(in_);
  }
  // Plugs in a virtual controller with the standard buttons (SDL's order).
  void PlugIn() {
    device_ = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                        SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(device_, 0) << SDL_GetError();
    ASSERT_TRUE(SDL_IsGameController(device_));
    Poll();
    ASSERT_EQ(backend_.gamepads()->count(), 1);
    joystick_ = SDL_JoystickOpen(device_);  // the handle that moves the virtual buttons
    ASSERT_NE(joystick_, nullptr) << SDL_GetError();
  }
  void Button(SDL_GameControllerButton b, bool down) {
    ASSERT_EQ(SDL_JoystickSetVirtualButton(joystick_, b, down ? 1 : 0), 0) << SDL_GetError();
    Poll();
  }
  bool Down(Key k) const { return in_.down[static_cast<size_t>(k)]; }
  bool Up(Key k) const { return in_.up[static_cast<size_t>(k)]; }
  bool Held(Key k) const { return in_.held[static_cast<size_t>(k)]; }

  InputState in_;
  int device_ = -1;
  SDL_Joystick* joystick_ = nullptr;
};

TEST_F(GamepadTest, ButtonsBecomePadKeysWithTheirTime) {
  PlugIn();
  const std::pair<SDL_GameControllerButton, Key> table[] = {
      {SDL_CONTROLLER_BUTTON_A, Key::PadA},
      {SDL_CONTROLLER_BUTTON_B, Key::PadB},
      {SDL_CONTROLLER_BUTTON_X, Key::PadX},
      {SDL_CONTROLLER_BUTTON_Y, Key::PadY},
      {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, Key::PadLeftShoulder},
      {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, Key::PadRightShoulder},
      {SDL_CONTROLLER_BUTTON_DPAD_UP, Key::PadUp},
      {SDL_CONTROLLER_BUTTON_DPAD_DOWN, Key::PadDown},
      {SDL_CONTROLLER_BUTTON_DPAD_LEFT, Key::PadLeft},
      {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, Key::PadRight},
      {SDL_CONTROLLER_BUTTON_START, Key::PadStart},
      {SDL_CONTROLLER_BUTTON_BACK, Key::PadBack},
  };
  for (auto [button, key] : table) {
    SCOPED_TRACE(KeyName(key));
    Button(button, true);
    EXPECT_TRUE(Down(key));
    EXPECT_TRUE(Held(key));
    EXPECT_TRUE(in_.downTime[static_cast<size_t>(key)].has_value());  // stamped by the backend
    int others = 0;
    for (size_t i = 0; i < in_.down.size(); ++i) others += in_.down[i] && i != static_cast<size_t>(key);
    EXPECT_EQ(others, 0);
    Button(button, false);
    EXPECT_TRUE(Up(key));
    EXPECT_FALSE(Held(key));
  }
  // The guide button and the sticks are no game keys.
  Button(SDL_CONTROLLER_BUTTON_GUIDE, true);
  for (bool d : in_.down) EXPECT_FALSE(d);
}

TEST_F(GamepadTest, UnpluggingReleasesWhatWasHeldAndPluggingInAgainWorks) {
  PlugIn();
  Button(SDL_CONTROLLER_BUTTON_X, true);
  ASSERT_TRUE(Held(Key::PadX));
  SDL_JoystickClose(joystick_);
  joystick_ = nullptr;
  ASSERT_EQ(SDL_JoystickDetachVirtual(device_), 0) << SDL_GetError();
  device_ = -1;
  Poll();
  EXPECT_EQ(backend_.gamepads()->count(), 0);
  EXPECT_TRUE(Up(Key::PadX));  // no key stays down
  EXPECT_FALSE(Held(Key::PadX));
  PlugIn();
  Button(SDL_CONTROLLER_BUTTON_B, true);
  EXPECT_TRUE(Down(Key::PadB));
}

}  // namespace
}  // namespace hopsa
