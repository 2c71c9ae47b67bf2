// IPackage and CEchoPackage: one frame of the monitor link, encoded with the
// shared EchoPackageHeader codec (see QXTradeApi/EchoPackageHeader.h for the
// byte layout) under this link's magic 0x20200620 and version word 0x1260.
#pragma once

#include <string>

#include "EchoPackageHeader.h"

enum class DecodeResult {
  kDecoded,   // a whole frame was taken from the front of the buffer
  kNeedMore,  // no whole frame yet; nothing consumed
  kDropped,   // a whole frame was taken but its checksum is wrong
  kBadMagic,  // the buffer does not start with a frame of this link; nothing consumed
};

class IPackage {
 public:
  // Appends the frame to buffer; false (nothing appended) when the body does
  // not fit the 16-bit length field.
  virtual bool Encode(std::string &buffer) = 0;
  virtual DecodeResult Decode(std::string &buffer) = 0;
  virtual std::string ToString() const = 0;

 protected:
  ~IPackage() = default;
};

constexpr uint32_t kPushMagic = QX::kTradeMagic;
constexpr uint32_t kPushVersionWord = QX::kTradeVersionWord;

class CEchoPackage : public IPackage {
 public:
  CEchoPackage();

  bool Encode(std::string &buffer) override;
  DecodeResult Decode(std::string &buffer) override;
  // "Command <type>,Code <code>, Len <body length>"
  std::string ToString() const override;

  QX::EchoPackageHeader m_header;
  std::string m_body;
};
