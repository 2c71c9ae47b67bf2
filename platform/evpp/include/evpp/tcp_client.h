#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

#include "evpp/duration.h"
#include "evpp/invoke_timer.h"
#include "evpp/tcp_callbacks.h"
#include "evpp/tcp_conn.h"

struct bufferevent;

namespace evpp {

class EventLoop;

// A TCP client on one event loop that keeps one connection to a remote
// "host:port" (an IPv4 or IPv6 literal; "[v6]:port" for IPv6). Every failed
// attempt and every lost connection is reported through the connection
// callback, and while auto-reconnect is on (the default) the client tries
// again after the reconnect interval. An attempt that has not connected
// after the connecting time-out fails. All network work and every callback
// run on the loop thread.
//
// Connect, Disconnect and conn() may be called from any thread. The client
// must be destroyed on the loop thread or after the loop has stopped.
class TCPClient {
 public:
  static constexpr Duration kDefaultReconnectInterval{3.0};
  static constexpr Duration kDefaultConnectingTimeout{3.0};

  TCPClient(EventLoop *loop, const std::string &remote_addr, const std::string &name);
  ~TCPClient();
  TCPClient(const TCPClient &) = delete;
  TCPClient &operator=(const TCPClient &) = delete;

  // Set before Connect.
  void SetConnectionCallback(ConnectionCallback cb) { m_connectionCallback = std::move(cb); }
  void SetMessageCallback(MessageCallback cb) { m_messageCallback = std::move(cb); }
  void set_auto_reconnect(bool on) { m_autoReconnect.store(on); }
  void set_reconnect_interval(Duration d) { m_reconnectInterval = d; }
  void set_connecting_timeout(Duration d) { m_connectingTimeout = d; }

  // Starts connecting (on the loop thread; waits for the loop when it does
  // not run yet).
  void Connect();
  // Stops reconnecting and closes the connection or the pending attempt.
  void Disconnect();

  // The current established connection, or null. Safe from any thread.
  TCPConnPtr conn() const;

  const std::string &remote_addr() const { return m_remoteAddr; }
  const std::string &name() const { return m_name; }
  Duration reconnect_interval() const { return m_reconnectInterval; }
  Duration connecting_timeout() const { return m_connectingTimeout; }

 private:
  void DoConnect();
  void OnConnectTimeout();
  void OnConnectFailed();
  void OnConnectionClosed(const TCPConnPtr &conn);
  void ScheduleReconnect();
  void CancelTimers();
  static void OnConnectEvent(struct bufferevent *bev, short what, void *arg);

  EventLoop *m_loop;
  const std::string m_remoteAddr;
  const std::string m_name;
  ConnectionCallback m_connectionCallback;
  MessageCallback m_messageCallback;
  std::atomic<bool> m_autoReconnect{true};
  Duration m_reconnectInterval = kDefaultReconnectInterval;
  Duration m_connectingTimeout = kDefaultConnectingTimeout;

  // Loop thread only.
  struct bufferevent *m_connecting = nullptr;
  InvokeTimerPtr m_connectTimer;
  InvokeTimerPtr m_reconnectTimer;
  // Expires with the client, so work queued to the loop can tell it is gone.
  std::shared_ptr<int> m_alive = std::make_shared<int>(0);

  mutable std::mutex m_connMutex;  // guards m_conn
  TCPConnPtr m_conn;
};

}  // namespace evpp
