/*
 * Runs the frame over two lists that grow at the end as objects and components are created.
 * Destroying only sets flags and fills queues; FlushDestroyed alone takes entries out of the
 * lists. Flags on a component (awoken_, started_, destroyed_, gone_) decide which call-backs it
 * still gets, and a new one waits in pendingStart_ until RunPendingStarts reaches it. Component
 * call-backs run through Guarded, so one that throws costs its own call and not the frame.
 */
#include "engine/World.h"

#include <algorithm>
#include <exception>

#include "engine/Animator.h"
#include "engine/Audio.h"
#include "engine/Backend.h"
#include "engine/Graphics.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/Services.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "engine/ui/EventSystem.h"

namespace hopsa {

World& World::Get() {
  static World w;
  return w;
}

// Two destruction passes: the first spares kept roots, the second takes them once their flag is
// cleared. The scheduler, pending starts and tweens are emptied afterwards, which also drops
// whatever an OnDestroy has just added to them.
void World::Reset() {
  World& w = Get();
  w.DestroyAllExceptKept();
  for (auto& o : w.objects_) o->keep_ = false;
  w.DestroyAllExceptKept();
  w.scheduler_.Clear();
  w.pendingStart_.clear();
  Tweens::KillAll(false);
  SceneManager::Reset();
  Input::Reset();
  EventSystem::Reset();
  Audio::Reset();
  Graphics::Invalidate();
  Time::time = 0;
  Time::timeAsDouble = 0;
  Time::deltaTime = 0;
  Time::unscaledDeltaTime = 0;
  Time::timeScale = 1;
  Time::frameCount = 0;
  w.firstFrame_ = true;
}

void ReportException(const char* where, const std::exception_ptr& e) {
  try {
    // An exception_ptr gives no access to its message, so it is thrown again here to be sorted by
    // type.
    std::rethrow_exception(e);
  } catch (const std::exception& ex) {
    Log::Error(std::string("Exception in ") + where + ": " + ex.what());
  } catch (...) {
    Log::Error(std::string("Exception in ") + where + ": unknown");
  }
}

GameObject& World::CreateObject(std::string name, GameObject* parent) {
  auto o = std::make_shared<GameObject>(std::move(name));
  o->creationIndex_ = nextCreation_++;
  // The reference is taken before the pointer is moved from; it stays valid when objects_
  // reallocates, since the object itself does not move.
  GameObject& ref = *o;
  objects_.push_back(std::move(o));
  if (parent) ref.SetParent(parent);
  return ref;
}

void World::RegisterComponent(std::shared_ptr<Component> c) {
  // Copied into the weak list first: after the move below, c is empty.
  pendingStart_.push_back(c);
  components_.push_back(std::move(c));
}

void World::MarkKept(GameObject& root) { root.keep_ = true; }

// Parents are queued before their children, so their OnDestroy runs first. The components are
// flagged but not queued; FlushDestroyed reaches them through their object.
void World::MarkDestroyed(GameObject& object) {
  if (object.destroyed_) return;
  // The whole tree goes; it stays readable until the end of the frame.
  object.destroyed_ = true;
  for (auto& c : object.components_) c->destroyed_ = true;
  destroyQueue_.push_back(&object);
  for (auto* child : object.children_) MarkDestroyed(*child);
}

void World::MarkDestroyed(Component& component) {
  if (component.destroyed_) return;
  component.destroyed_ = true;
  destroyComponents_.push_back(&component);
}

void World::NotifyEnabledChanged(GameObject& object, bool active) {
  for (auto& c : object.components_) {
    // A component that has not had its Awake is skipped here.
    if (!c->awoken_ || c->destroyed_ || !c->enabled_) continue;
    if (active)
      Guarded("OnEnable", [&] { c->OnEnable(); });
    else
      Guarded("OnDisable", [&] { c->OnDisable(); });
  }
  for (auto* child : object.children_)
    if (child->active_) NotifyEnabledChanged(*child, active);
}

void World::SetClock(double seconds) {
  // Frame derives the float from the double, so both must be set. The first frame adds 0: after
  // SetClock(5) it still reads 5.
  Time::timeAsDouble = seconds;
  Time::time = static_cast<float>(seconds);
}

// Iterates over a swapped-out batch, so a component added by a Start goes into pendingStart_ and
// waits for the next pass without disturbing this loop.
void World::RunPendingStarts() {
  // Components that are not active yet keep waiting for their Start.
  startBatch_.swap(pendingStart_);
  pendingStart_.clear();
  for (auto& weak : startBatch_) {
    auto c = weak.lock();
    if (!c || c->destroyed_) continue;
    if (!c->isActiveAndEnabled()) {
      pendingStart_.push_back(c);
      continue;
    }
    // Set before the call: a component whose Start throws still counts as started and gets Update.
    c->started_ = true;
    Guarded("Start", [&] { c->Start(); });
  }
  startBatch_.clear();
}

void World::Frame(double realDelta) {
  if (firstFrame_) {
    realDelta = 0;
    firstFrame_ = false;
  }
  // A stall of 2 s gives dt = 1/3; with timeScale 0.5 the game clock moves 1/6 s. A negative delta
  // counts as 0.
  double dt = std::min(std::max(realDelta, 0.0), Time::maxDeltaTime);
  double scaled = dt * Time::timeScale;
  Time::unscaledDeltaTime = static_cast<float>(dt);
  Time::deltaTime = static_cast<float>(scaled);
  Time::timeAsDouble += scaled;
  Time::time = static_cast<float>(Time::timeAsDouble);
  Time::frameCount += 1;

  Input::BeginFrame();
  if (backend_) backend_->PollInput(Input::State());
  Audio::Device(backend_ ? backend_->Audio() : nullptr);
  Guarded("HTTP poll", [] { Services::Http().Poll(); });
  EventSystem::Process();

  RunPendingStarts();

  // The count is fixed and entries are reached by index because an Update may add components and
  // reallocate the list.
  const size_t n = components_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = components_[i].get();
    if (!c->started_ || c->destroyed_ || !c->enabled_ || !c->gameObject_->activeInHierarchy()) continue;
    Guarded("Update", [&] { c->Update(); });
  }

  scheduler_.Step();
  Animators::Step(Time::deltaTime);

  const size_t m = components_.size();
  for (size_t i = 0; i < m; ++i) {
    Component* c = components_[i].get();
    if (!c->started_ || c->destroyed_ || !c->enabled_ || !c->gameObject_->activeInHierarchy()) continue;
    Guarded("LateUpdate", [&] { c->LateUpdate(); });
  }

  Tweens::Step(Time::deltaTime);
  Audio::Step();

  if (backend_) {
    // A frame that draws what is on the screen already is not presented again.
    IRenderer* r = backend_->Renderer();
    if (backend_->WantsFullFrame()) Graphics::Invalidate();
    // Without a renderer there is nothing to compare, so the backend presents every frame.
    if (!r || Graphics::Draw(*r))
      backend_->Present();
    else
      backend_->Unchanged();
  }
  EndOfFrame();
}

void World::EndOfFrame() {
  FlushDestroyed();
  SceneManager::ProcessPendingLoad();
}

void World::DestroyAllExceptKept() {
  // Marking only queues, so objects_ does not change during the loop.
  for (auto& o : objects_)
    if (!o->parent_ && !o->keep_) MarkDestroyed(*o);
  FlushDestroyed();
}

void World::FlushDestroyed() {
  // An OnDestroy that destroys more (even a whole scene) only queues it: the
  // pass running works on the scratch lists and picks the rest up below.
  if (flushing_) return;
  flushing_ = true;
  // OnDestroy may destroy more objects; loop until the queues stay empty.
  while (!destroyQueue_.empty() || !destroyComponents_.empty()) {
    // Work on scratch lists (their capacity is kept) so that frames which
    // remove objects do not allocate.
    std::vector<GameObject*>& objs = flushObjects_;
    std::vector<Component*>& comps = flushComponents_;
    objs.swap(destroyQueue_);
    comps.swap(destroyComponents_);
    for (Component* c : comps) {
      // gone_ keeps OnDestroy to one call when a component was destroyed by itself and then again
      // with its object in the same frame.
      if (c->awoken_ && !c->gone_) Guarded("OnDestroy", [&] { c->OnDestroy(); });
      c->gone_ = true;
      // Tasks hold a plain pointer to their owner, so they must go before the component is freed.
      scheduler_.RemoveOwner(*c);
    }
    for (GameObject* o : objs)
      for (auto& c : o->components_) {
        if (c->awoken_ && !c->gone_) Guarded("OnDestroy", [&] { c->OnDestroy(); });
      c->gone_ = true;
        scheduler_.RemoveOwner(*c);
      }
    for (Component* c : comps) {
      // The object may live on, so its own list must drop the component too.
      auto& list = c->gameObject_->components_;
      list.erase(std::remove_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; }), list.end());
    }
    for (GameObject* o : objs) {
      // Only a parent that stays needs its child list mended.
      if (o->parent_ && !o->parent_->destroyed_) {
        auto& sib = o->parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), o), sib.end());
      }
    }
    // Remove only what this pass handled: objects destroyed by an OnDestroy
    // above are queued for the next pass and must stay alive until then.
    components_.erase(std::remove_if(components_.begin(), components_.end(),
                                     [](const std::shared_ptr<Component>& c) { return c->gone_; }),
                      components_.end());
    for (GameObject* o : objs) o->removed_ = true;
    objects_.erase(std::remove_if(objects_.begin(), objects_.end(),
                                  [](const std::shared_ptr<GameObject>& o) { return o->removed_; }),
                   objects_.end());
    // Must be emptied: the next swap hands these lists back as the queues, and leftover pointers
    // would be handled again after their objects were freed.
    objs.clear();
    comps.clear();
  }
  flushing_ = false;
}

InputScript* World::inputScript() const { return backend_ ? backend_->Script() : nullptr; }

// Objects under an inactive parent are passed over too; among equal names the one created first
// wins.
GameObject* World::Find(const std::string& name) const {
  for (auto& o : objects_)
    if (o->name == name && !o->destroyed_ && o->activeInHierarchy()) return o.get();
  return nullptr;
}

}  // namespace hopsa
