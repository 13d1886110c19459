// The desktop backend's event times: SDL's millisecond stamps on the
// performance counter's clock, and events taken out of SDL's queue by a pump
// inside the frame kept for the next input step (dummy video driver).
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdlib>
#include <limits>

#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Services.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "app/DesktopFixture.h"
#include "platform/sdl/DesktopBackend.h"

namespace hopsa {
namespace {

using DesktopEventTime = DesktopBackendFixture;

TEST_F(DesktopEventTime, SdlStampsLieOnTheCountersClock) {
  constexpr double kNever = std::numeric_limits<double>::infinity();
  // A stamp read now: the middle of the current millisecond, so within
  // half a millisecond (and the time between the two readings) of now.
  const Uint32 ticks = SDL_GetTicks();
  const double now = DesktopBackend::NowSeconds();
  EXPECT_NEAR(backend_.EventSeconds(ticks, kNever), now, 0.0006);
  // Never after the pump that read it; an unstamped event is at the pump.
  EXPECT_EQ(backend_.EventSeconds(ticks + 1000, now), now);
  EXPECT_EQ(backend_.EventSeconds(0, now), now);
  // 40 ms earlier, also across the wrap of SDL's 32-bit stamp (and before SDL started).
  EXPECT_NEAR(backend_.EventSeconds(ticks - 40, kNever), backend_.EventSeconds(ticks, kNever) - 0.040, 1e-6);
}

TEST_F(DesktopEventTime, EventsPumpedInsideAFrameReachTheNextInputStep) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.scancode = SDL_SCANCODE_A;
  ASSERT_EQ(SDL_PushEvent(&e), 1);
  backend_.PumpEvents();  // as around presenting and while sleeping
  EXPECT_EQ(SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT), 0);  // out of SDL's queue
  InputState in;
  backend_.PollInput(in);
  EXPECT_TRUE(in.down[static_cast<size_t>(Key::A)]);
  ASSERT_TRUE(in.downTime[static_cast<size_t>(Key::A)].has_value());
  EXPECT_LE(*in.downTime[static_cast<size_t>(Key::A)], Time::timeAsDouble);
  in.BeginFrame();
  backend_.PollInput(in);  // handed over once
  EXPECT_FALSE(in.down[static_cast<size_t>(Key::A)]);
}

}  // namespace
}  // namespace hopsa
