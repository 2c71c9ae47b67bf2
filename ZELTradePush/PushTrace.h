// Diagnostic trace lines of the library, tagged ZELTradePush, on standard
// error; each ends with a carriage return and a line feed.
#pragma once

#include <fmt/format.h>

#include <string_view>

void PushTraceLine(std::string_view text);

template <typename... Args>
void PushTrace(fmt::format_string<Args...> format, Args &&...args) {
  PushTraceLine(fmt::format(format, std::forward<Args>(args)...));
}
