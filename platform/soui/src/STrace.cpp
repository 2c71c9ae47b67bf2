#include "soui/STrace.h"

#include <windows.h>

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>

#include "soui/SString.h"

namespace SOUI {
namespace {

std::mutex g_sinkMutex;
TraceSink g_sink;

void WriteToStandardError(const wchar_t *line) {
  int size = WideCharToMultiByte(CP_UTF8, 0, line, -1, nullptr, 0, nullptr, nullptr);
  if (size <= 0) return;
  std::string text(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, line, -1, text.data(), size, nullptr, nullptr);
  text.back() = '\n';
  std::fwrite(text.data(), 1, text.size(), stderr);
}

}  // namespace

void STraceW(const wchar_t *format, ...) {
  va_list args;
  va_start(args, format);
  std::wstring line = detail::FormatV(format, args);
  va_end(args);
  std::lock_guard<std::mutex> lock(g_sinkMutex);
  if (g_sink) {
    g_sink(line.c_str());
  } else {
    WriteToStandardError(line.c_str());
  }
}

TraceSink SetTraceSink(TraceSink sink) {
  std::lock_guard<std::mutex> lock(g_sinkMutex);
  TraceSink previous = std::move(g_sink);
  g_sink = std::move(sink);
  return previous;
}

}  // namespace SOUI
