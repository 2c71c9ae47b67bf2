/*
 * Opens a request envelope and checks it member by member, stopping at the first check that fails.
 * OpenEnvelope hands an empty result to Open, which fills it as the checks pass; the helpers undo
 * one layer each: Base64, percent escapes, hex, RSA, AES. A failed check travels as a Failure
 * exception from Require up to OpenEnvelope, which turns it into the error text. Order matters in
 * Open: the member list is checked before members are read, and text lengths before the texts
 * serve as keys.
 */
#include "peers/http/EnvelopeOpener.h"

#include <nlohmann/json.hpp>
#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>

#include <cctype>
#include <ctime>
#include <memory>

namespace peers {
namespace {

// Thrown by value and caught in OpenEnvelope; it is not a std::exception, so a handler for those
// would miss it.
struct Failure {
  std::string what;
};

void Require(bool ok, const std::string &what) {
  if (!ok) throw Failure{what};
}

// Decodes strict Base64: the length must be a multiple of four, and empty text gives empty bytes.
// The member name serves the error text only.
std::string FromBase64(const std::string &text, const std::string &member) {
  Require(text.size() % 4 == 0, member + ": Base64 length");
  std::string out(text.size() / 4 * 3 + 1, '\0');
  int n = EVP_DecodeBlock(reinterpret_cast<unsigned char *>(out.data()),
                          reinterpret_cast<const unsigned char *>(text.data()), static_cast<int>(text.size()));
  Require(n >= 0, member + ": Base64");
  // EVP_DecodeBlock counts padding as decoded zero bytes. "QQ==" returns 3; the two '=' are taken
  // off and "A" remains.
  size_t pad = 0;
  if (!text.empty() && text.back() == '=') ++pad;
  if (text.size() > 1 && text[text.size() - 2] == '=') ++pad;
  out.resize(static_cast<size_t>(n) - pad);
  return out;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Undoes form-style escaping: '+' is a space and "%41" is 4 * 16 + 1 = 65, 'A'. Anything else but
// letters and digits must arrive escaped, so a bare '-' or '/' fails.
std::string FromPercent(const std::string &text, const std::string &member) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '+') {
      out += ' ';
    } else if (text[i] == '%') {
      Require(i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0,
              member + ": percent escape");
      out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
      i += 2;
    } else {
      Require(std::isalnum(static_cast<unsigned char>(text[i])) != 0, member + ": unescaped character");
      out += text[i];
    }
  }
  return out;
}

// Takes off Base64 first, then the percent escapes inside it. The member must exist, since
// operator[] on a const object does not handle a missing key; Open's member order check ensures
// that.
std::string Decoded(const nlohmann::ordered_json &json, const char *member) {
  Require(json[member].is_string(), std::string(member) + ": not a string");
  return FromPercent(FromBase64(json[member].get<std::string>(), member), member);
}

// HexValue takes both cases, as percent escapes may use either, so lower-case digits are refused
// here separately.
std::string FromHex(const std::string &hex, const std::string &member) {
  Require(hex.size() % 2 == 0, member + ": odd hex length");
  std::string bytes;
  for (size_t i = 0; i < hex.size(); i += 2) {
    int hi = HexValue(hex[i]);
    int lo = HexValue(hex[i + 1]);
    Require(hi >= 0 && lo >= 0 && !std::islower(static_cast<unsigned char>(hex[i])) &&
                !std::islower(static_cast<unsigned char>(hex[i + 1])),
            member + ": not upper-case hex");
    bytes += static_cast<char>(hi * 16 + lo);
  }
  return bytes;
}

std::string ToHex(const unsigned char *bytes, size_t length) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string hex;
  for (size_t i = 0; i < length; ++i) {
    hex += kDigits[bytes[i] >> 4];
    hex += kDigits[bytes[i] & 15];
  }
  return hex;
}

void RequireRandomText(const std::string &text, size_t length, const std::string &member) {
  Require(text.size() == length, member + ": length");
  for (char c : text) Require(std::isalnum(static_cast<unsigned char>(c)) != 0, member + ": character");
}

const unsigned char *U(const std::string &s) { return reinterpret_cast<const unsigned char *>(s.data()); }

// The guards free the key and context when a Require throws. EVP_PKEY_decrypt reads length as the
// room in out and sets it to the size of the decrypted text, hence the resize.
std::string RsaDecrypt(const std::string &privatePem, const std::string &cipher) {
  BIO *bio = BIO_new_mem_buf(privatePem.data(), static_cast<int>(privatePem.size()));
  EVP_PKEY *key = PEM_read_bio_PrivateKey(bio, nullptr, nullptr, nullptr);
  BIO_free(bio);
  Require(key != nullptr, "private key");
  std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> keyGuard(key, EVP_PKEY_free);
  std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> ctx(EVP_PKEY_CTX_new(key, nullptr), EVP_PKEY_CTX_free);
  std::string out(static_cast<size_t>(EVP_PKEY_get_size(key)), '\0');
  size_t length = out.size();
  Require(ctx && EVP_PKEY_decrypt_init(ctx.get()) == 1 &&
              EVP_PKEY_CTX_set_rsa_padding(ctx.get(), RSA_PKCS1_PADDING) == 1 &&
              EVP_PKEY_decrypt(ctx.get(), reinterpret_cast<unsigned char *>(out.data()), &length, U(cipher),
                               cipher.size()) == 1,
          "EncryptedKey: RSA decryption");
  out.resize(length);
  return out;
}

// Needs a key and an IV of 16 bytes each, which Open has checked, as OpenSSL reads that many
// without knowing the strings' sizes. The final step also verifies and removes the cipher's own
// padding, so bad padding fails here.
std::string AesDecrypt(const std::string &key, const std::string &iv, const std::string &cipher) {
  std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
  std::string out(cipher.size() + 16, '\0');
  int n = 0;
  int last = 0;
  Require(ctx && EVP_DecryptInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, U(key), U(iv)) == 1 &&
              EVP_DecryptUpdate(ctx.get(), reinterpret_cast<unsigned char *>(out.data()), &n, U(cipher),
                                static_cast<int>(cipher.size())) == 1 &&
              EVP_DecryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char *>(out.data()) + n, &last) == 1,
          "Ciphertext: AES decryption");
  out.resize(static_cast<size_t>(n + last));
  return out;
}

void Open(const std::string &text, const std::string &path, const std::string &privatePem, const std::string &appId,
          OpenedEnvelope &e) {
  nlohmann::ordered_json json;
  try {
    json = nlohmann::ordered_json::parse(text);
  } catch (const nlohmann::json::exception &) {
    throw Failure{"not JSON"};
  }
  Require(json.is_object(), "not an object");
  // Writing the parsed value out again must give the same text, so extra whitespace is refused.
  // The ordered type keeps the members as sent, which the order check below relies on.
  Require(json.dump() == text, "not compact JSON");
  for (auto it = json.begin(); it != json.end(); ++it) e.members.push_back(it.key());
  const std::vector<std::string> full = {"IV",       "Ciphertext", "AuthTag",  "EncryptedKey",
                                         "NonceStr", "TimeStamp",  "TimeSign", "AppId"};
  // The last four names alone, NonceStr to AppId, form the envelope that carries no body.
  const std::vector<std::string> bare(full.begin() + 4, full.end());
  Require(e.members == full || e.members == bare, "member order");

  e.nonce = Decoded(json, "NonceStr");
  RequireRandomText(e.nonce, 32, "NonceStr");
  Require(json["TimeStamp"].is_number_integer(), "TimeStamp: not an integer");
  e.timeStamp = json["TimeStamp"].get<int64_t>();
  int64_t now = static_cast<int64_t>(std::time(nullptr));
  // Both bounds are exclusive: a stamp exactly 600 seconds off fails.
  Require(e.timeStamp > now - 600 && e.timeStamp < now + 600, "TimeStamp: not now");
  e.timeSign = Decoded(json, "TimeSign");
  // The three parts are joined with no separator, and the digest is compared as 32 upper-case hex
  // digits.
  const std::string signing = e.nonce + path + std::to_string(e.timeStamp);
  unsigned char md5[EVP_MAX_MD_SIZE];
  unsigned int md5Length = 0;
  EVP_Digest(signing.data(), signing.size(), md5, &md5Length, EVP_md5(), nullptr);
  Require(e.timeSign == ToHex(md5, md5Length), "TimeSign");
  Require(Decoded(json, "AppId") == appId, "AppId");

  // Members equals one of the two lists, so its size tells which. A bare envelope is complete here
  // and body stays empty.
  if (e.members.size() == bare.size()) return;
  e.ivText = Decoded(json, "IV");
  RequireRandomText(e.ivText, 16, "IV");
  e.cipherHex = Decoded(json, "Ciphertext");
  e.encryptedKeyHex = Decoded(json, "EncryptedKey");
  e.keyText = RsaDecrypt(privatePem, FromHex(e.encryptedKeyHex, "EncryptedKey"));
  // The key text is two keys in one: characters 0-15 decrypt the body, 16-31 key the HMAC. Its
  // length must be checked before either half is taken.
  RequireRandomText(e.keyText, 32, "EncryptedKey: key text");
  Require(e.encryptedKeyHex.size() == 2 * 256, "EncryptedKey: length");

  const std::string authTag = Decoded(json, "AuthTag");
  unsigned char mac[EVP_MAX_MD_SIZE];
  unsigned int macLength = 0;
  // The MAC covers the hex text as sent, not the bytes it stands for, and is checked before
  // anything is decrypted.
  HMAC(EVP_sha256(), e.keyText.data() + 16, 16, U(e.cipherHex), e.cipherHex.size(), mac, &macLength);
  Require(authTag == ToHex(mac, macLength), "AuthTag");

  const std::string cipher = FromHex(e.cipherHex, "Ciphertext");
  std::string plain = AesDecrypt(e.keyText.substr(0, 16), e.ivText, cipher);
  Require(plain.size() % 16 == 0 && !plain.empty(), "Ciphertext: hand-made padding missing");
  // A 20-byte body is filled to 32 with twelve bytes of value 12, and these are removed here. When
  // the end does not look like such padding, the text is kept whole.
  unsigned char pad = static_cast<unsigned char>(plain.back());
  if (pad >= 1 && pad <= 15 && plain.size() >= pad &&
      plain.compare(plain.size() - pad, pad, std::string(pad, static_cast<char>(pad))) == 0) {
    plain.resize(plain.size() - pad);
  }
  // For that 20-byte body: (20 + 15) / 16 * 16 + 16 = 48, the filled 32 bytes plus the block the
  // cipher's padding adds.
  Require(cipher.size() == (plain.size() + 15) / 16 * 16 + 16, "Ciphertext: length");
  e.body = plain;
}

}  // namespace

// On failure ok stays false, and the members decoded before the failed check remain in the result.
OpenedEnvelope OpenEnvelope(const std::string &envelope, const std::string &path, const std::string &privateKeyPem,
                            const std::string &appId) {
  OpenedEnvelope e;
  try {
    Open(envelope, path, privateKeyPem, appId, e);
    e.ok = true;
  } catch (const Failure &failure) {
    e.error = failure.what;
  }
  return e;
}

}  // namespace peers
