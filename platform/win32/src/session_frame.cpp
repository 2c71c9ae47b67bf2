/*
 * Turns session frames into bytes and back, and converts send deadlines between clock time and the
 * frame's milliseconds. EncodeFrame writes the fields one after another without checking them;
 * DecodeFrame reads them at fixed offsets and refuses a frame that breaks a rule. The two must
 * change together, since the field order in one is the offset table of the other.
 */
#include "session_frame.h"

#include "win32/window.h"

namespace win32::detail {
namespace {

void Put32(std::vector<uint8_t> &out, uint32_t value) {
  // Shifting puts the low byte first whatever the machine's own byte order: 0x01020304 is written
  // as 04 03 02 01.
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}
void Put64(std::vector<uint8_t> &out, uint64_t value) {
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}
uint32_t Get32(const uint8_t *p) {
  uint32_t value = 0;
  // Starts at the highest byte, the last one stored. The caller must have made sure that the bytes
  // are there.
  for (int i = 3; i >= 0; --i) value = (value << 8) | p[i];
  return value;
}
uint64_t Get64(const uint8_t *p) {
  uint64_t value = 0;
  for (int i = 7; i >= 0; --i) value = (value << 8) | p[i];
  return value;
}

}  // namespace

bool IsCrossProcessMessage(UINT message) {
  return message == WM_COPYDATA || (message >= MAXREGISTEREDMESSAGE_FIRST && message <= MAXREGISTEREDMESSAGE_LAST);
}

std::vector<uint8_t> EncodeFrame(const SessionFrame &frame) {
  std::vector<uint8_t> out;
  out.reserve(kFrameHeaderSize + frame.payload.size());
  Put32(out, kFrameMagic);
  Put32(out, static_cast<uint32_t>(frame.kind));
  Put64(out, frame.target);
  Put32(out, frame.message);
  Put64(out, frame.wParam);
  Put64(out, static_cast<uint64_t>(frame.lParam));
  Put64(out, frame.dwData);
  Put64(out, frame.deadlineMs);
  Put32(out, static_cast<uint32_t>(frame.payload.size()));
  out.insert(out.end(), frame.payload.begin(), frame.payload.end());
  return out;
}

std::optional<SessionFrame> DecodeFrame(const uint8_t *data, size_t size) {
  // The size test comes first, so the fixed offsets below stay inside `data`.
  if (size < kFrameHeaderSize || Get32(data) != kFrameMagic) return std::nullopt;
  SessionFrame frame;
  uint32_t kind = Get32(data + 4);
  // Checked before the cast, so `frame.kind` holds one of the three named kinds.
  if (kind < 1 || kind > 3) return std::nullopt;
  frame.kind = static_cast<FrameKind>(kind);
  frame.target = Get64(data + 8);
  frame.message = Get32(data + 16);
  frame.wParam = Get64(data + 20);
  frame.lParam = static_cast<int64_t>(Get64(data + 28));
  frame.dwData = Get64(data + 36);
  frame.deadlineMs = Get64(data + 44);
  uint32_t length = Get32(data + 52);
  // The size must match exactly: a length of 3 needs 59 bytes in total.
  if (length > kMaxPayload || size != kFrameHeaderSize + length) return std::nullopt;
  // True when just one of the two holds: a send without a deadline, or a post or query with one.
  if ((frame.kind == FrameKind::kSend) != (frame.deadlineMs != 0)) return std::nullopt;
  if (frame.kind != FrameKind::kIsWindow) {
    bool copyData = frame.message == WM_COPYDATA;
    if (!IsCrossProcessMessage(frame.message)) return std::nullopt;
    // WM_COPYDATA can be sent but not posted, and its lParam is a flag of 0 or 1, not a pointer.
    if (copyData && (frame.kind != FrameKind::kSend || (frame.lParam != 0 && frame.lParam != 1))) return std::nullopt;
    if (!copyData && (length != 0 || frame.dwData != 0)) return std::nullopt;
    // With the flag at 0 there is no structure, so data or a dwData would contradict it. With 1,
    // an empty payload is still valid.
    if (copyData && frame.lParam == 0 && (length != 0 || frame.dwData != 0)) return std::nullopt;
  } else if (length != 0) {
    return std::nullopt;
  }
  frame.payload.assign(data + kFrameHeaderSize, data + size);
  return frame;
}

bool IsTrustedPeer(uid_t peerUid, uid_t ownUid) { return peerUid == ownUid; }

uint64_t SendDeadlineMs(std::chrono::steady_clock::time_point time) {
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count();
  // 0 in a frame means no deadline, so a time at or before the clock's start becomes 1.
  return ms > 0 ? static_cast<uint64_t>(ms) : 1;
}

std::chrono::steady_clock::time_point SendDeadlineTime(uint64_t deadlineMs) {
  // A peer's figure past what the clock can hold means "no sooner than the
  // clock's end", not a wrapped time.
  using std::chrono::milliseconds;
  using std::chrono::steady_clock;
  // Rounded down to whole milliseconds, so converting back cannot overflow. A clock counting
  // nanoseconds in 64 bits gives 9223372036854.
  const auto latest = std::chrono::duration_cast<milliseconds>(steady_clock::duration::max()).count();
  const int64_t ms = deadlineMs > static_cast<uint64_t>(latest) ? latest : static_cast<int64_t>(deadlineMs);
  return steady_clock::time_point(std::chrono::duration_cast<steady_clock::duration>(milliseconds(ms)));
}

}  // namespace win32::detail
