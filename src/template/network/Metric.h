#pragma once
#include <cstdint>
#include <string_view>

#include "template/network/ServiceComponent.h"

namespace hopsa::network {

// The metric counter service ("Metric"): read a named counter, raise it
// (Operations.h, 13 and 14). An increment is signed for the current portal
// session: planck XOR RestAPI::SessionTicket at the moment of the call, plus
// the increment, in 32-bit two's-complement arithmetic (an overflow wraps).
// Neither planck, nor the ticket, nor the signature is ever logged.
class Metric : public ServiceComponent {
 public:
  Metric();
  void GetCounter(const Text& key, const Text& token) { Send<Metric_GetCounter>({token, key}); }
  void IncrementCounter(const Text& key, int32_t increment, const Text& token);

  static int32_t Signature(int32_t planck, int32_t sessionTicket, int32_t increment);
  // "Metric: " + message, when verbose.
  static void Trace(std::string_view message);

 private:
  static constexpr bool verbose = true;
  const int32_t planck;  // the deployment's mixing constant (the client's settings)
};

}  // namespace hopsa::network
