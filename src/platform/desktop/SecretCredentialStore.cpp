#include "platform/desktop/SecretCredentialStore.h"

#include <libsecret/secret.h>

#include <memory>

#include "engine/Log.h"

namespace hopsa {

namespace {

struct ErrorDeleter {
  void operator()(GError* e) const { g_error_free(e); }
};
using ErrorPtr = std::unique_ptr<GError, ErrorDeleter>;

struct PasswordDeleter {
  void operator()(gchar* p) const { secret_password_free(p); }  // wipes the memory
};
using PasswordPtr = std::unique_ptr<gchar, PasswordDeleter>;

struct ObjectDeleter {
  void operator()(gpointer o) const { g_object_unref(o); }
};

// The schema libsecret matches items by; its name must live as long as the call.
SecretSchema MakeSchema(const std::string& name) {
  SecretSchema schema{};
  schema.name = name.c_str();
  schema.flags = SECRET_SCHEMA_NONE;
  schema.attributes[0] = {"key", SECRET_SCHEMA_ATTRIBUTE_STRING};
  schema.attributes[1] = {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING};
  return schema;
}

void LogFailure(const char* what, const std::string& key, const GError* error) {
  Log::Warning(std::string("Credential store: ") + what + " \"" + key + "\" failed: " +
               (error && error->message ? error->message : "unknown error"));
}

}  // namespace

SecretCredentialStore::SecretCredentialStore(std::string schemaName) : schemaName_(std::move(schemaName)) {}

bool SecretCredentialStore::Available() {
  // Opening a session is a real round trip to the service (and starts it by
  // D-Bus activation where that is set up), so a missing bus or daemon shows here.
  GError* raw = nullptr;
  std::unique_ptr<SecretService, ObjectDeleter> service(
      secret_service_get_sync(SECRET_SERVICE_OPEN_SESSION, nullptr, &raw));
  ErrorPtr error(raw);
  if (!service || error) return false;
  // A daemon that was only just started for us may have no keyring to keep
  // items in (no login collection): nothing could be stored, so that counts
  // as no protected storage, too. A locked collection does count: the
  // service asks the user to unlock it.
  std::unique_ptr<SecretCollection, ObjectDeleter> collection(secret_collection_for_alias_sync(
      service.get(), SECRET_COLLECTION_DEFAULT, SECRET_COLLECTION_NONE, nullptr, &raw));
  error.reset(raw);
  return collection && !error;
}

CredentialStatus SecretCredentialStore::Store(const std::string& key, const std::string& secret) {
  if (!Available()) return CredentialStatus::Unavailable;
  SecretSchema schema = MakeSchema(schemaName_);
  std::string label = "Hopsa portal login (" + key + ")";
  GError* raw = nullptr;
  gboolean ok = secret_password_store_sync(&schema, SECRET_COLLECTION_DEFAULT, label.c_str(), secret.c_str(),
                                           nullptr, &raw, "key", key.c_str(), nullptr);
  ErrorPtr error(raw);
  if (ok && !error) return CredentialStatus::Ok;
  LogFailure("storing", key, error.get());
  return CredentialStatus::Error;
}

CredentialResult SecretCredentialStore::Load(const std::string& key) {
  if (!Available()) return {CredentialStatus::Unavailable, {}};
  SecretSchema schema = MakeSchema(schemaName_);
  GError* raw = nullptr;
  PasswordPtr found(secret_password_lookup_sync(&schema, nullptr, &raw, "key", key.c_str(), nullptr));
  ErrorPtr error(raw);
  if (error) {
    LogFailure("reading", key, error.get());
    return {CredentialStatus::Error, {}};
  }
  if (!found) return {CredentialStatus::NotFound, {}};  // missing or locked
  return {CredentialStatus::Ok, std::string(found.get())};
}

CredentialStatus SecretCredentialStore::Remove(const std::string& key) {
  if (!Available()) return CredentialStatus::Unavailable;
  SecretSchema schema = MakeSchema(schemaName_);
  GError* raw = nullptr;
  gboolean removed = secret_password_clear_sync(&schema, nullptr, &raw, "key", key.c_str(), nullptr);
  ErrorPtr error(raw);
  if (error) {
    LogFailure("removing", key, error.get());
    return CredentialStatus::Error;
  }
  return removed ? CredentialStatus::Ok : CredentialStatus::NotFound;
}

}  // namespace hopsa
