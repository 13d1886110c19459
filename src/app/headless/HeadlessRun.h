#pragma once
#include <memory>
#include <optional>
#include <string>

#include "platform/headless/HeadlessBackend.h"

namespace hopsa {

class OffscreenRenderer;

// A headless run composed from its pieces: the headless backend (manual
// clock, input script, recorded sound) and, when a picture is wanted, the
// SDL backend's offscreen renderer (1280x720, software drawing).
class HeadlessRun {
 public:
  static constexpr int kWidth = 1280, kHeight = 720;

  // `drawn`: frames are drawn offscreen (for a screenshot, or to cost what
  // drawing costs) into a picture of `width` x `height`.
  HeadlessRun(bool drawn, double fps, int width = kWidth, int height = kHeight);
  ~HeadlessRun();

  HeadlessBackend& backend() { return backend_; }
  // The loop owner of a headless run: `frames` steps of the manual clock.
  void StepFrames(int frames) { backend_.StepFrames(frames); }
  // Saves the last frame drawn; false (with nothing written) when frames are not drawn or the file fails.
  bool SavePicture(const std::string& path) const;

 private:
  HeadlessBackend backend_;
  OffscreenRenderer* picture_ = nullptr;  // owned by the backend
};

}  // namespace hopsa
