/*
 * Runs the window registry, the message queue and the timers behind one mutex. Post and Send put
 * messages in and wake the UI thread, which takes them out through Next: sent messages first, then
 * posted ones, then due timers. Dispatch passes a retrieved message to its window's handler, while
 * sent messages reach theirs straight from ProcessSentMessages. A sender on another thread blocks
 * in QueueSent on a future until the UI thread answers it or its deadline lets it withdraw the
 * message. Methods whose names end in Locked expect the caller to hold the mutex.
 */
#include "message_queue.h"

#include "session_link.h"
#include "win32/ui_thread.h"
#include "win32/thread.h"

#include <pthread.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cassert>
#include <chrono>
#include <mutex>
#include <random>

namespace win32::detail {
namespace {
// Shorter periods are raised to this, so that a zero period cannot starve the
// queue.
constexpr UINT kMinimumTimerMs = 10;

// The process whose message this thread's handler is running: 0 for this
// process. Saved and restored around every handler call, since handlers nest.
thread_local pid_t t_sender = 0;

// While a message from process 500 is handled, a nested local Send sets t_sender to 0, and the
// destructor puts 500 back for the rest of the outer handler.
class SenderScope {
 public:
  explicit SenderScope(pid_t sender) : m_saved(t_sender) { t_sender = sender; }
  SenderScope(const SenderScope &) = delete;
  SenderScope &operator=(const SenderScope &) = delete;
  ~SenderScope() { t_sender = m_saved; }

 private:
  pid_t m_saved;
};

const MessageFilter kAnyMessage;

// Every post asks whether its window is this process's, and getpid is a
// system call each time; the id is read once and read again in a forked
// child, whose handles of the parent's windows must stop counting as its own.
std::atomic<pid_t> g_thisProcess{0};

void RememberThisProcess() { g_thisProcess.store(getpid(), std::memory_order_relaxed); }

pid_t ThisProcess() {
  static std::once_flag once;
  // Registers the fork hook once. The id is loaded from the atomic on each call, because the hook
  // replaces it in a child.
  std::call_once(once, [] {
    RememberThisProcess();
    pthread_atfork(nullptr, nullptr, RememberThisProcess);
  });
  return g_thisProcess.load(std::memory_order_relaxed);
}
}  // namespace

// Outside a handler, and for local messages, t_sender is 0 and the answer is this process's own
// id.
pid_t CurrentSenderProcess() { return t_sender != 0 ? t_sender : ThisProcess(); }

// Looks only at the process id inside the handle, so the handle of a window already destroyed
// still counts as own; Exists tells whether it is live.
bool IsOwnHandle(HWND hwnd) {
  return hwnd != nullptr && hwnd != HWND_BROADCAST && HandleProcess(hwnd) == ThisProcess();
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
  // The claim stands outside the assert because NDEBUG removes the assert's expression, and the
  // claim must still happen then.
  [[maybe_unused]] const bool uiThread = ClaimUiThread();
  assert(uiThread && "the message queue belongs to one UI thread");
}

ULONGLONG MessageQueue::NowLocked() const {
  // A clock given to SetClock drives timers and message times only; Wait's timeout and `takeBy`
  // stay on steady_clock. It is called with the mutex held, so it must not call back into the
  // queue.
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
    // The process id fills the upper 32 bits and the serial the lower: process 0x4D2 with serial 7
    // gives 0x000004D200000007. HandleProcess reads the upper half back.
    uint64_t value = (static_cast<uint64_t>(ThisProcess()) << 32) | m_nextSerial++;
    m_windows[value] = Window{handler, false};
    hwnd = HandleFromValue(value);
    // The flag changes under the mutex, so one caller alone starts the listener; the start itself
    // runs after the mutex is released.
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
    // Marked before WM_DESTROY is delivered: from here a second Destroy fails and posts are
    // refused, yet the entry stays in the map so that the handler can still be sent local
    // messages.
    it->second.destroying = true;
    handler = it->second.handler;
  }
  handler->HandleMessage(hwnd, WM_DESTROY, 0, 0);
  std::lock_guard<std::mutex> lock(m_mutex);
  // Posted messages for the window may stay behind, since Next drops them when it reaches them.
  // Timers must go here, as DueTimerLocked does not check that their window exists.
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
  auto it = m_windows.find(HandleValue(hwnd));
  if (it == m_windows.end() || it->second.destroying) return false;
  m_posted.push_back(Posted{hwnd, message, wParam, lParam});
  Notify();
  return true;
}

void MessageQueue::PostToAll(UINT message, WPARAM wParam, LPARAM lParam) {
  std::lock_guard<std::mutex> lock(m_mutex);
  for (const auto &window : m_windows)
    if (!window.second.destroying) m_posted.push_back(Posted{HandleFromValue(window.first), message, wParam, lParam});
  Notify();
}

void MessageQueue::PostQuit(int exitCode) {
  std::lock_guard<std::mutex> lock(m_mutex);
  // Has no window, so Next exempts WM_QUIT from its check for vanished windows. It waits behind
  // earlier posts, and a filter that names a window passes over it.
  m_posted.push_back(Posted{nullptr, WM_QUIT, static_cast<WPARAM>(exitCode), 0});
  Notify();
}

LRESULT MessageQueue::Send(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  IMessageHandler *handler;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    handler = HandlerLocked(hwnd);
    if (handler == nullptr) return 0;
    // Null now means "not on the UI thread", and the message takes the queue. On the UI thread the
    // handler must be called directly, since waiting there for its own answer would never end.
    if (!win32::IsUiThread()) handler = nullptr;
  }
  if (handler != nullptr) {
    SenderScope scope(0);
    return handler->HandleMessage(hwnd, message, wParam, lParam);
  }
  auto sent = std::make_unique<Sent>();
  sent->hwnd = hwnd;
  sent->message = message;
  sent->wParam = wParam;
  sent->lParam = lParam;
  // No `takeBy` is set, so the wait has no time limit. If the window goes before the message's
  // turn, the result is 0, the same as a handler returning 0.
  return QueueSent(std::move(sent)).result;
}

SentAnswer MessageQueue::SendFromSession(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                         std::optional<CopyData> copyData, pid_t sender,
                                         std::chrono::steady_clock::time_point takeBy) {
  auto sent = std::make_unique<Sent>();
  sent->hwnd = hwnd;
  sent->message = message;
  sent->wParam = wParam;
  sent->lParam = lParam;
  sent->copyData = std::move(copyData);
  sent->sender = sender;
  sent->takeBy = takeBy;
  return QueueSent(std::move(sent));
}

SentAnswer MessageQueue::QueueSent(std::unique_ptr<Sent> sent) {
  // The future and the deadline are taken out first: once the message is in m_sent, the UI thread
  // may handle and free it at any moment.
  std::future<SentAnswer> answer = sent->answer.get_future();
  const std::optional<std::chrono::steady_clock::time_point> takeBy = sent->takeBy;
  uint64_t serial;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (HandlerLocked(sent->hwnd) == nullptr) return SentAnswer{ReplyStatus::kNoWindow, 0};
    // The withdrawal below searches by this number, since the message's address may by then belong
    // to a later message.
    serial = sent->serial = ++m_nextSentSerial;
    m_sent.push_back(std::move(sent));
    Notify();
    // Written under the lock, so the UI thread drains the descriptor exactly
    // when it was written and never leaves it readable with nothing queued.
    uint64_t one = 1;
    (void)!write(m_sentEventFd, &one, sizeof one);
    m_sentEventFdSignalled = true;
  }
  if (takeBy && answer.wait_until(*takeBy) != std::future_status::ready) {
    // Still queued: withdrawn, so the refusal the sender gets is the whole
    // truth. Already taken: the UI thread answers it, handled or withdrawn.
    std::lock_guard<std::mutex> lock(m_mutex);
    auto queued = std::find_if(m_sent.begin(), m_sent.end(),
                               [serial](const std::unique_ptr<Sent> &waiting) { return waiting->serial == serial; });
    // ProcessSentMessages removes messages under the same mutex, so either it or this erase gets
    // the message, never both.
    if (queued != m_sent.end()) {
      m_sent.erase(queued);
      return SentAnswer{ReplyStatus::kWithdrawn, 0};
    }
  }
  return answer.get();
}

void MessageQueue::HandleSent(Sent &sent) {
  IMessageHandler *handler = nullptr;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    // A window being destroyed takes nothing more from other processes, as
    // it takes no more posts: what it would start could not be finished.
    auto it = m_windows.find(HandleValue(sent.hwnd));
    // Messages from this process (sender 0) still reach a window that is being destroyed.
    if (it != m_windows.end() && !(sent.sender != 0 && it->second.destroying)) handler = it->second.handler;
  }
  if (handler == nullptr) {
    sent.answer.set_value(SentAnswer{ReplyStatus::kNoWindow, 0});
    return;
  }
  LRESULT result = 0;
  {
    SenderScope scope(sent.sender);
    if (sent.copyData) {
      // Points into the message's own bytes, which are freed after the handler returns; a handler
      // that needs them longer must copy them.
      COPYDATASTRUCT cds{sent.copyData->dwData, static_cast<DWORD>(sent.copyData->bytes.size()),
                         sent.copyData->bytes.empty() ? nullptr : sent.copyData->bytes.data()};
      result = handler->HandleMessage(sent.hwnd, sent.message, sent.wParam, reinterpret_cast<LPARAM>(&cds));
    } else {
      result = handler->HandleMessage(sent.hwnd, sent.message, sent.wParam, sent.lParam);
    }
  }
  sent.answer.set_value(SentAnswer{ReplyStatus::kAnswered, result});
}

void MessageQueue::ProcessSentMessages() {
  // Takes one message per turn and releases the mutex before handling it, so handlers may send or
  // retrieve in turn. Messages that arrive meanwhile are handled too, as the loop ends only on an
  // empty queue.
  for (;;) {
    std::unique_ptr<Sent> sent;
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      BecomeUiThreadLocked();
      if (m_sent.empty()) {
        // One read resets the eventfd's counter however many writes it holds: after three sends it
        // yields 3 and the descriptor is no longer readable.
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
    // Past its deadline (the process was stopped, or the UI thread busy,
    // until after it): its sender has been told it failed.
    if (sent->takeBy && std::chrono::steady_clock::now() > *sent->takeBy) {
      // The answer is still needed: a sender whose wait ran out just as the message was taken here
      // finds nothing to withdraw and blocks on the future.
      sent->answer.set_value(SentAnswer{ReplyStatus::kWithdrawn, 0});
      continue;
    }
    HandleSent(*sent);
  }
}

// Picks the earliest due time, and on a tie the timer set first: of two due at 100 with orders 3
// and 5, order 3 wins.
std::optional<std::pair<HWND, UINT_PTR>> MessageQueue::DueTimerLocked(ULONGLONG now,
                                                                      const MessageFilter &filter) const {
  const std::pair<const std::pair<uint64_t, UINT_PTR>, Timer> *best = nullptr;
  for (const auto &timer : m_timers) {
    if (timer.second.due > now || !filter.Accepts(HandleFromValue(timer.first.first), WM_TIMER)) continue;
    if (best == nullptr || timer.second.due < best->second.due ||
        (timer.second.due == best->second.due && timer.second.order < best->second.order))
      best = &timer;
  }
  if (best == nullptr) return std::nullopt;
  return std::make_pair(HandleFromValue(best->first.first), best->first.second);
}

std::deque<MessageQueue::Posted>::iterator MessageQueue::ErasePostedLocked(std::deque<Posted>::iterator it) {
  // As deque::erase, the messages on the shorter side move over `it`; the
  // slot given up at that end is cleared before it goes.
  const auto index = it - m_posted.begin();
  // With five messages, erasing index 1 shifts the front one over it and pops the front; erasing
  // index 3 shifts the last one down and pops the back. Either way the following message ends up
  // at the same index, from which the iterator is rebuilt because popping invalidates it.
  if (static_cast<size_t>(index) < m_posted.size() / 2) {
    std::move_backward(m_posted.begin(), it, it + 1);
    m_posted.front() = Posted{};
    m_posted.pop_front();
  } else {
    std::move(it + 1, m_posted.end(), it);
    m_posted.back() = Posted{};
    m_posted.pop_back();
  }
  return m_posted.begin() + index;
}

BOOL MessageQueue::Next(MSG *msg, bool wait, bool remove, const MessageFilter &filter) {
  // Also claims the UI thread for the caller, which the rest of Next relies on.
  ProcessSentMessages();
  std::unique_lock<std::mutex> lock(m_mutex);
  for (;;) {
    // A message may have been sent during the wait or since the last check. ProcessSentMessages
    // locks the mutex itself, so it is released here, and the scan starts over because handlers
    // may have changed the queue.
    if (!m_sent.empty()) {
      lock.unlock();
      ProcessSentMessages();
      lock.lock();
      continue;
    }
    for (auto it = m_posted.begin(); it != m_posted.end();) {
      if (it->message != WM_QUIT && m_windows.count(HandleValue(it->hwnd)) == 0) {
        it = ErasePostedLocked(it);  // its window is gone
        continue;
      }
      if (!filter.Accepts(it->hwnd, it->message)) {
        ++it;
        continue;
      }
      // The message carries the time of its retrieval, not of its posting, cut to 32 bits.
      ULONGLONG now = NowLocked();
      *msg = MSG{it->hwnd, it->message, it->wParam, it->lParam, static_cast<DWORD>(now), POINT{0, 0}};
      if (remove) ErasePostedLocked(it);
      return TRUE;
    }
    ULONGLONG now = NowLocked();
    if (auto due = DueTimerLocked(now, filter)) {
      *msg = MSG{due->first, WM_TIMER, due->second, 0, static_cast<DWORD>(now), POINT{0, 0}};
      if (remove) {
        Timer &timer = m_timers[{HandleValue(due->first), due->second}];
        // Counted from now, not from the missed due time, so a late timer does not fire repeatedly
        // to catch up: period 50, due at 100, taken at 230, it is next due at 280. Without
        // `remove` it stays due.
        timer.due = now + timer.elapseMs;
      }
      return TRUE;
    }
    if (!wait) return FALSE;
    WaitLocked(lock, std::nullopt);
  }
}

bool MessageQueue::ReadyLocked() const {
  // Ignores filters and counts posts whose window is gone, so after a true answer Next may still
  // find nothing to return.
  return !m_sent.empty() || !m_posted.empty() || DueTimerLocked(NowLocked(), kAnyMessage).has_value();
}

void MessageQueue::WaitLocked(std::unique_lock<std::mutex> &lock,
                              std::optional<std::chrono::steady_clock::time_point> deadline) {
  std::optional<std::chrono::steady_clock::time_point> until = deadline;
  // Under a clock from SetClock, due times do not translate into real waiting time, so only a
  // notification or the deadline ends the wait.
  if (!m_clock && !m_timers.empty()) {
    // Timers run on the monotonic clock here, so the wait can end at the
    // next due time.
    ULONGLONG now = NowLocked();
    ULONGLONG next = ~0ULL;
    for (const auto &timer : m_timers) next = std::min(next, timer.second.due);
    // With the next timer due at 1250 and now at 1000 the wait is 250 ms; an overdue timer gives
    // 0. Wakeups can be spurious, so callers check again in a loop.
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
  // 0xFFFFFFFF waits without limit. The deadline is fixed once, so repeated wakeups do not extend
  // it, and a timeout of 0 still checks the queue once.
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
  // The window may have been destroyed since the message was retrieved, and WM_QUIT has none.
  if (handler == nullptr) return 0;
  SenderScope scope(0);
  return handler->HandleMessage(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

UINT_PTR MessageQueue::SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs) {
  std::lock_guard<std::mutex> lock(m_mutex);
  // Id 0 is refused because 0 is the failure result.
  if (id == 0 || m_windows.count(HandleValue(hwnd)) == 0) return 0;
  BecomeUiThreadLocked();
  // At scale 0.25, 100 ms becomes 25, while 20 ms becomes 5 and is raised to 10.
  elapseMs = std::max(static_cast<UINT>(elapseMs * m_timeScale), kMinimumTimerMs);
  // An existing timer with the same window and id is replaced and its period starts anew.
  m_timers[{HandleValue(hwnd), id}] = Timer{elapseMs, NowLocked() + elapseMs, m_timerOrder++};
  Notify();
  return id;
}

BOOL MessageQueue::KillTimer(HWND hwnd, UINT_PTR id) {
  std::lock_guard<std::mutex> lock(m_mutex);
  // Next makes WM_TIMER from m_timers on demand, so no message of this timer is left in the queue;
  // one already retrieved can still be dispatched.
  return m_timers.erase({HandleValue(hwnd), id}) != 0 ? TRUE : FALSE;
}

void MessageQueue::SetTimeScale(double scale) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_timeScale = scale;
}

int MessageQueue::ScaledMs(int ms) {
  std::lock_guard<std::mutex> lock(m_mutex);
  // Rounds toward zero and has no minimum, unlike SetTimer: 5 ms at scale 0.1 gives 0.
  return static_cast<int>(ms * m_timeScale);
}

void MessageQueue::SetClock(std::function<ULONGLONG()> nowMs) {
  std::lock_guard<std::mutex> lock(m_mutex);
  // An empty function restores the monotonic clock. Stored due times are not converted and are
  // compared with the new clock as they are.
  m_clock = std::move(nowMs);
  Notify();
}

}  // namespace win32::detail
