/*
 * Builds request envelopes with WrapRequestEnvelope and opens them again with the matching private
 * key, then checks the helpers underneath: padding, random text, hex, digests and RSA. An envelope
 * with a body carries the encrypted text, its key, and a signature over the path; an empty body
 * leaves only the signature part. App id and public key are process-wide settings made once for
 * the suite, so a test that changes the key must put it back.
 */
#include "Utils/HttpEnvelope.h"
#include "Utils/HttpSettings.h"

#include "peers/http/EnvelopeOpener.h"
#include "support/http_peer_test.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <set>
#include <string>

namespace {

constexpr char kAppId[] = "app-id:Test_0123456789+/ &=%xyz";

class EnvelopeTest : public HttpPeerTest {
 protected:
  static void SetUpTestSuite() {
    SetEnvelopeAppId(kAppId);
    SetEnvelopePublicKey(Keys().publicPem);
  }
  static void TearDownTestSuite() {}

  // Opening needs the request path too, since an envelope made for another path is rejected.
  static peers::OpenedEnvelope Open(const std::string &envelope, const std::string &path) {
    return peers::OpenEnvelope(envelope, path, Keys().privatePem, kAppId);
  }
};

std::vector<std::string> MemberNames(const std::string &envelope) {
  std::vector<std::string> names;
  // ordered_json keeps the members as written; the plain json type would sort them and hide a
  // change of order.
  auto json = nlohmann::ordered_json::parse(envelope);
  for (auto it = json.begin(); it != json.end(); ++it) names.push_back(it.key());
  return names;
}

TEST_F(EnvelopeTest, EmptyBodyCarriesOnlyTheSignature) {
  const std::string envelope = WrapRequestEnvelope("", "/v1/user/all/exchange");
  EXPECT_EQ(MemberNames(envelope), (std::vector<std::string>{"NonceStr", "TimeStamp", "TimeSign", "AppId"}));
  peers::OpenedEnvelope opened = Open(envelope, "/v1/user/all/exchange");
  EXPECT_TRUE(opened.ok) << opened.error;
  // The signature covers the path.
  EXPECT_FALSE(Open(envelope, "/v1/user/updatetime").ok);
}

TEST_F(EnvelopeTest, ServiceOpensEveryBodyBackExactly) {
  struct Case {
    std::string body;
    size_t cipherBytes;
  };
  // The body is first padded by hand to a multiple of 16, then the cipher adds a full block: 2
  // bytes become 16 and then 32, 17 become 32 and then 48, 1000 become 1008 and then 1024.
  const Case cases[] = {
      {"{}", 32},
      {std::string("{\"a\":\"0123456\"}") + "", 32},  // 15 bytes
      {"{\"a\":\"01234567\"}", 32},                     // 16 bytes: only the cipher's own block is added
      {"{\"a\":\"012345678\"}", 48},                    // 17 bytes: 15 bytes of 15, then a block
      {"{\"ExchangeNo\":\"中金所\",\"OrderPrice\":12.0}", 64},
      {std::string(1000, 'x'), 1024},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.body);
    const std::string envelope = WrapRequestEnvelope(c.body, "/v1/order/new");
    EXPECT_EQ(MemberNames(envelope), (std::vector<std::string>{"IV", "Ciphertext", "AuthTag", "EncryptedKey",
                                                               "NonceStr", "TimeStamp", "TimeSign", "AppId"}));
    peers::OpenedEnvelope opened = Open(envelope, "/v1/order/new");
    ASSERT_TRUE(opened.ok) << opened.error;
    EXPECT_EQ(opened.body, c.body);
    // Hex takes two digits per byte, so 48 cipher bytes give 96 digits.
    EXPECT_EQ(opened.cipherHex.size(), 2 * c.cipherBytes);
    // 512 digits are 256 bytes, the output size of a 2048-bit RSA key whatever the length of the
    // input.
    EXPECT_EQ(opened.encryptedKeyHex.size(), 512u);
  }
}

TEST_F(EnvelopeTest, HandMadePaddingPrecedesTheCiphersOwn) {
  const std::string key = "0123456789abcdef";
  const std::string iv = "fedcba9876543210";
  // 17 bytes are padded to 32 by hand, so their cipher text equals that of
  // the 32 padded bytes.
  const std::string body(17, 'q');
  // 32 - 17 = 15 bytes are added, each holding the value 15, which is 0x0f.
  EXPECT_EQ(EncryptToHex(key, iv, body), EncryptToHex(key, iv, body + std::string(15, '\x0f')));
  // A full block gets no padding by hand, only the cipher's own: 32 bytes, 64 digits. Empty text
  // likewise gives just one block, 32 digits.
  EXPECT_EQ(EncryptToHex(key, iv, std::string(16, 'q')).size(), 64u);
  EXPECT_EQ(EncryptToHex(key, iv, "").size(), 32u);
}

TEST_F(EnvelopeTest, NonceKeyAndIvAreFreshForEveryCall) {
  // Body and path are the same in both calls, so a difference can only come from what is drawn
  // anew.
  peers::OpenedEnvelope first = Open(WrapRequestEnvelope("{\"a\":1}", "/p"), "/p");
  peers::OpenedEnvelope second = Open(WrapRequestEnvelope("{\"a\":1}", "/p"), "/p");
  ASSERT_TRUE(first.ok && second.ok);
  EXPECT_NE(first.nonce, second.nonce);
  EXPECT_NE(first.ivText, second.ivText);
  EXPECT_NE(first.keyText, second.keyText);
  // Also rules out an IV that is merely the start of the key.
  EXPECT_NE(first.ivText, first.keyText.substr(0, 16));
}

TEST_F(EnvelopeTest, RandomTextDrawsFromAllSixtyTwoCharacters) {
  std::set<char> seen;
  // 200 texts of 32 give 6400 draws, about 103 for each of the 62 characters, so the chance that
  // one never appears is negligible.
  for (int i = 0; i < 200; ++i) {
    const std::string text = RandomText(32);
    ASSERT_EQ(text.size(), 32u);
    seen.insert(text.begin(), text.end());
  }
  EXPECT_EQ(seen.size(), 62u);
  for (char c : seen) EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c))) << c;
  EXPECT_EQ(RandomText(16).size(), 16u);
}

TEST_F(EnvelopeTest, HexKeepsTwoDigitsPerByte) {
  const unsigned char bytes[] = {0x00, 0x00, 0x0A, 0xFF};
  // Zero bytes must keep both digits, or the text would become shorter and shift everything after
  // it.
  EXPECT_EQ(EnvelopeHex(bytes, 4), "00000AFF");
  EXPECT_EQ(EnvelopeHex(bytes, 0), "");
  EXPECT_EQ(Md5ToHex(""), "D41D8CD98F00B204E9800998ECF8427E");
  EXPECT_EQ(Md5ToHex("a"), "0CC175B9C0F1B6A831C399E269772661");  // first byte below 0x10
  // RFC 4231 test case 2 has a four-byte key; the envelope's keys are 16 bytes
  // but the digest is the same.
  EXPECT_EQ(HmacToHex("Jefe", "what do ya want for nothing?"),
            "5BDCC146BF60754E6A042426089575C75A003F089D2739839DEC58B964EC3843");
}

TEST_F(EnvelopeTest, UnusableKeyLeavesEncryptedKeyEmpty) {
  EXPECT_EQ(RsaEncryptToHex("not a key", "k"), "");
  EXPECT_EQ(RsaEncryptToHex("", "k"), "");
  // Has the frame of a PEM key but no usable key inside, so parsing fails later than for plain
  // text.
  SetEnvelopePublicKey("-----BEGIN PUBLIC KEY-----\nAAAA\n-----END PUBLIC KEY-----\n");
  const std::string envelope = WrapRequestEnvelope("{\"a\":1}", "/p");
  // Restored before the checks, so a failing one cannot leave the bad key to later tests.
  SetEnvelopePublicKey(Keys().publicPem);
  auto json = nlohmann::ordered_json::parse(envelope);
  EXPECT_EQ(json["EncryptedKey"], "");
  EXPECT_EQ(json.size(), 8u);
  // The envelope is still built in full; only the encrypted key is empty, so the service could not
  // open it.
  EXPECT_FALSE(json["Ciphertext"].get<std::string>().empty());
}

TEST_F(EnvelopeTest, ChangedKeySettingTakesEffect) {
  ASSERT_TRUE(Open(WrapRequestEnvelope("{}", "/p"), "/p").ok);
  const peers::RsaKeyPair other = peers::MakeRsaKeyPair();
  SetEnvelopePublicKey(other.publicPem);
  const std::string envelope = WrapRequestEnvelope("{}", "/p");
  SetEnvelopePublicKey(Keys().publicPem);
  // Made for the other key pair, so the usual private key must fail while the other one opens it.
  EXPECT_FALSE(Open(envelope, "/p").ok);
  peers::OpenedEnvelope opened = peers::OpenEnvelope(envelope, "/p", other.privatePem, kAppId);
  EXPECT_TRUE(opened.ok) << opened.error;
  // Switching back must work as well; a key parsed once and kept would fail here or above.
  EXPECT_TRUE(Open(WrapRequestEnvelope("{}", "/p"), "/p").ok);
}

}  // namespace
