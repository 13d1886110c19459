/*
 * Runs component coroutines and delayed calls as tasks kept in one list in start order. A
 * coroutine runs at once until it first suspends; its awaiter writes the wait condition onto the
 * current task, and Step later tests it and resumes what is due. Cancelling only marks a task
 * finished. Compact frees marked tasks, and the cancelling methods put it off while a step or a
 * coroutine is running, since either may still be using them.
 */
#include "engine/Scheduler.h"

#include <algorithm>

#include "engine/Component.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/World.h"

namespace hopsa {
namespace {
Task* gCurrent = nullptr;

// Restores the outer task on exit, so after a routine has started another inside itself, later
// awaits in the outer one register on the outer task again.
struct CurrentScope {
  Task* previous;
  explicit CurrentScope(Task* t) : previous(gCurrent) { gCurrent = t; }
  ~CurrentScope() { gCurrent = previous; }
};
}  // namespace

Task* Scheduler::Current() { return gCurrent; }

uint64_t Scheduler::StartRoutine(Component& owner, Routine routine) {
  // The task takes over the coroutine handle, and Compact destroys it later. An empty routine
  // yields 0, which no task has because ids start at 1.
  auto h = routine.Release();
  if (!h) return 0;
  auto task = std::make_unique<Task>();
  task->owner = &owner;
  task->id = nextId_++;
  task->routine = h;
  h.promise().task = task.get();
  Task* raw = task.get();
  tasks_.push_back(std::move(task));
  Resume(*raw);  // runs up to its first co_await, as a direct call would
  if (!stepping_ && !gCurrent) Compact();
  return raw->id;
}

// The result goes back to the awaiting coroutine: true keeps it suspended, false lets it run on at
// once. With no running task, or one whose owner was removed, the nested coroutine is destroyed
// without being run.
bool Scheduler::StartNested(Routine::Handle h, coro::coroutine_handle<> awaiting) {
  Task* parent = gCurrent;
  if (!parent || !parent->owner) {
    h.destroy();
    return false;
  }
  auto signal = std::make_shared<bool>(false);
  h.promise().doneSignal = signal;
  auto task = std::make_unique<Task>();
  task->owner = parent->owner;
  task->id = nextId_++;
  task->routine = h;
  h.promise().task = task.get();
  Task* raw = task.get();
  tasks_.push_back(std::move(task));
  Resume(*raw);
  if (*signal) return false;  // finished at once: the awaiting routine goes on
  parent->wait = Task::WaitKind::Signal;
  parent->signal = signal;
  parent->readyFrame = Time::frameCount + 1;
  return true;
}

// Even a zero delay waits for a later frame: called in frame 10, readyFrame is 11.
uint64_t Scheduler::Invoke(Component& owner, double delay, std::function<void()> call, double repeat) {
  auto task = std::make_unique<Task>();
  task->owner = &owner;
  task->id = nextId_++;
  task->call = std::move(call);
  task->repeatInterval = repeat;
  task->wait = Task::WaitKind::Time;
  task->due = Time::timeAsDouble + delay;
  task->readyFrame = Time::frameCount + 1;
  uint64_t id = task->id;
  tasks_.push_back(std::move(task));
  return id;
}

void Scheduler::CancelInvokes(Component& owner) {
  for (auto& t : tasks_)
    if (t->owner == &owner && !t->routine) t->finished = true;
  if (!stepping_ && !gCurrent) Compact();
}

bool Scheduler::HasInvoke(const Component& owner) const {
  for (auto& t : tasks_)
    if (t->owner == &owner && !t->routine && !t->finished) return true;
  return false;
}

void Scheduler::StopRoutine(uint64_t id) {
  for (auto& t : tasks_)
    if (t->id == id && t->routine) t->finished = true;
  if (!stepping_ && !gCurrent) Compact();
}

void Scheduler::StopRoutines(Component& owner) {
  for (auto& t : tasks_)
    if (t->owner == &owner && t->routine) t->finished = true;
  if (!stepping_ && !gCurrent) Compact();
}

void Scheduler::RemoveOwner(Component& owner) {
  for (auto& t : tasks_)
    if (t->owner == &owner) {
      // Clearing the owner as well keeps a task that is still listed from pointing at a dead
      // component.
      t->finished = true;
      t->owner = nullptr;
    }
  if (!stepping_ && !gCurrent) Compact();
}

bool Scheduler::Due(Task& t) const {
  // Tested first, so a routine started earlier in this frame waits for the next one even if its
  // condition already holds.
  if (Time::frameCount < t.readyFrame) return false;
  switch (t.wait) {
    case Task::WaitKind::None: return true;
    case Task::WaitKind::Time: return Time::timeAsDouble >= t.due;
    case Task::WaitKind::Signal: return t.signal && *t.signal;
    case Task::WaitKind::Predicate: {
      bool ok = false;
      Guarded("WaitUntil", [&] { ok = t.predicate(); });
      return ok;
    }
  }
  return false;
}

void Scheduler::Resume(Task& t) {
  if (t.routine) {
    // Set before resuming, because an awaiter inside may overwrite both. One that registers
    // nothing brings the routine back next frame.
    t.wait = Task::WaitKind::None;
    t.readyFrame = Time::frameCount + 1;
    CurrentScope scope(&t);
    t.routine.resume();
    if (t.routine.done()) t.finished = true;
  }
}

void Scheduler::Step() {
  stepping_ = true;
  // Only tasks that existed when the step began; new ones wait for a later frame.
  const size_t n = tasks_.size();
  for (size_t i = 0; i < n; ++i) {
    Task& t = *tasks_[i];
    if (t.finished || !t.owner || t.owner->IsDestroyed()) continue;
    if (!Due(t)) continue;
    if (t.routine) {
      Resume(t);
    } else {
      if (t.repeatInterval >= 0) {
        // Counted from the old due time, not from now, so late frames cause no drift: due at 2.0
        // with interval 0.5 and run at 2.1, the task is next due at 2.5.
        t.due += t.repeatInterval;
        t.readyFrame = Time::frameCount + 1;
      } else {
        t.finished = true;
      }
      auto call = t.call;  // the call may cancel its own task
      Guarded("Invoke", [&] { call(); });
    }
  }
  stepping_ = false;
  Compact();
}

// A coroutine handle does not free its coroutine, so it must be destroyed before the task is
// erased. Destroying a coroutine that is not suspended is undefined behaviour.
void Scheduler::Compact() {
  for (auto& t : tasks_)
    if (t->finished && t->routine) {
      t->routine.destroy();
      t->routine = nullptr;
    }
  tasks_.erase(std::remove_if(tasks_.begin(), tasks_.end(), [](const std::unique_ptr<Task>& t) { return t->finished; }),
               tasks_.end());
}

void Scheduler::Clear() {
  for (auto& t : tasks_) t->finished = true;
  Compact();
}

// ---- Routine ----

coro::suspend_always Routine::promise_type::final_suspend() noexcept {
  if (doneSignal) *doneSignal = true;
  return {};
}

// After this returns, the coroutine goes on to final_suspend, so a nested routine that threw still
// sets doneSignal and lets its parent continue.
void Routine::promise_type::unhandled_exception() {
  ReportException("routine", std::current_exception());
}

Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    if (handle_) handle_.destroy();
    handle_ = o.handle_;
    o.handle_ = nullptr;
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

bool Routine::await_suspend(coro::coroutine_handle<>) {
  auto h = Release();
  if (!h) return false;
  return World::Get().scheduler().StartNested(h, {});
}

namespace {
Task* RequireTask() {
  Task* t = Scheduler::Current();
  if (!t) Log::Error("a routine awaited outside the scheduler");
  return t;
}
}  // namespace

void Wait::await_suspend(coro::coroutine_handle<>) const {
  if (Task* t = RequireTask()) {
    t->wait = Task::WaitKind::Time;
    t->due = Time::timeAsDouble + seconds;
    t->readyFrame = Time::frameCount + 1;
  }
}

void NextFrame::await_suspend(coro::coroutine_handle<>) const {
  if (Task* t = RequireTask()) {
    t->wait = Task::WaitKind::None;
    t->readyFrame = Time::frameCount + 1;
  }
}

void WaitUntil::await_suspend(coro::coroutine_handle<>) const {
  if (Task* t = RequireTask()) {
    t->wait = Task::WaitKind::Predicate;
    t->predicate = predicate;
    t->readyFrame = Time::frameCount + 1;
  }
}

// The flag is polled by Step, so setting it resumes nothing by itself.
void WaitSignal::await_suspend(coro::coroutine_handle<>) const {
  if (Task* t = RequireTask()) {
    t->wait = Task::WaitKind::Signal;
    t->signal = flag;
    t->readyFrame = Time::frameCount + 1;
  }
}

}  // namespace hopsa
