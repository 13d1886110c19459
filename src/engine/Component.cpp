/*
 * Runs a component's enable switch and passes its timers, routines and removal requests on to the
 * shared World, whose scheduler keeps the pending work. The component hands itself over with each
 * invoke or routine it starts, so cancelling can pick out its own.
 */
#include "engine/Component.h"

#include "engine/GameObject.h"
#include "engine/World.h"

namespace hopsa {

Component::~Component() = default;

Transform& Component::transform() const { return gameObject_->transform; }

// Compares the effective state before and after, so a flip under an inactive object changes the
// flag without a call-back. Before Awake nothing is called either, since WakeComponent runs the
// first OnEnable itself.
void Component::SetEnabled(bool on) {
  if (enabled_ == on) return;
  bool was = isActiveAndEnabled();
  enabled_ = on;
  bool now = isActiveAndEnabled();
  if (was == now || !awoken_) return;
  if (now)
    Guarded("OnEnable", [&] { OnEnable(); });
  else
    Guarded("OnDisable", [&] { OnDisable(); });
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && gameObject_ && gameObject_->activeInHierarchy();
}

void Component::Invoke(double delay, std::function<void()> fn) {
  World::Get().scheduler().Invoke(*this, delay, std::move(fn));
}
void Component::InvokeRepeating(double delay, double interval, std::function<void()> fn) {
  World::Get().scheduler().Invoke(*this, delay, std::move(fn), interval);
}
void Component::CancelInvoke() { World::Get().scheduler().CancelInvokes(*this); }
bool Component::IsInvoking() const { return World::Get().scheduler().HasInvoke(*this); }

// A destroyed component starts nothing and gets 0 back.
uint64_t Component::StartRoutine(Routine routine) {
  if (IsDestroyed()) return 0;
  return World::Get().scheduler().StartRoutine(*this, std::move(routine));
}
void Component::StopRoutine(uint64_t id) { World::Get().scheduler().StopRoutine(id); }
void Component::StopAllRoutines() { World::Get().scheduler().StopRoutines(*this); }

void Destroy(GameObject* object) {
  if (object) World::Get().MarkDestroyed(*object);
}
void Destroy(Component* component) {
  if (component) World::Get().MarkDestroyed(*component);
}
void DontDestroyOnLoad(GameObject& object) {
  GameObject* root = &object;
  while (root->parent()) root = root->parent();
  // Only a root object can be kept; keeping a child keeps its whole tree.
  World::Get().MarkKept(*root);
}

}  // namespace hopsa
