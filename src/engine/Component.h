#pragma once
#include <cstdint>
#include <functional>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

namespace hopsa {

class GameObject;
class Transform;

// What a pointer (mouse or touch) did, in screen pixels (origin top-left).
struct PointerEvent {
  int pointerId = 0;  // -1 mouse, otherwise touch finger id
  Vec2 position;
  Vec2 pressPosition;
  Vec2 delta;
};

// Base of every behaviour on a game object. When each call-back runs is
// written once, in the frame list at the top of engine/World.h. A class that
// GetComponent<T> or the world's searches look for declares its type first in
// its body, HOPSA_TYPE(T, Base) (engine/TypeId.h); one that does not is still
// found as its declared bases.
class Component : public Object {
  HOPSA_TYPE(Component, Object)
 public:
  ~Component() override;

  virtual void Awake() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDestroy() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}

  // Pointer events reach the topmost interactable thing under the pointer.
  virtual bool HandlesPointer() const { return false; }
  virtual void OnPointerDown(const PointerEvent&) {}
  virtual void OnPointerUp(const PointerEvent&) {}
  virtual void OnPointerClick(const PointerEvent&) {}
  virtual void OnDrag(const PointerEvent&) {}

  GameObject& gameObject() const { return *gameObject_; }
  Transform& transform() const;
  bool enabled() const { return enabled_; }
  void SetEnabled(bool on);
  // Enabled and on an object that is active in the hierarchy.
  bool isActiveAndEnabled() const;

  // Calls `fn` after `delay` seconds (a routine that waits, then calls).
  void Invoke(double delay, std::function<void()> fn);
  void InvokeRepeating(double delay, double interval, std::function<void()> fn);
  void CancelInvoke();   // every pending invoke of this component
  bool IsInvoking() const;
  uint64_t StartRoutine(Routine routine);
  void StopRoutine(uint64_t id);
  void StopAllRoutines();

  bool started() const { return started_; }

 private:
  friend class GameObject;
  friend class World;
  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool gone_ = false;  // OnDestroy has run
};

// A component that also carries `Marker`, a class outside the object tree
// that ObjectCast<Marker> finds (markers declare HOPSA_TYPE_MARK).
template <class Marker>
class MarkedComponent : public Component, public Marker {
 public:
  using TypeSelf = MarkedComponent;
  void* CastTo(TypeId id) override {
    return id == TypeIdOf<Marker>() ? static_cast<void*>(static_cast<Marker*>(this)) : Component::CastTo(id);
  }
};

// Marks an object or component for removal at the end of the frame.
void Destroy(GameObject* object);
void Destroy(Component* component);
inline void Destroy(GameObject& object) { Destroy(&object); }
// Keeps a root object (and its children) across scene loads.
void DontDestroyOnLoad(GameObject& object);

}  // namespace hopsa
