#include "platform/sdl/DesktopBackend.h"

#include <optional>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include "engine/Audio.h"
#include "engine/Graphics.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/ui/RectTransform.h"
#include "platform/sdl/MixerAudioDevice.h"
#include "platform/sdl/SdlGamepads.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/sdl/SdlSubsystem.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/sdl/SdlX11EventTime.h"

namespace hopsa {
namespace {
std::optional<Key> KeyFor(SDL_Scancode s) {
  // Physical key positions, so W/A/S/D stay where they are on every layout.
  switch (s) {
    case SDL_SCANCODE_LEFT: return Key::Left;
    case SDL_SCANCODE_RIGHT: return Key::Right;
    case SDL_SCANCODE_UP: return Key::Up;
    case SDL_SCANCODE_DOWN: return Key::Down;
    case SDL_SCANCODE_SPACE: return Key::Space;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_RETURN2:
    case SDL_SCANCODE_KP_ENTER: return Key::Return;
    case SDL_SCANCODE_ESCAPE: return Key::Escape;
    case SDL_SCANCODE_BACKSPACE: return Key::Backspace;
    case SDL_SCANCODE_TAB: return Key::Tab;
    case SDL_SCANCODE_DELETE: return Key::Delete;
    case SDL_SCANCODE_W: return Key::W;
    case SDL_SCANCODE_A: return Key::A;
    case SDL_SCANCODE_S: return Key::S;
    case SDL_SCANCODE_D: return Key::D;
    case SDL_SCANCODE_HOME: return Key::Home;
    case SDL_SCANCODE_END: return Key::End;
    case SDL_SCANCODE_F1: return Key::F1;
    default: return std::nullopt;
  }
}
// The text of a failure to show a window because there is no display, with
// the way to play without one.
std::string NoDisplay(const std::string& why) {
  return "no display: " + why +
         ". The game needs a desktop session to open its window (DISPLAY or WAYLAND_DISPLAY). "
         "Without one, play headless: hopsa --headless --scene Level --level Tumbo:Easy --autoplay --frames 3600 "
         "--screenshot shot.png "
         "(or hopsa-sim --level Tumbo:Easy --autoplay), or run the window under xvfb-run";
}

// SDL falls back to a video driver that shows nothing when no display is
// reachable; a window there would run unseen for ever. Chosen on purpose
// (SDL_VIDEODRIVER set, as tests do) it is fine.
bool ShowsNothing(const char* driver) {
  if (!driver) return true;
  const std::string name = driver;
  if (name != "offscreen" && name != "dummy") return false;
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  return !asked || !*asked;
}
}  // namespace

DesktopBackend::DesktopBackend() = default;

DesktopBackend::~DesktopBackend() {
  Detach();
  gamepads_.reset();
  renderer_.reset();  // textures go before their renderer
  window_.reset();
  audio_.reset();
  video_.reset();
}

bool DesktopBackend::Open(const Options& options, std::string& error) {
  options_ = options;
  video_ = std::make_unique<SdlSubsystem>(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  if (!video_->ok()) {
    error = NoDisplay("SDL video could not start (" + video_->error() + ")");
    return false;
  }
  if (ShowsNothing(SDL_GetCurrentVideoDriver())) {
    error = NoDisplay(std::string("only SDL's \"") + (SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "none") +
                      "\" video driver, which shows nothing, is available");
    return false;
  }
  window_ = std::make_unique<SdlWindow>(SdlWindow::Options{options.title, options.width, options.height, options.vsync});
  if (!window_->ok()) {
    error = window_->error();
    return false;
  }
  renderer_ = std::make_unique<SdlRenderer>(window_->renderer());
  UpdateScale();
  gamepads_ = std::make_unique<SdlGamepads>();
  x11Times_ = options.serverEventTimes && x11::EnableServerTimes();
  // SDL_GetTicks() on the counter's clock: the counter is read at a tick's
  // edge, which pins the origin to the counter's precision (a wait of at
  // most 1 ms, once).
  {
    const Uint64 first = SDL_GetTicks64();
    Uint64 ticks = first;
    double at = NowSeconds();
    while ((ticks = SDL_GetTicks64()) == first && NowSeconds() - at < 0.005) {
    }
    at = NowSeconds();
    ticksOrigin_ = at - static_cast<double>(ticks) / 1000.0;
  }
  SDL_StartTextInput();
  if (options.sound) {
    audio_ = std::make_unique<MixerAudioDevice>();
    if (!audio_->ok()) Log::Warning(audio_->error() + "; the game runs without sound");
  }
  return true;
}

void DesktopBackend::Attach() {
  World::Get().SetBackend(this);
  hopsa::Audio::Device(Audio());
  if (renderer_) Canvas::SetScreenSize(renderer_->ScreenSize());
  attached_ = true;
}

void DesktopBackend::Detach() {
  if (!attached_) return;
  if (World::Get().backend() == this) World::Get().SetBackend(nullptr);
  if (hopsa::Audio::Device() == Audio()) hopsa::Audio::Device(nullptr);
  attached_ = false;
}

IRenderer* DesktopBackend::Renderer() { return renderer_.get(); }
IAudioDevice* DesktopBackend::Audio() { return audio_ && audio_->ok() ? audio_.get() : nullptr; }
bool DesktopBackend::hasVsync() const { return window_ && window_->vsync(); }
std::string DesktopBackend::rendererName() const { return window_ ? window_->rendererName() : "none"; }

void DesktopBackend::UpdateScale() {
  if (!window_ || !window_->ok()) return;
  int ww = 0, wh = 0, pw = 0, ph = 0;
  SDL_GetWindowSize(window_->window(), &ww, &wh);
  SDL_GetRendererOutputSize(window_->renderer(), &pw, &ph);
  if (ww > 0 && wh > 0 && pw > 0 && ph > 0)
    pixelScale_ = {static_cast<float>(pw) / static_cast<float>(ww), static_cast<float>(ph) / static_cast<float>(wh)};
  if (pw > 0 && ph > 0) Canvas::SetScreenSize({static_cast<float>(pw), static_cast<float>(ph)});
}

Vec2 DesktopBackend::ToPixels(float x, float y) const { return {x * pixelScale_.x, y * pixelScale_.y}; }

int DesktopBackend::FingerSlot(int64_t id, bool create) {
  for (size_t i = 0; i < fingers_.size(); ++i)
    if (fingerUsed_[i] && fingers_[i] == id) return static_cast<int>(i);
  if (!create) return -1;
  for (size_t i = 0; i < fingers_.size(); ++i)
    if (!fingerUsed_[i]) {
      fingerUsed_[i] = true;
      fingers_[i] = id;
      return static_cast<int>(i);
    }
  return -1;  // more fingers than the game follows
}

void DesktopBackend::HandleEvent(const SDL_Event& e, InputState& in, EventTime time) {
  if (gamepads_ && gamepads_->HandleEvent(e, in, time)) return;
  switch (e.type) {
    case SDL_QUIT: quit_ = true; break;
    case SDL_KEYDOWN:
      if (e.key.repeat) break;  // a held key is one press
      if (auto k = KeyFor(e.key.keysym.scancode)) in.KeyDown(*k, time);
      break;
    case SDL_KEYUP:
      if (auto k = KeyFor(e.key.keysym.scancode)) in.KeyUp(*k, time);
      break;
    case SDL_TEXTINPUT: in.TextInput(e.text.text); break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;  // touches arrive as touches
      in.MouseMove(ToPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      in.MouseMove(ToPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
      in.MouseButton(e.type == SDL_MOUSEBUTTONDOWN, time);
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      int slot = FingerSlot(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
      if (slot < 0) break;
      Vec2 size = Canvas::ScreenSize();
      Vec2 p{e.tfinger.x * size.x, e.tfinger.y * size.y};
      TouchPhase phase = e.type == SDL_FINGERDOWN ? TouchPhase::Began
                         : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                                  : TouchPhase::Moved;
      in.TouchEvent(slot, p, phase, time);
      if (e.type == SDL_FINGERUP) fingerUsed_[static_cast<size_t>(slot)] = false;
      break;
    }
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED) UpdateScale();
      // What the window shows may be gone (uncovered, restored, resized):
      // the next frame is drawn and presented even if nothing in it changed.
      if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SHOWN ||
          e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
        Graphics::Invalidate();
      break;
    default: break;
  }
}

double DesktopBackend::NowSeconds() {
  return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
}

double DesktopBackend::EventSeconds(uint32_t sdlTicks, double pumpedAt) const {
  if (sdlTicks == 0) return pumpedAt;  // not stamped by SDL (an event made by hand)
  // SDL's stamp is SDL_GetTicks() in 32 bits (it wraps after 49.7 days): it
  // is read as the nearest reading to now of the 64-bit tick count.
  const Uint64 now = SDL_GetTicks64();
  const int64_t behind = static_cast<int32_t>(static_cast<Uint32>(now) - sdlTicks);
  const double ms = static_cast<double>(static_cast<int64_t>(now) - behind);
  // The stamp is the whole millisecond the event was queued in: its middle.
  const double t = ticksOrigin_ + (ms + 0.5) / 1000.0;
  return t < pumpedAt ? t : pumpedAt;
}

namespace {
bool IsInputEvent(Uint32 type) {
  switch (type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_TEXTINPUT:
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: return true;
    default: return false;
  }
}
}  // namespace

void DesktopBackend::PumpEvents() {
  SDL_PumpEvents();
  const double pumpedAt = NowSeconds();
  // On X11 each X event comes first as a window-system event with the
  // server's time; the SDL input events made of it follow and take that time.
  std::optional<uint32_t> serverTime;
  SDL_Event batch[32];
  for (;;) {
    const int n = SDL_PeepEvents(batch, 32, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
    if (n <= 0) break;
    for (int i = 0; i < n; ++i) {
      const SDL_Event& e = batch[i];
      if (e.type == SDL_SYSWMEVENT) {
        if (x11Times_) serverTime = x11::ServerTime(e);
        continue;
      }
      double seconds = EventSeconds(e.common.timestamp, pumpedAt);
      if (serverTime && IsInputEvent(e.type)) {
        const double now = NowSeconds();
        if (auto age = x11::ServerTimeAge(*serverTime, kServerTimeLimit)) seconds = std::min(pumpedAt, now - *age);
      }
      pumped_.push_back({e, seconds});
    }
    if (n < 32) break;
  }
}

void DesktopBackend::PollInput(InputState& in) {
  PumpEvents();
  // Outside the frame loop (a test calling World::Frame itself) the clock's
  // reading is taken as now.
  const double frame = frameSeconds_ >= 0 ? frameSeconds_ : NowSeconds();
  for (const Pumped& p : pumped_) HandleEvent(p.event, in, EventTimeOnEngineClock(p.seconds, frame));
  pumped_.clear();
}

void DesktopBackend::RequestScreenshot(std::string path) {
  screenshotPath_ = std::move(path);
  wantShot_ = !screenshotPath_.empty();
}

bool DesktopBackend::SaveScreenshot(const std::string& path) {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(window_->renderer(), &w, &h);
  SdlSurfacePtr shot(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
  if (!shot || SDL_RenderReadPixels(window_->renderer(), nullptr, SDL_PIXELFORMAT_RGBA32, shot->pixels, shot->pitch) != 0) {
    Log::Error("Cannot read the frame back for " + path + ": " + SDL_GetError());
    return false;
  }
  if (IMG_SavePNG(shot.get(), path.c_str()) != 0) {
    Log::Error("Cannot save " + path + ": " + IMG_GetError());
    return false;
  }
  return true;
}

void DesktopBackend::Present() {
  if (!window_ || !window_->ok()) return;
  // The picture is read before it is shown: after presenting, the back buffer's content is undefined.
  if (screenshotPending_ && !screenshotPath_.empty()) {
    screenshotFailed_ = !SaveScreenshot(screenshotPath_);
    screenshotPending_ = false;
  }
  // Presenting may wait for the display: the events before it keep their
  // time, those during it are read right after.
  PumpEvents();
  SDL_RenderPresent(window_->renderer());
  PumpEvents();
  presented_ = true;
}

void DesktopBackend::StepFrame(bool lastFrame) {
  const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
  Uint64 start = SDL_GetPerformanceCounter();
  double dt = frames_ == 0 ? 0 : static_cast<double>(start - lastCounter_) / freq;
  lastCounter_ = start;
  // The shot is of the last frame; a quit seen while polling this frame makes it the last.
  if (wantShot_ && lastFrame) screenshotPending_ = true;
  if (wantShot_ && !lastFrame) {
    PumpEvents();
    for (const auto& p : pumped_)
      if (p.event.type == SDL_QUIT) screenshotPending_ = true;
  }
  frameSeconds_ = lastFrameSeconds_ = static_cast<double>(start) / freq;
  World::Get().Frame(dt);
  frameSeconds_ = -1;
  ++frames_;
  // Without vsync (software renderer), while minimised (presenting does
  // not wait then) or after a frame that changed nothing (and was not
  // presented) the loop sleeps out the rest of the frame, a millisecond at a
  // time with a pump after each, so that events keep their time.
  bool hidden = (SDL_GetWindowFlags(window_->window()) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0;
  if ((!hasVsync() || hidden || !presented_) && options_.fpsCap > 0) {
    const double end = static_cast<double>(start) / freq + 1.0 / options_.fpsCap;
    for (double rest = end - NowSeconds(); rest > 0.001; rest = end - NowSeconds()) {
      SDL_Delay(1);
      PumpEvents();
    }
  }
}

int DesktopBackend::Run(int maxFrames) {
  int frames = 0;
  while (!quit_ && (maxFrames <= 0 || frames < maxFrames)) {
    StepFrame(maxFrames > 0 && frames + 1 == maxFrames);
    ++frames;
  }
  wantShot_ = screenshotPending_ = false;
  return frames;
}

}  // namespace hopsa
