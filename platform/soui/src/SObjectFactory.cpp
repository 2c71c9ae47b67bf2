/*
 * Creates windows by class name through a map of factories keyed by lower-cased name, so lookups
 * ignore case; SWindow itself is registered on construction.
 */
#include "soui/SObjectFactory.h"

#include "soui/SWindow.h"

#include <cwctype>

namespace SOUI {
namespace {

std::wstring Key(LPCWSTR name) {
  std::wstring key = name ? name : L"";
  for (wchar_t &c : key) c = static_cast<wchar_t>(std::towlower(c));
  return key;
}

}  // namespace

SObjectFactoryMgr::SObjectFactoryMgr() { RegisterFactory(TplSObjectFactory<SWindow>()); }

SObjectFactoryMgr::~SObjectFactoryMgr() = default;

BOOL SObjectFactoryMgr::RegisterFactory(const SObjectFactory &factory, BOOL bReplace) {
  const SObjectInfo info = factory.GetObjectInfo();
  // Other object types are refused, which the cast in CreateWindowByName relies on.
  if (info.type != Window || info.name.IsEmpty()) return FALSE;
  const std::wstring key = Key(info.name);
  // A taken name fails unless bReplace is set: after "Button", registering "BUTTON" meets the same
  // key.
  if (m_factories.count(key) && !bReplace) return FALSE;
  // The map owns a clone, so the caller's factory need not outlive this call.
  m_factories[key].reset(factory.Clone());
  return TRUE;
}

BOOL SObjectFactoryMgr::UnregisterFactory(const SObjectInfo &info) {
  return m_factories.erase(Key(info.name)) ? TRUE : FALSE;
}

BOOL SObjectFactoryMgr::HasFactory(LPCWSTR name) const { return m_factories.count(Key(name)) ? TRUE : FALSE; }

LPCWSTR SObjectFactoryMgr::BaseClassNameOf(LPCWSTR name) const {
  auto it = m_factories.find(Key(name));
  return it == m_factories.end() ? nullptr : it->second->BaseClassName();
}

SWindow *SObjectFactoryMgr::CreateWindowByName(LPCWSTR name) const {
  auto it = m_factories.find(Key(name));
  if (it == m_factories.end()) return nullptr;
  // Only window classes are registered, so the object is a SWindow.
  return static_cast<SWindow *>(it->second->NewObject());
}

}  // namespace SOUI
