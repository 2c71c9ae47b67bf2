// FramePeer: the trade push server, the monitor server and the quote server
// as the client tests meet them, on 127.0.0.1 with an ephemeral port.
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
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace peers {

enum class Protocol { kTrade, kMonitor, kQuote };

struct RecordedFrame {
  int type = 0;
  int code = 0;
  int requestId = 0;
  std::string header;  // the raw header bytes
  std::string body;
};

class FramePeer {
 public:
  explicit FramePeer(Protocol protocol);
  ~FramePeer();
  FramePeer(const FramePeer &) = delete;
  FramePeer &operator=(const FramePeer &) = delete;

  int Port() const { return m_port; }
  std::string Address() const;  // "tcp://127.0.0.1:<port>"

  // Heartbeat replies: answered at once by default.
  void SetAnswerPings(bool answer);
  void SetPongDelay(std::chrono::milliseconds delay);
  // The quote link's reply 11 to an authentication (default {"Code":0}).
  void SetAuthReply(std::string body);
  // Echo every frame that is not a heartbeat or an authentication back to
  // the client (off by default).
  void SetEchoRequests(bool echo);

  // A whole frame of the peer's protocol (checksum, lengths filled in).
  std::string Frame(int type, int code, const std::string &body, int requestId) const;
  // Writes bytes to the current connection; false without one.
  bool SendRaw(const std::string &bytes);
  bool SendFrame(int type, int code, const std::string &body, int requestId);
  // Closes the current connection (the client sees end of file).
  void CloseClient();

  // Frames received so far, in order, and the number of connections accepted.
  std::vector<RecordedFrame> Frames();
  int Connections();
  // Waits (bounded) until `pred` holds over the recorded frames.
  bool WaitFrames(const std::function<bool(const std::vector<RecordedFrame> &)> &pred,
                  std::chrono::milliseconds limit = std::chrono::seconds(10));
  bool WaitConnections(int count, std::chrono::milliseconds limit = std::chrono::seconds(10));
  // Frames of one type received so far.
  int CountType(int type);

 private:
  void Serve();
  void OnBytes(const char *data, size_t len);
  void OnFrame(RecordedFrame frame);
  void SendDuePongs();

  Protocol m_protocol;
  int m_listenFd = -1;
  int m_port = 0;
  int m_wakeFds[2] = {-1, -1};

  std::mutex m_mutex;
  std::condition_variable m_changed;
  int m_clientFd = -1;
  int m_connections = 0;
  bool m_stop = false;
  bool m_answerPings = true;
  bool m_echoRequests = false;
  std::chrono::milliseconds m_pongDelay{0};
  std::string m_authReply = "{\"Code\":0}";
  std::vector<RecordedFrame> m_frames;
  std::vector<std::chrono::steady_clock::time_point> m_duePongs;
  std::string m_input;  // bytes of the current connection not yet framed

  std::thread m_thread;
};

}  // namespace peers
