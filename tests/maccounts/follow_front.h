// A trading front for the follower connections: the CTP-protocol test front
// with a sign-in script. It answers authentication and login (accepting, or
// refusing with an error code and a text) and the exchange, product and
// instrument queries of a login from the lists it was given; every other
// request is only recorded, for the test to answer.
#pragma once

#include <google/protobuf/message.h>
#include <signal.h>
#include <stdlib.h>
#include <time.h>

#include <mutex>
#include <string>
#include <vector>

#include "ThostFtdcUserApiProto.pb.h"
#include "peers/CtpFrontPeer.h"

// What every follower test process sets once: order and fill times are
// local times, compared in one zone; and a front may still be writing when a
// follower closes its link, which then fails the write instead of ending
// the test.
inline void SetUpFollowTestProcess() {
  setenv("TZ", "Asia/Shanghai", 1);
  tzset();
  signal(SIGPIPE, SIG_IGN);
}

class FollowFront {
 public:
  using Received = peers::CtpFrontPeer::Received;

  FollowFront() {
    m_peer.SetPackageHandler([this](peers::CtpFrontPeer &peer, const Received &p) { Answer(peer, p); });
  }

  peers::CtpFrontPeer &peer() { return m_peer; }
  uint16_t Port() const { return m_peer.Port(); }

  // A refusal is sent as the answer's error code with a UTF-8 text body.
  void RefuseAuthentication(int code, const std::string &text) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_authError = code;
    m_authText = text;
  }
  void RefuseLogin(int code, const std::string &text) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_loginError = code;
    m_loginText = text;
  }
  void AddExchange(const std::string &id) {
    std::lock_guard<std::mutex> lock(m_mutex);
    echoStruct::CThostFtdcExchangeField e;
    e.set_exchangeid(id);
    m_exchanges.push_back(e);
  }
  void AddProduct(const std::string &id, int volumeMultiple, double priceTick) {
    std::lock_guard<std::mutex> lock(m_mutex);
    echoStruct::CThostFtdcProductField p;
    p.set_productid(id);
    p.set_volumemultiple(volumeMultiple);
    p.set_pricetick(priceTick);
    m_products.push_back(p);
  }
  void AddInstrument(const std::string &id, const std::string &exchange, const std::string &product) {
    std::lock_guard<std::mutex> lock(m_mutex);
    echoStruct::CThostFtdcInstrumentField i;
    i.set_instrumentid(id);
    i.set_exchangeid(exchange);
    i.set_productid(product);
    m_instruments.push_back(i);
  }

  // The exchanges SHFE and DCE, the products rb (10 a lot, tick 1) and m
  // (10 a lot, tick 1), and rb2305 on SHFE, m2309 on DCE.
  void AddTwoMarkets() {
    AddExchange("SHFE");
    AddExchange("DCE");
    AddProduct("rb", 10, 1.0);
    AddProduct("m", 10, 1.0);
    AddInstrument("rb2305", "SHFE", "rb");
    AddInstrument("m2309", "DCE", "m");
  }

  // The requests of one command received so far, in order.
  std::vector<Received> Requests(int command) const {
    std::vector<Received> of;
    for (const Received &p : m_peer.Packages())
      if (p.header.command == command) of.push_back(p);
    return of;
  }
  bool WaitRequests(int command, size_t count) const {
    return m_peer.WaitFor([&] { return Requests(command).size() >= count; });
  }
  // Every request but the heartbeats.
  std::vector<Received> AllRequests() const {
    std::vector<Received> out;
    for (const Received &p : m_peer.Packages())
      if (p.header.command != kCtpHeartbeat) out.push_back(p);
    return out;
  }

  template <class Message>
  static Message Body(const Received &p) {
    Message m;
    m.ParseFromString(p.body);
    return m;
  }

  // Sends on the newest connection.
  void Send(int command, int requestId, const google::protobuf::Message &message) {
    m_peer.Send(m_peer.Accepted() - 1, command, requestId, message);
  }
  void SendError(int command, int requestId, int code, const std::string &text) {
    m_peer.Send(m_peer.Accepted() - 1, command, requestId, text, code);
  }

 private:
  // On the peer's thread.
  void Answer(peers::CtpFrontPeer &peer, const Received &p) {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto send = [&](int command, const google::protobuf::Message &m) {
      peer.SendFromHandler(p, peers::CtpFrontPeer::Encode(command, p.header.requestId, m));
    };
    auto refuse = [&](int command, int code, const std::string &text) {
      peer.SendFromHandler(p, peers::CtpFrontPeer::Encode(command, p.header.requestId, text, code));
    };
    // A list answered package by package, the last with the "last" command.
    auto sendList = [&](const auto &list, int more, int last) {
      for (size_t i = 0; i < list.size(); ++i) send(i + 1 == list.size() ? last : more, list[i]);
    };
    switch (p.header.command) {
      case kCtpReqAuthenticate:
        if (m_authError != 0) refuse(kCtpRspAuthenticate, m_authError, m_authText);
        else send(kCtpRspAuthenticate, echoStruct::CThostFtdcRspAuthenticateField());
        break;
      case kCtpReqUserLogin:
        if (m_loginError != 0) refuse(kCtpRspUserLogin, m_loginError, m_loginText);
        else send(kCtpRspUserLogin, echoStruct::CThostFtdcRspUserLoginField());
        break;
      case kCtpReqQryExchange:
        sendList(m_exchanges, kCtpRspQryExchange, kCtpRspQryExchangeLast);
        break;
      case kCtpReqQryProduct:
        sendList(m_products, kCtpRspQryProduct, kCtpRspQryProductLast);
        break;
      case kCtpReqQryInstrument: {
        const auto query = Body<echoStruct::CThostFtdcQryInstrumentField>(p);
        std::vector<echoStruct::CThostFtdcInstrumentField> of;
        for (const auto &i : m_instruments)
          if (i.exchangeid() == query.exchangeid()) of.push_back(i);
        sendList(of, kCtpRspQryInstrument, kCtpRspQryInstrumentLast);
        break;
      }
      default:
        break;
    }
  }

  mutable std::mutex m_mutex;  // guards the script below
  int m_authError = 0;
  std::string m_authText;
  int m_loginError = 0;
  std::string m_loginText;
  std::vector<echoStruct::CThostFtdcExchangeField> m_exchanges;
  std::vector<echoStruct::CThostFtdcProductField> m_products;
  std::vector<echoStruct::CThostFtdcInstrumentField> m_instruments;
  // Last, so that its thread has ended before the script goes.
  peers::CtpFrontPeer m_peer;
};
