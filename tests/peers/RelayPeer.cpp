/*
 * Joins each accepted client to a connection of its own to a local server port and copies bytes
 * both ways. Reads from either side go to Pass, which queues them in m_held, and PassDue writes
 * out those whose time has come. The queue and m_upstreams belong to the loop thread, so the
 * public calls hand their work to it through RunAndWait. Closing one side closes the other:
 * OnServerEvent closes the client's connection, and OnClosed then frees the upstream.
 */
#include "peers/RelayPeer.h"

#include <arpa/inet.h>
#include <event2/buffer.h>
#include <event2/bufferevent.h>
#include <event2/event.h>
#include <netinet/in.h>

#include <string>

namespace peers {

RelayPeer::RelayPeer(uint16_t serverPort) : m_serverPort(serverPort) { Listen(); }

RelayPeer::~RelayPeer() {
  // The upstreams are freed on the loop thread, which must still be running, so this comes before
  // Shutdown. Each CloseUpstream erases its entry, which is how the loop ends.
  RunAndWait([this] {
    while (!m_upstreams.empty()) CloseUpstream(m_upstreams.begin()->first);
  });
  Shutdown();
}

void RelayPeer::DropFromServer(bool drop) {
  RunAndWait([this, drop] { m_drop = drop; });
}

void RelayPeer::SetDelay(std::chrono::milliseconds delay) {
  RunAndWait([this, delay] { m_delay = delay; });
}

void RelayPeer::Cut() {
  RunAndWait([this] {
    // Indices of connections closed earlier are visited too; CloseInLoop returns at once for
    // those.
    for (size_t c = 0; c < Accepted(); ++c) CloseInLoop(c);  // closes its upstream too
  });
}

void RelayPeer::OnAccepted(size_t connection) {
  auto *up = new Upstream{this, connection, nullptr};
  // With -1 for the socket, bufferevent_socket_connect makes one itself.
  up->bev = bufferevent_socket_new(Loop()->event_base(), -1, BEV_OPT_CLOSE_ON_FREE);
  bufferevent_setcb(up->bev, &RelayPeer::OnServerRead, nullptr, &RelayPeer::OnServerEvent, up);
  bufferevent_enable(up->bev, EV_READ | EV_WRITE);
  // Entered before the connect, so that when it fails CloseInLoop reaches OnClosed, which finds
  // the entry and frees it.
  m_upstreams[connection] = up;
  sockaddr_in server{};
  server.sin_family = AF_INET;
  server.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  server.sin_port = htons(m_serverPort);
  // What the client sends before the connection is made waits in the
  // bufferevent's output.
  if (bufferevent_socket_connect(up->bev, reinterpret_cast<sockaddr *>(&server), sizeof server) != 0) {
    CloseInLoop(connection);
  }
}

void RelayPeer::OnBytes(size_t connection, const char *data, size_t n) {
  // The bytes are copied because a held chunk outlives the caller's buffer.
  Pass(connection, true, std::string(data, n));
}

void RelayPeer::Pass(size_t connection, bool toServer, std::string bytes) {
  // Chunks go through the queue even without a delay, so they cannot overtake older ones. With a
  // delay of 50 ms, chunks read at 0 and 10 ms fall due at 50 and 60: the timer at 50 passes the
  // first and leaves the second.
  m_held.push_back(Held{std::chrono::steady_clock::now() + m_delay, connection, toServer, std::move(bytes)});
  if (m_delay.count() == 0) {
    PassDue();
  } else {
    Loop()->RunAfter(m_delay, [this] { PassDue(); });
  }
}

// Every chunk is held equally long, so the due ones are the oldest.
void RelayPeer::PassDue() {
  const auto now = std::chrono::steady_clock::now();
  while (!m_held.empty() && m_held.front().due <= now) {
    Held held = std::move(m_held.front());
    m_held.pop_front();
    if (!held.toServer) {
      SendInLoop(held.connection, held.bytes);
      continue;
    }
    auto up = m_upstreams.find(held.connection);
    // A chunk whose upstream has closed in the meantime is dropped.
    if (up != m_upstreams.end()) bufferevent_write(up->second->bev, held.bytes.data(), held.bytes.size());
  }
  // A timer that fired a little early leaves its chunk for one more.
  if (!m_held.empty() && m_held.front().due > now) Loop()->RunAfter(m_held.front().due - now, [this] { PassDue(); });
}

void RelayPeer::OnClosed(size_t connection) { CloseUpstream(connection); }

void RelayPeer::CloseUpstream(size_t connection) {
  auto up = m_upstreams.find(connection);
  // Nothing is found when the upstream was already freed, as after the destructor's sweep.
  if (up == m_upstreams.end()) return;
  bufferevent_free(up->second->bev);
  delete up->second;
  m_upstreams.erase(up);
}

void RelayPeer::OnServerRead(struct bufferevent *bev, void *arg) {
  auto *up = static_cast<Upstream *>(arg);
  evbuffer *input = bufferevent_get_input(bev);
  std::string bytes(evbuffer_get_length(input), '\0');
  // The input is drained even while dropping, so the server can go on sending.
  evbuffer_remove(input, bytes.data(), bytes.size());
  if (!up->relay->m_drop) up->relay->Pass(up->connection, false, std::move(bytes));
}

// CloseInLoop leads to CloseUpstream, which deletes `up`; nothing may use it after that call.
void RelayPeer::OnServerEvent(struct bufferevent *, short what, void *arg) {
  auto *up = static_cast<Upstream *>(arg);
  // The server went away (or could not be reached): so does the client's link.
  if (what & (BEV_EVENT_EOF | BEV_EVENT_ERROR)) up->relay->CloseInLoop(up->connection);
}

}  // namespace peers
