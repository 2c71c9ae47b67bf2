// The library's load hook (what DllMain does on Windows).
#include "port/sigpipe.h"

namespace {

// The front's link writes through libevent, which cannot ask the socket to
// spare the host SIGPIPE when the front has just closed it.
__attribute__((constructor)) void OnLibraryLoad() { port::IgnoreSigpipeUnlessHandled(); }

}  // namespace
