// Combo view ("comboview"): a text face with a drop button whose drop-down
// is a list view (SListView) filled by the program's adapter; a row's
// getItemDesc is the text the face shows.
//
//   <comboview name="cbv_price" dropHeight="200" curSel="-1">
//     <editstyle name="edt_price" .../>      the edit part's attributes
//     <liststyle colorBkgnd="#FFFFFF">          the list view's attributes
//       <template itemHeight="20">...</template>
//     </liststyle>
//   </comboview>
//
// The edit part is the window registered as "edit" (when there is one,
// and "dropDown" is not "1"); its text is the combo's text and its own
// events (EventRENotify) reach the host under its own name. The combo
// base's attributes apply (SComboBase.h). The drop-down opens in the combo
// base's drop-down window below the combo on a click of the button (or of
// the face without an edit part), F4, and closes when a row is picked, on
// Escape, a second click or a press elsewhere. A change of selection, by
// the user or by SetCurSel, raises EventCBSelChange (19000), so handlers
// typed for the combo box's event get it; the row's text reaches the edit
// part without its EventRENotify, as in the combo box. UI thread only.
#pragma once

#include "soui/controls/SComboBase.h"
#include "soui/controls/SListView.h"

namespace SOUI {

// The combo view's selection event is the combo box's.
using EventComboViewSelChange = EventCBSelChange;

class SComboView : public SComboBase {
  SOUI_CLASS_NAME(SComboView, L"comboview")

 public:
  SComboView();
  ~SComboView() override;

  // The drop-down list; set its adapter to fill the combo. Owned by the
  // combo.
  SListView *GetListView() const { return m_pListView; }
  int GetCount() const override;
  int GetCurSel() const override { return m_pListView->GetSel(); }
  // Selects row `iSel` (-1: none, the text is kept) and shows its text;
  // fires 19000 when the selection changes. FALSE for a bad index.
  BOOL SetCurSel(int iSel) override;
  // Row `iItem`'s text (the adapter's getItemDesc).
  SStringW GetLBText(int iItem) const override;
  // The first row whose text is `pszText`, or -1.
  int FindString(LPCWSTR pszText) const;
  // The face's text: the edit part's when there is one. (These hide the
  // window's own; call them through a SComboView.)
  SStringW GetWindowText() const;
  void SetWindowText(LPCWSTR pszText) override;
  SWindow *GetEditWindow() const { return m_pEdit; }
  // The pop-up holding the list (null before the first drop-down).
  SHostWnd *GetDropDownHost() const { return GetDropDownWnd(); }

  BOOL CreateChildren(pugi::xml_node xmlNode) override;
  void UpdateChildrenPosition() override;
  SOUI_ATTRS_BEGIN()
    ATTR_CUSTOM(L"curSel", OnAttrCurSel)
    ATTR_CUSTOM(L"text", OnAttrText)
  SOUI_ATTRS_END()

  void OnCreateDropDown(SDropDownWnd *pDropDown) override;
  void OnDestroyDropDown(SDropDownWnd *pDropDown) override;

 protected:
  BOOL CreateListBox(pugi::xml_node xmlNode) override;
  int GetListBoxHeight() override { return m_nDropHeight; }
  // Rows come from the adapter, set by code: a layout can only say none.
  HRESULT OnAttrCurSel(const SStringW &value, BOOL bLoading);
  // The text is the edit part's.
  HRESULT OnAttrText(const SStringW &value, BOOL bLoading);
  void OnPaint(IRenderTarget *pRT) override;
  void OnLButtonDown(UINT nFlags, CPoint pt) override;
  void OnLButtonUp(UINT nFlags, CPoint pt) override;
  void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;

 private:
  bool OnListSelChanged(EventLVSelChanged *evt);
  void ShowText(const SStringW &text);
  // Shows row `iItem`'s text without the edit part raising its events.
  void ShowRowText(int iItem);

  SListView *m_pListView;  // one reference; in the drop-down while it is open
  SWindow *m_pEdit = nullptr;  // a child
};

}  // namespace SOUI
