// UTF-8 (the XML documents' text) to the kit's wide text; the other way is
// the render layer's WideToUtf8 (render/Utf8.h).
#pragma once

#include "soui/SString.h"

namespace SOUI {

SStringW Utf8ToWide(const char *text);

}  // namespace SOUI
