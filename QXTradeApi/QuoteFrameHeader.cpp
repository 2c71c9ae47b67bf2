/*
 * Converts the quote link's 16-byte header between a struct and big-endian bytes, and builds whole
 * frames with it. ReadQuoteHeader checks nothing, so its caller must validate the lengths and
 * version before relying on them.
 */
#include "QuoteFrameHeader.h"


#include "FrameBytes.h"

namespace QX {

void WriteQuoteHeader(const QuoteFrameHeader &h, unsigned char out[kQuoteHeaderSize]) {
  PutBE32(out + 0, h.totalLength);
  PutBE16(out + 4, h.headerLength);
  PutBE16(out + 6, h.version);
  PutBE32(out + 8, h.type);
  PutBE32(out + 12, h.sequence);
}

QuoteFrameHeader ReadQuoteHeader(const unsigned char in[kQuoteHeaderSize]) {
  QuoteFrameHeader h;
  h.totalLength = GetBE32(in + 0);
  h.headerLength = GetBE16(in + 4);
  h.version = GetBE16(in + 6);
  h.type = GetBE32(in + 8);
  h.sequence = GetBE32(in + 12);
  return h;
}

bool AppendQuoteFrame(std::string &out, uint32_t type, const char *body, int len, uint32_t sequence) {
  // The sign is tested first because a negative len cast to size_t would become a huge value. A
  // null body is accepted only with length 0.
  if (len < 0 || static_cast<size_t>(len) > kQuoteMaxBody || (len > 0 && body == nullptr)) return false;
  QuoteFrameHeader h;
  // The total counts the header too: a 4-byte body gives 16 + 4 = 20, sent as 00 00 00 14.
  h.totalLength = static_cast<uint32_t>(kQuoteHeaderSize + static_cast<size_t>(len));
  h.headerLength = kQuoteHeaderLength;
  h.version = kQuoteVersion;
  h.type = type;
  h.sequence = sequence;
  unsigned char header[kQuoteHeaderSize];
  WriteQuoteHeader(h, header);
  out.append(reinterpret_cast<const char *>(header), kQuoteHeaderSize);
  if (len > 0) out.append(body, static_cast<size_t>(len));
  return true;
}

}  // namespace QX
