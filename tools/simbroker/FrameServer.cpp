#include "FrameServer.h"

#include <utility>

#include "EchoPackageHeader.h"

namespace simbroker {
namespace {

// Quote frames carry no checksum.
bool IntactBody(peers::Protocol protocol, const peers::RecordedFrame &frame) {
  if (protocol == peers::Protocol::kQuote) return true;
  const QX::EchoPackageHeader header =
      QX::ReadEchoHeader(reinterpret_cast<const unsigned char *>(frame.header.data()));
  return header.checksum == QX::EchoChecksum(frame.body.data(), frame.body.size());
}

}  // namespace

FrameServer::FrameServer(peers::Protocol protocol, int port)
    : TcpPeer(64, static_cast<uint16_t>(port), false), m_protocol(protocol) {}

FrameServer::~FrameServer() { Shutdown(); }

void FrameServer::Send(size_t connection, int type, int code, const std::string &body, int requestId) {
  if (m_input.count(connection) == 0) return;
  if (PendingOutput(connection) > kMaxBacklog) {
    CloseInLoop(connection);
    return;
  }
  SendInLoop(connection, peers::EncodeFrame(m_protocol, type, code, body, requestId));
}

void FrameServer::Inject(const std::string &bytes) {
  // A number no accepted connection will have, so sends to it go nowhere.
  const size_t connection = static_cast<size_t>(-2);
  RunAndWait([&] {
    m_input[connection].clear();
    OnBytes(connection, bytes.data(), bytes.size());
    m_input.erase(connection);
    OnGone(connection);
  });
}

void FrameServer::Post(std::function<void()> f) { Loop()->QueueInLoop(std::move(f)); }

void FrameServer::OnAccepted(size_t connection) { m_input[connection]; }

void FrameServer::OnBytes(size_t connection, const char *data, size_t n) {
  auto it = m_input.find(connection);
  if (it == m_input.end()) return;
  it->second.append(data, n);
  for (;;) {
    peers::RecordedFrame frame;
    switch (peers::CutFrame(m_protocol, it->second, &frame)) {
      case peers::CutResult::kNeedMore:
        return;
      case peers::CutResult::kBroken:
        CloseInLoop(connection);
        return;
      case peers::CutResult::kFrame:
        if (!IntactBody(m_protocol, frame)) break;
        OnFrame(connection, frame);
        // The handler may have dropped the connection.
        it = m_input.find(connection);
        if (it == m_input.end()) return;
        break;
    }
  }
}

// OnGone runs as a task of its own, so that a Send that drops a slow client
// never changes the derived server's records under its feet.
void FrameServer::OnClosed(size_t connection) {
  if (m_input.erase(connection) != 0) Loop()->QueueInLoop([this, connection] { OnGone(connection); });
}

}  // namespace simbroker
