#include "message_queue.h"

#include "session_link.h"
#include "win32/ui_thread.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cassert>
#include <random>

namespace win32::detail {
namespace {
// Shorter periods are raised to this, so that a zero period cannot starve the
// queue.
constexpr UINT kMinimumTimerMs = 10;
}  // namespace

bool IsOwnHandle(HWND hwnd) {
  return hwnd != nullptr && hwnd != HWND_BROADCAST && HandleProcess(hwnd) == getpid();
}

MessageQueue &MessageQueue::Instance() {
  static MessageQueue *queue = new MessageQueue();
  return *queue;
}

// Serial numbers start at a random point so that a later process that gets
// the same process id is unlikely to hand out a handle an older one had.
MessageQueue::MessageQueue()
    : m_nextSerial(1 + std::random_device()() % 0x7FFFFFFFu), m_sentEventFd(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

void MessageQueue::BecomeUiThreadLocked() {
  [[maybe_unused]] const bool uiThread = ClaimUiThread();
  assert(uiThread && "the message queue belongs to one UI thread");
}

ULONGLONG MessageQueue::NowLocked() const {
  if (m_clock) return m_clock();
  return static_cast<ULONGLONG>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                    std::chrono::steady_clock::now().time_since_epoch())
                                    .count());
}

IMessageHandler *MessageQueue::HandlerLocked(HWND hwnd) const {
  auto it = m_windows.find(HandleValue(hwnd));
  return it == m_windows.end() ? nullptr : it->second.handler;
}

void MessageQueue::Notify() { m_ready.notify_all(); }

HWND MessageQueue::CreateWindow(IMessageHandler *handler) {
  bool startListener = false;
  HWND hwnd;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    BecomeUiThreadLocked();
    uint64_t value = (static_cast<uint64_t>(getpid()) << 32) | m_nextSerial++;
    m_windows[value] = Window{handler, false};
    hwnd = HandleFromValue(value);
    startListener = !m_listenerStarted;
    m_listenerStarted = true;
  }
  if (startListener) StartSessionListener();
  return hwnd;
}

BOOL MessageQueue::Destroy(HWND hwnd) {
  IMessageHandler *handler;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_windows.find(HandleValue(hwnd));
    if (it == m_windows.end() || it->second.destroying) return FALSE;
    BecomeUiThreadLocked();
    it->second.destroying = true;
    handler = it->second.handler;
  }
  handler->HandleMessage(hwnd, WM_DESTROY, 0, 0);
  std::lock_guard<std::mutex> lock(m_mutex);
  m_windows.erase(HandleValue(hwnd));
  for (auto it = m_timers.begin(); it != m_timers.end();) {
    if (it->first.first == HandleValue(hwnd))
      it = m_timers.erase(it);
    else
      ++it;
  }
  return TRUE;
}

bool MessageQueue::Exists(HWND hwnd) {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_windows.count(HandleValue(hwnd)) != 0;
}

bool MessageQueue::Post(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  std::lock_guard<std::mutex> lock(m_mutex);
  if (m_windows.count(HandleValue(hwnd)) == 0) return false;
  m_posted.push_back(Posted{hwnd, message, wParam, lParam});
  Notify();
  return true;
}

void MessageQueue::PostToAll(UINT message, WPARAM wParam, LPARAM lParam) {
  std::lock_guard<std::mutex> lock(m_mutex);
  for (const auto &window : m_windows)
    m_posted.push_back(Posted{HandleFromValue(window.first), message, wParam, lParam});
  Notify();
}

void MessageQueue::PostQuit(int exitCode) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_posted.push_back(Posted{nullptr, WM_QUIT, static_cast<WPARAM>(exitCode), 0});
  Notify();
}

LRESULT MessageQueue::Send(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  IMessageHandler *handler;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    handler = HandlerLocked(hwnd);
    if (handler == nullptr) return 0;
    if (!win32::IsUiThread()) handler = nullptr;
  }
  if (handler != nullptr) return handler->HandleMessage(hwnd, message, wParam, lParam);
  auto sent = std::make_unique<Sent>();
  sent->hwnd = hwnd;
  sent->message = message;
  sent->wParam = wParam;
  sent->lParam = lParam;
  return QueueSent(std::move(sent));
}

LRESULT MessageQueue::SendFromSession(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                      std::optional<CopyData> copyData) {
  auto sent = std::make_unique<Sent>();
  sent->hwnd = hwnd;
  sent->message = message;
  sent->wParam = wParam;
  sent->lParam = lParam;
  sent->copyData = std::move(copyData);
  return QueueSent(std::move(sent));
}

LRESULT MessageQueue::QueueSent(std::unique_ptr<Sent> sent) {
  std::future<LRESULT> result = sent->result.get_future();
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (HandlerLocked(sent->hwnd) == nullptr) return 0;
    m_sent.push_back(std::move(sent));
    Notify();
    // Written under the lock, so the UI thread drains the descriptor exactly
    // when it was written and never leaves it readable with nothing queued.
    uint64_t one = 1;
    (void)!write(m_sentEventFd, &one, sizeof one);
    m_sentEventFdSignalled = true;
  }
  return result.get();
}

void MessageQueue::HandleSent(Sent &sent) {
  IMessageHandler *handler;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    handler = HandlerLocked(sent.hwnd);
  }
  LRESULT result = 0;
  if (handler != nullptr) {
    if (sent.copyData) {
      COPYDATASTRUCT cds{sent.copyData->dwData, static_cast<DWORD>(sent.copyData->bytes.size()),
                         sent.copyData->bytes.empty() ? nullptr : sent.copyData->bytes.data()};
      result = handler->HandleMessage(sent.hwnd, sent.message, sent.wParam, reinterpret_cast<LPARAM>(&cds));
    } else {
      result = handler->HandleMessage(sent.hwnd, sent.message, sent.wParam, sent.lParam);
    }
  }
  sent.result.set_value(result);
}

void MessageQueue::ProcessSentMessages() {
  for (;;) {
    std::unique_ptr<Sent> sent;
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      BecomeUiThreadLocked();
      if (m_sent.empty()) {
        if (m_sentEventFdSignalled) {  // a system call per message retrieval otherwise
          uint64_t count;
          (void)!read(m_sentEventFd, &count, sizeof count);
          m_sentEventFdSignalled = false;
        }
        return;
      }
      sent = std::move(m_sent.front());
      m_sent.pop_front();
    }
    HandleSent(*sent);
  }
}

std::optional<std::pair<HWND, UINT_PTR>> MessageQueue::DueTimerLocked(ULONGLONG now) const {
  const std::pair<const std::pair<uint64_t, UINT_PTR>, Timer> *best = nullptr;
  for (const auto &timer : m_timers) {
    if (timer.second.due > now) continue;
    if (best == nullptr || timer.second.due < best->second.due ||
        (timer.second.due == best->second.due && timer.second.order < best->second.order))
      best = &timer;
  }
  if (best == nullptr) return std::nullopt;
  return std::make_pair(HandleFromValue(best->first.first), best->first.second);
}

BOOL MessageQueue::Next(MSG *msg, bool wait, bool remove) {
  ProcessSentMessages();
  std::unique_lock<std::mutex> lock(m_mutex);
  for (;;) {
    if (!m_sent.empty()) {
      lock.unlock();
      ProcessSentMessages();
      lock.lock();
      continue;
    }
    while (!m_posted.empty()) {
      const Posted &front = m_posted.front();
      if (front.message != WM_QUIT && m_windows.count(HandleValue(front.hwnd)) == 0) {
        m_posted.pop_front();  // its window is gone
        continue;
      }
      ULONGLONG now = NowLocked();
      *msg = MSG{front.hwnd, front.message, front.wParam, front.lParam, static_cast<DWORD>(now), POINT{0, 0}};
      if (remove) m_posted.pop_front();
      return TRUE;
    }
    ULONGLONG now = NowLocked();
    if (auto due = DueTimerLocked(now)) {
      *msg = MSG{due->first, WM_TIMER, due->second, 0, static_cast<DWORD>(now), POINT{0, 0}};
      if (remove) {
        Timer &timer = m_timers[{HandleValue(due->first), due->second}];
        timer.due = now + timer.elapseMs;
      }
      return TRUE;
    }
    if (!wait) return FALSE;
    WaitLocked(lock, std::nullopt);
  }
}

bool MessageQueue::ReadyLocked() const {
  return !m_sent.empty() || !m_posted.empty() || DueTimerLocked(NowLocked()).has_value();
}

void MessageQueue::WaitLocked(std::unique_lock<std::mutex> &lock,
                              std::optional<std::chrono::steady_clock::time_point> deadline) {
  std::optional<std::chrono::steady_clock::time_point> until = deadline;
  if (!m_clock && !m_timers.empty()) {
    // Timers run on the monotonic clock here, so the wait can end at the
    // next due time.
    ULONGLONG now = NowLocked();
    ULONGLONG next = ~0ULL;
    for (const auto &timer : m_timers) next = std::min(next, timer.second.due);
    auto due = std::chrono::steady_clock::now() + std::chrono::milliseconds(next > now ? next - now : 0);
    if (!until || due < *until) until = due;
  }
  if (until)
    m_ready.wait_until(lock, *until);
  else
    m_ready.wait(lock);
}

bool MessageQueue::Wait(DWORD timeoutMs) {
  std::unique_lock<std::mutex> lock(m_mutex);
  BecomeUiThreadLocked();
  std::optional<std::chrono::steady_clock::time_point> deadline;
  if (timeoutMs != 0xFFFFFFFFu) deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    if (ReadyLocked()) return true;
    if (deadline && std::chrono::steady_clock::now() >= *deadline) return false;
    WaitLocked(lock, deadline);
  }
}

LRESULT MessageQueue::Dispatch(const MSG *msg) {
  IMessageHandler *handler;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    handler = HandlerLocked(msg->hwnd);
  }
  if (handler == nullptr) return 0;
  return handler->HandleMessage(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

UINT_PTR MessageQueue::SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs) {
  std::lock_guard<std::mutex> lock(m_mutex);
  if (id == 0 || m_windows.count(HandleValue(hwnd)) == 0) return 0;
  BecomeUiThreadLocked();
  elapseMs = std::max(static_cast<UINT>(elapseMs * m_timeScale), kMinimumTimerMs);
  m_timers[{HandleValue(hwnd), id}] = Timer{elapseMs, NowLocked() + elapseMs, m_timerOrder++};
  Notify();
  return id;
}

BOOL MessageQueue::KillTimer(HWND hwnd, UINT_PTR id) {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_timers.erase({HandleValue(hwnd), id}) != 0 ? TRUE : FALSE;
}

void MessageQueue::SetTimeScale(double scale) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_timeScale = scale;
}

void MessageQueue::SetClock(std::function<ULONGLONG()> nowMs) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_clock = std::move(nowMs);
  Notify();
}

}  // namespace win32::detail
