// Internal: starting a program with posix_spawn and watching it end.
#pragma once

#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

#include "win32/process.h"
#include "win32/waitable.h"

namespace win32::detail {

// Starts argv[0] (looked up in PATH when it has no '/') with `argv`, this
// process's environment and folder, and no descriptor but 0, 1 and 2 (with
// `quiet`, 1 and 2 go to /dev/null). Its end is collected by a thread of its
// own and sets the returned signal (manual reset), so no zombie is left.
// Null when the program could not be started.
std::shared_ptr<Signal> Spawn(const std::vector<std::string> &argv, bool quiet, pid_t *pid);

// Whether a program of this name is found in PATH.
bool FindInPath(const std::string &name);

// Hands `request` to the test's recorder; false when none is set.
bool RecordLaunch(const LaunchRequest &request);

}  // namespace win32::detail
