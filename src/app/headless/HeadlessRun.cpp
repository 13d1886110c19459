/*
 * Sets up a headless backend, with an offscreen renderer when drawing is wanted, and keeps it
 * attached for the object's lifetime.
 */
#include "app/headless/HeadlessRun.h"

#include "platform/sdl/OffscreenRenderer.h"

namespace hopsa {

HeadlessRun::HeadlessRun(bool drawn, double fps, int width, int height) {
  if (drawn) {
    auto offscreen = std::make_unique<OffscreenRenderer>(width, height);
    // Kept before the move, which leaves `offscreen` null.
    picture_ = offscreen.get();
    backend_.SetRenderer(std::move(offscreen));
    backend_.SetRendererResize([picture = picture_](int w, int h) { picture->Resize(w, h); });
  }
  backend_.SetFps(fps);
  backend_.Attach();
}

HeadlessRun::~HeadlessRun() { backend_.Detach(); }

bool HeadlessRun::SavePicture(const std::string& path) const { return picture_ && picture_->SavePng(path); }

}  // namespace hopsa
