// The CTP-protocol front for follower accounts: the package protocol of
// ZELTradeApi on the broker's one book. A client authenticates (any
// product code; the front has no registry of products), logs in with a test
// account's name and password, and from then on inserts and cancels orders
// of that account and hears every order and fill of it as order (47) and
// trade (48) pushes, whoever placed them: the REST back-end, this front or a
// trigger; it also queries the account's orders, trades and positions of
// today. Failures are answered with the broker's reply codes (Replies.h)
// and their text in UTF-8. Heartbeats are answered.
//
// Threads: packages arrive and are answered on the front's own thread; the
// back-end's changes are posted to it, so a request's answer always goes
// before the pushes it caused.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include <google/protobuf/message.h>
#include <nlohmann/json.hpp>

#include "CtpPackage.h"
#include "Market.h"
#include "TradingBackEnd.h"
#include "evpp/buffer.h"
#include "peers/TcpPeer.h"

namespace simbroker {

class CtpFront : public peers::TcpPeer {
 public:
  // Listens on 127.0.0.1:`port` (0: ephemeral); throws std::runtime_error
  // when it cannot. `backEnd` and `market` must outlive the front.
  CtpFront(int port, TradingBackEnd &backEnd, const Market &market, std::string brokerId);
  ~CtpFront() override;

  static constexpr size_t kMaxBacklog = 4 * 1024 * 1024;

 private:
  struct Session {
    bool authenticated = false;
    std::string account;  // empty until the login
  };

  void OnAccepted(size_t connection) override;
  void OnBytes(size_t connection, const char *data, size_t n) override;
  void OnClosed(size_t connection) override;

  void OnPackage(size_t connection, const CtpPackage &package);
  void Login(size_t connection, Session &session, const CtpPackage &package);
  void InsertOrder(size_t connection, const Session &session, const CtpPackage &package);
  void CancelOrder(size_t connection, const Session &session, const CtpPackage &package);
  // One package to a connection; a client more than kMaxBacklog bytes
  // behind is dropped instead.
  void Send(size_t connection, int32_t command, int32_t requestId, const std::string &body, int32_t errorCode = 0);
  void Answer(size_t connection, int32_t command, int32_t requestId, const google::protobuf::Message &message);
  // An answer with the broker's code and its text; the reply of a REST path
  // as the back-end gave it, when it is not a success.
  void Refuse(size_t connection, int32_t command, int32_t requestId, int code, const std::string &text);
  bool Refused(size_t connection, int32_t command, int32_t requestId, const peers::PeerReply &reply);
  // Today's orders, fills or positions of the session's account, one
  // answer each, the last one marked; none gives the error kNoRecords, the
  // only last answer without a structure the package protocol has.
  void Query(size_t connection, const Session &session, const CtpPackage &package, Change kind);
  // The bodies of an order, trade and position of the back-end's rows.
  std::string OrderMessage(const std::string &account, const nlohmann::json &row) const;
  std::string TradeMessage(const std::string &account, const nlohmann::json &row) const;
  std::string PositionMessage(const std::string &account, const nlohmann::json &row) const;
  // The client's OrderRef of an order the front placed; empty for others.
  std::string OrderRefOf(const std::string &orderId) const;
  // Front thread: one change of an account to each of its logged-in sessions.
  void Push(const std::string &account, Change change, const nlohmann::json &row);
  // The exchange of a commodity number; empty when there is none.
  std::string ExchangeOf(const std::string &commodityNo) const;

  TradingBackEnd &m_backEnd;
  const Market &m_market;
  const std::string m_brokerId;
  int m_listener = 0;
  // Front thread only.
  std::map<size_t, evpp::Buffer> m_inputs;
  std::map<size_t, Session> m_sessions;
  std::map<std::string, std::string> m_orderRefs;  // order id -> the client's OrderRef
};

}  // namespace simbroker
