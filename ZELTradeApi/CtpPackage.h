#pragma once

#include <cstddef>
#include <cstdint>

#include "evpp/buffer.h"

// The package format of the link to the trading front. Every package is a
// 32-byte header followed by a body of "body length" bytes. All integers are
// little-endian; there is no checksum.
//
//   offset  width  field          sent as
//   ------  -----  -------------  ------------------------------------------
//        0      4  magic          0x20160905 (u32), both directions
//        4      4  header length  32 (u32); not read on receipt
//        8      4  request id     i32: the caller's request number; answers
//                                 carry the number of their request
//       12      4  reserved       0; not read
//       16      4  command        i32: CtpCommand
//       20      4  error code     i32: 0 on requests; an answer with a
//                                 non-zero code carries error text as body
//       24      2  body length    u16: 0 .. 65535
//       26      6  reserved       0; not read
//       32      n  body           a serialised echoStruct message, "ping"
//                                 for the heartbeat, or UTF-8 error text
//
// The header is always written and read field by field.

constexpr uint32_t kCtpPackageMagic = 0x20160905;
constexpr size_t kCtpPackageHeaderSize = 32;
constexpr size_t kCtpMaxBodyLength = 65535;
// A package's body buffer and every send buffer start with this much room
// behind an 8-byte reserved area, so ordinary packages never grow them.
constexpr size_t kCtpBufferInitialSize = 1024;
constexpr size_t kCtpBufferReservedSize = 8;

// Command numbers. "Req" go from the library to the front, "Rsp" come back;
// a pair of answer commands means "more follow" / "last one".
enum CtpCommand : int32_t {
  kCtpHeartbeat = 0,
  kCtpHeartbeatAnswer = 1,
  kCtpReqAuthenticate = 2,
  kCtpRspAuthenticate = 3,
  kCtpSubscribePrivateTopic = 4,
  kCtpReqUserLogin = 5,
  kCtpRspUserLogin = 6,
  kCtpIgnoredNotice = 8,
  kCtpReqUserPasswordUpdate = 9,
  kCtpRspUserPasswordUpdate = 10,
  kCtpReqOrderInsert = 11,
  kCtpRspOrderInsert = 12,
  kCtpReqOrderAction = 13,
  kCtpRspOrderAction = 14,
  kCtpReqQryOrder = 15,
  kCtpRspQryOrder = 16,
  kCtpRspQryOrderLast = 17,
  kCtpReqQryTrade = 18,
  kCtpRspQryTrade = 19,
  kCtpRspQryTradeLast = 20,
  kCtpReqQryInvestorPosition = 21,
  kCtpRspQryInvestorPosition = 22,
  kCtpRspQryInvestorPositionLast = 23,
  kCtpReqQryInstrumentMarginRate = 24,
  kCtpRspQryInstrumentMarginRate = 25,
  kCtpRspQryInstrumentMarginRateLast = 26,
  kCtpReqQryInstrumentCommissionRate = 27,
  kCtpRspQryInstrumentCommissionRate = 28,
  kCtpRspQryInstrumentCommissionRateLast = 29,
  kCtpReqQryExchange = 30,
  kCtpRspQryExchange = 31,
  kCtpRspQryExchangeLast = 32,
  kCtpReqQryProduct = 33,
  kCtpRspQryProduct = 34,
  kCtpRspQryProductLast = 35,
  kCtpReqQryInstrument = 36,
  kCtpRspQryInstrument = 37,
  kCtpRspQryInstrumentLast = 38,
  kCtpReqQryDepthMarketData = 39,
  kCtpRspQryDepthMarketData = 40,
  kCtpReqQryInvestorPositionDetail = 41,
  kCtpRspQryInvestorPositionDetail = 42,
  kCtpRspQryInvestorPositionDetailLast = 43,
  kCtpReqQryTradingAccount = 44,
  kCtpRspQryTradingAccount = 45,
  kCtpRspQryTradingAccountLast = 46,
  kCtpRtnOrder = 47,
  kCtpRtnTrade = 48,
};

struct CtpPackageHeader {
  uint32_t magic = kCtpPackageMagic;
  uint32_t headerLength = 0;
  int32_t requestId = 0;
  uint32_t reserved0 = 0;
  int32_t command = 0;
  int32_t errorCode = 0;
  uint16_t bodyLength = 0;
  uint8_t reserved1[6] = {};
};

// Header <-> its 32 wire bytes, field by field.
void WriteCtpPackageHeader(const CtpPackageHeader &header, unsigned char out[kCtpPackageHeaderSize]);
CtpPackageHeader ReadCtpPackageHeader(const unsigned char in[kCtpPackageHeaderSize]);

// One package: a header and the body buffer (its readable bytes are the
// body). Used by one thread at a time; it owns its body storage.
class CtpPackage {
 public:
  // Header zero-filled with the magic set; empty body with 1024 bytes of
  // room behind 8 reserved.
  CtpPackage();

  CtpPackageHeader &header() { return m_header; }
  const CtpPackageHeader &header() const { return m_header; }
  evpp::Buffer &body() { return m_body; }
  const evpp::Buffer &body() const { return m_body; }

  // Appends the header (header length 32, body length = the body's size)
  // and the body to output; the body is left as it was. A body longer than
  // 65535 bytes cannot be described by the header: nothing is appended and
  // false is returned.
  bool Encode(evpp::Buffer *output);

  // Takes one whole package from the front of input into this package,
  // replacing its header and body, and returns true. Returns false, consuming
  // nothing, while the package is incomplete or when the magic is wrong; the
  // latter never resolves by itself (see IsFramingError).
  bool Decode(evpp::Buffer *input);

  // True when input starts with bytes that are not a package (a wrong
  // magic): Decode will never take anything from it again, and the link
  // should be closed. Needs only the first 4 bytes.
  static bool IsFramingError(const evpp::Buffer &input);

 private:
  CtpPackageHeader m_header;
  evpp::Buffer m_body;
};
