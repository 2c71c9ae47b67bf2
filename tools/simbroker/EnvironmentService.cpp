/*
 * Registers fixed JSON answers on an HTTP server for the broker information, under two paths, and
 * for the quote server list. The answers are built once at registration, so later changes to the
 * addresses do not show.
 */
#include "EnvironmentService.h"

#include "Replies.h"

namespace simbroker {

using nlohmann::json;

void ServeEnvironment(peers::HttpPeer &server, const BrokerAddresses &addresses) {
  const json brokerInfo = {{"BrokerId", addresses.brokerId},
                           {"TradeUrl", "http://127.0.0.1"},
                           {"TradePort", std::to_string(addresses.tradePort)},
                           {"QuoteUrl", "127.0.0.1"},
                           {"QuotePort", std::to_string(addresses.pushPort)},
                           {"RiskUrl", "/risk?name=模拟&inver=1&company=norvik"}};
  // Captures the JSON by copy because the handler runs after this function has returned. The body
  // is parsed only to refuse a bad request; its content does not affect the answer.
  auto brokerInfoReply = [brokerInfo](const peers::RecordedRequest &request) {
    json body;
    peers::PeerReply error;
    if (!RequestBody(request, false, &body, &error)) return error;
    return Success(brokerInfo);
  };
  server.Respond("/v1/environmental/get/brokerinfo", brokerInfoReply);
  server.Respond("/v1/environmental/get/brokerinfo/v1", brokerInfoReply);
  const json quoteServers = json::array(
      {{{"Id", 1}, {"Name", "模拟行情"}, {"QuoteHost", "127.0.0.1"}, {"QuotePort", addresses.quotePort}}});
  server.Respond("/v1/software/qry/quoteaddr", [quoteServers](const peers::RecordedRequest &request) {
    json body;
    peers::PeerReply error;
    if (!RequestBody(request, false, &body, &error)) return error;
    return Success(quoteServers);
  });
}

}  // namespace simbroker
