/*
 * Derives the main camera's orthographic size from the one read in Start, again whenever Update
 * finds an aspect other than the last one handled.
 */
#include "template/presentation/ResizeView.h"

#include "engine/Camera.h"

namespace hopsa {

void ResizeView::Start() {
  Camera* camera = Camera::main();
  if (!camera) return;
  initialOrtographicSize_ = camera->orthographicSize;
  targetCameraAspect_ = 1.7777778f;
  Resize();
}

void ResizeView::Update() {
  Camera* camera = Camera::main();
  if (camera && camera->aspect() != resizedAspect_) Resize();
}

void ResizeView::Resize() {
  Camera* camera = Camera::main();
  // Nothing to scale from until the initial size has been taken at start.
  if (!camera || targetCameraAspect_ == 0) return;
  float aspect = camera->aspect();
  resizedAspect_ = aspect;
  // With an initial size of 5, a 4:3 view gets 5 * 1.7778 / 1.3333, about 6.67.
  if (aspect < targetCameraAspect_)
    camera->orthographicSize = initialOrtographicSize_ * targetCameraAspect_ / aspect;
  else
    camera->orthographicSize = initialOrtographicSize_;
}

}  // namespace hopsa
