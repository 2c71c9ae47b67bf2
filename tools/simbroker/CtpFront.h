// The CTP-protocol front for follower accounts: the package protocol of
// ZELTradeApi on the broker's one book. A client authenticates (any
// product code; the front has no registry of products), logs in with a test
// account's name and password, and from then on inserts and cancels orders
// of that account and hears every order and fill of it as order (47) and
// trade (48) pushes, whoever placed them: the REST back-end, this front or a
// trigger. It changes the account's password (the current one must be
// given), and answers the queries of the account's orders, trades,
// positions and position details of today, its funds, the margin and
// commission rates, the catalogue (exchanges, products, instruments, each query
// honouring its filters) and an instrument's depth of market. Failures are
// answered with the broker's reply codes (Replies.h) and their text in
// UTF-8. Heartbeats are answered.
//
// Threads: packages arrive and are answered on the front's own thread; the
// back-end's changes are posted to it, so a request's answer always goes
// before the pushes it caused.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <google/protobuf/message.h>
#include <nlohmann/json.hpp>

#include "CtpMessages.h"
#include "CtpPackage.h"
#include "Market.h"
#include "TradingBackEnd.h"
#include "evpp/buffer.h"
#include "peers/TcpPeer.h"

namespace simbroker {

class CtpFront final : public peers::TcpPeer {
 public:
  // Listens on 127.0.0.1:`port` (0: ephemeral); throws std::runtime_error
  // when it cannot. `backEnd` and `market` must outlive the front.
  CtpFront(int port, TradingBackEnd &backEnd, const Market &market, std::string brokerId);
  ~CtpFront() override;

  // Plays a whole connection that the network never saw: it sends `bytes`
  // and ends; what the front answers goes nowhere. For the fuzz targets.
  void Inject(const std::string &bytes);

  static constexpr size_t kMaxBacklog = 4 * 1024 * 1024;

 private:
  struct Session {
    bool open = true;  // false once the front dropped the connection
    bool authenticated = false;
    bool subscribed = false;  // asked for its private topic
    std::string account;      // empty until the login
    std::string resumed;      // the account whose day it was sent again
    int32_t id = 0;           // the SessionID its login answered
  };
  // An account's private topic of the trading day: each order and trade
  // push in the order it was sent, and what a client sent with each order
  // the front placed. What belongs to orders that are no longer the
  // back-end's orders of today is dropped before a resumption and whenever
  // the pushes have doubled since the last time, so a long-running front
  // keeps about a day of them.
  struct PrivateTopic {
    struct Push {
      int32_t command;
      std::string orderId;
      std::string body;
    };
    std::vector<Push> pushes;
    std::map<std::string, OrderOrigin> origins;  // order id -> what its client sent
    size_t keptAtLastTrim = 0;
  };

  void OnAccepted(size_t connection) override;
  void OnBytes(size_t connection, const char *data, size_t n) override;
  void OnClosed(size_t connection) override;

  void OnPackage(size_t connection, const CtpPackage &package);
  void Login(size_t connection, Session &session, const CtpPackage &package);
  void Subscribe(size_t connection, Session &session);
  // Sends the session the account's pushes of the day, in order, once: a
  // session that logs in again as the same account has heard them.
  void Resume(size_t connection, Session &session);
  // Drops the pushes and origins of orders the back-end no longer lists
  // among the account's orders of today.
  void Trim(const std::string &account, PrivateTopic &topic);
  void UpdatePassword(size_t connection, const Session &session, const CtpPackage &package);
  void InsertOrder(size_t connection, const Session &session, const CtpPackage &package);
  void CancelOrder(size_t connection, const Session &session, const CtpPackage &package);
  // A query of a list: one answer per body, the last one marked; none
  // gives the error kNoRecords, the only last answer without a structure
  // the package protocol has. A body that does not parse gets kBadRequest.
  void QueryList(size_t connection, const Session &session, const CtpPackage &package);
  // The answer bodies of a list query; false when its body does not parse.
  bool ListBodies(const Session &session, const CtpPackage &package, std::vector<std::string> *bodies) const;
  // The rate of each contract a margin or commission query takes.
  using RateMessage = std::string (CtpMessages::*)(const std::string &account, const Contract &contract) const;
  template <typename Query>
  bool Rates(const CtpPackage &package, const std::string &account, RateMessage rate,
             std::vector<std::string> *bodies) const;
  // The depth query names one instrument and has one answer.
  void QueryDepth(size_t connection, const CtpPackage &package);
  // One package to a connection; a client more than kMaxBacklog bytes
  // behind is dropped instead.
  void Send(size_t connection, int32_t command, int32_t requestId, const std::string &body, int32_t errorCode = 0);
  void Answer(size_t connection, int32_t command, int32_t requestId, const google::protobuf::Message &message);
  // An answer with the broker's code and its text; the reply of a REST path
  // as the back-end gave it, when it is not a success.
  void Refuse(size_t connection, int32_t command, int32_t requestId, int code, const std::string &text);
  bool Refused(size_t connection, int32_t command, int32_t requestId, const peers::PeerReply &reply);
  // What the client sent with an order the front placed; null for others.
  const OrderOrigin *OriginOf(const std::string &account, const std::string &orderId) const;
  // Its OrderRef; empty for orders the front did not place.
  std::string RefOf(const std::string &account, const std::string &orderId) const;
  // Front thread: one change of an account into its private topic and to
  // each of its subscribed sessions.
  void Push(const std::string &account, Change change, const nlohmann::json &row);

  TradingBackEnd &m_backEnd;
  const Market &m_market;
  const CtpMessages m_messages;
  int m_listener = 0;
  // Front thread only.
  std::map<size_t, evpp::Buffer> m_inputs;
  std::map<size_t, Session> m_sessions;
  std::map<std::string, PrivateTopic> m_topics;  // by account
};

}  // namespace simbroker
