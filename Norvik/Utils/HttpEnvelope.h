// The signed, encrypted request envelope of the trading back-end and the
// market-data service.
//
// The envelope is one compact JSON object, members in this order:
//
//   member          JSON type  present            content (encoded form, see below)
//   "IV"            string     body not empty     the 16-character IV text
//   "Ciphertext"    string     body not empty     hex of AES-128-CBC(body) under K[0..16), IV
//   "AuthTag"       string     body not empty     hex of HMAC-SHA-256 under K[16..32) over the
//                                                 Ciphertext hex text (its characters)
//   "EncryptedKey"  string     body not empty     hex of RSA PKCS#1 v1.5 (public key, K);
//                                                 empty text when the key is unusable
//   "NonceStr"      string     always             a 32-character nonce text
//   "TimeStamp"     integer    always             seconds since 1970-01-01 00:00 UTC
//   "TimeSign"      string     always             hex of MD5(nonce + path + decimal TimeStamp)
//   "AppId"         string     always             the application id setting
//
// K is a fresh 32-character key text; IV, K and the nonce are independent
// draws of RandomText. The encoded form of a text is Base64(UrlEncode(text)).
// Hex texts are upper case with two digits per byte, leading zero bytes kept.
//
// Cipher text layout: the body is first padded by hand to whole 16-byte
// blocks (16 - r bytes of value 16 - r, where r = length % 16 is not 0), then
// enciphered with the cipher's own PKCS#7 padding, which adds one more block
// of sixteen bytes of value 16. A 16-byte body gives 32 bytes, a 17-byte body
// 48.
//
// Every function is stateless and may be called from any thread; the random
// texts come from OpenSSL's secure generator.
#pragma once

#include <string>

// Wraps `body` (UTF-8 JSON, possibly empty) for `path` (for example
// "/v1/order/new", no host) with the application id and public key of the
// settings (HttpSettings.h). Returns the envelope's JSON text.
std::string WrapRequestEnvelope(const std::string &body, const std::string &path);

// `length` characters, each drawn uniformly from "0-9a-zA-Z".
std::string RandomText(int length);

// Upper-case hex, two digits per byte.
std::string EnvelopeHex(const unsigned char *bytes, size_t length);

// The envelope's cipher under a 16-byte key and IV (see the layout above).
// Returns the hex of the cipher text, or an empty text when the cipher fails.
std::string EncryptToHex(const std::string &key, const std::string &iv, const std::string &plain);

// HMAC-SHA-256 of `data` under the 16-byte `key`, as hex.
std::string HmacToHex(const std::string &key, const std::string &data);

// RSA public-key encryption with PKCS#1 v1.5 padding of `data` under the PEM
// SubjectPublicKeyInfo key `pem`, as hex; an empty text when the key cannot be
// read or the encryption fails.
std::string RsaEncryptToHex(const std::string &pem, const std::string &data);

// MD5 of `text`, as hex.
std::string Md5ToHex(const std::string &text);
