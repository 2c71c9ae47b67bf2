// The broker's secrets: the envelope's RSA key pair, the application id, the
// quote access token and the update service's TLS identity. Made at the
// first start and kept in the state folder (made with mode 0700): the
// private key alone in "envelope-private.pem" (0600), what Norvik needs in
// "norvik.json" ({"AppId", "QuoteToken", "EnvelopePublicKey"}), which the
// run script reads, and the update service's certificate and key in
// "update-certificate.pem" and "update-key.pem" (0600), issued by an
// authority of the broker's own whose certificate, "update-authority.pem",
// is what an installation trusts to take the installer it offers.
#pragma once

#include <string>

namespace simbroker {

struct BrokerKeys {
  std::string appId;
  std::string quoteToken;
  std::string publicPem;
  std::string privatePem;
  // The update service's, for 127.0.0.1 and localhost.
  std::string updateCertificatePem;
  std::string updateKeyPem;
  std::string updateAuthorityFile;  // the path of "update-authority.pem"
};

// Reads the keys from `folder`, or makes and writes them when the folder
// holds none. A missing folder is made for its owner alone (mode 0700); an
// existing one keeps its mode. False with `*error` set when the folder is
// not a folder or others may write to it, or when the files cannot be read
// or written, or are damaged.
bool LoadOrCreateKeys(const std::string &folder, BrokerKeys *keys, std::string *error);

// `bytes` random bytes as lower-case hex digits.
std::string RandomHex(size_t bytes);

}  // namespace simbroker
