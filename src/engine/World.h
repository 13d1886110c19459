#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Scheduler.h"

namespace hopsa {

class Backend;

// Owns every game object and component and runs the frame:
// input poll -> pending Starts -> Update (creation order) -> due invokes and
// waiting routines -> animators -> LateUpdate -> tweens -> sound -> draw ->
// end-of-frame destruction and scene load.
class World {
 public:
  static World& Get();
  // Destroys everything and clears routines, tweens, scenes and input; the
  // clock goes back to 0. Tests call it between cases; the apps once at start.
  static void Reset();

  GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
  void MarkDestroyed(GameObject& object);
  void MarkDestroyed(Component& component);
  void MarkKept(GameObject& root);

  // Runs one frame. `realDelta` is the real time since the last frame; the
  // clock advances by at most Time::maxDeltaTime (the very first frame does
  // not advance it).
  void Frame(double realDelta);
  // Sets the clock reading (tests and the level simulator start at a chosen time).
  void SetClock(double seconds);

  Scheduler& scheduler() { return scheduler_; }
  void SetBackend(Backend* backend) { backend_ = backend; }
  Backend* backend() const { return backend_; }

  // Lookups over every live object, in creation order.
  GameObject* Find(const std::string& name) const;
  template <class T>
  T* FindObjectOfType() const;
  template <class T>
  void FindObjectsOfType(std::vector<T*>& out) const;
  const std::vector<std::shared_ptr<GameObject>>& objects() const { return objects_; }
  const std::vector<std::shared_ptr<Component>>& components() const { return components_; }

  // Runs pending Starts now (the frame does it itself; exposed for the scene loader).
  void RunPendingStarts();
  void EndOfFrame();
  void DestroyAllExceptKept();
  void NotifyEnabledChanged(GameObject& object, bool active);

  void RegisterComponent(std::shared_ptr<Component> c);

 private:
  void DestroyNow(GameObject& object);
  void DestroyTree(GameObject& object);
  void FlushDestroyed();

  std::vector<std::shared_ptr<GameObject>> objects_;
  std::vector<std::shared_ptr<Component>> components_;
  std::vector<std::weak_ptr<Component>> pendingStart_;
  std::vector<std::weak_ptr<Component>> startBatch_;
  std::vector<GameObject*> destroyQueue_;
  std::vector<Component*> destroyComponents_;
  std::vector<GameObject*> flushObjects_;
  std::vector<Component*> flushComponents_;
  bool flushing_ = false;  // a destruction pass is running
  Scheduler scheduler_;
  Backend* backend_ = nullptr;
  uint64_t nextCreation_ = 1;
  bool firstFrame_ = true;
};

template <class T>
T* World::FindObjectOfType() const {
  for (auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyed()) return t;
  return nullptr;
}

template <class T>
void World::FindObjectsOfType(std::vector<T*>& out) const {
  for (auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyed()) out.push_back(t);
}

// Runs a call-back; an exception that escapes it is logged as an error and the
// frame goes on.
void ReportException(const char* where, const std::exception_ptr& e);
template <class F>
inline void Guarded(const char* where, F&& f) {
  try {
    f();
  } catch (...) {
    ReportException(where, std::current_exception());
  }
}

}  // namespace hopsa
