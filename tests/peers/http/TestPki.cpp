/*
 * Makes RSA keys and X.509 certificates in memory with OpenSSL and returns them as PEM strings.
 * The authority's constructor builds and self-signs a certificate and keeps it with its key in
 * Impl; each Issue call makes a new key, wraps it in a certificate and signs that with the kept
 * key. Both set issuer and extensions before signing, because the signature covers them. A failed
 * Check throws std::runtime_error.
 */
#include "peers/http/TestPki.h"

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <stdexcept>

namespace peers {
namespace {

void Check(bool ok, const char *what) {
  if (!ok) throw std::runtime_error(what);
}

EVP_PKEY *NewRsaKey() {
  EVP_PKEY *key = EVP_RSA_gen(2048);
  Check(key != nullptr, "EVP_RSA_gen");
  return key;
}

template <typename Write>
std::string ToPem(Write write) {
  BIO *bio = BIO_new(BIO_s_mem());
  Check(bio != nullptr && write(bio) == 1, "PEM write");
  char *data = nullptr;
  long length = BIO_get_mem_data(bio, &data);
  // The data pointer refers to the BIO's own buffer, which has no terminating zero, so the bytes
  // are copied by length before BIO_free releases them.
  std::string pem(data, static_cast<size_t>(length));
  BIO_free(bio);
  return pem;
}

std::string PrivatePem(EVP_PKEY *key) {
  return ToPem([key](BIO *bio) { return PEM_write_bio_PrivateKey(bio, key, nullptr, nullptr, 0, nullptr, nullptr); });
}

void AddExtension(X509 *cert, X509 *issuer, int nid, const char *value) {
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  // The subject must already hold its public key: the "hash" key identifier is computed from it
  // through this context.
  X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
  X509_EXTENSION *ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
  Check(ext != nullptr, "X509V3_EXT_conf_nid");
  X509_add_ext(cert, ext, -1);
  X509_EXTENSION_free(ext);
}

// Returns an unsigned certificate with no issuer; the caller sets both and owns the result. The
// certificate takes its own reference to key, so the caller still frees its own.
X509 *NewCertificate(EVP_PKEY *key, const char *commonName, long serial, long validDays) {
  X509 *cert = X509_new();
  // Versions are encoded from zero: 2 means v3, which extensions require.
  X509_set_version(cert, 2);
  ASN1_INTEGER_set(X509_get_serialNumber(cert), serial);
  // With validDays 1 the window runs from 3600 seconds ago to 86400 seconds ahead, 25 hours in
  // all.
  X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
  X509_gmtime_adj(X509_getm_notAfter(cert), validDays * 24 * 3600);
  X509_set_pubkey(cert, key);
  X509_NAME *name = X509_get_subject_name(cert);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char *>(commonName), -1, -1,
                             0);
  return cert;
}

}  // namespace

RsaKeyPair MakeRsaKeyPair() {
  EVP_PKEY *key = NewRsaKey();
  RsaKeyPair pair;
  pair.publicPem = ToPem([key](BIO *bio) { return PEM_write_bio_PUBKEY(bio, key); });
  pair.privatePem = PrivatePem(key);
  EVP_PKEY_free(key);
  return pair;
}

struct TestCertificateAuthority::Impl {
  EVP_PKEY *key = nullptr;
  X509 *cert = nullptr;
  // The authority's own certificate has serial 1, so issued ones start at 2 and stay distinct
  // under this issuer.
  long nextSerial = 2;
};

TestCertificateAuthority::TestCertificateAuthority(long validDays) : m_impl(new Impl), m_validDays(validDays) {
  m_impl->key = NewRsaKey();
  m_impl->cert = NewCertificate(m_impl->key, "Norvik Test CA", 1, m_validDays);
  X509_set_issuer_name(m_impl->cert, X509_get_subject_name(m_impl->cert));
  AddExtension(m_impl->cert, m_impl->cert, NID_basic_constraints, "critical,CA:TRUE");
  AddExtension(m_impl->cert, m_impl->cert, NID_key_usage, "critical,keyCertSign,cRLSign");
  AddExtension(m_impl->cert, m_impl->cert, NID_subject_key_identifier, "hash");
  Check(X509_sign(m_impl->cert, m_impl->key, EVP_sha256()) > 0, "X509_sign");
  X509 *cert = m_impl->cert;
  m_certificatePem = ToPem([cert](BIO *bio) { return PEM_write_bio_X509(bio, cert); });
}

TestCertificateAuthority::~TestCertificateAuthority() {
  X509_free(m_impl->cert);
  EVP_PKEY_free(m_impl->key);
  delete m_impl;
}

ServerIdentity TestCertificateAuthority::Issue(const std::string &dnsName, const std::string &ipAddress) {
  EVP_PKEY *key = NewRsaKey();
  X509 *cert = NewCertificate(key, dnsName.empty() ? "server" : dnsName.c_str(), m_impl->nextSerial++, m_validDays);
  X509_set_issuer_name(cert, X509_get_subject_name(m_impl->cert));
  std::string names;
  if (!dnsName.empty()) names = "DNS:" + dnsName;
  // Names "a" and "b" give "DNS:a,IP:b"; with only the second, "IP:b".
  if (!ipAddress.empty()) names += (names.empty() ? "IP:" : ",IP:") + ipAddress;
  if (!names.empty()) AddExtension(cert, m_impl->cert, NID_subject_alt_name, names.c_str());
  AddExtension(cert, m_impl->cert, NID_basic_constraints, "CA:FALSE");
  AddExtension(cert, m_impl->cert, NID_ext_key_usage, "serverAuth");
  Check(X509_sign(cert, m_impl->key, EVP_sha256()) > 0, "X509_sign");
  ServerIdentity identity;
  identity.certificatePem = ToPem([cert](BIO *bio) { return PEM_write_bio_X509(bio, cert); });
  identity.privateKeyPem = PrivatePem(key);
  X509_free(cert);
  EVP_PKEY_free(key);
  return identity;
}

}  // namespace peers
