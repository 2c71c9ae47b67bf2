/*
 * Shows the rows of an adapter, with panels placed just for the rows in sight. The locator turns
 * row numbers into pixel positions and back; from it and the scroll position BuildVisibleItems
 * picks the rows, reuses or makes panels and has the adapter fill them. Scrolling and data changes
 * lead there, and so does painting when a build is still due; m_bRefill asks for rows on show to
 * be filled again. Mouse messages go through RouteToPanel to the captured panel or the one under
 * the pointer. SMCListView adds a header, lines up the cells with its columns and settles both
 * scroll bars.
 */
#include "soui/controls/SListView.h"

#include "soui/SApplication.h"
#include "soui/controls/SItemPanelParked.h"

#include <algorithm>

namespace SOUI {

namespace {

// Keeps a panel whose row left the view for reuse, and tells the adapter's
// handlers on it.
void ParkPanel(std::vector<SItemPanel *> &pool, SItemPanel *panel) {
  // Focus is dropped first, so no window in a parked panel goes on taking keys.
  panel->SetFocus(nullptr);
  pool.push_back(panel);
  EventItemPanelParked parked(panel);
  panel->FireEvent(parked);
}

}  // namespace

// Holds a bare pointer to the list, so the list takes it off the adapter before it dies or changes
// adapter.
class SListView::DataSetObserver : public TObjRefImpl<ILvDataSetObserver> {
 public:
  explicit DataSetObserver(SListView *owner) : m_owner(owner) {}
  void onChanged() override { m_owner->onDataSetChanged(); }
  void onInvalidated() override { m_owner->onDataSetInvalidated(); }

 private:
  SListView *m_owner;
};

SListView::SListView() {
  m_bFocusable = TRUE;
  m_observer.Attach(new DataSetObserver(this));
  m_locator.Attach(new SListViewItemLocatorFix(m_nItemHeight, m_nDividerSize));
  GetEventSet()->addEvent(EventLVSelChanging::EventID, EventLVSelChanging::GetClassName());
  GetEventSet()->addEvent(EventLVSelChanged::EventID, EventLVSelChanged::GetClassName());
  GetEventSet()->addEvent(EventScroll::EventID, EventScroll::GetClassName());
  GetEventSet()->addEvent(EventCtxMenu::EventID, EventCtxMenu::GetClassName());
  GetEventSet()->addEvent(EventOfPanel::EventID, EventOfPanel::GetClassName());
  // Gives first_child() a node to pass to the adapter even when the XML has no template.
  m_xmlTemplate.append_child("template");
}

SListView::~SListView() {
  // Taken off first, so a data change cannot call into a list half torn down.
  if (m_adapter) m_adapter->unregisterDataSetObserver(m_observer);
  FreePanels();
  for (SItemPanel *panel : m_pool) panel->Release();
  m_pool.clear();
}

void SListView::FreePanels() {
  SetHoverPanel(nullptr);
  m_pCapturePanel = nullptr;
  // The callers release the pool next: the panels go without being parked.
  for (VisibleItem &v : m_visible) m_pool.push_back(v.pPanel);
  m_visible.clear();
}

// A null adapter empties the list. A new one starts at the top with no selection, and no selection
// event is fired for the change.
BOOL SListView::SetAdapter(ILvAdapter *adapter) {
  if (m_adapter) m_adapter->unregisterDataSetObserver(m_observer);
  FreePanels();
  // Panels built from another adapter's template are not reused.
  for (SItemPanel *panel : m_pool) panel->Release();
  m_pool.clear();
  m_adapter = adapter;
  m_locator->SetAdapter(adapter);
  m_iSelItem = -1;
  if (m_adapter) {
    m_adapter->registerDataSetObserver(m_observer);
    m_adapter->InitByTemplate(m_xmlTemplate.first_child());
  }
  SetScrollPos(TRUE, 0, FALSE);
  onDataSetChanged();
  return TRUE;
}

void SListView::SetItemLocator(IListViewItemLocator *pItemLocator) {
  if (pItemLocator == nullptr) return;
  m_locator = pItemLocator;
  m_locator->SetAdapter(m_adapter);
  onDataSetChanged();
}

void SListView::onDataSetChanged() {
  // The locator comes first, since the scroll range is taken from its total height.
  m_locator->OnDataSetChanged();
  const int count = m_adapter ? m_adapter->getCount() : 0;
  // The selection is kept by row number, not by content: 7 stays 7 while there are at least eight
  // rows and is dropped without an event otherwise.
  if (m_iSelItem >= count) m_iSelItem = -1;
  // Rows in sight are filled again once, by the scroll bars' update.
  m_bRefill = true;
  UpdateScrollBars();
}

// Leaves the scroll range and the locator alone; the rows in sight are filled again at the next
// paint.
void SListView::onDataSetInvalidated() {
  m_bRefill = true;
  Invalidate();
}

void SListView::UpdateScrollBars() {
  const CRect rows = GetRowsRect();
  SScrollInfo si = GetScrollInfo(TRUE);
  si.nMin = 0;
  // The range includes both ends, so content 500 high runs from 0 to 499.
  si.nMax = std::max(0, m_locator->GetTotalHeight() - 1);
  si.nPage = static_cast<UINT>(std::max(0, static_cast<int>(rows.Height())));
  const bool before = HasScrollBar(TRUE);
  SetScrollInfo(TRUE, si, TRUE);
  if (before != !!HasScrollBar(TRUE)) {
    // The bar took or gave back width: the page may have changed with it.
    si.nPage = static_cast<UINT>(std::max(0, static_cast<int>(GetRowsRect().Height())));
    SetScrollInfo(TRUE, si, TRUE);
    UpdateChildrenPosition();
  }
  UpdateVisibleItems(false);
}

int SListView::GetScrollLineSize(BOOL bVertical) {
  return bVertical ? std::max(1, m_locator->GetScrollLineSize()) : SPanel::GetScrollLineSize(bVertical);
}

void SListView::UpdateVisibleItems(bool bRefill) {
  BuildVisibleItems(bRefill);
  const CRect rows = GetRowsRect();
  InvalidateRect(&rows);
}

// Makes m_visible match the scroll position, with rows in ascending order. A row whose panel is
// still in the old list when its turn comes keeps it, and without a refill the adapter is not
// asked for it again. Panels left over are parked at the end.
void SListView::BuildVisibleItems(bool bRefill) {
  bRefill = bRefill || m_bRefill;
  // Cleared before the adapter is called, so a refill asked for during the filling is not wiped
  // out.
  m_bRefill = false;
  const int count = m_adapter ? m_adapter->getCount() : 0;
  const CRect rows = GetRowsRect();
  std::vector<VisibleItem> old;
  old.swap(m_visible);
  // Remembered so that OnPaint can tell when the scroll position has moved without a build.
  m_nBuiltTop = GetScrollPos(TRUE);
  if (count > 0 && rows.Height() > 0) {
    const int top = m_nBuiltTop;
    const int first = std::clamp(m_locator->Position2Item(top), 0, count - 1);
    // Takes the last pixel in view, not the one after it: with rows 20 high and no dividers, top
    // 30 and a height of 100 cover pixels 30 to 129, rows 1 to 6.
    const int last = std::clamp(m_locator->Position2Item(top + rows.Height() - 1), first, count - 1);
    for (int i = first; i <= last; ++i) {
      auto kept = std::find_if(old.begin(), old.end(), [i](const VisibleItem &v) { return v.iItem == i; });
      if (kept != old.end() && !bRefill) {
        m_visible.push_back(*kept);
        old.erase(kept);
        continue;
      }
      SItemPanel *panel = nullptr;
      if (kept != old.end()) {
        panel = kept->pPanel;
        old.erase(kept);
      } else if (!old.empty() && old.front().iItem != i) {
        // A row that left the view lends its panel.
        panel = old.back().pPanel;
        old.pop_back();
      } else if (!m_pool.empty()) {
        panel = m_pool.back();
        m_pool.pop_back();
      } else {
        panel = new SItemPanel(this, this);
        panel->GetEventSet()->addEvent(EventItemPanelParked::EventID, EventItemPanelParked::GetClassName());
      }
      panel->SetItemIndex(i);
      panel->ModifyItemState(i == m_iSelItem ? WndState_Check : 0, i == m_iSelItem ? 0 : WndState_Check);
      // Listed before getView, so that a panel asking for its rectangle while it is being filled
      // finds its row.
      m_visible.push_back(VisibleItem{i, panel});
      m_adapter->getView(i, panel, m_xmlTemplate.first_child());
      // The size follows the filling, and OnItemBuilt comes last because cells take their height
      // from the panel.
      panel->SetPanelSize(CSize(GetRowWidth(), m_locator->GetItemHeight(i)));
      OnItemBuilt(panel);
    }
  }
  for (VisibleItem &v : old) {
    if (v.pPanel == m_pHoverPanel) SetHoverPanel(nullptr);
    if (v.pPanel == m_pCapturePanel) m_pCapturePanel = nullptr;
    ParkPanel(m_pool, v.pPanel);
  }
}

void SListView::UpdateChildrenPosition() {
  SPanel::UpdateChildrenPosition();
  for (VisibleItem &v : m_visible) {
    v.pPanel->SetPanelSize(CSize(GetRowWidth(), m_locator->GetItemHeight(v.iItem)));
    OnItemBuilt(v.pPanel);
  }
}

CRect SListView::GetItemRect(int iItem) const {
  const CRect rows = GetRowsRect();
  // With the rows' area starting at 30, a row at position 120 in a view scrolled by 100 is drawn
  // at 50.
  const int top = rows.top + m_locator->Item2Position(iItem) - GetScrollPos(TRUE);
  const int left = rows.left - GetScrollPos(FALSE);
  return CRect(left, top, left + GetRowWidth(), top + m_locator->GetItemHeight(iItem));
}

SItemPanel *SListView::GetItemPanel(int iItem) const {
  for (const VisibleItem &v : m_visible)
    if (v.iItem == iItem) return v.pPanel;
  return nullptr;
}

int SListView::HitTestItem(POINT pt) const {
  if (!m_adapter || !GetRowsRect().PtInRect(pt)) return -1;
  const int pos = pt.y - GetRowsRect().top + GetScrollPos(TRUE);
  const int iItem = m_locator->Position2Item(pos);
  if (iItem < 0 || iItem >= m_adapter->getCount()) return -1;
  return GetItemRect(iItem).PtInRect(pt) ? iItem : -1;  // not on a divider
}

// On a hit pt is changed to the panel's own coordinates; on a miss it is left as it came.
SItemPanel *SListView::HitTest(CPoint &pt) const {
  const int iItem = HitTestItem(pt);
  SItemPanel *panel = iItem >= 0 ? GetItemPanel(iItem) : nullptr;
  if (panel != nullptr) {
    const CRect rc = GetItemRect(iItem);
    pt.x -= rc.left;
    pt.y -= rc.top;
  }
  return panel;
}

// An index out of range clears the selection, and choosing the selected row again fires nothing.
// The changing event goes out before anything is altered, so a cancel has nothing to undo. Rows
// out of sight have no panel to mark; BuildVisibleItems sets their check state when they come in.
void SListView::SetSel(int iItem, BOOL bNotify) {
  const int count = m_adapter ? m_adapter->getCount() : 0;
  if (iItem >= count || iItem < -1) iItem = -1;
  if (iItem == m_iSelItem) return;
  const int old = m_iSelItem;
  if (bNotify) {
    EventLVSelChanging changing(this);
    changing.iOldSel = old;
    changing.iNewSel = iItem;
    FireEvent(changing);
    if (changing.bCancel) return;
  }
  m_iSelItem = iItem;
  if (SItemPanel *panel = GetItemPanel(old)) {
    panel->ModifyItemState(0, WndState_Check);
    panel->SetFocus(nullptr);  // typing goes to the selected row only
  }
  if (SItemPanel *panel = GetItemPanel(iItem)) panel->ModifyItemState(WndState_Check, 0);
  if (bNotify) {
    EventLVSelChanged changed(this);
    changed.iOldSel = old;
    changed.iNewSel = iItem;
    FireEvent(changed);
  }
}

void SListView::EnsureVisible(int iItem) {
  if (!m_adapter || iItem < 0 || iItem >= m_adapter->getCount()) return;
  const int top = m_locator->Item2Position(iItem);
  const int bottom = top + m_locator->GetItemHeight(iItem);
  const int page = GetRowsRect().Height();
  const int pos = GetScrollPos(TRUE);
  // Scrolls just far enough: with a page of 100, a row from 200 to 220 takes position 50 to 120
  // and position 250 back to 200.
  if (top < pos) OnScroll(TRUE, SB_THUMBPOSITION, top);
  else if (bottom > pos + page) OnScroll(TRUE, SB_THUMBPOSITION, bottom - page);
}

BOOL SListView::OnScroll(BOOL bVertical, UINT uCode, int nPos) {
  if (!SPanel::OnScroll(bVertical, uCode, nPos)) return FALSE;
  UpdateVisibleItems(false);
  return TRUE;
}

void SListView::OnPaint(IRenderTarget *pRT) {
  // The position was set without a redraw (SetScrollPos), or the content
  // was invalidated: the rows in sight follow it now.
  if (m_bRefill || m_nBuiltTop != GetScrollPos(TRUE)) BuildVisibleItems(false);
  SPanel::OnPaint(pRT);
  const CRect rows = GetRowsRect();
  RECT clip;
  pRT->GetClipBox(&clip);
  CRect dirty;
  if (!::IntersectRect(&dirty, &clip, &rows)) return;
  // Rows half scrolled out reach past the rows' area; the clip keeps them from painting over what
  // lies beside it.
  pRT->PushClipRect(&dirty, RGN_AND);
  for (const VisibleItem &v : m_visible) {
    const CRect rc = GetItemRect(v.iItem);
    CRect part;
    if (::IntersectRect(&part, &rc, &dirty)) v.pPanel->Draw(pRT, rc, &part);
  }
  pRT->PopClip();
}

// A panel that holds the capture gets the messages wherever the pointer is, and the hover does not
// follow moves until it lets go. The point stays in the list's coordinates; DoFrameEvent converts
// it.
void SListView::RouteToPanel(UINT uMsg, WPARAM wParam, CPoint pt) {
  SItemPanel *panel = m_pCapturePanel;
  if (panel == nullptr) {
    const int iItem = HitTestItem(pt);
    panel = iItem >= 0 ? GetItemPanel(iItem) : nullptr;
  }
  if (uMsg == WM_MOUSEMOVE && m_pCapturePanel == nullptr) SetHoverPanel(panel);
  if (panel != nullptr) panel->DoFrameEvent(uMsg, wParam, MAKELPARAM(pt.x, pt.y));
}

void SListView::SetHoverPanel(SItemPanel *pPanel) {
  if (pPanel == m_pHoverPanel) return;
  if (m_pHoverPanel != nullptr) {
    m_pHoverPanel->ModifyItemState(0, WndState_Hover);
    m_pHoverPanel->DoFrameEvent(WM_MOUSELEAVE, 0, 0);
  }
  m_pHoverPanel = pPanel;
  if (m_pHoverPanel != nullptr) m_pHoverPanel->ModifyItemState(WndState_Hover, 0);
}

void SListView::OnLButtonDown(UINT nFlags, CPoint pt) {
  if (HitScrollBar(pt, nullptr)) {
    SPanel::OnLButtonDown(nFlags, pt);
    return;
  }
  SetFocus();
  const int iItem = HitTestItem(pt);
  if (iItem >= 0) SetSel(iItem, TRUE);
  // The list's own press, as any window raises it, for owners that follow
  // presses on the list as a whole.
  EventLButtonDown press(this);
  press.pt = pt;
  FireEvent(press);
  // A row that was hit is selected by now unless a handler cancelled it. RouteToPanel hit-tests
  // again, as the handlers above may have changed the rows.
  RouteToPanel(WM_LBUTTONDOWN, nFlags, pt);
}

void SListView::OnLButtonUp(UINT nFlags, CPoint pt) {
  if (m_nDragBar >= 0) {
    SPanel::OnLButtonUp(nFlags, pt);
    return;
  }
  RouteToPanel(WM_LBUTTONUP, nFlags, pt);
}

void SListView::OnLButtonDbClick(UINT nFlags, CPoint pt) {
  if (HitScrollBar(pt, nullptr)) return;
  RouteToPanel(WM_LBUTTONDBLCLK, nFlags, pt);
}

void SListView::OnRButtonDown(UINT nFlags, CPoint pt) {
  const int iItem = HitTestItem(pt);
  if (iItem >= 0) SetSel(iItem, TRUE);
  RouteToPanel(WM_RBUTTONDOWN, nFlags, pt);
}

void SListView::OnRButtonUp(UINT, CPoint pt) {
  if (HitScrollBar(pt, nullptr)) return;
  FireCtxMenu(pt);
}

void SListView::OnMouseMove(UINT nFlags, CPoint pt) {
  if (m_nDragBar >= 0) {
    SPanel::OnMouseMove(nFlags, pt);
    return;
  }
  RouteToPanel(WM_MOUSEMOVE, nFlags, pt);
}

void SListView::OnMouseLeave() {
  if (m_pCapturePanel == nullptr) SetHoverPanel(nullptr);
  SPanel::OnMouseLeave();
}

void SListView::OnScaleChanged(int nScale) {
  SPanel::OnScaleChanged(nScale);
  // The panels are not inserted as children of the list, so the change is handed to them here.
  ForEachPanel([nScale](SItemPanel *p) { p->OnScaleChanged(nScale); });
}

HRESULT SListView::OnLanguageChanged() {
  ForEachPanel([](SItemPanel *p) { p->OnLanguageChanged(); });
  return SPanel::OnLanguageChanged();
}

void SListView::OnColorize(COLORREF cr) {
  SPanel::OnColorize(cr);
  ForEachPanel([cr](SItemPanel *p) { p->DoColorize(cr); });
}

void SListView::OnMouseRest(CPoint pt) {
  if (m_pHoverPanel != nullptr) m_pHoverPanel->OnMouseRest(pt);
  else SPanel::OnMouseRest(pt);
}

BOOL SListView::OnUpdateToolTip(CPoint pt, SStringW &strTip) {
  if (m_pHoverPanel != nullptr && m_pHoverPanel->OnUpdateToolTip(pt, strTip)) return TRUE;
  return SPanel::OnUpdateToolTip(pt, strTip);
}

// Offers a key to the window with the focus inside the selected row's panel. False means the list
// may use the key itself: no row in sight is selected, nothing in it has the focus, or the window
// did not handle it.
bool SListView::KeyToSelectedRow(UINT uMsg, WPARAM wParam, LPARAM lParam) {
  SItemPanel *panel = GetItemPanel(m_iSelItem);
  SWindow *focus = panel != nullptr ? panel->GetFocus() : nullptr;
  if (focus == nullptr) return false;
  BOOL handled = FALSE;
  focus->SSendMessage(uMsg, wParam, lParam, &handled);
  return handled != FALSE;
}

void SListView::OnKillFocus(SWindow *pNewFocus) {
  ForEachPanel([](SItemPanel *p) { p->SetFocus(nullptr); });
  SPanel::OnKillFocus(pNewFocus);
}

void SListView::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) {
  if (!KeyToSelectedRow(WM_CHAR, nChar, MAKELPARAM(nRepCnt, nFlags))) SetMsgHandled(FALSE);
}

void SListView::OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags) {
  if (!KeyToSelectedRow(WM_KEYUP, nChar, MAKELPARAM(nRepCnt, nFlags))) SetMsgHandled(FALSE);
}

void SListView::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  if (KeyToSelectedRow(WM_KEYDOWN, nChar, MAKELPARAM(nRepCnt, nFlags))) return;
  const int count = m_adapter ? m_adapter->getCount() : 0;
  if (count == 0) {
    SetMsgHandled(FALSE);
    return;
  }
  // An area 100 high with a line size of 30 moves by 3 rows; the two lower limits of 1 prevent a
  // division by zero and a step of nothing.
  const int perPage = std::max(1, GetRowsRect().Height() / std::max(1, m_locator->GetScrollLineSize()));
  int target = m_iSelItem;
  switch (nChar) {
    case VK_UP: target = m_iSelItem < 0 ? 0 : m_iSelItem - 1; break;
    case VK_DOWN: target = m_iSelItem + 1; break;
    case VK_PRIOR: target = m_iSelItem - perPage; break;
    case VK_NEXT: target = m_iSelItem + perPage; break;
    case VK_HOME: target = 0; break;
    case VK_END: target = count - 1; break;
    default: SetMsgHandled(FALSE); return;
  }
  // Keys stop at the ends: Page Up by 5 from row 2 gives -3, which becomes 0. With no selection
  // Down gives -1 + 1, the first row.
  target = std::clamp(target, 0, count - 1);
  SetSel(target, TRUE);
  EnsureVisible(target);
}

// Fails for a panel without a row in sight; the panel turns that into an empty rectangle and skips
// its redraw.
BOOL SListView::OnItemGetRect(const SItemPanel *pItem, CRect &rcItem) const {
  for (const VisibleItem &v : m_visible) {
    if (v.pPanel != pItem) continue;
    rcItem = GetItemRect(v.iItem);
    return TRUE;
  }
  return FALSE;
}

// The list takes the capture itself on the panel's behalf, so moves outside the row still arrive
// and RouteToPanel can pass them on. A release counts only from the panel that holds it.
void SListView::OnItemSetCapture(SItemPanel *pItem, BOOL bCapture) {
  if (bCapture) {
    m_pCapturePanel = pItem;
    SetCapture();
  } else if (m_pCapturePanel == pItem) {
    m_pCapturePanel = nullptr;
    ReleaseCapture();
  }
}

BOOL SListView::CreateChildren(pugi::xml_node xmlNode) {
  if (pugi::xml_node tpl = xmlNode.child("template")) {
    m_xmlTemplate.reset();
    m_xmlTemplate.append_copy(tpl);
    const int height = tpl.attribute("itemHeight").as_int(tpl.attribute("defHeight").as_int(m_nItemHeight));
    m_nItemHeight = std::max(1, height);
    m_locator.Attach(new SListViewItemLocatorFix(m_nItemHeight, m_nDividerSize));
    m_locator->SetAdapter(m_adapter);
  }
  return TRUE;
}

HRESULT SListView::OnAttrDividerSize(const SStringW &value, BOOL bLoading) {
  if (AttrReadInt(value, &m_nDividerSize, 0, INT_MAX) != S_OK) return E_FAIL;
  m_locator.Attach(new SListViewItemLocatorFix(m_nItemHeight, m_nDividerSize));
  m_locator->SetAdapter(m_adapter);
  if (!bLoading) onDataSetChanged();
  return S_OK;
}

// ---- SMCListView

SMCListView::SMCListView() = default;

BOOL SMCListView::SetAdapter(IMcAdapter *adapter) {
  // Set first: the base call builds rows, and OnItemBuilt reads the column names from it.
  m_mcAdapter = adapter;
  return SListView::SetAdapter(adapter);
}

int SMCListView::InsertColumn(int nIndex, LPCWSTR pszText, int nWidth) {
  if (m_pHeader == nullptr) return -1;
  const int at = m_pHeader->InsertItem(nIndex, pszText, nWidth);
  UpdateChildrenPosition();
  return at;
}

BOOL SMCListView::CreateChildren(pugi::xml_node xmlNode) {
  SListView::CreateChildren(xmlNode);
  m_pHeader = new SHeaderCtrl();
  InsertChild(m_pHeader);
  if (pugi::xml_node header = xmlNode.child("header")) m_pHeader->InitFromXml(header);
  m_pHeader->GetEventSet()->subscribeEvent(EventHeaderClick::EventID, &SMCListView::OnHeaderClick, this);
  return TRUE;
}

CRect SMCListView::GetRowsRect() const {
  CRect rc = GetClientRect();
  rc.top = std::min(rc.bottom, rc.top + m_nHeaderHeight);
  return rc;
}

int SMCListView::GetRowWidth() const {
  const int client = GetClientRect().Width();
  // Rows are at least as wide as the view: columns of 300 in a client width of 500 give 500,
  // columns of 700 give 700 and something to scroll.
  return m_pHeader != nullptr ? std::max(client, m_pHeader->GetTotalWidth()) : client;
}

void SMCListView::UpdateColumnsRange() {
  SScrollInfo si = GetScrollInfo(FALSE);
  si.nMin = 0;
  si.nMax = std::max(0, GetRowWidth() - 1);
  si.nPage = static_cast<UINT>(std::max(0, static_cast<int>(GetClientRect().Width())));
  SetScrollInfo(FALSE, si, TRUE);
}

void SMCListView::UpdateScrollBars() {
  // Each bar narrows the other's page: the vertical one the columns' room,
  // the horizontal one the rows' height. Settle both.
  const bool nested = m_bSettlingBars;
  // Set while the bars settle, so that UpdateChildrenPosition, called when a bar comes or goes,
  // does not start this all over; a nested call puts back the value it found.
  m_bSettlingBars = true;
  // Ends when a pass changes neither bar; the limit stops bars that keep switching each other on
  // and off.
  for (int pass = 0; pass < 3; ++pass) {
    const bool vert = HasScrollBar(TRUE), horz = HasScrollBar(FALSE);
    UpdateColumnsRange();
    SListView::UpdateScrollBars();
    if (vert == !!HasScrollBar(TRUE) && horz == !!HasScrollBar(FALSE)) break;
  }
  m_bSettlingBars = nested;
}

BOOL SMCListView::OnScroll(BOOL bVertical, UINT uCode, int nPos) {
  if (!SListView::OnScroll(bVertical, uCode, nPos)) return FALSE;
  if (!bVertical) UpdateChildrenPosition();  // the header goes with the rows
  return TRUE;
}

void SMCListView::UpdateChildrenPosition() {
  if (m_pHeader != nullptr) {
    // Widths may have changed (columns inserted, shared out): the range and
    // with it the bars follow.
    const bool horz = HasScrollBar(FALSE);
    UpdateColumnsRange();
    if (horz != !!HasScrollBar(FALSE) && !m_bSettlingBars) UpdateScrollBars();
    const CRect rc = GetClientRect();
    const int left = rc.left - GetScrollPos(FALSE);
    const CRect rcHeader(left, rc.top, left + GetRowWidth(), std::min(rc.bottom, rc.top + m_nHeaderHeight));
    m_pHeader->Move(&rcHeader);
  }
  SListView::UpdateChildrenPosition();
}

// Puts each cell, found by its column's name, under its title: widths 80 and 120 place the second
// cell from 80 to 200. A column without a cell still takes up its width.
void SMCListView::OnItemBuilt(SItemPanel *pItem) {
  if (m_pHeader == nullptr || m_mcAdapter == nullptr) return;
  const CRect rc = pItem->GetWindowRect();
  int x = 0;
  for (int i = 0; i < m_pHeader->GetItemCount(); ++i) {
    const int width = m_pHeader->GetItemWidth(i);
    if (SWindow *cell = pItem->FindChildByName(m_mcAdapter->GetColumnName(i), 1)) {
      const CRect rcCell(x, 0, x + width, rc.Height());
      cell->Move(&rcCell);
    }
    x += width;
  }
}

bool SMCListView::OnHeaderClick(EventHeaderClick *evt) {
  if (m_mcAdapter == nullptr || !m_pHeader->IsSortHeader()) return false;
  const int n = m_pHeader->GetItemCount();
  // The adapter decides what a click means for the flags: it gets them as
  // the header shows them, not already turned.
  std::vector<SHDSORTFLAG> flags(static_cast<size_t>(n), ST_NULL);
  for (int i = 0; i < n; ++i) flags[i] = m_pHeader->GetItem(i).sort;
  if (!m_mcAdapter->OnSort(evt->iItem, flags.data(), n)) return false;
  for (int i = 0; i < n; ++i) m_pHeader->SetItemSort(i, flags[i]);
  UpdateVisibleItems(true);  // the rows in sight show the new order
  return false;
}

}  // namespace SOUI
