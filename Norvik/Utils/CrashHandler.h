// CCrashHandler: the process's last word on a crash. One static instance,
// made at static initialisation, catches the fatal signals (segmentation
// fault, bus error, illegal instruction, floating-point error, abort) on
// every thread and writes a dump file into the program's folder:
//
//   <program folder>/<program file name>.<seconds since 1970>.dmp
//
// The dump is text, written with async-signal-safe calls only: the signal
// and the faulting address, the crashing thread's id and its stack (one
// line per frame: the instruction address and, where the program's symbols
// name it, the function and offset), the ids of the process's other
// threads, and the memory map, so that every address can be symbolised
// later against the file it lies in. Then the signal's default action is
// restored and the signal raised again, so the system's core handling still
// follows and the exit status shows the crash.
//
// Threads crashing together write one dump each, one after the other; a
// dump never overwrites another (a later one waits for the next second).
// SIGPIPE is not a crash and is left as it is. The handler runs on an
// alternate signal stack: the thread that made it gets one, and so does every
// thread the program starts (port::StartThread, CreateThread), so a stack
// overflow on any of them is still caught.
#pragma once

#include <csignal>

class CCrashHandler {
 public:
  // When `showMessages` is non-zero, a dump that cannot be written is
  // reported on standard error.
  explicit CCrashHandler(int showMessages);
  ~CCrashHandler();
  CCrashHandler(const CCrashHandler &) = delete;
  CCrashHandler &operator=(const CCrashHandler &) = delete;

  // The signals caught.
  static constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};

 private:
  static void OnSignal(int signal, siginfo_t *info, void *context);
  void WriteDump(int signal, const siginfo_t *info, void *context);
  // Fills m_dumpPath for the time `seconds`.
  void MakeDumpPath(long seconds);

  char m_dumpPath[4096] = {};
  char m_programFolder[4096] = {};  // ends with '/'
  char m_programFileName[256] = {};
  int m_showMessages = 0;
};
