#pragma once
// Shared set-up for the development panel tests: a headless backend on a
// manual clock, a canvas, and a machine that holds values but does not run
// (its component is disabled, so it never starts a level).
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Services.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/ui/RectTransform.h"
#include "game/level/Machine.h"
#include "platform/headless/HeadlessBackend.h"

namespace hopsa::test {

class DevPanelFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    World::Reset();
    Services::ResetToDefaults();
    Log::SetConsole(false);
    wasDevelopment_ = Application::isDevelopmentBuild();
    Application::SetDevelopmentBuild(true);
    backend.SetFps(10);
    backend.Attach();
    Canvas::SetScreenSize({1280, 720});
    canvas = &GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
  }
  void TearDown() override {
    World::Reset();
    Application::SetDevelopmentBuild(wasDevelopment_);
  }

  Machine& MakeIdleMachine() {
    GameObject& o = GameObject::Create("Machine");
    Machine& m = o.AddComponent<Machine>();
    m.SetEnabled(false);
    return m;
  }

  // A named object anywhere under `root`, depth first.
  static GameObject* Find(GameObject& root, const std::string& name) {
    if (root.name == name) return &root;
    for (GameObject* c : root.children())
      if (GameObject* hit = Find(*c, name)) return hit;
    return nullptr;
  }
  template <class T>
  static T& Part(GameObject& root, const std::string& name) {
    GameObject* o = Find(root, name);
    if (!o) throw std::runtime_error("no object " + name);
    T* t = o->GetComponent<T>();
    if (!t) throw std::runtime_error("no such component on " + name);
    return *t;
  }

  HeadlessBackend backend;
  GameObject* canvas = nullptr;

 private:
  bool wasDevelopment_ = false;
};

}  // namespace hopsa::test
