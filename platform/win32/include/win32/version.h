// File version information and the user's language.
//
// A program carries its version information as one block in an ELF section
// of its own, ".norvik_version", which the build adds with the CMake function
// norvik_add_version_info(target VERSION a.b.c.d LANGUAGE 0x.... CODEPAGE
// 0x....). The block holds one language/code-page pair and the "FileVersion"
// text of that pair. Block layout (little-endian, as the program's own
// x86_64 memory holds it; wide text is wchar_t, UTF-32):
//
//   offset  size      field
//   0       8         magic "NVKVERS" followed by a zero byte
//   8       4         block length in bytes, = 20 + 4 * (n + 1)
//   12      2         language id          } together the answer of
//   14      2         code page            } "\VarFileInfo\Translation"
//   16      4         n: characters of the version text, without its zero
//   20      4*(n+1)   the version text, then a zero character
//
// n is at most kVersionTextMax. The file is read with bounded reads only: a
// missing or unreadable file, a file that is not a 64-bit little-endian ELF
// file, a section table or section that lies outside the file, and a block
// that breaks the table above all count as "no version information".
// Programs with extended section numbering (65280 sections or more) are not
// read and count the same.
//
// All calls are safe from any thread; they keep no state.
#pragma once

#include "win32/types.h"

typedef WORD LANGID;

// The last error of a file without version information (no section, or an
// invalid block) and of a file that is not a program the reader knows.
#ifndef ERROR_BAD_FORMAT
#define ERROR_BAD_FORMAT 11
#endif
#ifndef ERROR_RESOURCE_TYPE_NOT_FOUND
#define ERROR_RESOURCE_TYPE_NOT_FOUND 1813
#endif

namespace win32 {
// The longest version text a block may hold, in characters.
constexpr DWORD kVersionTextMax = 255;
}  // namespace win32

// The size in bytes of the version information of the file at `path`, 0 when
// it has none (last error: the open's error for a missing or unreadable file,
// ERROR_BAD_FORMAT for a file that is not a 64-bit ELF file,
// ERROR_RESOURCE_TYPE_NOT_FOUND for one without a valid block). `handle`,
// when not null, is set to 0.
DWORD GetFileVersionInfoSizeW(LPCWSTR path, LPDWORD handle);

// Copies the version information of the file at `path` into `data`, which
// holds `length` bytes; `handle` is ignored. FALSE when the file has none
// (last error as above) or when `length` is smaller than the block
// (ERROR_INSUFFICIENT_BUFFER; `data` untouched), so that a block handed to
// VerQueryValueW is always whole.
BOOL GetFileVersionInfoW(LPCWSTR path, DWORD handle, DWORD length, LPVOID data);

// Looks a value up in a block that GetFileVersionInfoW filled:
// - "\VarFileInfo\Translation": *value points at the language id and code
//   page (two WORDs), *length = 4;
// - "\StringFileInfo\<language><code page>\FileVersion", the eight
//   hexadecimal digits in either letter case: *value points at the version
//   text, *length = its characters including the terminating zero.
// The pointers point into `block` and live as long as it. FALSE (outputs
// untouched) for any other sub-block, a pair the block does not hold, or a
// block that is not one.
BOOL VerQueryValueW(LPCVOID block, LPCWSTR subBlock, LPVOID *value, UINT *length);

// The language id of the user's locale (LC_ALL, else LC_MESSAGES, else LANG),
// for the locales the program is used in: zh_CN 0x0804, zh_TW 0x0404, zh_HK
// 0x0C04, zh_SG 0x1004, en_US 0x0409, en_GB 0x0809, ja_JP 0x0411, ko_KR
// 0x0412; any other locale, and none, answers 0x0409.
LANGID GetUserDefaultLangID();
