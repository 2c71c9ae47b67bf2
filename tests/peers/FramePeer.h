// FramePeer: the trade push server, the monitor server and the quote server
// as the client tests meet them: a TcpPeer that speaks one framed protocol.
//
// One peer serves one client connection at a time (a new connection replaces
// the old one). It answers heartbeats by itself (10000 -> 10001 on the
// trade and monitor links, 12 -> 13 on the quote link) unless told to
// withhold or delay them, answers the quote authentication with a reply that
// tests choose, records every frame that arrives, and sends whatever a test
// asks for: whole frames, raw bytes (several frames in one write, half
// frames), or closes the connection.
//
// Threads: the peer runs its own thread; every method may be called from the
// test thread.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "peers/TcpPeer.h"

namespace peers {

enum class Protocol { kTrade, kMonitor, kQuote };

struct RecordedFrame {
  int type = 0;
  int code = 0;
  int requestId = 0;
  std::string header;  // the raw header bytes
  std::string body;
};

// The trade link's heartbeat, byte for byte as the clients send it.
extern const std::string kTradeHeartbeat;

// A whole frame of `protocol` (checksum, lengths filled in).
std::string EncodeFrame(Protocol protocol, int type, int code, const std::string &body, int requestId);

enum class CutResult {
  kFrame,     // *frame holds the first frame, which left `input`
  kNeedMore,  // no whole frame yet
  kBroken,    // the input does not begin with a frame of the protocol
};
// Takes the first whole frame of `protocol` off the front of `input`. A
// trade or monitor frame with a wrong checksum is still a frame (the caller
// decides); a wrong magic, header length or version, or a quote frame longer
// than the clients' limit, is kBroken.
CutResult CutFrame(Protocol protocol, std::string &input, RecordedFrame *frame);

class FramePeer final : public TcpPeer {
 public:
  explicit FramePeer(Protocol protocol, int backlog = 16);
  ~FramePeer() override;

  // Heartbeat replies: answered at once by default.
  void SetAnswerPings(bool answer);
  void SetPongDelay(std::chrono::milliseconds delay);
  // The quote link's reply 11 to an authentication (default {"Code":0}).
  void SetAuthReply(std::string body);
  // Echo every frame that is not a heartbeat or an authentication back to
  // the client (off by default).
  void SetEchoRequests(bool echo);

  std::string Frame(int type, int code, const std::string &body, int requestId) const {
    return EncodeFrame(m_protocol, type, code, body, requestId);
  }
  // Writes bytes to the current connection; false without one.
  using TcpPeer::SendRaw;
  bool SendRaw(const std::string &bytes);
  bool SendFrame(int type, int code, const std::string &body, int requestId);
  // Closes the current connection (the client sees end of file).
  void CloseClient();

  // Frames received so far, in order.
  std::vector<RecordedFrame> Frames();
  // Waits (bounded) until `pred` holds over the recorded frames.
  bool WaitFrames(const std::function<bool(const std::vector<RecordedFrame> &)> &pred,
                  std::chrono::milliseconds limit = kDefaultWait);
  // Waits (bounded) until the peer serves its `count`-th connection.
  bool WaitConnections(size_t count, std::chrono::milliseconds limit = kDefaultWait);
  // Frames of one type received so far.
  int CountType(int type);

 private:
  void OnAccepted(size_t connection) override;
  void OnBytes(size_t connection, const char *data, size_t n) override;
  void OnFrame(size_t connection, RecordedFrame frame);
  void SendPongLater(size_t connection, std::chrono::milliseconds delay);
  static void OnPongDue(int fd, short what, void *arg);

  struct DuePong {
    FramePeer *peer;
    size_t connection;
  };

  const Protocol m_protocol;
  static constexpr size_t kNone = static_cast<size_t>(-1);

  std::mutex m_mutex;
  std::condition_variable m_changed;
  size_t m_current = kNone;  // the connection served
  bool m_answerPings = true;
  bool m_echoRequests = false;
  std::chrono::milliseconds m_pongDelay{0};
  std::string m_authReply = "{\"Code\":0}";
  std::vector<RecordedFrame> m_frames;
  // Peer thread only:
  std::string m_input;  // bytes of the current connection not yet framed
  std::vector<std::unique_ptr<DuePong>> m_duePongs;
};

}  // namespace peers
