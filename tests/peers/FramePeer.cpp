/*
 * Encodes and cuts frames for three protocols and runs a peer that serves one connection at a
 * time. On the peer thread, received bytes collect in one buffer, CutFrame takes whole frames off
 * its front, and OnFrame records each one, wakes waiting tests and sends the reply that the
 * settings call for. Settings, records and the current connection are shared with test threads
 * under one mutex, while the input buffer and the pending pongs need no lock because they stay on
 * the peer thread.
 */
#include "peers/FramePeer.h"

#include <event2/event.h>

#include "EchoPackageHeader.h"
#include "FrameBytes.h"
#include "QuoteFrameHeader.h"

namespace peers {

// The explicit length is needed because the bytes contain zeros: without it the string would end
// at the first one, after 6 of its 36 bytes.
const std::string kTradeHeartbeat("\x20\x06\x20\x20\x60\x12\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x10\x27\x00\x00"
                                  "\x00\x00\x00\x00\x04\x00\x00\x00\xAF\x01\x42\x04ping",
                                  36);

// The quote protocol has no place for a code, so `code` is dropped there and CutFrame reports it
// as 0.
std::string EncodeFrame(Protocol protocol, int type, int code, const std::string &body, int requestId) {
  std::string out;
  switch (protocol) {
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

// Leaves `input` untouched unless it returns kFrame. `*frame` may already hold the header fields
// on kNeedMore, so use it only after kFrame.
CutResult CutFrame(Protocol protocol, std::string &input, RecordedFrame *frame) {
  const auto *raw = reinterpret_cast<const unsigned char *>(input.data());
  size_t headerSize, frameSize;
  if (protocol == Protocol::kQuote) {
    headerSize = QX::kQuoteHeaderSize;
    if (input.size() < headerSize) return CutResult::kNeedMore;
    const QX::QuoteFrameHeader h = QX::ReadQuoteHeader(raw);
    // The check that totalLength covers the header must come before the subtraction, which would
    // otherwise wrap around for a short length and give a huge body size.
    if (h.headerLength != QX::kQuoteHeaderLength || h.version != QX::kQuoteVersion || h.totalLength < headerSize ||
        h.totalLength - headerSize > QX::kQuoteMaxBody) {
      return CutResult::kBroken;
    }
    // The quote length already includes the header, whereas the trade and monitor length below
    // counts the body alone and needs the header added.
    frameSize = h.totalLength;
    *frame = RecordedFrame{static_cast<int>(h.type), 0, static_cast<int>(h.sequence), {}, {}};
  } else {
    headerSize = QX::kEchoHeaderSize;
    if (input.size() < headerSize) return CutResult::kNeedMore;
    const QX::EchoPackageHeader h = QX::ReadEchoHeader(raw);
    if (h.magic != (protocol == Protocol::kTrade ? QX::kTradeMagic : QX::kMonitorMagic)) return CutResult::kBroken;
    frameSize = headerSize + h.bodyLength;
    *frame = RecordedFrame{h.type, h.code, h.requestId, {}, {}};
  }
  if (input.size() < frameSize) return CutResult::kNeedMore;
  frame->header = input.substr(0, headerSize);
  frame->body = input.substr(headerSize, frameSize - headerSize);
  input.erase(0, frameSize);
  return CutResult::kFrame;
}

FramePeer::FramePeer(Protocol protocol, int backlog) : TcpPeer(backlog), m_protocol(protocol) { Listen(); }

FramePeer::~FramePeer() { Shutdown(); }

void FramePeer::SetAnswerPings(bool answer) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_answerPings = answer;
}

// Read when a ping arrives, so a pong already scheduled keeps its old delay. Zero means the pong
// goes out at once.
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

bool FramePeer::SendRaw(const std::string &bytes) {
  bool sent = false;
  // The lambda writes to locals of this call by reference, so the call has to wait for it to
  // finish before returning.
  RunAndWait([&] {
    size_t current;
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      current = m_current;
    }
    // m_current keeps its value after a connection closes, so having an index is not enough and
    // the connection must also still be open.
    if (current == kNone || !IsOpen(current)) return;
    SendInLoop(current, bytes);
    sent = true;
  });
  return sent;
}

bool FramePeer::SendFrame(int type, int code, const std::string &body, int requestId) {
  return SendRaw(Frame(type, code, body, requestId));
}

void FramePeer::CloseClient() {
  size_t current;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    current = m_current;
  }
  if (current != kNone) CloseConnection(current);
}

std::vector<RecordedFrame> FramePeer::Frames() {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_frames;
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
  // The predicate runs with m_mutex held, so it must look only at the vector it is given: calling
  // Frames() or CountType() from it would lock the same mutex twice.
  return m_changed.wait_for(lock, limit, [&] { return pred(m_frames); });
}

bool FramePeer::WaitConnections(size_t count, std::chrono::milliseconds limit) {
  // Waits for the peer to serve the connection, not only for the accept:
  // CloseClient acts on the connection served.
  std::unique_lock<std::mutex> lock(m_mutex);
  // Connection indexes count from 0, so waiting for the second connection (count 2) ends once
  // m_current is 1.
  return m_changed.wait_for(lock, limit, [&] { return m_current != kNone && m_current + 1 >= count; });
}

void FramePeer::OnAccepted(size_t connection) {
  size_t previous;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    previous = m_current;
    m_current = connection;
  }
  m_changed.notify_all();
  // The new connection is already current by now, so a test that sends from here on reaches it and
  // not the old one.
  if (previous != kNone) CloseInLoop(previous);
  // A half frame left by the old connection would otherwise be joined to the first bytes of the
  // new one and spoil the framing.
  m_input.clear();
}

void FramePeer::OnBytes(size_t connection, const char *data, size_t n) {
  m_input.append(data, n);
  // Reused after each move: CutFrame assigns the whole struct again before it reports a frame.
  RecordedFrame frame;
  while (CutFrame(m_protocol, m_input, &frame) == CutResult::kFrame) OnFrame(connection, std::move(frame));
}

// Decides the replies while holding the lock and sends them after releasing it, so one frame is
// handled under one consistent set of settings.
void FramePeer::OnFrame(size_t connection, RecordedFrame frame) {
  // Copied first because `frame` is moved into the record below; the echo likewise reads its body
  // and request id from m_frames.back().
  const int type = frame.type;
  const bool ping = m_protocol == Protocol::kQuote ? type == 12 : type == 10000;
  const bool auth = m_protocol == Protocol::kQuote && type == 10;
  std::string authReply, echo;
  bool pong = false;
  std::chrono::milliseconds pongDelay{0};
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_frames.push_back(std::move(frame));
    m_changed.notify_all();
    pong = ping && m_answerPings;
    pongDelay = m_pongDelay;
    if (auth) authReply = m_authReply;
    if (m_echoRequests && !ping && !auth) echo = Frame(type, 0, m_frames.back().body, m_frames.back().requestId);
  }
  if (!echo.empty()) SendInLoop(connection, echo);
  if (pong && pongDelay.count() > 0) {
    SendPongLater(connection, pongDelay);
  } else if (pong) {
    SendInLoop(connection, Frame(m_protocol == Protocol::kQuote ? 13 : 10001, 0, "pong", 0));
  }
  // An empty reply body leaves the authentication unanswered.
  if (!authReply.empty()) SendInLoop(connection, Frame(11, 0, authReply, 0));
}

// A plain libevent timer, not the loop's scaled one: the delay is the test's
// own figure whatever time scale the client runs under.
void FramePeer::SendPongLater(size_t connection, std::chrono::milliseconds delay) {
  // m_duePongs owns the timer's argument until it fires. Holding it by pointer keeps its address
  // valid when the vector grows.
  m_duePongs.push_back(std::make_unique<DuePong>(DuePong{this, connection}));
  // Splits the delay into seconds and microseconds: 1500 ms becomes 1 s and 500000 us.
  timeval tv{static_cast<time_t>(delay.count() / 1000), static_cast<suseconds_t>(delay.count() % 1000 * 1000)};
  event_base_once(Loop()->event_base(), -1, EV_TIMEOUT, &FramePeer::OnPongDue, m_duePongs.back().get(), &tv);
}

void FramePeer::OnPongDue(evutil_socket_t, short, void *arg) {
  auto *due = static_cast<DuePong *>(arg);
  FramePeer *peer = due->peer;
  peer->SendInLoop(due->connection, peer->Frame(peer->m_protocol == Protocol::kQuote ? 13 : 10001, 0, "pong", 0));
  // Must come last, as it frees `due`. The peer pointer was copied out beforehand, and the
  // comparison uses only the address.
  std::erase_if(peer->m_duePongs, [due](const std::unique_ptr<DuePong> &p) { return p.get() == due; });
}

}  // namespace peers
