#pragma once
#include <memory>

#include "engine/Routine.h"
#include "engine/Services.h"

namespace hopsa {

// co_await HttpPost(request) inside a waiting routine: sends the request through
// the platform's HTTP service and resumes the routine on the main loop, in the
// routine step of the frame after the transfer finished, with its response.
class HttpPost {
 public:
  explicit HttpPost(HttpRequest request) : request_(std::move(request)), state_(std::make_shared<State>()) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(coro::coroutine_handle<> h) {
    auto st = state_;
    Services::Http().Post(std::move(request_), [st](HttpResponse r) {
      st->response = std::move(r);
      *st->done = true;
    });
    WaitSignal{st->done}.await_suspend(h);
  }
  HttpResponse await_resume() { return std::move(state_->response); }

 private:
  struct State {
    std::shared_ptr<bool> done = std::make_shared<bool>(false);
    HttpResponse response;
  };
  HttpRequest request_;
  std::shared_ptr<State> state_;
};

}  // namespace hopsa
