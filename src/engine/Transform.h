#pragma once
#include "engine/Math.h"

namespace hopsa {

class GameObject;

// Position, z rotation (degrees) and scale of a game object relative to its parent.
class Transform {
 public:
  Vec3 localPosition{};
  float localRotationZ = 0;
  Vec3 localScale{1, 1, 1};

  Vec3 WorldPosition() const;
  Vec3 WorldScale() const;
  float WorldRotationZ() const;
  void SetWorldPosition(Vec3 p);

  GameObject& gameObject() const { return *owner_; }

 private:
  friend class GameObject;
  GameObject* owner_ = nullptr;
};

}  // namespace hopsa
