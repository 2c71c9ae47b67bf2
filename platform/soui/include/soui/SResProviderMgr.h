// The application's resource manager: the providers resources are read
// through (the one added last is asked first) and the pictures read from
// them. UI thread only.
#pragma once

#include "soui/SResProvider.h"
#include "soui/render/IRender.h"

#include <map>
#include <string>
#include <vector>

namespace SOUI {

class SResProviderMgr {
 public:
  SResProviderMgr() = default;
  SResProviderMgr(const SResProviderMgr &) = delete;
  SResProviderMgr &operator=(const SResProviderMgr &) = delete;
  virtual ~SResProviderMgr();

  // Adds a provider (taking a reference) and, when `pszUidef` is given
  // (normally "uidef:xml_init"), applies that UI definition from it.
  void AddResProvider(IResProvider *pResProvider, LPCWSTR pszUidef = L"uidef:xml_init");
  void RemoveResProvider(IResProvider *pResProvider);

  BOOL HasResource(LPCWSTR type, LPCWSTR name);
  // The resource's bytes (a path "TYPE:NAME" or a type and a name); FALSE
  // when no provider has it.
  BOOL GetRawBuffer(LPCWSTR type, LPCWSTR name, std::vector<char> *out);
  BOOL GetRawBuffer(LPCWSTR path, std::vector<char> *out);
  // The PNG picture at "TYPE:NAME", loaded once and kept; null when missing
  // or not a picture. The manager keeps the reference.
  IBitmap *LoadImage(LPCWSTR path);

 private:
  std::vector<IResProvider *> m_providers;  // one reference each
  std::map<std::wstring, RefPtr<IBitmap>> m_images;
};

}  // namespace SOUI
