/*
 * Checks the byte layout of a CTP package and the way packages are taken out of a receive buffer.
 * A package is a 32-byte header with little-endian fields, followed by the body. The tests encode
 * packages, feed the bytes into a buffer whole, cut or spoiled, and decode until nothing whole is
 * left. Headers written out byte by byte catch a mistake that encoder and decoder would share.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CtpPackage.h"

namespace {

// Takes ints because a value such as 0xFE does not fit a signed char in a braced list. Zero bytes
// are kept, where a plain string literal would end at the first one.
std::string Bytes(std::initializer_list<int> values) {
  std::string out;
  for (int v : values) out.push_back(static_cast<char>(v));
  return out;
}

std::string EncodePackage(int32_t command, int32_t request_id, const std::string &body) {
  CtpPackage package;
  package.header().command = command;
  package.header().requestId = request_id;
  package.body().Append(body);
  evpp::Buffer out;
  // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in a
  // function that returns a string.
  EXPECT_TRUE(package.Encode(&out));
  return out.ToString();
}

struct Decoded {
  int32_t command;
  int32_t requestId;
  std::string body;
};

// Decodes as a connection's message handler does: one package object, taken
// out of the receive buffer until nothing whole is left.
std::vector<Decoded> DecodeAll(evpp::Buffer *input) {
  std::vector<Decoded> out;
  CtpPackage package;
  while (package.Decode(input)) {
    // The body is copied out, since the next Decode replaces the contents of the same package
    // object.
    out.push_back({package.header().command, package.header().requestId, package.body().ToString()});
  }
  return out;
}

TEST(PackageCodecTest, HeartbeatIsTheHeaderAndPing) {
  // Offset 0 holds the magic, 4 the header length of 32, 8 the request id 7, 16 the command, which
  // is 0 for a heartbeat, and 24 the body length of 4.
  const std::string expected = Bytes({0x05, 0x09, 0x16, 0x20, 32, 0, 0, 0, 7, 0, 0, 0, 0, 0, 0, 0,
                                      0, 0, 0, 0, 0, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0}) + "ping";
  EXPECT_EQ(EncodePackage(kCtpHeartbeat, 7, "ping"), expected);
}

TEST(PackageCodecTest, EmptyBodyIsExactlyTheHeader) {
  const std::string bytes = EncodePackage(kCtpSubscribePrivateTopic, 0, "");
  // Here offset 16 holds command 4 and the body length at 24 is 0, so the package ends with the
  // header.
  EXPECT_EQ(bytes, Bytes({0x05, 0x09, 0x16, 0x20, 32, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                          4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  evpp::Buffer in;
  in.Append(bytes);
  auto packages = DecodeAll(&in);
  ASSERT_EQ(packages.size(), 1u);
  EXPECT_EQ(packages[0].command, kCtpSubscribePrivateTopic);
  EXPECT_TRUE(packages[0].body.empty());
}

TEST(PackageCodecTest, HeaderFieldsAreLittleEndianWhateverTheirSign) {
  CtpPackageHeader header;
  // -2 is FE FF FF FF in two's complement, lowest byte first. 0xABCD is above 32767, so a body
  // length read as a signed 16-bit value would come back negative.
  header.requestId = -2;
  header.command = 0x01020304;
  header.errorCode = -90;
  header.bodyLength = 0xABCD;
  unsigned char bytes[kCtpPackageHeaderSize];
  WriteCtpPackageHeader(header, bytes);
  EXPECT_EQ(std::string(reinterpret_cast<char *>(bytes) + 8, 4), Bytes({0xFE, 0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(std::string(reinterpret_cast<char *>(bytes) + 16, 4), Bytes({4, 3, 2, 1}));
  EXPECT_EQ(std::string(reinterpret_cast<char *>(bytes) + 24, 2), Bytes({0xCD, 0xAB}));
  const CtpPackageHeader back = ReadCtpPackageHeader(bytes);
  EXPECT_EQ(back.requestId, -2);
  EXPECT_EQ(back.command, 0x01020304);
  EXPECT_EQ(back.errorCode, -90);
  EXPECT_EQ(back.bodyLength, 0xABCD);
}

TEST(PackageCodecTest, EncodeAppendsAndLeavesTheBodyAsItWas) {
  CtpPackage package;
  package.body().Append("abc");
  evpp::Buffer out;
  out.Append("xy");
  ASSERT_TRUE(package.Encode(&out));
  ASSERT_TRUE(package.Encode(&out));
  // The 2 bytes already there plus two packages of 32 + 3 bytes make 72. The second encoding is
  // complete only if the first left the body in place.
  EXPECT_EQ(out.length(), 2 + 2 * 35u);
  EXPECT_EQ(package.body().ToString(), "abc");
}

TEST(PackageCodecTest, TwoWholePackagesAndPartOfAThird) {
  const std::string a = EncodePackage(16, 1, "first");
  const std::string b = EncodePackage(16, 1, "second");
  const std::string c = EncodePackage(17, 1, "third and last");
  evpp::Buffer in;
  // 37 bytes, 38 bytes and 10 bytes of the third header. Those 10 must stay in the buffer
  // untouched until the rest arrives.
  in.Append(a + b + c.substr(0, 10));
  auto packages = DecodeAll(&in);
  ASSERT_EQ(packages.size(), 2u);
  EXPECT_EQ(packages[0].body, "first");
  EXPECT_EQ(packages[1].body, "second");
  EXPECT_EQ(in.ToString(), c.substr(0, 10));

  in.Append(c.substr(10));
  packages = DecodeAll(&in);
  ASSERT_EQ(packages.size(), 1u);
  EXPECT_EQ(packages[0].command, 17);
  EXPECT_EQ(packages[0].body, "third and last");
  EXPECT_EQ(in.length(), 0u);
  EXPECT_EQ(in.PrependableBytes(), evpp::Buffer::kCheapPrependSize);  // indexes reset
}

TEST(PackageCodecTest, DeliversEverySplitPosition) {
  const std::string stream = EncodePackage(12, 5, "order") + EncodePackage(47, 0, "") + EncodePackage(48, -3, "fill");
  // The stream is 37 + 32 + 36 = 105 bytes long, which gives 106 positions, including both ends,
  // where one part is empty. Each DecodeAll call starts with a new package object, so an
  // unfinished package can survive between the calls only in the buffer.
  for (size_t split = 0; split <= stream.size(); ++split) {
    evpp::Buffer in;
    in.Append(stream.substr(0, split));
    auto packages = DecodeAll(&in);
    in.Append(stream.substr(split));
    auto rest = DecodeAll(&in);
    packages.insert(packages.end(), rest.begin(), rest.end());
    ASSERT_EQ(packages.size(), 3u) << "split at " << split;
    EXPECT_EQ(packages[0].body, "order");
    EXPECT_EQ(packages[1].command, 47);
    EXPECT_EQ(packages[2].requestId, -3);
    EXPECT_EQ(packages[2].body, "fill");
    EXPECT_EQ(in.length(), 0u);
  }
}

TEST(PackageCodecTest, LargeBodiesGrowTheBuffersAndTheLimitIsSixteenBits) {
  // The sizes run up to the largest body the header's length field allows. The explicit size_t
  // gives the list a single element type.
  for (size_t size : {size_t{1024}, size_t{5000}, kCtpMaxBodyLength}) {
    const std::string body(size, 'q');
    evpp::Buffer in;
    in.Append(EncodePackage(40, 9, body));
    auto packages = DecodeAll(&in);
    ASSERT_EQ(packages.size(), 1u) << size;
    EXPECT_EQ(packages[0].body, body);
  }
  CtpPackage tooLong;
  tooLong.body().Append(std::string(kCtpMaxBodyLength + 1, 'x'));
  evpp::Buffer out;
  out.Append("kept");
  // One byte over the limit is refused, and the output buffer keeps just what it held, with no
  // half-written header.
  EXPECT_FALSE(tooLong.Encode(&out));
  EXPECT_EQ(out.ToString(), "kept");
}

TEST(PackageCodecTest, ADecodedPackageIsReplacedByTheNext) {
  evpp::Buffer in;
  // A long body followed by a very short one: were the second appended to the first or laid over
  // it, the length would not be 1.
  in.Append(EncodePackage(31, 1, std::string(3000, 'e')) + EncodePackage(32, 2, "x"));
  CtpPackage package;
  ASSERT_TRUE(package.Decode(&in));
  EXPECT_EQ(package.body().length(), 3000u);
  ASSERT_TRUE(package.Decode(&in));
  EXPECT_EQ(package.header().command, 32);
  EXPECT_EQ(package.body().ToString(), "x");
  EXPECT_FALSE(package.Decode(&in));
  EXPECT_EQ(package.header().command, 32);  // a failed decode changes nothing
}

TEST(PackageCodecTest, WrongMagicConsumesNothingAndIsAFramingError) {
  std::string bad = EncodePackage(3, 1, "answer");
  // Spoils the first byte of the magic, 0x05 in a good package.
  bad[0] = 0x06;
  const std::string good = EncodePackage(3, 2, "answer");

  struct Case {
    const char *name;
    std::string bytes;
    size_t decoded;
    bool framingError;
  };
  // Four bytes are enough to judge the magic, while three good ones only mean waiting for more. In
  // the first case the good package behind the bad one is not reached, because decoding does not
  // search ahead for the next magic. The 33-byte case is a full header and one byte of its body.
  // The last string is given its length because it begins with a zero byte.
  const Case cases[] = {
      {"wrong magic first", bad + good, 0, true},
      {"good then wrong magic", good + bad, 1, true},
      {"three bytes of a header", good.substr(0, 3), 0, false},
      {"a header without its body", good.substr(0, 33), 0, false},
      {"four wrong bytes", std::string("\0\0\0\0", 4), 0, true},
  };
  for (const Case &c : cases) {
    evpp::Buffer in;
    in.Append(c.bytes);
    EXPECT_EQ(DecodeAll(&in).size(), c.decoded) << c.name;
    // Asked after decoding, so it judges what is now at the front of the buffer. In the second
    // case the good package is already gone.
    EXPECT_EQ(CtpPackage::IsFramingError(in), c.framingError) << c.name;
    if (c.framingError) {
      const size_t left = in.length();
      EXPECT_TRUE(DecodeAll(&in).empty()) << c.name;  // stays stuck: the link must be closed
      EXPECT_EQ(in.length(), left) << c.name;
    }
  }
}

}  // namespace
