#include "session_link.h"

#include "message_queue.h"
#include "port/thread.h"
#include "runtime_folder.h"
#include "session_frame.h"
#include "win32/error.h"
#include "win32/ui_thread.h"

#include <dirent.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>

namespace win32::detail {
namespace {

// How long a peer may take to deliver its frame, and how long a post or an
// is-window query waits for the other process's listener.
constexpr int kPeerReadTimeoutMs = 2000;
constexpr int kQueryTimeoutMs = 5000;
// How long a sent message may wait for the receiving UI thread to begin
// handling it. The send carries its deadline: the receiver withdraws a
// message still queued then, and refuses one that reaches it later (its
// process was stopped), so a send refused before it began is never handled.
// Once begun, a message is waited for to its end, as Windows' senders wait,
// but the sender waits no longer than the grace after the deadline for the
// receiver's verdict, so a receiver that cannot answer at all (its process
// stopped, its listener stuck) does not hold the sender. Both are
// multiplied by the sender's time scale; the receiver takes its own limit
// when that comes first.
constexpr int kSendTimeoutMs = 10000;
constexpr int kSendGraceMs = 1000;
// Connections served at once; the listener accepts the next one when one of
// them is done.
constexpr int kMaxConnectionsServed = 32;
// The pause after accept4 ran out of descriptors or memory.
constexpr int kAcceptRetryPauseMs = 100;

using Clock = std::chrono::steady_clock;

int ScaledMs(int ms) { return MessageQueue::Instance().ScaledMs(ms); }

class Socket {
 public:
  explicit Socket(int fd = -1) : m_fd(fd) {}
  Socket(const Socket &) = delete;
  Socket &operator=(const Socket &) = delete;
  ~Socket() {
    if (m_fd >= 0) close(m_fd);
  }
  int Get() const { return m_fd; }

 private:
  int m_fd;
};

bool FillAddress(const std::string &path, sockaddr_un *address) {
  if (path.empty() || path.size() >= sizeof address->sun_path) return false;
  std::memset(address, 0, sizeof *address);
  address->sun_family = AF_UNIX;
  std::memcpy(address->sun_path, path.c_str(), path.size() + 1);
  return true;
}

bool WriteAll(int fd, const uint8_t *data, size_t size) {
  while (size > 0) {
    ssize_t n = send(fd, data, size, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// Waits until `fd` is readable or `deadline`; a UI thread keeps handling
// the messages sent to its own windows meanwhile, so two processes sending
// to each other at once do not wait for each other forever.
bool WaitReadable(int fd, Clock::time_point deadline) {
  MessageQueue &queue = MessageQueue::Instance();
  bool serveSent = win32::IsUiThread();
  struct pollfd fds[2] = {{fd, POLLIN, 0}, {queue.SentMessageEventFd(), POLLIN, 0}};
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    int n = poll(fds, serveSent ? 2 : 1, static_cast<int>(std::clamp<int64_t>(left, 0, INT32_MAX)));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    if (fds[0].revents != 0) return true;
    queue.ProcessSentMessages();
  }
}

// What came of one exchange with another process.
struct Exchanged {
  enum Outcome {
    kUnreachable,  // nobody listens for the process, or the connection broke
    kTimedOut,     // the process took no frame or gave no reply in time
    kReplied,
  } outcome = kUnreachable;
  ReplyStatus status = ReplyStatus::kAnswered;
  int64_t value = 0;
};

// Sends one frame to process `pid` and waits for its reply until `deadline`;
// connecting and writing are bounded by it too, since a stopped process's
// listener takes nothing.
Exchanged Exchange(pid_t pid, const SessionFrame &frame, Clock::time_point deadline) {
  Exchanged exchanged;
  sockaddr_un address;
  if (!FillAddress(SessionSocketPath(pid), &address)) return exchanged;
  Socket sock(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (sock.Get() < 0) return exchanged;
  const auto left = std::chrono::duration_cast<std::chrono::microseconds>(deadline - Clock::now()).count();
  timeval sendLimit{static_cast<time_t>(std::max<int64_t>(left, 1) / 1000000),
                    static_cast<suseconds_t>(std::max<int64_t>(left, 1) % 1000000)};
  setsockopt(sock.Get(), SOL_SOCKET, SO_SNDTIMEO, &sendLimit, sizeof sendLimit);
  if (connect(sock.Get(), reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
    if (errno == EAGAIN || errno == EINPROGRESS) {  // the listener's backlog stayed full
      exchanged.outcome = Exchanged::kTimedOut;
      return exchanged;
    }
    // A socket nobody listens on is left over from a process that died.
    if (errno == ECONNREFUSED && kill(pid, 0) != 0 && errno == ESRCH) unlink(address.sun_path);
    return exchanged;
  }
  std::vector<uint8_t> bytes = EncodeFrame(frame);
  if (!WriteAll(sock.Get(), bytes.data(), bytes.size())) {
    if (errno == EAGAIN) exchanged.outcome = Exchanged::kTimedOut;
    return exchanged;
  }
  shutdown(sock.Get(), SHUT_WR);
  uint8_t reply[kReplySize];
  size_t got = 0;
  while (got < kReplySize) {
    if (!WaitReadable(sock.Get(), deadline)) {
      exchanged.outcome = Exchanged::kTimedOut;
      return exchanged;
    }
    ssize_t n = recv(sock.Get(), reply + got, kReplySize - got, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return exchanged;
    got += static_cast<size_t>(n);
  }
  uint64_t value = 0;
  for (int i = 7; i >= 0; --i) value = (value << 8) | reply[i];
  exchanged.outcome = Exchanged::kReplied;
  exchanged.status = static_cast<ReplyStatus>(reply[8]);
  exchanged.value = static_cast<int64_t>(value);
  return exchanged;
}

Exchanged Exchange(pid_t pid, const SessionFrame &frame, int timeoutMs) {
  return Exchange(pid, frame, Clock::now() + std::chrono::milliseconds(timeoutMs));
}

// Reads the connection's whole content, at most one byte more than the
// largest frame; empty when the peer is too slow or sends too much.
std::optional<std::vector<uint8_t>> ReadFrameBytes(int fd) {
  timeval timeout{kPeerReadTimeoutMs / 1000, 0};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
  std::vector<uint8_t> bytes(kFrameHeaderSize);
  size_t got = 0;
  for (;;) {
    if (got == bytes.size()) {
      if (bytes.size() > kFrameHeaderSize + kMaxPayload) return std::nullopt;
      bytes.resize(std::min(bytes.size() * 2, kFrameHeaderSize + kMaxPayload + 1));
    }
    ssize_t n = recv(fd, bytes.data() + got, bytes.size() - got, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return std::nullopt;
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  bytes.resize(got);
  return bytes;
}

// `sender`: the process at the other end of the connection.
SentAnswer HandleFrame(SessionFrame &frame, pid_t sender) {
  MessageQueue &queue = MessageQueue::Instance();
  HWND target = HandleFromValue(frame.target);
  switch (frame.kind) {
    case FrameKind::kIsWindow:
      return SentAnswer{ReplyStatus::kAnswered, IsOwnHandle(target) && queue.Exists(target) ? 1 : 0};
    case FrameKind::kPost:
      if (target == HWND_BROADCAST) {
        queue.PostToAll(frame.message, frame.wParam, frame.lParam);
        return SentAnswer{ReplyStatus::kAnswered, 1};
      }
      return SentAnswer{ReplyStatus::kAnswered,
                        IsOwnHandle(target) && queue.Post(target, frame.message, frame.wParam, frame.lParam) ? 1 : 0};
    case FrameKind::kSend: {
      if (!IsOwnHandle(target)) return SentAnswer{ReplyStatus::kNoWindow, 0};
      const Clock::time_point now = Clock::now();
      const Clock::time_point takeBy =
          std::min(SendDeadlineTime(frame.deadlineMs), now + std::chrono::milliseconds(ScaledMs(kSendTimeoutMs)));
      // Read only now (this process was stopped, or slow to accept): its
      // sender has been told it failed.
      if (now > takeBy) return SentAnswer{ReplyStatus::kWithdrawn, 0};
      std::optional<CopyData> copyData;
      LPARAM lParam = frame.lParam;
      if (frame.message == WM_COPYDATA) {
        if (frame.lParam != 0) copyData = CopyData{frame.dwData, std::move(frame.payload)};
        lParam = 0;
      }
      return queue.SendFromSession(target, frame.message, frame.wParam, lParam, std::move(copyData), sender, takeBy);
    }
  }
  return SentAnswer{ReplyStatus::kAnswered, 0};
}

void ServeConnection(int fd) {
  Socket connection(fd);
  ucred peer;
  socklen_t length = sizeof peer;
  if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &length) != 0 || !IsTrustedPeer(peer.uid, getuid())) return;
  std::optional<std::vector<uint8_t>> bytes = ReadFrameBytes(fd);
  if (!bytes) return;
  std::optional<SessionFrame> frame = DecodeFrame(bytes->data(), bytes->size());
  if (!frame) return;
  const SentAnswer answer = HandleFrame(*frame, peer.pid);
  const uint64_t result = static_cast<uint64_t>(answer.result);
  uint8_t reply[kReplySize];
  for (size_t i = 0; i < 8; ++i) reply[i] = static_cast<uint8_t>(result >> (8 * i));
  reply[8] = static_cast<uint8_t>(answer.status);
  WriteAll(fd, reply, sizeof reply);
}

// Each connection is served on a thread of its own, so a sent message that
// waits for a busy UI thread holds back neither posts nor other sends.
class ConnectionSlots {
 public:
  void Acquire() {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_freed.wait(lock, [this] { return m_busy < kMaxConnectionsServed; });
    ++m_busy;
  }
  void Release() {
    std::lock_guard<std::mutex> lock(m_mutex);
    --m_busy;
    m_freed.notify_one();
  }

 private:
  std::mutex m_mutex;
  std::condition_variable m_freed;
  int m_busy = 0;
};

void Listen(int listenFd) {
  // Never destroyed: connection threads may still finish while the process ends.
  auto *slots = new ConnectionSlots;
  for (;;) {
    slots->Acquire();
    int fd = accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) {
      slots->Release();
      if (errno == EINTR || errno == ECONNABORTED) continue;
      if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
        // The waiting connection stays queued; retrying at once would spin.
        poll(nullptr, 0, kAcceptRetryPauseMs);
        continue;
      }
      return;
    }
    try {
      port::StartThread([slots, fd] {
        ServeConnection(fd);
        slots->Release();
      }).detach();
    } catch (const std::system_error &) {  // no thread to be had: refuse this one
      close(fd);
      slots->Release();
      poll(nullptr, 0, kAcceptRetryPauseMs);
    }
  }
}

std::string g_ownSocketPath;

void RemoveOwnSocket() { unlink(g_ownSocketPath.c_str()); }

}  // namespace

std::string SessionSocketPath(pid_t pid) {
  const std::string &folder = RuntimeFolder();
  if (folder.empty()) return std::string();
  return folder + "/wnd-" + std::to_string(pid) + ".sock";
}

void StartSessionListener() {
  sockaddr_un address;
  if (!FillAddress(SessionSocketPath(getpid()), &address)) return;
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return;
  unlink(address.sun_path);  // left by an earlier process with our pid
  if (bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 || listen(fd, 64) != 0) {
    close(fd);
    return;
  }
  g_ownSocketPath = address.sun_path;
  std::atexit(RemoveOwnSocket);
  port::StartThread(Listen, fd).detach();
}

BOOL RemoteIsWindow(HWND hwnd) {
  SessionFrame frame;
  frame.kind = FrameKind::kIsWindow;
  frame.target = HandleValue(hwnd);
  const Exchanged reply = Exchange(HandleProcess(hwnd), frame, kQueryTimeoutMs);
  return reply.outcome == Exchanged::kReplied && reply.value == 1 ? TRUE : FALSE;
}

BOOL RemotePost(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!IsCrossProcessMessage(message)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  SessionFrame frame;
  frame.kind = FrameKind::kPost;
  frame.target = HandleValue(hwnd);
  frame.message = message;
  frame.wParam = wParam;
  frame.lParam = lParam;
  const Exchanged reply = Exchange(HandleProcess(hwnd), frame, kQueryTimeoutMs);
  if (reply.outcome == Exchanged::kReplied && reply.value == 1) return TRUE;
  SetLastError(ERROR_INVALID_WINDOW_HANDLE);
  return FALSE;
}

LRESULT RemoteSend(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  SessionFrame frame;
  frame.kind = FrameKind::kSend;
  frame.target = HandleValue(hwnd);
  frame.message = message;
  frame.wParam = wParam;
  if (message == WM_COPYDATA) {
    const auto *cds = reinterpret_cast<const COPYDATASTRUCT *>(lParam);
    if (cds != nullptr) {
      if (cds->cbData > kMaxPayload || (cds->cbData != 0 && cds->lpData == nullptr)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
      }
      frame.lParam = 1;
      frame.dwData = cds->dwData;
      const auto *data = static_cast<const uint8_t *>(cds->lpData);
      frame.payload.assign(data, data + cds->cbData);
    }
  } else if (IsCrossProcessMessage(message)) {
    frame.lParam = lParam;
  } else {
    SetLastError(ERROR_ACCESS_DENIED);
    return 0;
  }
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(ScaledMs(kSendTimeoutMs));
  frame.deadlineMs = SendDeadlineMs(deadline);
  const Exchanged reply =
      Exchange(HandleProcess(hwnd), frame, deadline + std::chrono::milliseconds(ScaledMs(kSendGraceMs)));
  if (reply.outcome == Exchanged::kReplied && reply.status == ReplyStatus::kAnswered)
    return static_cast<LRESULT>(reply.value);
  const bool late = reply.outcome == Exchanged::kTimedOut ||
                    (reply.outcome == Exchanged::kReplied && reply.status == ReplyStatus::kWithdrawn);
  SetLastError(late ? ERROR_TIMEOUT : ERROR_INVALID_WINDOW_HANDLE);
  return 0;
}

void BroadcastToOtherProcesses(UINT message, WPARAM wParam, LPARAM lParam) {
  const std::string &folder = RuntimeFolder();
  if (folder.empty() || !IsCrossProcessMessage(message)) return;
  std::vector<pid_t> processes;
  if (DIR *dir = opendir(folder.c_str())) {
    while (dirent *entry = readdir(dir)) {
      char *end = nullptr;
      if (std::strncmp(entry->d_name, "wnd-", 4) != 0) continue;
      long pid = std::strtol(entry->d_name + 4, &end, 10);
      if (pid <= 0 || end == entry->d_name + 4 || std::strcmp(end, ".sock") != 0 || pid == getpid()) continue;
      processes.push_back(static_cast<pid_t>(pid));
    }
    closedir(dir);
  }
  SessionFrame frame;
  frame.kind = FrameKind::kPost;
  frame.target = HandleValue(HWND_BROADCAST);
  frame.message = message;
  frame.wParam = wParam;
  frame.lParam = lParam;
  for (pid_t pid : processes) Exchange(pid, frame, kQueryTimeoutMs);
}

}  // namespace win32::detail
