#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Scheduler.h"

namespace hopsa {

class Backend;
class InputScript;

// Owns every game object and component and runs the frame.
//
// THE FRAME (World::Frame; this list is the one place that states it)
//   0. Clock      Time::time advances by the real time since the last frame,
//                 at most Time::maxDeltaTime, times Time::timeScale (the very
//                 first frame does not advance it); Time::frameCount += 1.
//   1. Input      the backend's events (and its input script) into this
//                 frame's key/mouse/touch edges.
//   2. HTTP       finished transfers reach their call-backs (a routine
//                 awaiting one resumes in step 5 of this frame).
//   3. Pointer    UI first, then sprite colliders: down/up/click/drag.
//   4. Starts     every component added since the last pass that is active
//                 and enabled gets Start (inactive ones keep waiting).
//   5. Update     each started, enabled, active component, in creation order.
//   6. Routines   due invokes and waiting routines, in the order started.
//   7. Animators  frame advance of every animator.
//   8. LateUpdate as Update.
//   9. Tweens     every running tween advances; completions call back.
//  10. Sound      delayed plays that are due start.
//  11. Draw       cameras, sprites and canvases into the backend's renderer;
//                 the backend presents the picture.
//  12. End        objects marked for destruction leave with their children,
//                 components too, each after its OnDestroy; then
//                 a scene load asked for this frame happens: everything not kept
//                 is destroyed, the new scene is built, scene-loaded call-backs
//                 run; its components Start in step 4 of the next frame.
//
// OUTSIDE THE FRAME ORDER (at the moment the cause happens)
//   - Awake, then OnEnable if the component is active and enabled, run when
//     the component is added (inside AddComponent, so inside a scene build).
//   - OnEnable / OnDisable run when SetActive or SetEnabled changes whether a
//     started-or-awoken component is active and enabled. Destruction runs
//     OnDestroy only (no OnDisable).
//   - A component that destroys itself in Awake never gets Start or Update;
//     its OnDestroy still runs in step 12.
//
// The loop around Frame belongs to the executable (a `while` on the desktop,
// the stepped manual clock headless, the browser's animation-frame call-back).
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
  // The backend's input script; null when there is no backend or it replays none.
  InputScript* inputScript() const;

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
    if (auto* t = ObjectCast<T>(c.get()); t && !c->IsDestroyed()) return t;
  return nullptr;
}

template <class T>
void World::FindObjectsOfType(std::vector<T*>& out) const {
  for (auto& c : components_)
    if (auto* t = ObjectCast<T>(c.get()); t && !c->IsDestroyed()) out.push_back(t);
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
