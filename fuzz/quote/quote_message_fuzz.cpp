// Feeds arbitrary protobuf bytes to the quote push decoder, each compressed
// here into the gzip member the server sends. Mutating the compressed push
// (quote_push_fuzz) nearly always breaks its checksum, so the messages'
// parsing and the bar's conversion behind it are reached from this side.
//
// Input: byte 0 picks the push (16 quote, 17 K-line, 22 tick detail); the
// rest is the message's bytes before compression.
#include <google/protobuf/stubs/logging.h>
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "Common/QuotePush.h"

namespace {

// Protobuf reports strings that are not UTF-8; those reports are expected here.
const bool kQuiet = [] {
  google::protobuf::SetLogHandler(nullptr);
  return true;
}();

// One gzip member holding `data`, as the quote server compresses a push.
std::string Gzip(const uint8_t *data, size_t size) {
  z_stream stream{};
  constexpr int kGzipWindow = 15 + 16;  // zlib's window bits with the gzip wrapper
  if (deflateInit2(&stream, Z_BEST_SPEED, Z_DEFLATED, kGzipWindow, 8, Z_DEFAULT_STRATEGY) != Z_OK) __builtin_trap();
  std::string out(deflateBound(&stream, static_cast<uLong>(size)), '\0');
  stream.next_in = const_cast<Bytef *>(data);
  stream.avail_in = static_cast<uInt>(size);
  stream.next_out = reinterpret_cast<Bytef *>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  if (deflate(&stream, Z_FINISH) != Z_STREAM_END) __builtin_trap();
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 1) return 0;
  const std::string push = Gzip(data + 1, size - 1);
  const int len = static_cast<int>(push.size());
  // A message within its push's bound must be accepted exactly when it parses.
  switch (data[0] % 3) {
    case 0: {
      quote::StkDataRq message;
      const bool parses = message.ParseFromArray(data + 1, static_cast<int>(size - 1));
      const bool fits = size - 1 <= static_cast<size_t>(kQuotePushCapacity);
      if (DecodeQuotePush(push.data(), len, message) != (parses && fits)) __builtin_trap();
      break;
    }
    case 1: {
      quote::StkKline message;
      const bool parses = message.ParseFromArray(data + 1, static_cast<int>(size - 1));
      const bool fits = size - 1 <= static_cast<size_t>(kKlinePushCapacity);
      if (DecodeKlinePush(push.data(), len, message) != (parses && fits)) __builtin_trap();
      if (parses && fits && ToKlinePush(message).m_period != message.line()) __builtin_trap();
      break;
    }
    default: {
      quote::QuoteFilledData message;
      const bool parses = message.ParseFromArray(data + 1, static_cast<int>(size - 1));
      const bool fits = size - 1 <= static_cast<size_t>(kQuotePushCapacity);
      if (DecodeDetailPush(push.data(), len, message) != (parses && fits)) __builtin_trap();
      break;
    }
  }
  return 0;
}
