#pragma once
#include <exception>
#include <string>
#include <string_view>
#include <utility>

#include "engine/Component.h"
#include "engine/HttpAwait.h"
#include "engine/Log.h"
#include "engine/Routine.h"
#include "template/network/JsonRecord.h"
#include "template/network/Operations.h"
#include "template/network/RestAPI.h"
#include "template/network/Utf8.h"

namespace hopsa::network {

// Base of the six service components: the one request routine that every
// operation of Operations.h runs.
//
//  1. Not ENABLED network services (the client's settings, as the bootstrap
//     gave them; DISABLED before it has run): the operation's error line,
//     nothing sent or published.
//  2. The address: RestAPI::Url with the service name for "{0}".
//  3. A waiting routine of this component builds the request text and sends
//     it as a POST with "Content-Type: application/json" before Send
//     returns; it sets no time-out of its own (the transport ends a
//     connection that stops making progress, see CurlHttp).
//  4. When the transfer has finished (resumed on the main loop):
//     a transport failure is NETWORK_ERROR with the operation's network
//     error text; otherwise a status of 400 or more is HTTP_ERROR, "Http
//     error", body unread; otherwise the body is read as UTF-8 and the first
//     data record of the first body is tested (see Operations.h).
//  5. Exactly one publication per call, with `code` the HTTP status and
//     `error` the transport's error text (absent when none). An answer that
//     cannot be read, or that has no data record, is logged (never quoting
//     it) and published as HTTP_ERROR, "Http error", like an HTTP error, so
//     that no caller waits for ever.
// Calls are independent: no queue, no limit, answers published in the order
// the transfers finish. The routine dies with its component.
class ServiceComponent : public Component {
 public:
  const std::string& serviceName() const { return serviceName_; }

 protected:
  explicit ServiceComponent(std::string serviceName) : serviceName_(std::move(serviceName)) {}

  template <class Op>
  void Send(typename Op::RequestData data) {
    if (RestAPI::Settings().networkServices != NetworkServicesStatus::ENABLED) {
      Log::Error(Op::kDisabled);
      return;
    }
    StartRoutine(Exchange<Op>(ServiceUrl(), std::move(data)));
  }

  // The same request sent with keepalive and no answer awaited, so it
  // outlives a page that goes: nobody is left to hear the answer. False
  // (with the same error line as Send) when services are switched off.
  template <class Op>
  bool SendAsThePageGoes(const typename Op::RequestData& data) {
    if (RestAPI::Settings().networkServices != NetworkServicesStatus::ENABLED) {
      Log::Error(Op::kDisabled);
      return false;
    }
    HttpRequest request = PostRequest(ServiceUrl(), Op::Request(data));
    request.keepalive = true;
    Services::Http().Post(std::move(request), [](HttpResponse) {});
    return true;
  }

 private:
  // RestAPI::Url with this service's name for "{0}".
  std::string ServiceUrl() const;
  static HttpRequest PostRequest(std::string url, std::string body);
  static void LogUnreadable(std::string_view operation, std::string_view why);

  template <class Op>
  Routine Exchange(std::string url, typename Op::RequestData sent);

  std::string serviceName_;
};

// Reads the body of an answer that came (status below 400) into `out`, as
// the operation says: the body made valid UTF-8, the operation's envelope,
// the first data record of the first body, then the operation's own steps
// (BeforeTest, the test, OnError or OnOk). False, with the reason in
// `unreadable`, when the answer holds no data record; an answer it cannot
// read at all throws std::exception (whose text never quotes the answer).
template <class Op>
bool ReadServiceAnswer(std::string rawBody, typename Op::RequestData& sent, typename Op::Channel::Response& out,
                       std::string& unreadable) {
  const std::string body = tools::ToValidUtf8(std::move(rawBody));
  const typename Op::ServerResponse answer = Op::Response(body);
  const typename Op::ResponseData* d = answer.FirstData();
  if (!d) {
    unreadable = answer.bodies.value ? "the answer has no data record" : "the answer has no body";
    return false;
  }
  if constexpr (requires { Op::BeforeTest(*d); }) Op::BeforeTest(*d);
  bool error = false;
  if constexpr (requires { Op::kTested; }) {
    out.status = (*d).*Op::kTested;
    error = out.status == Op::kErrorWhen;
  } else {
    error = Op::IsError(*d);
  }
  if (error) {
    out.eventStatus = events::OperationStatus::ERROR;
    if constexpr (requires { Op::OnError(sent, *d, out); }) Op::OnError(sent, *d, out);
  } else if constexpr (requires { Op::OnOk(sent, *d, body, out); }) {
    Op::OnOk(sent, *d, body, out);
  }
  return true;
}

template <class Op>
Routine ServiceComponent::Exchange(std::string url, typename Op::RequestData sent) {
  using Status = events::OperationStatus;
  HttpResponse http = co_await HttpPost(PostRequest(std::move(url), Op::Request(sent)));

  typename Op::Channel::Response out;
  if (http.transportError) {
    out.eventStatus = Status::NETWORK_ERROR;
    out.status = std::string(Op::kNetworkError);
    if constexpr (requires { Op::OnFailure(); }) Op::OnFailure();
  } else if (http.status >= 400) {
    out.eventStatus = Status::HTTP_ERROR;
    out.status = "Http error";
    if constexpr (requires { Op::OnFailure(); }) Op::OnFailure();
  } else {
    std::string unreadable;
    try {
      ReadServiceAnswer<Op>(std::move(http.body), sent, out, unreadable);
    } catch (const std::exception& e) {
      unreadable = e.what();  // only our own texts: the answer itself is never quoted
    }
    if (!unreadable.empty()) {
      LogUnreadable(Op::kName, unreadable);
      out = typename Op::Channel::Response{};
      out.eventStatus = Status::HTTP_ERROR;
      out.status = "Http error";
      if constexpr (requires { Op::OnFailure(); }) Op::OnFailure();
    }
  }
  if (!http.error.empty()) out.error = std::move(http.error);
  out.code = http.status;
  Op::Channel::InvokeEvent(Op::kType, out);
}

}  // namespace hopsa::network
