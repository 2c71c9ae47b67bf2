// The key state GetKeyState reports, kept from the input messages the UI
// thread takes from its queue.
#pragma once

#include "win32/window.h"

namespace win32::detail {

// Records what a key or mouse-button message taken from the queue changes.
void NoteInputMessage(const MSG &msg);

}  // namespace win32::detail
