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
// events (EventRENotify) reach the host under its own name. The drop-down
// opens in a pop-up host below the combo on a click of the button (or of
// the face without an edit part), F4, and closes when a row is
// picked, on Escape or a second click. A change of selection, by the user
// or by SetCurSel, raises EventComboViewSelChange (19000). UI thread only.
#pragma once

#include "soui/SHostWnd.h"
#include "soui/controls/SListView.h"

#include <memory>

namespace SOUI {

class EventComboViewSelChange : public TplEventArgs<EventComboViewSelChange> {
  SOUI_CLASS_NAME(EventComboViewSelChange, L"on_comboview_sel_change")
 public:
  enum { EventID = 19000 };
  explicit EventComboViewSelChange(IObject *pSender) : TplEventArgs<EventComboViewSelChange>(pSender) {}
  int nCurSel = -1;
};

class SComboView : public SWindow {
  SOUI_CLASS_NAME(SComboView, L"comboview")

 public:
  SComboView();
  ~SComboView() override;

  // The drop-down list; set its adapter to fill the combo. Owned by the
  // combo.
  SListView *GetListView() const { return m_pListView; }
  int GetCount() const;
  int GetCurSel() const { return m_pListView->GetSel(); }
  // Selects row `iSel` (-1: none, the text is kept) and shows its text;
  // fires 19000 when the selection changes. FALSE for a bad index.
  BOOL SetCurSel(int iSel);
  // Row `iItem`'s text (the adapter's getItemDesc).
  SStringW GetLBText(int iItem) const;
  // The first row whose text is `pszText`, or -1.
  int FindString(LPCWSTR pszText) const;
  // The face's text: the edit part's when there is one. (These hide the
  // window's own; call them through a SComboView.)
  SStringW GetWindowText() const;
  void SetWindowText(LPCWSTR pszText);
  SWindow *GetEditWindow() const { return m_pEdit; }

  BOOL DropDown();
  void CloseUp();
  BOOL IsDropdown() const;
  // The pop-up holding the list (null before the first drop-down).
  SHostWnd *GetDropDownHost() const { return m_pDropHost.get(); }
  CRect GetDropBtnRect() const;

  BOOL CreateChildren(pugi::xml_node xmlNode) override;
  void UpdateChildrenPosition() override;
  SOUI_ATTRS_BEGIN()
    ATTR_INT_RANGE(L"dropHeight", m_nDropHeight, 1, INT_MAX, kAttrNone)
    ATTR_BOOL(L"dropDown", m_bDropDownOnly, kAttrNone)
    ATTR_CUSTOM(L"curSel", OnAttrCurSel)
    ATTR_CUSTOM(L"text", OnAttrText)
  SOUI_ATTRS_END()

 protected:
  // Rows come from the adapter, set by code: a layout can only say none.
  HRESULT OnAttrCurSel(const SStringW &value, BOOL bLoading);
  // The text is the edit's.
  HRESULT OnAttrText(const SStringW &value, BOOL bLoading);
  void OnPaint(IRenderTarget *pRT) override;
  void OnLButtonDown(UINT nFlags, CPoint pt) override;
  void OnLButtonUp(UINT nFlags, CPoint pt) override;
  void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;

 private:
  bool OnListSelChanged(EventLVSelChanged *evt);
  void ShowText(const SStringW &text);

  SListView *m_pListView;  // one reference; a child of the pop-up's root while it exists
  SWindow *m_pEdit = nullptr;  // a child
  std::unique_ptr<SHostWnd> m_pDropHost;
  bool m_bDropDownOnly = false;
  int m_nDropHeight = 200;
};

}  // namespace SOUI
