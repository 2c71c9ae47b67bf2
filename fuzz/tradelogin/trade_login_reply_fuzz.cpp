// The login reply comes from the network: any body must read as one of the
// four kinds, never crash, and an accepted reply's account must be a name
// that stays inside the user folder.
#include <cstddef>
#include <cstdint>
#include <string>

#include "Utils/SysUtils.h"
#include "Window/ContOperate/TransLoginReply.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const TradeLoginReply reply = ReadTradeLoginReply(std::string(reinterpret_cast<const char *>(data), size));
  if (reply.kind == TradeLoginReplyKind::kAccepted && !IsPlainFileName(reply.account)) __builtin_trap();
  return 0;
}
