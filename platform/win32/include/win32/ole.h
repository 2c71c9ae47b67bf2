// COM/OLE start and end. The system uses no COM object on Linux, so both are
// accepted and do nothing.
#pragma once

#include "win32/guid.h"
#include "win32/types.h"

// S_OK; `reserved` must be null and is ignored.
inline HRESULT OleInitialize(LPVOID reserved) {
  (void)reserved;
  return S_OK;
}
inline void OleUninitialize() {}
