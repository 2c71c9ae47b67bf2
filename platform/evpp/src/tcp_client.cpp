/*
 * Cycles on the loop thread between a pending attempt (m_connecting), an established connection
 * (m_conn) and a pause (m_reconnectTimer). DoConnect starts an attempt, and OnConnectEvent or
 * OnConnectTimeout ends it. A failure or a lost connection leads to ScheduleReconnect, which calls
 * DoConnect again after the interval. Lambdas given to the loop carry a weak copy of m_alive and
 * do nothing once the client is gone.
 */
#include "evpp/tcp_client.h"

#include <event2/bufferevent.h>
#include <event2/event.h>
#include <event2/util.h>
#include <sys/socket.h>

#include <glog/logging.h>

#include <cstring>

#include "evpp/event_loop.h"

namespace evpp {
namespace {

// Connecting to a free local port can make the kernel join the socket to
// itself; that is no front, so it counts as a failed attempt.
bool IsSelfConnect(evutil_socket_t fd) {
  sockaddr_storage local{}, peer{};
  socklen_t localLen = sizeof(local), peerLen = sizeof(peer);
  // If either address can't be read, the socket counts as a normal connection.
  if (getsockname(fd, reinterpret_cast<sockaddr *>(&local), &localLen) != 0) return false;
  if (getpeername(fd, reinterpret_cast<sockaddr *>(&peer), &peerLen) != 0) return false;
  return localLen == peerLen && std::memcmp(&local, &peer, localLen) == 0;
}

}  // namespace

TCPClient::TCPClient(EventLoop *loop, const std::string &remote_addr, const std::string &name)
    : m_loop(loop), m_remoteAddr(remote_addr), m_name(name) {}

TCPClient::~TCPClient() {
  // Must come first: lambdas still queued or armed test this pointer before they touch the client.
  m_alive.reset();
  CancelTimers();
  if (m_connecting != nullptr) {
    bufferevent_free(m_connecting);
    m_connecting = nullptr;
  }
  TCPConnPtr conn;
  {
    std::lock_guard<std::mutex> lock(m_connMutex);
    conn.swap(m_conn);
  }
  if (conn) conn->Detach();
}

void TCPClient::Connect() {
  std::weak_ptr<int> alive = m_alive;
  m_loop->RunInLoop([this, alive] {
    if (alive.lock()) DoConnect();
  });
}

// The flag changes at once on the calling thread, while the closing itself waits for the loop. A
// pending attempt is freed without a connection callback. Connect does not turn auto-reconnect
// back on; that takes set_auto_reconnect(true).
void TCPClient::Disconnect() {
  m_autoReconnect.store(false);
  std::weak_ptr<int> alive = m_alive;
  m_loop->RunInLoop([this, alive] {
    if (!alive.lock()) return;
    CancelTimers();
    if (m_connecting != nullptr) {
      bufferevent_free(m_connecting);
      m_connecting = nullptr;
    }
    if (TCPConnPtr c = conn()) c->Close();
  });
}

TCPConnPtr TCPClient::conn() const {
  std::lock_guard<std::mutex> lock(m_connMutex);
  return m_conn;
}

void TCPClient::CancelTimers() {
  if (m_connectTimer) m_connectTimer->Cancel();
  if (m_reconnectTimer) m_reconnectTimer->Cancel();
  m_connectTimer.reset();
  m_reconnectTimer.reset();
}

void TCPClient::DoConnect() {
  // Also makes a reconnect timer harmless when Connect was called during the pause and got there
  // first.
  if (m_connecting != nullptr || conn()) return;  // one attempt or connection at a time
  sockaddr_storage addr{};
  int len = sizeof(addr);
  if (evutil_parse_sockaddr_port(m_remoteAddr.c_str(), reinterpret_cast<sockaddr *>(&addr), &len) != 0) {
    OnConnectFailed();
    return;
  }
  // With -1 libevent creates the socket when connecting, and BEV_OPT_CLOSE_ON_FREE makes each
  // bufferevent_free below close it too.
  m_connecting = bufferevent_socket_new(m_loop->event_base(), -1, BEV_OPT_CLOSE_ON_FREE);
  bufferevent_setcb(m_connecting, nullptr, nullptr, &TCPClient::OnConnectEvent, this);
  if (bufferevent_socket_connect(m_connecting, reinterpret_cast<sockaddr *>(&addr), len) != 0) {
    bufferevent_free(m_connecting);
    m_connecting = nullptr;
    OnConnectFailed();
    return;
  }
  std::weak_ptr<int> alive = m_alive;
  m_connectTimer = m_loop->RunAfter(m_connectingTimeout, [this, alive] {
    if (alive.lock()) OnConnectTimeout();
  });
}

void TCPClient::OnConnectTimeout() {
  m_connectTimer.reset();
  if (m_connecting == nullptr) return;
  bufferevent_free(m_connecting);
  m_connecting = nullptr;
  OnConnectFailed();
}

void TCPClient::OnConnectEvent(struct bufferevent *bev, short what, void *arg) {
  auto *client = static_cast<TCPClient *>(arg);
  if (client->m_connectTimer) {
    client->m_connectTimer->Cancel();
    client->m_connectTimer.reset();
  }
  // Ownership of bev leaves m_connecting here: it is either freed below or passed to the new
  // TCPConn.
  client->m_connecting = nullptr;
  if (!(what & BEV_EVENT_CONNECTED) || IsSelfConnect(bufferevent_getfd(bev))) {
    bufferevent_free(bev);
    client->OnConnectFailed();
    return;
  }
  TCPConnPtr conn(new TCPConn(client->m_loop, client->m_name, client->m_remoteAddr, bev));
  {
    std::lock_guard<std::mutex> lock(client->m_connMutex);
    // Stored before the connection callback runs, so that conn() already returns this connection
    // inside it.
    client->m_conn = conn;
  }
  std::weak_ptr<int> alive = client->m_alive;
  conn->Attach(client->m_connectionCallback, client->m_messageCallback, [client, alive](const TCPConnPtr &c) {
    if (alive.lock()) client->OnConnectionClosed(c);
  });
  LOG(INFO) << "TCPClient " << client->m_name << " connected to " << client->m_remoteAddr;
  if (client->m_connectionCallback) client->m_connectionCallback(conn);
}

void TCPClient::OnConnectFailed() {
  LOG(WARNING) << "TCPClient " << m_name << " failed to connect to " << m_remoteAddr;
  TCPConnPtr failed(new TCPConn(m_loop, m_name, m_remoteAddr, nullptr));
  // Taken before the callback, which may destroy the client; the check afterwards then reads a
  // local and not a member.
  std::weak_ptr<int> alive = m_alive;
  if (m_connectionCallback) m_connectionCallback(failed);
  if (alive.lock()) ScheduleReconnect();
}

void TCPClient::OnConnectionClosed(const TCPConnPtr &closed) {
  LOG(WARNING) << "TCPClient " << m_name << " lost the connection to " << m_remoteAddr;
  {
    std::lock_guard<std::mutex> lock(m_connMutex);
    // m_conn has to be empty before the reconnect timer fires, because DoConnect returns early
    // while conn() is set.
    if (m_conn == closed) m_conn.reset();
  }
  ScheduleReconnect();
}

void TCPClient::ScheduleReconnect() {
  // Read after the connection callback of a failed attempt, so a Disconnect made inside that
  // callback prevents the next try.
  if (!m_autoReconnect.load()) return;
  std::weak_ptr<int> alive = m_alive;
  m_reconnectTimer = m_loop->RunAfter(m_reconnectInterval, [this, alive] {
    if (!alive.lock()) return;
    m_reconnectTimer.reset();
    DoConnect();
  });
}

}  // namespace evpp
