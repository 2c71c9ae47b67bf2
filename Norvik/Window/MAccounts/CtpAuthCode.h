// The CTP authentication code that every follower connection sends in its
// authentication request: a setting of the installation (16 upper-case
// hexadecimal characters), "7A3F9C21D84B6E05" unless the program sets
// another before the first connection. It is a secret of the installation:
// nothing writes it to a log or a trace.
//
// Thread-safe: set on the UI thread, read on the accounts' library threads.
#pragma once

#include <string>

void SetCtpAuthCode(const std::string &code);
std::string GetCtpAuthCode();
