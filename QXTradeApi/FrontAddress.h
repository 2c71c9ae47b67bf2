// Reading of a server address "tcp://host:port" as the clients take it.
#pragma once

#include <string>

namespace QX {

// False when `address` holds no "tcp://". Otherwise the text after the first
// "tcp://" up to its first ':' is the host and the decimal value of the rest
// the port (0 when it is not a number).
bool ParseFrontAddress(const char *address, std::string &host, int &port);

// True when `host` is exactly four decimal numbers from 0 to 255 joined by
// dots (no blanks, signs, leading zeros or trailing text), which the clients
// connect to without a name lookup.
bool IsDottedIPv4(const std::string &host);

}  // namespace QX
