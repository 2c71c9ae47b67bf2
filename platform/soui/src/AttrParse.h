// Readers of the layout attribute values shared by windows and skins.
#pragma once

#include "soui/SString.h"

#include <windows.h>

namespace SOUI {

// "1"/"true" and "0"/"false" (any case); FALSE when neither.
BOOL ParseBool(const SStringW &text, bool *out);
// A decimal or "0x" hexadecimal integer, the whole text; FALSE otherwise.
BOOL ParseInt(const SStringW &text, long long *out);
// One to four comma-separated integers into a RECT (left, top, right,
// bottom): one value sets all four, two set left/right and top/bottom.
BOOL ParseRect4(const SStringW &text, RECT *out);
// "w,h" integers.
BOOL ParseSize2(const SStringW &text, SIZE *out);

}  // namespace SOUI
