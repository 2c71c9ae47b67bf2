// The request operations: each copies the caller's structure into the
// message of the same name and sends it as one package with the operation's
// command and the caller's request number.

#include <google/protobuf/message.h>

#include "CtpPackage.h"
#include "FieldCopy.h"
#include "QXThostFtdcTraderApi.h"
#include "ThostFtdcUserApiProto.pb.h"

namespace {

// Every request body fits: the largest, an order with every text at its
// full width, stays well below this.
constexpr size_t kRequestScratchSize = 1024;

}  // namespace

int CQXThostFtdcTraderApi::SendMessage(int32_t command, int32_t requestId, const google::protobuf::Message &message) {
  const size_t length = message.ByteSizeLong();
  if (length > kRequestScratchSize) return -1;
  unsigned char scratch[kRequestScratchSize] = {};
  message.SerializeWithCachedSizesToArray(scratch);
  return SendBody(command, requestId, scratch, length);
}

template <typename Message, typename Field>
int CQXThostFtdcTraderApi::SendRequest(int32_t command, const Field *field, int32_t requestId) {
  if (!ConnectedLink() || field == nullptr) return -1;
  Message message;
  zel::StructToMessage(field, &message);
  return SendMessage(command, requestId, message);
}

// Callers of the published interface subscribe before Init, when there is
// no link yet: such a subscription is kept and opens every connection made
// from then on. On the loop thread, so that it cannot fall between a
// connection's check and its opening.
void CQXThostFtdcTraderApi::SubscribePrivateTopic(THOST_TE_RESUME_TYPE /*nResumeType*/) {
  m_thread.loop()->RunInLoop([this] {
    if (SendBody(kCtpSubscribePrivateTopic, 0, nullptr, 0) != 0) m_subscribeOnConnection = true;
  });
}

int CQXThostFtdcTraderApi::ReqAuthenticate(CThostFtdcReqAuthenticateField *pReqAuthenticate, int nRequestID) {
  // Callers treat this request as sent even while the link is down; the
  // answer (or the reconnection) tells them the rest.
  SendRequest<echoStruct::CThostFtdcReqAuthenticateField>(kCtpReqAuthenticate, pReqAuthenticate, nRequestID);
  return 0;
}

int CQXThostFtdcTraderApi::ReqUserLogin(CThostFtdcReqUserLoginField *pReqUserLogin, int nRequestID) {
  return SendRequest<echoStruct::CThostFtdcReqUserLoginField>(kCtpReqUserLogin, pReqUserLogin, nRequestID);
}

int CQXThostFtdcTraderApi::ReqUserPasswordUpdate(CThostFtdcUserPasswordUpdateField *pUserPasswordUpdate, int nRequestID) {
  return SendRequest<echoStruct::CThostFtdcUserPasswordUpdateField>(kCtpReqUserPasswordUpdate, pUserPasswordUpdate,
                                                                     nRequestID);
}

int CQXThostFtdcTraderApi::ReqOrderInsert(CThostFtdcInputOrderField *pInputOrder, int nRequestID) {
  return SendRequest<echoStruct::CThostFtdcInputOrderField>(kCtpReqOrderInsert, pInputOrder, nRequestID);
}

int CQXThostFtdcTraderApi::ReqOrderAction(CThostFtdcInputOrderActionField *pInputOrderAction, int nRequestID) {
  return SendRequest<echoStruct::CThostFtdcInputOrderActionField>(kCtpReqOrderAction, pInputOrderAction, nRequestID);
}

int CQXThostFtdcTraderApi::ReqQryOrder(CThostFtdcQryOrderField *pQryOrder, int nRequestID) {
  return SendRequest<echoStruct::CThostFtdcQryOrderField>(kCtpReqQryOrder, pQryOrder, nRequestID);
}

int CQXThostFtdcTraderApi::ReqQryTrade(CThostFtdcQryTradeField *pQryTrade, int nRequestID) {
  return SendRequest<echoStruct::CThostFtdcQryTradeField>(kCtpReqQryTrade, pQryTrade, nRequestID);
}

int CQXThostFtdcTraderApi::ReqQryInvestorPosition(CThostFtdcQryInvestorPositionField *pQryInvestorPosition,
                                                  int nRequestID) {
  return SendRequest<echoStruct::CThostFtdcQryInvestorPositionField>(kCtpReqQryInvestorPosition, pQryInvestorPosition,
                                                                      nRequestID);
}

int CQXThostFtdcTraderApi::ReqQryTradingAccount(CThostFtdcQryTradingAccountField *pQryTradingAccount, int nRequestID) {
  return SendRequest<echoStruct::CThostFtdcQryTradingAccountField>(kCtpReqQryTradingAccount, pQryTradingAccount,
                                                                    nRequestID);
}

int CQXThostFtdcTraderApi::ReqQryInstrumentMarginRate(CThostFtdcQryInstrumentMarginRateField *pQryInstrumentMarginRate,
                                                      int nRequestID) {
  return SendRequest<echoStruct::CThostFtdcQryInstrumentMarginRateField>(kCtpReqQryInstrumentMarginRate,
                                                                          pQryInstrumentMarginRate, nRequestID);
}

int CQXThostFtdcTraderApi::ReqQryInstrumentCommissionRate(
    CThostFtdcQryInstrumentCommissionRateField *pQryInstrumentCommissionRate, int nRequestID) {
  return SendRequest<echoStruct::CThostFtdcQryInstrumentCommissionRateField>(kCtpReqQryInstrumentCommissionRate,
                                                                              pQryInstrumentCommissionRate, nRequestID);
}

int CQXThostFtdcTraderApi::ReqQryExchange(CThostFtdcQryExchangeField *pQryExchange, int nRequestID) {
  return SendRequest<echoStruct::CThostFtdcQryExchangeField>(kCtpReqQryExchange, pQryExchange, nRequestID);
}

int CQXThostFtdcTraderApi::ReqQryProduct(CThostFtdcQryProductField *pQryProduct, int nRequestID) {
  return SendRequest<echoStruct::CThostFtdcQryProductField>(kCtpReqQryProduct, pQryProduct, nRequestID);
}

int CQXThostFtdcTraderApi::ReqQryInstrument(CThostFtdcQryInstrumentField *pQryInstrument, int nRequestID) {
  return SendRequest<echoStruct::CThostFtdcQryInstrumentField>(kCtpReqQryInstrument, pQryInstrument, nRequestID);
}

int CQXThostFtdcTraderApi::ReqQryDepthMarketData(CThostFtdcQryDepthMarketDataField *pQryDepthMarketData,
                                                 int nRequestID) {
  return SendRequest<echoStruct::CThostFtdcQryDepthMarketDataField>(kCtpReqQryDepthMarketData, pQryDepthMarketData,
                                                                     nRequestID);
}

int CQXThostFtdcTraderApi::ReqQryInvestorPositionDetail(
    CThostFtdcQryInvestorPositionDetailField *pQryInvestorPositionDetail, int nRequestID) {
  return SendRequest<echoStruct::CThostFtdcQryInvestorPositionDetailField>(kCtpReqQryInvestorPositionDetail,
                                                                            pQryInvestorPositionDetail, nRequestID);
}
