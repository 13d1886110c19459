// The simulator's own TLS certificates: a local certificate authority and a
// server certificate for 127.0.0.1 and localhost signed by it, made on first
// start and kept in the data folder. Clients trust the CA file.
#pragma once

#include <filesystem>

namespace hopsa::portalsim {

struct CertificateFiles {
  std::filesystem::path caCert;      // ca.pem: what clients trust
  std::filesystem::path caKey;       // ca-key.pem, mode 0600
  std::filesystem::path serverCert;  // server.pem
  std::filesystem::path serverKey;   // server-key.pem, mode 0600
};

// Makes whatever is missing or no longer usable: a new CA when its files are
// missing, unreadable or expiring within a week (and then a new server
// certificate); a new server certificate when its files are missing, do not
// match the CA or expire within a week. Keeps everything that is still good.
// Throws std::runtime_error on failure.
CertificateFiles EnsureCertificates(const std::filesystem::path& folder);

}  // namespace hopsa::portalsim
