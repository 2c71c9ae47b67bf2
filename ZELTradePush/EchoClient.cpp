#include "EchoClient.h"

#include <poll.h>
#include <sys/socket.h>

#include <asio/co_spawn.hpp>
#include <asio/experimental/as_tuple.hpp>
#include <asio/experimental/awaitable_operators.hpp>
#include <asio/post.hpp>
#include <asio/use_awaitable.hpp>
#include <cerrno>
#include <variant>
#include <vector>

#include "ClientKernel.h"
#include "PushTiming.h"
#include "PushTrace.h"

using namespace asio::experimental::awaitable_operators;

namespace {

// Completion token that hands errors back as values instead of throwing.
constexpr auto kNoThrow = asio::experimental::as_tuple(asio::use_awaitable);

// The most one receive takes from the socket.
constexpr size_t kReceiveChunk = 65552;

}  // namespace

void CEchoClient::EndEvent::Set() {
  port::MutexLock lock(m_mutex);
  m_set = true;
  m_cv.NotifyAll();
}

bool CEchoClient::EndEvent::WaitFor(std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  port::MutexLock lock(m_mutex);
  while (!m_set && m_cv.WaitUntil(m_mutex, deadline)) {
  }
  return m_set;
}

CEchoClient::CEchoClient(IEventListener *listener, IReadWriter *readWriter)
    : m_listener(listener),
      m_readWriter(readWriter),
      m_resolver(CClientKernel::GetInstance().Scheduler()),
      m_socket(CClientKernel::GetInstance().Scheduler()),
      m_readTimer(CClientKernel::GetInstance().Scheduler()),
      m_heartbeatTimer(CClientKernel::GetInstance().Scheduler()) {}

void CEchoClient::Connect(const std::string &host, uint16_t port) {
  {
    port::MutexLock lock(m_mutex);
    m_state = LinkState::kConnecting;
  }
  m_host = host;
  m_port = port;
  auto self = shared_from_this();
  asio::io_context &scheduler = CClientKernel::GetInstance().Scheduler();
  asio::co_spawn(scheduler, ReadCoroutine(), [self](std::exception_ptr) { self->m_readEnded.Set(); });
  asio::co_spawn(scheduler, HeartbeatCoroutine(), [self](std::exception_ptr) { self->m_heartbeatEnded.Set(); });
}

LinkState CEchoClient::State() {
  port::MutexLock lock(m_mutex);
  return m_state;
}

bool CEchoClient::Send(IPackage &package) {
  std::string bytes;
  if (!m_readWriter->Write(package, bytes)) return false;
  port::MutexLock lock(m_mutex);
  if (m_fd < 0) return false;
  return WriteLocked(bytes);
}

bool CEchoClient::WriteLocked(const std::string &bytes) {
  // The descriptor is non-blocking (Asio made it so); a full send buffer is
  // waited out for at most the connect wait, so a server that stops reading
  // cannot hold a caller or the scheduler thread for ever.
  auto deadline = std::chrono::steady_clock::now() + PushTiming::ConnectWait();
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::send(m_fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n > 0) {
      done += static_cast<size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) break;
      pollfd pfd{m_fd, POLLOUT, 0};
      poll(&pfd, 1, static_cast<int>(left.count()));
      continue;
    }
    break;
  }
  if (done == bytes.size()) return true;
  // A frame cut short would make the server read everything after it out of
  // step; end the link so that the read coroutine reconnects.
  if (done > 0) ::shutdown(m_fd, SHUT_RDWR);
  return false;
}

template <typename Call>
bool CEchoClient::Notify(Call call) {
  port::MutexLock lock(m_ownerMutex);
  if (m_stop) return false;
  call(*m_listener);
  return true;
}

void CEchoClient::CloseSocket() {
  port::MutexLock lock(m_mutex);
  asio::error_code ignored;
  m_socket.close(ignored);
  m_fd = -1;
}

void CEchoClient::CancelAll() {
  m_resolver.cancel();
  m_readTimer.cancel();
  m_heartbeatTimer.cancel();
  CloseSocket();
}

void CEchoClient::Stop() {
  {
    port::MutexLock lock(m_ownerMutex);
    m_stop = true;
  }
  asio::post(CClientKernel::GetInstance().Scheduler(), [self = shared_from_this()] { self->CancelAll(); });
  // The coroutines no longer reach the owner; these waits only let them
  // finish with the socket before the caller goes on.
  if (!m_readEnded.WaitFor(std::chrono::milliseconds(5000))) PushTrace("read coroutine still running after 5 s");
  if (!m_heartbeatEnded.WaitFor(std::chrono::milliseconds(5000))) {
    PushTrace("heartbeat coroutine still running after 5 s");
  }
}

asio::awaitable<void> CEchoClient::ReadCoroutine() {
  while (!m_stop) {
    int reason = co_await Attempt();
    if (m_stop) break;
    CloseSocket();
    {
      port::MutexLock lock(m_mutex);
      m_state = LinkState::kConnecting;
    }
    Notify([&](IEventListener &l) { l.OnDisconnected(0, reason); });
    // Every kind of failed attempt pauses, so an unknown host or a refusing
    // server is not hammered in a tight loop.
    if (m_stop) break;
    m_readTimer.expires_after(PushTiming::RetryPause());
    co_await m_readTimer.async_wait(kNoThrow);
  }
  PushTrace("kill read   ..");
}

asio::awaitable<int> CEchoClient::Attempt() {
  auto [lookupError, results] = co_await m_resolver.async_resolve(asio::ip::tcp::v4(), m_host, "", kNoThrow);
  if (m_stop) co_return 0;
  if (lookupError || results.empty()) {
    Notify([](IEventListener &l) { l.OnError(0, 1); });
    co_return kReasonNoHost;
  }
  asio::ip::address_v4 ip = results.begin()->endpoint().address().to_v4();
  std::string address = ip.to_string();
  PushTrace("DNS {} ({})", m_host, address);
  asio::ip::tcp::endpoint endpoint(ip, m_port);
  asio::error_code openError;
  {
    port::MutexLock lock(m_mutex);
    m_socket.open(asio::ip::tcp::v4(), openError);
    if (!openError) m_fd = m_socket.native_handle();
  }
  if (openError) {
    Notify([](IEventListener &l) { l.OnError(0, 2); });
    co_return kReasonNoHost;
  }

  PushTrace("tb_socket_connect  ({})", address);
  m_readTimer.expires_after(PushTiming::ConnectWait());
  auto connected = co_await (m_socket.async_connect(endpoint, kNoThrow) || m_readTimer.async_wait(kNoThrow));
  if (m_stop) co_return 0;
  if (connected.index() == 1) {
    PushTrace("tb_socket_connect==0  ({})", address);
    co_return kReasonLinkFailed;
  }
  if (std::get<0>(std::get<0>(connected))) {
    PushTrace("tb_socket_connect<0  ({})", address);
    co_return kReasonLinkFailed;
  }
  PushTrace("tb_socket_connect>0  ({})", address);
  {
    port::MutexLock lock(m_mutex);
    m_state = LinkState::kConnected;
  }
  // Wakes the heartbeat coroutine: the first heartbeat goes out at once.
  m_heartbeatTimer.cancel();
  Notify([](IEventListener &l) { l.OnConnected(0); });
  co_return co_await Receive(address);
}

asio::awaitable<int> CEchoClient::Receive(const std::string &address) {
  // Bytes received and not yet decoded. It never holds more than one
  // unfinished frame plus one receive: a buffer that does not start with a
  // frame ends the link.
  std::string buffer;
  std::vector<char> chunk(kReceiveChunk);
  CEchoPackage package;
  for (;;) {
    PushTrace("tb_socket_recv  ({})", address);
    m_readTimer.expires_after(PushTiming::Silence());
    auto received = co_await (m_socket.async_read_some(asio::buffer(chunk), kNoThrow) ||
                              m_readTimer.async_wait(kNoThrow));
    if (m_stop) co_return 0;
    if (received.index() == 1) {
      PushTrace("tb_socket_wait  ({})", address);
      Notify([](IEventListener &l) { l.OnTimeout(0); });
      co_return kReasonSilence;
    }
    auto [receiveError, count] = std::get<0>(received);
    if (receiveError) {
      // The server closed the link, or the receive failed.
      Notify([](IEventListener &l) { l.OnError(0, 3); });
      co_return kReasonLinkFailed;
    }
    buffer.append(chunk.data(), count);
    bool badFrame = false;
    bool running = Notify([&](IEventListener &l) {
      for (;;) {
        DecodeResult result = m_readWriter->Read(buffer, package);
        if (result == DecodeResult::kDropped) continue;
        if (result == DecodeResult::kBadMagic) badFrame = true;
        if (result != DecodeResult::kDecoded) return;
        if (!l.OnReceive(0, &package)) {
          l.OnError(0, 2);
          return;
        }
      }
    });
    if (!running) co_return 0;
    if (badFrame) {
      Notify([](IEventListener &l) { l.OnError(0, 3); });
      co_return kReasonBadFrame;
    }
  }
}

asio::awaitable<void> CEchoClient::HeartbeatCoroutine() {
  PushTrace("tb_heartbeat_co_coroutine_echo starting");
  const std::string &heartbeat = CClientKernel::GetInstance().Heartbeat();
  while (!m_stop) {
    {
      port::MutexLock lock(m_mutex);
      if (m_fd >= 0 && m_state == LinkState::kConnected) WriteLocked(heartbeat);
    }
    // Ends after the interval, or early when a link comes up (or on stop).
    m_heartbeatTimer.expires_after(PushTiming::Heartbeat());
    co_await m_heartbeatTimer.async_wait(kNoThrow);
  }
  PushTrace("kill heartbeat   ..");
}
