/*
 * Turns a request body into the signed JSON envelope. WrapRequestEnvelope draws a fresh key and
 * IV, enciphers the body, authenticates the resulting hex text and encrypts the key with RSA, then
 * adds a nonce, a time and a digest that ties both to the path. The helpers return upper-case hex,
 * or an empty text on failure. The one state they share between calls is the last public key read,
 * kept behind a mutex.
 */
#include "Utils/HttpEnvelope.h"

#include "Utils/Encoding.h"
#include "Utils/HttpSettings.h"

#include <glog/logging.h>
#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/rsa.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <ctime>
#include <memory>
#include <mutex>
#include <vector>

namespace {

constexpr char kRandomAlphabet[] = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr int kAlphabetSize = 62;
constexpr size_t kBlockSize = 16;

std::string Encoded(const std::string &text) { return Base64Encode(UrlEncode(text)); }

// The pointer is a view into the string's own storage, so the string must outlive its use.
const unsigned char *Bytes(const std::string &text) { return reinterpret_cast<const unsigned char *>(text.data()); }

}  // namespace

std::string RandomText(int length) {
  std::string text;
  if (length <= 0) return text;
  text.reserve(length);
  // 248 = 4 * 62: bytes at or above it are dropped so every character is
  // equally likely.
  unsigned char pool[64];
  // One pool rarely loses many bytes, but a refill is needed whenever the text is still short.
  // Byte 100 gives index 100 % 62 = 38, the character 'C'; byte 250 is skipped.
  while (static_cast<int>(text.size()) < length) {
    if (RAND_bytes(pool, sizeof(pool)) != 1) {
      // A FATAL log ends the process, so no key or nonce is ever built from an unfilled pool.
      LOG(FATAL) << "RAND_bytes failed";
    }
    for (unsigned char b : pool) {
      if (b >= 4 * kAlphabetSize) continue;
      text += kRandomAlphabet[b % kAlphabetSize];
      if (static_cast<int>(text.size()) == length) break;
    }
  }
  return text;
}

std::string EnvelopeHex(const unsigned char *bytes, size_t length) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string hex(length * 2, '0');
  for (size_t i = 0; i < length; ++i) {
    hex[2 * i] = kDigits[bytes[i] >> 4];
    hex[2 * i + 1] = kDigits[bytes[i] & 0x0F];
  }
  return hex;
}

// Only the first 16 bytes of the key and IV are used; shorter ones are refused, since the cipher
// would read past their end.
std::string EncryptToHex(const std::string &key, const std::string &iv, const std::string &plain) {
  if (key.size() < kBlockSize || iv.size() < kBlockSize) return std::string();
  std::string padded = plain;
  size_t r = padded.size() % kBlockSize;
  if (r != 0) padded.append(kBlockSize - r, static_cast<char>(kBlockSize - r));

  std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
  // The extra block holds the cipher's own padding. A 17-byte body is padded to 32 bytes, so the
  // buffer has 48: the update writes 32 and the final step 16 after them.
  std::vector<unsigned char> out(padded.size() + kBlockSize);
  int written = 0;
  int last = 0;
  if (!ctx || EVP_EncryptInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, Bytes(key), Bytes(iv)) != 1 ||
      EVP_EncryptUpdate(ctx.get(), out.data(), &written, Bytes(padded), static_cast<int>(padded.size())) != 1 ||
      EVP_EncryptFinal_ex(ctx.get(), out.data() + written, &last) != 1) {
    LOG(ERROR) << "EVP encryption failed";
    return std::string();
  }
  return EnvelopeHex(out.data(), static_cast<size_t>(written + last));
}

std::string HmacToHex(const std::string &key, const std::string &data) {
  unsigned char mac[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), Bytes(data), data.size(), mac, &length) ==
      nullptr) {
    LOG(ERROR) << "HMAC failed";
    return std::string();
  }
  return EnvelopeHex(mac, length);
}

namespace {

using KeyPtr = std::shared_ptr<EVP_PKEY>;

// Returns null for text that is not a readable public key and for keys of another type than RSA.
// The key goes into the shared pointer before the type check, so that a rejected key is freed too.
KeyPtr ReadPublicKey(const std::string &pem) {
  BIO *bio = BIO_new_mem_buf(pem.c_str(), -1);
  if (bio == nullptr) LOG(ERROR) << "BIO_new_mem_buf failed!";
  EVP_PKEY *key = bio != nullptr ? PEM_read_bio_PUBKEY(bio, nullptr, nullptr, nullptr) : nullptr;
  BIO_free(bio);
  if (key == nullptr) return nullptr;
  KeyPtr shared(key, EVP_PKEY_free);
  if (EVP_PKEY_is_a(key, "RSA") != 1) return nullptr;
  return shared;
}

// Decoding a PEM key costs far more than the encryption itself, and the key
// changes only with the installation's setting, so the last key read is kept.
// Callers on different threads share the key object, each with its own
// encryption context.
KeyPtr CachedPublicKey(const std::string &pem) {
  static std::mutex mutex;
  static std::string cachedPem;
  static KeyPtr cachedKey;
  std::lock_guard<std::mutex> lock(mutex);
  if (!cachedKey || cachedPem != pem) {
    // Decoding runs under the lock, so callers arriving together wait for one result. A failed
    // read leaves the previous key cached. A caller's shared pointer keeps its key alive even when
    // another thread replaces the cached one.
    KeyPtr key = ReadPublicKey(pem);
    if (!key) return nullptr;
    cachedPem = pem;
    cachedKey = std::move(key);
  }
  return cachedKey;
}

}  // namespace

std::string RsaEncryptToHex(const std::string &pem, const std::string &data) {
  KeyPtr key = CachedPublicKey(pem);
  if (!key) return std::string();
  std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> ctx(EVP_PKEY_CTX_new(key.get(), nullptr),
                                                                  EVP_PKEY_CTX_free);
  std::vector<unsigned char> out(static_cast<size_t>(EVP_PKEY_get_size(key.get())));
  // The length goes in as the buffer's capacity and comes back as the number of bytes written.
  // PKCS#1 v1.5 padding takes at least 11 bytes of the modulus size, so longer data makes the
  // encryption fail.
  size_t length = out.size();
  if (!ctx || EVP_PKEY_encrypt_init(ctx.get()) != 1 ||
      EVP_PKEY_CTX_set_rsa_padding(ctx.get(), RSA_PKCS1_PADDING) != 1 ||
      EVP_PKEY_encrypt(ctx.get(), out.data(), &length, Bytes(data), data.size()) != 1) {
    return std::string();
  }
  return EnvelopeHex(out.data(), length);
}

std::string Md5ToHex(const std::string &text) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_Digest(text.data(), text.size(), digest, &length, EVP_md5(), nullptr) != 1) {
    LOG(ERROR) << "MD5 failed";
    return std::string();
  }
  return EnvelopeHex(digest, length);
}

std::string WrapRequestEnvelope(const std::string &body, const std::string &path) {
  rapidjson::StringBuffer buffer;
  rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
  writer.StartObject();
  if (!body.empty()) {
    const std::string key = RandomText(32);
    const std::string iv = RandomText(16);
    writer.Key("IV");
    writer.String(Encoded(iv).c_str());
    // The first half of the 32-character key enciphers the body and the second half keys the HMAC,
    // while RSA carries both halves as one text.
    const std::string cipherHex = EncryptToHex(key.substr(0, 16), iv, body);
    writer.Key("Ciphertext");
    writer.String(Encoded(cipherHex).c_str());
    writer.Key("AuthTag");
    // The HMAC covers the hex characters before they are encoded, not the raw cipher bytes or the
    // encoded member.
    writer.String(Encoded(HmacToHex(key.substr(16, 16), cipherHex)).c_str());
    writer.Key("EncryptedKey");
    writer.String(Encoded(RsaEncryptToHex(GetEnvelopePublicKey(), key)).c_str());
  }
  const std::string nonce = RandomText(32);
  writer.Key("NonceStr");
  writer.String(Encoded(nonce).c_str());
  // The clock is read once so that TimeStamp and the time inside TimeSign cannot differ.
  const int64_t now = static_cast<int64_t>(std::time(nullptr));
  writer.Key("TimeStamp");
  writer.Int64(now);
  writer.Key("TimeSign");
  // The digest takes the nonce as drawn, not its encoded form. For "/v1/order/new" and a ten-digit
  // time it covers 32 + 13 + 10 = 55 characters.
  writer.String(Encoded(AnsiToUtf8(Md5ToHex(nonce + path + std::to_string(now)))).c_str());
  writer.Key("AppId");
  writer.String(Encoded(GetEnvelopeAppId()).c_str());
  writer.EndObject();
  return std::string(buffer.GetString(), buffer.GetSize());
}
