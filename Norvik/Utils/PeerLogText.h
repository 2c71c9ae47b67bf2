// PeerLogText: a server's text made safe to write into a log line.
//
// Servers send bodies, error texts and notices that the program logs. Written
// raw, a line break or another control byte in them would let the server
// start log lines of its own. Control bytes (below 0x20, and 0x7f) become
// "\xNN" and a backslash becomes "\\", so every escape in the result is
// ours; the rest is converted from UTF-8 to the system code page, as every
// log line is.
#pragma once

#include <string>
#include <string_view>

std::string PeerLogText(std::string_view utf8);
