// The frame readers of both formats, which cut frames out of a libevent
// input buffer. Kept apart from the codecs so that a user of the codecs alone
// (the push client) does not depend on libevent.
#include <event2/buffer.h>

#include "EchoPackageHeader.h"
#include "QuoteFrameHeader.h"

namespace QX {

FrameReadResult EchoFrameReader::Read(evbuffer *input, EchoFrameSink &sink) {
  for (;;) {
    size_t available = evbuffer_get_length(input);
    if (available < kEchoHeaderSize) return FrameReadResult::kNeedMore;
    unsigned char raw[kEchoHeaderSize];
    evbuffer_copyout(input, raw, kEchoHeaderSize);
    EchoPackageHeader h = ReadEchoHeader(raw);
    if (h.magic != m_magic) return FrameReadResult::kFramingError;
    size_t frameSize = kEchoHeaderSize + h.bodyLength;
    if (available < frameSize) return FrameReadResult::kNeedMore;
    // One copy of the whole frame, then the input is drained; the body handed
    // on lives in the scratch buffer, so a sink that writes elsewhere cannot
    // invalidate it.
    m_frame.resize(frameSize);
    evbuffer_remove(input, m_frame.data(), frameSize);
    const char *body = m_frame.data() + kEchoHeaderSize;
    if (EchoChecksum(body, h.bodyLength) != h.checksum) {
      ++m_dropped;
      continue;
    }
    sink.OnEchoFrame(h, body, h.bodyLength);
  }
}

FrameReadResult QuoteFrameReader::Read(evbuffer *input, QuoteFrameSink &sink) {
  for (;;) {
    size_t available = evbuffer_get_length(input);
    if (available < kQuoteHeaderSize) return FrameReadResult::kNeedMore;
    unsigned char raw[kQuoteHeaderSize];
    evbuffer_copyout(input, raw, kQuoteHeaderSize);
    QuoteFrameHeader h = ReadQuoteHeader(raw);
    if (h.headerLength != kQuoteHeaderLength || h.version != kQuoteVersion || h.totalLength < kQuoteHeaderSize ||
        h.totalLength - kQuoteHeaderSize > kQuoteMaxBody) {
      return FrameReadResult::kFramingError;
    }
    if (available < h.totalLength) return FrameReadResult::kNeedMore;
    m_frame.resize(h.totalLength);
    evbuffer_remove(input, m_frame.data(), h.totalLength);
    sink.OnQuoteFrame(h, m_frame.data() + kQuoteHeaderSize, static_cast<int>(h.totalLength - kQuoteHeaderSize));
  }
}

}  // namespace QX
