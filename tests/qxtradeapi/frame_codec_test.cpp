// The two frame codecs: exact bytes on the wire and the readers' handling of
// split, merged and broken input.
#include <event2/buffer.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "EchoPackageHeader.h"
#include "FrontAddress.h"
#include "QuoteFrameHeader.h"

namespace {

using Buffer = std::unique_ptr<evbuffer, decltype(&evbuffer_free)>;
// The deleter is a function pointer, so it has to be passed in with the buffer. The split tests
// create one buffer per position and rely on it being freed at the end of each pass.
Buffer NewBuffer() { return Buffer(evbuffer_new(), &evbuffer_free); }

std::string Hex(const std::string &bytes) {
  static const char *digits = "0123456789ABCDEF";
  std::string out;
  // Read as unsigned: a plain char may be negative from 0x80 up, and the shift would then give an
  // index before the table. Byte 0xAF becomes "AF".
  for (unsigned char c : bytes) {
    if (!out.empty()) out += ' ';
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

std::string Trade(int type, const std::string &body, int requestId = 0, int code = 0) {
  std::string out;
  // EXPECT and not ASSERT, because googletest's fatal assertions can be used only in functions
  // that return void.
  EXPECT_TRUE(QX::AppendEchoFrame(out, QX::kTradeMagic, QX::kTradeVersionWord, type, code, body.data(),
                                  static_cast<int>(body.size()), requestId));
  return out;
}

std::string Quote(int type, const std::string &body, int sequence = 0) {
  std::string out;
  EXPECT_TRUE(QX::AppendQuoteFrame(out, static_cast<uint32_t>(type), body.data(), static_cast<int>(body.size()),
                                   static_cast<uint32_t>(sequence)));
  return out;
}

struct Got {
  int type, code, requestId;
  std::string body;
  // The defaulted comparison covers all four fields, so a wrong code or request id fails a test as
  // surely as a wrong body.
  bool operator==(const Got &) const = default;
};

struct EchoCollector : QX::EchoFrameSink {
  std::vector<Got> frames;
  void OnEchoFrame(const QX::EchoPackageHeader &h, const char *body, int len) override {
    // Copies by length, so an empty body or one with zero bytes inside is kept exactly.
    frames.push_back({h.type, h.code, h.requestId, std::string(body, static_cast<size_t>(len))});
  }
};

struct QuoteCollector : QX::QuoteFrameSink {
  std::vector<Got> frames;
  void OnQuoteFrame(const QX::QuoteFrameHeader &h, const char *body, int len) override {
    // The quote header has no code, so it is recorded as 0, and the sequence takes the place of
    // the request id. Both readers can then be checked with the same record.
    frames.push_back({static_cast<int>(h.type), 0, static_cast<int>(h.sequence), std::string(body, static_cast<size_t>(len))});
  }
};

TEST(FrameBytesTest, TradeHeartbeatIsByteExact) {
  // Numbers are little-endian: 10 27 at offset 16 is 10000, 04 at offset 24 is the body length,
  // and AF 01 42 04 at offset 28 is the checksum 0x044201AF, the Adler-32 value of "ping". The
  // body starts at offset 32.
  EXPECT_EQ(Hex(Trade(10000, "ping")),
            "20 06 20 20 60 12 00 00 00 00 00 00 00 00 00 00 10 27 00 00 00 00 00 00 04 00 00 00 AF 01 42 04 70 69 6E 67");
}

TEST(FrameBytesTest, MonitorFramesStartWithTheirMagicAndVersion) {
  std::string frame;
  ASSERT_TRUE(QX::AppendEchoFrame(frame, QX::kMonitorMagic, QX::kMonitorVersionWord, 10000, 0, "ping", 4, 0));
  EXPECT_EQ(Hex(frame.substr(0, 8)), "18 06 20 20 C0 10 00 00");
}

TEST(FrameBytesTest, QuoteHeartbeatIsByteExact) {
  std::string frame = Quote(12, "{\"data\":\"ping\"}");
  // Numbers are big-endian here. 1F is 31, the 16 header bytes plus 15 of body, so unlike the
  // trade length it counts the header. Then come the header length 16, the version, the type 12
  // and the sequence 0.
  EXPECT_EQ(Hex(frame.substr(0, 16)), "00 00 00 1F 00 10 01 00 00 00 00 0C 00 00 00 00");
  EXPECT_EQ(frame.substr(16), "{\"data\":\"ping\"}");
}

TEST(FrameBytesTest, EmptyBodyHasChecksumOneAndQuoteLengthSixteen) {
  // Adler-32 starts from 1, so no data gives 1. A null pointer is accepted as long as the length
  // is 0.
  EXPECT_EQ(QX::EchoChecksum(nullptr, 0), 1u);
  std::string echo = Trade(6, "");
  ASSERT_EQ(echo.size(), 32u);
  EXPECT_EQ(Hex(echo.substr(24, 8)), "00 00 00 00 01 00 00 00");
  EXPECT_EQ(Hex(Quote(13, "").substr(0, 4)), "00 00 00 10");
}

TEST(FrameBytesTest, BodyBeyondTheLengthFieldIsRefusedNotCut) {
  std::string big(65536, 'x'), out = "kept";
  // 65536 needs 17 bits; cut to 16 it would be sent as length 0, and the reader would take the
  // body for the next header.
  EXPECT_FALSE(QX::AppendEchoFrame(out, QX::kTradeMagic, QX::kTradeVersionWord, 2, 0, big.data(), 65536, 0));
  EXPECT_FALSE(QX::AppendEchoFrame(out, QX::kTradeMagic, QX::kTradeVersionWord, 2, 0, big.data(), -1, 0));
  // A refused call leaves the bytes already in the output alone, so frames queued before it are
  // not lost.
  EXPECT_EQ(out, "kept");
  EXPECT_TRUE(QX::AppendEchoFrame(out, QX::kTradeMagic, QX::kTradeVersionWord, 2, 0, big.data(), 65535, 0));
  // The largest accepted body is 65535 bytes; the frame is appended behind the four bytes of
  // "kept" with its 32-byte header.
  EXPECT_EQ(out.size(), 4u + 32u + 65535u);
  std::string huge(QX::kQuoteMaxBody + 1, 'x');
  EXPECT_FALSE(QX::AppendQuoteFrame(out, 27, huge.data(), static_cast<int>(huge.size()), 0));
}

TEST(EchoFrameReaderTest, KeepsAHalfFrameUntilTheRestArrives) {
  std::string first = Trade(103, "first", 7, -3), second = Trade(104, "second", 8);
  auto input = NewBuffer();
  evbuffer_add(input.get(), first.data(), first.size());
  // The second frame has 38 bytes and 19 of them are added, so the reader stops inside the header,
  // before it can know the body length.
  evbuffer_add(input.get(), second.data(), second.size() / 2);
  QX::EchoFrameReader reader(QX::kTradeMagic);
  EchoCollector sink;
  EXPECT_EQ(reader.Read(input.get(), sink), QX::FrameReadResult::kNeedMore);
  // The negative code comes back as -3, so the field is carried as a signed number.
  EXPECT_EQ(sink.frames, (std::vector<Got>{{103, -3, 7, "first"}}));
  // The unfinished part stays in the input buffer, so the caller must pass the same buffer again
  // with the new bytes behind it.
  EXPECT_EQ(evbuffer_get_length(input.get()), second.size() / 2);
  evbuffer_add(input.get(), second.data() + second.size() / 2, second.size() - second.size() / 2);
  reader.Read(input.get(), sink);
  EXPECT_EQ(sink.frames.back(), (Got{104, 0, 8, "second"}));
  EXPECT_EQ(evbuffer_get_length(input.get()), 0u);
}

TEST(EchoFrameReaderTest, DeliversThreeMergedFramesInOrder) {
  // The empty frame in the middle must be delivered like the others; length 0 is a complete body
  // and no reason to wait.
  std::string all = Trade(1, "a") + Trade(2, "") + Trade(3, "ccc");
  auto input = NewBuffer();
  evbuffer_add(input.get(), all.data(), all.size());
  QX::EchoFrameReader reader(QX::kTradeMagic);
  EchoCollector sink;
  reader.Read(input.get(), sink);
  EXPECT_EQ(sink.frames, (std::vector<Got>{{1, 0, 0, "a"}, {2, 0, 0, ""}, {3, 0, 0, "ccc"}}));
}

TEST(EchoFrameReaderTest, DeliversTheSameTwoFramesAtEverySplitPosition) {
  std::string all = Trade(105, "fill", 1) + Trade(106, std::string(70, 'p'), 2);
  // The frames take 36 and 102 bytes, so the split runs from 0 to 138 and passes through both
  // headers and both bodies. At either end one of the two reads gets no new bytes.
  for (size_t split = 0; split <= all.size(); ++split) {
    auto input = NewBuffer();
    QX::EchoFrameReader reader(QX::kTradeMagic);
    EchoCollector sink;
    evbuffer_add(input.get(), all.data(), split);
    reader.Read(input.get(), sink);
    evbuffer_add(input.get(), all.data() + split, all.size() - split);
    reader.Read(input.get(), sink);
    ASSERT_EQ(sink.frames, (std::vector<Got>{{105, 0, 1, "fill"}, {106, 0, 2, std::string(70, 'p')}})) << split;
  }
}

TEST(EchoFrameReaderTest, DropsOnlyTheFrameWithABadChecksum) {
  std::string bad = Trade(5, "broken");
  // Offset 28 is the first checksum byte. The length before it stays right, so the reader still
  // knows where the next frame starts and can go on after dropping this one.
  bad[28] ^= 1;
  std::string all = Trade(3, "before") + bad + Trade(7, "after");
  auto input = NewBuffer();
  evbuffer_add(input.get(), all.data(), all.size());
  QX::EchoFrameReader reader(QX::kTradeMagic);
  EchoCollector sink;
  EXPECT_EQ(reader.Read(input.get(), sink), QX::FrameReadResult::kNeedMore);
  EXPECT_EQ(sink.frames, (std::vector<Got>{{3, 0, 0, "before"}, {7, 0, 0, "after"}}));
  EXPECT_EQ(reader.DroppedFrames(), 1u);
}

TEST(EchoFrameReaderTest, AnotherMagicIsAFramingError) {
  std::string all = Trade(3, "ok");
  std::string monitor;
  QX::AppendEchoFrame(monitor, QX::kMonitorMagic, QX::kMonitorVersionWord, 3, 0, "x", 1, 0);
  all += monitor;
  auto input = NewBuffer();
  evbuffer_add(input.get(), all.data(), all.size());
  QX::EchoFrameReader reader(QX::kTradeMagic);
  EchoCollector sink;
  // Without the expected magic there is no length to rely on, so the reader stops instead of
  // skipping ahead as it does after a bad checksum.
  EXPECT_EQ(reader.Read(input.get(), sink), QX::FrameReadResult::kFramingError);
  EXPECT_EQ(sink.frames.size(), 1u);
  // The bytes of the foreign frame are left in the buffer; only the good frame before them was
  // taken out.
  EXPECT_EQ(evbuffer_get_length(input.get()), monitor.size());
}

TEST(QuoteFrameReaderTest, DeliversEverySplitAndMergedFrameInOrder) {
  std::string all = Quote(16, "push", 9) + Quote(13, "") + Quote(28, "feedback", 2);
  std::vector<Got> want{{16, 0, 9, "push"}, {13, 0, 0, ""}, {28, 0, 2, "feedback"}};
  // The three frames have 20, 16 and 24 bytes, so the split runs from 0 to 60 and also falls
  // exactly between frames.
  for (size_t split = 0; split <= all.size(); ++split) {
    auto input = NewBuffer();
    QX::QuoteFrameReader reader;
    QuoteCollector sink;
    evbuffer_add(input.get(), all.data(), split);
    reader.Read(input.get(), sink);
    evbuffer_add(input.get(), all.data() + split, all.size() - split);
    EXPECT_EQ(reader.Read(input.get(), sink), QX::FrameReadResult::kNeedMore);
    ASSERT_EQ(sink.frames, want) << split;
  }
}

TEST(QuoteFrameReaderTest, BrokenHeadersAndOversizedLengthsAreFramingErrors) {
  struct Case {
    const char *name;
    size_t offset;
    std::string bytes;
  } cases[] = {
      {"header length 17", 4, std::string("\x00\x11", 2)},
      {"version 257", 6, std::string("\x01\x01", 2)},
      {"total length 15", 0, std::string("\x00\x00\x00\x0F", 4)},
      {"total length beyond the bound", 0, std::string("\x00\x20\x00\x11", 4)},
      {"total length 4 GiB", 0, std::string("\xFF\xFF\xFF\xFF", 4)},
  };
  // Each case overwrites one field of a valid frame. Length 15 is shorter than the header itself,
  // and 00 20 00 11 is 2097169, which is 2 MiB of body plus 16 header bytes plus one. The byte
  // strings are built with a size because a zero byte would end them early.
  for (const Case &c : cases) {
    std::string frame = Quote(16, "body");
    frame.replace(c.offset, c.bytes.size(), c.bytes);
    std::string all = Quote(28, "ok") + frame;
    auto input = NewBuffer();
    evbuffer_add(input.get(), all.data(), all.size());
    QX::QuoteFrameReader reader;
    QuoteCollector sink;
    EXPECT_EQ(reader.Read(input.get(), sink), QX::FrameReadResult::kFramingError) << c.name;
    // The good frame in front is delivered even though the same read ends in an error.
    EXPECT_EQ(sink.frames.size(), 1u) << c.name;
  }
}

TEST(FrontAddressTest, ReadsHostAndPort) {
  struct Case {
    const char *address;
    bool ok;
    const char *host;
    int port;
  } cases[] = {
      {"tcp://10.1.2.3:9000", true, "10.1.2.3", 9000},
      {"tcp://quote.example:7001", true, "quote.example", 7001},
      {"tcp://10.1.2.3:port", true, "10.1.2.3", 0},
      {"tcp://10.1.2.3", true, "10.1.2.3", 0},
      {"10.1.2.3:9000", false, "", 0},
      {"udp://10.1.2.3:9000", false, "", 0},
  };
  for (const Case &c : cases) {
    std::string host;
    int port = -1;
    ASSERT_EQ(QX::ParseFrontAddress(c.address, host, port), c.ok) << c.address;
    if (!c.ok) continue;
    EXPECT_EQ(host, c.host) << c.address;
    EXPECT_EQ(port, c.port) << c.address;
  }
}

// Only a well-formed dotted address skips the name lookup.
TEST(FrontAddressTest, DottedIPv4IsExactlyFourNumbersUpTo255) {
  struct Case {
    const char *host;
    bool dotted;
  } cases[] = {
      {"1.2.3.4", true},        {"0.0.0.0", true},      {"255.255.255.255", true},
      {"1.2.3.4x", false},      {"1.2.3.4 ", false},    {" 1.2.3.4", false},
      {"1.2.3", false},         {"1.2.3.4.5", false},   {"256.1.1.1", false},
      {"1.2.3.-4", false},      {"1.2.3.+4", false},    {"1..2.3", false},
      {"01.2.3.4", false},      {"", false},            {"quote.example", false},
  };
  // The refused spellings include ones that common number parsers accept, such as a leading blank,
  // a sign or a leading zero. The quotes around the host make a blank or an empty name visible in
  // a failure message.
  for (const Case &c : cases) EXPECT_EQ(QX::IsDottedIPv4(c.host), c.dotted) << '"' << c.host << '"';
}

}  // namespace
