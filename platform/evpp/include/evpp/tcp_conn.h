#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "evpp/buffer.h"
#include "evpp/tcp_callbacks.h"

struct bufferevent;

namespace evpp {

class EventLoop;

// One TCP connection of a TCPClient, owned through TCPConnPtr. Its socket
// and input buffer are used on the loop thread only; the status and Send and
// Close may be used from any thread.
class TCPConn : public std::enable_shared_from_this<TCPConn> {
 public:
  enum Status { kDisconnected = 0, kConnecting = 1, kConnected = 2, kDisconnecting = 3 };

  ~TCPConn();
  TCPConn(const TCPConn &) = delete;
  TCPConn &operator=(const TCPConn &) = delete;

  Status status() const { return m_status.load(); }
  bool IsConnected() const { return status() == kConnected; }
  bool IsDisconnected() const { return status() == kDisconnected; }

  // Sends n bytes. On the loop thread they are handed to the socket at once;
  // from another thread they are copied and queued to the loop, which drops
  // them if the connection is no longer established by then. The bytes of
  // one call are never interleaved with those of another. Bytes sent while
  // not connected are dropped.
  void Send(const void *data, size_t n);
  void Send(const std::string &bytes) { Send(bytes.data(), bytes.size()); }

  // Any thread: closes the connection after the current loop callback; the
  // connection callback then reports the loss (and a client reconnects).
  void Close();

  const std::string &name() const { return m_name; }
  const std::string &remote_addr() const { return m_remoteAddr; }
  EventLoop *loop() const { return m_loop; }

 private:
  friend class TCPClient;
  using CloseCallback = std::function<void(const TCPConnPtr &)>;

  // bev == nullptr makes the conn of a failed attempt (never connected).
  TCPConn(EventLoop *loop, std::string name, std::string remote_addr, struct bufferevent *bev);
  void Attach(ConnectionCallback on_connection, MessageCallback on_message, CloseCallback on_close);
  void HandleClose();
  void Detach();  // loop thread, or with the loop stopped: frees the socket without callbacks
  static void OnRead(struct bufferevent *bev, void *arg);
  static void OnEvent(struct bufferevent *bev, short what, void *arg);

  EventLoop *m_loop;
  std::string m_name;
  std::string m_remoteAddr;
  struct bufferevent *m_bev;
  std::atomic<Status> m_status;
  Buffer m_input;
  ConnectionCallback m_onConnection;
  MessageCallback m_onMessage;
  CloseCallback m_onClose;
};

}  // namespace evpp
