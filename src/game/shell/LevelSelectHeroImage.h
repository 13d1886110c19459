#pragma once
#include "engine/Component.h"
#include "engine/Ref.h"

namespace hopsa {

class GameObject;

// The hero's picture on a card: pressing it lets the hero introduce itself.
class LevelSelectHeroImage : public Component {
 public:
  Ref<GameObject> character;  // authored: the object with the card's Character

  bool HandlesPointer() const override { return true; }
  void OnPointerDown(const PointerEvent&) override;
};

}  // namespace hopsa
