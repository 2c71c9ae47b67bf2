// The combo-box base: a face with a drop button at its right and a
// drop-down (an SDropDownWnd, its own pop-up host under the face) holding
// the list that a derived class creates. SComboBox, SComboView and the
// program's pickers derive from it.
//
// Layout attributes: "btnSkin" (the drop button: normal, hover, pushed;
// without one an arrow is drawn), "colorBorder" (the window's border
// colour; a combo also frames its face in it), "autoFitDropBtn" (1, the
// default: the button is as wide as the face is high; 0: as wide as its
// skin), "drawFocusRect", "dropDown" (1: no edit
// part, the face shows the current item), "dropHeight" (pixels of the
// drop-down at most), "curSel" (the item chosen at load, kept in
// m_iInitSel for the derived class, which applies it once its items
// exist). Children: "dropdownStyle" (attributes of the drop-down window's
// root, kept in m_xmlDropdownStyle) and the list's own element, which
// CreateListBox reads ("liststyle", found without regard to case).
//
// A derived class supplies the items (GetCurSel, GetCount, SetCurSel,
// GetLBText), creates its list from the layout (CreateListBox), says how
// tall the drop-down should be (GetListBoxHeight) and moves the list in and
// out of the drop-down (OnCreateDropDown, OnDestroyDropDown: call the
// base's first). OnSelChanged raises EventCBSelChange (19000) with the
// current item. The change notification (EventRENotify) of an edit part
// that the layout does not name reaches the combo's owners with the combo's
// id and name, its sender still the edit, so a dialog's event map finds it
// under the combo's name. UI thread only; the window tree owns the control.
#pragma once

#include "soui/SWindow.h"
#include "soui/controls/BasicEvents.h"
#include "soui/controls/SDropDownWnd.h"

#include <pugixml.hpp>

#include <memory>

namespace SOUI {

class SComboBase : public SWindow, public ISDropDownOwner {
  SOUI_CLASS_NAME(SComboBase, L"combobase")

 public:
  SComboBase();
  ~SComboBase() override;

  virtual int GetCurSel() const = 0;
  virtual int GetCount() const = 0;
  // Makes `iSel` current (-1: none). FALSE for an index out of range.
  virtual BOOL SetCurSel(int iSel) = 0;
  virtual SStringW GetLBText(int iItem) const = 0;

  // Opens the drop-down under the face (FALSE when it cannot); closes it.
  BOOL DropDown();
  void CloseUp(UINT uCode = IDCANCEL);
  BOOL IsDropdown() const { return m_pDropDownWnd && m_pDropDownWnd->IsDropDownOpen(); }
  // The drop-down window (null before the first drop-down).
  SDropDownWnd *GetDropDownWnd() const { return m_pDropDownWnd.get(); }
  CRect GetDropBtnRect() const;

  // ---- ISDropDownOwner
  SWindow *GetDropDownOwner() override { return this; }
  void OnCreateDropDown(SDropDownWnd *pDropDown) override;
  void OnDestroyDropDown(SDropDownWnd *pDropDown) override;

  SOUI_ATTRS_BEGIN()
    ATTR_SKIN(L"btnSkin", m_pSkinBtn, kAttrRepaint)
    ATTR_BOOL(L"autoFitDropBtn", m_bAutoFitDropBtn, kAttrRelayout)
    ATTR_BOOL(L"drawFocusRect", m_bDrawFocusRect, kAttrRepaint)
    ATTR_BOOL(L"dropDown", m_bDropdown, kAttrRepaint)
    ATTR_INT_RANGE(L"dropHeight", m_nDropHeight, 1, INT_MAX, kAttrNone)
    ATTR_CUSTOM(L"curSel", OnAttrCurSel)
  SOUI_ATTRS_END()
  BOOL CreateChildren(pugi::xml_node xmlNode) override;
  BOOL OnRelayEvent(EventArgs &evt) override;

 protected:
  // Creates the list from the layout element of the combo (its list child
  // is the derived class's to find). FALSE when it cannot.
  virtual BOOL CreateListBox(pugi::xml_node xmlNode) = 0;
  // The drop-down's height in pixels.
  virtual int GetListBoxHeight() = 0;
  // Raises EventCBSelChange with the current item.
  virtual void OnSelChanged();
  // While loading, the choice waits in m_iInitSel; later it is SetCurSel.
  HRESULT OnAttrCurSel(const SStringW &value, BOOL bLoading);

  void OnPaint(IRenderTarget *pRT) override;
  void OnLButtonDown(UINT nFlags, CPoint pt) override;
  void OnMouseMove(UINT nFlags, CPoint pt) override;
  void OnMouseLeave() override;
  // The face's text area: the client less the drop button.
  CRect GetFaceRect() const;

  ISkinObj *m_pSkinBtn = nullptr;  // held by the skin pool
  DWORD m_dwBtnState = WndState_Normal;
  bool m_bAutoFitDropBtn = true;
  bool m_bDrawFocusRect = true;
  bool m_bDropdown = false;  // a drop-down list: no edit part
  int m_nDropHeight = 200;
  int m_iInitSel = -1;
  pugi::xml_document m_xmlDropdownStyle;  // its first child, when the layout has one
  std::unique_ptr<SDropDownWnd> m_pDropDownWnd;
};

// The child element `name` of `xmlNode`, found without regard to case.
pugi::xml_node FindChildNoCase(pugi::xml_node xmlNode, const char *name);

}  // namespace SOUI
