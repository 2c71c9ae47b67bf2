// The services' side of the request envelope: opens an envelope with the RSA
// private key and checks every member, as the trading back-end and the
// market-data service do. Written independently of the client's codecs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace peers {

struct OpenedEnvelope {
  bool ok = false;
  std::string error;                 // first failed check, when not ok
  std::vector<std::string> members;  // member names in order
  std::string body;                  // the decrypted JSON (empty for an empty body)
  std::string ivText;
  std::string keyText;  // K, 32 characters
  std::string nonce;
  std::string cipherHex;
  std::string encryptedKeyHex;
  std::string timeSign;
  int64_t timeStamp = 0;
};

// Opens `envelope`, posted to `path`. Checks: member order and types; Base64
// and percent decoding; IV, key and nonce texts of 16/32/32 characters of
// [0-9a-zA-Z]; hex of two upper-case digits per byte; RSA PKCS#1 v1.5
// decryption of the key; AES-128-CBC decryption with the cipher's padding,
// then removal of the hand-made padding; the cipher text length; AuthTag
// (HMAC-SHA-256 over the cipher hex text); TimeSign (MD5 of nonce, path,
// time); the application id; a time stamp within ten minutes of now.
OpenedEnvelope OpenEnvelope(const std::string &envelope, const std::string &path, const std::string &privateKeyPem,
                            const std::string &appId);

}  // namespace peers
