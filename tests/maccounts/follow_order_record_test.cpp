// The follow-order record: its 59 wire bytes, the cut of its texts, and the
// records the main window builds for an order, a cancel and a reverse.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Utils/Encoding.h"
#include "Window/MAccounts/FollowOrderRecord.h"

namespace {

// Goes through the encoder, so two records are compared by what would be sent and not by their
// struct memory. The length is passed to the string because the bytes are full of NULs.
std::string Bytes(const CFollowOrderRecord &record) {
  unsigned char out[kFollowOrderRecordSize];
  EncodeFollowOrderRecord(record, out);
  return std::string(reinterpret_cast<const char *>(out), sizeof(out));
}

TEST(FollowOrderRecordTest, WireBytesLieAtTheirOffsetsLittleEndian) {
  // Every byte of the quantity differs, so a swapped or big-endian write shows: 0x01020304 must go
  // out as 04 03 02 01.
  const CFollowOrderRecord record = MakeFollowOrderRecord(L"SHFE", L"rb", L"2305", 'F', '2', 'B', 3500.5, 0x01020304, 'O');
  const std::string bytes = Bytes(record);
  ASSERT_EQ(bytes.size(), 59u);
  // One-character codes fill four bytes each. The expected strings carry their length, since a
  // plain literal would end at its first NUL.
  EXPECT_EQ(bytes.substr(0, 4), std::string("F\0\0\0", 4));
  EXPECT_EQ(bytes.substr(4, 4), std::string("2\0\0\0", 4));
  EXPECT_EQ(bytes.substr(8, 4), std::string("B\0\0\0", 4));
  EXPECT_EQ(bytes.substr(12, 4), std::string("\x04\x03\x02\x01", 4));
  EXPECT_EQ(bytes.substr(16, 4), std::string("O\0\0\0", 4));
  // 3500.5 = 0x40AB590000000000
  EXPECT_EQ(bytes.substr(20, 8), std::string("\0\0\0\0\0\x59\xAB\x40", 8));
  // The texts lie in fields of 9, 11 and 11 bytes: 28 + 9 = 37, 37 + 11 = 48, 48 + 11 = 59. What a
  // text leaves unused must be zero.
  EXPECT_EQ(bytes.substr(28, 4), "SHFE");
  EXPECT_EQ(bytes.substr(32, 5), std::string(5, '\0'));
  EXPECT_EQ(bytes.substr(37, 2), "rb");
  EXPECT_EQ(bytes.substr(39, 9), std::string(9, '\0'));
  EXPECT_EQ(bytes.substr(48, 4), "2305");
  EXPECT_EQ(bytes.substr(52, 7), std::string(7, '\0'));

  CFollowOrderRecord back;
  ASSERT_TRUE(DecodeFollowOrderRecord(reinterpret_cast<const unsigned char *>(bytes.data()), bytes.size(), &back));
  EXPECT_EQ(Bytes(back), bytes);
  EXPECT_EQ(back.quantity, 0x01020304);
  EXPECT_EQ(back.price, 3500.5);
  // The instrument is the commodity followed by the contract, "rb" + "2305".
  EXPECT_EQ(FollowInstrumentOf(back), "rb2305");
}

TEST(FollowOrderRecordTest, TextsAreCutToTheirWidthLessOneAndStayTerminated) {
  const CFollowOrderRecord record =
      MakeFollowOrderRecord(L"ABCDEFGHIJKL", L"0123456789XYZ", L"abcdefghijklmn", 'F', '1', 'S', 0, 1, 'C');
  // 12, 13 and 14 characters go in; 8, 10 and 10 stay.
  EXPECT_STREQ(record.exchange, "ABCDEFGH");
  EXPECT_STREQ(record.commodity, "0123456789");
  EXPECT_STREQ(record.contract, "abcdefghij");
  const std::string bytes = Bytes(record);
  // The last byte of each field: 28 + 8, 37 + 10 and 48 + 10.
  EXPECT_EQ(bytes[36], '\0');
  EXPECT_EQ(bytes[47], '\0');
  EXPECT_EQ(bytes[58], '\0');

  // Texts go to the system code page.
  const CFollowOrderRecord chinese = MakeFollowOrderRecord(L"郑商所", L"甲", L"2305", 'F', '1', 'S', 0, 1, 'C');
  // Compared with the same conversion, so no byte values of one code page are written here. The
  // text must fit in 8 bytes: at two bytes a character it takes 6.
  EXPECT_EQ(std::string(chinese.exchange), WideToAnsi(L"郑商所"));
  EXPECT_EQ(AnsiToWide(chinese.commodity), L"甲");
}

TEST(FollowOrderRecordTest, ForeignBytesAreReadOnlyWholeAndTerminated) {
  // One byte more than a record, so the call with the oversized length still points at real
  // memory.
  unsigned char bytes[kFollowOrderRecordSize + 1];
  std::memset(bytes, 'x', sizeof(bytes));  // no NUL in any text
  CFollowOrderRecord record;
  // A marker: a refused decode must leave the caller's record as it was.
  record.quantity = 77;
  EXPECT_FALSE(DecodeFollowOrderRecord(bytes, kFollowOrderRecordSize - 1, &record));
  EXPECT_FALSE(DecodeFollowOrderRecord(bytes, kFollowOrderRecordSize + 1, &record));
  EXPECT_FALSE(DecodeFollowOrderRecord(nullptr, kFollowOrderRecordSize, &record));
  EXPECT_EQ(record.quantity, 77);
  ASSERT_TRUE(DecodeFollowOrderRecord(bytes, kFollowOrderRecordSize, &record));
  // Each field came in full of 'x', so the terminator is the decoder's own and costs the last
  // byte: 9 bytes give 8 characters, 11 give 10.
  EXPECT_EQ(std::string(record.exchange), std::string(8, 'x'));
  EXPECT_EQ(std::string(record.commodity), std::string(10, 'x'));
  EXPECT_EQ(std::string(record.contract), std::string(10, 'x'));
}

TEST(FollowOrderRecordTest, ReverseRecordIsAMarketOrderWithoutEffectOrPrice) {
  const CFollowOrderRecord reverse = MakeFollowReverseRecord(L"SHFE", L"rb", L"2305", 'F', 'B', 2);
  EXPECT_EQ(reverse.commodityType, 'F');
  EXPECT_EQ(reverse.side, 'B');
  EXPECT_EQ(reverse.quantity, 2);
  EXPECT_EQ(reverse.orderType, '1');
  EXPECT_EQ(reverse.price, 0);
  // The number zero, not the character '0'; the effect is left open.
  EXPECT_EQ(reverse.positionEffect, 0);
  EXPECT_EQ(Bytes(reverse), Bytes(MakeFollowOrderRecord(L"SHFE", L"rb", L"2305", 'F', '1', 'B', 0, 2, 0)));
}

}  // namespace
