/*
 * Signs counter increments and hands them to the service, with planck fixed at construction but
 * the session ticket read on each call.
 */
#include "template/network/Metric.h"

#include <string>

#include "template/network/RestAPI.h"

namespace hopsa::network {

Metric::Metric() : ServiceComponent("Metric"), planck(RestAPI::Settings().planck) {}

int32_t Metric::Signature(int32_t planck, int32_t sessionTicket, int32_t increment) {
  // Unsigned, because signed overflow would be undefined. 6 XOR 3 is 5; an increment of 10 gives
  // 15.
  const uint32_t mixed = static_cast<uint32_t>(planck) ^ static_cast<uint32_t>(sessionTicket);
  return static_cast<int32_t>(mixed + static_cast<uint32_t>(increment));
}

void Metric::IncrementCounter(const Text& key, int32_t increment, const Text& token) {
  Send<Metric_IncrementCounter>({key, increment, Signature(planck, RestAPI::SessionTicket, increment), token});
}

void Metric::Trace(std::string_view message) {
  if (verbose) Log::Info("Metric: " + std::string(message));
}

}  // namespace hopsa::network
