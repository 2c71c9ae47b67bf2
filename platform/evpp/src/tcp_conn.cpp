/*
 * Carries bytes between a libevent bufferevent, which the connection owns, and the callbacks
 * installed by Attach. Incoming data is moved into m_input and handed to the message callback;
 * Send writes directly on the loop thread and queues a copy from other threads. Close, EOF and
 * errors end in HandleClose, which reports the end through the callbacks, while Detach tears down
 * without calling them.
 */
#include "evpp/tcp_conn.h"

#include <event2/buffer.h>
#include <event2/bufferevent.h>
#include <event2/event.h>

#include "evpp/event_loop.h"

namespace evpp {

TCPConn::TCPConn(EventLoop *loop, std::string name, std::string remote_addr, struct bufferevent *bev)
    : m_loop(loop),
      m_name(std::move(name)),
      m_remoteAddr(std::move(remote_addr)),
      m_bev(bev),
      m_status(bev != nullptr ? kConnected : kDisconnected) {}

TCPConn::~TCPConn() {
  if (m_bev != nullptr) bufferevent_free(m_bev);
}

void TCPConn::Attach(ConnectionCallback on_connection, MessageCallback on_message, CloseCallback on_close) {
  m_onConnection = std::move(on_connection);
  m_onMessage = std::move(on_message);
  m_onClose = std::move(on_close);
  bufferevent_setcb(m_bev, &TCPConn::OnRead, nullptr, &TCPConn::OnEvent, this);
  bufferevent_enable(m_bev, EV_READ | EV_WRITE);
}

void TCPConn::Send(const void *data, size_t n) {
  if (m_loop->IsInLoopThread()) {
    if (IsConnected() && n > 0) bufferevent_write(m_bev, data, n);
    return;
  }
  if (!IsConnected()) return;
  // The caller's buffer may be gone when the loop runs the task, so the bytes are copied; self
  // keeps the connection alive until then.
  auto bytes = std::make_shared<std::string>(static_cast<const char *>(data), n);
  TCPConnPtr self = shared_from_this();
  m_loop->QueueInLoop([self, bytes] {
    if (self->IsConnected() && !bytes->empty()) bufferevent_write(self->m_bev, bytes->data(), bytes->size());
  });
}

void TCPConn::Close() {
  Status expected = kConnected;
  // Succeeds just for the caller that moves kConnected to kDisconnecting, so a second Close queues
  // nothing.
  if (!m_status.compare_exchange_strong(expected, kDisconnecting)) return;
  TCPConnPtr self = shared_from_this();
  m_loop->QueueInLoop([self] { self->HandleClose(); });
}

void TCPConn::HandleClose() {
  // Null when Detach, or an EOF that overtook a queued Close, has already torn the connection
  // down; no callback is run then.
  if (m_bev == nullptr) return;
  bufferevent_free(m_bev);
  m_bev = nullptr;
  // Stored before the callbacks run, so a Send made from them is dropped instead of using the null
  // m_bev.
  m_status.store(kDisconnected);
  TCPConnPtr self = shared_from_this();
  if (m_onConnection) m_onConnection(self);
  if (m_onClose) m_onClose(self);
  m_onConnection = nullptr;
  m_onMessage = nullptr;
  m_onClose = nullptr;
}

void TCPConn::Detach() {
  m_onConnection = nullptr;
  m_onMessage = nullptr;
  m_onClose = nullptr;
  if (m_bev != nullptr) {
    bufferevent_free(m_bev);
    m_bev = nullptr;
  }
  m_status.store(kDisconnected);
}

void TCPConn::OnRead(struct bufferevent *bev, void *arg) {
  auto *conn = static_cast<TCPConn *>(arg);
  TCPConnPtr self = conn->shared_from_this();  // the callback may drop the last owner
  evbuffer *input = bufferevent_get_input(bev);
  const size_t n = evbuffer_get_length(input);
  if (n == 0) return;
  conn->m_input.EnsureWritableBytes(n);
  const int got = evbuffer_remove(input, conn->m_input.WriteBegin(), n);
  if (got <= 0) return;
  conn->m_input.WriteBytes(static_cast<size_t>(got));
  if (conn->m_onMessage && conn->IsConnected()) conn->m_onMessage(self, &conn->m_input);
}

void TCPConn::OnEvent(struct bufferevent *, short what, void *arg) {
  auto *conn = static_cast<TCPConn *>(arg);
  if (what & (BEV_EVENT_EOF | BEV_EVENT_ERROR)) {
    TCPConnPtr self = conn->shared_from_this();
    conn->m_status.store(kDisconnecting);
    conn->HandleClose();
  }
}

}  // namespace evpp
