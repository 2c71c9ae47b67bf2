/*
 * Appends one frame to the end of a send buffer and takes one off the front of a receive buffer,
 * so a caller can decode repeatedly until no whole frame is left.
 */
#include "EchoPackage.h"

#include <fmt/format.h>

CEchoPackage::CEchoPackage() {
  m_header.magic = kPushMagic;
  m_header.version = kPushVersionWord;
}

bool CEchoPackage::Encode(std::string &buffer) {
  // The cast wraps for an oversized body (65,536 bytes give 0), but the append call below receives
  // the uncut size.
  m_header.bodyLength = static_cast<uint16_t>(m_body.size());
  m_header.checksum = QX::EchoChecksum(m_body.data(), m_body.size());
  return QX::AppendEchoFrame(buffer, m_header.magic, m_header.version, m_header.type, m_header.code,
                             m_body.data(), static_cast<int>(m_body.size()), m_header.requestId);
}

DecodeResult CEchoPackage::Decode(std::string &buffer) {
  if (buffer.size() < QX::kEchoHeaderSize) return DecodeResult::kNeedMore;
  QX::EchoPackageHeader header = QX::ReadEchoHeader(reinterpret_cast<const unsigned char *>(buffer.data()));
  if (header.magic != kPushMagic) return DecodeResult::kBadMagic;
  size_t frameSize = QX::kEchoHeaderSize + header.bodyLength;
  if (buffer.size() < frameSize) return DecodeResult::kNeedMore;
  m_header = header;
  m_body.assign(buffer, QX::kEchoHeaderSize, header.bodyLength);
  // The frame leaves the buffer before its checksum is tested, so a damaged one is skipped and the
  // next call starts at the following frame.
  buffer.erase(0, frameSize);
  if (QX::EchoChecksum(m_body.data(), m_body.size()) != m_header.checksum) return DecodeResult::kDropped;
  return DecodeResult::kDecoded;
}

std::string CEchoPackage::ToString() const {
  return fmt::format("Command {},Code {}, Len {}", m_header.type, m_header.code, m_header.bodyLength);
}
