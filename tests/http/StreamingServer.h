// A raw HTTP/1.1 server for the clients' reply limits: it writes a body of
// any size, announced or chunked, for as long as the client reads it.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>

// A server on 127.0.0.1 that answers one request with a status line, a header
// announcing `announced` body bytes (chunked when negative) and then streams
// up to `streamed` bytes of body for as long as the client reads them: `lead`,
// then `fill` characters.
class StreamingServer {
 public:
  StreamingServer(long long announced, size_t streamed, std::string lead = "", char fill = 'x')
      : m_announced(announced), m_streamed(streamed), m_lead(std::move(lead)), m_fill(fill) {
    m_listenFd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    if (bind(m_listenFd, reinterpret_cast<sockaddr *>(&address), length) != 0 || listen(m_listenFd, 1) != 0 ||
        getsockname(m_listenFd, reinterpret_cast<sockaddr *>(&address), &length) != 0)
      throw std::runtime_error("cannot listen");
    m_port = ntohs(address.sin_port);
    m_thread = std::thread([this] { Serve(); });
  }
  ~StreamingServer() {
    if (m_thread.joinable()) m_thread.join();
    close(m_listenFd);
  }
  // The server answers whatever path is asked.
  std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(m_port); }
  std::string Url() const { return BaseUrl() + "/v1/user/exchange/contract"; }
  // Body bytes the socket took before the client went away; waits for the
  // server to end.
  size_t Sent() {
    if (m_thread.joinable()) m_thread.join();
    return m_sent;
  }

 private:
  void Serve() {
    pollfd waiting{m_listenFd, POLLIN, 0};
    if (poll(&waiting, 1, 10000) != 1) return;
    const int fd = accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) return;
    char request[4096];
    (void)recv(fd, request, sizeof(request), 0);  // the client's head: its content does not matter
    std::string head = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n";
    head += m_announced < 0 ? "Transfer-Encoding: chunked\r\n\r\n"
                            : "Content-Length: " + std::to_string(m_announced) + "\r\n\r\n";
    bool open = WriteAll(fd, head);
    const std::string block(64 * 1024, m_fill);
    while (open && m_sent < m_streamed) {
      const size_t n = std::min(block.size(), m_streamed - m_sent);
      std::string piece = block.substr(0, n);
      if (m_sent < m_lead.size()) piece.replace(0, std::min(n, m_lead.size() - m_sent), m_lead, m_sent, n);
      if (m_announced < 0) {
        char size[32];
        snprintf(size, sizeof(size), "%zx\r\n", n);
        piece = size + piece + "\r\n";
      }
      open = WriteAll(fd, piece);
      if (open) m_sent += n;
    }
    if (open && m_announced < 0) WriteAll(fd, "0\r\n\r\n");
    close(fd);
  }
  static bool WriteAll(int fd, const std::string &bytes) {
    for (size_t done = 0; done < bytes.size();) {
      const ssize_t n = send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
      if (n <= 0) return false;
      done += static_cast<size_t>(n);
    }
    return true;
  }

  const long long m_announced;
  const size_t m_streamed;
  const std::string m_lead;
  const char m_fill;
  int m_listenFd = -1;
  uint16_t m_port = 0;
  size_t m_sent = 0;
  std::thread m_thread;
};
