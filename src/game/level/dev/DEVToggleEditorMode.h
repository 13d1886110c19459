#pragma once
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/ui/Toggle.h"

namespace hopsa {

// Development panel: the switch for pattern editor mode, in which the machine
// sounds every tact, generates no pattern and no miss costs a life.
class DEVToggleEditorMode : public Component {
 public:
  // Authored: the machine's object; without it the level's machine is used.
  Ref<GameObject> machine;
  Ref<Toggle> toggle;  // on this object

  // Bound to the toggle: the machine's mode follows the toggle's state.
  void SetMode(bool on);

  void Awake() override;
};

}  // namespace hopsa
