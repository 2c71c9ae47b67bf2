// The library's load and unload hooks (what DllMain does on Windows). Sockets
// need no start-up call on Linux. The host's own logging is left alone: the
// library logs through its private logger (QXLog.h).
#include <event2/event.h>
#include <event2/thread.h>

#include "QXLog.h"
#include "port/sigpipe.h"

namespace {

void EventLogCallback(int severity, const char *message) { QXLOG_INFO("event_log_cb[{}]:{}", severity, message); }

__attribute__((constructor)) void OnLibraryLoad() {
  QX::Log();  // opens "Log/QXTradeLog.*" beside the host program
  // Loops and connections made later carry locks, so frames can be written
  // and loops stopped from any thread.
  evthread_use_pthreads();
  event_set_log_callback(&EventLogCallback);
  port::IgnoreSigpipeUnlessHandled();
}

__attribute__((destructor)) void OnLibraryUnload() {
  event_set_log_callback(nullptr);
  QX::Log().flush();
}

}  // namespace
