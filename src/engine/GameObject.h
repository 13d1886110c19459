#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/Transform.h"

namespace hopsa {

class Component;
class World;

// A named node of a scene: an active flag, a parent, ordered children, a
// transform and components. Created through World::CreateObject (or the
// GameObject::Create shortcut); destroyed with Destroy at the end of the frame.
class GameObject : public Object {
 public:
  GameObject(std::string name);
  ~GameObject() override;

  static GameObject& Create(std::string name, GameObject* parent = nullptr);

  std::string name;
  Transform transform;

  bool activeSelf() const { return active_; }
  bool activeInHierarchy() const;
  void SetActive(bool active);

  GameObject* parent() const { return parent_; }
  void SetParent(GameObject* parent);
  const std::vector<GameObject*>& children() const { return children_; }
  GameObject* FindChild(const std::string& childName) const;  // direct child by name

  // Adds a component. `init` runs before Awake so authored values are in place
  // when the component wakes, as a scene file would have them.
  template <class T, class Init>
  T& AddComponent(Init&& init);
  template <class T>
  T& AddComponent();

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren() const;  // this object first, then depth-first
  template <class T>
  T* GetComponentInParent() const;    // this object first, then upwards
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out) const;
  const std::vector<std::shared_ptr<Component>>& components() const { return components_; }

  bool keepAcrossLoads() const { return keep_; }
  uint64_t creationIndex() const { return creationIndex_; }

 private:
  friend class World;
  void AttachComponent(std::shared_ptr<Component> c);
  void WakeComponent(Component& c);

  bool active_ = true;
  bool keep_ = false;
  bool removed_ = false;  // handled by the end-of-frame destruction
  GameObject* parent_ = nullptr;
  std::vector<GameObject*> children_;
  std::vector<std::shared_ptr<Component>> components_;
  uint64_t creationIndex_ = 0;
};

}  // namespace hopsa

#include "engine/Component.h"

namespace hopsa {

template <class T, class Init>
T& GameObject::AddComponent(Init&& init) {
  auto c = std::make_shared<T>();
  T& ref = *c;
  AttachComponent(c);
  init(ref);
  WakeComponent(ref);
  return ref;
}

template <class T>
T& GameObject::AddComponent() {
  return AddComponent<T>([](T&) {});
}

template <class T>
T* GameObject::GetComponent() const {
  for (auto& c : components_)
    if (auto* t = ObjectCast<T>(c.get()); t && !c->IsDestroyed()) return t;
  return nullptr;
}

template <class T>
T* GameObject::GetComponentInChildren() const {
  if (auto* t = GetComponent<T>()) return t;
  for (auto* child : children_)
    if (auto* t = child->GetComponentInChildren<T>()) return t;
  return nullptr;
}

template <class T>
T* GameObject::GetComponentInParent() const {
  for (const GameObject* o = this; o; o = o->parent_)
    if (auto* t = o->GetComponent<T>()) return t;
  return nullptr;
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out) const {
  for (auto& c : components_)
    if (auto* t = ObjectCast<T>(c.get()); t && !c->IsDestroyed()) out.push_back(t);
  for (auto* child : children_) child->GetComponentsInChildren(out);
}

}  // namespace hopsa
