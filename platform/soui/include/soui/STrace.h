// The kit's debug trace: short developer notes that are not part of the
// program's log. Each call formats one line (the kit's wide Format, so "%s"
// takes a wide string) and hands it to the trace sink; the default sink
// writes it, as UTF-8 with a line end, to standard error. Any thread.
#pragma once

#include <functional>

namespace SOUI {

void STraceW(const wchar_t *format, ...);

// Replaces the sink (an empty function restores the default) and returns the
// previous one. Tests install one to read the traces.
using TraceSink = std::function<void(const wchar_t *line)>;
TraceSink SetTraceSink(TraceSink sink);

}  // namespace SOUI
