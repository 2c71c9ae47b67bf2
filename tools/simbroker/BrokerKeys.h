// The broker's secrets: the envelope's RSA key pair, the application id and
// the quote access token. Made at the first start and kept in the state
// folder (made with mode 0700): the private key alone in "envelope-private.pem" (0600),
// and what Norvik needs in "norvik.json" ({"AppId", "QuoteToken",
// "EnvelopePublicKey"}), which the run script reads.
#pragma once

#include <string>

namespace simbroker {

struct BrokerKeys {
  std::string appId;
  std::string quoteToken;
  std::string publicPem;
  std::string privatePem;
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
