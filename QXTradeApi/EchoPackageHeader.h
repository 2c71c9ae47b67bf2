// EchoPackageHeader: the frame of the trade and monitor links (and of the
// push library's monitor link).
//
// 32-byte header, every field little-endian, followed by the body:
//
//   offset size field
//        0    4 magic            0x20200620 trade, 0x20200618 monitor
//        4    4 version word     0x1260 trade ("1.2.6"), 0x10C0 monitor ("1.0.12")
//        8    4 request id       int32, 0 in heartbeats
//       12    4 reserved         0
//       16    4 type             int32 message type
//       20    4 code             int32, 0 from the client; the server's result
//       24    2 body length      uint16
//       26    2 reserved         0
//       28    4 checksum         Adler-32 of the body (1 for an empty body)
//       32    n body
//
// Fields are written one by one with explicit byte order, never by copying a
// struct, so the layout does not depend on the compiler.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct evbuffer;

namespace QX {

constexpr size_t kEchoHeaderSize = 32;
constexpr size_t kEchoMaxBody = 0xFFFF;  // what the 16-bit length field holds

constexpr uint32_t kTradeMagic = 0x20200620;
constexpr uint32_t kTradeVersionWord = 0x1260;
constexpr uint32_t kMonitorMagic = 0x20200618;
constexpr uint32_t kMonitorVersionWord = 0x10C0;

constexpr int32_t kEchoTypePing = 10000;
constexpr int32_t kEchoTypePong = 10001;

struct EchoPackageHeader {
  uint32_t magic = 0;
  uint32_t version = 0;
  int32_t requestId = 0;
  uint32_t reserved1 = 0;
  int32_t type = 0;
  int32_t code = 0;
  uint16_t bodyLength = 0;
  uint16_t reserved2 = 0;
  uint32_t checksum = 0;
};

// Adler-32 of the body, zlib's algorithm (initial value 1).
uint32_t EchoChecksum(const void *body, size_t len);

void WriteEchoHeader(const EchoPackageHeader &header, unsigned char out[kEchoHeaderSize]);
EchoPackageHeader ReadEchoHeader(const unsigned char in[kEchoHeaderSize]);

// Appends header and body to `out`. Returns false, appending nothing, when
// the body does not fit the 16-bit length field (or len is negative): a cut
// length would make the peer read the rest of the body as the next frame.
bool AppendEchoFrame(std::string &out, uint32_t magic, uint32_t version, int32_t type, int32_t code,
                     const char *body, int len, int32_t requestId);

// Receives the frames EchoFrameReader takes out of a buffer. `body` is valid
// only during the call.
class EchoFrameSink {
 public:
  virtual void OnEchoFrame(const EchoPackageHeader &header, const char *body, int len) = 0;

 protected:
  ~EchoFrameSink() = default;
};

enum class FrameReadResult {
  kNeedMore,      // every complete frame was delivered; the rest waits for more bytes
  kFramingError,  // the input does not start with a frame; the link must be closed
};

// Takes every complete frame out of `input` and hands it to `sink`, in order.
// A frame whose checksum does not match is removed and dropped; reading goes
// on with the next one. A header with another magic stops reading and is
// left in place. The sink may write to other buffers but must not touch
// `input`.
class EchoFrameReader {
 public:
  explicit EchoFrameReader(uint32_t magic) : m_magic(magic) {}

  FrameReadResult Read(evbuffer *input, EchoFrameSink &sink);
  uint64_t DroppedFrames() const { return m_dropped; }

 private:
  uint32_t m_magic;
  uint64_t m_dropped = 0;
  std::string m_frame;  // scratch: one frame copied out of the input
};

}  // namespace QX
