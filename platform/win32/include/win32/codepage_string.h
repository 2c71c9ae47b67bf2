// Whole-string code-page conversions: the one way the system converts text
// between std::string and std::wstring. Built on the code-page functions of
// win32/codepage.h, with their code pages (CP_ACP, CP_THREAD_ACP, CP_UTF8 or a
// number) and their thread rules: any thread may call them.
#pragma once

#include <string>
#include <string_view>

#include "win32/codepage.h"

// Every character of `text` is converted, zeros included (pass a c_str() to
// stop at the first zero). Undecodable bytes become U+FFFD and characters the
// code page cannot show become '?' (U+FFFD in UTF-8); the result is empty only
// for empty input or a code page iconv does not know.
std::wstring MultiByteToWide(UINT codePage, std::string_view text);
std::string WideToMultiByte(UINT codePage, std::wstring_view text);
