// A program with the crash handler's static instance that crashes as its
// argument says, for crash_handler_test. It runs from a copy in a scratch
// folder, so its dumps land there.
#include <glog/logging.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <barrier>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "QXQuoteApi.h"
#include "Utils/CrashHandler.h"
#include "port/thread_object.h"
#include "win32/thread.h"

namespace {

CCrashHandler g_crashHandler(1);

// An address in the never-mapped first page, but not null, so that the
// undefined-behaviour sanitizer lets the store reach the hardware.
volatile int *const volatile kNowhere = reinterpret_cast<volatile int *>(16);

__attribute__((noinline)) void CrashOnTheUiThread() {
  *kNowhere = 1;
}

__attribute__((noinline)) void CrashOnAWorker() {
  *kNowhere = 2;
}

__attribute__((noinline)) void CrashTogether(std::barrier<> &start) {
  start.arrive_and_wait();
  *kNowhere = 3;
}

__attribute__((noinline)) void AbortOnPurpose() { abort(); }

__attribute__((noinline)) void FailALogCheck() { LOG(FATAL) << "a fatal log line"; }

volatile bool g_deepEnough = false;  // never set: the recursion ends in a stack overflow

__attribute__((noinline)) int Recurse(int depth) {
  volatile char frame[1024];
  frame[0] = static_cast<char>(depth);
  if (g_deepEnough) return frame[0];
  return Recurse(depth + 1) + frame[0];
}

// A worker of the program's own kind (the REST service's base) whose body
// overflows its stack.
class OverflowingWorker : public CThreadObject {
 protected:
  unsigned Run() override { return static_cast<unsigned>(Recurse(0)); }
};

DWORD OverflowOnAThread(LPVOID) { return static_cast<DWORD>(Recurse(0)); }

// A write to a link whose other end has gone, with QXTradeApi loaded: its
// load hook ignores SIGPIPE, and the write fails with EPIPE.
int WriteToAClosedLink() {
  std::printf("library %s\n", QX::CQXQuoteApi::GetApiVersion());
  int ends[2];
  if (socketpair(AF_UNIX, SOCK_STREAM, 0, ends) != 0) return 2;
  close(ends[1]);
  const ssize_t n = write(ends[0], "ping", 4);
  std::printf("write %zd %s\n", n, n < 0 && errno == EPIPE ? "EPIPE" : "?");
  return 0;
}

}  // namespace

int main(int argc, char **argv) {
  // The system's core handling is not what the test looks at.
  rlimit noCore{0, 0};
  setrlimit(RLIMIT_CORE, &noCore);
  const char *mode = argc > 1 ? argv[1] : "";
  if (!strcmp(mode, "ui")) CrashOnTheUiThread();
  if (!strcmp(mode, "ui-unprivileged")) {
    // The superuser writes into any folder: a crash that must meet a folder
    // it may not write to runs as nobody.
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) return 2;
    CrashOnTheUiThread();
  }
  if (!strcmp(mode, "worker")) std::thread(CrashOnAWorker).join();
  if (!strcmp(mode, "two")) {
    std::barrier<> start(2);
    std::thread a(CrashTogether, std::ref(start)), b(CrashTogether, std::ref(start));
    a.join();
    b.join();
  }
  if (!strcmp(mode, "abort")) AbortOnPurpose();
  if (!strcmp(mode, "fatal-log")) FailALogCheck();
  if (!strcmp(mode, "overflow")) return Recurse(0);
  if (!strcmp(mode, "worker-overflow")) {
    OverflowingWorker worker;
    worker.Start();
    pause();  // the crash ends the process
  }
  if (!strcmp(mode, "thread-overflow")) {
    HANDLE thread = CreateThread(nullptr, 0, OverflowOnAThread, nullptr, 0, nullptr);
    WaitForSingleObject(thread, INFINITE);
  }
  if (!strcmp(mode, "closed-link")) return WriteToAClosedLink();
  return 1;
}
