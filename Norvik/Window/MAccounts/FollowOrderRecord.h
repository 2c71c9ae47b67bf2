// CFollowOrderRecord: one followed action of the main account (an order, a
// reverse or a cancel), as the main window hands it to the follow manager
// and as Pellar's caller sends it in its follow commands.
//
// In memory it is an ordinary structure; across processes it is the 59-byte
// record below, written and read field by field (never by copying a struct):
//
//   offset  size  field           type      meaning
//   ------  ----  --------------  --------  --------------------------------
//        0     4  commodityType   int32 LE  character code; carried only
//        4     4  orderType       int32 LE  '1' market, '2' limit
//        8     4  side            int32 LE  'B' buy, 'S' sell
//       12     4  quantity        int32 LE  hands
//       16     4  positionEffect  int32 LE  'O' open, 'C' close; 0 in a reverse
//       20     8  price           double LE IEEE 754; 0 in a reverse
//       28     9  exchange        char[9]   system code page, NUL-padded
//       37    11  commodity       char[11]  NUL-padded
//       48    11  contract        char[11]  NUL-padded
//
// A text holds at most its width less one byte, so it always ends with a NUL
// inside its field.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

constexpr size_t kFollowOrderRecordSize = 59;

struct CFollowOrderRecord {
  int32_t commodityType = 0;
  int32_t orderType = 0;
  int32_t side = 0;
  int32_t quantity = 0;
  int32_t positionEffect = 0;
  double price = 0;
  char exchange[9] = {};
  char commodity[11] = {};
  char contract[11] = {};
};

// The record as its 59 wire bytes.
void EncodeFollowOrderRecord(const CFollowOrderRecord &record, unsigned char out[kFollowOrderRecordSize]);

// Reads a record from `size` bytes; false, leaving `record` untouched, unless
// size is exactly 59. A text field without a NUL from another process is cut
// to its width less one.
bool DecodeFollowOrderRecord(const unsigned char *bytes, size_t size, CFollowOrderRecord *record);

// The records the main window builds for the follow manager: the three
// texts converted to the system code page and cut to their fields, every
// other member as given. A reverse record is a market order (orderType '1')
// with effect and price 0; side is that of the position being reversed.
CFollowOrderRecord MakeFollowOrderRecord(const std::wstring &exchange, const std::wstring &commodity,
                                         const std::wstring &contract, int commodityType, int orderType, int side,
                                         double price, int quantity, int positionEffect);
CFollowOrderRecord MakeFollowReverseRecord(const std::wstring &exchange, const std::wstring &commodity,
                                           const std::wstring &contract, int commodityType, int side, int quantity);

// The CTP instrument a follower trades for the record: commodity followed by
// contract, without a separator.
std::string FollowInstrumentOf(const CFollowOrderRecord &record);
