/*
 * Carries the trading back-end's account changes to the connected clients as protobuf frames. A
 * connection first authenticates with a token, which ties it to an account, and then subscribes;
 * only then does Push send it anything. The back-end reports a change as a JSON row, the listener
 * posts it to the server thread, and Push picks the builder that turns the row into the message of
 * that kind. The client map is used on that thread alone and so has no lock.
 */
#include "TradePushServer.h"

#include <ctime>

#include "Common/proto.pb.h"
#include "EchoPackageHeader.h"
#include "Replies.h"

namespace simbroker {
namespace {

using nlohmann::json;
namespace pb = QX_TRADE_SDK;

// These short names keep the builders below readable. A column that a row lacks reaches the client
// as an empty text or 0 and does not stop the push.
std::string Text(const json &row, const char *name) { return TextMember(row, name); }
int Int(const json &row, const char *name) { return IntMember(row, name); }
double Number(const json &row, const char *name) { return NumberMember(row, name); }


// Fits any message that has these three setters; each builder below calls it first, so that a push
// says whose account it is about.
template <class Message>
void Name(Message &m, const AccountInfo &a) {
  m.set_accountid(a.id);
  m.set_accountno(a.account);
  m.set_username(a.nick);
}

// The order row has a creation time but no update time, so the moment of the push is passed in as
// `now`.
std::string OrderPush(const AccountInfo &a, const json &row, time_t now) {
  pb::CZELRspOrderDetail m;
  Name(m, a);
  m.set_orderid(Text(row, "OrderId"));
  m.set_exchangeno(Text(row, "ExchangeNo"));
  m.set_commoditytype(Int(row, "CommodityType"));
  m.set_commodityno(Text(row, "CommodityNo"));
  m.set_contractno(Text(row, "ContractNo"));
  m.set_contractname(Text(row, "ContractName"));
  m.set_ordertype(Int(row, "OrderType"));
  m.set_orderoptype(Int(row, "OrderOpType"));
  m.set_timeinforce(Int(row, "TimeInForce"));
  m.set_expiretime(Text(row, "ExpireTime"));
  m.set_orderside(Int(row, "OrderSide"));
  m.set_positioneffect(Int(row, "PositionEffect"));
  m.set_orderprice(Number(row, "OrderPrice"));
  m.set_stopprice(Number(row, "StopPrice"));
  m.set_orderqty(Int(row, "OrderQty"));
  m.set_matchqty(Int(row, "MatchQty"));
  m.set_tradecurrency(Text(row, "TradeCurrency"));
  m.set_orderstate(Int(row, "OrderState"));
  m.set_errorcode(Int(row, "ErrorCode"));
  m.set_errortext(Text(row, "ErrorText"));
  m.set_createtime(Text(row, "CreateTime"));
  m.set_commodityticksize(Number(row, "CommodityTickSize"));
  m.set_updatetime(TimeText(now));
  return m.SerializeAsString();
}

std::string FillPush(const AccountInfo &a, const json &row) {
  pb::CZELRspFillDetail m;
  Name(m, a);
  m.set_matchno(Text(row, "MatchNo"));
  m.set_contractno(Text(row, "ContractNo"));
  m.set_commodityno(Text(row, "CommodityNo"));
  m.set_contractname(Text(row, "ContractName"));
  m.set_matchside(Int(row, "MatchSide"));
  m.set_matchprice(Number(row, "MatchPrice"));
  m.set_matchqty(Int(row, "MatchQty"));
  m.set_positioneffect(Int(row, "PositionEffect"));
  m.set_feecurrency("CNY");
  // The row has one fee, that of the whole fill, and both fee fields take it.
  m.set_feevalue(static_cast<float>(Number(row, "FeeValue")));
  m.set_fee(static_cast<float>(Number(row, "FeeValue")));
  m.set_createtime(Text(row, "MatchTime"));
  m.set_orderid(Text(row, "OrderId"));
  return m.SerializeAsString();
}

// A row stands for one opening fill, with its match number as the position number, and not for the
// contract's total. A fill closed to the last lot comes with quantity 0.
std::string PositionPush(const AccountInfo &a, const json &row) {
  pb::CZELRspPositionDetail m;
  Name(m, a);
  m.set_positionno(Text(row, "PositionNo"));
  m.set_exchangeno(Text(row, "ExchangeNo"));
  m.set_commoditytype(Int(row, "CommodityType"));
  m.set_commodityno(Text(row, "CommodityNo"));
  m.set_contractno(Text(row, "ContractNo"));
  m.set_contractname(Text(row, "ContractName"));
  m.set_side(Int(row, "MatchSide"));
  m.set_positionprice(Number(row, "PositionPrice"));
  m.set_positionqty(Int(row, "PositionQty"));
  m.set_availableqty(Int(row, "AvailableQty"));
  m.set_calculateprice(Number(row, "CalculatePrice"));
  m.set_positionfloat(Number(row, "PositionProfit"));
  m.set_createtime(Text(row, "CreateTime"));
  m.set_tradecurrency(Text(row, "TradeCurrency"));
  m.set_contractsize(Number(row, "ContractSize"));
  m.set_commodityticksize(Number(row, "CommodityTickSize"));
  // This is the margin of a single lot, whatever the quantity of the row.
  m.set_deposit(Number(row, "MarginValue"));
  m.set_preclose(Number(row, "PreClose"));
  m.set_markpositionfloat(Number(row, "MarkFloat"));
  return m.SerializeAsString();
}

// Needs a row to which TradingBackEnd::Tick has added "UpdateTime"; the plain position row does
// not have it.
std::string FloatPush(const AccountInfo &a, const json &row) {
  pb::CZELRspOnAccountPositionFloat m;
  Name(m, a);
  m.set_positionid(Text(row, "PositionNo"));
  m.set_positionno(Text(row, "PositionNo"));
  m.set_calculateprice(Number(row, "CalculatePrice"));
  m.set_positionprofit(Number(row, "PositionProfit"));
  m.set_updatetime(Text(row, "UpdateTime"));
  m.set_preclose(Number(row, "PreClose"));
  m.set_markpositionfloat(Number(row, "MarkFloat"));
  return m.SerializeAsString();
}

std::string FundPush(const AccountInfo &a, const json &row) {
  pb::CZELRspOnAccountFund m;
  Name(m, a);
  pb::CZELRspAccountFund *f = m.mutable_fund();
  f->set_currency("CNY");
  f->set_preequity(Number(row, "TermInitial"));
  f->set_frozendeposit(Number(row, "FrozenDeposit"));
  f->set_fee(Number(row, "Fee"));
  f->set_occupydeposit(Number(row, "OccupyDeposit"));
  f->set_terminitial(Number(row, "TermInitial"));
  f->set_cashinvalue(Number(row, "CashInValue"));
  f->set_cashoutvalue(Number(row, "CashOutValue"));
  f->set_closeprofit(Number(row, "CloseProfit"));
  const double equity = Number(row, "Equity");
  // Risk is the occupied margin in percent of the equity: 20000 of 100000 gives 20. With no equity
  // left it is sent as 0, which also avoids a division by zero.
  f->set_risk(equity > 0 ? Number(row, "OccupyDeposit") / equity * 100 : 0);
  f->set_available(Number(row, "Available"));
  f->set_equity(equity);
  f->set_floatprofit(Number(row, "FloatProfit"));
  f->set_markfloatprofit(Number(row, "MarkFloat"));
  f->set_markcloseprofit(Number(row, "MarkCloseProfit"));
  return m.SerializeAsString();
}

}  // namespace

TradePushServer::TradePushServer(int port, TradingBackEnd &backEnd)
    : FrameServer(peers::Protocol::kTrade, port), m_backEnd(backEnd) {
  Listen();  // first: a port that cannot be bound leaves nothing registered
  // Changes come on the HTTP thread (orders, cancels) or on this one (the
  // timer): either way they are pushed from this thread, in order.
  m_listener = m_backEnd.AddListener([this](const std::string &account, Change change, const json &row) {
    // Account and row are captured by value, because the closure may run after the notifying call
    // has returned and its references are gone.
    Post([this, account, change, row] { Push(account, change, row); });
  });
}

TradePushServer::~TradePushServer() {
  // Unregister before the shutdown, since the listener posts to this object. The back-end notifies
  // under its mutex and RemoveListener takes the same one, so no notification is still running
  // when it returns.
  m_backEnd.RemoveListener(m_listener);
  Shutdown();
}

void TradePushServer::OnGone(size_t connection) { m_clients.erase(connection); }

void TradePushServer::OnFrame(size_t connection, const peers::RecordedFrame &frame) {
  // The first frame of a connection creates its entry, not yet authenticated.
  Client &client = m_clients[connection];
  switch (frame.type) {
    case QX::kEchoTypePing:
      Send(connection, QX::kEchoTypePong, 0, "pong", frame.requestId);
      return;
    case pb::REQ_OPT_AUTH: {
      pb::CZELReqUserAuthField request;
      // Each attempt starts from a blank client, so a failed one also ends the former login and
      // subscription of the connection. Authenticate fills the account only on success, and an
      // empty account means not authenticated.
      client = Client();
      if (!request.ParseFromString(frame.body) || !m_backEnd.Authenticate(request.token(), &client.account)) {
        Send(connection, pb::RSP_OPT_AUTH, kNotLoggedIn, "令牌无效或已过期", frame.requestId);
        return;
      }
      pb::CZELRspUserAuthField reply;
      reply.set_msg("认证成功");
      Send(connection, pb::RSP_OPT_AUTH, 0, reply.SerializeAsString(), frame.requestId);
      return;
    }
    default:
      break;
  }
  // Heartbeats and authentication have been dealt with above; whatever gets here needs an account.
  if (client.account.account.empty()) {
    // A reply's type is the request's plus one, as in the pairs 2/3, 4/5 and 6/7, so a refusal
    // reaches the client as the answer to its request.
    Send(connection, frame.type + 1, kNotLoggedIn, "未认证", frame.requestId);
    return;
  }
  switch (frame.type) {
    case pb::REQ_OPT_LOGOUT: {
      pb::CZELRspUserLogOutField reply;
      reply.set_ltype(pb::CZELRspUserLogOutField::INITIATIVE);
      reply.set_message("退出成功");
      reply.set_time(TimeText(m_backEnd.Now()));
      // The connection stays open, but needs a new authentication before anything else but a
      // heartbeat is accepted.
      client = Client();
      Send(connection, pb::RSP_OPT_LOGOUT, 0, reply.SerializeAsString(), frame.requestId);
      return;
    }
    case pb::REQ_SUBSCRIBE_SUB_ALL_PRIVATE:
      // Must be set before Report, whose rows Push gives to subscribed clients only. As pushes go
      // by account, other subscribed clients of the same account receive the report too.
      client.subscribed = true;
      Send(connection, pb::RSP_SUBSCRIBE_SUB_ALL_PRIVATE, 0, "", frame.requestId);
      m_backEnd.Report(client.account.account);  // the pushes come back through Push
      return;
    default:
      Send(connection, frame.type + 1, kBadRequest, "未知请求", frame.requestId);
      return;
  }
}

// Each matching client gets a message built with its own account data. A change of an account that
// nobody subscribed to is dropped here, which is why a new subscription asks for a report.
void TradePushServer::Push(const std::string &account, Change change, const json &row) {
  const time_t now = m_backEnd.Now();
  for (const auto &[connection, client] : m_clients) {
    if (!client.subscribed || client.account.account != account) continue;
    const AccountInfo &a = client.account;
    switch (change) {
      case Change::kOrder: Send(connection, pb::ON_ACCOUNT_ORDER_UPDATE, 0, OrderPush(a, row, now)); break;
      case Change::kFill: Send(connection, pb::ON_ACCOUNT_FILL_UPDATE, 0, FillPush(a, row)); break;
      case Change::kPosition: Send(connection, pb::ON_ACCOUNT_POSITION_UPDATE, 0, PositionPush(a, row)); break;
      case Change::kFunds: Send(connection, pb::ON_ACCOUNT_FUND_UPDATE, 0, FundPush(a, row)); break;
      case Change::kFloat: Send(connection, pb::ON_ACCOUNT_POSITION_FLOAT, 0, FloatPush(a, row)); break;
    }
  }
}

}  // namespace simbroker
