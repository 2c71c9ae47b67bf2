/*
 * Builds follow records from wide texts and converts them to and from a packed byte layout.
 * Encoding and decoding use the same offset constants and mirrored Put and Get helpers, so a
 * layout change must be made to both directions together. Numbers are assembled byte by byte,
 * which makes the result independent of the machine's byte order and alignment. Every text,
 * whether built, encoded or decoded, passes through CopyText, which enforces the closing NUL.
 */
#include "Window/MAccounts/FollowOrderRecord.h"

#include <cstring>

#include "Utils/Encoding.h"

namespace {

// The fields lie back to back without padding, so each offset is the previous one plus that
// field's width: 28 + 9 = 37 and 37 + 11 = 48. Changing a text's width moves every offset after
// it.
constexpr size_t kCommodityTypeOffset = 0;
constexpr size_t kOrderTypeOffset = 4;
constexpr size_t kSideOffset = 8;
constexpr size_t kQuantityOffset = 12;
constexpr size_t kPositionEffectOffset = 16;
constexpr size_t kPriceOffset = 20;
constexpr size_t kExchangeOffset = 28;
constexpr size_t kCommodityOffset = 37;
constexpr size_t kContractOffset = 48;
// Ties the last field to the record size: 48 + 11 = 59.
static_assert(kContractOffset + sizeof(CFollowOrderRecord::contract) == kFollowOrderRecordSize);

// Lowest byte first: 0x0102 in a width of 4 is stored as 02 01 00 00. Bits above the width are
// dropped.
void PutUint(unsigned char *at, uint64_t value, size_t width) {
  for (size_t i = 0; i < width; ++i) at[i] = static_cast<unsigned char>(value >> (8 * i));
}

uint64_t GetUint(const unsigned char *at, size_t width) {
  uint64_t value = 0;
  // Each byte is widened before the shift, because a shift of up to 56 bits would not fit in an
  // int.
  for (size_t i = 0; i < width; ++i) value |= static_cast<uint64_t>(at[i]) << (8 * i);
  return value;
}

// Negative values travel as their two's complement bits: -1 is stored as FF FF FF FF, and GetInt32
// narrows to 32 bits before restoring the sign.
void PutInt32(unsigned char *at, int32_t value) { PutUint(at, static_cast<uint32_t>(value), 4); }
int32_t GetInt32(const unsigned char *at) { return static_cast<int32_t>(static_cast<uint32_t>(GetUint(at, 4))); }

void PutDouble(unsigned char *at, double value) {
  uint64_t bits;
  // memcpy takes over the bit pattern unchanged, where a cast would convert the number; 1.0
  // becomes 0x3FF0000000000000.
  std::memcpy(&bits, &value, sizeof(bits));
  PutUint(at, bits, 8);
}

double GetDouble(const unsigned char *at) {
  const uint64_t bits = GetUint(at, 8);
  double value;
  std::memcpy(&value, &bits, sizeof(value));
  return value;
}

// Copies at most width - 1 bytes of `text` (up to its first NUL) into a
// field of `width` bytes and pads it with NULs.
void CopyText(char *field, size_t width, const char *text, size_t available) {
  // Clearing the whole field first supplies both the closing NUL and the padding, so equal texts
  // give equal bytes.
  std::memset(field, 0, width);
  // The smaller of the source's size and width - 1 bounds the read as well as the copy. In the
  // 9-byte exchange field, "ABCDEFGHIJ" is kept as "ABCDEFGH".
  const size_t length = strnlen(text, available < width - 1 ? available : width - 1);
  std::memcpy(field, text, length);
}

template <size_t N>
void SetText(char (&field)[N], const std::wstring &wide) {
  const std::string ansi = WideToAnsi(wide);
  CopyText(field, N, ansi.c_str(), ansi.size());
}

}  // namespace

void EncodeFollowOrderRecord(const CFollowOrderRecord &record, unsigned char out[kFollowOrderRecordSize]) {
  std::memset(out, 0, kFollowOrderRecordSize);
  PutInt32(out + kCommodityTypeOffset, record.commodityType);
  PutInt32(out + kOrderTypeOffset, record.orderType);
  PutInt32(out + kSideOffset, record.side);
  PutInt32(out + kQuantityOffset, record.quantity);
  PutInt32(out + kPositionEffectOffset, record.positionEffect);
  PutDouble(out + kPriceOffset, record.price);
  // Written through CopyText so that a record filled by hand still ends each
  // text inside its field.
  CopyText(reinterpret_cast<char *>(out + kExchangeOffset), sizeof(record.exchange), record.exchange,
           sizeof(record.exchange));
  CopyText(reinterpret_cast<char *>(out + kCommodityOffset), sizeof(record.commodity), record.commodity,
           sizeof(record.commodity));
  CopyText(reinterpret_cast<char *>(out + kContractOffset), sizeof(record.contract), record.contract,
           sizeof(record.contract));
}

bool DecodeFollowOrderRecord(const unsigned char *bytes, size_t size, CFollowOrderRecord *record) {
  // All arguments are tested before the first write, so a refused call changes nothing; a longer
  // input is refused too, not read in part.
  if (bytes == nullptr || record == nullptr || size != kFollowOrderRecordSize) return false;
  record->commodityType = GetInt32(bytes + kCommodityTypeOffset);
  record->orderType = GetInt32(bytes + kOrderTypeOffset);
  record->side = GetInt32(bytes + kSideOffset);
  record->quantity = GetInt32(bytes + kQuantityOffset);
  record->positionEffect = GetInt32(bytes + kPositionEffectOffset);
  record->price = GetDouble(bytes + kPriceOffset);
  CopyText(record->exchange, sizeof(record->exchange), reinterpret_cast<const char *>(bytes + kExchangeOffset),
           sizeof(record->exchange));
  CopyText(record->commodity, sizeof(record->commodity), reinterpret_cast<const char *>(bytes + kCommodityOffset),
           sizeof(record->commodity));
  CopyText(record->contract, sizeof(record->contract), reinterpret_cast<const char *>(bytes + kContractOffset),
           sizeof(record->contract));
  return true;
}

CFollowOrderRecord MakeFollowOrderRecord(const std::wstring &exchange, const std::wstring &commodity,
                                         const std::wstring &contract, int commodityType, int orderType, int side,
                                         double price, int quantity, int positionEffect) {
  CFollowOrderRecord record;
  SetText(record.exchange, exchange);
  SetText(record.commodity, commodity);
  SetText(record.contract, contract);
  record.commodityType = commodityType;
  record.orderType = orderType;
  record.side = side;
  record.quantity = quantity;
  record.positionEffect = positionEffect;
  record.price = price;
  return record;
}

CFollowOrderRecord MakeFollowReverseRecord(const std::wstring &exchange, const std::wstring &commodity,
                                           const std::wstring &contract, int commodityType, int side, int quantity) {
  // The price is 0 because a market order names none, and the effect is 0 because a reverse is
  // neither a plain open nor a plain close.
  return MakeFollowOrderRecord(exchange, commodity, contract, commodityType, '1', side, 0, quantity, 0);
}

std::string FollowInstrumentOf(const CFollowOrderRecord &record) {
  // Commodity "rb" and contract "2405" give "rb2405". The bounded lengths keep the read inside
  // each field even if a record filled by hand lacks a NUL.
  return std::string(record.commodity, strnlen(record.commodity, sizeof(record.commodity))) +
         std::string(record.contract, strnlen(record.contract, sizeof(record.contract)));
}
