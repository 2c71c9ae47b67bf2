/*
 * Formats a trace line and hands it to the installed sink, or writes it as UTF-8 to standard error
 * when there is none.
 */
#include "soui/STrace.h"

#include <win32/codepage_string.h>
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
  std::string text = WideToMultiByte(CP_UTF8, line);
  text += '\n';
  std::fwrite(text.data(), 1, text.size(), stderr);
}

}  // namespace

void STraceW(const wchar_t *format, ...) {
  va_list args;
  va_start(args, format);
  std::wstring line = detail::FormatV(format, args);
  va_end(args);
  // Held while the sink runs, so lines never interleave; a sink must therefore not call STraceW or
  // SetTraceSink itself.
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
