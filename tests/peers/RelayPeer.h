// RelayPeer: a link between a client and a server on 127.0.0.1 that a test
// can break. Each connection accepted is joined to a new connection to the
// server, and bytes pass both ways unchanged, until the test drops what the
// server sends (a link that has gone bad on the way back) or cuts every
// joined connection (a link that went down). While it refuses, reconnecting
// clients are turned away; Listen lets them in again.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <map>
#include <string>

#include "peers/TcpPeer.h"

struct bufferevent;

namespace peers {

class RelayPeer final : public TcpPeer {
 public:
  // Relays to 127.0.0.1:`serverPort`.
  explicit RelayPeer(uint16_t serverPort);
  ~RelayPeer() override;

  // While set, what the server sends is thrown away instead of passed on.
  void DropFromServer(bool drop);
  // Holds what passes either way `delay` before passing it on, in order: a
  // distant server. Zero, the default, passes it at once.
  void SetDelay(std::chrono::milliseconds delay);
  // Closes every joined connection on both sides; the server sees its
  // client go, the client its server.
  void Cut();

 private:
  void OnAccepted(size_t connection) override;
  void OnBytes(size_t connection, const char *data, size_t n) override;
  void OnClosed(size_t connection) override;
  static void OnServerRead(struct bufferevent *bev, void *arg);
  static void OnServerEvent(struct bufferevent *bev, short what, void *arg);

  struct Upstream {
    RelayPeer *relay = nullptr;
    size_t connection = 0;
    struct bufferevent *bev = nullptr;
  };
  // Peer thread only: a client connection's end towards the server.
  void CloseUpstream(size_t connection);
  // Peer thread: passes `bytes` on now, or after the delay.
  void Pass(size_t connection, bool toServer, std::string bytes);
  void PassDue();

  // Bytes held by the delay, oldest first.
  struct Held {
    std::chrono::steady_clock::time_point due;
    size_t connection;
    bool toServer;
    std::string bytes;
  };

  const uint16_t m_serverPort;
  bool m_drop = false;                    // peer thread only
  std::chrono::milliseconds m_delay{0};   // peer thread only
  std::deque<Held> m_held;                // peer thread only
  std::map<size_t, Upstream *> m_upstreams;  // peer thread only; owned
};

}  // namespace peers
