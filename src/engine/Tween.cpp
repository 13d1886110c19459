/*
 * Animates values over time: the factory functions at the bottom build a tween, and Tweens::Step
 * moves it forward once a frame until it ends, is killed or loses its target. Advance holds the
 * timing rules; it calls Begin to capture the start value and Apply with eased progress, and each
 * kind of tween supplies its own versions. A sequence is itself a tween whose Apply advances the
 * tweens inside it. Running and Added hold the shared references that keep tweens alive when the
 * caller stores no handle, and gStepping decides which of the two receives a new one.
 */
#include "engine/Tween.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/SpriteRenderer.h"
#include "engine/ui/UIElement.h"
#include "engine/Time.h"
#include "engine/World.h"

namespace hopsa {
namespace {
std::vector<TweenRef>& Running() {
  static std::vector<TweenRef> v;
  return v;
}
bool gStepping = false;
std::vector<TweenRef>& Added() {
  static std::vector<TweenRef> v;
  return v;
}

// Tweens are short-lived and made in play (a hop on every hit, a fade on
// every judgement). Their blocks are kept for reuse, one free list per block
// size, so making a tween in a running scene does not reach the heap. The
// lists are plain static data without a destructor, safe to use while other
// statics are torn down at exit.
struct FreeBlocks {
  size_t size;
  // The first word of a free block stores the address of the next one, so the list needs no memory
  // of its own.
  void* head;
  int count;
};
constexpr int kBlockSizes = 8;
constexpr int kMaxFreePerSize = 256;
FreeBlocks gFree[kBlockSizes];

void* TakeBlock(size_t size) {
  for (auto& f : gFree)
    if (f.size == size && f.head) {
      void* p = f.head;
      f.head = *static_cast<void**>(p);
      --f.count;
      return p;
    }
  return ::operator new(size);
}

void GiveBlock(void* p, size_t size) {
  for (auto& f : gFree) {
    // The first block of a new size claims an unused slot for good. Once all 8 slots are claimed,
    // a ninth size matches none and its blocks go back to the heap.
    if (f.size == 0) f.size = size;
    if (f.size != size) continue;
    if (f.count >= kMaxFreePerSize) break;
    *static_cast<void**>(p) = f.head;
    f.head = p;
    ++f.count;
    return;
  }
  ::operator delete(p);
}

template <class T>
struct Recycling {
  using value_type = T;
  Recycling() = default;
  // allocate_shared rebinds the allocator to its own block type, which holds the reference counts
  // and the object together, and converts through this.
  template <class U>
  Recycling(const Recycling<U>&) {}
  T* allocate(size_t n) {
    static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
    // At least a pointer in size, because GiveBlock writes the list link into the block.
    // deallocate must compute the same size or the block would land in another list.
    return static_cast<T*>(TakeBlock(std::max(n * sizeof(T), sizeof(void*))));
  }
  void deallocate(T* p, size_t n) { GiveBlock(p, std::max(n * sizeof(T), sizeof(void*))); }
  template <class U>
  bool operator==(const Recycling<U>&) const { return true; }
};

template <class T, class... Args>
std::shared_ptr<T> New(Args&&... args) {
  return std::allocate_shared<T>(Recycling<T>{}, std::forward<Args>(args)...);
}

void Add(TweenRef t) {
  t->createdFrame_ = Time::frameCount;
  if (gStepping)
    Added().push_back(std::move(t));
  else
    Running().push_back(std::move(t));
}

// Makes a tween of kind T and starts it.
template <class T, class... Args>
Tween& Start(Args&&... args) {
  auto t = New<T>(std::forward<Args>(args)...);
  // Taken before the move empties t; it stays valid while a list or a handle still holds the
  // tween.
  Tween& ref = *t;
  Add(std::move(t));
  return ref;
}

// A float tween with its target's liveness.
class FloatTween : public Tween {
 public:
  FloatTween(std::weak_ptr<Object> owner, std::function<float()> get, std::function<void(float)> set, float to, float d)
      : owner_(std::move(owner)), get_(std::move(get)), set_(std::move(set)), to_(to) {
    duration_ = d;
  }

 protected:
  void Begin() override { from_ = get_(); }
  void Apply(float t) override { set_(Lerp(from_, to_, t)); }
  bool TargetAlive() const override {
    auto o = owner_.lock();
    return o && !o->IsDestroyed();
  }

 private:
  std::weak_ptr<Object> owner_;
  std::function<float()> get_;
  std::function<void(float)> set_;
  float from_ = 0, to_;
};

class VecTween : public Tween {
 public:
  enum class What { Position, Scale };
  VecTween(GameObject& o, What w, Vec3 to, int mask, float d) : owner_(o.SharedFromThis()), what_(w), to_(to), mask_(mask) {
    duration_ = d;
  }

 protected:
  // Looks the object up afresh on each call, so the tween never keeps it alive. The owner must
  // still exist here; Advance asks TargetAlive first.
  Vec3& Value() {
    auto o = std::static_pointer_cast<GameObject>(owner_.lock());
    return what_ == What::Position ? o->transform.localPosition : o->transform.localScale;
  }
  void Begin() override { from_ = Value(); }
  void Apply(float t) override {
    Vec3& v = Value();
    Vec3 l = Lerp(from_, to_, t);
    // Bits 1, 2 and 4 select x, y and z. Mask 2 writes y alone, so a move along x can run on the
    // same object at the same time.
    if (mask_ & 1) v.x = l.x;
    if (mask_ & 2) v.y = l.y;
    if (mask_ & 4) v.z = l.z;
  }
  bool TargetAlive() const override {
    auto o = owner_.lock();
    return o && !o->IsDestroyed();
  }

 private:
  std::weak_ptr<Object> owner_;
  What what_;
  Vec3 from_, to_;
  int mask_;
};
}  // namespace

float Tween::Eval(float t) const {
  switch (ease_) {
    case Ease::Linear: return t;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
    // Two parabolas that meet at 0.5: t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
    case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
    case Ease::OutBack: {
      const float c1 = 1.70158f, c3 = c1 + 1;
      float u = t - 1;
      // Runs past the target and settles back: t = 0.5 already gives about 1.088. Results above 1
      // are intended, so setters must accept values beyond the end value.
      return 1 + c3 * u * u * u + c1 * u * u;
    }
  }
  return t;
}

void Tween::Complete() {
  if (onComplete_ && (!completeGuarded_ || !completeGuard_.expired())) onComplete_();
}

void Tween::Kill(bool complete) {
  if (!active_) return;
  // Cleared before any call-back runs, so a call-back that kills this tween again returns at once.
  active_ = false;
  if (complete) {
    if (!begun_) {
      begun_ = true;
      Begin();
    }
    // An even number of yoyo plays ends where it began: 2 plays finish at 0, 3 at 1. An endless
    // yoyo has no last play and is completed at 1.
    bool backwards = loopType_ == LoopType::Yoyo && loops_ > 0 && (loops_ % 2 == 0);
    Apply(Eval(backwards ? 0.0f : 1.0f));
    Complete();
  }
}

bool Tween::Advance(float dt) {
  if (!active_) return false;
  if (!TargetAlive()) {
    active_ = false;
    return false;
  }
  elapsed_ += dt;
  if (elapsed_ < delay_) return true;
  if (!begun_) {
    begun_ = true;
    Begin();
  }
  float local = elapsed_ - delay_;
  // One call can finish a play and enter the next. With delay 0.5, duration 1 and elapsed_ 1.7,
  // local is 1.2: the first play ends, elapsed_ becomes 0.7 and the second play is applied at t =
  // 0.2.
  for (;;) {
    // The zero-duration test also protects the division by duration_ further down.
    if (duration_ <= 0 || local >= duration_) {
      bool backwards = loopType_ == LoopType::Yoyo && (loopIndex_ % 2 == 1);
      Apply(Eval(backwards ? 0.0f : 1.0f));
      loopIndex_ += 1;
      // A negative loops_ never gets in here, so such a tween runs until it is killed or its
      // target goes.
      if (loops_ >= 0 && loopIndex_ >= loops_) {
        active_ = false;
        Complete();
        return false;
      }
      float over = duration_ > 0 ? local - duration_ : 0;
      elapsed_ = delay_ + over;
      local = over;
      if (loopType_ == LoopType::Restart) Begin();
      if (duration_ <= 0) return true;  // a zero-length loop plays once per frame
      continue;
    }
    float t = local / duration_;
    bool backwards = loopType_ == LoopType::Yoyo && (loopIndex_ % 2 == 1);
    Apply(Eval(backwards ? 1 - t : t));
    return true;
  }
}

// ---- Sequence ----

// Step lists keep their storage for the next sequence (one is made on every
// judgement). The pool is never freed: sequences may still be destroyed
// while statics are torn down at exit.
std::vector<std::vector<Sequence::Step>>& Sequence::SpareSteps() {
  static auto* spare = new std::vector<std::vector<Step>>();
  return *spare;
}

Sequence::Sequence() {
  auto& spare = SpareSteps();
  if (!spare.empty()) {
    steps_ = std::move(spare.back());
    spare.pop_back();
  }
}

Sequence::~Sequence() {
  // Releases the child tweens now but keeps the capacity, which is what the pool is for. A nested
  // sequence may hand back its own list during this call.
  steps_.clear();
  auto& spare = SpareSteps();
  if (steps_.capacity() > 0 && spare.size() < 64) spare.push_back(std::move(steps_));
}

Sequence& Sequence::Append(TweenRef t) {
  if (!t) return *this;
  t->inSequence_ = true;
  float start = duration_;
  steps_.push_back({t, start, {}, false});
  lastStart_ = start;
  // Delay, duration and loops are read here once, so set them before appending. At duration_ 2, a
  // tween with delay 0.5, duration 1 and 2 loops starts at 2 and moves the end to 4.5. An endless
  // child counts as one play.
  float total = t->delay_ + t->duration_ * std::max(1, t->loops_);
  duration_ = start + total;
  // A tween handed to a sequence is driven by it, not on its own.
  auto& run = Running();
  run.erase(std::remove(run.begin(), run.end(), t), run.end());
  auto& add = Added();
  add.erase(std::remove(add.begin(), add.end(), t), add.end());
  return *this;
}

Sequence& Sequence::Join(TweenRef t) {
  if (!t) return *this;
  t->inSequence_ = true;
  steps_.push_back({t, lastStart_, {}, false});
  float total = t->delay_ + t->duration_ * std::max(1, t->loops_);
  // Only a longer partner moves the end: beside a step covering 2 to 3, a total of 0.5 leaves
  // duration_ at 3 and a total of 1.5 makes it 3.5.
  duration_ = std::max(duration_, lastStart_ + total);
  auto& run = Running();
  run.erase(std::remove(run.begin(), run.end(), t), run.end());
  auto& add = Added();
  add.erase(std::remove(add.begin(), add.end(), t), add.end());
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  // A Join after this starts together with the pause, not after it.
  lastStart_ = duration_;
  duration_ += seconds;
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> f) {
  // Takes no time: the next Append starts at the same moment.
  steps_.push_back({nullptr, duration_, std::move(f), false});
  lastStart_ = duration_;
  return *this;
}

void Sequence::Begin() {}

void Sequence::Apply(float t) {
  // Steps run in list order, so a tween that ends at this moment applies its end value before a
  // call-back placed after it. Eval(1) is exactly 1 for every ease, which lets a step starting at
  // the very end be reached.
  float now = t * duration_;
  for (auto& s : steps_) {
    if (now < s.start) continue;
    if (s.callback) {
      if (!s.fired) {
        s.fired = true;
        s.callback();
      }
      continue;
    }
    if (!s.tween || !s.tween->active_) continue;
    float local = now - s.start;
    // The child gets only the time it has not seen yet: started at 2 with 0.3 elapsed, it advances
    // by 0.2 when now is 2.5.
    float advance = local - s.tween->elapsed_;
    if (advance > 0) s.tween->Advance(advance);
  }
}

bool Sequence::TargetAlive() const {
  // One lost target ends the whole sequence without its completion call-back. Finished children no
  // longer count, while those still waiting for their turn do.
  for (auto& s : steps_)
    if (s.tween && s.tween->active_ && !s.tween->TargetAlive()) return false;
  return true;
}

// ---- Tweens ----

Tween& Tweens::To(Object& owner, std::function<float()> get, std::function<void(float)> set, float to, float d) {
  return Start<FloatTween>(owner.SharedFromThis(), std::move(get), std::move(set), to, d);
}

Tween& Tweens::Fade(SpriteRenderer& s, float to, float d) {
  // The raw pointer does not keep the sprite alive; passing s as owner makes Advance check it
  // before either lambda is used.
  SpriteRenderer* p = &s;
  return To(s, [p] { return p->color.a; }, [p](float a) { p->color.a = a; }, to, d);
}

Tween& Tweens::Fade(UIElement& e, float to, float d) {
  UIElement* p = &e;
  return To(e, [p] { return p->color.a; }, [p](float a) { p->color.a = a; }, to, d);
}

Tween& Tweens::LocalMove(GameObject& o, Vec3 to, float d) {
  return Start<VecTween>(o, VecTween::What::Position, to, 7, d);
}
Tween& Tweens::LocalMoveX(GameObject& o, float to, float d) {
  return Start<VecTween>(o, VecTween::What::Position, Vec3{to, 0, 0}, 1, d);
}
Tween& Tweens::LocalMoveY(GameObject& o, float to, float d) {
  return Start<VecTween>(o, VecTween::What::Position, Vec3{0, to, 0}, 2, d);
}
Tween& Tweens::Scale(GameObject& o, Vec3 to, float d) {
  return Start<VecTween>(o, VecTween::What::Scale, to, 7, d);
}

SequenceRef Tweens::NewSequence() {
  auto s = New<Sequence>();
  // The sequence is already running when returned, so add its steps in the same frame: an empty
  // one has zero duration and completes at its first advance.
  Add(s);
  return s;
}

void Tweens::Step(float dt) {
  auto& run = Running();
  gStepping = true;
  for (size_t i = 0; i < run.size(); ++i) {
    // A copy, since a call-back may call KillAll and empty the list while this tween is still
    // advancing.
    TweenRef t = run[i];
    if (t->createdFrame_ == Time::frameCount) continue;
    // Catching here lets the remaining tweens advance and makes sure gStepping is reset below.
    Guarded("tween", [&] { t->Advance(dt); });
  }
  gStepping = false;
  run.erase(std::remove_if(run.begin(), run.end(), [](const TweenRef& t) { return !t->IsActive(); }), run.end());
  auto& add = Added();
  for (auto& t : add)
    if (t->IsActive() && !t->inSequence_) run.push_back(t);
  add.clear();
}

void Tweens::KillAll(bool complete) {
  // Works on copies with the real lists already empty, so a tween started by a completion
  // call-back is neither killed nor disturbs the loops.
  auto run = Running();
  auto add = Added();
  Running().clear();
  Added().clear();
  for (auto& t : run) t->Kill(complete);
  for (auto& t : add) t->Kill(complete);
}

size_t Tweens::Count() {
  size_t n = 0;
  for (auto& t : Running())
    if (t->IsActive()) ++n;
  for (auto& t : Added())
    if (t->IsActive() && !t->inSequence_) ++n;
  return n;
}

}  // namespace hopsa
