#include "template/network/LocalStorage.h"

#include <string>

#include "engine/Log.h"
#include "engine/Services.h"

namespace hopsa::data {

namespace {

// One entry: the protected one when it is there, otherwise the plain
// preference of the same name, moved into the protected storage.
std::string LoadEntry(const char* name) {
  ICredentialStore& store = Services::Credentials();
  CredentialResult stored = store.Load(name);
  if (stored.status == CredentialStatus::Ok) return stored.secret;

  IPreferences& preferences = Services::Preferences();
  std::string plain = preferences.GetString(name, "");
  if (!plain.empty()) {
    // The plain entry is emptied only once the protected storage holds the
    // value: on a device without one the login stays where it was.
    if (store.Store(name, plain) == CredentialStatus::Ok) {
      preferences.SetString(name, "");
      preferences.Save();
    } else {
      Log::Warning(std::string("LocalStorage: the protected storage did not take the stored \"") + name +
                   "\" entry; it stays in the preferences");
    }
  }
  return plain;
}

}  // namespace

void LocalStorage::SaveCredentials(const network::data::Credentials& credentials) {
  ICredentialStore& store = Services::Credentials();
  store.Store(kUserEntry, credentials.user);
  store.Store(kPasswordEntry, credentials.password);
  IPreferences& preferences = Services::Preferences();
  preferences.SetString(kUserEntry, "");
  preferences.SetString(kPasswordEntry, "");
  preferences.Save();
}

network::data::Credentials LocalStorage::LoadCredentials() {
  network::data::Credentials credentials;
  credentials.user = LoadEntry(kUserEntry);
  credentials.password = LoadEntry(kPasswordEntry);
  return credentials;
}

void LocalStorage::ResetCredentials() {
  ICredentialStore& store = Services::Credentials();
  store.Store(kUserEntry, "");
  store.Store(kPasswordEntry, "");
  IPreferences& preferences = Services::Preferences();
  preferences.SetString(kUserEntry, "");
  preferences.SetString(kPasswordEntry, "");
  preferences.Save();
}

}  // namespace hopsa::data
