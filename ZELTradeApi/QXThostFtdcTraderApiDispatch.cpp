// The receive side: packages cut out of the connection's bytes, each turned
// into one callback of the registered callback object (or a trace).

#include <windows.h>

#include <array>
#include <cstring>
#include <string>

#include "CtpPackage.h"
#include "FieldCopy.h"
#include "QXThostFtdcTraderApi.h"
#include "TextConversion.h"
#include "ThostFtdcUserApiProto.pb.h"
#include "evpp/buffer.h"
#include "evpp/tcp_conn.h"

namespace {

// "成功" in code page 936, whatever the system code page is.
constexpr char kSuccessText[] = "\xB3\xC9\xB9\xA6";

constexpr wchar_t kTraceHeartbeat[] = L"心跳\n";
constexpr wchar_t kTraceParseError[] = L"解析数据错误";
constexpr wchar_t kTraceUnknownCommand[] = L"未知命令\n";

using Spi = CThostFtdcTraderSpi;

// Handles one package of a routed command; `last` is the route's last flag.
using RouteHandler = void (*)(Spi *spi, const CtpPackage &package, bool last);

// A default Route, with a null handler, stands for a command that has no route; Dispatch tests for
// it before calling.
struct Route {
  RouteHandler handler = nullptr;
  // Handed to the handler as its last argument. Answer passes it on to the callback unless the
  // front reports an error; the other handlers leave it unused.
  bool last = false;
};

// On failure the trace is the only sign: both callers return at once, so the package leads to no
// callback.
template <typename Message>
bool ParseBody(const CtpPackage &package, Message *message) {
  const evpp::Buffer &body = package.body();
  if (message->ParseFromArray(body.data(), static_cast<int>(body.length()))) return true;
  OutputDebugStringW(kTraceParseError);
  return false;
}

// An answer: the structure with "成功", or no structure and the front's
// error text; the error never carries data, so it is always the last answer.
template <typename Message, typename Field, void (Spi::*Callback)(Field *, CThostFtdcRspInfoField *, int, bool)>
void Answer(Spi *spi, const CtpPackage &package, bool last) {
  // The callback receives pointers to locals of this function, here and for field below, so a
  // callback object that needs the data after it returns must copy it.
  CThostFtdcRspInfoField info;
  std::memset(&info, 0, sizeof(info));
  info.ErrorID = package.header().errorCode;
  const int32_t requestId = package.header().requestId;
  // The error code decides how the body is read: with zero it is a serialised message, otherwise
  // plain UTF-8 text that must not go to ParseBody.
  if (info.ErrorID != 0) {
    const evpp::Buffer &body = package.body();
    // The limit leaves one byte of ErrorMsg for the terminating zero. Since the cut is made here
    // at a character boundary, StoreText finds a text that fits and does not split a double-byte
    // character.
    const std::string text =
        zel::Utf8ToAnsiCut(std::string(body.data(), body.length()), sizeof(info.ErrorMsg) - 1);
    zel::StoreText(info.ErrorMsg, sizeof(info.ErrorMsg), text.data(), text.size());
    (spi->*Callback)(nullptr, &info, requestId, true);
    return;
  }
  // The size counts the terminating zero: four bytes of text and one zero, five in all.
  std::memcpy(info.ErrorMsg, kSuccessText, sizeof(kSuccessText));
  Message message;
  if (!ParseBody(package, &message)) return;
  // Needs no initialiser, as MessageToStruct zero-fills the structure before it stores the
  // message's fields.
  Field field;
  zel::MessageToStruct(message, &field);
  (spi->*Callback)(&field, &info, requestId, last);
}

// A push: the structure alone; the error code is not looked at.
template <typename Message, typename Field, void (Spi::*Callback)(Field *)>
void Push(Spi *spi, const CtpPackage &package, bool /*last*/) {
  Message message;
  if (!ParseBody(package, &message)) return;
  Field field;
  zel::MessageToStruct(message, &field);
  (spi->*Callback)(&field);
}

// Only a trace is left to do: OnMessage has already reset the count of silent intervals when the
// bytes arrived.
void HeartbeatAnswer(Spi *, const CtpPackage &, bool) { OutputDebugStringW(kTraceHeartbeat); }

// Gives the notice a route of its own, so that Dispatch does not trace it as an unknown command.
void Ignore(Spi *, const CtpPackage &, bool) {}

// The table is indexed by command number, so kCtpRtnTrade must remain the highest routed one. A
// route for a higher command needs a larger count, or BuildRoutes writes past the end of the
// array.
constexpr int kCommandCount = kCtpRtnTrade + 1;

std::array<Route, kCommandCount> BuildRoutes() {
  // The empty braces leave every entry with a null handler, so a command not assigned below counts
  // as unknown.
  std::array<Route, kCommandCount> r{};
  r[kCtpHeartbeatAnswer] = {HeartbeatAnswer, false};
  r[kCtpIgnoredNotice] = {Ignore, false};
  // Requests answered by a single package have one command, and its route always reports the last
  // answer.
  r[kCtpRspAuthenticate] = {
      Answer<::echoStruct::CThostFtdcRspAuthenticateField, ::CThostFtdcRspAuthenticateField, &Spi::OnRspAuthenticate>,
      true};
  r[kCtpRspUserLogin] = {
      Answer<::echoStruct::CThostFtdcRspUserLoginField, ::CThostFtdcRspUserLoginField, &Spi::OnRspUserLogin>, true};
  r[kCtpRspUserPasswordUpdate] = {Answer<::echoStruct::CThostFtdcUserPasswordUpdateField,
                                         ::CThostFtdcUserPasswordUpdateField, &Spi::OnRspUserPasswordUpdate>,
                                  true};
  r[kCtpRspOrderInsert] = {
      Answer<::echoStruct::CThostFtdcInputOrderField, ::CThostFtdcInputOrderField, &Spi::OnRspOrderInsert>, true};
  r[kCtpRspOrderAction] = {Answer<::echoStruct::CThostFtdcInputOrderActionField, ::CThostFtdcInputOrderActionField,
                                  &Spi::OnRspOrderAction>,
                           true};
  // Query results use two commands with one handler, and the command number alone tells whether
  // more follows. Of three orders, two arriving as kCtpRspQryOrder and the third as
  // kCtpRspQryOrderLast, the callback sees false, false, true.
  const RouteHandler qryOrder = Answer<::echoStruct::CThostFtdcOrderField, ::CThostFtdcOrderField, &Spi::OnRspQryOrder>;
  r[kCtpRspQryOrder] = {qryOrder, false};
  r[kCtpRspQryOrderLast] = {qryOrder, true};
  const RouteHandler qryTrade = Answer<::echoStruct::CThostFtdcTradeField, ::CThostFtdcTradeField, &Spi::OnRspQryTrade>;
  r[kCtpRspQryTrade] = {qryTrade, false};
  r[kCtpRspQryTradeLast] = {qryTrade, true};
  const RouteHandler qryPosition = Answer<::echoStruct::CThostFtdcInvestorPositionField,
                                          ::CThostFtdcInvestorPositionField, &Spi::OnRspQryInvestorPosition>;
  r[kCtpRspQryInvestorPosition] = {qryPosition, false};
  r[kCtpRspQryInvestorPositionLast] = {qryPosition, true};
  const RouteHandler qryMargin = Answer<::echoStruct::CThostFtdcInstrumentMarginRateField,
                                        ::CThostFtdcInstrumentMarginRateField, &Spi::OnRspQryInstrumentMarginRate>;
  r[kCtpRspQryInstrumentMarginRate] = {qryMargin, false};
  r[kCtpRspQryInstrumentMarginRateLast] = {qryMargin, true};
  const RouteHandler qryCommission =
      Answer<::echoStruct::CThostFtdcInstrumentCommissionRateField, ::CThostFtdcInstrumentCommissionRateField,
             &Spi::OnRspQryInstrumentCommissionRate>;
  r[kCtpRspQryInstrumentCommissionRate] = {qryCommission, false};
  r[kCtpRspQryInstrumentCommissionRateLast] = {qryCommission, true};
  const RouteHandler qryExchange =
      Answer<::echoStruct::CThostFtdcExchangeField, ::CThostFtdcExchangeField, &Spi::OnRspQryExchange>;
  r[kCtpRspQryExchange] = {qryExchange, false};
  r[kCtpRspQryExchangeLast] = {qryExchange, true};
  const RouteHandler qryProduct =
      Answer<::echoStruct::CThostFtdcProductField, ::CThostFtdcProductField, &Spi::OnRspQryProduct>;
  r[kCtpRspQryProduct] = {qryProduct, false};
  r[kCtpRspQryProductLast] = {qryProduct, true};
  const RouteHandler qryInstrument =
      Answer<::echoStruct::CThostFtdcInstrumentField, ::CThostFtdcInstrumentField, &Spi::OnRspQryInstrument>;
  r[kCtpRspQryInstrument] = {qryInstrument, false};
  r[kCtpRspQryInstrumentLast] = {qryInstrument, true};
  // Unlike the other queries this one has a single command, so every answer is reported as the
  // last.
  r[kCtpRspQryDepthMarketData] = {Answer<::echoStruct::CThostFtdcDepthMarketDataField,
                                         ::CThostFtdcDepthMarketDataField, &Spi::OnRspQryDepthMarketData>,
                                  true};
  const RouteHandler qryPositionDetail =
      Answer<::echoStruct::CThostFtdcInvestorPositionDetailField, ::CThostFtdcInvestorPositionDetailField,
             &Spi::OnRspQryInvestorPositionDetail>;
  r[kCtpRspQryInvestorPositionDetail] = {qryPositionDetail, false};
  r[kCtpRspQryInvestorPositionDetailLast] = {qryPositionDetail, true};
  const RouteHandler qryAccount = Answer<::echoStruct::CThostFtdcTradingAccountField, ::CThostFtdcTradingAccountField,
                                         &Spi::OnRspQryTradingAccount>;
  r[kCtpRspQryTradingAccount] = {qryAccount, false};
  r[kCtpRspQryTradingAccountLast] = {qryAccount, true};
  // Pushes answer no request, so their callbacks take neither a request number nor a last flag,
  // and the false here has no effect.
  r[kCtpRtnOrder] = {Push<::echoStruct::CThostFtdcOrderField, ::CThostFtdcOrderField, &Spi::OnRtnOrder>, false};
  r[kCtpRtnTrade] = {Push<::echoStruct::CThostFtdcTradeField, ::CThostFtdcTradeField, &Spi::OnRtnTrade>, false};
  return r;
}

// Built once, on the first call, and constant from then on.
const std::array<Route, kCommandCount> &Routes() {
  static const std::array<Route, kCommandCount> routes = BuildRoutes();
  return routes;
}

}  // namespace

// One arrival may hold several packages, so decoding goes on until Decode fails. The release flag
// is tested before each one: when a callback calls Release, the packages behind it are not
// delivered.
void CQXThostFtdcTraderApi::OnMessage(const evpp::TCPConnPtr &conn, evpp::Buffer *input) {
  m_silentIntervals = 0;  // the front is there
  CtpPackage package;
  while (!m_released.load() && package.Decode(input)) Dispatch(package);
  // A wrong magic never decodes: drop the link so that the reconnection
  // starts over on a clean stream.
  if (CtpPackage::IsFramingError(*input)) conn->Close();
}

// Reads the callback object once, so the pointer tested is the pointer used even if RegisterSpi
// changes it meanwhile. With none registered the package is dropped, though OnMessage has already
// taken it from the input.
void CQXThostFtdcTraderApi::Dispatch(const CtpPackage &package) {
  CThostFtdcTraderSpi *spi = CallbackTarget();
  if (spi == nullptr) return;
  const int32_t command = package.header().command;
  // The command comes from the wire, so both bounds are tested before it serves as an index: -1
  // and kCommandCount both give a null route.
  const Route *route = command >= 0 && command < kCommandCount ? &Routes()[command] : nullptr;
  if (route == nullptr || route->handler == nullptr) {
    OutputDebugStringW(kTraceUnknownCommand);
    return;
  }
  route->handler(spi, package, route->last);
}
