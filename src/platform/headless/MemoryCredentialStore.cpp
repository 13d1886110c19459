/*
 * Keeps credentials in a map and checks available_ before each operation. Entries survive a switch
 * to unavailable and can be read again afterwards.
 */
#include "platform/headless/MemoryCredentialStore.h"

namespace hopsa {

CredentialStatus MemoryCredentialStore::Store(const std::string& key, const std::string& secret) {
  if (!available_) return CredentialStatus::Unavailable;
  // An existing secret under the same key is replaced.
  entries_[key] = secret;
  return CredentialStatus::Ok;
}

CredentialResult MemoryCredentialStore::Load(const std::string& key) {
  if (!available_) return {CredentialStatus::Unavailable, {}};
  auto it = entries_.find(key);
  if (it == entries_.end()) return {CredentialStatus::NotFound, {}};
  return {CredentialStatus::Ok, it->second};
}

CredentialStatus MemoryCredentialStore::Remove(const std::string& key) {
  if (!available_) return CredentialStatus::Unavailable;
  // erase returns the number removed, so 0 means the key was unknown.
  return entries_.erase(key) ? CredentialStatus::Ok : CredentialStatus::NotFound;
}

}  // namespace hopsa
