// The replies to the exchange list, the contracts of an exchange and the
// quote-server list come from the network: any body must read as records or
// as unreadable, never crash, and a picked address always names one entry.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Window/LoginDlgReplies.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const std::string body(reinterpret_cast<const char *>(data), size);
  const LoginReply reply = ReadLoginReply(body.c_str());
  if (reply.kind != LoginReplyKind::kAccepted) return 0;

  std::wstring time;
  ReadUpdateTime(reply.data, &time);
  std::vector<CExchangeRecord> exchanges;
  ReadExchanges(reply.data, &exchanges);
  std::vector<CCommodityReply> commodities;
  ReadCommodities(reply.data, &commodities);
  std::vector<CQuoteServerRecord> servers;
  if (ReadQuoteServers(reply.data, &servers) && !servers.empty()) {
    const std::wstring address = PickQuoteAddress(servers, [](size_t count) { return count - 1; });
    if (address != L"tcp://" + servers.back().host + L":" + servers.back().port) __builtin_trap();
  }
  return 0;
}
