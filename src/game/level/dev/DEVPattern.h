#pragma once
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "game/level/PatternSO.h"

namespace hopsa {

// Development panel: a hand-made pattern. Two rows of toggles, one toggle per
// machine tick in tick order; every change hands the machine a new pattern.
class DEVPattern : public Component {
  HOPSA_TYPE(DEVPattern, Component)
 public:
  // Authored: the rows' parents; each child carries one Toggle.
  Ref<GameObject> high;
  Ref<GameObject> low;

  BoolArray highPattern = NewBoolArray(0);
  BoolArray lowPattern = NewBoolArray(0);

  // Reads both rows and gives the machine the resulting pattern.
  void SetPattern();
  // Bound to every toggle of both rows.
  void OnChange(bool on);

  void Start() override;
};

}  // namespace hopsa
