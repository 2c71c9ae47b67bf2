/*
 * Checks the index arithmetic of evpp::Buffer: reading turns bytes into room at the front,
 * draining resets the indexes, and appending reuses that room before it grows the storage.
 */
#include <gtest/gtest.h>

#include <string>

#include "evpp/buffer.h"

namespace {

TEST(BufferTest, StartsEmptyBehindItsReservedArea) {
  evpp::Buffer b;
  EXPECT_EQ(b.capacity(), 1032u);
  EXPECT_EQ(b.PrependableBytes(), 8u);
  EXPECT_EQ(b.WritableBytes(), 1024u);
  EXPECT_EQ(b.length(), 0u);
}

TEST(BufferTest, RetrieveMovesTheReadIndexAndResetsWhenDrained) {
  evpp::Buffer b;
  b.Append("0123456789");
  b.Retrieve(4);
  EXPECT_EQ(b.ToString(), "456789");
  // The 4 bytes read join the 8 reserved ones, giving 12, while the 10 written leave 1024 - 10 =
  // 1014.
  EXPECT_EQ(b.PrependableBytes(), 12u);
  EXPECT_EQ(b.WritableBytes(), 1014u);
  b.Retrieve(6);
  EXPECT_EQ(b.length(), 0u);
  EXPECT_EQ(b.PrependableBytes(), 8u);
  EXPECT_EQ(b.WritableBytes(), 1024u);
}

TEST(BufferTest, AppendReusesConsumedRoomBeforeGrowing) {
  evpp::Buffer b;
  b.Append(std::string(1000, 'a'));
  b.Retrieve(900);
  // Only 24 bytes are free at the end, but the 900 already read make 924.
  b.Append(std::string(900, 'b'));  // fits once the 100 left move to the front
  EXPECT_EQ(b.capacity(), 1032u);
  EXPECT_EQ(b.PrependableBytes(), 8u);
  EXPECT_EQ(b.ToString(), std::string(100, 'a') + std::string(900, 'b'));
  b.Append(std::string(5000, 'c'));  // does not fit: grows, content kept
  EXPECT_GE(b.capacity(), 8u + 6000u);
  EXPECT_EQ(b.length(), 6000u);
  // Ten characters across the border at 100 show that the move kept the order.
  EXPECT_EQ(b.ToString().substr(95, 10), "aaaaabbbbb");
  EXPECT_EQ(b.ToString().substr(995, 10), "bbbbbccccc");
}

TEST(BufferTest, ResetEmptiesAndDirectWritesBecomeReadable) {
  evpp::Buffer b(16, 4);
  b.Append("abc");
  b.Reset();
  EXPECT_EQ(b.length(), 0u);
  EXPECT_EQ(b.PrependableBytes(), 4u);
  b.EnsureWritableBytes(40);
  std::string text(40, 'w');
  std::copy(text.begin(), text.end(), b.WriteBegin());
  b.WriteBytes(40);
  EXPECT_EQ(b.ToString(), text);
}

}  // namespace
