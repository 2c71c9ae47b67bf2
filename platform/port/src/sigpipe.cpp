/*
 * Reads the current SIGPIPE disposition first, so a handler the host installed survives.
 */
#include "port/sigpipe.h"

#include <signal.h>

namespace port {

void IgnoreSigpipeUnlessHandled() {
  struct sigaction current {};
  if (sigaction(SIGPIPE, nullptr, &current) == 0 && current.sa_handler == SIG_DFL) signal(SIGPIPE, SIG_IGN);
}

}  // namespace port
