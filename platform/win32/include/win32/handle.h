// Kernel-object handles. A HANDLE points at a win32::KernelObject that the
// handle owns; CloseHandle destroys it. Objects that outlive their handle
// (a running thread, say) keep their shared state in a shared_ptr of their own.
#pragma once

#include "win32/types.h"

namespace win32 {

class KernelObject {
 public:
  KernelObject() = default;
  KernelObject(const KernelObject &) = delete;
  KernelObject &operator=(const KernelObject &) = delete;
  virtual ~KernelObject() = default;
};

inline HANDLE ToHandle(KernelObject *object) { return static_cast<HANDLE>(object); }

// Null for a null or INVALID_HANDLE_VALUE handle.
inline KernelObject *FromHandle(HANDLE handle) {
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return nullptr;
  return static_cast<KernelObject *>(handle);
}

}  // namespace win32

namespace win32 {

// How many times CloseHandle has been called in this process, whatever the
// handle; for tests that check a handle is closed once, or not at all. Any
// thread.
uint64_t CloseHandleCount();

}  // namespace win32

// Destroys the object behind the handle; FALSE for a null or invalid handle.
BOOL CloseHandle(HANDLE handle);
