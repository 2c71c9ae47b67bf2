// Private profile files ("ini" files): "[section]" lines and "key=value"
// lines below them. Sections and keys are compared without regard to letter
// case; blanks around keys and values are ignored, as are lines starting with
// ';'. The file's text is in the system code page (win32/codepage.h). Paths
// take '\\' or '/'. Any thread; calls on one file are not atomic with each
// other.
#pragma once

#include "win32/types.h"

// Copies the key's value (or `defaultValue`, null meaning "", when the file,
// the section or the key is missing) into `buffer` of `size` characters,
// cut to size - 1 characters and terminated. Returns the characters copied
// without the terminator. A null section or key (the listings of sections
// and keys) is not supported: the default is returned.
DWORD GetPrivateProfileStringW(LPCWSTR section, LPCWSTR key, LPCWSTR defaultValue, LPWSTR buffer, DWORD size,
                               LPCWSTR fileName);

// Sets the key's value: replaces the line of an existing key (its first
// occurrence in the section), else adds the key at the end of its section,
// else adds the section at the end of the file, creating the file when
// missing. Every other line stays as it was. The file is replaced as a whole
// (written beside it, then renamed over it), so a failure leaves the old file.
// FALSE with the last error set on failure; a null section, key or value
// (deletions on Windows) or one holding CR or LF: ERROR_INVALID_PARAMETER.
BOOL WritePrivateProfileStringW(LPCWSTR section, LPCWSTR key, LPCWSTR value, LPCWSTR fileName);
