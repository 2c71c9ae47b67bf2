// QuoteFrameHeader: the frame of the quote link.
//
// 16-byte header, every field big-endian (network byte order), then the body:
//
//   offset size field
//        0    4 total length   uint32: 16 + body length
//        4    2 header length  16
//        6    2 version        256 (bytes 01 00)
//        8    4 type           message type
//       12    4 sequence       the caller's request id; 0 in the library's own frames
//       16    n body           n = total length - 16
//
// There is no checksum. A peer announces the length, so the reader bounds it
// (kQuoteMaxBody) instead of waiting for gigabytes that never come.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "EchoPackageHeader.h"  // FrameReadResult

struct evbuffer;

namespace QX {

constexpr size_t kQuoteHeaderSize = 16;
constexpr uint16_t kQuoteHeaderLength = 16;
constexpr uint16_t kQuoteVersion = 256;
// Pushes are gzip bodies of a few kilobytes at most; anything announced
// beyond this is a broken or hostile stream.
constexpr size_t kQuoteMaxBody = 1024 * 1024;

constexpr uint32_t kQuoteTypeAuth = 10;
constexpr uint32_t kQuoteTypeAuthReply = 11;
constexpr uint32_t kQuoteTypePing = 12;
constexpr uint32_t kQuoteTypePong = 13;

struct QuoteFrameHeader {
  uint32_t totalLength = 0;
  uint16_t headerLength = 0;
  uint16_t version = 0;
  uint32_t type = 0;
  uint32_t sequence = 0;
};

void WriteQuoteHeader(const QuoteFrameHeader &header, unsigned char out[kQuoteHeaderSize]);
QuoteFrameHeader ReadQuoteHeader(const unsigned char in[kQuoteHeaderSize]);

// Appends header and body to `out`; false, appending nothing, when len is
// negative or above kQuoteMaxBody (the peer's reader would refuse it).
bool AppendQuoteFrame(std::string &out, uint32_t type, const char *body, int len, uint32_t sequence);

class QuoteFrameSink {
 public:
  virtual void OnQuoteFrame(const QuoteFrameHeader &header, const char *body, int len) = 0;

 protected:
  ~QuoteFrameSink() = default;
};

// Takes every complete frame out of `input` and hands it to `sink`, in order.
// A header with another header length or version, a total length below 16 or
// a body above kQuoteMaxBody stops reading (kFramingError) and stays in place.
class QuoteFrameReader {
 public:
  FrameReadResult Read(evbuffer *input, QuoteFrameSink &sink);

 private:
  std::string m_frame;  // scratch: one frame copied out of the input
};

}  // namespace QX
