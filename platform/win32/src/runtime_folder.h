// The per-user runtime folder that holds the session link's sockets, the
// registered-message table and the named mutexes' lock files (internal).
#pragma once

#include <string>

namespace win32::detail {

// "$XDG_RUNTIME_DIR/norvik", or "/tmp/norvik-<uid>" without one; created
// owner-only (0700). Decided once per process. Empty when the folder cannot be
// made or is not a folder of this user's alone (another user could then read
// or plant our sockets), which turns cross-process messaging and named
// mutexes off.
const std::string &RuntimeFolder();

// Why RuntimeFolder() is empty, naming the folder; empty when it is not.
const std::string &RuntimeFolderFault();

}  // namespace win32::detail
