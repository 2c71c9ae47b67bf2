#include "FramePeer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>

#include "EchoPackageHeader.h"
#include "FrameBytes.h"
#include "QuoteFrameHeader.h"

namespace peers {

FramePeer::FramePeer(Protocol protocol) : m_protocol(protocol) {
  m_listenFd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (m_listenFd < 0 || bind(m_listenFd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0 ||
      listen(m_listenFd, 16) != 0 || pipe2(m_wakeFds, O_CLOEXEC | O_NONBLOCK) != 0) {
    throw std::runtime_error("FramePeer: cannot listen");
  }
  socklen_t len = sizeof addr;
  getsockname(m_listenFd, reinterpret_cast<sockaddr *>(&addr), &len);
  m_port = ntohs(addr.sin_port);
  m_thread = std::thread(&FramePeer::Serve, this);
}

FramePeer::~FramePeer() {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_stop = true;
  }
  char c = 0;
  (void)!write(m_wakeFds[1], &c, 1);
  m_thread.join();
  if (m_clientFd >= 0) close(m_clientFd);
  close(m_listenFd);
  close(m_wakeFds[0]);
  close(m_wakeFds[1]);
}

std::string FramePeer::Address() const { return "tcp://127.0.0.1:" + std::to_string(m_port); }

void FramePeer::SetAnswerPings(bool answer) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_answerPings = answer;
}

void FramePeer::SetPongDelay(std::chrono::milliseconds delay) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_pongDelay = delay;
}

void FramePeer::SetAuthReply(std::string body) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_authReply = std::move(body);
}

void FramePeer::SetEchoRequests(bool echo) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_echoRequests = echo;
}

std::string FramePeer::Frame(int type, int code, const std::string &body, int requestId) const {
  std::string out;
  switch (m_protocol) {
    case Protocol::kTrade:
      QX::AppendEchoFrame(out, QX::kTradeMagic, QX::kTradeVersionWord, type, code, body.data(),
                          static_cast<int>(body.size()), requestId);
      break;
    case Protocol::kMonitor:
      QX::AppendEchoFrame(out, QX::kMonitorMagic, QX::kMonitorVersionWord, type, code, body.data(),
                          static_cast<int>(body.size()), requestId);
      break;
    case Protocol::kQuote:
      QX::AppendQuoteFrame(out, static_cast<uint32_t>(type), body.data(), static_cast<int>(body.size()),
                           static_cast<uint32_t>(requestId));
      break;
  }
  return out;
}

bool FramePeer::SendRaw(const std::string &bytes) {
  std::lock_guard<std::mutex> lock(m_mutex);
  if (m_clientFd < 0) return false;
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = send(m_clientFd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

bool FramePeer::SendFrame(int type, int code, const std::string &body, int requestId) {
  return SendRaw(Frame(type, code, body, requestId));
}

void FramePeer::CloseClient() {
  std::lock_guard<std::mutex> lock(m_mutex);
  if (m_clientFd >= 0) shutdown(m_clientFd, SHUT_RDWR);
}

std::vector<RecordedFrame> FramePeer::Frames() {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_frames;
}

int FramePeer::Connections() {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_connections;
}

int FramePeer::CountType(int type) {
  std::lock_guard<std::mutex> lock(m_mutex);
  int n = 0;
  for (const RecordedFrame &f : m_frames) n += f.type == type ? 1 : 0;
  return n;
}

bool FramePeer::WaitFrames(const std::function<bool(const std::vector<RecordedFrame> &)> &pred,
                           std::chrono::milliseconds limit) {
  std::unique_lock<std::mutex> lock(m_mutex);
  return m_changed.wait_for(lock, limit, [&] { return pred(m_frames); });
}

bool FramePeer::WaitConnections(int count, std::chrono::milliseconds limit) {
  std::unique_lock<std::mutex> lock(m_mutex);
  return m_changed.wait_for(lock, limit, [&] { return m_connections >= count; });
}

void FramePeer::Serve() {
  for (;;) {
    int clientFd;
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      if (m_stop) return;
      clientFd = m_clientFd;
    }
    pollfd fds[3] = {{m_listenFd, POLLIN, 0}, {m_wakeFds[0], POLLIN, 0}, {clientFd, POLLIN, 0}};
    poll(fds, clientFd >= 0 ? 3 : 2, 5);
    if (fds[1].revents & POLLIN) {
      char drain[16];
      while (read(m_wakeFds[0], drain, sizeof drain) > 0) {
      }
    }
    if (fds[0].revents & POLLIN) {
      int fd = accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
      if (fd >= 0) {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_clientFd >= 0) close(m_clientFd);
        m_clientFd = fd;
        m_input.clear();
        m_duePongs.clear();
        ++m_connections;
        m_changed.notify_all();
        continue;
      }
    }
    if (clientFd >= 0 && (fds[2].revents & (POLLIN | POLLHUP | POLLERR))) {
      char buffer[65536];
      ssize_t n = recv(clientFd, buffer, sizeof buffer, 0);
      if (n <= 0) {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_clientFd == clientFd) {
          close(m_clientFd);
          m_clientFd = -1;
        }
      } else {
        OnBytes(buffer, static_cast<size_t>(n));
      }
    }
    SendDuePongs();
  }
}

void FramePeer::OnBytes(const char *data, size_t len) {
  m_input.append(data, len);
  for (;;) {
    RecordedFrame frame;
    const auto *raw = reinterpret_cast<const unsigned char *>(m_input.data());
    size_t headerSize, frameSize;
    if (m_protocol == Protocol::kQuote) {
      headerSize = QX::kQuoteHeaderSize;
      if (m_input.size() < headerSize) return;
      QX::QuoteFrameHeader h = QX::ReadQuoteHeader(raw);
      frameSize = h.totalLength;
      frame.type = static_cast<int>(h.type);
      frame.requestId = static_cast<int>(h.sequence);
    } else {
      headerSize = QX::kEchoHeaderSize;
      if (m_input.size() < headerSize) return;
      QX::EchoPackageHeader h = QX::ReadEchoHeader(raw);
      frameSize = headerSize + h.bodyLength;
      frame.type = h.type;
      frame.code = h.code;
      frame.requestId = h.requestId;
    }
    if (frameSize < headerSize || m_input.size() < frameSize) return;
    frame.header = m_input.substr(0, headerSize);
    frame.body = m_input.substr(headerSize, frameSize - headerSize);
    m_input.erase(0, frameSize);
    OnFrame(std::move(frame));
  }
}

void FramePeer::OnFrame(RecordedFrame frame) {
  int type = frame.type;
  std::string authReply, echo;
  bool pong = false;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_frames.push_back(std::move(frame));
    m_changed.notify_all();
    bool ping = m_protocol == Protocol::kQuote ? type == 12 : type == 10000;
    if (ping && m_answerPings) {
      if (m_pongDelay.count() > 0) {
        m_duePongs.push_back(std::chrono::steady_clock::now() + m_pongDelay);
      } else {
        pong = true;
      }
    }
    if (m_protocol == Protocol::kQuote && type == 10) authReply = m_authReply;
    bool auth = m_protocol == Protocol::kQuote && type == 10;
    if (m_echoRequests && !ping && !auth) echo = Frame(type, 0, m_frames.back().body, m_frames.back().requestId);
  }
  if (!echo.empty()) SendRaw(echo);
  if (pong) SendFrame(m_protocol == Protocol::kQuote ? 13 : 10001, 0, "pong", 0);
  if (!authReply.empty()) SendFrame(11, 0, authReply, 0);
}

void FramePeer::SendDuePongs() {
  int due = 0;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto now = std::chrono::steady_clock::now();
    while (!m_duePongs.empty() && m_duePongs.front() <= now) {
      m_duePongs.erase(m_duePongs.begin());
      ++due;
    }
  }
  for (int i = 0; i < due; ++i) SendFrame(m_protocol == Protocol::kQuote ? 13 : 10001, 0, "pong", 0);
}

}  // namespace peers
