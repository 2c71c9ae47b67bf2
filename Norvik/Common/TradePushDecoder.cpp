/*
 * Turns one frame from the trade server into at most one new event, which the caller fires and
 * releases. Authentication and logout replies have their own entry points and yield an event even
 * on failure, so that the user can be told. Account pushes enter through DecodePush, which checks
 * the type, then the code, and hands the body to the decoder for that type. Those decoders fetch
 * their reused message with Made, fill it with Parse and copy what they need out of it. DecodeFund
 * alone stores its result outside the event, in CUserInfo.
 */
#include "Common/TradePushDecoder.h"

#include <glog/logging.h>

#include <string>

#include "Common/proto.pb.h"
#include "Utils/Encoding.h"
#include "Utils/PeerLogText.h"
#include "Utils/UserInfo.h"

namespace {

// A text field of a message as the events carry it.
SOUI::SStringW Wide(const std::string &utf8) { return SOUI::SStringW(Utf8ToWide(utf8)); }

// The frame's body when its code says it is the server's text.
std::string BodyText(const char *data, int len) {
  // A null pointer or a length of zero or less gives empty text; a negative length cast to size_t
  // would ask for a huge string.
  return data != nullptr && len > 0 ? std::string(data, static_cast<size_t>(len)) : std::string();
}

// Clears the message and reads the body into it; an empty body is the
// default message.
bool Parse(google::protobuf::MessageLite &message, const char *data, int len) {
  // Needed for the empty body, which returns before ParseFromArray: a reused message would
  // otherwise still show the previous push's fields.
  message.Clear();
  // Protobuf writes a message whose fields are all unset as zero bytes, so an empty body is a
  // valid message and not a failure.
  if (data == nullptr || len <= 0) return true;
  return message.ParseFromArray(data, len);
}

// The log line's lead of an account push that failed on the server; null for
// any type that is not an account push.
const wchar_t *PushErrorPrefix(int type) {
  // DecodePush also uses this list as its filter. A new push type needs a case both here and in
  // the switch there: without one here it is ignored, and without one there it is decoded as a
  // position float.
  switch (type) {
    case QX_TRADE_SDK::ON_ACCOUNT_FUND_UPDATE: return L"用户资金变化通知失败";
    case QX_TRADE_SDK::ON_ACCOUNT_ORDER_UPDATE: return L"委托变化通知失败";
    case QX_TRADE_SDK::ON_ACCOUNT_FILL_UPDATE: return L"成交变化通知失败";
    case QX_TRADE_SDK::ON_ACCOUNT_POSITION_UPDATE: return L"持仓变化通知失败";
    case QX_TRADE_SDK::ON_ACCOUNT_POSITION_FLOAT: return L"持仓浮盈通知失败";
    default: return nullptr;
  }
}

template <class T>
std::unique_ptr<T> &Made(std::unique_ptr<T> &message) {
  // The object is created once and then kept, so callers may dereference the result without a
  // test.
  if (!message) message = std::make_unique<T>();
  return message;
}

}  // namespace

// The constructor and destructor are defined here because the header just forward-declares the
// message types, and unique_ptr needs the complete types to delete them.
CTradePushDecoder::CTradePushDecoder() = default;
CTradePushDecoder::~CTradePushDecoder() = default;

EventLogin *CTradePushDecoder::DecodeAuthReply(int code, const char *data, int len) {
  auto *e = new EventLogin(nullptr);
  if (code != 0) {
    // With a non-zero code the body is plain text, so it is not parsed as a message, and m_success
    // keeps the value the event was built with.
    e->m_message = Wide(BodyText(data, len));
    return e;
  }
  QX_TRADE_SDK::CZELRspUserAuthField reply;
  // Success depends on the body being readable, not on its fields, which are not looked at. An
  // empty body with code 0 therefore counts as a successful login.
  e->m_success = Parse(reply, data, len);
  return e;
}

EventLogout *CTradePushDecoder::DecodeLogoutReply(int code, const char *data, int len, bool &loggedOut) {
  auto *e = new EventLogout(nullptr);
  // Failure is set up first, so each early return below reports it without further work; the last
  // block alone turns it into success.
  loggedOut = false;
  e->m_failed = true;
  if (code != 0) {
    const std::string text = BodyText(data, len);
    LOG(ERROR) << WideToAnsi(L"退出失败[") << QX_TRADE_SDK::RSP_OPT_LOGOUT << "-" << code << "]:" << PeerLogText(text);
    e->m_message = Wide(text);
    return e;
  }
  QX_TRADE_SDK::CZELRspUserLogOutField reply;
  // The code is known to be 0 from here on, so it is written into the text directly.
  const std::string lead = WideToAnsi(L"退出失败[") + std::to_string(QX_TRADE_SDK::RSP_OPT_LOGOUT) + "-0]:";
  // An empty body passes this test and goes on to the type check with the field's default value.
  if (!Parse(reply, data, len)) {
    LOG(ERROR) << lead << WideToAnsi(L"回复无法读取(") << len << WideToAnsi(L"字节)");
    return e;
  }
  // A kind outside the three is as unreadable as a body that does not parse.
  if (!QX_TRADE_SDK::CZELRspUserLogOutField::LogoutType_IsValid(reply.ltype())) {
    LOG(ERROR) << lead << WideToAnsi(L"未知的退出类型") << reply.ltype();
    return e;
  }
  // CTradeTCPApi::OnRecv acts on this flag: it clears the logged-in state and releases the link.
  loggedOut = true;
  e->m_failed = false;
  e->m_logoutType = reply.ltype();
  e->m_message = Wide(reply.message());
  return e;
}

SOUI::EventArgs *CTradePushDecoder::DecodePush(int type, int code, const char *data, int len) {
  const wchar_t *prefix = PushErrorPrefix(type);
  // The type is tested before the code, so a frame of another type is ignored silently even when
  // it carries an error.
  if (prefix == nullptr) return nullptr;
  if (code != 0) {
    LOG(ERROR) << WideToAnsi(prefix) << "[" << type << "-" << code << "]:" << PeerLogText(BodyText(data, len));
    return nullptr;
  }
  switch (type) {
    case QX_TRADE_SDK::ON_ACCOUNT_FUND_UPDATE: return DecodeFund(data, len);
    case QX_TRADE_SDK::ON_ACCOUNT_ORDER_UPDATE: return DecodeOrder(data, len);
    case QX_TRADE_SDK::ON_ACCOUNT_FILL_UPDATE: return DecodeFill(data, len);
    case QX_TRADE_SDK::ON_ACCOUNT_POSITION_UPDATE: return DecodePosition(data, len);
    // Types outside the list have already returned, which leaves ON_ACCOUNT_POSITION_FLOAT as the
    // one type that gets here.
    default: return DecodePositionFloat(data, len);
  }
}

EventFundUpdate *CTradePushDecoder::DecodeFund(const char *data, int len) {
  auto &push = Made(m_fund);
  // Returning before the first setter leaves the previous figures in CUserInfo untouched when the
  // body cannot be read.
  if (!Parse(*push, data, len)) return nullptr;
  // A push without its figures reads as the default message: all zeros.
  const QX_TRADE_SDK::CZELRspAccountFund &fund = push->fund();
  CUserInfo *user = CUserInfo::GetInstance();
  // The figures are stored one by one, so another thread reading in between can see new ones
  // beside old ones. The set is complete once the event is returned.
  user->SetAvailable(fund.available());
  user->SetEquity(fund.equity());
  user->SetCloseProfit(fund.closeprofit());
  user->SetFee(fund.fee());
  user->SetFloatProfit(fund.floatprofit());
  user->SetOccupyDeposit(fund.occupydeposit());
  user->SetFrozenDeposit(fund.frozendeposit());
  user->SetRisk(fund.risk());
  user->SetCashInValue(fund.cashinvalue());
  user->SetCashOutValue(fund.cashoutvalue());
  user->SetMarkCloseProfit(fund.markcloseprofit());
  user->SetMarkFloatProfit(fund.markfloatprofit());
  user->SetTermInitial(fund.terminitial());
  // The event itself carries no figures; they are to be read from CUserInfo.
  return new EventFundUpdate(nullptr);
}

EventOrderUpdate *CTradePushDecoder::DecodeOrder(const char *data, int len) {
  auto &push = Made(m_order);
  // A push without an order would show as a blank order in the lists and tips.
  if (!Parse(*push, data, len) || push->orderid().empty()) return nullptr;
  // Created after the checks, so a refused push leaves no event to release.
  auto *e = new EventOrderUpdate(nullptr);
  OrderPush &order = e->m_order;
  // Texts are converted into the event's own wide strings, since the next order push overwrites
  // the message. Numeric fields are copied as received, without a range check.
  order.OrderId = Wide(push->orderid());
  order.ExchangeNo = Wide(push->exchangeno());
  order.CommodityType = push->commoditytype();
  order.CommodityNo = Wide(push->commodityno());
  order.ContractNo = Wide(push->contractno());
  order.ContractName = Wide(push->contractname());
  order.OrderType = push->ordertype();
  order.OrderOpType = push->orderoptype();
  order.TimeInForce = push->timeinforce();
  order.ExpireTime = Wide(push->expiretime());
  order.OrderSide = push->orderside();
  order.PositionEffect = push->positioneffect();
  order.OrderPrice = push->orderprice();
  order.StopPrice = push->stopprice();
  order.OrderQty = push->orderqty();
  order.MatchQty = push->matchqty();
  order.TradeCurrency = Wide(push->tradecurrency());
  order.OrderState = push->orderstate();
  // This error belongs to the order itself: the frame's own code was 0, or DecodePush would not
  // have come here.
  order.ErrorCode = push->errorcode();
  order.ErrorText = Wide(push->errortext());
  order.CreateTime = Wide(push->createtime());
  order.OrderLocalID = Wide(push->orderlocalid());
  order.OrderRef = Wide(push->orderref());
  order.RequestID = push->requestid();
  order.OrderSource = push->ordersource();
  order.ContractSize = push->contractsize();
  order.CommodityTickSize = push->commodityticksize();
  order.UpdateTime = Wide(push->updatetime());
  return e;
}

EventTradeUpdate *CTradePushDecoder::DecodeFill(const char *data, int len) {
  // The fill's fields are not used: its handlers query the fills again.
  auto &push = Made(m_fill);
  // The body is parsed just to decide whether there is an event; an empty one still gives an
  // event.
  if (!Parse(*push, data, len)) return nullptr;
  return new EventTradeUpdate(nullptr);
}

EventPositionUpdate *CTradePushDecoder::DecodePosition(const char *data, int len) {
  auto &push = Made(m_position);
  // Unlike an order, a position is not checked for its number: an empty body gives an event with
  // default values.
  if (!Parse(*push, data, len)) return nullptr;
  auto *e = new EventPositionUpdate(nullptr);
  PositionPush &position = e->m_position;
  position.PositionNo = Wide(push->positionno());
  position.ExchangeNo = Wide(push->exchangeno());
  position.CommodityType = push->commoditytype();
  position.CommodityNo = Wide(push->commodityno());
  position.ContractNo = Wide(push->contractno());
  position.ContractName = Wide(push->contractname());
  position.Side = push->side();
  position.PositionPrice = push->positionprice();
  position.PositionQty = push->positionqty();
  position.AvailableQty = push->availableqty();
  position.CalculatePrice = push->calculateprice();
  position.PositionFloat = push->positionfloat();
  position.CreateTime = Wide(push->createtime());
  position.TradeCurrency = Wide(push->tradecurrency());
  position.ContractSize = push->contractsize();
  position.CommodityTickSize = push->commodityticksize();
  position.Deposit = push->deposit();
  position.PreClose = push->preclose();
  position.MarkPositionFloat = push->markpositionfloat();
  return e;
}

EventPositionFloat *CTradePushDecoder::DecodePositionFloat(const char *data, int len) {
  auto &push = Made(m_positionFloat);
  // No id is required here either, so an empty body gives an event whose AccountId is 0.
  if (!Parse(*push, data, len)) return nullptr;
  auto *e = new EventPositionFloat(nullptr);
  PositionFloat &floating = e->m_positionFloat;
  floating.AccountId = push->accountid();  // all 64 bits: ids above 2^32 stay distinct
  floating.AccountNo = Wide(push->accountno());
  floating.UserName = Wide(push->username());
  floating.PositionId = Wide(push->positionid());
  floating.PositionNo = Wide(push->positionno());
  floating.CalculatePrice = push->calculateprice();
  floating.PositionProfit = push->positionprofit();
  floating.UpdateTime = Wide(push->updatetime());
  floating.PreClose = push->preclose();
  floating.MarkPositionFloat = push->markpositionfloat();
  return e;
}
