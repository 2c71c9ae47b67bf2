#include "peers/StallPeers.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace peers {

StalledListener::StalledListener() : TcpPeer(0) {
  // With a backlog of 0 the kernel queues one finished handshake; the filler
  // takes that place, and the SYNs of later connects are dropped.
  StallAccepting(true);
  Listen();
  m_fillerFd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = htons(Port());
  if (connect(m_fillerFd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0) {
    throw std::runtime_error("StalledListener: filler did not connect");
  }
}

StalledListener::~StalledListener() {
  Shutdown();
  close(m_fillerFd);
}

DeafPeer::DeafPeer(std::string keepAlive) : m_keepAlive(std::move(keepAlive)) {
  // Small buffers, so a client that is not read from fills them quickly;
  // accepted connections take the listener's size.
  ShrinkReceiveBuffers(4096);
  RunAndWait([this] {
    m_timer = Loop()->RunEvery(std::chrono::milliseconds(100), [this] {
      for (size_t c = 0; c < Accepted(); ++c) SendInLoop(c, m_keepAlive);
    });
  });
  Listen();
}

DeafPeer::~DeafPeer() {
  RunAndWait([this] {
    if (m_timer) m_timer->Cancel();
    m_timer.reset();
  });
  Shutdown();
}

void DeafPeer::OnAccepted(size_t connection) { StopReading(connection); }

}  // namespace peers
