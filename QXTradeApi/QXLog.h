// The library's own log: "Log/" beside the host program, files named
// "QXTradeLog." + date-time + "." + pid, lines in glog's format, every line
// also on standard error. A private spdlog logger (header-only, hidden,
// never put in spdlog's registry), so a host that uses glog or spdlog itself
// is neither initialised nor shut down by the library.
#pragma once

#include <spdlog/logger.h>

namespace QX {

// Created on first use (the load hook uses it first); never destroyed, so
// workers still running at exit can log.
spdlog::logger &Log();

}  // namespace QX

#define QXLOG_AT(level, ...) \
  ::QX::Log().log(spdlog::source_loc{__FILE__, __LINE__, SPDLOG_FUNCTION}, level, __VA_ARGS__)
#define QXLOG_INFO(...) QXLOG_AT(spdlog::level::info, __VA_ARGS__)
#define QXLOG_ERROR(...) QXLOG_AT(spdlog::level::err, __VA_ARGS__)
