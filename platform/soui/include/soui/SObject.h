// Kit objects with a class name: the name a layout uses for the class (or, for
// an event, the event's name), tested with IsClass up the class chain and used
// by sobj_cast.
//
// Every class in the chain declares its name with SOUI_CLASS_NAME(Class,
// L"name") in its body; the macro finds the base through the base's own
// declaration, so each class needs only its own name.
#pragma once

#include "soui/SString.h"

#include <windows.h>

#include <cwchar>

namespace SOUI {

struct IObject {
  // True when `name` is the class name of this object's class or of a base.
  virtual BOOL IsClass(LPCWSTR name) const = 0;
  virtual LPCWSTR GetObjectClass() const = 0;
  virtual int GetObjectType() const = 0;
  // The object's id and name (windows have them; other objects 0 and null).
  virtual int GetID() const = 0;
  virtual LPCWSTR GetName() const = 0;

 protected:
  ~IObject() = default;
};

// Object types; only windows may be registered as widget classes.
enum SObjectType { Undef = 0, Window = 1 };

template <class T>
class SObjectImpl : public T {
 public:
  using __socls_self = SObjectImpl;
  static LPCWSTR GetClassName() { return L"object"; }
  static int GetClassType() { return Undef; }
  virtual ~SObjectImpl() = default;

  BOOL IsClass(LPCWSTR name) const override { return name != nullptr && std::wcscmp(name, GetClassName()) == 0; }
  LPCWSTR GetObjectClass() const override { return GetClassName(); }
  int GetObjectType() const override { return GetClassType(); }
  int GetID() const override { return 0; }
  LPCWSTR GetName() const override { return nullptr; }

  // One attribute through the class's attribute table (soui/SAttr.h), the
  // bottom of every table's fallback chain: no such attribute.
  virtual HRESULT ApplyAttribute(const SStringW &name, const SStringW &value, BOOL bLoading) {
    (void)name, (void)value, (void)bLoading;
    return E_FAIL;
  }
  // What a table entry's effect (AttrEffect bits) does after a successful
  // read; objects that are not drawn ignore it.
  virtual void OnAttributeEffect(unsigned effect, BOOL bLoading) { (void)effect, (void)bLoading; }
};

typedef SObjectImpl<IObject> SObject;

// The object as a T when it is one (by class name), else null.
template <class T>
T *sobj_cast(const IObject *object) {
  if (object == nullptr || !object->IsClass(T::GetClassName())) return nullptr;
  return static_cast<T *>(const_cast<IObject *>(object));
}

}  // namespace SOUI

// Declares the class's name. The class type and the base's name are passed on
// from the base.
#define SOUI_CLASS_NAME_EX(theclass, classname, clsType)                                                 \
 public:                                                                                                 \
  using __socls_base = theclass::__socls_self;                                                           \
  using __socls_self = theclass;                                                                         \
  static LPCWSTR GetClassName() { return classname; }                                                   \
  static int GetClassType() { return clsType; }                                                          \
  static LPCWSTR BaseClassName() { return __socls_base::GetClassName(); }                               \
  BOOL IsClass(LPCWSTR name) const override {                                                            \
    if (name != nullptr && std::wcscmp(name, GetClassName()) == 0) return TRUE;                          \
    return __socls_base::IsClass(name);                                                                  \
  }                                                                                                      \
  LPCWSTR GetObjectClass() const override { return classname; }                                         \
  int GetObjectType() const override { return GetClassType(); }

#define SOUI_CLASS_NAME(theclass, classname) SOUI_CLASS_NAME_EX(theclass, classname, __socls_base::GetClassType())
