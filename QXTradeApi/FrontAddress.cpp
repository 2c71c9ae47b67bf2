/*
 * Splits a front address by plain text search and tells IPv4 literals from names; nothing here
 * does a lookup.
 */
#include "FrontAddress.h"

#include <arpa/inet.h>

#include <cstdlib>
#include <cstring>

namespace QX {

bool ParseFrontAddress(const char *address, std::string &host, int &port) {
  if (address == nullptr) return false;
  const char *rest = std::strstr(address, "tcp://");
  if (rest == nullptr) return false;
  rest += 6;
  const char *colon = std::strchr(rest, ':');
  if (colon == nullptr) {
    host = rest;
    port = 0;
  } else {
    host.assign(rest, colon);
    port = std::atoi(colon + 1);
  }
  return true;
}

bool IsDottedIPv4(const std::string &host) {
  in_addr address;
  return inet_pton(AF_INET, host.c_str(), &address) == 1;
}

}  // namespace QX
