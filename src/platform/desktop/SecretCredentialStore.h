#pragma once
#include <string>

#include "engine/Services.h"

namespace hopsa {

// Protected credential storage on the desktop: the freedesktop Secret Service
// (GNOME Keyring, KWallet) through libsecret. Each entry is one item of the
// default collection, found by the schema name and the attribute "key".
//
// When no secret service answers (no D-Bus session, no keyring daemon) or
// the service has no default collection to keep items in, the store is
// Unavailable and keeps nothing anywhere: there is deliberately no plain-file
// fallback. A lookup that finds nothing, or finds an item in a locked
// collection, is NotFound; storing into a locked collection that the user
// does not unlock is Error. Secrets never reach the log; keys and service
// errors do.
//
// The calls are synchronous D-Bus round trips, made only at login and logout.
class SecretCredentialStore : public ICredentialStore {
 public:
  static constexpr const char* kDefaultSchema = "cz.hopsa.portal-login";

  explicit SecretCredentialStore(std::string schemaName = kDefaultSchema);

  bool Available() override;
  CredentialStatus Store(const std::string& key, const std::string& secret) override;
  CredentialResult Load(const std::string& key) override;
  CredentialStatus Remove(const std::string& key) override;

 private:
  std::string schemaName_;
};

}  // namespace hopsa
