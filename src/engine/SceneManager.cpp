/*
 * Switches between the scenes of a build list. LoadScene only records a pending index;
 * ProcessPendingLoad later takes it and runs Perform, which clears the world, builds the scene and
 * tells the listeners. LoadSceneNow does both steps in one call. All functions share one
 * SceneState, and the build list must be set before a scene can be requested.
 */
#include "engine/SceneManager.h"

#include <map>

#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/Trace.h"
#include "engine/World.h"

namespace hopsa {
namespace {
struct SceneState {
  std::vector<SceneEntry> scenes;
  std::optional<int> pending;
  std::string activeName;
  int activeIndex = -1;
  std::map<int, SceneManager::Loaded> loaded;
  int nextId = 1;
};
SceneState& S() {
  static SceneState s;
  return s;
}

void Request(int index) {
  auto& s = S();
  // A bad index returns here and leaves an earlier pending request as it was.
  if (index < 0 || index >= static_cast<int>(s.scenes.size())) {
    Log::Error("Scene with build index " + std::to_string(index) + " is not in the build list");
    return;
  }
  // There is one slot, so of several requests before the next ProcessPendingLoad the last one
  // wins.
  s.pending = index;
  if (Trace::Enabled())
    Trace::Event("scene").Str("name", s.scenes[index].name).Int("index", index).Emit();
}

void Perform(int index) {
  auto& s = S();
  World& w = World::Get();
  w.DestroyAllExceptKept();
  // The index and name change before the build, so build code that asks for the active scene gets
  // the new one.
  s.activeIndex = index;
  s.activeName = s.scenes[index].name;
  Guarded("scene build", [&] { s.scenes[index].build(); });
  // Iterating a copy lets a callback add or remove listeners. One removed during the loop is still
  // called this time, and one added waits for the next load. The map is ordered by id, so
  // listeners run in the order they were added.
  auto callbacks = s.loaded;
  for (auto& entry : callbacks) {
    auto& cb = entry.second;  // a named reference: clang 14 lambdas cannot capture structured bindings
    Guarded("sceneLoaded", [&] { cb(s.activeName, index); });
  }
}
}  // namespace

void SceneManager::SetBuildList(std::vector<SceneEntry> scenes) { S().scenes = std::move(scenes); }
int SceneManager::SceneCount() { return static_cast<int>(S().scenes.size()); }

// If two scenes share a name, the first in the list is found.
int SceneManager::BuildIndexOf(const std::string& name) {
  auto& sc = S().scenes;
  for (size_t i = 0; i < sc.size(); ++i)
    if (sc[i].name == name) return static_cast<int>(i);
  return -1;
}

std::string SceneManager::NameOf(int index) {
  auto& sc = S().scenes;
  return index >= 0 && index < static_cast<int>(sc.size()) ? sc[index].name : std::string();
}

void SceneManager::LoadScene(const std::string& name) {
  int index = BuildIndexOf(name);
  if (index < 0) {
    Log::Error("Scene '" + name + "' is not in the build list");
    return;
  }
  Request(index);
}
void SceneManager::LoadScene(int index) { Request(index); }

void SceneManager::LoadSceneNow(const std::string& name) {
  int index = BuildIndexOf(name);
  if (index < 0) {
    Log::Error("Scene '" + name + "' is not in the build list");
    return;
  }
  LoadSceneNow(index);
}
void SceneManager::LoadSceneNow(int index) {
  Request(index);
  ProcessPendingLoad();
}

bool SceneManager::HasPendingLoad() { return S().pending.has_value(); }
std::optional<int> SceneManager::PendingIndex() { return S().pending; }

void SceneManager::ProcessPendingLoad() {
  auto& s = S();
  if (!s.pending) return;
  int index = *s.pending;
  // Cleared before the load, so that a LoadScene call made by the build or a listener stays
  // pending instead of being wiped afterwards.
  s.pending.reset();
  Perform(index);
}

const std::string& SceneManager::ActiveSceneName() { return S().activeName; }
int SceneManager::ActiveSceneIndex() { return S().activeIndex; }

int SceneManager::AddSceneLoaded(Loaded callback) {
  int id = S().nextId++;
  S().loaded.emplace(id, std::move(callback));
  return id;
}
void SceneManager::RemoveSceneLoaded(int id) { S().loaded.erase(id); }

// The build list and nextId are kept, so an id given out before the reset cannot remove a listener
// added after it.
void SceneManager::Reset() {
  auto& s = S();
  s.pending.reset();
  s.activeIndex = -1;
  s.activeName.clear();
  s.loaded.clear();
}

}  // namespace hopsa
