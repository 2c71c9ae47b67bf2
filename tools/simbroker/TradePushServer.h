// The trade push server: the framed trade link of Norvik's trade session.
// A client authenticates with the token of its REST login (type 2; reply 3,
// code 0 and CZELRspUserAuthField, or a code of Replies.h with the reason as
// UTF-8 text), subscribes to its account's pushes (6; reply 7, then the
// funds and positions as they stand) and logs out (4; reply 5). From then
// on every change the trading back-end makes to the account arrives as it
// happens: order (104), fill (105), position (106) and funds (103); as the
// quote server pushes each second's prices, each open position's floating
// profit (107) and the funds follow them (TradingBackEnd::Tick). Heartbeats
// 10000 are answered with 10001.
#pragma once

#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "FrameServer.h"
#include "TradingBackEnd.h"

namespace simbroker {

class TradePushServer final : public FrameServer {
 public:
  // Listens to `backEnd`, which must outlive the server.
  TradePushServer(int port, TradingBackEnd &backEnd);
  ~TradePushServer() override;

 private:
  struct Client {
    AccountInfo account;  // empty account: not authenticated
    bool subscribed = false;
  };

  void OnFrame(size_t connection, const peers::RecordedFrame &frame) override;
  void OnGone(size_t connection) override;
  // Server thread: one change of an account to each of its subscribed clients.
  void Push(const std::string &account, Change change, const nlohmann::json &row);

  TradingBackEnd &m_backEnd;
  int m_listener = 0;
  std::map<size_t, Client> m_clients;  // server thread only
};

}  // namespace simbroker
