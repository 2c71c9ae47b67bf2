// Keys and certificates made at test time: the envelope's RSA key pair, and a
// certificate authority with server certificates for the HTTPS peer.
#pragma once

#include <string>

namespace peers {

struct RsaKeyPair {
  std::string publicPem;   // SubjectPublicKeyInfo
  std::string privatePem;  // PKCS#8
};

// A fresh 2048-bit RSA key pair.
RsaKeyPair MakeRsaKeyPair();

struct ServerIdentity {
  std::string certificatePem;
  std::string privateKeyPem;
};

// A certificate authority that signs server certificates. Not thread-safe.
class TestCertificateAuthority {
 public:
  // The authority and the certificates it issues are good from an hour ago
  // for `validDays`.
  explicit TestCertificateAuthority(long validDays = 1);
  ~TestCertificateAuthority();
  TestCertificateAuthority(const TestCertificateAuthority &) = delete;
  TestCertificateAuthority &operator=(const TestCertificateAuthority &) = delete;

  const std::string &CertificatePem() const { return m_certificatePem; }
  // A server certificate for `dnsName` and `ipAddress` (either may be empty).
  ServerIdentity Issue(const std::string &dnsName, const std::string &ipAddress);

 private:
  struct Impl;
  Impl *m_impl;
  const long m_validDays;
  std::string m_certificatePem;
};

}  // namespace peers
