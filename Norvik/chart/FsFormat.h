// Text of the time-sharing chart and its price lines: a wide printf in the
// kit's Windows conventions ("%s" takes a wide string), returning the text.
#pragma once

#include <cstdarg>
#include <string>

#include <soui/SString.h>

inline std::wstring FsFormat(const wchar_t *format, ...) {
  va_list args;
  va_start(args, format);
  std::wstring text = SOUI::detail::FormatV(format, args);
  va_end(args);
  return text;
}
