// Feeds arbitrary push bodies to the quote push decoder: gzip members of any
// shape, any capacity, and whatever protobuf bytes they hold.
//
// Input: byte 0 picks the push (16 quote, 17 K-line, 22 tick detail, or the
// bare inflater with a capacity from byte 1); the rest is the body.
#include <google/protobuf/stubs/logging.h>

#include <cstddef>
#include <cstdint>
#include <memory>

#include "Common/QuotePush.h"

namespace {
// Protobuf reports strings that are not UTF-8; those reports are expected here.
const bool kQuiet = [] {
  google::protobuf::SetLogHandler(nullptr);
  return true;
}();
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 2) return 0;
  const char *body = reinterpret_cast<const char *>(data + 2);
  const int len = static_cast<int>(size - 2);
  switch (data[0] % 4) {
    case 0: {
      quote::StkDataRq message;
      if (DecodeQuotePush(body, len, message)) (void)message.ByteSizeLong();
      break;
    }
    case 1: {
      quote::StkKline message;
      if (DecodeKlinePush(body, len, message)) {
        KlinePush bar = ToKlinePush(message);
        if (bar.m_period != message.line()) __builtin_trap();
      }
      break;
    }
    case 2: {
      quote::QuoteFilledData message;
      if (DecodeDetailPush(body, len, message)) (void)message.ByteSizeLong();
      break;
    }
    default: {
      // An output buffer of exactly the capacity: writing past it is caught.
      const int capacity = data[1] * 8;
      std::unique_ptr<char[]> out(new char[static_cast<size_t>(capacity)]);
      int produced = capacity;
      if (GzipInflate(body, len, out.get(), &produced) == 0 && (produced < 0 || produced > capacity)) {
        __builtin_trap();
      }
      break;
    }
  }
  return 0;
}
