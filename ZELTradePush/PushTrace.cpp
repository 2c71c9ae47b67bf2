#include "PushTrace.h"

#include <cstdio>

void PushTraceLine(std::string_view text) {
  // One write per line, so lines of different threads do not mix.
  std::string line = fmt::format("[ZELTradePush]: {}\r\n", text);
  std::fwrite(line.data(), 1, line.size(), stderr);
}
