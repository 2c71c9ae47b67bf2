#include "peers/TcpPeer.h"

#include <arpa/inet.h>
#include <event2/buffer.h>
#include <event2/bufferevent.h>
#include <event2/event.h>
#include <event2/listener.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <future>
#include <mutex>
#include <stdexcept>

namespace peers {

// The socket is bound but does not listen, so connects to the port are refused, and holding it
// keeps the port from being given to another socket. Binding to port 0 lets the kernel choose;
// getsockname then tells which port it was.
ClosedPort::ClosedPort() {
  m_fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(m_fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr);
  socklen_t len = sizeof addr;
  getsockname(m_fd, reinterpret_cast<sockaddr *>(&addr), &len);
  m_port = ntohs(addr.sin_port);
}

ClosedPort::~ClosedPort() { close(m_fd); }

namespace {

// A client that goes away while the peer is still sending makes the peer's
// next write raise SIGPIPE (libevent writes without MSG_NOSIGNAL); that must
// not end the test process.
void IgnoreSigpipe() {
  static std::once_flag once;
  std::call_once(once, [] { std::signal(SIGPIPE, SIG_IGN); });
}

}  // namespace

// Only the thread starts here. Listening waits for Listen, so a derived class can set itself up
// before its hooks are called.
TcpPeer::TcpPeer(int backlog) : m_backlog(backlog) {
  IgnoreSigpipe();
  m_thread.Start();
}

TcpPeer::TcpPeer(int backlog, uint16_t port, bool record) : m_backlog(backlog), m_record(record), m_port(port) {
  IgnoreSigpipe();
  m_thread.Start();
}

TcpPeer::~TcpPeer() { Shutdown(); }

// A derived destructor calls this while its own members still exist, since the loop may be calling
// its hooks; the base destructor's call then returns at the first test. Connections freed here are
// neither counted in m_closed nor reported to OnClosed.
void TcpPeer::Shutdown() {
  if (!m_thread.IsRunning()) return;
  RunAndWait([this] {
    if (m_listener != nullptr) evconnlistener_free(m_listener);
    m_listener = nullptr;
    for (auto &c : m_connections) {
      if (c->bev != nullptr) bufferevent_free(c->bev);
      c->bev = nullptr;
    }
  });
  // The thread stops last, because the listener and the bufferevents have to be freed on its loop.
  m_thread.Stop();
}

std::string TcpPeer::HostPort() const { return "127.0.0.1:" + std::to_string(m_port); }

std::string TcpPeer::Address() const { return "tcp://" + HostPort(); }

void TcpPeer::RunAndWait(std::function<void()> f) {
  std::promise<void> done;
  // Capturing by reference works because the caller stays blocked until the promise is set.
  m_thread.loop()->RunInLoop([&] {
    f();
    done.set_value();
  });
  done.get_future().wait();
}

std::string TcpPeer::OpenListener() {
  // The socket is made here rather than by libevent, which does not listen
  // at all when given a backlog of 0.
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  // SO_REUSEADDR lets the same port be bound again after Refuse, while earlier connections on it
  // are still in TIME_WAIT.
  const int on = 1;
  sockaddr_in sin{};
  sin.sin_family = AF_INET;
  sin.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  sin.sin_port = htons(m_port);
  if (fd < 0 || setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0 ||
      bind(fd, reinterpret_cast<sockaddr *>(&sin), sizeof sin) != 0 || listen(fd, m_backlog) != 0) {
    // The text is built before close, which may change errno.
    const std::string error = "cannot listen on 127.0.0.1:" + std::to_string(m_port) + ": " + std::strerror(errno);
    if (fd >= 0) close(fd);
    return error;
  }
  // The listener now owns the socket and closes it when freed. The backlog of 0 tells libevent
  // that the socket is already listening.
  m_listener = evconnlistener_new(m_thread.loop()->event_base(), &TcpPeer::OnAccept, this, LEV_OPT_CLOSE_ON_FREE,
                                  0, fd);
  if (m_listener == nullptr) std::abort();
  // Applies a stall requested while there was no listener. This runs on the loop thread, so no
  // accept can come in between.
  if (m_stalled) evconnlistener_disable(m_listener);
  m_listenFd = fd;
  // The chosen port is kept, so Listen after Refuse opens the same one: if 0 became 40001, 40001
  // is bound again and clients can reconnect.
  if (m_port == 0) {
    sockaddr_in bound{};
    socklen_t len = sizeof(bound);
    getsockname(fd, reinterpret_cast<sockaddr *>(&bound), &len);
    m_port = ntohs(bound.sin_port);
  }
  return std::string();
}

void TcpPeer::Refuse() {
  RunAndWait([this] {
    // Only the listener goes; connections already accepted stay open.
    if (m_listener != nullptr) evconnlistener_free(m_listener);
    m_listener = nullptr;
    m_listenFd = -1;
  });
}

void TcpPeer::Listen() {
  // The error travels back as a string so that the exception is thrown on the caller's thread, not
  // on the loop's.
  std::string error;
  RunAndWait([&] {
    if (m_listener == nullptr) error = OpenListener();
  });
  if (!error.empty()) throw std::runtime_error(error);  // the destructor stops the thread
}

void TcpPeer::StallAccepting(bool stall) {
  RunAndWait([this, stall] {
    m_stalled = stall;
    // Without a listener only the flag is set, and OpenListener acts on it later.
    if (m_listener == nullptr) return;
    if (stall) {
      evconnlistener_disable(m_listener);
    } else {
      evconnlistener_enable(m_listener);
    }
  });
}

bool TcpPeer::WaitQueuedConnection(std::chrono::milliseconds limit) const {
  // A listening socket polls readable when a finished handshake waits to be accepted. It stays so
  // only while accepting is stalled, as the loop would otherwise take the connection.
  pollfd fd{m_listenFd, POLLIN, 0};
  return m_listenFd >= 0 && poll(&fd, 1, static_cast<int>(limit.count())) == 1;
}

size_t TcpPeer::Accepted() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  // OnAccept adds an entry for each connection even when bytes are not recorded, so the size is
  // the number accepted so far, closed ones included.
  return m_received.size();
}

size_t TcpPeer::Closed() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_closed;
}

bool TcpPeer::IsOpen(size_t connection) const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return connection < m_open.size() && m_open[connection];
}

std::string TcpPeer::BytesFrom(size_t connection) const {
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
  // Sending to an unknown or closed connection does nothing, so a caller need not check first.
  if (connection >= m_connections.size() || m_connections[connection]->bev == nullptr) return;
  bufferevent_write(m_connections[connection]->bev, bytes.data(), bytes.size());
}

void TcpPeer::CloseInLoop(size_t connection) {
  if (connection >= m_connections.size() || m_connections[connection]->bev == nullptr) return;
  Connection &c = *m_connections[connection];
  // Flush what was queued before closing, as a front would: the bufferevent
  // is going away, so the peer writes what is left itself (without SIGPIPE
  // when the client has gone).
  evbuffer *output = bufferevent_get_output(c.bev);
  const size_t queued = evbuffer_get_length(output);
  if (queued > 0) {
    // send needs one contiguous block; evbuffer_pullup with -1 joins the whole buffer into one.
    send(bufferevent_getfd(c.bev), evbuffer_pullup(output, -1), queued, MSG_NOSIGNAL);
  }
  bufferevent_free(c.bev);
  // The null marks the connection closed: a second call returns at the top, so m_closed counts it
  // once.
  c.bev = nullptr;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_open[connection] = false;
    ++m_closed;
    m_changed.notify_all();
  }
  // Called after the lock is released, because an override may call Accepted or IsOpen, which take
  // the same mutex.
  OnClosed(connection);
}

// Reads m_connections without a lock, so it must run on the loop thread.
size_t TcpPeer::PendingOutput(size_t connection) const {
  if (connection >= m_connections.size() || m_connections[connection]->bev == nullptr) return 0;
  return evbuffer_get_length(bufferevent_get_output(m_connections[connection]->bev));
}

void TcpPeer::StopReading(size_t connection) {
  if (connection < m_connections.size() && m_connections[connection]->bev != nullptr) {
    // With reading off, the kernel's receive buffer fills and TCP then holds the client back.
    bufferevent_disable(m_connections[connection]->bev, EV_READ);
  }
}

void TcpPeer::ShrinkReceiveBuffers(int bytes) {
  RunAndWait([&] { setsockopt(m_listenFd, SOL_SOCKET, SO_RCVBUF, &bytes, sizeof bytes); });
}

void TcpPeer::NotifyChanged() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_changed.notify_all();
}

bool TcpPeer::WaitFor(const std::function<bool()> &pred, std::chrono::milliseconds timeout) const {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  // The predicate runs without the mutex, because it may call Accepted or BytesFrom, which lock
  // it. It is tested before the deadline, so a time-out of 0 still tests it once.
  while (!pred()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::unique_lock<std::mutex> lock(m_mutex);
    // A change made between the test and this wait sends its notification too early to be heard;
    // the 5 ms limit makes the loop look again anyway.
    m_changed.wait_for(lock, std::chrono::milliseconds(5));
  }
  return true;
}

// The hooks run on the loop thread, so an override that blocks holds up every connection of this
// peer.
void TcpPeer::OnAccepted(size_t) {}

void TcpPeer::OnBytes(size_t, const char *, size_t) {}

void TcpPeer::OnClosed(size_t) {}

void TcpPeer::OnAccept(struct evconnlistener *, int fd, struct sockaddr *, int, void *arg) {
  auto *peer = static_cast<TcpPeer *>(arg);
  // Allocated on its own so that its address, which the callbacks receive as their argument, stays
  // the same when m_connections grows.
  auto c = std::make_unique<Connection>();
  c->peer = peer;
  // The index is the size before the push. m_connections, m_received and m_open each gain one
  // entry here, so it fits all three.
  c->index = peer->m_connections.size();
  c->bev = bufferevent_socket_new(peer->m_thread.loop()->event_base(), fd, BEV_OPT_CLOSE_ON_FREE);
  bufferevent_setcb(c->bev, &TcpPeer::OnRead, nullptr, &TcpPeer::OnEvent, c.get());
  bufferevent_enable(c->bev, EV_READ | EV_WRITE);
  peer->m_connections.push_back(std::move(c));
  {
    std::lock_guard<std::mutex> lock(peer->m_mutex);
    peer->m_received.emplace_back();
    peer->m_open.push_back(true);
    peer->m_changed.notify_all();
  }
  // Called last, when the entries exist, so an override can already send on the connection or
  // close it.
  peer->OnAccepted(peer->m_connections.size() - 1);
}

void TcpPeer::OnRead(struct bufferevent *bev, void *arg) {
  auto *c = static_cast<Connection *>(arg);
  evbuffer *input = bufferevent_get_input(bev);
  std::string bytes(evbuffer_get_length(input), '\0');
  // Input is drained whether or not it is recorded; otherwise it would pile up in the bufferevent.
  evbuffer_remove(input, bytes.data(), bytes.size());
  if (c->peer->m_record) {
    std::lock_guard<std::mutex> lock(c->peer->m_mutex);
    c->peer->m_received[c->index] += bytes;
    c->peer->m_changed.notify_all();
  }
  c->peer->OnBytes(c->index, bytes.data(), bytes.size());
}

void TcpPeer::OnEvent(struct bufferevent *, short what, void *arg) {
  auto *c = static_cast<Connection *>(arg);
  // `c` outlives this call: CloseInLoop frees the bufferevent, but the Connection stays in
  // m_connections.
  if (what & (BEV_EVENT_EOF | BEV_EVENT_ERROR)) c->peer->CloseInLoop(c->index);
}

}  // namespace peers
