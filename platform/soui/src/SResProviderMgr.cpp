/*
 * Looks resources up across a list of providers, from the newest to the oldest, so a later
 * provider overrides an earlier one. LoadImage builds on this search: it reads the bytes, decodes
 * them with the application's render factory and caches the bitmap by path.
 */
#include "soui/SResProviderMgr.h"

#include "soui/SApplication.h"

#include <algorithm>
#include <cwctype>

namespace SOUI {

SResProviderMgr::~SResProviderMgr() {
  m_images.clear();
  for (IResProvider *p : m_providers) p->Release();
}

void SResProviderMgr::AddResProvider(IResProvider *pResProvider, LPCWSTR pszUidef) {
  if (pResProvider == nullptr) return;
  // Each add takes its own reference and list slot, so a provider added twice must be removed
  // twice.
  pResProvider->AddRef();
  m_providers.push_back(pResProvider);
  SApplication *app = SApplication::getSingletonPtr();
  if (pszUidef != nullptr && app != nullptr) app->GetUiDef().Init(pResProvider, pszUidef);
}

void SResProviderMgr::RemoveResProvider(IResProvider *pResProvider) {
  auto it = std::find(m_providers.begin(), m_providers.end(), pResProvider);
  if (it == m_providers.end()) return;
  (*it)->Release();
  m_providers.erase(it);
}

BOOL SResProviderMgr::HasResource(LPCWSTR type, LPCWSTR name) {
  for (auto it = m_providers.rbegin(); it != m_providers.rend(); ++it)
    if ((*it)->HasResource(type, name)) return TRUE;
  return FALSE;
}

BOOL SResProviderMgr::GetRawBuffer(LPCWSTR type, LPCWSTR name, std::vector<char> *out) {
  for (auto it = m_providers.rbegin(); it != m_providers.rend(); ++it) {
    const size_t size = (*it)->GetRawBufferSize(type, name);
    // Size 0 means not found here, so the search goes on to older providers.
    if (size == 0) continue;
    out->resize(size);
    if ((*it)->GetRawBuffer(type, name, out->data(), size)) return TRUE;
  }
  return FALSE;
}

// The path has the form type:name; any other form gives FALSE.
BOOL SResProviderMgr::GetRawBuffer(LPCWSTR path, std::vector<char> *out) {
  SStringW type, name;
  return ParseResPath(path, &type, &name) && GetRawBuffer(type, name, out);
}

IBitmap *SResProviderMgr::LoadImage(LPCWSTR path) {
  // The key is the whole path in upper case, so spellings that differ only in case share one
  // bitmap.
  std::wstring key = path ? path : L"";
  for (wchar_t &c : key) c = static_cast<wchar_t>(std::towupper(c));
  auto it = m_images.find(key);
  if (it != m_images.end()) return it->second.get();
  std::vector<char> bytes;
  SApplication *app = SApplication::getSingletonPtr();
  // A failed load is not cached, so the next call tries again.
  if (app == nullptr || app->GetRenderFactory() == nullptr || !GetRawBuffer(path, &bytes)) return nullptr;
  RefPtr<IBitmap> bitmap;
  if (!app->GetRenderFactory()->CreateBitmap(bitmap.Receive()) ||
      !bitmap->LoadFromMemory(bytes.data(), bytes.size()))
    return nullptr;
  // The cache keeps the reference; a caller that holds the bitmap beyond the cache's life needs
  // its own.
  IBitmap *raw = bitmap.get();
  m_images[key] = std::move(bitmap);
  return raw;
}

}  // namespace SOUI
