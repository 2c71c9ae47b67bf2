// Decoding of the quote server's pushes. Each push body is one gzip member
// holding one protobuf message of package quote:
//
//   type 16  gzip(StkDataRq)        decompressed size at most 2048 bytes
//   type 17  gzip(StkKline)         decompressed size at most 512 bytes
//   type 22  gzip(QuoteFilledData)  decompressed size at most 2048 bytes
//
// A push is accepted only when its gzip member ends within those bounds and
// its message parses; one that would decompress further, is cut short or is
// corrupt is refused as a whole, never parsed from a partial buffer.
//
// Stateless; any thread.
#pragma once

#include <cstddef>

#include "Common/quote.pb.h"
#include "Utils/MarketInfo.h"

constexpr int kQuotePushCapacity = 2048;   // types 16 and 22
constexpr int kKlinePushCapacity = 512;    // type 17

// Inflates the gzip member in data[0, len) into out[0, *size). On entry *size
// is the capacity of `out`; on success *size is the number of bytes produced
// and the result is 0. -1 when zlib fails (corrupt data, not gzip), when the
// member does not end within `len` bytes, or when it holds more than the
// capacity.
int GzipInflate(const char *data, int len, char *out, int *size);

// Decode one push body into `message`; false when it is refused.
bool DecodeQuotePush(const char *data, int len, quote::StkDataRq &message);
bool DecodeKlinePush(const char *data, int len, quote::StkKline &message);
bool DecodeDetailPush(const char *data, int len, quote::QuoteFilledData &message);

// The bar of a K-line push. Its key "exchange,type,commodity,contract" is
// read in the system code page and split at the first three commas (the
// contract number keeps any further ones); missing parts stay empty.
KlinePush ToKlinePush(const quote::StkKline &message);
