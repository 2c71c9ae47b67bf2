// FrameServer: the base of the broker's framed TCP servers (quote server,
// trade push server). Unlike the test peers it serves any number of clients
// at once, keeps nothing of the traffic, closes a connection whose bytes are
// not frames of its protocol, and drops a client that stops reading.
//
// Threads: everything below runs on the server's own thread; Post hands work
// to it from any other thread.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "peers/FramePeer.h"
#include "peers/TcpPeer.h"

namespace simbroker {

class FrameServer : public peers::TcpPeer {
 public:
  // Does not listen yet: the derived server calls Listen in its constructor,
  // once its members are built; Listen throws std::runtime_error when the
  // port cannot be bound (0: ephemeral).
  FrameServer(peers::Protocol protocol, int port);
  ~FrameServer() override;

  // Plays a whole connection that the network never saw: it sends `bytes`
  // and ends; what the server answers goes nowhere. For the fuzz targets.
  void Inject(const std::string &bytes);

 protected:
  // A client's whole frame (a trade frame whose checksum does not match is
  // dropped before, as the clients drop one).
  virtual void OnFrame(size_t connection, const peers::RecordedFrame &frame) = 0;
  // The connection ended (either side); its state may go. Runs as a task of
  // its own, never inside Send or OnFrame.
  virtual void OnGone(size_t connection) = 0;

  // Sends one frame; a client with more than kMaxBacklog bytes not yet taken
  // is dropped instead.
  void Send(size_t connection, int type, int code, const std::string &body, int requestId = 0);
  // Queues `f` to run on the server's thread after everything queued before
  // (never at once, even there), so work posted in some order runs in it.
  void Post(std::function<void()> f);
  // Ends the server's thread; derived destructors call it first, so no frame
  // reaches a half-destroyed server.
  using TcpPeer::Shutdown;

  static constexpr size_t kMaxBacklog = 4 * 1024 * 1024;

 private:
  void OnAccepted(size_t connection) override;
  void OnBytes(size_t connection, const char *data, size_t n) override;
  void OnClosed(size_t connection) override;

  const peers::Protocol m_protocol;
  std::map<size_t, std::string> m_input;  // open connections' bytes not yet framed
};

}  // namespace simbroker
