#include <windows.h>

#include <gtest/gtest.h>

#include "peer_process.h"
#include "support/private_runtime_folder.h"
#include "session_frame.h"
#include "session_link.h"
#include "support/time_scale.h"

#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <future>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

namespace {

PrivateRuntimeFolder g_runtimeFolder;

using win32::detail::DecodeFrame;
using win32::detail::EncodeFrame;
using win32::detail::FrameKind;
using win32::detail::SessionFrame;

HWND ParseHandle(const std::string &line) {
  if (line.rfind("hwnd ", 0) != 0) return nullptr;
  return reinterpret_cast<HWND>(static_cast<uintptr_t>(std::stoull(line.substr(5))));
}

std::string HandleText(HWND hwnd) { return std::to_string(reinterpret_cast<uintptr_t>(hwnd)); }

// The peer's registered messages (see window_peer.cpp).
UINT UserMessage() { return RegisterWindowMessageW(L"window-peer-user"); }
UINT DoubleMessage() { return RegisterWindowMessageW(L"window-peer-double"); }
UINT CallbackMessage() { return RegisterWindowMessageW(L"window-peer-callback"); }
UINT StallMessage() { return RegisterWindowMessageW(L"window-peer-stall"); }

std::string Hex(const std::vector<uint8_t> &bytes) {
  static const char kDigits[] = "0123456789abcdef";
  std::string out;
  for (uint8_t b : bytes) {
    out += kDigits[b >> 4];
    out += kDigits[b & 15];
  }
  return out;
}

// A record like the bridge's 59-byte order record: zeros, high bytes, text.
std::vector<uint8_t> SampleRecord() {
  std::vector<uint8_t> bytes(59, 0);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 37 + 1);
  bytes[0] = 0;
  bytes[20] = 0xff;
  std::memcpy(bytes.data() + 28, "SHFE", 4);
  return bytes;
}

class CopyDataWindow : public win32::IMessageHandler {
 public:
  CopyDataWindow() : m_hwnd(win32::CreateMessageWindow(this)) {}
  ~CopyDataWindow() { DestroyWindow(m_hwnd); }
  LRESULT HandleMessage(HWND, UINT message, WPARAM wParam, LPARAM lParam) override {
    lastSender = win32::GetMessageSenderProcessId();
    if (message == WM_COPYDATA) {
      const auto *cds = reinterpret_cast<const COPYDATASTRUCT *>(lParam);
      ++copyDataCount;
      lastWParam = wParam;
      if (cds != nullptr) {
        lastDwData = cds->dwData;
        const auto *data = static_cast<const uint8_t *>(cds->lpData);
        lastBytes.assign(data, data + cds->cbData);
      }
      return 4242;
    }
    if (message >= WM_USER) posted.push_back(message);
    return message >= MAXREGISTEREDMESSAGE_FIRST ? 77 : 0;
  }
  HWND Handle() const { return m_hwnd; }

  int copyDataCount = 0;
  WPARAM lastWParam = 0;
  ULONG_PTR lastDwData = 0;
  std::vector<uint8_t> lastBytes;
  std::vector<UINT> posted;
  DWORD lastSender = 0;

 private:
  HWND m_hwnd;
};

// Sends a small WM_COPYDATA to `remote` on a thread of its own: the answer
// and the last error it left.
std::future<std::pair<LRESULT, DWORD>> SendOrderAsync(HWND remote) {
  return std::async(std::launch::async, [remote] {
    char text[] = "order";
    COPYDATASTRUCT cds{3, 5, text};
    SetLastError(0);
    LRESULT result = SendMessageW(remote, WM_COPYDATA, 3, reinterpret_cast<LPARAM>(&cds));
    return std::make_pair(result, GetLastError());
  });
}

bool PumpUntil(const std::function<bool()> &done) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    win32::WaitForMessage(100);
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
  }
  return true;
}

TEST(SessionWindowTest, CopyDataReachesAnotherProcessWhole) {
  PeerProcess peer({"window"});
  HWND remote = ParseHandle(peer.ReadLine());
  ASSERT_NE(remote, nullptr);
  EXPECT_TRUE(IsWindow(remote));

  std::vector<uint8_t> record = SampleRecord();
  COPYDATASTRUCT cds{77, static_cast<DWORD>(record.size()), record.data()};
  EXPECT_EQ(SendMessageW(remote, WM_COPYDATA, 3, reinterpret_cast<LPARAM>(&cds)), 1059);
  EXPECT_EQ(peer.ReadLine(), "copydata 3 77 59 " + Hex(record));

  EXPECT_EQ(SendMessageW(remote, WM_COPYDATA, 4, 0), 1);  // no COPYDATASTRUCT
  EXPECT_EQ(peer.ReadLine(), "copydata-null 4");

  COPYDATASTRUCT empty{5, 0, nullptr};
  EXPECT_EQ(SendMessageW(remote, WM_COPYDATA, 6, reinterpret_cast<LPARAM>(&empty)), 1000);
  EXPECT_EQ(peer.ReadLine(), "copydata 6 5 0 -");

  EXPECT_EQ(SendMessageW(remote, DoubleMessage(), 21, 0), 42);
  EXPECT_TRUE(PostMessageW(remote, UserMessage(), 5, -6));
  EXPECT_EQ(peer.ReadLine(), "user 5 -6");
  EXPECT_FALSE(PostMessageW(remote, WM_COPYDATA, 0, 0));
}

// Any message but WM_COPYDATA and a registered one may carry a pointer (0x501
// carries the REST reply's), so it never comes from another process: the
// sender is refused and the window sees nothing.
TEST(SessionWindowTest, PrivateMessagesDoNotCrossProcessesEitherWay) {
  const UINT kPrivate[] = {WM_CLOSE, WM_USER, 0x501, 0xBFFF};
  PeerProcess peer({"window"});
  HWND remote = ParseHandle(peer.ReadLine());
  ASSERT_NE(remote, nullptr);
  for (UINT message : kPrivate) {
    SetLastError(0);
    EXPECT_FALSE(PostMessageW(remote, message, 1, 2)) << message;
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED)) << message;
    SetLastError(0);
    EXPECT_EQ(SendMessageW(remote, message, 1, 2), 0) << message;
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED)) << message;
  }
  // Nothing of the above reached the peer: the next line is this post's.
  EXPECT_TRUE(PostMessageW(remote, UserMessage(), 3, 4));
  EXPECT_EQ(peer.ReadLine(), "user 3 4");

  CopyDataWindow window;
  for (UINT message : {0x400u, 0x501u, 0xBFFFu}) {
    for (const char *how : {"post", "send"}) {
      PeerProcess sender({"message", HandleText(window.Handle()), how, std::to_string(message)});
      EXPECT_EQ(sender.ReadLine(), "result 0 error 5") << how << " " << message;
    }
  }
  PeerProcess registered({"message", HandleText(window.Handle()), "send", "registered"});
  ASSERT_TRUE(PumpUntil([&] { return window.posted.size() == 1; }));
  EXPECT_EQ(window.posted[0], UserMessage());
  EXPECT_EQ(window.lastSender, static_cast<DWORD>(registered.Pid()));
  EXPECT_EQ(registered.ReadLine(), "result 77 error 0");
}

TEST(SessionWindowTest, AMessageFromThisProcessNamesThisProcessAsSender) {
  CopyDataWindow window;
  std::thread worker([&] { SendMessageW(window.Handle(), UserMessage(), 0, 0); });
  ASSERT_TRUE(PumpUntil([&] { return window.posted.size() == 1; }));
  worker.join();
  EXPECT_EQ(window.lastSender, static_cast<DWORD>(getpid()));
  EXPECT_EQ(win32::GetMessageSenderProcessId(), static_cast<DWORD>(getpid()));
}

TEST(SessionWindowTest, AnotherProcessSendsCopyDataToThisProcess) {
  CopyDataWindow window;
  std::vector<uint8_t> record = SampleRecord();
  PeerProcess peer({"send", HandleText(window.Handle()), "9", "123", Hex(record)});
  ASSERT_TRUE(PumpUntil([&] { return window.copyDataCount == 1; }));
  EXPECT_EQ(window.lastWParam, 9u);
  EXPECT_EQ(window.lastDwData, 123u);
  EXPECT_EQ(window.lastBytes, record);
  EXPECT_EQ(window.lastSender, static_cast<DWORD>(peer.Pid()));
  EXPECT_EQ(peer.ReadLine(), "result 4242");
  // Outside the handler the sender is this process again.
  EXPECT_EQ(win32::GetMessageSenderProcessId(), static_cast<DWORD>(getpid()));
}

TEST(SessionWindowTest, AWaitingSenderStillAnswersAMessageSentBackToIt) {
  CopyDataWindow window;
  PeerProcess peer({"window"});
  HWND remote = ParseHandle(peer.ReadLine());
  ASSERT_NE(remote, nullptr);
  LRESULT result = SendMessageW(remote, CallbackMessage(), 8, static_cast<LPARAM>(reinterpret_cast<uintptr_t>(window.Handle())));
  EXPECT_EQ(result, 4243);
  EXPECT_EQ(window.copyDataCount, 1);
  EXPECT_EQ(window.lastWParam, 8u);
  EXPECT_EQ(window.lastBytes, (std::vector<uint8_t>{'b', 'a', 'c', 'k'}));
  EXPECT_EQ(window.lastSender, static_cast<DWORD>(peer.Pid()));
}

// A window whose UI thread stops handling messages: a post still reaches its
// queue; a send whose handler has begun is waited for to its end, as on
// Windows; a send queued behind it is refused with ERROR_TIMEOUT once it has
// waited the send limit, and is never handled afterwards, so a caller told
// that its record failed can send it again without doubling it.
TEST(SessionWindowTest, AStalledWindowFinishesTheBegunSendAndNeverHandlesARefusedOne) {
  // Both ends fast: the limit is 10 s times 0.1.
  ScopedTimeScale fast(win32::SetTimeScale, 0.1);
  PeerProcess peer({"window", "0.1"});
  HWND remote = ParseHandle(peer.ReadLine());
  ASSERT_NE(remote, nullptr);

  // The peer's UI thread stays in the stall handler until released.
  auto stalled = std::async(std::launch::async, [remote] {
    SetLastError(0);
    LRESULT result = SendMessageW(remote, StallMessage(), 0, 0);
    return std::make_pair(result, GetLastError());
  });
  ASSERT_EQ(peer.ReadLine(), "stalling");

  SetLastError(0);
  EXPECT_TRUE(PostMessageW(remote, UserMessage(), 5, 6));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(0));
  auto refused = SendOrderAsync(remote);

  const bool refusedEnded = refused.wait_for(std::chrono::seconds(8)) == std::future_status::ready;
  const bool stalledEnded = stalled.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
  peer.WriteLine("release");
  EXPECT_TRUE(refusedEnded);
  EXPECT_FALSE(stalledEnded) << "a send whose handler had begun was given up";
  EXPECT_EQ(refused.get(), std::make_pair(LRESULT{0}, DWORD{ERROR_TIMEOUT}));
  EXPECT_EQ(stalled.get(), std::make_pair(LRESULT{5}, DWORD{0}));

  // The refused record never reaches the window: the post is the next thing
  // the peer sees (a sent message would be handled before it).
  EXPECT_EQ(peer.ReadLine(), "user 5 6");
}

// A process stopped whole (SIGSTOP) answers nothing, its listener included:
// the sender still gets its answer at the send limit, ERROR_TIMEOUT, and the
// message, which the stopped process finds once it is continued, is never
// handled: it carries a deadline long past by then.
TEST(SessionWindowTest, ASendToAStoppedProcessTimesOutAndIsNeverHandledAfter) {
  ScopedTimeScale fast(win32::SetTimeScale, 0.1);  // the limit: 1 s
  PeerProcess peer({"window"});
  HWND remote = ParseHandle(peer.ReadLine());
  ASSERT_NE(remote, nullptr);
  ASSERT_EQ(kill(peer.Pid(), SIGSTOP), 0);
  auto stopped = SendOrderAsync(remote);
  const bool answered = stopped.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
  ASSERT_EQ(kill(peer.Pid(), SIGCONT), 0);
  EXPECT_TRUE(answered) << "the send waited for the stopped process";
  EXPECT_EQ(stopped.get(), std::make_pair(LRESULT{0}, DWORD{ERROR_TIMEOUT}));

  // The post is the next thing the continued peer shows.
  EXPECT_TRUE(PostMessageW(remote, UserMessage(), 5, 6));
  EXPECT_EQ(peer.ReadLine(), "user 5 6");
  EXPECT_EQ(SendMessageW(remote, DoubleMessage(), 4, 0), 8) << "the continued process serves sends again";
}

TEST(SessionWindowTest, BroadcastReachesTheOtherProcessesTopLevelWindows) {
  PeerProcess first({"window"});
  PeerProcess second({"window"});
  ASSERT_NE(ParseHandle(first.ReadLine()), nullptr);
  ASSERT_NE(ParseHandle(second.ReadLine()), nullptr);
  UINT message = RegisterWindowMessageW(L"Window-Peer-Broadcast");
  ASSERT_NE(message, 0u);
  CopyDataWindow local;
  EXPECT_TRUE(PostMessageW(HWND_BROADCAST, message, 2, 1234));
  EXPECT_EQ(first.ReadLine(), "broadcast 2 1234");
  EXPECT_EQ(second.ReadLine(), "broadcast 2 1234");
  EXPECT_TRUE(PumpUntil([&] { return local.posted.size() == 1; }));
}

TEST(SessionWindowTest, IsWindowOfAnotherProcessFollowsTheWindowAndTheProcess) {
  PeerProcess peer({"window"});
  HWND remote = ParseHandle(peer.ReadLine());
  ASSERT_NE(remote, nullptr);
  EXPECT_TRUE(IsWindow(remote));
  DWORD process = 0;
  EXPECT_NE(GetWindowThreadProcessId(remote, &process), 0u);
  EXPECT_EQ(process, static_cast<DWORD>(peer.Pid()));
  // A handle the process never gave out.
  HWND unknown = reinterpret_cast<HWND>(reinterpret_cast<uintptr_t>(remote) + 1000);
  EXPECT_FALSE(IsWindow(unknown));
  EXPECT_EQ(GetWindowThreadProcessId(unknown, &process), 0u);
  EXPECT_EQ(process, 0u);
  peer.WriteLine("destroy");
  EXPECT_EQ(peer.ReadLine(), "destroyed");
  EXPECT_FALSE(IsWindow(remote));
  EXPECT_FALSE(PostMessageW(remote, UserMessage(), 0, 0));
  // A send to the window that is gone, in a process that lives on, and to a
  // handle that process never gave out: refused as no window, not answered.
  for (HWND gone : {remote, unknown})
    EXPECT_EQ(SendOrderAsync(gone).get(), std::make_pair(LRESULT{0}, DWORD{ERROR_INVALID_WINDOW_HANDLE}));
  peer.Kill();
  peer.Wait();
  EXPECT_FALSE(IsWindow(remote));
  SetLastError(0);
  EXPECT_EQ(SendMessageW(remote, DoubleMessage(), 1, 0), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
}

TEST(NamedMutexTest, ExistsWhileHeldAndVanishesWithItsHolder) {
  const std::string name = "9999-pc-wp-7001";
  PeerProcess holder({"mutex", name});
  ASSERT_EQ(holder.ReadLine(), "created");
  {
    PeerProcess second({"mutex", name});
    EXPECT_EQ(second.ReadLine(), "exists");
  }
  HANDLE probe = CreateMutexW(nullptr, TRUE, L"9999-pc-wp-7001");
  ASSERT_NE(probe, nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  CloseHandle(probe);

  holder.Kill();  // dies without closing anything
  holder.Wait();
  PeerProcess after({"mutex", name});
  EXPECT_EQ(after.ReadLine(), "created");
}

TEST(NamedMutexTest, SecondHandleInOneProcessSeesItAndTheNameLivesWhileAnyHandleIsOpen) {
  HANDLE first = CreateMutexW(nullptr, TRUE, L"k1multiple_accounts");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
  HANDLE second = CreateMutexW(nullptr, TRUE, L"k1multiple_accounts");
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  CloseHandle(first);
  HANDLE third = CreateMutexW(nullptr, TRUE, L"k1multiple_accounts");
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  CloseHandle(second);
  CloseHandle(third);
  HANDLE fourth = CreateMutexW(nullptr, TRUE, L"k1multiple_accounts");
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
  CloseHandle(fourth);
  // Names with separators and Chinese text are names like any other.
  HANDLE odd = CreateMutexW(nullptr, TRUE, L"../经纪-pc-wp-账户");
  ASSERT_NE(odd, nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
  CloseHandle(odd);
  EXPECT_EQ(CreateMutexW(nullptr, TRUE, nullptr), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

// Sends raw bytes to this process's own socket; the reply, or -1 when the
// listener closed the connection without one.
int64_t SendRaw(const std::vector<uint8_t> &bytes) {
  std::string path = win32::detail::SessionSocketPath(getpid());
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
    close(fd);
    return -2;
  }
  (void)!send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
  shutdown(fd, SHUT_WR);
  uint8_t reply[win32::detail::kReplySize];
  size_t got = 0;
  while (got < sizeof reply) {
    ssize_t n = recv(fd, reply + got, sizeof reply - got, 0);
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  close(fd);
  if (got != sizeof reply) return -1;
  int64_t value = 0;
  for (int i = 7; i >= 0; --i) value = (value << 8) | reply[i];
  return value;
}

TEST(SessionWindowTest, FramesOfTheWrongSizeOrShapeNeverReachTheWindow) {
  CopyDataWindow window;
  SessionFrame good;
  good.kind = FrameKind::kPost;
  good.target = reinterpret_cast<uintptr_t>(window.Handle());
  good.message = UserMessage();
  std::vector<uint8_t> valid = EncodeFrame(good);

  SessionFrame copy;
  copy.kind = FrameKind::kSend;
  copy.target = good.target;
  copy.message = WM_COPYDATA;
  copy.lParam = 1;
  copy.deadlineMs = win32::detail::SendDeadlineMs(std::chrono::steady_clock::now() + std::chrono::seconds(10));
  copy.payload = SampleRecord();
  std::vector<uint8_t> copyBytes = EncodeFrame(copy);

  std::vector<uint8_t> shortBody(copyBytes.begin(), copyBytes.end() - 1);
  std::vector<uint8_t> longBody = copyBytes;
  longBody.push_back(0);
  std::vector<uint8_t> headerOnly(valid.begin(), valid.begin() + 20);
  std::vector<std::vector<uint8_t>> bad{shortBody, longBody, headerOnly, std::vector<uint8_t>(5000, 0xAB)};
  // Well-formed frames of private messages, as a process of the same user
  // could forge them with a pointer of its own in lParam.
  for (UINT message : {0x400u, 0x501u, 0xBFFFu}) {
    for (FrameKind kind : {FrameKind::kPost, FrameKind::kSend}) {
      SessionFrame forged = kind == FrameKind::kSend ? copy : good;
      forged.kind = kind;
      forged.message = message;
      forged.lParam = 0x1234;
      forged.payload.clear();
      bad.push_back(EncodeFrame(forged));
    }
  }
  for (const auto &bytes : bad) EXPECT_EQ(SendRaw(bytes), -1);

  EXPECT_EQ(SendRaw(valid), 1);
  ASSERT_TRUE(PumpUntil([&] { return window.posted.size() == 1; }));
  EXPECT_EQ(window.copyDataCount, 0);
}

TEST(SessionFrameTest, DecodesOnlyWellFormedFrames) {
  SessionFrame copy;
  copy.kind = FrameKind::kSend;
  copy.target = 0x123400000001ULL;
  copy.message = WM_COPYDATA;
  copy.wParam = 3;
  copy.lParam = 1;
  copy.dwData = 99;
  copy.deadlineMs = 0x0102030405060708ULL;
  copy.payload = SampleRecord();
  std::vector<uint8_t> bytes = EncodeFrame(copy);
  ASSERT_EQ(bytes.size(), 56u + 59u);
  auto decoded = DecodeFrame(bytes.data(), bytes.size());
  ASSERT_TRUE(decoded.has_value());
  EXPECT_EQ(decoded->target, copy.target);
  EXPECT_EQ(decoded->wParam, 3u);
  EXPECT_EQ(decoded->dwData, 99u);
  EXPECT_EQ(decoded->deadlineMs, copy.deadlineMs);
  EXPECT_EQ(decoded->payload, copy.payload);

  struct Case {
    const char *what;
    std::function<void(SessionFrame &)> change;
  };
  const Case cases[] = {
      {"copy data posted", [](SessionFrame &f) { f.kind = FrameKind::kPost; }},
      {"system message", [](SessionFrame &f) { f.message = WM_CLOSE; f.payload.clear(); f.lParam = 0; f.dwData = 0; }},
      {"payload on a registered message", [](SessionFrame &f) { f.message = 0xC001; f.lParam = 0; f.dwData = 0; }},
      {"private message", [](SessionFrame &f) { f.message = 0x501; f.payload.clear(); f.lParam = 0; f.dwData = 0; }},
      {"last private message", [](SessionFrame &f) { f.message = 0xBFFF; f.payload.clear(); f.lParam = 0; f.dwData = 0; }},
      {"above the registered range", [](SessionFrame &f) { f.message = 0x10000; f.payload.clear(); f.lParam = 0; f.dwData = 0; }},
      {"payload without a COPYDATASTRUCT", [](SessionFrame &f) { f.lParam = 0; }},
      {"odd lParam on copy data", [](SessionFrame &f) { f.lParam = 2; }},
      {"payload on a query", [](SessionFrame &f) { f.kind = FrameKind::kIsWindow; }},
      {"send without a deadline", [](SessionFrame &f) { f.deadlineMs = 0; }},
      {"query with a deadline", [](SessionFrame &f) { f.kind = FrameKind::kIsWindow; f.payload.clear(); f.lParam = 0; f.dwData = 0; }},
      {"post with a deadline", [](SessionFrame &f) { f.kind = FrameKind::kPost; f.message = 0xC001; f.payload.clear(); f.lParam = 0; f.dwData = 0; }},
      {"payload above the limit", [](SessionFrame &f) { f.payload.assign(win32::detail::kMaxPayload + 1, 1); }},
  };
  for (const Case &c : cases) {
    SessionFrame frame = copy;
    c.change(frame);
    std::vector<uint8_t> encoded = EncodeFrame(frame);
    EXPECT_FALSE(DecodeFrame(encoded.data(), encoded.size()).has_value()) << c.what;
  }
  std::vector<uint8_t> badMagic = bytes;
  badMagic[0] ^= 1;
  EXPECT_FALSE(DecodeFrame(badMagic.data(), badMagic.size()).has_value());
  std::vector<uint8_t> badKind = bytes;
  badKind[4] = 9;
  EXPECT_FALSE(DecodeFrame(badKind.data(), badKind.size()).has_value());
  for (size_t cut = 0; cut < bytes.size(); ++cut) EXPECT_FALSE(DecodeFrame(bytes.data(), cut).has_value()) << cut;
}

// A deadline is the peer's figure: one past what the clock can hold stands
// at the clock's end rather than wrapping into the past; others round-trip.
TEST(SessionFrameTest, ADeadlineFromAPeerIsReadWithinTheClock) {
  using namespace std::chrono;
  const steady_clock::time_point soon = steady_clock::now() + seconds(10);
  EXPECT_EQ(time_point_cast<milliseconds>(win32::detail::SendDeadlineTime(win32::detail::SendDeadlineMs(soon))),
            time_point_cast<milliseconds>(soon));
  for (uint64_t far : {uint64_t{1} << 62, ~uint64_t{0}})
    EXPECT_GT(win32::detail::SendDeadlineTime(far), soon + hours(24 * 365 * 100)) << far;
}

TEST(SessionFrameTest, OnlyTheSessionsOwnUserIsTrusted) {
  EXPECT_TRUE(win32::detail::IsTrustedPeer(1000, 1000));
  EXPECT_FALSE(win32::detail::IsTrustedPeer(0, 1000));
  EXPECT_FALSE(win32::detail::IsTrustedPeer(1001, 1000));
}

}  // namespace

namespace {

// Runs the peer with XDG_RUNTIME_DIR set to `runtime`; its two lines.
std::pair<std::string, std::string> FaultSeenBy(const std::string &runtime, HWND window) {
  const char *own = std::getenv("XDG_RUNTIME_DIR");
  const std::string saved = own != nullptr ? own : "";
  setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  PeerProcess peer({"fault", HandleText(window)});
  setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
  std::string fault = peer.ReadLine();
  return {fault, peer.ReadLine()};
}

}  // namespace

// A runtime folder that another user could read or plant sockets in turns
// the link off, and the process can tell why.
TEST(SessionWindowTest, AnUnsafeRuntimeFolderTurnsTheLinkOffAndSaysWhy) {
  ASSERT_EQ(win32::SessionLinkFault(), "") << "this process decided on its own folder first";
  CopyDataWindow window;
  EXPECT_EQ(FaultSeenBy(g_runtimeFolder.Path(), window.Handle()),
            std::make_pair(std::string("fault -"), std::string("iswindow 1")));

  const std::string base = g_runtimeFolder.Path() + "/unsafe";
  ASSERT_EQ(mkdir(base.c_str(), 0700), 0);
  struct Case {
    const char *name;
    std::function<bool(const std::string &)> make;  // makes "<runtime>/norvik"
    const char *fault;
  };
  const std::vector<Case> cases = {
      {"open", [](const std::string &f) { return mkdir(f.c_str(), 0700) == 0 && chmod(f.c_str(), 0755) == 0; },
       "has mode 0755, not 0700"},
      {"link", [&](const std::string &f) { return symlink(g_runtimeFolder.Path().c_str(), f.c_str()) == 0; },
       "is not a folder"},
      {"other", [](const std::string &f) { return getuid() == 0 && mkdir(f.c_str(), 0700) == 0 && chown(f.c_str(), 65534, 65534) == 0; },
       "belongs to user 65534"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const std::string runtime = base + "/" + c.name;
    ASSERT_EQ(mkdir(runtime.c_str(), 0700), 0);
    if (!c.make(runtime + "/norvik")) {
      std::cout << "case " << c.name << " needs root: not run\n";
      continue;
    }
    const auto [fault, isWindow] = FaultSeenBy(runtime, window.Handle());
    EXPECT_EQ(fault.rfind("fault the runtime folder " + runtime + "/norvik ", 0), 0u) << fault;
    EXPECT_NE(fault.find(c.fault), std::string::npos) << fault;
    EXPECT_EQ(isWindow, "iswindow 0");
  }
}
