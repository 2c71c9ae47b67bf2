// Resources compiled into the program and the providers that read them.
//
// A resource is addressed by a path "TYPE:NAME" ("LAYOUT:XML_MAINWND",
// "uidef:xml_init"); type and name match without regard to case. The build
// compiles a folder of resources into the program (soui_add_resources in
// SouiResources.cmake); the generated code registers its table with
// SResStore during static initialisation, before main runs.
#pragma once

#include "soui/SObjRef.h"
#include "soui/SString.h"

#include <windows.h>

#include <cstddef>

namespace SOUI {

// One compiled-in resource. The texts and the bytes are static data of the
// program and live for the whole run.
struct SResEntry {
  const wchar_t *type;
  const wchar_t *name;
  const unsigned char *data;
  size_t size;
};

// The process-wide store of compiled-in resources. Register is called from
// static initialisation (one call per generated table); Find from the UI
// thread afterwards.
class SResStore {
 public:
  static void Register(const SResEntry *entries, size_t count);
  // The entry of `type` and `name` (any case), or null.
  static const SResEntry *Find(LPCWSTR type, LPCWSTR name);
};

// Splits "TYPE:NAME" at its first colon. False when there is no colon or
// either part is empty.
bool ParseResPath(LPCWSTR path, SStringW *type, SStringW *name);

// A source of resources. Lookups take the type and name of a path.
struct IResProvider : IObjRef {
  // Prepares the provider; for the executable-resource provider wParam is
  // the module handle and lParam 0. TRUE on success.
  virtual BOOL Init(WPARAM wParam, LPARAM lParam) = 0;
  virtual BOOL HasResource(LPCWSTR type, LPCWSTR name) = 0;
  // The resource's size in bytes, 0 when it is missing.
  virtual size_t GetRawBufferSize(LPCWSTR type, LPCWSTR name) = 0;
  // Copies the resource into `buf` of `size` bytes; FALSE when it is missing
  // or does not fit.
  virtual BOOL GetRawBuffer(LPCWSTR type, LPCWSTR name, LPVOID buf, size_t size) = 0;
};

// The kit's built-in provider kinds. RES_PE reads the resources compiled into
// the program.
enum BUILTIN_RESTYPE { RES_PE = 0 };

// Creates a provider of a built-in kind; the caller owns the returned
// reference (*ppObj is an IResProvider). FALSE for an unknown kind.
BOOL CreateResProvider(BUILTIN_RESTYPE resType, IObjRef **ppObj);

}  // namespace SOUI
