// GUIDs: new random ones and their registry text form.
#pragma once

#include "win32/types.h"

typedef LONG HRESULT;
#ifndef S_OK
#define S_OK static_cast<HRESULT>(0)
#endif
#ifndef E_INVALIDARG
#define E_INVALIDARG static_cast<HRESULT>(0x80070057u)
#endif
#ifndef E_FAIL
#define E_FAIL static_cast<HRESULT>(0x80004005u)
#endif

typedef wchar_t OLECHAR;
typedef OLECHAR *LPOLESTR;

typedef struct _GUID {
  DWORD Data1;
  WORD Data2;
  WORD Data3;
  BYTE Data4[8];
} GUID;
typedef const GUID &REFGUID;

inline bool operator==(const GUID &a, const GUID &b) {
  if (a.Data1 != b.Data1 || a.Data2 != b.Data2 || a.Data3 != b.Data3) return false;
  for (int i = 0; i < 8; ++i) {
    if (a.Data4[i] != b.Data4[i]) return false;
  }
  return true;
}

// A new random GUID (version 4, from the kernel's secure random source).
// S_OK, E_INVALIDARG for a null pointer, E_FAIL when no random bytes came.
HRESULT CoCreateGuid(GUID *guid);

// Writes "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" (upper-case hexadecimal)
// and returns the characters written including the terminator (39), or 0
// when `size` is less than 39.
int StringFromGUID2(REFGUID guid, LPOLESTR text, int size);
