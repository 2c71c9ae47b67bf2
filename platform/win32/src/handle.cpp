#include "win32/handle.h"

BOOL CloseHandle(HANDLE handle) {
  win32::KernelObject *object = win32::FromHandle(handle);
  if (object == nullptr) return FALSE;
  delete object;
  return TRUE;
}
