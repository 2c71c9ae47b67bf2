// Code-page conversions with the Win32 semantics the system relies on.
//
// Wide text is wchar_t (UTF-32 on Linux). The "system code page" (CP_ACP,
// CP_THREAD_ACP) is GBK (936) unless SetSystemCodePage chooses another, since
// the files, logs and subscriptions the system reads were written in it.
// Conversions run through iconv and may be called from any thread.
#pragma once

#include "win32/types.h"

#define CP_ACP 0
#define CP_OEMCP 1
#define CP_THREAD_ACP 3
#define CP_UTF8 65001

// MultiByteToWideChar flag: fail on an invalid byte sequence instead of
// replacing it.
#define MB_ERR_INVALID_CHARS 0x00000008

// The code page that CP_ACP and CP_THREAD_ACP stand for. Not thread-safe
// against concurrent conversions: set it once at start-up (or in a test).
void SetSystemCodePage(UINT codePage);
UINT GetACP();

// Converts `src` (cbMultiByte bytes, or up to and including its terminating
// zero when cbMultiByte is -1) into `dst`. With cchWideChar 0 returns the
// number of wide characters needed; otherwise the number written, or 0 when
// `dst` is too small or the conversion fails. Undecodable bytes become U+FFFD
// unless MB_ERR_INVALID_CHARS is given, in which case the call fails.
int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR src, int cbMultiByte,
                        LPWSTR dst, int cchWideChar);

// Converts `src` (cchWideChar characters, or up to and including its
// terminating zero when -1) into `dst`. With cbMultiByte 0 returns the bytes
// needed. Characters the code page cannot show become `defaultChar` (or '?'
// when null), and *usedDefaultChar tells whether that happened; both must be
// null for CP_UTF8, as on Windows.
int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR src, int cchWideChar,
                        LPSTR dst, int cbMultiByte, LPCSTR defaultChar, LPBOOL usedDefaultChar);
