#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/Routine.h"

namespace hopsa {

class Component;

// One waiting routine or pending invoke of a component.
class Task {
 public:
  enum class WaitKind { None, Time, Predicate, Signal };
  Component* owner = nullptr;
  uint64_t id = 0;
  Routine::Handle routine = nullptr;   // set for routines
  std::function<void()> call;          // set for invokes
  double repeatInterval = -1;          // invokes: < 0 once, otherwise repeating

  WaitKind wait = WaitKind::None;
  double due = 0;                      // WaitKind::Time
  int readyFrame = 0;                  // not before this frame
  std::function<bool()> predicate;     // WaitKind::Predicate
  std::shared_ptr<bool> signal;        // WaitKind::Signal
  bool finished = false;
};

// Keeps every routine and invoke in the order it was started and resumes the
// due ones once per frame (step 6 of the frame list in engine/World.h).
class Scheduler {
 public:
  uint64_t StartRoutine(Component& owner, Routine routine);
  uint64_t Invoke(Component& owner, double delay, std::function<void()> call, double repeat = -1);
  void CancelInvokes(Component& owner);
  void StopRoutine(uint64_t id);
  void StopRoutines(Component& owner);
  void RemoveOwner(Component& owner);  // routines and invokes die with their component
  bool HasInvoke(const Component& owner) const;
  void Step();
  void Clear();
  size_t Count() const { return tasks_.size(); }

  // The task whose coroutine is running right now (awaiters register on it).
  static Task* Current();
  // Starts a nested routine under the same owner as the running one.
  bool StartNested(Routine::Handle h, coro::coroutine_handle<> awaiting);

 private:
  void Resume(Task& t);
  bool Due(Task& t) const;
  void Compact();
  std::vector<std::unique_ptr<Task>> tasks_;
  uint64_t nextId_ = 1;
  bool stepping_ = false;
};

}  // namespace hopsa
