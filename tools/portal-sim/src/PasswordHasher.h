// Salted, slow password hashes (libsodium's crypto_pwhash, Argon2id). The
// stored text carries the salt and the cost, so a hash made at one cost is
// checked correctly by a hasher set to another.
#pragma once

#include <semaphore>
#include <string>
#include <string_view>

namespace hopsa::portalsim {

enum class HashCost {
  Interactive,  // libsodium's interactive level: for real use
  Min,          // libsodium's minimum: tests, fuzzing and benchmarks only
};

class PasswordHasher {
 public:
  explicit PasswordHasher(HashCost cost);

  std::string Hash(std::string_view password);
  bool Verify(const std::string& hash, std::string_view password);
  // Spends the time of one check without a stored hash, so that an unknown
  // user takes as long to refuse as a wrong password.
  void VerifyNothing(std::string_view password);

 private:
  unsigned long long opsLimit_;
  size_t memLimit_;
  std::string dummyHash_;
  // Each hash at the interactive level takes 64 MiB: a few at once, not one
  // per connection.
  std::counting_semaphore<4> slots_{4};
};

}  // namespace hopsa::portalsim
