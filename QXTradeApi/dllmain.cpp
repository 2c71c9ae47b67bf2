// The library's load and unload hooks (what DllMain does on Windows). Sockets
// need no start-up call on Linux. The host's own logging is left alone: the
// library logs through its private logger (QXLog.h).
#include <signal.h>

#include <event2/event.h>
#include <event2/thread.h>

#include "QXLog.h"

namespace {

void EventLogCallback(int severity, const char *message) { QXLOG_INFO("event_log_cb[{}]:{}", severity, message); }

__attribute__((constructor)) void OnLibraryLoad() {
  QX::Log();  // opens "Log/QXTradeLog.*" beside the host program
  // Loops and connections made later carry locks, so frames can be written
  // and loops stopped from any thread.
  evthread_use_pthreads();
  event_set_log_callback(&EventLogCallback);
  // A write to a link the server has just closed raises SIGPIPE on Linux,
  // whose default action ends the host; Windows sockets report an error
  // instead, which the transport already handles. A host that chose its own
  // disposition keeps it.
  struct sigaction current {};
  if (sigaction(SIGPIPE, nullptr, &current) == 0 && current.sa_handler == SIG_DFL) signal(SIGPIPE, SIG_IGN);
}

__attribute__((destructor)) void OnLibraryUnload() {
  event_set_log_callback(nullptr);
  QX::Log().flush();
}

}  // namespace
