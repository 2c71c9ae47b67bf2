// The debugger output of the process: OutputDebugStringW hands a wide text
// to whatever listens in place of an attached debugger. Without a listener
// the text goes nowhere, as on a machine where no debugger is attached.
#pragma once

#include <functional>

#include "win32/types.h"

void OutputDebugStringW(LPCWSTR text);

// Installs the listener that receives every text passed to
// OutputDebugStringW (an empty function removes it). Both may be called from
// any thread; the listener runs on the thread that writes the text and must
// not install another listener from inside.
using DebugOutputListener = std::function<void(const wchar_t *text)>;
void SetDebugOutputListener(DebugOutputListener listener);
