/*
 * Turns header fields into the 32 wire bytes and back, and builds whole frames for sending.
 * AppendEchoFrame checks the body, fills a header, checksums the body and lets WriteEchoHeader lay
 * out the bytes; ReadEchoHeader reverses that layout, so the offsets in both must change together.
 */
#include "EchoPackageHeader.h"

#include <zlib.h>

#include "FrameBytes.h"

namespace QX {

uint32_t EchoChecksum(const void *body, size_t len) {
  // With Z_NULL, adler32 returns its start value 1, which is the answer for an empty body, whose
  // pointer may then be null.
  uLong sum = adler32(0L, Z_NULL, 0);
  if (len > 0) sum = adler32(sum, static_cast<const Bytef *>(body), static_cast<uInt>(len));
  return static_cast<uint32_t>(sum);
}

void WriteEchoHeader(const EchoPackageHeader &h, unsigned char out[kEchoHeaderSize]) {
  PutLE32(out + 0, h.magic);
  PutLE32(out + 4, h.version);
  // The cast keeps the bit pattern, so -1 travels as FF FF FF FF and reads back as -1.
  PutLE32(out + 8, static_cast<uint32_t>(h.requestId));
  PutLE32(out + 12, h.reserved1);
  PutLE32(out + 16, static_cast<uint32_t>(h.type));
  PutLE32(out + 20, static_cast<uint32_t>(h.code));
  PutLE16(out + 24, h.bodyLength);
  PutLE16(out + 26, h.reserved2);
  PutLE32(out + 28, h.checksum);
}

// Decodes only: magic, length and checksum are left for the caller to judge.
EchoPackageHeader ReadEchoHeader(const unsigned char in[kEchoHeaderSize]) {
  EchoPackageHeader h;
  h.magic = GetLE32(in + 0);
  h.version = GetLE32(in + 4);
  h.requestId = static_cast<int32_t>(GetLE32(in + 8));
  h.reserved1 = GetLE32(in + 12);
  h.type = static_cast<int32_t>(GetLE32(in + 16));
  h.code = static_cast<int32_t>(GetLE32(in + 20));
  h.bodyLength = GetLE16(in + 24);
  h.reserved2 = GetLE16(in + 26);
  h.checksum = GetLE32(in + 28);
  return h;
}

bool AppendEchoFrame(std::string &out, uint32_t magic, uint32_t version, int32_t type, int32_t code,
                     const char *body, int len, int32_t requestId) {
  // Checked before `out` is touched. 65535 bytes pass; 65536 would become 0 in the 16-bit length.
  if (len < 0 || static_cast<size_t>(len) > kEchoMaxBody || (len > 0 && body == nullptr)) return false;
  EchoPackageHeader h;
  h.magic = magic;
  h.version = version;
  h.requestId = requestId;
  h.type = type;
  h.code = code;
  h.bodyLength = static_cast<uint16_t>(len);
  h.checksum = EchoChecksum(body, static_cast<size_t>(len));
  unsigned char header[kEchoHeaderSize];
  WriteEchoHeader(h, header);
  out.append(reinterpret_cast<const char *>(header), kEchoHeaderSize);
  if (len > 0) out.append(body, static_cast<size_t>(len));
  return true;
}

}  // namespace QX
