#pragma once
#include "engine/Component.h"

namespace hopsa {

// Widens the main camera on screens narrower than 16:9 so that the full design
// width stays visible: the view keeps the width a 16:9 view of the initial
// size has and grows in height. The size is set once, when it starts.
class ResizeView : public Component {
 public:
  void Start() override;
  void Resize();

  float initialOrthographicSize() const { return initialOrtographicSize_; }

 private:
  float initialOrtographicSize_ = 0;
  float targetCameraAspect_ = 0;
};

}  // namespace hopsa
