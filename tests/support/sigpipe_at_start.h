// SIGPIPE's disposition as the test program started: after the shared
// libraries' load hooks ran and before any test peer set its own, so a
// library's load test reads what a host program would get.
#pragma once

#include <signal.h>

inline const sighandler_t kSigpipeAtStart = [] {
  struct sigaction current {};
  sigaction(SIGPIPE, nullptr, &current);
  return current.sa_handler;
}();
