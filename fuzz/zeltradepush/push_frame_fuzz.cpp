// libFuzzer target of the push client's frame reading: the input arrives in
// pieces (its first byte picks the piece size) and is decoded the way the
// read coroutine does, so every split position and every header a server can
// send is tried.
#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <string>

#include "EchoPackage.h"
#include "ReadWriter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size == 0) return 0;
  size_t piece = 1 + data[0] % 64;
  CReadWriter reader;
  CEchoPackage package;
  std::string buffer;
  for (size_t at = 1; at < size; at += piece) {
    buffer.append(reinterpret_cast<const char *>(data) + at, std::min(piece, size - at));
    for (;;) {
      size_t held = buffer.size();
      DecodeResult result = reader.Read(buffer, package);
      if (result == DecodeResult::kDecoded || result == DecodeResult::kDropped) {
        if (buffer.size() >= held || package.m_body.size() != package.m_header.bodyLength) std::abort();
        continue;
      }
      if (buffer.size() != held) std::abort();  // nothing is consumed otherwise
      if (result == DecodeResult::kBadMagic) return 0;  // the link would be closed here
      break;
    }
  }
  return 0;
}
