/*
 * Keeps the scene tree and works out world transforms from it. SetParent updates both sides of the
 * parent and child link, while activity and transforms are computed on request by walking up the
 * parents, so there is no cached value to refresh. World is told when a component is attached or
 * an object's effective activity changes.
 */
#include "engine/GameObject.h"

#include <algorithm>
#include <cmath>

#include "engine/World.h"

namespace hopsa {

GameObject::GameObject(std::string n) : name(std::move(n)) { transform.owner_ = this; }
GameObject::~GameObject() = default;

GameObject& GameObject::Create(std::string name, GameObject* parent) {
  return World::Get().CreateObject(std::move(name), parent);
}

bool GameObject::activeInHierarchy() const {
  for (const GameObject* o = this; o; o = o->parent_)
    if (!o->active_) return false;
  return true;
}

void GameObject::SetActive(bool active) {
  if (active_ == active) return;
  bool before = activeInHierarchy();
  active_ = active;
  // Under an inactive parent the flag changes silently; otherwise World gets the new state, which
  // is !before.
  if (before != activeInHierarchy()) World::Get().NotifyEnabledChanged(*this, !before);
}

void GameObject::SetParent(GameObject* parent) {
  if (parent_ == parent) return;
  for (GameObject* p = parent; p; p = p->parent_)
    if (p == this) return;  // would make a cycle
  if (parent_) {
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  }
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
}

GameObject* GameObject::FindChild(const std::string& childName) const {
  for (auto* c : children_)
    if (c->name == childName && !c->IsDestroyed()) return c;
  return nullptr;
}

void GameObject::AttachComponent(std::shared_ptr<Component> c) {
  c->gameObject_ = this;
  components_.push_back(c);
  World::Get().RegisterComponent(std::move(c));
}

void GameObject::WakeComponent(Component& c) {
  c.awoken_ = true;
  Guarded("Awake", [&] { c.Awake(); });
  // Awake may have destroyed or disabled the component, so both are checked after it.
  if (!c.IsDestroyed() && c.isActiveAndEnabled()) Guarded("OnEnable", [&] { c.OnEnable(); });
}

// ---- Transform ----

Vec3 Transform::WorldPosition() const {
  Vec3 p = localPosition;
  for (GameObject* o = owner_->parent(); o; o = o->parent()) {
    const Transform& t = o->transform;
    float rad = t.localRotationZ * 3.14159265358979f / 180.0f;
    float c = std::cos(rad), s = std::sin(rad);
    // Scale, then rotate, then translate, one ancestor at a time. A local (1, 0) under a parent at
    // (5, 0), scaled by 2 and turned 90 degrees, becomes (2, 0), (0, 2), then (5, 2).
    Vec3 scaled{p.x * t.localScale.x, p.y * t.localScale.y, p.z * t.localScale.z};
    p = Vec3{scaled.x * c - scaled.y * s, scaled.x * s + scaled.y * c, scaled.z} + t.localPosition;
  }
  return p;
}

Vec3 Transform::WorldScale() const {
  Vec3 s = localScale;
  for (GameObject* o = owner_->parent(); o; o = o->parent()) {
    s.x *= o->transform.localScale.x;
    s.y *= o->transform.localScale.y;
    s.z *= o->transform.localScale.z;
  }
  return s;
}

float Transform::WorldRotationZ() const {
  float r = localRotationZ;
  for (GameObject* o = owner_->parent(); o; o = o->parent()) r += o->transform.localRotationZ;
  return r;
}

void Transform::SetWorldPosition(Vec3 p) {
  GameObject* parent = owner_->parent();
  if (!parent) {
    localPosition = p;
    return;
  }
  // Inverse of the parent's transform (rotation, scale, translation).
  Vec3 pp = parent->transform.WorldPosition();
  Vec3 ps = parent->transform.WorldScale();
  float rad = -parent->transform.WorldRotationZ() * 3.14159265358979f / 180.0f;
  float c = std::cos(rad), s = std::sin(rad);
  // Undoes those steps in reverse. With a parent at (5, 0), scale 2, turned 90 degrees, world (5,
  // 2) gives (0, 2), then (2, 0), then (1, 0).
  Vec3 d = p - pp;
  Vec3 r{d.x * c - d.y * s, d.x * s + d.y * c, d.z};
  // An axis with zero scale yields 0 instead of a division by zero.
  localPosition = {ps.x != 0 ? r.x / ps.x : 0, ps.y != 0 ? r.y / ps.y : 0, ps.z != 0 ? r.z / ps.z : 0};
}

}  // namespace hopsa
