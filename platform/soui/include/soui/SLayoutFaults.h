// Hears what the kit could not use while building windows from XML: an
// element no factory creates (`attribute` and `value` empty), or an
// attribute the element's class refused, by its name or its value
// (`element` then names the class). Without a hook such markup is skipped
// silently; tests set one to check layouts. UI thread.
#pragma once

#include "soui/SString.h"

#include <functional>

namespace SOUI {

using LayoutFaultHook = std::function<void(const SStringW &element, const SStringW &attribute, const SStringW &value)>;
void SetLayoutFaultHook(LayoutFaultHook hook);

}  // namespace SOUI
