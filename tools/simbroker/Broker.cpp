/*
 * Sets up a simulated broker: one market and one clock, with a trading back-end over them, served
 * through several HTTP servers, a push server, a quote server and a CTP front. The constructor
 * creates the servers over these shared objects, and the environment service comes last because it
 * hands out the others' ports. Time reaches the back-end through the quote server, whose callback
 * calls Tick. The destructor takes the servers down in a fixed order while the shared objects
 * still exist.
 */
#include "Broker.h"

#include "EnvironmentService.h"
#include "MarketDataService.h"
#include "Replies.h"
#include "RiskPage.h"
#include "UpdateServices.h"

namespace simbroker {
namespace {

// `tls`: over HTTPS with the update service's identity.
std::unique_ptr<peers::HttpPeer> MakeServer(int port, const BrokerKeys &keys, bool tls = false) {
  peers::PeerOptions options;
  options.port = port;
  if (tls) {
    options.certificatePem = keys.updateCertificatePem;
    options.privateKeyPem = keys.updateKeyPem;
  }
  options.recordRequests = false;
  options.envelopePrivateKeyPem = keys.privatePem;
  options.appId = keys.appId;
  auto server = std::make_unique<peers::HttpPeer>(options);
  // Answers a request that no service has taken: status 404, with a JSON body like that of an
  // ordinary reply.
  server->SetDefaultResponder([](const peers::RecordedRequest &) {
    peers::PeerReply reply = JsonReply(kUnknownPath, "未知请求");
    reply.status = 404;
    return reply;
  });
  return server;
}

}  // namespace

// `keys` is moved into m_keys here, so the body must read m_keys. Market and clock get the same
// ClockStart result and thus begin at the same moment.
Broker::Broker(const BrokerOptions &options, BrokerKeys keys)
    : m_keys(std::move(keys)),
      m_market(options.seed, ClockStart(options.seed, options.startMinute)),
      m_clock(options.timeScale, ClockStart(options.seed, options.startMinute)),
      m_backEnd(m_market, m_clock) {
  m_marketData = MakeServer(options.marketDataPort, m_keys);
  ServeMarketData(*m_marketData, m_market, m_clock);
  m_trade = MakeServer(options.tradePort, m_keys);
  m_backEnd.Serve(*m_trade);
  m_push = std::make_unique<TradePushServer>(options.pushPort, m_backEnd);
  // The callback holds `this`, so the back-end must outlive the quote server.
  m_quote = std::make_unique<QuoteServer>(options.quotePort, m_market, m_clock, m_keys.quoteToken,
                                          [this](time_t second) { m_backEnd.Tick(second); });
  m_ctp = std::make_unique<CtpFront>(options.ctpPort, m_backEnd, m_market, options.brokerId);
  // The installer comes over https: the program starts none that came
  // otherwise.
  m_update = MakeServer(options.updatePort, m_keys, true);
  m_management = MakeServer(options.managementPort, m_keys);
  ServeUpdates(*m_update, *m_management, options.offerUpdate);
  m_environment = MakeServer(options.environmentPort, m_keys);
  BrokerAddresses addresses;
  addresses.brokerId = options.brokerId;
  // The ports are asked of the servers themselves, not taken from the options, so trade, push and
  // quote server must exist by now.
  addresses.tradePort = m_trade->Port();
  addresses.pushPort = m_push->Port();
  addresses.quotePort = m_quote->Port();
  ServeEnvironment(*m_environment, addresses);
  ServeRiskPage(*m_environment);
}

// The servers go first: their threads use the market and the clock. The
// back-end's HTTP server goes before the push server and the CTP front, which
// hear its changes.
Broker::~Broker() {
  // Explicit resets keep this order whatever order the members are declared in.
  m_environment.reset();
  m_update.reset();
  m_management.reset();
  m_trade.reset();
  m_push.reset();
  m_ctp.reset();
  m_quote.reset();
  m_marketData.reset();
}

std::string Broker::ManagementUrl() const { return m_management->BaseUrl() + "/v1/software/get/update"; }

std::vector<std::string> Broker::Listening() const {
  std::string accounts = "test accounts (the captcha picture shows its code):";
  for (const TestAccount &a : kTestAccounts) accounts += " " + a.account + "/" + a.password;
  return {"environment service: " + m_environment->BaseUrl(), "trading back-end: " + m_trade->BaseUrl(),
          "trade push server: " + m_push->Address(),      "quote server: " + m_quote->Address(),
          "CTP front: " + m_ctp->Address(),
          "market-data service: " + m_marketData->BaseUrl(), "update service: " + UpdateUrl(),
          "management service: " + ManagementUrl(), "update authority: " + m_keys.updateAuthorityFile, accounts};
}

}  // namespace simbroker
