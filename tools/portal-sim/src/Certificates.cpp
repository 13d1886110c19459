/*
 * Keeps a local CA and a server certificate for the loopback address as PEM files in one folder,
 * and reuses them while they match and are not close to expiry. EnsureCertificates settles the CA
 * first, because its key signs the server certificate, and a new CA forces a new server pair. The
 * loaders answer null for a missing or unreadable file, which leads to a fresh one, while a
 * failure in making one throws through Fail.
 */
#include "Certificates.h"

#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "DataFolder.h"

namespace hopsa::portalsim {
namespace {

namespace fs = std::filesystem;

// One deleter with an overload per OpenSSL type lets unique_ptr release each object on every path,
// including when Fail throws.
struct Free {
  void operator()(X509* p) const { X509_free(p); }
  void operator()(EVP_PKEY* p) const { EVP_PKEY_free(p); }
  void operator()(BIO* p) const { BIO_free(p); }
  void operator()(X509_EXTENSION* p) const { X509_EXTENSION_free(p); }
  void operator()(BIGNUM* p) const { BN_free(p); }
  void operator()(X509_STORE* p) const { X509_STORE_free(p); }
  void operator()(X509_STORE_CTX* p) const { X509_STORE_CTX_free(p); }
};
using X509Ptr = std::unique_ptr<X509, Free>;
using KeyPtr = std::unique_ptr<EVP_PKEY, Free>;
using BioPtr = std::unique_ptr<BIO, Free>;

constexpr long kDay = 24L * 60 * 60;
constexpr long kCaDays = 3650;
constexpr long kServerDays = 825;
// A certificate with no more than this many days left is replaced as if it had expired.
constexpr long kRenewDays = 7;

// Reports the oldest queued OpenSSL error and drops the rest, so that a later failure does not
// show a stale reason.
[[noreturn]] void Fail(const std::string& what) {
  unsigned long code = ERR_get_error();
  char detail[256] = "";
  if (code) ERR_error_string_n(code, detail, sizeof detail);
  ERR_clear_error();
  throw std::runtime_error("certificates: " + what + (code ? std::string(" (") + detail + ")" : ""));
}

KeyPtr NewKey() {
  KeyPtr key(EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256"));
  if (!key) Fail("cannot make a key");
  return key;
}

// The context lets values such as "hash" and "keyid:always" be worked out from the certificate and
// its issuer, so the public key must be set beforehand. X509_add_ext stores a copy, so ext still
// frees its own.
void AddExtension(X509* cert, X509* issuer, int nid, const char* value) {
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
  std::unique_ptr<X509_EXTENSION, Free> ext(X509V3_EXT_conf_nid(nullptr, &ctx, nid, value));
  if (!ext || !X509_add_ext(cert, ext.get(), -1)) Fail(std::string("cannot add extension ") + value);
}

// Leaves issuer, extensions and signature to the caller, who must sign last because the signature
// covers all the rest.
X509Ptr NewCertificate(EVP_PKEY* key, const char* commonName, long days) {
  X509Ptr cert(X509_new());
  // The version field counts from zero: 2 means X.509 v3, the version that allows extensions.
  if (!cert || !X509_set_version(cert.get(), 2)) Fail("cannot make a certificate");
  std::unique_ptr<BIGNUM, Free> serial(BN_new());
  // 63 random bits keep the serial number positive and within eight bytes.
  if (!serial || !BN_rand(serial.get(), 63, BN_RAND_TOP_ANY, BN_RAND_BOTTOM_ANY) ||
      !BN_to_ASN1_INTEGER(serial.get(), X509_get_serialNumber(cert.get()))) {
    Fail("cannot make a serial number");
  }
  // Starting a day in the past tolerates a client clock that runs behind. The end counts from now,
  // so the CA's 3650 days span 3651 in all.
  X509_gmtime_adj(X509_getm_notBefore(cert.get()), -kDay);
  X509_gmtime_adj(X509_getm_notAfter(cert.get()), days * kDay);
  X509_NAME* name = X509_get_subject_name(cert.get());
  X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("Hopsa portal simulator"),
                             -1, -1, 0);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0);
  if (!X509_set_pubkey(cert.get(), key)) Fail("cannot set the public key");
  return cert;
}

std::string Pem(X509* cert) {
  BioPtr bio(BIO_new(BIO_s_mem()));
  if (!bio || !PEM_write_bio_X509(bio.get(), cert)) Fail("cannot write a certificate");
  char* data = nullptr;
  long size = BIO_get_mem_data(bio.get(), &data);
  // The data pointer refers to the BIO's own buffer, so the text is copied before bio is freed.
  return std::string(data, static_cast<size_t>(size));
}

std::string Pem(EVP_PKEY* key) {
  BioPtr bio(BIO_new(BIO_s_mem()));
  // Without a cipher the key is written unencrypted; EnsureCertificates gives the file mode 0600.
  if (!bio || !PEM_write_bio_PrivateKey(bio.get(), key, nullptr, nullptr, 0, nullptr, nullptr)) {
    Fail("cannot write a key");
  }
  char* data = nullptr;
  long size = BIO_get_mem_data(bio.get(), &data);
  return std::string(data, static_cast<size_t>(size));
}

X509Ptr LoadCert(const fs::path& path) {
  BioPtr bio(BIO_new_file(path.c_str(), "r"));
  if (!bio) {
    ERR_clear_error();
    return nullptr;
  }
  X509Ptr cert(PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr));
  // A failed read leaves errors queued, which Fail could otherwise report for an unrelated step.
  ERR_clear_error();
  return cert;
}

KeyPtr LoadKey(const fs::path& path) {
  BioPtr bio(BIO_new_file(path.c_str(), "r"));
  if (!bio) {
    ERR_clear_error();
    return nullptr;
  }
  KeyPtr key(PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr));
  ERR_clear_error();
  return key;
}

// Whether the certificate is valid now and for at least the renewal margin.
bool FreshEnough(X509* cert) {
  // With six days left, the end lies before this moment and the certificate is refused. A time
  // OpenSSL cannot parse compares as 0 and fails the strict tests too.
  time_t soon = time(nullptr) + kRenewDays * kDay;
  return X509_cmp_current_time(X509_get0_notBefore(cert)) < 0 &&
         X509_cmp_time(X509_get0_notAfter(cert), &soon) > 0;
}

// Whether `cert` chains to `ca` and holds `key`'s public half.
bool SignedBy(X509* cert, EVP_PKEY* key, X509* ca) {
  if (X509_check_private_key(cert, key) != 1) {
    ERR_clear_error();
    return false;
  }
  // The store holds this CA alone, so a certificate signed by any other does not verify.
  std::unique_ptr<X509_STORE, Free> store(X509_STORE_new());
  std::unique_ptr<X509_STORE_CTX, Free> ctx(X509_STORE_CTX_new());
  if (!store || !ctx || !X509_STORE_add_cert(store.get(), ca) ||
      !X509_STORE_CTX_init(ctx.get(), store.get(), cert, nullptr)) {
    ERR_clear_error();
    return false;
  }
  bool ok = X509_verify_cert(ctx.get()) == 1;
  ERR_clear_error();
  return ok;
}

}  // namespace

CertificateFiles EnsureCertificates(const fs::path& folder) {
  CertificateFiles files{folder / "ca.pem", folder / "ca-key.pem", folder / "server.pem", folder / "server-key.pem"};
  X509Ptr ca = LoadCert(files.caCert);
  KeyPtr caKey = LoadKey(files.caKey);
  bool caGood = ca && caKey && X509_check_private_key(ca.get(), caKey.get()) == 1 && FreshEnough(ca.get());
  ERR_clear_error();
  if (!caGood) {
    caKey = NewKey();
    ca = NewCertificate(caKey.get(), "Hopsa portal simulator local CA", kCaDays);
    // Issuer and subject are the same name, as the CA signs itself.
    X509_set_issuer_name(ca.get(), X509_get_subject_name(ca.get()));
    // pathlen:0 lets this CA sign end certificates but no further CA.
    AddExtension(ca.get(), ca.get(), NID_basic_constraints, "critical,CA:TRUE,pathlen:0");
    AddExtension(ca.get(), ca.get(), NID_key_usage, "critical,keyCertSign,cRLSign");
    AddExtension(ca.get(), ca.get(), NID_subject_key_identifier, "hash");
    // Whoever trusts this CA trusts it for the loopback names only.
    AddExtension(ca.get(), ca.get(), NID_name_constraints,
                 "critical,permitted;IP:127.0.0.1/255.255.255.255,permitted;DNS:localhost");
    if (!X509_sign(ca.get(), caKey.get(), EVP_sha256())) Fail("cannot sign the CA certificate");
    // The key goes first. If the run stops between the two writes, the old certificate no longer
    // matches the new key, and the next start makes both again.
    WriteFileAtomic(files.caKey, Pem(caKey.get()), 0600);
    WriteFileAtomic(files.caCert, Pem(ca.get()), 0644);
  }

  X509Ptr server = LoadCert(files.serverCert);
  KeyPtr serverKey = LoadKey(files.serverKey);
  // caGood still describes the CA as loaded, so it is false after a renewal and the old server
  // pair is dropped.
  bool serverGood = caGood && server && serverKey && FreshEnough(server.get()) &&
                    SignedBy(server.get(), serverKey.get(), ca.get());
  if (!serverGood) {
    serverKey = NewKey();
    server = NewCertificate(serverKey.get(), "127.0.0.1", kServerDays);
    // The issuer must equal the CA's subject name, or no chain can be built.
    X509_set_issuer_name(server.get(), X509_get_subject_name(ca.get()));
    AddExtension(server.get(), ca.get(), NID_basic_constraints, "critical,CA:FALSE");
    AddExtension(server.get(), ca.get(), NID_key_usage, "critical,digitalSignature");
    AddExtension(server.get(), ca.get(), NID_ext_key_usage, "serverAuth");
    // Both names lie within the CA's permitted names; one outside them would fail verification.
    AddExtension(server.get(), ca.get(), NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost");
    AddExtension(server.get(), ca.get(), NID_subject_key_identifier, "hash");
    // This copies the CA's subject key identifier and fails if the CA has none, so the CA needs
    // that extension first.
    AddExtension(server.get(), ca.get(), NID_authority_key_identifier, "keyid:always");
    if (!X509_sign(server.get(), caKey.get(), EVP_sha256())) Fail("cannot sign the server certificate");
    WriteFileAtomic(files.serverKey, Pem(serverKey.get()), 0600);
    WriteFileAtomic(files.serverCert, Pem(server.get()), 0644);
  }
  return files;
}

}  // namespace hopsa::portalsim
