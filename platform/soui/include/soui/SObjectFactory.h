// The widget registry: layouts create windows by element name through the
// factories registered here. A class declares its element name with
// SOUI_CLASS_NAME(Class, L"name") and is registered with
//   app.RegisterFactory(TplSObjectFactory<Class>());
// UI thread only.
#pragma once

#include "soui/SObject.h"
#include "soui/SString.h"

#include <map>
#include <memory>
#include <string>

namespace SOUI {

class SWindow;

struct SObjectInfo {
  SStringW name;
  int type = Undef;
};

class SObjectFactory {
 public:
  virtual ~SObjectFactory() = default;
  // A new object of the class (the caller owns it).
  virtual IObject *NewObject() const = 0;
  // The element name of the class's kit base.
  virtual LPCWSTR BaseClassName() const = 0;
  virtual SObjectInfo GetObjectInfo() const = 0;
  virtual SObjectFactory *Clone() const = 0;
};

template <class T>
class TplSObjectFactory : public SObjectFactory {
 public:
  IObject *NewObject() const override { return new T(); }
  LPCWSTR BaseClassName() const override { return T::BaseClassName(); }
  SObjectInfo GetObjectInfo() const override { return SObjectInfo{T::GetClassName(), T::GetClassType()}; }
  SObjectFactory *Clone() const override { return new TplSObjectFactory(); }
};

class SObjectFactoryMgr {
 public:
  SObjectFactoryMgr();
  virtual ~SObjectFactoryMgr();
  SObjectFactoryMgr(const SObjectFactoryMgr &) = delete;
  SObjectFactoryMgr &operator=(const SObjectFactoryMgr &) = delete;

  // Keeps a copy of the factory under its element name. FALSE when the class
  // is not a window class, or the name is taken and `bReplace` is FALSE.
  BOOL RegisterFactory(const SObjectFactory &factory, BOOL bReplace = FALSE);
  BOOL UnregisterFactory(const SObjectInfo &info);
  BOOL HasFactory(LPCWSTR name) const;
  // The base element name of a registered class, or null.
  LPCWSTR BaseClassNameOf(LPCWSTR name) const;
  // A new window of the registered element name (any case); null when
  // unknown. The caller owns it.
  SWindow *CreateWindowByName(LPCWSTR name) const;

 private:
  std::map<std::wstring, std::unique_ptr<SObjectFactory>> m_factories;  // keys lower case
};

}  // namespace SOUI
