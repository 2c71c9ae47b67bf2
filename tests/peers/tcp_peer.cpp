/*
 * Runs a scriptable loopback TCP server on a libevent loop thread. Public actions are posted to
 * that thread through RunAndWait, so the listener and bufferevents are touched only there, while
 * libevent's callbacks accept, record and close connections on the same thread. What tests read
 * back lives in separate records guarded by m_mutex. One index identifies a connection in
 * m_connections, m_received and m_open; entries are added at accept and never removed, so an index
 * stays valid after the connection closes.
 */
#include "tcp_peer.h"

#include <arpa/inet.h>
#include <event2/buffer.h>
#include <event2/bufferevent.h>
#include <event2/event.h>
#include <event2/listener.h>
#include <netinet/in.h>

#include <cstdlib>
#include <future>

TcpPeer::TcpPeer() {
  m_thread.Start();
  RunAndWait([this] { OpenListener(); });
}

TcpPeer::~TcpPeer() { Shutdown(); }

void TcpPeer::Shutdown() {
  // A derived destructor may have shut the peer down already; the base destructor's second call
  // then ends here.
  if (!m_thread.IsRunning()) return;
  RunAndWait([this] {
    if (m_listener != nullptr) evconnlistener_free(m_listener);
    m_listener = nullptr;
    for (auto &c : m_connections) {
      if (c->bev != nullptr) bufferevent_free(c->bev);
      c->bev = nullptr;
    }
  });
  m_thread.Stop();
}

std::string TcpPeer::address() const { return "127.0.0.1:" + std::to_string(m_port); }

void TcpPeer::RunAndWait(std::function<void()> f) {
  std::promise<void> done;
  // Capturing by reference works because this frame outlives the task: the caller blocks until
  // done is set.
  m_thread.loop()->RunInLoop([&] {
    f();
    done.set_value();
  });
  done.get_future().wait();
}

void TcpPeer::OpenListener() {
  sockaddr_in sin{};
  sin.sin_family = AF_INET;
  sin.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Zero on the first call lets the system choose a port, which is read back below. Later calls
  // bind that stored port again, so address() stays the same across Refuse and Listen.
  sin.sin_port = htons(m_port);
  m_listener = evconnlistener_new_bind(m_thread.loop()->event_base(), &TcpPeer::OnAccept, this,
                                       LEV_OPT_CLOSE_ON_FREE | LEV_OPT_REUSEABLE, 16,
                                       reinterpret_cast<sockaddr *>(&sin), sizeof(sin));
  if (m_listener == nullptr) std::abort();
  if (m_port == 0) {
    sockaddr_in bound{};
    socklen_t len = sizeof(bound);
    getsockname(evconnlistener_get_fd(m_listener), reinterpret_cast<sockaddr *>(&bound), &len);
    m_port = ntohs(bound.sin_port);
  }
}

void TcpPeer::Refuse() {
  // Only the listener goes; accepted connections stay open.
  RunAndWait([this] {
    if (m_listener != nullptr) evconnlistener_free(m_listener);
    m_listener = nullptr;
  });
}

void TcpPeer::Listen() {
  RunAndWait([this] {
    if (m_listener == nullptr) OpenListener();
  });
}

size_t TcpPeer::accepted() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_received.size();
}

size_t TcpPeer::closed() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_closed;
}

bool TcpPeer::IsOpen(size_t connection) const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return connection < m_open.size() && m_open[connection];
}

std::string TcpPeer::received(size_t connection) const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return connection < m_received.size() ? m_received[connection] : std::string();
}

void TcpPeer::SendRaw(size_t connection, const std::string &bytes) {
  RunAndWait([&] { SendInLoop(connection, bytes); });
}

void TcpPeer::CloseConnection(size_t connection) {
  RunAndWait([&] { CloseInLoop(connection); });
}

void TcpPeer::SendInLoop(size_t connection, const std::string &bytes) {
  if (connection >= m_connections.size() || m_connections[connection]->bev == nullptr) return;
  bufferevent_write(m_connections[connection]->bev, bytes.data(), bytes.size());
}

void TcpPeer::CloseInLoop(size_t connection) {
  // The null check makes a second close a no-op, so each connection adds to m_closed at most once.
  if (connection >= m_connections.size() || m_connections[connection]->bev == nullptr) return;
  Connection &c = *m_connections[connection];
  // Flush what was queued before closing, as a front would.
  evutil_socket_t fd = bufferevent_getfd(c.bev);
  // Freeing a bufferevent discards its pending output, so one direct write is tried first; it
  // sends what the socket takes at that moment.
  evbuffer_write(bufferevent_get_output(c.bev), fd);
  bufferevent_free(c.bev);
  c.bev = nullptr;
  std::lock_guard<std::mutex> lock(m_mutex);
  m_open[connection] = false;
  ++m_closed;
  m_changed.notify_all();
}

bool TcpPeer::WaitFor(const std::function<bool()> &pred, std::chrono::milliseconds timeout) const {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  // The predicate runs without m_mutex, so it can call accepted(), received() and the other
  // locking readers. It is tested before the deadline, so a zero timeout still checks once.
  while (!pred()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::unique_lock<std::mutex> lock(m_mutex);
    // A change signalled between the test and this wait would be missed; the 5 ms limit forces a
    // fresh test anyway.
    m_changed.wait_for(lock, std::chrono::milliseconds(5));
  }
  return true;
}

void TcpPeer::OnBytes(size_t, const char *, size_t) {}

void TcpPeer::OnAccept(struct evconnlistener *, int fd, struct sockaddr *, int, void *arg) {
  auto *peer = static_cast<TcpPeer *>(arg);
  auto c = std::make_unique<Connection>();
  c->peer = peer;
  c->index = peer->m_connections.size();
  c->bev = bufferevent_socket_new(peer->m_thread.loop()->event_base(), fd, BEV_OPT_CLOSE_ON_FREE);
  // The callbacks keep this raw pointer. It stays valid when m_connections grows, since the vector
  // moves the unique_ptr and not the Connection.
  bufferevent_setcb(c->bev, &TcpPeer::OnRead, nullptr, &TcpPeer::OnEvent, c.get());
  bufferevent_enable(c->bev, EV_READ | EV_WRITE);
  peer->m_connections.push_back(std::move(c));
  std::lock_guard<std::mutex> lock(peer->m_mutex);
  peer->m_received.emplace_back();
  peer->m_open.push_back(true);
  peer->m_changed.notify_all();
}

void TcpPeer::OnRead(struct bufferevent *bev, void *arg) {
  auto *c = static_cast<Connection *>(arg);
  evbuffer *input = bufferevent_get_input(bev);
  std::string bytes(evbuffer_get_length(input), '\0');
  evbuffer_remove(input, bytes.data(), bytes.size());
  {
    std::lock_guard<std::mutex> lock(c->peer->m_mutex);
    c->peer->m_received[c->index] += bytes;
    c->peer->m_changed.notify_all();
  }
  c->peer->OnBytes(c->index, bytes.data(), bytes.size());
}

void TcpPeer::OnEvent(struct bufferevent *, short what, void *arg) {
  auto *c = static_cast<Connection *>(arg);
  if (what & (BEV_EVENT_EOF | BEV_EVENT_ERROR)) c->peer->CloseInLoop(c->index);
}
