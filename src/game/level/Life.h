#pragma once
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Resources.h"
#include "engine/ui/UIElement.h"

namespace hopsa {

// One life icon: `ok` while the life is left, `ko` once lost.
class Life : public Component {
  HOPSA_TYPE(Life, Component)
 public:
  const Sprite* ok = nullptr;  // authored
  const Sprite* ko = nullptr;  // authored
  Ref<Image> image;

  void Set(bool active);
  void Awake() override;
};

}  // namespace hopsa
