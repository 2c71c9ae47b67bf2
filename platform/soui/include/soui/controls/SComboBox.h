// "combobox": an edit part (or, with dropDown="1", a plain face showing the
// current item) and a drop-down list of items, each with text and data.
//
// Layout: the combo base's attributes (SComboBase.h) and "itemHeight";
// child <items><item text=".." data=".."/></items>; child <editstyle .../>
// gives the edit part its attributes, its own name included
// (name="edt_price"), so it can be found and its 16000 events told apart
// from the combo's, and its children (a spin inside the edit part); child <liststyle .../> gives the list its attributes
// (colorBkgnd, colorText, font).
//
// The combo's text is the edit part's text. Choosing an item (a click in the
// list, or SetCurSel) puts its text in the edit part without an EN_CHANGE
// and raises EventCBSelChange (19000) with the new index; typing in the edit
// part leaves no item current (-1) without raising 19000. The list opens in
// the combo base's drop-down window.
// UI thread only; the window tree owns the control.
#pragma once

#include "soui/controls/SComboBase.h"
#include "soui/controls/SRichEdit.h"

#include <vector>

namespace SOUI {

class SComboBox;
class SComboDropList;

// The edit part: reports every change of its text to its combo box.
class SComboEdit : public SRichEdit {
  SOUI_CLASS_NAME(SComboEdit, L"comboedit")

 public:
  explicit SComboEdit(SComboBox *pOwner = nullptr) : m_pCombo(pOwner) {}

 protected:
  void OnTextChanged() override;

 private:
  SComboBox *m_pCombo;
};

class SComboBox : public SComboBase {
  SOUI_CLASS_NAME(SComboBox, L"combobox")

 public:
  SComboBox();
  ~SComboBox() override;

  // Inserts at `iPos` (-1: at the end); returns the new item's index.
  int InsertItem(int iPos, LPCWSTR pszText, int iIcon = 0, LPARAM lParam = 0);
  BOOL DeleteString(int iItem);
  void ResetContent();
  int GetCount() const override { return static_cast<int>(m_items.size()); }
  int GetCurSel() const override { return m_iCurSel; }
  // Makes `iSel` current (-1: none) as a user's choice does: the edit part
  // shows its text and EventCBSelChange is raised when the item changed.
  // FALSE for an index out of range.
  BOOL SetCurSel(int iSel) override;
  SStringW GetLBText(int iItem) const override;
  int GetLBText(int iItem, SStringW &text) const;
  LPARAM GetItemData(int iItem) const;
  BOOL SetItemData(int iItem, LPARAM lParam);
  // The first item after `iFindAfter` whose text equals `pszText`; -1 when
  // none.
  int FindString(LPCWSTR pszText, int iFindAfter = -1) const;
  // The list shown in the drop-down (owned by the combo).
  SWindow *GetListBox() const;

  // The edit part; null with dropDown="1".
  SRichEdit *GetEditCtrl() const { return m_bDropdown ? nullptr : m_pEdit; }

  // Sets the edit part's text (an EN_CHANGE when its mask asks); the
  // current item stays.
  void SetWindowText(LPCWSTR text) override;
  SOUI_ATTRS_BEGIN()
    ATTR_INT_RANGE(L"itemHeight", m_nItemHeight, 1, INT_MAX, kAttrNone)
    ATTR_CUSTOM(L"dropDown", OnAttrDropDown)
    ATTR_CUSTOM(L"text", OnAttrText)
    // The edit part's, given on the combo box itself.
    ATTR_CUSTOM(L"cueText", OnAttrCueText)
    ATTR_CUSTOM(L"notifyChange", OnAttrNotifyChange)
  SOUI_ATTRS_END()
  BOOL CreateChildren(pugi::xml_node xmlNode) override;
  void UpdateChildrenPosition() override;

  void OnCreateDropDown(SDropDownWnd *pDropDown) override;
  void OnDestroyDropDown(SDropDownWnd *pDropDown) override;

 protected:
  BOOL CreateListBox(pugi::xml_node xmlNode) override;
  int GetListBoxHeight() override;
  // The edit part shows or hides with it.
  HRESULT OnAttrDropDown(const SStringW &value, BOOL bLoading);
  // The text is the edit part's.
  HRESULT OnAttrText(const SStringW &value, BOOL bLoading);
  HRESULT OnAttrCueText(const SStringW &value, BOOL bLoading) {
    return m_pEdit->SetAttribute(L"cueText", value, bLoading);
  }
  HRESULT OnAttrNotifyChange(const SStringW &value, BOOL bLoading) {
    return m_pEdit->SetAttribute(L"notifyChange", value, bLoading);
  }
  void OnLButtonDown(UINT nFlags, CPoint pt) override;
  void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;

 private:
  friend class SComboEdit;
  friend class SComboDropList;
  struct Item {
    SStringW text;
    int icon = 0;
    LPARAM data = 0;
  };
  void OnEditChanged();
  // The list chose an item (a click): close the list and select it.
  void OnListChoose(int iItem);

  std::vector<Item> m_items;
  int m_iCurSel = -1;
  SComboEdit *m_pEdit = nullptr;  // a child
  SComboDropList *m_pDropList;    // one reference; in the drop-down while it is open
  bool m_bSettingText = false;
  int m_nItemHeight = 22;
};

}  // namespace SOUI
