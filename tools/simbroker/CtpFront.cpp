/*
 * Serves follower accounts over the CTP protocol and passes their orders and queries to the
 * trading back-end. Incoming bytes gather in a buffer for each connection, OnBytes cuts them into
 * packages, and OnPackage picks the handler by command and by how far the session has come:
 * authentication, login, then requests. Order and fill changes travel the other way: the
 * back-end's listener queues them to the loop, where Push records them in the account's private
 * topic and sends them to its subscribed sessions. Resume replays that topic to a session that
 * joins later. These records have no lock and belong to the loop.
 */
#include "CtpFront.h"

#include <algorithm>
#include <set>
#include <utility>

#include "Replies.h"
#include "peers/CtpFrontPeer.h"
#include "ThostFtdcUserApiProto.pb.h"

namespace simbroker {
namespace {

using nlohmann::json;
namespace pb = echoStruct;

constexpr int kFutures = '1';  // ProductClass
// Pushes a private topic may gain past twice what its last trim kept before
// it is trimmed again: a day's few pushes are never trimmed for nothing.
constexpr size_t kTrimSlack = 256;

// CTP codes -> the back-end's: direction '0' buy, '1' sell; offset '0'
// open, '1' close ('3' today, '4' yesterday: closes too).
int SideOfDirection(int direction) { return direction == '0' ? 'B' : direction == '1' ? 'S' : 0; }
// Any other code gives 0, which InsertOrder hands to the back-end as it is.
int EffectOfOffset(char offset) {
  return offset == '0' ? 'O' : offset == '1' || offset == '3' || offset == '4' ? 'C' : 0;
}

// Commands whose answer is the next number; any other package from a client
// goes unanswered.
bool IsRequest(int32_t command) {
  // A query added to ListBodies needs its case here too, or OnPackage drops it without an answer.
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

// A query's filter: an empty text takes every value.
bool Matches(const std::string &wanted, const std::string &value) { return wanted.empty() || wanted == value; }

}  // namespace

CtpFront::CtpFront(int port, TradingBackEnd &backEnd, const Market &market, std::string brokerId)
    : TcpPeer(64, static_cast<uint16_t>(port), false),
      m_backEnd(backEnd),
      m_market(market),
      m_messages(market, std::move(brokerId)) {
  Listen();  // first: a port that cannot be bound leaves nothing registered
  // A change can arrive while InsertOrder is still inside PlaceOrder. Queuing the push lets
  // InsertOrder store the order's origin first. The row is captured by value, since the reference
  // need not outlast the call.
  m_listener = m_backEnd.AddListener([this](const std::string &account, Change change, const json &row) {
    if (change != Change::kOrder && change != Change::kFill) return;
    Loop()->QueueInLoop([this, account, change, row] { Push(account, change, row); });
  });
}

CtpFront::~CtpFront() {
  // The listener goes first, so that no change queues a new push on a loop that is being shut
  // down.
  m_backEnd.RemoveListener(m_listener);
  Shutdown();
}

void CtpFront::Inject(const std::string &bytes) {
  // A number no accepted connection will have, so sends to it go nowhere.
  const size_t connection = static_cast<size_t>(-2);
  // The lambda borrows the arguments by reference, which holds because this call waits for it. The
  // connection's records are dropped at the end, but what the packages did in the back-end and the
  // topics stays.
  RunAndWait([&] {
    OnAccepted(connection);
    OnBytes(connection, bytes.data(), bytes.size());
    m_inputs.erase(connection);
    m_sessions.erase(connection);
  });
}

void CtpFront::OnAccepted(size_t connection) {
  // Naming the key makes an empty record. Both must be there before the first bytes, as OnBytes
  // ignores a connection without a buffer.
  m_inputs[connection];
  m_sessions[connection];
}

void CtpFront::OnBytes(size_t connection, const char *data, size_t n) {
  auto it = m_inputs.find(connection);
  if (it == m_inputs.end()) return;
  evpp::Buffer &input = it->second;
  input.Append(data, n);
  // One read may hold several packages or part of one; an unfinished package waits in the buffer
  // for more bytes. The open flag is looked at again before each package, because answering the
  // last one may have closed the connection through Send.
  CtpPackage package;
  while (m_sessions[connection].open && package.Decode(&input)) OnPackage(connection, package);
  // After a framing error the start of the next package is unknown, so the buffer is emptied and
  // the connection closed.
  if (CtpPackage::IsFramingError(input)) {
    input.Reset();
    m_sessions[connection].open = false;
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
      // Any request that parses is accepted; the flag is what Login asks for.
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
      Subscribe(connection, session);
      return;
    default:
      break;
  }
  if (!IsRequest(command)) return;
  // Login alone sets the account, so an empty one means no login yet. The handlers below act for
  // the session's account and rely on this test.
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
    case kCtpReqQryDepthMarketData:
      QueryDepth(connection, package);
      return;
    case kCtpReqUserPasswordUpdate:
      UpdatePassword(connection, session, package);
      return;
    default:
      QueryList(connection, session, package);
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
  // A second login on the same connection replaces the account and leaves a subscription in force.
  session.account = request.userid();
  session.id = static_cast<int32_t>(connection + 1);
  const time_t now = m_backEnd.Now();
  pb::CThostFtdcRspUserLoginField reply;
  reply.set_tradingday(TimeText(now, "%Y%m%d"));
  reply.set_logintime(TimeText(now, "%H:%M:%S"));
  reply.set_brokerid(request.brokerid());
  reply.set_userid(session.account);
  reply.set_systemname("norvik-simbroker");
  reply.set_frontid(kCtpFrontId);
  reply.set_sessionid(session.id);
  reply.set_maxorderref("0");
  Answer(connection, kCtpRspUserLogin, requestId, reply);
  // This follows the answer, so the client has its login reply before the first replayed push.
  if (session.subscribed) Resume(connection, session);
}

// A subscription before the login takes effect at the login; a second one
// changes nothing.
void CtpFront::Subscribe(size_t connection, Session &session) {
  if (session.subscribed) return;
  session.subscribed = true;
  if (!session.account.empty()) Resume(connection, session);
}

void CtpFront::Resume(size_t connection, Session &session) {
  // Only the last replayed account is remembered. Logging in again to the same one replays
  // nothing, while a change to another account replays that account's topic.
  if (session.resumed == session.account) return;
  session.resumed = session.account;
  PrivateTopic &topic = m_topics[session.account];
  // Trimmed first, so the replay leaves out orders the back-end no longer lists.
  Trim(session.account, topic);
  for (const PrivateTopic::Push &push : topic.pushes) Send(connection, push.command, 0, push.body);
}

void CtpFront::Trim(const std::string &account, PrivateTopic &topic) {
  // The back-end's order rows decide what stays. A fill's push bears its order's id, so it leaves
  // together with the order, and so does the origin.
  std::set<std::string> today;
  for (const json &row : m_backEnd.Rows(account, Change::kOrder)) today.insert(TextMember(row, "OrderId"));
  std::erase_if(topic.pushes, [&](const PrivateTopic::Push &push) { return today.count(push.orderId) == 0; });
  std::erase_if(topic.origins, [&](const auto &origin) { return today.count(origin.first) == 0; });
  topic.keptAtLastTrim = topic.pushes.size();
}

// A session changes its own account's password only. The answer names the
// account but carries neither password back.
void CtpFront::UpdatePassword(size_t connection, const Session &session, const CtpPackage &package) {
  const int32_t requestId = package.header().requestId;
  pb::CThostFtdcUserPasswordUpdateField request;
  if (!ParseBody(package, &request)) {
    Refuse(connection, kCtpRspUserPasswordUpdate, requestId, kBadRequest, "请求格式错误");
    return;
  }
  if (request.userid() != session.account) {
    Refuse(connection, kCtpRspUserPasswordUpdate, requestId, kWrongPassword, "只能修改本账户的密码");
    return;
  }
  const peers::PeerReply reply = m_backEnd.UpdatePassword(session.account, request.oldpassword(), request.newpassword());
  if (Refused(connection, kCtpRspUserPasswordUpdate, requestId, reply)) return;
  request.clear_oldpassword();
  request.clear_newpassword();
  Answer(connection, kCtpRspUserPasswordUpdate, requestId, request);
}

void CtpFront::InsertOrder(size_t connection, const Session &session, const CtpPackage &package) {
  const int32_t requestId = package.header().requestId;
  pb::CThostFtdcInputOrderField request;
  if (!ParseBody(package, &request)) {
    Refuse(connection, kCtpRspOrderInsert, requestId, kBadRequest, "请求格式错误");
    return;
  }
  const Contract *contract = m_messages.ContractOf(request.instrumentid());
  if (contract == nullptr) {
    Refuse(connection, kCtpRspOrderInsert, requestId, kUnknownContract, "合约不存在");
    return;
  }
  const Commodity &commodity = m_market.CommodityOf(*contract);
  const std::string &offset = request.comboffsetflag();
  // Side and effect go over as character codes: direction '0' with offset "3" gives OrderSide 66
  // ('B') and PositionEffect 67 ('C'). Only the first offset character counts, and an empty offset
  // gives 0. The order type is passed on as the client's own number.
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
  // The order's pushes were posted behind this task, so they find it.
  OrderOrigin origin;
  origin.sessionId = session.id;
  origin.orderRef = request.orderref();
  // An unset time condition reads as 0 and is kept as '3'.
  origin.timeCondition = request.timecondition() != 0 ? request.timecondition() : '3';
  origin.limitPrice = request.limitprice();
  // Refused has parsed this same body and found kOk in it, so the parse cannot throw here. The id
  // is the key by which Push and the queries find the origin again.
  m_topics[session.account].origins[json::parse(reply.body)["data"].value("OrderId", "")] = origin;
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
  // The order is named by its system id alone; a session number or order reference in the request
  // is not looked at.
  const peers::PeerReply reply = m_backEnd.CancelOrder(session.account, json{{"OrderId", request.ordersysid()}});
  if (Refused(connection, kCtpRspOrderAction, requestId, reply)) return;
  Answer(connection, kCtpRspOrderAction, requestId, request);
}

void CtpFront::QueryList(size_t connection, const Session &session, const CtpPackage &package) {
  const int32_t last = package.header().command + 2;
  const int32_t requestId = package.header().requestId;
  // The bodies are gathered before the first is sent, because the last one goes out under a
  // different command: three records for query N go out as N + 1, N + 1 and N + 2, a single one as
  // N + 2 alone.
  std::vector<std::string> bodies;
  if (!ListBodies(session, package, &bodies)) {
    Refuse(connection, last, requestId, kBadRequest, "请求格式错误");
    return;
  }
  // An empty list still gets one answer, so the client learns that the query is over.
  if (bodies.empty()) {
    Refuse(connection, last, requestId, kNoRecords, "没有记录");
    return;
  }
  for (size_t i = 0; i < bodies.size(); ++i) {
    Send(connection, i + 1 == bodies.size() ? last : last - 1, requestId, bodies[i]);
  }
}

// The account's own records are answered whatever investor the query
// names: a session sees no other account.
bool CtpFront::ListBodies(const Session &session, const CtpPackage &package, std::vector<std::string> *bodies) const {
  const std::string &account = session.account;
  const time_t now = m_backEnd.Now();
  switch (package.header().command) {
    case kCtpReqQryOrder:
      for (const json &row : m_backEnd.Rows(account, Change::kOrder)) {
        // The origin is null for an order that was not placed through InsertOrder.
        bodies->push_back(m_messages.Order(account, row, OriginOf(account, TextMember(row, "OrderId"))));
      }
      return true;
    case kCtpReqQryTrade:
      for (const json &row : m_backEnd.Rows(account, Change::kFill)) {
        bodies->push_back(m_messages.Trade(account, row, RefOf(account, TextMember(row, "OrderId"))));
      }
      return true;
    case kCtpReqQryInvestorPosition:
      for (const json &row : m_backEnd.PositionTotals(account)) {
        bodies->push_back(m_messages.Position(account, row, now));
      }
      return true;
    case kCtpReqQryInvestorPositionDetail: {
      pb::CThostFtdcQryInvestorPositionDetailField query;
      if (!ParseBody(package, &query)) return false;
      for (const json &row : m_backEnd.HeldFills(account)) {
        // The instrument is compared with both parts joined: "rb" and "2510" answer to "rb2510".
        if (Matches(query.instrumentid(), TextMember(row, "CommodityNo") + TextMember(row, "ContractNo"))) {
          bodies->push_back(m_messages.PositionDetail(account, row, now));
        }
      }
      return true;
    }
    case kCtpReqQryTradingAccount:
      // One record is made from the funds rows together, and it is sent even when there are none.
      bodies->push_back(m_messages.TradingAccount(account, m_backEnd.Rows(account, Change::kFunds), now));
      return true;
    case kCtpReqQryInstrumentMarginRate:
      return Rates<pb::CThostFtdcQryInstrumentMarginRateField>(package, account, &CtpMessages::MarginRate, bodies);
    case kCtpReqQryInstrumentCommissionRate:
      return Rates<pb::CThostFtdcQryInstrumentCommissionRateField>(package, account, &CtpMessages::CommissionRate,
                                                                   bodies);
    case kCtpReqQryExchange: {
      pb::CThostFtdcQryExchangeField query;
      if (!ParseBody(package, &query)) return false;
      for (const Exchange &e : m_market.Exchanges()) {
        if (Matches(query.exchangeid(), e.no)) bodies->push_back(m_messages.Exchange(e));
      }
      return true;
    }
    case kCtpReqQryProduct: {
      pb::CThostFtdcQryProductField query;
      if (!ParseBody(package, &query)) return false;
      for (const Commodity &c : m_market.Commodities()) {
        // Class 0 is an unset filter. Asking for a class other than futures matches nothing and
        // ends in the no-records answer.
        if (Matches(query.productid(), c.no) && (query.productclass() == 0 || query.productclass() == kFutures)) {
          bodies->push_back(m_messages.Product(c));
        }
      }
      return true;
    }
    case kCtpReqQryInstrument: {
      pb::CThostFtdcQryInstrumentField query;
      if (!ParseBody(package, &query)) return false;
      for (const Contract &c : m_market.Contracts()) {
        const Commodity &m = m_market.CommodityOf(c);
        // The filters add up: a contract must pass each one given. The instrument id and the
        // exchange's instrument id are both compared with the contract's code.
        if (Matches(query.instrumentid(), c.code) && Matches(query.exchangeid(), m.exchangeNo) &&
            Matches(query.exchangeinstid(), c.code) && Matches(query.productid(), m.no)) {
          bodies->push_back(m_messages.Instrument(c));
        }
      }
      return true;
    }
    default:
      return false;
  }
}

// The margin and commission queries filter by instrument alone.
template <typename Query>
bool CtpFront::Rates(const CtpPackage &package, const std::string &account, RateMessage rate,
                     std::vector<std::string> *bodies) const {
  Query query;
  if (!ParseBody(package, &query)) return false;
  // With no instrument given, the answer holds one record for each contract.
  for (const Contract &c : m_market.Contracts()) {
    if (Matches(query.instrumentid(), c.code)) bodies->push_back((m_messages.*rate)(account, c));
  }
  return true;
}

void CtpFront::QueryDepth(size_t connection, const CtpPackage &package) {
  const int32_t requestId = package.header().requestId;
  pb::CThostFtdcQryDepthMarketDataField query;
  if (!ParseBody(package, &query)) {
    Refuse(connection, kCtpRspQryDepthMarketData, requestId, kBadRequest, "请求格式错误");
    return;
  }
  const Contract *contract = m_messages.ContractOf(query.instrumentid());
  if (contract == nullptr) {
    Refuse(connection, kCtpRspQryDepthMarketData, requestId, kUnknownContract, "合约不存在");
    return;
  }
  Send(connection, kCtpRspQryDepthMarketData, requestId, m_messages.DepthMarketData(*contract, m_backEnd.Now()));
}

void CtpFront::Send(size_t connection, int32_t command, int32_t requestId, const std::string &body,
                    int32_t errorCode) {
  // A client that does not read lets its unsent output grow, so past kMaxBacklog it is dropped.
  // The session stays in the map until the task queued by OnClosed runs, which keeps the loops in
  // Push and Resume valid; the cleared flag stops OnBytes from taking further packages.
  if (PendingOutput(connection) > kMaxBacklog) {
    m_sessions[connection].open = false;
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
  // A reply that is no JSON object, or has no code, counts as kBadRequest. True means the refusal
  // has been sent and the caller must return without an answer of its own.
  const json answer = json::parse(reply.body, nullptr, false);
  const int code = answer.is_object() ? answer.value("code", kBadRequest) : kBadRequest;
  if (code == kOk) return false;
  Refuse(connection, command, requestId, code, answer.is_object() ? answer.value("msg", "") : "");
  return true;
}

const OrderOrigin *CtpFront::OriginOf(const std::string &account, const std::string &orderId) const {
  auto topic = m_topics.find(account);
  // Looked up with find, so a query makes no empty topic. The returned pointer leads into the
  // topic, where Trim may erase the record, so it is for use at once.
  if (topic == m_topics.end()) return nullptr;
  auto origin = topic->second.origins.find(orderId);
  return origin != topic->second.origins.end() ? &origin->second : nullptr;
}

std::string CtpFront::RefOf(const std::string &account, const std::string &orderId) const {
  const OrderOrigin *origin = OriginOf(account, orderId);
  return origin != nullptr ? origin->orderRef : "";
}

void CtpFront::Push(const std::string &account, Change change, const json &row) {
  const std::string orderId = TextMember(row, "OrderId");
  std::string body;
  int32_t command = 0;
  if (change == Change::kOrder) {
    body = m_messages.Order(account, row, OriginOf(account, orderId));
    command = kCtpRtnOrder;
  } else if (change == Change::kFill) {
    body = m_messages.Trade(account, row, RefOf(account, orderId));
    command = kCtpRtnTrade;
  } else {
    return;
  }
  // Recorded before it is sent, even with no session there, so that a later subscriber gets it
  // from Resume. Both run on the loop, so no push slips in between a replay and the live ones.
  PrivateTopic &topic = m_topics[account];
  topic.pushes.push_back({command, orderId, body});
  // The limit grows with what the last trim kept: after 300 kept, the 857th push trims again;
  // after none, the 257th. This spares a query of the order rows on each push. Trim may drop the
  // push just added, but the body sent below is a separate copy.
  if (topic.pushes.size() > 2 * topic.keptAtLastTrim + kTrimSlack) Trim(account, topic);
  // A session that subscribed before its login has an empty account and is passed over until then.
  for (const auto &[connection, session] : m_sessions) {
    if (session.subscribed && session.account == account) Send(connection, command, 0, body);
  }
}

}  // namespace simbroker
