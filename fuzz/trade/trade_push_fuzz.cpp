// Feeds arbitrary frames of the trade push server (type, code, body) to the
// session's decoder, as the network thread does, one decoder for the run so
// that the reused message objects see every input.
#include <cstddef>
#include <cstdint>

#include "Common/TradePushDecoder.h"

namespace {
// The types the decoder handles, and one it ignores.
constexpr int kTypes[] = {3, 5, 103, 104, 105, 106, 107, 108};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static CTradePushDecoder decoder;
  if (size < 2) return 0;
  const int type = kTypes[data[0] % (sizeof kTypes / sizeof kTypes[0])];
  const int code = (data[1] & 1) != 0 ? 0 : data[1];
  const char *body = reinterpret_cast<const char *>(data + 2);
  const int len = static_cast<int>(size - 2 > 65535 ? 65535 : size - 2);

  SOUI::EventArgs *e = nullptr;
  if (type == 3) {
    e = decoder.DecodeAuthReply(code, body, len);
  } else if (type == 5) {
    bool loggedOut = false;
    e = decoder.DecodeLogoutReply(code, body, len, loggedOut);
  } else {
    e = decoder.DecodePush(type, code, body, len);
  }
  if (e != nullptr) e->Release();
  return 0;
}
