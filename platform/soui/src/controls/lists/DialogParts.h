// The common dialogs build their windows in code, so they work whatever
// widgets the program registered, and share their result and fault word.
#pragma once

#include "soui/SApplication.h"
#include "soui/SWindow.h"

#include <initializer_list>
#include <utility>

namespace SOUI {

// Makes a `T` below `parent` with the attributes given, in their order.
template <class T>
T *AddPart(SWindow *parent, std::initializer_list<std::pair<const wchar_t *, SStringW>> attrs) {
  T *part = new T();
  parent->InsertChild(part);
  for (const auto &a : attrs) part->SetAttribute(a.first, a.second, TRUE);
  return part;
}

// A dialog's fixed text in the translator context "commondialog".
inline SStringW DialogText(const wchar_t *text) { return SApplication::getSingleton().tr(text, L"commondialog"); }

// The fault word CommDlgExtendedError reports.
void SetCommonDialogError(DWORD code);

// Checks a common dialog's call before it runs and sets the fault word:
// the caller's structure of `T` (null or of another size:
// CDERR_STRUCTSIZE), then the application object and whatever else
// `ready` says the dialog needs (CDERR_INITIALIZATION).
template <class T>
bool StartCommonDialog(const T *call, bool ready) {
  DWORD fault = 0;
  if (call == nullptr || call->lStructSize != sizeof(T)) fault = CDERR_STRUCTSIZE;
  else if (SApplication::getSingletonPtr() == nullptr || !ready) fault = CDERR_INITIALIZATION;
  SetCommonDialogError(fault);
  return fault == 0;
}

}  // namespace SOUI
