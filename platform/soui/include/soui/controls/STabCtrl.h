// Tab control ("tabctrl") with its pages ("page"). One page shows at a
// time below a strip of headers; "tabHeight"="0" hides the strip. A click
// on a header selects its page (EventTabSelChanged, 11001, when the page
// changes) and then raises the tab control's command (10000), so a layout
// can bind either. The headers are painted with "tabSkin" (normal, hover,
// selected), else filled with "colorTab" and, the selected one,
// "colorTabSel" (light grey and white unless given). UI thread only.
#pragma once

#include "soui/SWindow.h"

namespace SOUI {

class EventTabSelChanged : public TplEventArgs<EventTabSelChanged> {
  SOUI_CLASS_NAME(EventTabSelChanged, L"on_tab_sel_changed")
 public:
  enum { EventID = 11001 };
  explicit EventTabSelChanged(IObject *pSender) : TplEventArgs<EventTabSelChanged>(pSender) {}
  UINT uOldSel = 0;
  UINT uNewSel = 0;
};

// A page: a plain container with a title ("title", else its text).
class STabPage : public SWindow {
  SOUI_CLASS_NAME(STabPage, L"page")
 public:
  SStringW GetTitle() const { return m_strTitle.IsEmpty() ? GetWindowText() : m_strTitle; }
  void SetTitle(LPCWSTR title) { m_strTitle = title; }
  SOUI_ATTRS_BEGIN()
    ATTR_CUSTOM(L"title", OnAttrTitle)
  SOUI_ATTRS_END()

 protected:
  HRESULT OnAttrTitle(const SStringW &value, BOOL bLoading);
  void OnPaint(IRenderTarget *) override {}  // the title is the header's

 private:
  SStringW m_strTitle;
};

class STabCtrl : public SWindow {
  SOUI_CLASS_NAME(STabCtrl, L"tabctrl")

 public:
  // Declares EventTabSelChanged, so that it can be subscribed on the control.
  STabCtrl();
  int GetCurSel() const { return m_nCurSel; }
  // Shows page `nIndex`; fires 11001 when the page changes. FALSE for an
  // index out of range.
  BOOL SetCurSel(int nIndex);
  // Selects the first page of that title.
  BOOL SetCurSel(LPCWSTR pszTitle);
  int GetItemCount() const { return static_cast<int>(m_pages.size()); }
  STabPage *GetPage(int nIndex) const;
  STabPage *GetPage(LPCWSTR pszTitle) const;
  STabPage *GetItem(int nIndex) const { return GetPage(nIndex); }
  // The header's rectangle (empty when the strip is hidden).
  CRect GetItemRect(int nIndex) const;
  // The header under `pt`, or -1.
  int HitTest(POINT pt) const;
  int GetTabHeight() const { return m_nTabHeight; }

  BOOL CreateChildren(pugi::xml_node xmlNode) override;
  void UpdateChildrenPosition() override;
  SOUI_ATTRS_BEGIN()
    ATTR_CUSTOM(L"curSel", OnAttrCurSel)
    ATTR_INT_RANGE(L"tabHeight", m_nTabHeight, 0, INT_MAX, kAttrRelayout)
    ATTR_INT_RANGE(L"tabWidth", m_nTabWidth, 0, INT_MAX, kAttrRelayout)
    ATTR_SKIN(L"tabSkin", m_pTabSkin, kAttrRepaint)
    ATTR_COLOR(L"colorTab", m_crTab, kAttrRepaint)
    ATTR_COLOR(L"colorTabSel", m_crTabSel, kAttrRepaint)
  SOUI_ATTRS_END()

 protected:
  HRESULT OnAttrCurSel(const SStringW &value, BOOL bLoading);
  void OnPaint(IRenderTarget *pRT) override;
  void OnLButtonDown(UINT nFlags, CPoint pt) override;
  void OnLButtonUp(UINT nFlags, CPoint pt) override;
  void OnMouseMove(UINT nFlags, CPoint pt) override;
  void OnMouseLeave() override;

 private:
  void CollectPages();
  void ShowOnly(int nIndex);

  std::vector<STabPage *> m_pages;  // children, in order
  int m_nCurSel = 0;
  int m_nTabHeight = 30;
  int m_nTabWidth = 80;
  int m_nHover = -1;
  int m_nPressed = -1;
  ISkinObj *m_pTabSkin = nullptr;  // states: normal, hover, selected
  COLORREF m_crTab = RGBA(225, 225, 225, 255);
  COLORREF m_crTabSel = RGBA(255, 255, 255, 255);
};

}  // namespace SOUI
