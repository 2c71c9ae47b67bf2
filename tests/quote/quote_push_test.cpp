// The push decoder: gzip members within their bounds, protobuf messages, and
// the K-line key.
#include <gtest/gtest.h>

#include "Common/QuotePush.h"
#include "Utils/Encoding.h"
#include "quote_test_support.h"

namespace {

// A StkDataRq whose encoding is exactly `size` bytes (size >= 131).
std::string QuoteOfEncodedSize(int size) {
  quote::StkDataRq q;
  // Lengths from 128 to 16383 take two varint bytes, which is why 131 is the smallest size. For
  // 2048 the text has 2045 characters.
  q.set_currencyno(std::string(static_cast<size_t>(size - 3), 'x'));  // tag, two length bytes, text
  std::string bytes = q.SerializeAsString();
  // Checks the byte arithmetic itself, so that a wrong size shows up here and not as a puzzling
  // limit failure.
  EXPECT_EQ(static_cast<int>(bytes.size()), size);
  return bytes;
}

TEST(GzipInflateTest, ProducesTheMemberAndItsSize) {
  std::string gz = Gzip("hello quotes");
  char out[64] = {};
  // Goes in as the capacity of the buffer and comes back as the number of bytes produced.
  int size = sizeof out;
  ASSERT_EQ(GzipInflate(gz.data(), static_cast<int>(gz.size()), out, &size), 0);
  EXPECT_EQ(std::string(out, static_cast<size_t>(size)), "hello quotes");
}

TEST(GzipInflateTest, RefusesWhatIsNotOneWholeGzipMemberWithinTheCapacity) {
  const std::string text(100, 'q');
  const std::string gz = Gzip(text);
  std::string zlibWrapped(compressBound(text.size()), '\0');
  // compress takes the room available and returns the size used, to which the string is then cut.
  uLongf zlibSize = zlibWrapped.size();
  compress(reinterpret_cast<Bytef *>(zlibWrapped.data()), &zlibSize, reinterpret_cast<const Bytef *>(text.data()),
           text.size());
  zlibWrapped.resize(zlibSize);
  std::string corrupt = gz;
  corrupt[corrupt.size() / 2] ^= 0x55;
  std::string badCrc = gz;
  // The last eight bytes of a gzip member are the CRC-32 and the length, four each, so this flips
  // a bit in the checksum and leaves the data intact.
  badCrc[badCrc.size() - 6] ^= 0x01;

  // The text has 100 bytes, so capacities 100 and 99 lie on both sides of the limit. Cutting four
  // bytes removes just the length field: the whole text could be inflated, yet the member is
  // incomplete.
  struct Case {
    const char *name;
    std::string data;
    int capacity;
    bool accepted;
  } cases[] = {
      {"exact capacity", gz, 100, true},
      {"one byte beyond the capacity", gz, 99, false},
      {"far beyond the capacity", gz, 10, false},
      {"cut before its end", gz.substr(0, gz.size() - 4), 200, false},
      {"header only", gz.substr(0, 10), 200, false},
      {"empty", std::string(), 200, false},
      {"zlib wrapper instead of gzip", zlibWrapped, 200, false},
      {"corrupt deflate data", corrupt, 200, false},
      {"wrong checksum", badCrc, 200, false},
      {"plain text", text, 200, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // Zeroed spare bytes behind the capacity: the text holds only 'q', so a write one byte too far
    // would leave a nonzero value there.
    std::vector<char> out(static_cast<size_t>(c.capacity) + 8, 0);
    int size = c.capacity;
    int result = GzipInflate(c.data.data(), static_cast<int>(c.data.size()), out.data(), &size);
    // After a refusal only the result is checked; callers here rely on neither the size nor the
    // buffer contents.
    EXPECT_EQ(result, c.accepted ? 0 : -1);
    if (c.accepted) {
      EXPECT_EQ(std::string(out.data(), static_cast<size_t>(size)), text);
    }
    EXPECT_EQ(out[static_cast<size_t>(c.capacity)], 0);  // nothing written past the capacity
  }
}

TEST(QuotePushDecodeTest, QuotesUpTo2048BytesAreParsedAndLongerOnesDropped) {
  quote::StkDataRq q;
  ASSERT_TRUE(DecodeQuotePush(Gzip(QuoteOfEncodedSize(2048)).data(),
                              static_cast<int>(Gzip(QuoteOfEncodedSize(2048)).size()), q));
  EXPECT_EQ(q.currencyno().size(), 2045u);
  // A longer one is not cut at 2048 and parsed: it is dropped whole.
  std::string longer = Gzip(QuoteOfEncodedSize(2049));
  // The limit counts inflated bytes: the repeated text compresses to far fewer than 2049.
  EXPECT_FALSE(DecodeQuotePush(longer.data(), static_cast<int>(longer.size()), q));
  quote::QuoteFilledData fill;
  EXPECT_FALSE(DecodeDetailPush(longer.data(), static_cast<int>(longer.size()), fill));
}

TEST(QuotePushDecodeTest, KlinesHave512Bytes) {
  quote::StkKline k;
  k.set_key(std::string(505, 'k'));  // 1 + 2 + 505 = 508 bytes
  k.set_line(5);                     // + 2 = 510
  std::string fits = Gzip(k.SerializeAsString());
  quote::StkKline out;
  ASSERT_TRUE(DecodeKlinePush(fits.data(), static_cast<int>(fits.size()), out));
  EXPECT_EQ(out.line(), 5);
  // The nested message costs a tag, a length byte and nine bytes for the double field, which takes
  // the 510 bytes past 512.
  k.mutable_data()->set_open(1);  // + 11 = 521
  std::string longer = Gzip(k.SerializeAsString());
  EXPECT_FALSE(DecodeKlinePush(longer.data(), static_cast<int>(longer.size()), out));
}

TEST(QuotePushDecodeTest, BytesThatAreNoMessageAreDropped) {
  // Every 0xff byte says that another varint byte follows, so the first tag never ends. The gzip
  // layer is valid, and the refusal has to come from the protobuf parser.
  std::string notProtobuf = Gzip("\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff");
  quote::StkDataRq q;
  EXPECT_FALSE(DecodeQuotePush(notProtobuf.data(), static_cast<int>(notProtobuf.size()), q));
  quote::QuoteFilledData fill;
  EXPECT_FALSE(DecodeDetailPush(notProtobuf.data(), static_cast<int>(notProtobuf.size()), fill));
  quote::StkKline k;
  EXPECT_FALSE(DecodeKlinePush(notProtobuf.data(), static_cast<int>(notProtobuf.size()), k));
}

TEST(KlinePushTest, SplitsTheKeyAndKeepsTheBarOrder) {
  quote::StkKline k;
  k.set_key("SHFE,F,cu,2101");
  k.set_line(5);
  quote::KlineData *d = k.mutable_data();
  // The prices all differ, so two swapped fields would be noticed; high and low are set before
  // close here, while the bar lists close second.
  d->set_open(1);
  d->set_high(4);
  d->set_low(0.5);
  d->set_close(2);
  d->set_volume(300);
  d->set_amount(9000);
  // Too large for 32 bits, so a narrowing on the way to the bar would change it.
  d->set_uxtime(1609459200123LL);
  KlinePush bar = ToKlinePush(k);
  EXPECT_EQ(bar.m_exchangeNo, L"SHFE");
  EXPECT_EQ(bar.m_commodityType, L"F");
  EXPECT_EQ(bar.m_commodityNo, L"cu");
  EXPECT_EQ(bar.m_contractNo, L"2101");
  EXPECT_EQ(bar.m_period, 5);
  EXPECT_EQ(bar.m_open, 1);
  EXPECT_EQ(bar.m_close, 2);
  EXPECT_EQ(bar.m_high, 4);
  EXPECT_EQ(bar.m_low, 0.5);
  EXPECT_EQ(bar.m_volume, 300);
  EXPECT_EQ(bar.m_amount, 9000);
  EXPECT_EQ(bar.m_time, 1609459200123LL);
}

TEST(KlinePushTest, KeysWithFewerOrMoreParts) {
  // Only the first three commas split the key. What follows them, further commas included, is the
  // contract number, and parts that are absent come out as empty texts.
  struct Case {
    std::string key;
    const wchar_t *exchange, *type, *commodity, *contract;
  } cases[] = {
      {"SHFE,F,cu,2101,extra", L"SHFE", L"F", L"cu", L"2101,extra"},
      {"SHFE,F,cu", L"SHFE", L"F", L"cu", L""},
      {"SHFE", L"SHFE", L"", L"", L""},
      {"", L"", L"", L"", L""},
      {",,,", L"", L"", L"", L""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.key);
    quote::StkKline k;
    k.set_key(c.key);
    KlinePush bar = ToKlinePush(k);
    EXPECT_EQ(bar.m_exchangeNo, c.exchange);
    EXPECT_EQ(bar.m_commodityType, c.type);
    EXPECT_EQ(bar.m_commodityNo, c.commodity);
    EXPECT_EQ(bar.m_contractNo, c.contract);
  }
}

}  // namespace
