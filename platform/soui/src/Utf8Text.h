// UTF-8 (the XML documents' text) to and from the kit's wide text.
#pragma once

#include "soui/SString.h"

#include <string>

namespace SOUI {

SStringW Utf8ToWide(const char *text);
std::string WideToUtf8Text(const wchar_t *text);

}  // namespace SOUI
