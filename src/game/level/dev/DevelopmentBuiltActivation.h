#pragma once
#include "engine/Component.h"

namespace hopsa {

// Keeps its object visible only in development builds.
class DevelopmentBuiltActivation : public Component {
  HOPSA_TYPE(DevelopmentBuiltActivation, Component)
 public:
  void Start() override;
};

}  // namespace hopsa
