// The shell's string helpers the system calls.
#pragma once

#include "win32/types.h"

#define STIF_DEFAULT 0x00000000
#define STIF_SUPPORT_HEX 0x00000001

// Reads the integer at the start of `text`: blanks are skipped, then either
// an optional sign and decimal digits, or (with STIF_SUPPORT_HEX) "0x" or
// "0X" and hexadecimal digits; reading stops at the first other character.
// TRUE with the value in *result when at least one digit was read; FALSE
// (and *result 0) otherwise. Values beyond 32 bits wrap as they do on
// Windows.
BOOL StrToIntExW(LPCWSTR text, DWORD flags, int *result);
inline BOOL StrToIntEx(LPCWSTR text, DWORD flags, int *result) { return StrToIntExW(text, flags, result); }
