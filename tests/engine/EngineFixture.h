#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Services.h"
#include "engine/World.h"
#include "platform/headless/HeadlessBackend.h"

namespace hopsa::test {

// A fresh world on a manual clock at 60 frames per second.
class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetConsole(false);
    World::Reset();
    Services::ResetToDefaults();
    backend.Attach();
    backend.SetFps(60);
  }
  void TearDown() override {
    World::Reset();
    backend.Detach();
  }
  HeadlessBackend backend;
};

// Writes every call-back it receives into a shared journal.
struct Journal {
  std::vector<std::string> lines;
  void Add(std::string s) { lines.push_back(std::move(s)); }
};

}  // namespace hopsa::test
