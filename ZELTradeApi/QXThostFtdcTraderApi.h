#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "ThostFtdcTraderApi.h"
#include "evpp/event_loop_thread.h"
#include "evpp/invoke_timer.h"
#include "evpp/tcp_callbacks.h"

namespace evpp {
class Buffer;
class TCPClient;
}  // namespace evpp

namespace google::protobuf {
class Message;
}  // namespace google::protobuf

class CtpPackage;

// The trader API object behind CreateFtdcTraderApi: one event-loop thread,
// one TCP client to one front, the 20-second heartbeat, the request encoders
// and the dispatcher that turns the front's packages into callbacks. A
// connection on which nothing has arrived for three heartbeat intervals
// (not even a heartbeat's answer) is taken as lost: a front that has
// stopped, or a link that went down without a word, is noticed as a closed
// connection is, reported and reconnected.
//
// Threads: Init, RegisterFront, RegisterSpi and Release come from the
// caller's controlling thread; requests from any thread, also from inside a
// callback. The connection, the heartbeat and every callback run on the
// event-loop thread. Release ends the thread, waits for it and frees the
// object; called from inside a callback it cannot wait for its own thread,
// so it stops every further callback at once and leaves the waiting and the
// freeing to a thread of its own.
class CQXThostFtdcTraderApi final : public CThostFtdcTraderApi {
 public:
  CQXThostFtdcTraderApi();
  CQXThostFtdcTraderApi(const CQXThostFtdcTraderApi &) = delete;
  CQXThostFtdcTraderApi &operator=(const CQXThostFtdcTraderApi &) = delete;

  void Release() override;
  void Init() override;
  int Join() override { return 0; }
  const char *GetTradingDay() override { return ""; }
  void RegisterNameServer(char *) override {}
  void RegisterFront(char *pszFrontAddress) override;
  void RegisterFensUserInfo(CThostFtdcFensUserInfoField *) override {}
  void RegisterSpi(CThostFtdcTraderSpi *pSpi) override { m_spi.store(pSpi); }
  void SubscribePrivateTopic(THOST_TE_RESUME_TYPE nResumeType) override;
  void SubscribePublicTopic(THOST_TE_RESUME_TYPE) override {}

  // Requests this library serves (sent as packages to the front).
  int ReqAuthenticate(CThostFtdcReqAuthenticateField *pReqAuthenticate, int nRequestID) override;
  int ReqUserLogin(CThostFtdcReqUserLoginField *pReqUserLogin, int nRequestID) override;
  int ReqUserPasswordUpdate(CThostFtdcUserPasswordUpdateField *pUserPasswordUpdate, int nRequestID) override;
  int ReqOrderInsert(CThostFtdcInputOrderField *pInputOrder, int nRequestID) override;
  int ReqOrderAction(CThostFtdcInputOrderActionField *pInputOrderAction, int nRequestID) override;
  int ReqQryOrder(CThostFtdcQryOrderField *pQryOrder, int nRequestID) override;
  int ReqQryTrade(CThostFtdcQryTradeField *pQryTrade, int nRequestID) override;
  int ReqQryInvestorPosition(CThostFtdcQryInvestorPositionField *pQryInvestorPosition, int nRequestID) override;
  int ReqQryTradingAccount(CThostFtdcQryTradingAccountField *pQryTradingAccount, int nRequestID) override;
  int ReqQryInstrumentMarginRate(CThostFtdcQryInstrumentMarginRateField *pQryInstrumentMarginRate, int nRequestID) override;
  int ReqQryInstrumentCommissionRate(CThostFtdcQryInstrumentCommissionRateField *pQryInstrumentCommissionRate, int nRequestID) override;
  int ReqQryExchange(CThostFtdcQryExchangeField *pQryExchange, int nRequestID) override;
  int ReqQryProduct(CThostFtdcQryProductField *pQryProduct, int nRequestID) override;
  int ReqQryInstrument(CThostFtdcQryInstrumentField *pQryInstrument, int nRequestID) override;
  int ReqQryDepthMarketData(CThostFtdcQryDepthMarketDataField *pQryDepthMarketData, int nRequestID) override;
  int ReqQryInvestorPositionDetail(CThostFtdcQryInvestorPositionDetailField *pQryInvestorPositionDetail, int nRequestID) override;

  // Requests this library does not serve: nothing is sent.
  int ReqUserLogout(CThostFtdcUserLogoutField *, int) override { return 0; }
  int ReqTradingAccountPasswordUpdate(CThostFtdcTradingAccountPasswordUpdateField *, int) override { return 0; }
  int ReqParkedOrderInsert(CThostFtdcParkedOrderField *, int) override { return 0; }
  int ReqParkedOrderAction(CThostFtdcParkedOrderActionField *, int) override { return 0; }
  int ReqQueryMaxOrderVolume(CThostFtdcQueryMaxOrderVolumeField *, int) override { return 0; }
  int ReqSettlementInfoConfirm(CThostFtdcSettlementInfoConfirmField *, int) override { return 0; }
  int ReqRemoveParkedOrder(CThostFtdcRemoveParkedOrderField *, int) override { return 0; }
  int ReqRemoveParkedOrderAction(CThostFtdcRemoveParkedOrderActionField *, int) override { return 0; }
  int ReqExecOrderInsert(CThostFtdcInputExecOrderField *, int) override { return 0; }
  int ReqExecOrderAction(CThostFtdcInputExecOrderActionField *, int) override { return 0; }
  int ReqForQuoteInsert(CThostFtdcInputForQuoteField *, int) override { return 0; }
  int ReqQuoteInsert(CThostFtdcInputQuoteField *, int) override { return 0; }
  int ReqQuoteAction(CThostFtdcInputQuoteActionField *, int) override { return 0; }
  int ReqBatchOrderAction(CThostFtdcInputBatchOrderActionField *, int) override { return 0; }
  int ReqCombActionInsert(CThostFtdcInputCombActionField *, int) override { return 0; }
  int ReqQryInvestor(CThostFtdcQryInvestorField *, int) override { return 0; }
  int ReqQryTradingCode(CThostFtdcQryTradingCodeField *, int) override { return 0; }
  int ReqQrySettlementInfo(CThostFtdcQrySettlementInfoField *, int) override { return 0; }
  int ReqQryTransferBank(CThostFtdcQryTransferBankField *, int) override { return 0; }
  int ReqQryNotice(CThostFtdcQryNoticeField *, int) override { return 0; }
  int ReqQrySettlementInfoConfirm(CThostFtdcQrySettlementInfoConfirmField *, int) override { return 0; }
  int ReqQryInvestorPositionCombineDetail(CThostFtdcQryInvestorPositionCombineDetailField *, int) override { return 0; }
  int ReqQryCFMMCTradingAccountKey(CThostFtdcQryCFMMCTradingAccountKeyField *, int) override { return 0; }
  int ReqQryEWarrantOffset(CThostFtdcQryEWarrantOffsetField *, int) override { return 0; }
  int ReqQryInvestorProductGroupMargin(CThostFtdcQryInvestorProductGroupMarginField *, int) override { return 0; }
  int ReqQryExchangeMarginRate(CThostFtdcQryExchangeMarginRateField *, int) override { return 0; }
  int ReqQryExchangeMarginRateAdjust(CThostFtdcQryExchangeMarginRateAdjustField *, int) override { return 0; }
  int ReqQryExchangeRate(CThostFtdcQryExchangeRateField *, int) override { return 0; }
  int ReqQrySecAgentACIDMap(CThostFtdcQrySecAgentACIDMapField *, int) override { return 0; }
  int ReqQryProductExchRate(CThostFtdcQryProductExchRateField *, int) override { return 0; }
  int ReqQryProductGroup(CThostFtdcQryProductGroupField *, int) override { return 0; }
  int ReqQryMMInstrumentCommissionRate(CThostFtdcQryMMInstrumentCommissionRateField *, int) override { return 0; }
  int ReqQryMMOptionInstrCommRate(CThostFtdcQryMMOptionInstrCommRateField *, int) override { return 0; }
  int ReqQryInstrumentOrderCommRate(CThostFtdcQryInstrumentOrderCommRateField *, int) override { return 0; }
  int ReqQryOptionInstrTradeCost(CThostFtdcQryOptionInstrTradeCostField *, int) override { return 0; }
  int ReqQryOptionInstrCommRate(CThostFtdcQryOptionInstrCommRateField *, int) override { return 0; }
  int ReqQryExecOrder(CThostFtdcQryExecOrderField *, int) override { return 0; }
  int ReqQryForQuote(CThostFtdcQryForQuoteField *, int) override { return 0; }
  int ReqQryQuote(CThostFtdcQryQuoteField *, int) override { return 0; }
  int ReqQryCombInstrumentGuard(CThostFtdcQryCombInstrumentGuardField *, int) override { return 0; }
  int ReqQryCombAction(CThostFtdcQryCombActionField *, int) override { return 0; }
  int ReqQryTransferSerial(CThostFtdcQryTransferSerialField *, int) override { return 0; }
  int ReqQryAccountregister(CThostFtdcQryAccountregisterField *, int) override { return 0; }
  int ReqQryContractBank(CThostFtdcQryContractBankField *, int) override { return 0; }
  int ReqQryParkedOrder(CThostFtdcQryParkedOrderField *, int) override { return 0; }
  int ReqQryParkedOrderAction(CThostFtdcQryParkedOrderActionField *, int) override { return 0; }
  int ReqQryTradingNotice(CThostFtdcQryTradingNoticeField *, int) override { return 0; }
  int ReqQryBrokerTradingParams(CThostFtdcQryBrokerTradingParamsField *, int) override { return 0; }
  int ReqQryBrokerTradingAlgos(CThostFtdcQryBrokerTradingAlgosField *, int) override { return 0; }
  int ReqQueryCFMMCTradingAccountToken(CThostFtdcQueryCFMMCTradingAccountTokenField *, int) override { return 0; }
  int ReqFromBankToFutureByFuture(CThostFtdcReqTransferField *, int) override { return 0; }
  int ReqFromFutureToBankByFuture(CThostFtdcReqTransferField *, int) override { return 0; }
  int ReqQueryBankAccountMoneyByFuture(CThostFtdcReqQueryAccountField *, int) override { return 0; }

  // Event-loop thread: the handlers installed on the TCP client, and the
  // dispatch of one package to its callback.
  void OnConnection(const evpp::TCPConnPtr &conn);
  void OnMessage(const evpp::TCPConnPtr &conn, evpp::Buffer *input);
  void Dispatch(const CtpPackage &package);

  // The callback object while callbacks may be made; null when none is
  // registered or once Release has begun. Event-loop thread.
  CThostFtdcTraderSpi *CallbackTarget() const;

 private:
  ~CQXThostFtdcTraderApi();

  // The established connection to the front, or null. Any thread.
  evpp::TCPConnPtr ConnectedLink() const;
  // Serialises message as the body of a package with command and request
  // number and sends it; -1 when not connected.
  int SendMessage(int32_t command, int32_t requestId, const google::protobuf::Message &message);
  int SendBody(int32_t command, int32_t requestId, const void *body, size_t length);
  // Fills a message of the structure's name from it and sends it.
  template <typename Message, typename Field>
  int SendRequest(int32_t command, const Field *field, int32_t requestId);
  void SendHeartbeat();  // event-loop thread
  void FinishRelease();  // waits for the loop thread, then frees everything

  evpp::EventLoopThread m_thread;
  std::unique_ptr<evpp::TCPClient> m_client;    // set once by RegisterFront
  std::atomic<evpp::TCPClient *> m_link{nullptr};  // m_client, published for requests
  std::atomic<CThostFtdcTraderSpi *> m_spi{nullptr};
  std::atomic<bool> m_released{false};

  // Event-loop thread only.
  evpp::InvokeTimerPtr m_heartbeatTimer;
  int32_t m_heartbeatCounter = 0;
  // Heartbeat intervals in a row in which nothing arrived from the front.
  int m_silentIntervals = 0;
  // The private topic was subscribed while there was no link: every
  // connection starts with the subscription.
  bool m_subscribeOnConnection = false;
};
