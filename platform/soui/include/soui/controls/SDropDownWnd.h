// Drop-downs: the pop-up host window a control opens under itself (its
// list, its calendar), placed in screen pixels, so that it is not cut at
// the edge of the control's own host window however small that is.
//
// The control implements ISDropDownOwner and keeps the SDropDownWnd; it
// fills the drop-down when it opens (OnCreateDropDown) and takes its
// content back when it closes (OnDestroyDropDown, with GetExitCode telling
// how: IDOK when the control ended it with a choice, IDCANCEL otherwise).
// While open, the drop-down watches the input of every window of the
// program through the message loop's filter: a press outside it closes it
// with IDCANCEL (the press does nothing else, so a click on the control
// itself closes its drop-down rather than opening it again), and so does
// the owner's host or the program losing the activation. It is shown
// without taking the activation. UI thread only.
#pragma once

#include "soui/SHostWnd.h"
#include "soui/SMessageLoop.h"

#include <pugixml.hpp>

namespace SOUI {

class SDropDownWnd;

struct ISDropDownOwner {
  // The control the drop-down belongs to.
  virtual SWindow *GetDropDownOwner() = 0;
  // The drop-down is open: put the content into it.
  virtual void OnCreateDropDown(SDropDownWnd *pDropDown) = 0;
  // The drop-down is closing: take the content back out.
  virtual void OnDestroyDropDown(SDropDownWnd *pDropDown) = 0;

 protected:
  ~ISDropDownOwner() = default;
};

class SDropDownWnd : public SHostWnd, protected IMessageFilter {
  SOUI_CLASS_NAME(SDropDownWnd, L"dropdownwnd")

 public:
  explicit SDropDownWnd(ISDropDownOwner *pOwner);
  ~SDropDownWnd() override;

  // Opens the drop-down at `rcScreen` (screen pixels), its root styled by
  // the attributes of `xmlStyle` (may be empty: a white page), then calls
  // OnCreateDropDown. A drop-down opened before is moved and shown again.
  // FALSE when the owner is in no host window.
  BOOL Create(const CRect &rcScreen, pugi::xml_node xmlStyle);
  // Closes it with `uCode`: OnDestroyDropDown, then the window hides. Safe
  // to call from the drop-down's own handlers; nothing when it is closed.
  void EndDropDown(UINT uCode = IDCANCEL);
  // Where a drop-down `width` by `height` pixels opens for `pOwner`, in
  // screen pixels: under it, left edges aligned; above it where the work
  // area ends below and there is more room above. Empty when the owner is
  // in no host window.
  static CRect PlaceUnder(SWindow *pOwner, int width, int height);
  // Puts the owner's content window into the drop-down, filling it (the
  // owner takes it out again with RemoveChild when it closes).
  void InsertContent(SWindow *pContent);
  BOOL IsDropDownOpen() const { return m_bOpen; }
  UINT GetExitCode() const { return m_uExitCode; }
  ISDropDownOwner *GetDropDownOwner() const { return m_pOwner; }

 protected:
  BOOL PreTranslateMessage(MSG *pMsg) override;
  BOOL ProcessWindowMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT &lResult,
                            DWORD dwMsgMapID = 0) override;

 private:
  ISDropDownOwner *m_pOwner;
  HWND m_hOwnerHost = nullptr;
  bool m_bOpen = false;
  UINT m_uExitCode = IDCANCEL;
};

}  // namespace SOUI
