#pragma once
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Dropdown.h"

namespace hopsa {

// Development panel: a list of the heroes; picking one dresses the running
// figure as that hero at once. The level, the machine and the saved progress
// stay as they are.
class DEVHeroDropdown : public Component {
 public:
  Ref<Dropdown> dropdown;  // the list control on this object

  // Bound to the list's value change.
  void ValueChanged(int index);

  void Awake() override;
  void Start() override;
  void LateUpdate() override;
};

}  // namespace hopsa
