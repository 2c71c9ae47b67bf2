/*
 * Escapes each source character once in a single pass, so the ampersands of entities just written
 * stay as they are; text that is already escaped is escaped again.
 */
#include "Utils/XmlText.h"

std::wstring XmlEscaped(const std::wstring &text) {
  std::wstring out;
  out.reserve(text.size());
  for (wchar_t c : text) {
    switch (c) {
      case L'&': out += L"&amp;"; break;
      case L'<': out += L"&lt;"; break;
      case L'>': out += L"&gt;"; break;
      case L'"': out += L"&quot;"; break;
      case L'\'': out += L"&apos;"; break;
      default: out += c;
    }
  }
  return out;
}
