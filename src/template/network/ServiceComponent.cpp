#include "template/network/ServiceComponent.h"

#include "template/network/RestAPI.h"

namespace hopsa::network {

std::string ServiceComponent::ServiceUrl() const {
  std::string url = RestAPI::Url();
  if (size_t at = url.find("{0}"); at != std::string::npos) url.replace(at, 3, serviceName_);
  return url;
}

HttpRequest ServiceComponent::PostRequest(std::string url, std::string body) {
  HttpRequest request;
  request.url = std::move(url);
  request.body = std::move(body);  // UTF-8, no byte-order mark
  request.headerName = "Content-Type";
  request.headerValue = "application/json";
  // No time-out of the client's own: the transport ends a connection that
  // stops making progress.
  request.timeoutSeconds = 0;
  return request;
}

void ServiceComponent::LogUnreadable(std::string_view operation, std::string_view why) {
  Log::Warning(std::string(operation) + " error, unreadable answer: " + std::string(why));
}

}  // namespace hopsa::network
