#include "platform/web/WebBackend.h"

#include "engine/Audio.h"
#include "engine/Input.h"
#include "engine/World.h"
#include "engine/ui/RectTransform.h"
#include "platform/web/WebJs.h"

namespace hopsa {
namespace {
// Input event kinds written by hopsa_web_poll_events.
enum EventKind {
  kKeyDown = 1, kKeyUp, kMouseMove, kMouseDown, kMouseUp,
  kTouchStart, kTouchMove, kTouchEnd, kTouchCancel
};
constexpr double kNominalFrame = 1.0 / 60;
}  // namespace

WebBackend::WebBackend() { script_.SetFrameStep(kNominalFrame); }
WebBackend::~WebBackend() { Detach(); }

void WebBackend::Open() {
  hopsa_web_init();
  // A phone's or tablet's page shows the touch hints before its first tap.
  Input::SetPrimaryPointerCoarse(hopsa_web_coarse_pointer() != 0);
  renderer_.Resize();
  hiddenSerial_ = hopsa_web_hidden_serial();
}

void WebBackend::Attach() {
  World::Get().SetBackend(this);
  hopsa::Audio::Device(Audio());
  Canvas::SetScreenSize(renderer_.ScreenSize());
  attached_ = true;
}

void WebBackend::Detach() {
  if (!attached_) return;
  if (World::Get().backend() == this) World::Get().SetBackend(nullptr);
  if (hopsa::Audio::Device() == Audio()) hopsa::Audio::Device(nullptr);
  attached_ = false;
}

IAudioDevice* WebBackend::Audio() { return audio_.ok() ? &audio_ : nullptr; }

// Event times: a DOM event's timeStamp is on performance.now()'s clock (ms,
// the page's time origin), as is the animation frame's time that set this
// frame's clock step (document.timeline.currentTime, else performance.now()).
// An event's engine time is this frame's time less how long before the frame's
// reading it happened (EventTimeOnEngineClock), so a key pressed between two
// animation frames is judged when it was pressed; browsers coarsen timeStamp
// (to 0.1 ms, or 1 ms and more with anti-fingerprinting), and that is the
// error, besides the browser's own delay in stamping.
void WebBackend::PollInput(InputState& in) {
  if (renderer_.Resize()) Canvas::SetScreenSize(renderer_.ScreenSize());
  const double frameSeconds = (haveFrame_ ? frameTime_ : hopsa_web_frame_time()) / 1000.0;
  const int max = static_cast<int>(events_.size() / 5);
  for (;;) {
    const int n = hopsa_web_poll_events(events_.data(), max);
    for (int i = 0; i < n; ++i) {
      const double* e = &events_[static_cast<size_t>(i) * 5];
      const int kind = static_cast<int>(e[0]);
      const Vec2 p{static_cast<float>(e[1]), static_cast<float>(e[2])};
      lastEventTime_ = e[4];
      // A page without event stamps (0) gets the frame's time.
      const EventTime time = e[4] > 0 ? EventTime(EventTimeOnEngineClock(e[4] / 1000.0, frameSeconds)) : std::nullopt;
      switch (kind) {
        case kKeyDown:
        case kKeyUp: {
          const int k = static_cast<int>(e[1]);
          if (k < 0 || k >= static_cast<int>(Key::Count)) break;
          if (kind == kKeyDown)
            in.KeyDown(static_cast<Key>(k), time);
          else
            in.KeyUp(static_cast<Key>(k), time);
          break;
        }
        case kMouseMove: in.MouseMove(p); break;
        case kMouseDown:
        case kMouseUp:
          in.MouseMove(p);
          in.MouseButton(kind == kMouseDown, time);
          break;
        case kTouchStart:
        case kTouchMove:
        case kTouchEnd:
        case kTouchCancel: {
          const TouchPhase phase = kind == kTouchStart  ? TouchPhase::Began
                                   : kind == kTouchMove ? TouchPhase::Moved
                                   : kind == kTouchEnd  ? TouchPhase::Ended
                                                        : TouchPhase::Canceled;
          in.TouchEvent(static_cast<int>(e[1]), {static_cast<float>(e[2]), static_cast<float>(e[3])}, phase, time);
          break;
        }
        default: break;
      }
    }
    if (n < max) break;
  }
  if (char* text = hopsa_web_take_text()) in.TextInput(web::TakeJsString(text));
  script_.Replay(in);
  if (bridge_) bridge_->Pump();
}

void WebBackend::StepFrame() {
  const double now = hopsa_web_frame_time();
  const int serial = hopsa_web_hidden_serial();
  double dt = 0;
  if (haveFrame_) dt = (now - frameTime_) / 1000.0;
  if (serial != hiddenSerial_) {
    // The tab was hidden (no animation frames): that time is not game time.
    hiddenSerial_ = serial;
    dt = haveFrame_ ? kNominalFrame : 0;
  }
  if (dt < 0) dt = 0;
  frameTime_ = now;
  haveFrame_ = true;
  World::Get().Frame(dt);
}

}  // namespace hopsa
