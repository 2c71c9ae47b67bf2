#include "StallPeers.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>
#include <vector>

namespace peers {
namespace {

int ListenLoopback(int backlog, int *port) {
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  // Small buffers, so a client that is not read from fills them quickly.
  int size = 4096;
  setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &size, sizeof size);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (fd < 0 || bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0 || listen(fd, backlog) != 0) {
    throw std::runtime_error("peer: cannot listen");
  }
  socklen_t len = sizeof addr;
  getsockname(fd, reinterpret_cast<sockaddr *>(&addr), &len);
  *port = ntohs(addr.sin_port);
  return fd;
}

}  // namespace

StalledListener::StalledListener() {
  // With a backlog of 0 the kernel queues one finished handshake; the filler
  // takes that place, and the SYNs of later connects are dropped.
  m_listenFd = ListenLoopback(0, &m_port);
  m_fillerFd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = htons(static_cast<uint16_t>(m_port));
  if (connect(m_fillerFd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0) {
    throw std::runtime_error("StalledListener: filler did not connect");
  }
}

StalledListener::~StalledListener() {
  close(m_fillerFd);
  close(m_listenFd);
}

DeafPeer::DeafPeer(std::string keepAlive) : m_keepAlive(std::move(keepAlive)) {
  m_listenFd = ListenLoopback(16, &m_port);
  m_thread = std::thread(&DeafPeer::Serve, this);
}

DeafPeer::~DeafPeer() {
  m_stop = true;
  m_thread.join();
  close(m_listenFd);
}

void DeafPeer::Serve() {
  std::vector<int> clients;
  while (!m_stop) {
    pollfd pfd{m_listenFd, POLLIN, 0};
    if (poll(&pfd, 1, 100) > 0) {
      int fd = accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
      if (fd >= 0) clients.push_back(fd);
    }
    for (int fd : clients) send(fd, m_keepAlive.data(), m_keepAlive.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
  }
  for (int fd : clients) close(fd);
}

}  // namespace peers
