/*
 * Serves resource bytes from memory. Register indexes entries by type and name in one process-wide
 * map, and the provider made by CreateResProvider answers its queries through Find. The provider
 * holds no state, so all its instances see the same resources.
 */
#include "soui/SResProvider.h"

#include <cstring>
#include <cwctype>
#include <map>
#include <string>

namespace SOUI {
namespace {

// Makes lookups ignore case: "img" and "Logo" give "IMG:LOGO". A null part counts as empty.
std::wstring UpperKey(LPCWSTR type, LPCWSTR name) {
  std::wstring key;
  for (const wchar_t *p = type; p && *p; ++p) key += static_cast<wchar_t>(std::towupper(*p));
  key += L':';
  for (const wchar_t *p = name; p && *p; ++p) key += static_cast<wchar_t>(std::towupper(*p));
  return key;
}

// Filled during static initialisation, read-only afterwards.
std::map<std::wstring, const SResEntry *> &Store() {
  // Being local, the map is built on first use, so a Register call during static initialisation
  // finds it ready.
  static std::map<std::wstring, const SResEntry *> store;
  return store;
}

class SResProviderPE : public TObjRefImpl<IResProvider> {
 public:
  BOOL Init(WPARAM, LPARAM) override { return TRUE; }
  BOOL HasResource(LPCWSTR type, LPCWSTR name) override { return SResStore::Find(type, name) != nullptr; }
  size_t GetRawBufferSize(LPCWSTR type, LPCWSTR name) override {
    const SResEntry *entry = SResStore::Find(type, name);
    // An entry of size 0 looks the same as a missing one here; HasResource tells them apart.
    return entry ? entry->size : 0;
  }
  BOOL GetRawBuffer(LPCWSTR type, LPCWSTR name, LPVOID buf, size_t size) override {
    const SResEntry *entry = SResStore::Find(type, name);
    if (entry == nullptr || buf == nullptr || size < entry->size) return FALSE;
    std::memcpy(buf, entry->data, entry->size);
    return TRUE;
  }
};

}  // namespace

void SResStore::Register(const SResEntry *entries, size_t count) {
  // The map keeps the address of the entry, so the array must stay alive; a later entry with the
  // same key replaces the earlier one.
  for (size_t i = 0; i < count; ++i) Store()[UpperKey(entries[i].type, entries[i].name)] = &entries[i];
}

const SResEntry *SResStore::Find(LPCWSTR type, LPCWSTR name) {
  auto it = Store().find(UpperKey(type, name));
  return it == Store().end() ? nullptr : it->second;
}

bool ParseResPath(LPCWSTR path, SStringW *type, SStringW *name) {
  if (path == nullptr) return false;
  const wchar_t *colon = std::wcschr(path, L':');
  // Both parts must be non-empty. Only the first colon splits: "a:b:c" gives type "a" and name
  // "b:c".
  if (colon == nullptr || colon == path || colon[1] == 0) return false;
  *type = SStringW(path, static_cast<int>(colon - path));
  *name = SStringW(colon + 1);
  return true;
}

BOOL CreateResProvider(BUILTIN_RESTYPE resType, IObjRef **ppObj) {
  if (ppObj == nullptr || resType != RES_PE) return FALSE;
  *ppObj = new SResProviderPE();
  return TRUE;
}

}  // namespace SOUI
