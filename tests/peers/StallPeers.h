// Peers that misbehave at the socket level, for the failure paths of the
// push client. Both listen on 127.0.0.1 with an ephemeral port.
#pragma once

#include <string>

#include "evpp/invoke_timer.h"
#include "peers/TcpPeer.h"

namespace peers {

// A listener whose accept queue is full: connects to it never complete.
class StalledListener final : public TcpPeer {
 public:
  StalledListener();
  ~StalledListener() override;

 private:
  int m_fillerFd = -1;
};

// Accepts connections and never reads from them, so the client's writes
// back up; sends `keepAlive` every 100 ms so the client does not time out.
class DeafPeer final : public TcpPeer {
 public:
  explicit DeafPeer(std::string keepAlive);
  ~DeafPeer() override;

 private:
  void OnAccepted(size_t connection) override;

  const std::string m_keepAlive;
  evpp::InvokeTimerPtr m_timer;  // peer thread only
};

}  // namespace peers
