// Feeds arbitrary peer bytes, in arbitrary pieces, to the quote frame reader.
#include <event2/buffer.h>

#include <cstddef>
#include <cstdint>

#include "QuoteFrameHeader.h"

namespace {
// Cuts the input into pieces and reads after each one; the sink traps when body length plus header
// size differs from the header's total, and sums the body so that each byte is read.
struct Sink : QX::QuoteFrameSink {
  size_t bytes = 0;
  void OnQuoteFrame(const QX::QuoteFrameHeader &h, const char *body, int len) override {
    if (static_cast<size_t>(len) + QX::kQuoteHeaderSize != h.totalLength) __builtin_trap();
    for (int i = 0; i < len; ++i) bytes += static_cast<unsigned char>(body[i]);
  }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size == 0) return 0;
  // Pieces are 1 to 64 bytes long: a first byte of 70 gives 1 + 70 % 64 = 7.
  size_t step = 1 + data[0] % 64;
  evbuffer *input = evbuffer_new();
  QX::QuoteFrameReader reader;
  Sink sink;
  for (size_t at = 1; at < size; at += step) {
    evbuffer_add(input, data + at, at + step <= size ? step : size - at);
    if (reader.Read(input, sink) == QX::FrameReadResult::kFramingError) break;
  }
  evbuffer_free(input);
  return 0;
}
