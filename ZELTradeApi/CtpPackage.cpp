/*
 * Translates packages between CtpPackage and little-endian bytes in evpp buffers. Encode derives
 * both length fields from constants and the body, then appends header and body; Decode inspects
 * the header in place and consumes input only once the whole package is there. When Decode returns
 * false, IsFramingError tells a wrong magic from a package still arriving.
 */
#include "CtpPackage.h"

#include <cstring>

namespace {

// Shifting makes the layout independent of the host's byte order: 0x20160905 is stored as 05 09 16
// 20.
void PutU32(unsigned char *p, uint32_t v) {
  p[0] = static_cast<unsigned char>(v);
  p[1] = static_cast<unsigned char>(v >> 8);
  p[2] = static_cast<unsigned char>(v >> 16);
  p[3] = static_cast<unsigned char>(v >> 24);
}

void PutU16(unsigned char *p, uint16_t v) {
  p[0] = static_cast<unsigned char>(v);
  p[1] = static_cast<unsigned char>(v >> 8);
}

uint32_t GetU32(const unsigned char *p) {
  // Each byte is widened to unsigned before shifting; otherwise p[3] would be promoted to int, and
  // a value of 0x80 or more would shift into the sign bit.
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

uint16_t GetU16(const unsigned char *p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

}  // namespace

void WriteCtpPackageHeader(const CtpPackageHeader &header, unsigned char out[kCtpPackageHeaderSize]) {
  PutU32(out + 0, header.magic);
  PutU32(out + 4, header.headerLength);
  PutU32(out + 8, static_cast<uint32_t>(header.requestId));
  PutU32(out + 12, header.reserved0);
  PutU32(out + 16, static_cast<uint32_t>(header.command));
  PutU32(out + 20, static_cast<uint32_t>(header.errorCode));
  PutU16(out + 24, header.bodyLength);
  std::memcpy(out + 26, header.reserved1, sizeof(header.reserved1));
}

CtpPackageHeader ReadCtpPackageHeader(const unsigned char in[kCtpPackageHeaderSize]) {
  CtpPackageHeader header;
  header.magic = GetU32(in + 0);
  header.headerLength = GetU32(in + 4);
  header.requestId = static_cast<int32_t>(GetU32(in + 8));
  header.reserved0 = GetU32(in + 12);
  header.command = static_cast<int32_t>(GetU32(in + 16));
  header.errorCode = static_cast<int32_t>(GetU32(in + 20));
  header.bodyLength = GetU16(in + 24);
  std::memcpy(header.reserved1, in + 26, sizeof(header.reserved1));
  return header;
}

CtpPackage::CtpPackage() : m_body(kCtpBufferInitialSize, kCtpBufferReservedSize) {}

bool CtpPackage::Encode(evpp::Buffer *output) {
  // Must come before the cast below, which would turn a length of 65536 into 0.
  if (m_body.length() > kCtpMaxBodyLength) return false;
  m_header.headerLength = kCtpPackageHeaderSize;
  m_header.bodyLength = static_cast<uint16_t>(m_body.length());
  unsigned char bytes[kCtpPackageHeaderSize];
  WriteCtpPackageHeader(m_header, bytes);
  output->Append(bytes, sizeof(bytes));
  output->Append(m_body.data(), m_body.length());
  return true;
}

bool CtpPackage::Decode(evpp::Buffer *input) {
  if (input->length() < kCtpPackageHeaderSize) return false;
  const CtpPackageHeader header = ReadCtpPackageHeader(reinterpret_cast<const unsigned char *>(input->data()));
  if (header.magic != kCtpPackageMagic) return false;
  // With a body length of 100, 132 bytes must be readable. Until then nothing is consumed, so the
  // next call reads the same header again.
  if (input->length() < kCtpPackageHeaderSize + header.bodyLength) return false;
  // Assigned only after every check, so a failed Decode keeps the previous package intact.
  m_header = header;
  // Once the header is retrieved, input->data() points at the body, which the copy below relies
  // on.
  input->Retrieve(kCtpPackageHeaderSize);
  m_body.Reset();
  m_body.Append(input->data(), header.bodyLength);
  input->Retrieve(header.bodyLength);
  return true;
}

bool CtpPackage::IsFramingError(const evpp::Buffer &input) {
  return input.length() >= 4 && GetU32(reinterpret_cast<const unsigned char *>(input.data())) != kCtpPackageMagic;
}
