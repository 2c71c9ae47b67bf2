// The session link's frame: one message per connection between two processes
// of the user's session (internal).
//
// Each connection carries exactly one request frame, after which the sender
// shuts its side for writing; the receiver answers with one 9-byte reply.
// All integers little-endian.
//
//   offset size field
//    0     4    magic 0x4D57534E ("NSWM")
//    4     4    kind: 1 post, 2 send, 3 is-window query
//    8     8    target window handle (HWND_BROADCAST for a broadcast post)
//   16     4    message number
//   20     8    wParam
//   28     8    lParam; for WM_COPYDATA 1 when a COPYDATASTRUCT follows, 0 for
//               none (the receiver's handler then gets lParam 0)
//   36     8    WM_COPYDATA's dwData (else 0)
//   44     8    a send's deadline: the monotonic clock's time, in ms, after
//               which the receiver no longer begins to handle the message
//               (SendDeadlineMs); 0 for a post or a query
//   52     4    payload length n: WM_COPYDATA's cbData (else 0)
//   56     n    payload
//
//   reply: 8 bytes, the int64 result (post: 1 queued, 0 no such window;
//          send: the handler's result; is-window: 1 or 0), then one status
//          byte (ReplyStatus)
//
// The receiver reads the whole connection before decoding, so a frame whose
// length differs from 56 + n by a single byte is refused, as is any payload
// above kMaxPayload or on anything but a sent WM_COPYDATA, a send without a
// deadline or anything else with one, and any message that may not cross
// processes (IsCrossProcessMessage).
//
// The deadline is read on the receiver's clock: both ends are processes of
// one machine, and its monotonic clock (std::chrono::steady_clock) is the
// same for all of them and runs on while a process is stopped.
#pragma once

#include "win32/types.h"

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace win32::detail {

enum class FrameKind : uint32_t { kPost = 1, kSend = 2, kIsWindow = 3 };

struct SessionFrame {
  FrameKind kind = FrameKind::kPost;
  uint64_t target = 0;
  uint32_t message = 0;
  uint64_t wParam = 0;
  int64_t lParam = 0;
  uint64_t dwData = 0;
  uint64_t deadlineMs = 0;
  std::vector<uint8_t> payload;
};

constexpr uint32_t kFrameMagic = 0x4D57534E;
constexpr size_t kFrameHeaderSize = 56;
constexpr size_t kMaxPayload = 1 << 20;
constexpr size_t kReplySize = 9;

// The reply's last byte.
enum class ReplyStatus : uint8_t {
  kAnswered = 0,
  // A sent message whose receiving UI thread had not begun to handle it by
  // its deadline: taken back out of the queue, or refused as it came, and
  // never handled.
  kWithdrawn = 1,
  // A sent message to a window that does not exist (any more) in the live
  // receiving process: never handled.
  kNoWindow = 2,
};

// A deadline for the frame, `time` on the monotonic clock; and back.
uint64_t SendDeadlineMs(std::chrono::steady_clock::time_point time);
std::chrono::steady_clock::time_point SendDeadlineTime(uint64_t deadlineMs);

// Whether `message` may pass between processes: WM_COPYDATA (its data is
// copied) and registered messages (0xC000-0xFFFF). Every other message,
// WM_USER's range included, may carry a pointer in its parameters, so it
// reaches a window only from the window's own process.
bool IsCrossProcessMessage(UINT message);

std::vector<uint8_t> EncodeFrame(const SessionFrame &frame);
// The frame in `data`, which must be the connection's whole content; empty
// when anything is out of place.
std::optional<SessionFrame> DecodeFrame(const uint8_t *data, size_t size);

// Whether a connection's peer (its SO_PEERCRED user) may talk to this
// process's windows: only the session's own user.
bool IsTrustedPeer(uid_t peerUid, uid_t ownUid);

}  // namespace win32::detail
