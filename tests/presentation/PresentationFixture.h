#pragma once
#include <gtest/gtest.h>

#include <optional>

#include "engine/Log.h"
#include "engine/Services.h"
#include "engine/World.h"
#include "engine/ui/RectTransform.h"
#include "platform/headless/HeadlessBackend.h"

namespace hopsa::test {

// A fresh world on a manual clock at 60 frames per second, 1280 x 720 screen.
class PresentationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetConsole(false);
    World::Reset();
    Services::ResetToDefaults();
    Application::SetPlatform(RuntimePlatform::Desktop);
    Canvas::SetScreenSize({1280, 720});
    backend().Attach();
    backend().SetFps(60);
  }
  void TearDown() override {
    World::Reset();
    backend().Detach();
    Application::SetPlatform(RuntimePlatform::Desktop);
    Canvas::SetScreenSize({1280, 720});
  }
  // Starts the case over with a fresh world and a fresh backend (for tables
  // of cases inside one test).
  void Restart() {
    TearDown();
    backend_.emplace();
    SetUp();
  }
  HeadlessBackend& backend() { return *backend_; }

 private:
  std::optional<HeadlessBackend> backend_{std::in_place};
};

}  // namespace hopsa::test
