/*
 * Turns UTF-8 text into the kit's wide string, null becoming empty.
 */
#include "Utf8Text.h"

#include <win32/codepage_string.h>

namespace SOUI {

SStringW Utf8ToWide(const char *text) {
  if (text == nullptr) return SStringW();
  return SStringW(MultiByteToWide(CP_UTF8, text));
}

}  // namespace SOUI
