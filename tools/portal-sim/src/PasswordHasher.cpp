/*
 * Hashes and checks passwords through libsodium while holding one of four slots, so at most four
 * of these memory-heavy calls run at once on one hasher and further callers wait. The constructor
 * fixes the cost and makes the dummy hash that VerifyNothing later checks against.
 */
#include "PasswordHasher.h"

#include <sodium.h>

#include <stdexcept>

namespace hopsa::portalsim {
namespace {

class SlotGuard {
 public:
  explicit SlotGuard(std::counting_semaphore<4>& s) : s_(s) { s_.acquire(); }
  ~SlotGuard() { s_.release(); }
  SlotGuard(const SlotGuard&) = delete;
  SlotGuard& operator=(const SlotGuard&) = delete;

 private:
  std::counting_semaphore<4>& s_;
};

}  // namespace

PasswordHasher::PasswordHasher(HashCost cost) {
  if (sodium_init() < 0) throw std::runtime_error("libsodium cannot start");
  if (cost == HashCost::Interactive) {
    opsLimit_ = crypto_pwhash_OPSLIMIT_INTERACTIVE;
    memLimit_ = crypto_pwhash_MEMLIMIT_INTERACTIVE;
  } else {
    opsLimit_ = crypto_pwhash_OPSLIMIT_MIN;
    memLimit_ = crypto_pwhash_MEMLIMIT_MIN;
  }
  // Must follow the choice of limits, because Hash reads them. The dummy then costs as much to
  // check as a hash this hasher makes for a real user.
  dummyHash_ = Hash("no user has this password");
}

std::string PasswordHasher::Hash(std::string_view password) {
  SlotGuard guard(slots_);
  char out[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str(out, password.data(), password.size(), opsLimit_, memLimit_) != 0) {
    throw std::runtime_error("out of memory while hashing a password");
  }
  return out;
}

bool PasswordHasher::Verify(const std::string& hash, std::string_view password) {
  SlotGuard guard(slots_);
  return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

void PasswordHasher::VerifyNothing(std::string_view password) { (void)Verify(dummyHash_, password); }

}  // namespace hopsa::portalsim
