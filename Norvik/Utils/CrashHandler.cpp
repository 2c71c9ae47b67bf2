// Everything the signal handler does is async-signal-safe: plain system
// calls, no allocation, no locks but the atomic below. libunwind's local
// unwinder (unw_init_local2, unw_step, unw_get_proc_name) is safe in a
// signal handler.
#define UNW_LOCAL_ONLY
#include "Utils/CrashHandler.h"

#include <fcntl.h>
#include <libunwind.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include "port/thread.h"

namespace {

CCrashHandler *g_handler = nullptr;
// The thread writing a dump (0 when none), and the threads inside the
// handler: the process ends only when every crashing thread has written.
std::atomic<pid_t> g_writer{0};
std::atomic<int> g_crashing{0};
constexpr int kCrashGraceMs = 250;

pid_t ThreadId() { return static_cast<pid_t>(syscall(SYS_gettid)); }

void Pause(long milliseconds) {
  timespec wait{milliseconds / 1000, (milliseconds % 1000) * 1000000L};
  while (nanosleep(&wait, &wait) != 0 && errno == EINTR) {
  }
}

// Writes the decimal digits of `value` (with its sign) into `out`, which
// holds 24 characters, and returns how many; no terminator.
int DecimalText(long long value, char *out) {
  char digits[24];
  int n = 0;
  unsigned long long magnitude = value < 0 ? 0ULL - value : value;
  do digits[n++] = static_cast<char>('0' + magnitude % 10);
  while ((magnitude /= 10) != 0);
  int length = 0;
  if (value < 0) out[length++] = '-';
  while (n > 0) out[length++] = digits[--n];
  return length;
}

// Appends text and numbers to a fixed buffer and writes it out when full.
class Writer {
 public:
  explicit Writer(int fd) : m_fd(fd) {}
  ~Writer() { Flush(); }

  Writer &Text(const char *text) {
    while (*text) Put(*text++);
    return *this;
  }
  Writer &Text(const char *text, size_t n) {
    for (size_t i = 0; i < n; ++i) Put(text[i]);
    return *this;
  }
  Writer &Number(long long value) {
    char text[24];
    return Text(text, static_cast<size_t>(DecimalText(value, text)));
  }
  Writer &Hex(uintptr_t value) {
    static const char kDigits[] = "0123456789abcdef";
    char digits[2 * sizeof value];
    int n = 0;
    do digits[n++] = kDigits[value & 15];
    while ((value >>= 4) != 0);
    Text("0x");
    while (n > 0) Put(digits[--n]);
    return *this;
  }
  bool Flush() {
    size_t done = 0;
    while (done < m_used) {
      const ssize_t n = write(m_fd, m_buffer + done, m_used - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        if (m_error == 0) m_error = n < 0 ? errno : ENOSPC;
        break;
      }
      done += static_cast<size_t>(n);
    }
    m_used = 0;
    return m_error == 0;
  }
  int Error() const { return m_error; }

 private:
  void Put(char c) {
    if (m_used == sizeof m_buffer) Flush();
    m_buffer[m_used++] = c;
  }
  int m_fd;
  char m_buffer[1024];
  size_t m_used = 0;
  int m_error = 0;
};

const char *SignalName(int signal) {
  switch (signal) {
    case SIGSEGV: return "SIGSEGV";
    case SIGBUS: return "SIGBUS";
    case SIGILL: return "SIGILL";
    case SIGFPE: return "SIGFPE";
    case SIGABRT: return "SIGABRT";
    default: return "signal";
  }
}

// The system error code a person reading the message looks up: errno's
// cases that have a Win32 name keep its number.
int ErrorCode(int error) {
  switch (error) {
    case EACCES:
    case EPERM:
    case EROFS: return 5;  // ERROR_ACCESS_DENIED
    case ENOENT:
    case ENOTDIR: return 3;  // ERROR_PATH_NOT_FOUND
    case ENOSPC: return 112;  // ERROR_DISK_FULL
    default: return error;
  }
}

void Report(const char *before, const char *path, const char *after, int error) {
  Writer(STDERR_FILENO).Text(before).Text(path).Text(after).Number(ErrorCode(error)).Text(")\n");
}

void WriteStack(Writer &out, void *context) {
  unw_cursor_t cursor;
  if (unw_init_local2(&cursor, static_cast<unw_context_t *>(context), UNW_INIT_SIGNAL_FRAME) != 0) {
    out.Text("  (no stack)\n");
    return;
  }
  for (int frame = 0; frame < 128; ++frame) {
    unw_word_t ip = 0;
    unw_get_reg(&cursor, UNW_REG_IP, &ip);
    out.Text("  #").Number(frame).Text(" ").Hex(ip);
    char name[256];
    unw_word_t offset = 0;
    if (unw_get_proc_name(&cursor, name, sizeof name, &offset) == 0)
      out.Text(" ").Text(name).Text("+").Hex(offset);
    out.Text("\n");
    if (unw_step(&cursor) <= 0) break;
  }
}

struct LinuxDirent64 {
  uint64_t d_ino;
  int64_t d_off;
  unsigned short d_reclen;
  unsigned char d_type;
  char d_name[1];
};

void WriteThreads(Writer &out, pid_t crashing) {
  const int fd = open("/proc/self/task", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  alignas(8) char entries[4096];
  long n;
  while ((n = syscall(SYS_getdents64, fd, entries, sizeof entries)) > 0) {
    for (long at = 0; at < n;) {
      const auto *entry = reinterpret_cast<const LinuxDirent64 *>(entries + at);
      at += entry->d_reclen;
      if (entry->d_name[0] < '0' || entry->d_name[0] > '9') continue;
      long id = 0;
      for (const char *c = entry->d_name; *c; ++c) id = id * 10 + (*c - '0');
      if (id != crashing) out.Text("  ").Number(id).Text("\n");
    }
  }
  close(fd);
}

void CopyFile(Writer &out, const char *path) {
  const int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;
  char piece[1024];
  ssize_t n;
  while ((n = read(fd, piece, sizeof piece)) > 0 || (n < 0 && errno == EINTR))
    if (n > 0) out.Text(piece, static_cast<size_t>(n));
  close(fd);
}

// Lets the signal end the process as it would have without us.
void RaiseAgain(int signal) {
  struct sigaction byDefault {};
  byDefault.sa_handler = SIG_DFL;
  sigemptyset(&byDefault.sa_mask);
  sigaction(signal, &byDefault, nullptr);
  // Blocked while the handler runs; delivered as it returns.
  syscall(SYS_tgkill, getpid(), ThreadId(), signal);
}

void CopyText(char *to, size_t size, const char *from, size_t n) {
  if (n >= size) n = size - 1;
  memcpy(to, from, n);
  to[n] = '\0';
}

}  // namespace

CCrashHandler::CCrashHandler(int showMessages) : m_showMessages(showMessages) {
  char program[4096];
  const ssize_t n = readlink("/proc/self/exe", program, sizeof program - 1);
  if (n > 0) {
    program[n] = '\0';
    const char *slash = strrchr(program, '/');
    const size_t folder = slash ? static_cast<size_t>(slash - program) + 1 : 0;
    CopyText(m_programFolder, sizeof m_programFolder, program, folder);
    CopyText(m_programFileName, sizeof m_programFileName, program + folder, strlen(program + folder));
  }

  // Every other thread gets its own when it starts (port::StartThread).
  port::EnsureAlternateSignalStack();

  g_handler = this;
  struct sigaction action {};
  action.sa_sigaction = &CCrashHandler::OnSignal;
  action.sa_flags = SA_SIGINFO | SA_ONSTACK;
  sigemptyset(&action.sa_mask);
  for (int signal : kSignals) sigaction(signal, &action, nullptr);
}

CCrashHandler::~CCrashHandler() {
  g_handler = nullptr;
}

void CCrashHandler::MakeDumpPath(long seconds) {
  char *out = m_dumpPath;
  char *const end = m_dumpPath + sizeof m_dumpPath - 1;
  auto append = [&](const char *text) {
    while (*text && out < end) *out++ = *text++;
  };
  append(m_programFolder);
  append(m_programFileName);
  append(".");
  char number[25];
  number[DecimalText(seconds, number)] = '\0';
  append(number);
  append(".dmp");
  *out = '\0';
}

void CCrashHandler::OnSignal(int signal, siginfo_t *info, void *context) {
  const int savedErrno = errno;
  CCrashHandler *handler = g_handler;
  if (handler == nullptr) {
    RaiseAgain(signal);
    return;
  }
  g_crashing.fetch_add(1);
  const pid_t self = ThreadId();
  pid_t idle = 0;
  bool mine = true;
  while (!g_writer.compare_exchange_weak(idle, self)) {
    if (idle == self) {  // a fault inside our own dump: no second try
      mine = false;
      break;
    }
    idle = 0;
    Pause(1);
  }
  if (mine) {
    handler->WriteDump(signal, info, context);
    g_writer.store(0);
  }
  // Wait (bounded) for the other crashing threads to write theirs, giving a
  // thread that faults at nearly the same moment but was not yet scheduled
  // kCrashGraceMs to arrive: the process ends with the first raise.
  g_crashing.fetch_sub(1);
  for (int i = 0; i < 10000 && (i < kCrashGraceMs || g_crashing.load() > 0); ++i) Pause(1);
  errno = savedErrno;
  RaiseAgain(signal);
}

void CCrashHandler::WriteDump(int signal, const siginfo_t *info, void *context) {
  int fd = -1;
  for (int attempt = 0; attempt < 3; ++attempt) {
    const int32_t seconds = static_cast<int32_t>(time(nullptr));
    MakeDumpPath(seconds);
    fd = open(m_dumpPath, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0 || errno != EEXIST) break;
    // Another thread's dump of this second: wait for the next one.
    for (int i = 0; i < 200 && static_cast<int32_t>(time(nullptr)) == seconds; ++i) Pause(10);
  }
  if (fd < 0) {
    if (m_showMessages) Report("Failed to create the mini-dump file '", m_dumpPath, "' (error ", errno);
    return;
  }
  const pid_t self = ThreadId();
  Writer out(fd);
  out.Text("program: ").Text(m_programFolder).Text(m_programFileName).Text("\n");
  out.Text("signal: ").Number(signal).Text(" ").Text(SignalName(signal));
  out.Text(" code ").Number(info->si_code).Text("\n");
  out.Text("address: ").Hex(reinterpret_cast<uintptr_t>(info->si_addr)).Text("\n");
  out.Text("thread: ").Number(self).Text("\n");
  // Read from the signal's context, so the faulting frame comes first.
  out.Text("stack:\n");
  WriteStack(out, context);
  out.Text("other threads:\n");
  WriteThreads(out, self);
  out.Text("memory map:\n");
  CopyFile(out, "/proc/self/maps");
  const bool written = out.Flush();
  const int error = out.Error();
  close(fd);
  if (!written && m_showMessages) Report("Failed to save the mini-dump file to '", m_dumpPath, "' (error ", error);
}
