#pragma once
#include "engine/Component.h"

namespace hopsa {

// Widens the main camera on screens narrower than 16:9 so that the full design
// width stays visible: the view keeps the width a 16:9 view of the initial
// size has and grows in height. The initial size is the camera's when this
// starts; the view follows every later change of the screen's shape (a window
// resized, a phone turned round) in the frame that sees it, before anything
// is drawn at the new shape.
class ResizeView : public Component {
 public:
  void Start() override;
  void Update() override;
  void Resize();

  float initialOrthographicSize() const { return initialOrtographicSize_; }

 private:
  float initialOrtographicSize_ = 0;
  float targetCameraAspect_ = 0;
  float resizedAspect_ = 0;  // the camera's aspect at the last Resize
};

}  // namespace hopsa
