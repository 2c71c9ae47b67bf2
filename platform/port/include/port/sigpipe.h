// A write to a socket whose other end has closed raises SIGPIPE on Linux,
// and the signal's default action ends the process; Windows sockets report
// an error instead, which the transports already handle. The client
// libraries call this from their load hooks so that a front going away can
// never end the program that hosts them.
#pragma once

namespace port {

// Ignores SIGPIPE unless the host chose a disposition of its own.
void IgnoreSigpipeUnlessHandled();

}  // namespace port
