#pragma once
#include <map>
#include <string>

#include "engine/Services.h"

namespace hopsa {

// A protected credential store that lives in memory only, for tests. It can be
// switched to "unavailable" to play a machine without a keyring: then it keeps
// nothing and answers like the real store does in that case.
class MemoryCredentialStore : public ICredentialStore {
 public:
  bool Available() override { return available_; }
  CredentialStatus Store(const std::string& key, const std::string& secret) override;
  CredentialResult Load(const std::string& key) override;
  CredentialStatus Remove(const std::string& key) override;

  void SetAvailable(bool on) { available_ = on; }
  const std::map<std::string, std::string>& entries() const { return entries_; }

 private:
  bool available_ = true;
  std::map<std::string, std::string> entries_;
};

}  // namespace hopsa
