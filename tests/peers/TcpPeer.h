// TcpPeer: the base of every TCP peer the tests talk to. A server on
// 127.0.0.1 with an ephemeral port, run on its own libevent thread, that
// records what each connection sends, writes any bytes, closes connections
// and can refuse or hold back new ones. Connections are numbered 0, 1, 2 ...
// in the order they were accepted. Protocol peers derive from it and cut the
// recorded bytes into their frames in OnBytes.
//
// Construction starts the peer's thread but does not listen: the accept
// path calls the hooks, which must not reach a peer still being built. The
// complete peer listens with Listen: a derived peer (final) calls it in its
// constructor once its members are built, a plain TcpPeer's user right
// after making it.
//
// Every public method may be called from the test thread; the ones that act
// on the network wait until the peer's thread has done it.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "evpp/event_loop_thread.h"

struct bufferevent;
struct evconnlistener;
struct sockaddr;

namespace peers {

// A port on 127.0.0.1 where nothing listens: bound, never listening, so no
// one else takes it while the object lives. Connects to it are refused.
class ClosedPort {
 public:
  ClosedPort();
  ~ClosedPort();
  ClosedPort(const ClosedPort &) = delete;
  ClosedPort &operator=(const ClosedPort &) = delete;
  uint16_t Port() const { return m_port; }

 private:
  int m_fd = -1;
  uint16_t m_port = 0;
};

class TcpPeer {
 public:
  static constexpr std::chrono::milliseconds kDefaultWait{10000};

  // `backlog` is the listen queue; 0 lets a test hold a client's connect in
  // progress (see StallAccepting). Listens on an ephemeral port.
  explicit TcpPeer(int backlog = 16);
  // A long-running server (the simulated broker): listens on `port` (0 takes
  // an ephemeral one); with `record` false the received bytes are handed to
  // OnBytes only, so BytesFrom stays empty and memory does not grow with the
  // traffic.
  TcpPeer(int backlog, uint16_t port, bool record);
  virtual ~TcpPeer();
  TcpPeer(const TcpPeer &) = delete;
  TcpPeer &operator=(const TcpPeer &) = delete;

  uint16_t Port() const { return m_port; }
  std::string HostPort() const;  // "127.0.0.1:<port>"
  std::string Address() const;   // "tcp://127.0.0.1:<port>", as the client libraries take a front

  // Starts listening (on the same port after the first time); throws
  // std::runtime_error when it cannot. Port() is known from then on.
  void Listen();
  // Stops listening: connection attempts are refused until Listen.
  void Refuse();
  // While stalled, connections are left in the listen queue; with backlog 0
  // and one connection waiting, the next client's connect stays in progress.
  void StallAccepting(bool stall);
  // Waits (bounded) until a connection waits in the listen queue.
  bool WaitQueuedConnection(std::chrono::milliseconds limit = kDefaultWait) const;

  size_t Accepted() const;
  size_t Closed() const;  // connections that ended, from either side
  bool IsOpen(size_t connection) const;
  std::string BytesFrom(size_t connection) const;  // every byte it sent so far

  // Writes bytes on a connection / closes it (no effect when it is closed).
  void SendRaw(size_t connection, const std::string &bytes);
  void CloseConnection(size_t connection);

  // Waits until pred holds or the time is up; returns whether it held. The
  // peer's records change under their lock and wake the wait.
  bool WaitFor(const std::function<bool()> &pred, std::chrono::milliseconds timeout = kDefaultWait) const;

 protected:
  // Peer thread: a connection was accepted (after it was recorded).
  virtual void OnAccepted(size_t connection);
  // Peer thread: bytes arrived on a connection (after they were recorded).
  virtual void OnBytes(size_t connection, const char *data, size_t n);
  // Peer thread: a connection ended, from either side (after it was
  // recorded); its bufferevent is gone.
  virtual void OnClosed(size_t connection);
  // Peer thread versions of the network actions, for use inside the hooks.
  void SendInLoop(size_t connection, const std::string &bytes);
  void CloseInLoop(size_t connection);
  // Peer thread: the connection's bytes are no longer read, so its sender
  // backs up once the socket buffers are full.
  void StopReading(size_t connection);
  // Connections accepted from now on get a receive buffer of `bytes`.
  void ShrinkReceiveBuffers(int bytes);
  // Peer thread: bytes queued for the connection and not yet written.
  size_t PendingOutput(size_t connection) const;
  // Runs `f` on the peer's thread and waits for it.
  void RunAndWait(std::function<void()> f);
  evpp::EventLoop *Loop() { return m_thread.loop(); }
  // Wakes WaitFor; derived peers call it after changing their own records.
  void NotifyChanged() const;
  // Stops the peer's thread; derived destructors call it before their own
  // members go, so the hooks never run on a half-destroyed peer.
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
  // Peer thread: empty on success, otherwise why it cannot listen.
  std::string OpenListener();

  const int m_backlog;
  const bool m_record = true;
  evpp::EventLoopThread m_thread;
  uint16_t m_port = 0;
  std::atomic<int> m_listenFd{-1};              // while listening
  struct evconnlistener *m_listener = nullptr;  // peer thread only
  bool m_stalled = false;                       // peer thread only
  std::vector<std::unique_ptr<Connection>> m_connections;  // peer thread only

  mutable std::mutex m_mutex;  // guards the records below
  mutable std::condition_variable m_changed;
  std::vector<std::string> m_received;
  std::vector<bool> m_open;
  size_t m_closed = 0;
};

}  // namespace peers
