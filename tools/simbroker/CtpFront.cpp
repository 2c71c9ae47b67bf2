#include "CtpFront.h"

#include <utility>

#include "Replies.h"
#include "peers/CtpFrontPeer.h"
#include "ThostFtdcUserApiProto.pb.h"

namespace simbroker {
namespace {

using nlohmann::json;
namespace pb = echoStruct;

constexpr int32_t kFrontId = 1;

// CTP codes <-> the back-end's: direction '0' buy, '1' sell; offset '0'
// open, '1' close ('3' today, '4' yesterday: closes too).
int SideOfDirection(int direction) { return direction == '0' ? 'B' : direction == '1' ? 'S' : 0; }
int DirectionOfSide(int side) { return side == 'B' ? '0' : '1'; }
int EffectOfOffset(char offset) {
  return offset == '0' ? 'O' : offset == '1' || offset == '3' || offset == '4' ? 'C' : 0;
}
std::string OffsetOfEffect(int effect) { return effect == 'O' ? "0" : "1"; }

// The order list's states as CTP order statuses. An order cancelled after a
// part was filled is cancelled ('5') too: callers take '0' and '5' as done.
int StatusOf(int state) {
  switch (state) {
    case kQueued: return '3';       // no trade, queueing
    case kPartFilled: return '1';   // part traded, queueing
    case kFilled: return '0';       // all traded
    default: return '5';            // cancelled
  }
}

// "2026-12-16 14:05:09" -> "20261216" and "14:05:09".
std::string DateOf(const std::string &timeText) {
  std::string date = timeText.substr(0, 10);
  std::string out;
  for (char c : date) {
    if (c != '-') out += c;
  }
  return out;
}
std::string ClockOf(const std::string &timeText) { return timeText.size() > 11 ? timeText.substr(11) : ""; }

// Commands whose answer is the next number; any other package from a client
// goes unanswered.
bool IsRequest(int32_t command) {
  switch (command) {
    case kCtpReqUserPasswordUpdate:
    case kCtpReqOrderInsert:
    case kCtpReqOrderAction:
    case kCtpReqQryOrder:
    case kCtpReqQryTrade:
    case kCtpReqQryInvestorPosition:
    case kCtpReqQryInstrumentMarginRate:
    case kCtpReqQryInstrumentCommissionRate:
    case kCtpReqQryExchange:
    case kCtpReqQryProduct:
    case kCtpReqQryInstrument:
    case kCtpReqQryDepthMarketData:
    case kCtpReqQryInvestorPositionDetail:
    case kCtpReqQryTradingAccount:
      return true;
    default:
      return false;
  }
}

template <typename Message>
bool ParseBody(const CtpPackage &package, Message *message) {
  return message->ParseFromArray(package.body().data(), static_cast<int>(package.body().length()));
}

}  // namespace

CtpFront::CtpFront(int port, TradingBackEnd &backEnd, const Market &market, std::string brokerId)
    : TcpPeer(64, static_cast<uint16_t>(port), false),
      m_backEnd(backEnd),
      m_market(market),
      m_brokerId(std::move(brokerId)) {
  m_listener = m_backEnd.AddListener([this](const std::string &account, Change change, const json &row) {
    if (change != Change::kOrder && change != Change::kFill) return;
    Loop()->QueueInLoop([this, account, change, row] { Push(account, change, row); });
  });
}

CtpFront::~CtpFront() {
  m_backEnd.RemoveListener(m_listener);
  Shutdown();
}

void CtpFront::OnAccepted(size_t connection) {
  m_inputs[connection];
  m_sessions[connection];
}

void CtpFront::OnBytes(size_t connection, const char *data, size_t n) {
  auto it = m_inputs.find(connection);
  if (it == m_inputs.end()) return;
  evpp::Buffer &input = it->second;
  input.Append(data, n);
  CtpPackage package;
  while (IsOpen(connection) && package.Decode(&input)) OnPackage(connection, package);
  if (CtpPackage::IsFramingError(input)) {
    input.Reset();
    CloseInLoop(connection);
  }
}

// The records go in a task of their own: a close inside OnBytes or Push
// must not pull them from under the loop that made it.
void CtpFront::OnClosed(size_t connection) {
  Loop()->QueueInLoop([this, connection] {
    m_inputs.erase(connection);
    m_sessions.erase(connection);
  });
}

void CtpFront::OnPackage(size_t connection, const CtpPackage &package) {
  Session &session = m_sessions[connection];
  const int32_t command = package.header().command;
  const int32_t requestId = package.header().requestId;
  switch (command) {
    case kCtpHeartbeat:
      Send(connection, kCtpHeartbeatAnswer, 0, "ping");
      return;
    case kCtpReqAuthenticate: {
      pb::CThostFtdcReqAuthenticateField request;
      if (!ParseBody(package, &request)) {
        Refuse(connection, kCtpRspAuthenticate, requestId, kBadRequest, "请求格式错误");
        return;
      }
      session.authenticated = true;
      pb::CThostFtdcRspAuthenticateField reply;
      reply.set_brokerid(request.brokerid());
      reply.set_userid(request.userid());
      reply.set_userproductinfo(request.userproductinfo());
      Answer(connection, kCtpRspAuthenticate, requestId, reply);
      return;
    }
    case kCtpReqUserLogin:
      Login(connection, session, package);
      return;
    case kCtpSubscribePrivateTopic:
      return;  // every session hears its account's pushes
    default:
      break;
  }
  if (!IsRequest(command)) return;
  if (session.account.empty()) {
    Refuse(connection, command + 1, requestId, kNotLoggedIn, "未登录");
    return;
  }
  switch (command) {
    case kCtpReqOrderInsert:
      InsertOrder(connection, session, package);
      return;
    case kCtpReqOrderAction:
      CancelOrder(connection, session, package);
      return;
    case kCtpReqQryOrder:
      Query(connection, session, package, Change::kOrder);
      return;
    case kCtpReqQryTrade:
      Query(connection, session, package, Change::kFill);
      return;
    case kCtpReqQryInvestorPosition:
      Query(connection, session, package, Change::kPosition);
      return;
    default:
      Refuse(connection, command + 1, requestId, kUnknownPath, "未知请求");
      return;
  }
}

void CtpFront::Login(size_t connection, Session &session, const CtpPackage &package) {
  const int32_t requestId = package.header().requestId;
  pb::CThostFtdcReqUserLoginField request;
  if (!session.authenticated) {
    Refuse(connection, kCtpRspUserLogin, requestId, kNotLoggedIn, "未认证");
    return;
  }
  if (!ParseBody(package, &request) || !m_backEnd.CheckPassword(request.userid(), request.password())) {
    Refuse(connection, kCtpRspUserLogin, requestId, kWrongPassword, "账号或密码错误");
    return;
  }
  session.account = request.userid();
  const time_t now = m_backEnd.Now();
  pb::CThostFtdcRspUserLoginField reply;
  reply.set_tradingday(TimeText(now, "%Y%m%d"));
  reply.set_logintime(TimeText(now, "%H:%M:%S"));
  reply.set_brokerid(request.brokerid());
  reply.set_userid(session.account);
  reply.set_systemname("norvik-simbroker");
  reply.set_frontid(kFrontId);
  reply.set_sessionid(static_cast<int32_t>(connection + 1));
  reply.set_maxorderref("0");
  Answer(connection, kCtpRspUserLogin, requestId, reply);
}

void CtpFront::InsertOrder(size_t connection, const Session &session, const CtpPackage &package) {
  const int32_t requestId = package.header().requestId;
  pb::CThostFtdcInputOrderField request;
  if (!ParseBody(package, &request)) {
    Refuse(connection, kCtpRspOrderInsert, requestId, kBadRequest, "请求格式错误");
    return;
  }
  const Contract *contract = nullptr;
  for (const Contract &c : m_market.Contracts()) {
    if (c.code == request.instrumentid()) contract = &c;
  }
  if (contract == nullptr) {
    Refuse(connection, kCtpRspOrderInsert, requestId, kUnknownContract, "合约不存在");
    return;
  }
  const Commodity &commodity = m_market.CommodityOf(*contract);
  const std::string &offset = request.comboffsetflag();
  const json body = {{"ExchangeNo", commodity.exchangeNo},
                     {"CommodityType", static_cast<int>(commodity.type)},
                     {"CommodityNo", commodity.no},
                     {"ContractNo", contract->no},
                     {"OrderSide", SideOfDirection(request.direction())},
                     {"OrderType", request.orderpricetype()},
                     {"PositionEffect", offset.empty() ? 0 : EffectOfOffset(offset[0])},
                     {"OrderPrice", request.limitprice()},
                     {"OrderQty", request.volumetotaloriginal()}};
  const peers::PeerReply reply = m_backEnd.PlaceOrder(session.account, body);
  if (Refused(connection, kCtpRspOrderInsert, requestId, reply)) return;
  // The order's pushes were posted behind this task, so they find the ref.
  m_orderRefs[json::parse(reply.body)["data"].value("OrderId", "")] = request.orderref();
  Answer(connection, kCtpRspOrderInsert, requestId, request);
}

void CtpFront::CancelOrder(size_t connection, const Session &session, const CtpPackage &package) {
  const int32_t requestId = package.header().requestId;
  pb::CThostFtdcInputOrderActionField request;
  // '0' deletes; the front changes no order.
  if (!ParseBody(package, &request) || request.actionflag() != '0') {
    Refuse(connection, kCtpRspOrderAction, requestId, kBadRequest, "只支持撤单");
    return;
  }
  const peers::PeerReply reply = m_backEnd.CancelOrder(session.account, json{{"OrderId", request.ordersysid()}});
  if (Refused(connection, kCtpRspOrderAction, requestId, reply)) return;
  Answer(connection, kCtpRspOrderAction, requestId, request);
}

void CtpFront::Send(size_t connection, int32_t command, int32_t requestId, const std::string &body,
                    int32_t errorCode) {
  if (PendingOutput(connection) > kMaxBacklog) {
    CloseInLoop(connection);
    return;
  }
  const std::string bytes = peers::CtpFrontPeer::Encode(command, requestId, body, errorCode);
  if (!bytes.empty()) SendInLoop(connection, bytes);
}

void CtpFront::Answer(size_t connection, int32_t command, int32_t requestId,
                      const google::protobuf::Message &message) {
  Send(connection, command, requestId, message.SerializeAsString());
}

void CtpFront::Refuse(size_t connection, int32_t command, int32_t requestId, int code, const std::string &text) {
  Send(connection, command, requestId, text, code);
}

bool CtpFront::Refused(size_t connection, int32_t command, int32_t requestId, const peers::PeerReply &reply) {
  const json answer = json::parse(reply.body, nullptr, false);
  const int code = answer.is_object() ? answer.value("code", kBadRequest) : kBadRequest;
  if (code == kOk) return false;
  Refuse(connection, command, requestId, code, answer.is_object() ? answer.value("msg", "") : "");
  return true;
}

std::string CtpFront::OrderRefOf(const std::string &orderId) const {
  auto ref = m_orderRefs.find(orderId);
  return ref != m_orderRefs.end() ? ref->second : "";
}

std::string CtpFront::OrderMessage(const std::string &account, const json &row) const {
  pb::CThostFtdcOrderField m;
  m.set_brokerid(m_brokerId);
  m.set_investorid(account);
  m.set_userid(account);
  m.set_instrumentid(TextMember(row, "CommodityNo") + TextMember(row, "ContractNo"));
  m.set_exchangeid(TextMember(row, "ExchangeNo"));
  m.set_orderref(OrderRefOf(TextMember(row, "OrderId")));
  m.set_orderpricetype(IntMember(row, "OrderType"));
  m.set_direction(DirectionOfSide(IntMember(row, "OrderSide")));
  m.set_comboffsetflag(OffsetOfEffect(IntMember(row, "PositionEffect")));
  m.set_combhedgeflag("1");
  m.set_limitprice(NumberMember(row, "OrderPrice"));
  const int qty = IntMember(row, "OrderQty");
  const int matched = IntMember(row, "MatchQty");
  const int status = StatusOf(IntMember(row, "OrderState"));
  m.set_volumetotaloriginal(qty);
  m.set_timecondition('3');
  m.set_volumecondition('1');
  m.set_contingentcondition('1');
  m.set_ordersysid(TextMember(row, "OrderId"));
  m.set_orderstatus(status);
  m.set_volumetraded(matched);
  m.set_volumetotal(status == '5' ? 0 : qty - matched);
  const std::string created = TextMember(row, "CreateTime");
  m.set_insertdate(DateOf(created));
  m.set_inserttime(ClockOf(created));
  m.set_tradingday(DateOf(created));
  m.set_frontid(kFrontId);
  return m.SerializeAsString();
}

std::string CtpFront::TradeMessage(const std::string &account, const json &row) const {
  pb::CThostFtdcTradeField m;
  m.set_brokerid(m_brokerId);
  m.set_investorid(account);
  m.set_userid(account);
  m.set_instrumentid(TextMember(row, "CommodityNo") + TextMember(row, "ContractNo"));
  m.set_exchangeid(ExchangeOf(TextMember(row, "CommodityNo")));
  m.set_orderref(OrderRefOf(TextMember(row, "OrderId")));
  m.set_tradeid(TextMember(row, "MatchNo"));
  m.set_direction(DirectionOfSide(IntMember(row, "MatchSide")));
  m.set_ordersysid(TextMember(row, "OrderId"));
  m.set_offsetflag(OffsetOfEffect(IntMember(row, "PositionEffect"))[0]);
  m.set_hedgeflag('1');
  m.set_price(NumberMember(row, "MatchPrice"));
  m.set_volume(IntMember(row, "MatchQty"));
  const std::string matched = TextMember(row, "MatchTime");
  m.set_tradedate(DateOf(matched));
  m.set_tradetime(ClockOf(matched));
  m.set_tradingday(DateOf(matched));
  return m.SerializeAsString();
}

// Long '2', short '3'; the margin is the whole position's.
std::string CtpFront::PositionMessage(const std::string &account, const json &row) const {
  pb::CThostFtdcInvestorPositionField m;
  const int qty = IntMember(row, "PositionQty");
  const double price = NumberMember(row, "PositionPrice");
  m.set_instrumentid(TextMember(row, "ContractCode"));
  m.set_brokerid(m_brokerId);
  m.set_investorid(account);
  m.set_posidirection(IntMember(row, "MatchSide") == 'B' ? '2' : '3');
  m.set_hedgeflag('1');
  m.set_positiondate('1');
  m.set_position(qty);
  m.set_todayposition(qty);
  m.set_positioncost(price * qty * NumberMember(row, "ContractSize"));
  m.set_opencost(m.positioncost());
  m.set_usemargin(NumberMember(row, "MarginValue") * qty);
  m.set_positionprofit(NumberMember(row, "PositionProfit"));
  m.set_presettlementprice(NumberMember(row, "PreClose"));
  m.set_settlementprice(NumberMember(row, "CalculatePrice"));
  m.set_tradingday(DateOf(TimeText(m_backEnd.Now())));
  return m.SerializeAsString();
}

void CtpFront::Query(size_t connection, const Session &session, const CtpPackage &package, Change kind) {
  const int32_t command = package.header().command;
  const int32_t requestId = package.header().requestId;
  const json rows = m_backEnd.Rows(session.account, kind);
  if (rows.empty()) {
    Refuse(connection, command + 2, requestId, kNoRecords, "没有记录");
    return;
  }
  for (size_t i = 0; i < rows.size(); ++i) {
    const int32_t answer = i + 1 == rows.size() ? command + 2 : command + 1;
    const std::string body = kind == Change::kOrder  ? OrderMessage(session.account, rows[i])
                             : kind == Change::kFill ? TradeMessage(session.account, rows[i])
                                                     : PositionMessage(session.account, rows[i]);
    Send(connection, answer, requestId, body);
  }
}

void CtpFront::Push(const std::string &account, Change change, const json &row) {
  std::string body;
  int32_t command = 0;
  if (change == Change::kOrder) {
    body = OrderMessage(account, row);
    command = kCtpRtnOrder;
  } else if (change == Change::kFill) {
    body = TradeMessage(account, row);
    command = kCtpRtnTrade;
  } else {
    return;
  }
  for (const auto &[connection, session] : m_sessions) {
    if (session.account == account) Send(connection, command, 0, body);
  }
}

std::string CtpFront::ExchangeOf(const std::string &commodityNo) const {
  for (const Commodity &c : m_market.Commodities()) {
    if (c.no == commodityNo) return c.exchangeNo;
  }
  return "";
}

}  // namespace simbroker
