#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"

namespace hopsa {

class GameObject;
class SpriteRenderer;
class UIElement;

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, OutBack };
enum class LoopType { Restart, Yoyo };

// A running animation of one value (or a sequence of them). Tweens belong to
// the object they animate: when it leaves the world the tween is dropped.
class Tween : public std::enable_shared_from_this<Tween> {
 public:
  virtual ~Tween() = default;
  Tween& SetDelay(float seconds) { delay_ = seconds; return *this; }
  // loops: total plays (-1 = forever); Yoyo plays every second loop backwards.
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart) { loops_ = loops; loopType_ = type; return *this; }
  Tween& SetEase(Ease e) { ease_ = e; return *this; }
  Tween& OnComplete(std::function<void()> f) {
    onComplete_ = std::move(f);
    completeGuard_.reset();
    completeGuarded_ = false;
    return *this;
  }
  // A call-back that runs only while `receiver` is alive: once it has left
  // the world the tween completes silently. A `[this]` lambda fits the
  // function's own small buffer, so this allocates nothing (a frame that
  // starts a tween stays allocation-free).
  Tween& OnComplete(Object& receiver, std::function<void()> f) {
    onComplete_ = std::move(f);
    completeGuard_ = receiver.weak_from_this();
    completeGuarded_ = true;
    return *this;
  }
  void Kill(bool complete = false);
  bool IsActive() const { return active_; }
  float Duration() const { return duration_; }

  // Advances by dt; returns false once finished or killed.
  bool Advance(float dt);
  int createdFrame_ = -1;  // not advanced by the frame that created it

 protected:
  friend class Sequence;
  friend class Tweens;
  virtual void Begin() {}            // captures the start value after the delay
  virtual void Apply(float t) {}     // t in 0..1, eased
  virtual bool TargetAlive() const { return true; }
  float Eval(float t) const;
  void Complete();

  float duration_ = 0;
  float delay_ = 0;
  int loops_ = 1;
  LoopType loopType_ = LoopType::Restart;
  Ease ease_ = Ease::Linear;
  std::function<void()> onComplete_;
  std::weak_ptr<Object> completeGuard_;  // the receiver of a guarded call-back
  bool completeGuarded_ = false;         // an expired guard and no guard look alike
  float elapsed_ = 0;
  bool begun_ = false;
  bool active_ = true;
  bool inSequence_ = false;
  int loopIndex_ = 0;
};

using TweenRef = std::shared_ptr<Tween>;

// Tweens played one after another (Append), or alongside the previous step (Join).
class Sequence : public Tween {
 public:
  Sequence();
  ~Sequence() override;
  Sequence& Append(TweenRef t);
  Sequence& Join(TweenRef t);
  Sequence& AppendInterval(float seconds);
  Sequence& AppendCallback(std::function<void()> f);

 protected:
  void Begin() override;
  void Apply(float t) override;
  bool TargetAlive() const override;

 private:
  struct Step {
    TweenRef tween;  // may be null for a callback or interval
    float start = 0;
    std::function<void()> callback;
    bool fired = false;
  };
  static std::vector<std::vector<Step>>& SpareSteps();
  std::vector<Step> steps_;
  float lastStart_ = 0;
};

using SequenceRef = std::shared_ptr<Sequence>;

// Creating, running and stopping tweens.
class Tweens {
 public:
  // Alpha of a sprite, UI image or text label.
  static Tween& Fade(SpriteRenderer& target, float to, float duration);
  static Tween& Fade(UIElement& target, float to, float duration);
  static Tween& LocalMove(GameObject& target, Vec3 to, float duration);
  static Tween& LocalMoveX(GameObject& target, float to, float duration);
  static Tween& LocalMoveY(GameObject& target, float to, float duration);
  static Tween& Scale(GameObject& target, Vec3 to, float duration);
  // Any float through a getter and setter, alive while `owner` is.
  static Tween& To(Object& owner, std::function<float()> get, std::function<void(float)> set, float to, float duration);
  static SequenceRef NewSequence();
  static TweenRef Handle(Tween& t) { return t.shared_from_this(); }

  static void Step(float dt);
  // Stops every running tween; with `complete` their end values and call-backs apply.
  static void KillAll(bool complete = false);
  static size_t Count();
};

}  // namespace hopsa
