#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "evpp/event_loop_thread.h"

struct bufferevent;
struct evconnlistener;

// A TCP server on 127.0.0.1 with an ephemeral port, run on its own thread,
// that tests script: it records what each connection sends, writes any
// bytes, closes connections and can refuse new ones. Connections are
// numbered 0, 1, 2 ... in the order they were accepted.
//
// Every public method may be called from the test thread; the ones that act
// on the network wait until the peer's thread has done it.
class TcpPeer {
 public:
  static constexpr std::chrono::milliseconds kDefaultWait{10000};

  TcpPeer();
  virtual ~TcpPeer();
  TcpPeer(const TcpPeer &) = delete;
  TcpPeer &operator=(const TcpPeer &) = delete;

  uint16_t port() const { return m_port; }
  std::string address() const;  // "127.0.0.1:<port>"

  // Stops listening: connection attempts are refused until Listen.
  void Refuse();
  // Listens again on the same port.
  void Listen();

  size_t accepted() const;
  size_t closed() const;  // connections that ended, from either side
  bool IsOpen(size_t connection) const;
  std::string received(size_t connection) const;  // every byte it sent so far

  // Writes bytes on a connection / closes it (no effect when it is closed).
  void SendRaw(size_t connection, const std::string &bytes);
  void CloseConnection(size_t connection);

  // Polls pred until it holds or the time is up; returns whether it held.
  bool WaitFor(const std::function<bool()> &pred, std::chrono::milliseconds timeout = kDefaultWait) const;

 protected:
  // Peer thread: bytes arrived on a connection (after they were recorded).
  virtual void OnBytes(size_t connection, const char *data, size_t n);
  // Peer thread versions of the network actions, for use inside OnBytes.
  void SendInLoop(size_t connection, const std::string &bytes);
  void CloseInLoop(size_t connection);
  // Stops the peer's thread; derived destructors call it before their own
  // members go, so OnBytes never runs on a half-destroyed peer.
  void Shutdown();

 private:
  struct Connection {
    struct bufferevent *bev = nullptr;
    TcpPeer *peer = nullptr;
    size_t index = 0;
  };
  static void OnAccept(struct evconnlistener *listener, int fd, struct sockaddr *addr, int len, void *arg);
  static void OnRead(struct bufferevent *bev, void *arg);
  static void OnEvent(struct bufferevent *bev, short what, void *arg);
  void RunAndWait(std::function<void()> f);
  void OpenListener();

  evpp::EventLoopThread m_thread;
  uint16_t m_port = 0;
  struct evconnlistener *m_listener = nullptr;  // peer thread only
  std::vector<std::unique_ptr<Connection>> m_connections;  // peer thread only

  mutable std::mutex m_mutex;  // guards the records below
  mutable std::condition_variable m_changed;
  std::vector<std::string> m_received;
  std::vector<bool> m_open;
  size_t m_closed = 0;
};
