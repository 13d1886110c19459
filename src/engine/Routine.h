#pragma once
#include <exception>
#include <functional>
#include <memory>
#include <string>

#include "engine/Coro.h"

namespace hopsa {

class Task;

// A waiting routine: a coroutine owned by a component and resumed by the
// engine's main loop. Write it as a member function returning Routine and
// start it with Component::StartRoutine. It runs at once up to its first
// co_await; it dies with its component.
class Routine {
 public:
  struct promise_type {
    Task* task = nullptr;                 // the scheduler slot that resumes it
    std::shared_ptr<bool> doneSignal;     // set when it finishes (for a routine awaiting it)
    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    coro::suspend_always final_suspend() noexcept;
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = coro::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = nullptr; }
  Routine& operator=(Routine&& o) noexcept;
  Routine(const Routine&) = delete;
  ~Routine();

  Handle Release() {
    auto h = handle_;
    handle_ = nullptr;
    return h;
  }

  // co_await on another routine: it starts under the same component and the
  // awaiting routine continues once it has finished.
  bool await_ready() const noexcept { return false; }
  bool await_suspend(coro::coroutine_handle<> awaiting);
  void await_resume() const noexcept {}

 private:
  Handle handle_ = nullptr;
};

// co_await Wait(seconds): resumes in the first frame whose clock reads at least
// the start time + seconds; a wait of 0 resumes in the next frame.
struct Wait {
  double seconds;
  explicit Wait(double s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(coro::coroutine_handle<>) const;
  void await_resume() const noexcept {}
};

// co_await NextFrame(): resumes in the next frame.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(coro::coroutine_handle<>) const;
  void await_resume() const noexcept {}
};

// co_await WaitUntil(predicate): checked once per frame, from the next frame on.
struct WaitUntil {
  std::function<bool()> predicate;
  explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(coro::coroutine_handle<>) const;
  void await_resume() const noexcept {}
};

// co_await WaitSignal(flag): resumes in the routine step of the first frame
// in which *flag is true (set by a callback, e.g. a finished HTTP transfer).
struct WaitSignal {
  std::shared_ptr<bool> flag;
  bool await_ready() const noexcept { return *flag; }
  void await_suspend(coro::coroutine_handle<>) const;
  void await_resume() const noexcept {}
};

}  // namespace hopsa
