#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/Log.h"
#include "engine/Services.h"
#include "engine/World.h"
#include "platform/sdl/DesktopBackend.h"

namespace hopsa {

// A desktop backend opened without sound on SDL's dummy video driver (unless
// the run chose another), on a fresh world and fresh services.
class DesktopBackendFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    Log::SetConsole(false);
    World::Reset();
    Services::ResetToDefaults();
    DesktopBackend::Options o;
    o.sound = false;
    std::string error;
    ASSERT_TRUE(backend_.Open(o, error)) << error;
  }
  void TearDown() override { World::Reset(); }

  DesktopBackend backend_;
};

}  // namespace hopsa
