/*
 * Shows one item panel per bar in a horizontally scrolled view, holding panels for the bars in
 * sight only. The locator turns scroll positions into bar indices and back, the adapter fills the
 * panels, and UpdateVisibleItems brings both together in m_visible, where entry k stands for bar
 * m_firstVisible + k. Panels that leave the view wait in m_bins, sorted by view type, for reuse. A
 * changed data set, scrolling, zoom and resizing lead to UpdateVisibleItems; mouse and key input
 * goes on to the hovered, capturing or selected panel. A locator must be set before an adapter is
 * accepted.
 */
#include "controls/KlView.h"

#include <soui/SHostWnd.h>

#include <algorithm>
#include <cmath>

#include "Common/AppEvents.h"
#include "Utils/Encoding.h"
#include "controls/DrawingOverlay.h"
#include "controls/HorItemPanel.h"
#include "controls/KlMcAdapter.h"
#include "controls/KlViewWnd.h"

namespace SOUI {
namespace {

// The two item states this view manages; other state bits of a panel are left alone.
constexpr WORD kItemStates = WndState_Hover | WndState_Check;
// Pixels beyond which a price lies far off the view: a y is kept within
// them so that no product of a wild price overflows an int.
constexpr double kPixelLimit = 1 << 28;

// Mutes a window's events for a scope, restoring the state it found.
class MutedEvents {
 public:
  explicit MutedEvents(SWindow *wnd) : m_set(wnd->GetEventSet()), m_was(m_set->isMuted()) { m_set->setMutedState(true); }
  ~MutedEvents() { m_set->setMutedState(m_was); }

 private:
  SEventSet *m_set;
  bool m_was;
};

}  // namespace

void SKlViewDataSetObserver::onChanged() { m_view->OnDataSetChanged(); }
void SKlViewDataSetObserver::onInvalidated() { m_view->OnDataSetInvalidated(); }

SKlView::SKlView() {
  m_bFocusable = TRUE;
  // Attach takes over the reference the new object starts with, without adding another.
  m_observer.Attach(new SKlViewDataSetObserver(this));
  SEventSet *events = GetEventSet();
  // Registered in the event set so that handlers can subscribe to them.
  events->addEvent(EventLVSelChanging::EventID, EventLVSelChanging::GetClassName());
  events->addEvent(EventLVSelChanged::EventID, EventLVSelChanged::GetClassName());
  events->addEvent(EventScroll::EventID, EventScroll::GetClassName());
  events->addEvent(EventSwndMouseMove::EventID, EventSwndMouseMove::GetClassName());
  events->addEvent(EventLButtonDBClick::EventID, EventLButtonDBClick::GetClassName());
  events->addEvent(EventHorScrollBegin::EventID, EventHorScrollBegin::GetClassName());
}

SKlView::~SKlView() {
  // Unregistered first, so that the adapter cannot call back into a view that is going away.
  if (m_adapter) m_adapter->unregisterDataSetObserver(m_observer);
  DropAllItems();
}

// ---- adapter and locator

BOOL SKlView::SetAdapter(ILvAdapter *adapter) {
  // The steps below and OnDataSetChanged use the locator without testing it.
  if (!m_locator) return FALSE;
  if (m_adapter) {
    m_adapter->unregisterDataSetObserver(m_observer);
    // The panels were filled by the old adapter and their view types index its bins, so none is
    // carried over.
    DropAllItems();
  }
  m_adapter = adapter;
  m_locator->SetAdapter(adapter);
  if (m_adapter) {
    m_adapter->InitByTemplate(m_xmlTemplate.first_child());
    m_adapter->registerDataSetObserver(m_observer);
    // One bin per view type and at least one. Needed before OnDataSetChanged, because building the
    // items indexes the bins by view type.
    m_bins.assign(static_cast<size_t>(std::max(1, m_adapter->getViewTypeCount())), {});
    OnDataSetChanged();
  }
  return TRUE;
}

void SKlView::SetItemLocator(SKlViewItemLocator *locator) {
  m_locator = locator;
  if (!m_locator) return;
  // The locator gets its adapter and scale before the refresh, which takes widths and positions
  // from it.
  m_locator->SetAdapter(m_adapter);
  m_locator->SetScale(GetScale());
  OnDataSetChanged();
}

void SKlView::DropAllItems() {
  // These three point at panels or at windows inside them, so they are cleared before the panels
  // are released.
  m_pHover = nullptr;
  m_pSelectedFocus = nullptr;
  m_pCapture = nullptr;
  for (VisibleItem &item : m_visible) item.panel->Release();
  m_visible.clear();
  for (std::vector<SItemPanel *> &bin : m_bins)
    for (SItemPanel *panel : bin) panel->Release();
  // The bins are gone after this; SetAdapter creates them again before any item is built.
  m_bins.clear();
  m_firstVisible = -1;
}

CKlMcAdapter *SKlView::Bars() const { return dynamic_cast<CKlMcAdapter *>(static_cast<ILvAdapter *>(m_adapter)); }

SKlViewWnd *SKlView::KlineWindow() const {
  // The K-line window is the parent's parent, not the direct parent.
  SWindow *parent = GetParent();
  return parent != nullptr ? sobj_cast<SKlViewWnd>(parent->GetParent()) : nullptr;
}

// Item 0 gives the width for every bar: the geometry here relies on all bars being equally wide.
int SKlView::ItemPixels() const { return m_locator ? m_locator->GetItemWidth(0) : 0; }
int SKlView::DividerPixels() const { return m_locator ? m_locator->GetDividerSize() : 0; }
// The distance from one bar's left edge to the next: 6 wide with a divider of 2 gives 8.
int SKlView::Pitch() const { return ItemPixels() + DividerPixels(); }

// ---- data-set changes

void SKlView::OnDataSetChanged() {
  if (!m_adapter) return;
  // The locator comes first, since the total width and the positions used below are its own. The
  // scroll bar then corrects the position before the items are chosen from it.
  m_locator->OnDataSetChanged();
  // A selection beyond the remaining bars is dropped without an event.
  if (m_selected >= m_adapter->getCount()) m_selected = -1;
  UpdateScrollBar();
  UpdateVisibleItems();
}

void SKlView::OnDataSetInvalidated() {
  // Only notes the change and asks for a repaint; the scroll range and the panels are not touched
  // here.
  m_dataSetInvalidated = true;
  Invalidate();
}

void SKlView::UpdateScrollBar() {
  const int total = m_locator ? m_locator->GetTotalWidth() : 0;
  // The label strip at the left shows no bars, so it does not count towards the page.
  const int view = std::max(0, static_cast<int>(GetClientRect().Width()) - kLabelStrip);
  SScrollInfo si = GetScrollInfo(FALSE);
  si.nMin = 0;
  si.nPage = static_cast<UINT>(view);
  if (view < total) {
    ShowScrollBar(SB_HORZ, TRUE);
    // With a total of 1000 and a page of 300 the range ends at 1001 and the position at 701 at
    // most.
    si.nMax = total + 1;
    si.nPos = std::min(si.nPos, si.nMax - view);
  } else {
    // Everything fits: the page covers the whole range and the position returns to 0.
    si.nMax = view - 1;
    si.nPos = 0;
  }
  SetScrollInfo(FALSE, si, FALSE);
  Invalidate();
}

// Items of bars that stay in sight keep their panels; the others are parked
// before new bars take panels, so that scrolling never holds more panels
// than there are bars in sight. A kept panel still shows its bar at its
// size after a scroll, so only its state is brought up to date then.
void SKlView::UpdateVisibleItems(bool rebindKept) {
  if (!m_adapter || !m_locator) return;
  std::vector<VisibleItem> old;
  old.swap(m_visible);
  const int oldFirst = m_firstVisible;
  // The hover is remembered by bar index, because panels may change bars below.
  const int hoverIndex = [&] {
    for (size_t k = 0; k < old.size(); ++k)
      if (old[k].panel == m_pHover) return oldFirst + static_cast<int>(k);
    return -1;
  }();
  m_pHover = nullptr;

  const SScrollInfo &si = GetScrollInfo(FALSE);
  const int count = m_adapter->getCount();
  const int first = m_locator->Position2Item(si.nPos);
  struct Wanted {
    int index;
    int viewType;
    DWORD state;
  };
  std::vector<Wanted> wanted;
  if (first >= 0) {
    const int end = si.nPos + static_cast<int>(si.nPage);
    // Runs while a bar starts before the page's right end, so a bar cut off there still gets a
    // panel.
    for (int index = first, x = m_locator->Item2Position(first); x < end && index < count; ++index) {
      const DWORD state = (index == hoverIndex ? WndState_Hover : 0) | (index == m_selected ? WndState_Check : 0);
      wanted.push_back(Wanted{index, m_adapter->getItemViewType(index, state), state});
      x += Pitch();
      if (Pitch() <= 0) break;  // items of no width: one is all that fits
    }
  }
  // Old items keep their bar when it stays in sight with the same view type.
  std::vector<SItemPanel *> kept(wanted.size(), nullptr);
  for (size_t k = 0; k < old.size(); ++k) {
    const int index = oldFirst + static_cast<int>(k);
    // An index before first wraps to a huge value here; the test below checks index >= first
    // before using it.
    const size_t at = static_cast<size_t>(index - first);
    if (first >= 0 && index >= first && at < wanted.size() && wanted[at].viewType == old[k].viewType) {
      kept[at] = old[k].panel;
    } else {
      // The hovered bar left the view, so its panel is told the pointer is gone before another bar
      // can reuse it.
      if (index == hoverIndex) old[k].panel->SSendMessage(WM_MOUSELEAVE);
      Park(old[k]);
    }
  }

  const CRect rc = GetClientRect();
  const pugi::xml_node tpl = m_xmlTemplate.first_child();
  for (size_t k = 0; k < wanted.size(); ++k) {
    const Wanted &w = wanted[k];
    SItemPanel *panel = kept[k];
    // A kept panel is filled again only when asked; after a plain scroll it already shows its bar.
    const bool rebind = panel == nullptr || rebindKept;
    if (panel == nullptr) {
      std::vector<SItemPanel *> &bin = m_bins[static_cast<size_t>(w.viewType)];
      if (!bin.empty()) {
        // Only a parked panel of the same view type fits, as its windows were built for that type.
        panel = bin.back();
        bin.pop_back();
      } else {
        panel = NewItem();
      }
    }
    if (rebind) {
      panel->SetItemIndex(w.index);
      panel->SetVisible(TRUE);
      panel->SetPanelSize(CSize(ItemPixels(), rc.Height()));
    }
    // Sets the wanted bits and clears the others of the two, which also removes what a reused
    // panel had left.
    panel->ModifyItemState(w.state, kItemStates & ~w.state);
    if (w.state & WndState_Hover) m_pHover = panel;
    if (rebind) {
      m_adapter->getView(w.index, panel, tpl);
      if (m_crColorize != 0) panel->DoColorize(m_crColorize);
      panel->UpdateChildrenPosition();
    }
    // Appended in index order, which keeps entry k at bar first + k.
    m_visible.push_back(VisibleItem{panel, w.viewType});
  }
  m_firstVisible = wanted.empty() ? -1 : first;
  Invalidate();
  if (SKlViewWnd *wnd = KlineWindow()) wnd->UpdateSubIndicatorTexts();
}

SItemPanel *SKlView::NewItem() {
  auto *panel = new SHorItemPanel(this, this);
  // Subscribed once at creation; the subscription stays with the panel through parking and reuse.
  panel->GetEventSet()->subscribeEvent(EventItemPanelClick::EventID, &SKlView::OnItemClick, this);
  return panel;
}

void SKlView::Park(const VisibleItem &item) {
  // A parked panel must not go on receiving captured mouse messages.
  if (item.panel == m_pCapture) m_pCapture = nullptr;
  {
    // Muted, so that clearing state and focus raises no events for a panel that is only being put
    // away.
    MutedEvents muted(item.panel);
    item.panel->ModifyItemState(0, kItemStates);
    item.panel->SetFocus(nullptr);
  }
  item.panel->SetVisible(FALSE);
  // The view's reference moves along into the bin, hence no Release here.
  m_bins[static_cast<size_t>(item.viewType)].push_back(item.panel);
}

// ---- geometry

CRect SKlView::GetItemRect(int index) const {
  const CRect c = GetClientRect();
  // Works for bars out of sight too: index 10 at a pitch of 8 and a scroll position of 50 starts
  // 30 pixels right of the label strip.
  const int left = c.left + kLabelStrip + index * Pitch() - GetScrollPos(FALSE);
  return CRect(left, c.top, left + ItemPixels(), c.bottom);
}

// Every item asks on each change it repaints: found by its bar, not by a
// walk over the items.
BOOL SKlView::OnItemGetRect(const SItemPanel *pItem, CRect &rcItem) const {
  const int index = static_cast<int>(pItem->GetItemIndex());
  // A parked panel still carries its old index; comparing the pointers refuses it a rectangle.
  if (GetItemByIndex(index) != pItem) return FALSE;
  rcItem = GetItemRect(index);
  return TRUE;
}

SItemPanel *SKlView::HitTest(CPoint &pt) const {
  for (size_t k = 0; k < m_visible.size(); ++k) {
    const CRect rc = GetItemRect(m_firstVisible + static_cast<int>(k));
    // An item under two pixels wide is hit only by its right edge, at any height, and pt is then
    // left as it was. Otherwise pt is returned relative to the item.
    if (rc.Width() >= 2) {
      if (!rc.PtInRect(pt)) continue;
      pt.x -= rc.left;
      pt.y -= rc.top;
      return m_visible[k].panel;
    }
    if (rc.left + rc.Width() == pt.x) return m_visible[k].panel;
  }
  return nullptr;
}

SItemPanel *SKlView::GetItemByIndex(int index) const {
  const int k = index - m_firstVisible;
  if (m_firstVisible < 0 || k < 0 || k >= static_cast<int>(m_visible.size())) return nullptr;
  return m_visible[static_cast<size_t>(k)].panel;
}

int SKlView::ItemIndexAtX(int x) const {
  for (size_t k = 0; k < m_visible.size(); ++k) {
    const int index = m_firstVisible + static_cast<int>(k);
    const CRect rc = GetItemRect(index);
    // Both edges count, so without a divider a shared edge belongs to the left bar. A point in a
    // divider may match no bar and give -1.
    if (rc.left <= x && x <= rc.right) return index;
  }
  return -1;
}

SItemPanel *SKlView::ItemAtX(int x) const { return GetItemByIndex(ItemIndexAtX(x)); }

BOOL SKlView::IsLastBarVisible() const {
  // A view without items counts as showing the newest bar.
  if (m_visible.empty()) return TRUE;
  // With first 90 and 10 items in sight the sum is 100, the count when the newest bar is in view.
  return m_adapter && m_firstVisible + static_cast<int>(m_visible.size()) == m_adapter->getCount();
}

// ---- price axis

void SKlView::SetPriceRange(double high, double low) {
  m_visibleHigh = high;
  m_visibleLow = low;
}

int SKlView::PriceToY(double price) {
  const CRect c = GetClientRect();
  const double top = GetAxisTop();
  const double bottom = GetAxisBottom();
  const double h = c.Height();
  // For an axis from 10 to 20 on a height of 200 starting at 0, price 15 gives 200 - 5 x 200 / 10
  // = 100.
  const double y = h - (price - bottom) * h / (top - bottom) + c.top;
  // An axis without height divides by 0; the infinity or NaN is shown at the middle.
  if (!std::isfinite(y)) return c.top + c.Height() / 2;
  return static_cast<int>(std::clamp(y, -kPixelLimit, kPixelLimit));
}

double SKlView::YToPrice(int y) {
  const CRect c = GetClientRect();
  const double top = GetAxisTop();
  const double bottom = GetAxisBottom();
  // No height or a flat axis gives the lower end instead of a division by 0.
  if (c.Height() <= 0 || top == bottom) return bottom;
  // The inverse of PriceToY: on an axis from 10 to 20 and a height of 200, y 50 gives 20 - 10 /
  // 200 x 50 = 17.5.
  return top - (top - bottom) / c.Height() * (y - c.top);
}

// ---- scrolling and zoom

BOOL SKlView::OnScroll(BOOL bVertical, UINT uCode, int nPos) {
  const bool moved = Scroll(bVertical, uCode, nPos);
  // A drag shows each step at once.
  if (moved && uCode == SB_THUMBTRACK)
    if (SHostWnd *host = SHostWnd::FromHwnd(GetHostHwnd())) host->UpdateWindow();
  return moved;
}

bool SKlView::Scroll(BOOL bVertical, UINT uCode, int nPos) {
  ShowScrollBar(SB_HORZ, FALSE);
  const int before = GetScrollPos(FALSE);
  {
    // The panel's own scroll event would come before the items are rebuilt.
    MutedEvents muted(this);
    SPanel::OnScroll(bVertical, uCode, nPos);
  }
  // Compares the position actually reached, so a request that changes nothing rebuilds nothing.
  // The event below is fired either way.
  const bool moved = GetScrollPos(FALSE) != before;
  if (moved) UpdateVisibleItems(false);
  EventScroll evt(this);
  evt.bVertical = bVertical;
  evt.nSbCode = static_cast<int>(uCode);
  evt.nPos = nPos;
  FireEvent(evt);
  return moved;
}

// A positive dx lowers the position and moves the bars right: 30 at position 100 asks for 70.
void SKlView::ScrollBy(int dx) { OnScroll(FALSE, SB_THUMBTRACK, GetScrollPos(FALSE) - dx); }

// A jump to a bar is no drag: its repaint waits for the next paint, with
// whatever else the new bars change.
void SKlView::ScrollToBar(int index) { Scroll(FALSE, SB_THUMBTRACK, index * Pitch() - DividerPixels()); }

void SKlView::EnsureVisible(int index) {
  if (!m_adapter || index < 0 || index >= m_adapter->getCount()) return;
  const int last = m_firstVisible + static_cast<int>(m_visible.size()) - 1;
  const int page = static_cast<int>(GetScrollInfo(FALSE).nPage);
  const bool isNewest = index == m_adapter->getCount() - 1;
  int target;
  // The outermost bars in sight may be cut off, so they are scrolled to as well. Going left the
  // bar starts the page; going right the page ends where the next bar starts, or at the range's
  // end for the newest bar.
  if (index <= m_firstVisible) target = m_locator->Item2Position(index);
  else if (index >= last) target = isNewest ? GetScrollInfo(FALSE).nMax : m_locator->Item2Position(index + 1) - page;
  else return;
  OnScroll(FALSE, SB_THUMBPOSITION, target);
}

void SKlView::Zoom(int step) {
  if (!m_adapter || !m_locator) return;
  if (SItemPanel *first = GetItemByIndex(m_firstVisible)) {
    const CRect r = GetWindowRect();
    const CRect q = first->GetItemRect();
    const int pitch = Pitch();
    // The part of the first bar scrolled under the label strip: at a pitch of 8 with its right
    // edge 5 past the strip, 3 are hidden, a fraction of 0.375.
    const int hidden = pitch - (q.right - (r.left + kLabelStrip));
    // Taken once per first bar, so that repeated steps reuse the same fraction and rounding does
    // not pile up.
    if (m_zoomAnchorIndex != m_firstVisible && pitch > 0) {
      m_zoomAnchorIndex = m_firstVisible;
      m_zoomAnchorFraction = static_cast<float>(hidden) / static_cast<float>(pitch);
    }
  }
  // Read before the scale changes, because the refresh below rebuilds m_visible.
  const int visibleCount = static_cast<int>(m_visible.size());
  m_locator->SetScale(std::clamp(m_locator->GetScale() + step, kMinScale, kMaxScale));
  const int count = m_adapter->getCount();
  SScrollInfo si = GetScrollInfo(FALSE);
  si.nMax = count * Pitch();
  // With the newest bar in sight the right end stays put; otherwise the first bar does. A fraction
  // of 0.375 at a new pitch of 16 puts the position 6 pixels into that bar.
  if (count == m_firstVisible + visibleCount)
    si.nPos = si.nMax - static_cast<int>(si.nPage);
  else
    si.nPos = static_cast<int>(Pitch() * m_zoomAnchorFraction) + m_locator->Item2Position(m_firstVisible);
  SetScrollInfo(FALSE, si, FALSE);
  // Computes the range again for the new pitch and caps the position just set.
  OnDataSetChanged();
  // The bars moved without a scroll event.
  RecomputeDrawings();
}

BOOL SKlView::OnMouseWheel(UINT, short zDelta, CPoint) {
  // One step per wheel message, however large its delta.
  Zoom(zDelta < 0 ? -kZoomStep : kZoomStep);
  return TRUE;
}

void SKlView::OnSize(UINT nType, CSize size) {
  SPanel::OnSize(nType, size);
  SScrollInfo si = GetScrollInfo(FALSE);
  // Asks for the far end, which UpdateScrollBar then caps, so every resize shows the newest bars.
  si.nPos = m_locator ? m_locator->GetTotalWidth() : 0;
  Info(FALSE) = si;
  UpdateScrollBar();
  UpdateVisibleItems();
  // The window's own recomputation runs before this view is sized.
  RecomputeDrawings();
}

void SKlView::RecomputeDrawings() {
  if (auto *overlay = dynamic_cast<IDrawingOverlay *>(FindChildByName(L"test_qxline"))) overlay->RecomputeAll();
}

// ---- selection

void SKlView::SetSel(int index, BOOL bNotify) {
  if (!m_adapter || index >= m_adapter->getCount()) return;
  // Any negative index means no selection.
  if (index < 0) index = -1;
  const int old = m_selected;
  if (bNotify) {
    EventLVSelChanging changing(this);
    changing.iOldSel = old;
    changing.iNewSel = index;
    FireEvent(changing);
    // A listener can refuse the change here, before anything has been altered.
    if (changing.bCancel) return;
  }
  // Choosing the selected bar again leaves the panels alone, but with bNotify both events are
  // still sent.
  if (index != old) {
    m_selected = index;
    // The remembered focus window belonged to the item selected before.
    m_pSelectedFocus = nullptr;
    if (SItemPanel *panel = GetItemByIndex(old)) {
      panel->ModifyItemState(0, WndState_Check);
      panel->SetFocus(nullptr);
    }
    if (SItemPanel *panel = GetItemByIndex(index)) panel->ModifyItemState(WndState_Check, 0);
  }
  if (bNotify) {
    EventLVSelChanged changed(this);
    changed.iOldSel = old;
    changed.iNewSel = index;
    FireEvent(changed);
  }
}

bool SKlView::OnItemClick(EventArgs *evt) {
  auto *panel = sobj_cast<SItemPanel>(evt->sender);
  if (panel != nullptr && panel->GetItemIndex() != m_selected) SetSel(static_cast<int>(panel->GetItemIndex()), TRUE);
  return false;
}

// ---- mouse

void SKlView::UpdateHover(CPoint pt) {
  // HitTest rewrites its argument, so it gets a copy; that copy then holds the item coordinates
  // for the hover message.
  CPoint local = pt;
  SItemPanel *hit = HitTest(local);
  if (hit == m_pHover) return;
  if (m_pHover != nullptr) {
    m_pHover->DoFrameEvent(WM_MOUSELEAVE, 0, 0);
    m_pHover->SSendMessage(WM_MOUSELEAVE);
    m_pHover->Invalidate();
  }
  m_pHover = hit;
  if (m_pHover != nullptr) {
    m_pHover->SSendMessage(WM_MOUSEHOVER, 0, MAKELPARAM(local.x, local.y));
    m_pHover->Invalidate();
  }
}

void SKlView::RoutePress(UINT uMsg, UINT nFlags, CPoint pt) {
  if (!m_adapter) {
    SetMsgHandled(FALSE);
    return;
  }
  // While an item holds the capture it alone gets the press, wherever the pointer is.
  if (m_pCapture != nullptr) {
    m_pCapture->DoFrameEvent(uMsg, nFlags, MAKELPARAM(pt.x, pt.y));
    return;
  }
  if (uMsg == WM_LBUTTONDOWN) SPanel::OnLButtonDown(nFlags, pt);
  else if (uMsg == WM_RBUTTONDOWN) SPanel::OnRButtonDown(nFlags, pt);
  // Brought up to date first, so that the press reaches the item under the pointer even without a
  // mouse move before it.
  UpdateHover(pt);
  if (m_pHover != nullptr) m_pHover->DoFrameEvent(uMsg, nFlags, MAKELPARAM(pt.x, pt.y));
}

// A release always ends with the view's own handling: the press that
// started it went there too (and took the capture for the view).
void SKlView::RouteRelease(UINT uMsg, UINT nFlags, CPoint pt) {
  if (!m_adapter) {
    SetMsgHandled(FALSE);
    return;
  }
  if (m_pCapture != nullptr) {
    m_pCapture->DoFrameEvent(uMsg, nFlags, MAKELPARAM(pt.x, pt.y));
  } else {
    UpdateHover(pt);
    if (m_pHover != nullptr) m_pHover->DoFrameEvent(uMsg, nFlags, MAKELPARAM(pt.x, pt.y));
  }
  if (uMsg == WM_LBUTTONUP) SPanel::OnLButtonUp(nFlags, pt);
  else if (uMsg == WM_RBUTTONUP) SPanel::OnRButtonUp(nFlags, pt);
}

void SKlView::OnLButtonDown(UINT nFlags, CPoint pt) { RoutePress(WM_LBUTTONDOWN, nFlags, pt); }
void SKlView::OnRButtonDown(UINT nFlags, CPoint pt) { RoutePress(WM_RBUTTONDOWN, nFlags, pt); }
void SKlView::OnLButtonUp(UINT nFlags, CPoint pt) { RouteRelease(WM_LBUTTONUP, nFlags, pt); }
void SKlView::OnRButtonUp(UINT nFlags, CPoint pt) { RouteRelease(WM_RBUTTONUP, nFlags, pt); }

BOOL SKlView::ProcessSwndMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT &lResult) {
  // Only the middle button is taken here; left and right arrive through their own handlers.
  if (uMsg != WM_MBUTTONDOWN && uMsg != WM_MBUTTONUP) return SPanel::ProcessSwndMessage(uMsg, wParam, lParam, lResult);
  if (!m_adapter) return FALSE;
  const CPoint pt(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
  if (uMsg == WM_MBUTTONDOWN) RoutePress(uMsg, static_cast<UINT>(wParam), pt);
  else RouteRelease(uMsg, static_cast<UINT>(wParam), pt);
  return TRUE;
}

void SKlView::OnLButtonDbClick(UINT, CPoint pt) {
  EventLButtonDBClick evt(this);
  evt.m_x = pt.x;
  evt.m_y = pt.y;
  FireEvent(evt);
}

void SKlView::OnMouseLeave() {
  SPanel::OnMouseLeave();
  if (m_pHover != nullptr) {
    m_pHover->DoFrameEvent(WM_MOUSELEAVE, 0, 0);
    m_pHover->SSendMessage(WM_MOUSELEAVE);
    m_pHover->Invalidate();
    m_pHover = nullptr;
  }
}

// Only the item that holds the capture can give it back; a release from another one is ignored.
void SKlView::OnItemSetCapture(SItemPanel *pItem, BOOL bCapture) {
  if (bCapture) {
    m_pCapture = pItem;
    SetCapture();
  } else if (m_pCapture == pItem) {
    m_pCapture = nullptr;
    ReleaseCapture();
  }
}

BOOL SKlView::OnSetCursor(const CPoint &pt) {
  if (SItemPanel *item = PointerItem()) return item->OnSetCursor(pt);
  return SPanel::OnSetCursor(pt);
}

BOOL SKlView::OnUpdateToolTip(CPoint pt, SStringW &strTip) {
  if (SItemPanel *item = PointerItem()) return item->OnUpdateToolTip(pt, strTip);
  return SPanel::OnUpdateToolTip(pt, strTip);
}

// ---- keys

UINT SKlView::OnGetDlgCode() { return m_wantTab != 0 ? SC_WANTALLKEYS : SC_WANTARROWS | SC_WANTSYSKEY; }

BOOL SKlView::ForwardToSelected(UINT uMsg, WPARAM wParam, LPARAM lParam) {
  // A selected bar that is out of sight has no panel, so the message counts as not handled.
  SItemPanel *panel = GetItemByIndex(m_selected);
  if (panel == nullptr) return FALSE;
  // The focused window inside the item gets the message, or the panel itself when none has the
  // focus.
  SWindow *target = panel->GetFocus() != nullptr ? panel->GetFocus() : panel;
  BOOL handled = FALSE;
  target->SSendMessage(uMsg, wParam, lParam, &handled);
  return handled;
}

void SKlView::SelectAndShow(int index) {
  if (index < 0) return;
  // Scrolls first, so that the bar has a panel for SetSel to mark. Selecting by key sends no
  // selection events.
  EnsureVisible(index);
  SetSel(index, FALSE);
}

void SKlView::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  if (!m_adapter) {
    SetMsgHandled(FALSE);
    return;
  }
  // Packs the message's lParam again: repeat count in the low word, flags in the high word.
  const LPARAM lParam = static_cast<LPARAM>(nRepCnt) | (static_cast<LPARAM>(nFlags) << 16);
  // When the view wants Tab, the selected item gets the key first and the view acts only on what
  // it leaves.
  if (m_selected >= 0 && m_wantTab != 0 && ForwardToSelected(WM_KEYDOWN, nChar, lParam)) return;
  const int count = m_adapter->getCount();
  switch (nChar) {
    case VK_ESCAPE:
    case VK_RETURN:
      if (SWindow *owner = GetOwner()) owner->SSendMessage(WM_KEYDOWN, nChar, lParam);
      return;
    case VK_DOWN:
      // Without a selection, -1 + 1 selects bar 0.
      if (m_selected + 1 < count) SelectAndShow(m_selected + 1);
      return;
    case VK_UP:
      if (m_selected > 0) SelectAndShow(m_selected - 1);
      return;
    case VK_PRIOR:
    case VK_HOME:
      // Scrolled before m_firstVisible is read, since the scroll rebuilds the items in sight.
      OnScroll(FALSE, nChar == VK_PRIOR ? SB_PAGEUP : SB_TOP, 0);
      SelectAndShow(m_firstVisible);
      return;
    case VK_NEXT:
    case VK_END:
      OnScroll(FALSE, nChar == VK_NEXT ? SB_PAGEDOWN : SB_BOTTOM, 0);
      // With no items this is -1 + 0 - 1 = -2, which SelectAndShow ignores.
      SelectAndShow(m_firstVisible + static_cast<int>(m_visible.size()) - 1);
      return;
    default:
      if (!ForwardToSelected(WM_KEYDOWN, nChar, lParam)) SetMsgHandled(FALSE);
  }
}

void SKlView::OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags) {
  const LPARAM lParam = static_cast<LPARAM>(nRepCnt) | (static_cast<LPARAM>(nFlags) << 16);
  if (!m_adapter || !ForwardToSelected(WM_KEYUP, nChar, lParam)) SetMsgHandled(FALSE);
}

void SKlView::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) {
  const LPARAM lParam = static_cast<LPARAM>(nRepCnt) | (static_cast<LPARAM>(nFlags) << 16);
  if (!m_adapter || !ForwardToSelected(WM_CHAR, nChar, lParam)) SetMsgHandled(FALSE);
}

void SKlView::OnKillFocus(SWindow *pNewFocus) {
  SPanel::OnKillFocus(pNewFocus);
  if (SItemPanel *panel = GetItemByIndex(m_selected)) {
    // Remembered so that OnSetFocus can give the focus back to the same window inside the item.
    m_pSelectedFocus = panel->GetFocus();
    panel->SetFocus(nullptr);
  }
}

void SKlView::OnSetFocus(SWindow *pOldFocus) {
  SPanel::OnSetFocus(pOldFocus);
  SItemPanel *panel = GetItemByIndex(m_selected);
  // Only while the window still lives in the selected item.
  if (panel != nullptr && m_pSelectedFocus != nullptr && m_pSelectedFocus->GetContainer() == panel)
    panel->SetFocus(m_pSelectedFocus);
  m_pSelectedFocus = nullptr;
}

// ---- changes of the program's look

void SKlView::OnScaleChanged(int nScale) {
  SPanel::OnScaleChanged(nScale);
  ForEachItem([nScale](SItemPanel *panel) { panel->OnScaleChanged(nScale); });
  // As one zoom step to the new scale, so that the bars in view stay.
  if (!m_locator) return;
  // Zoom adds a step, so the difference leads to nScale, within the zoom limits: from 100 to 150
  // it is 50.
  if (m_adapter) Zoom(nScale - m_locator->GetScale());
  else m_locator->SetScale(nScale);
}

HRESULT SKlView::OnLanguageChanged() {
  ForEachItem([](SItemPanel *panel) { panel->OnLanguageChanged(); });
  return SPanel::OnLanguageChanged();
}

void SKlView::OnColorize(COLORREF cr) {
  // Kept for panels filled later, which UpdateVisibleItems colours from it.
  m_crColorize = cr;
  SPanel::OnColorize(cr);
  ForEachItem([cr](SItemPanel *panel) { panel->DoColorize(cr); });
}

// ---- layout

BOOL SKlView::CreateChildren(pugi::xml_node xmlNode) {
  // The bars' template is the view's own; every other child is a window.
  pugi::xml_document windows;
  // Works on a copy, so the caller's layout keeps its template, which is read from there below.
  pugi::xml_node copy = windows.append_copy(xmlNode);
  copy.remove_child("template");
  SPanel::CreateChildren(copy);
  if (auto *overlay = dynamic_cast<IDrawingOverlay *>(FindChildByName(L"test_qxline"))) overlay->SetHost(this);
  pugi::xml_node tpl = xmlNode.child("template");
  // Without a template no locator is made here, and SetAdapter refuses adapters until one is set.
  if (!tpl) return TRUE;
  m_xmlTemplate.reset();
  m_xmlTemplate.append_copy(tpl);
  // A width already set by attribute wins over the template's defWidth.
  if (m_itemWidth.value == 0) {
    const SStringW defWidth = Utf8ToWide(tpl.attribute("defWidth").as_string("6dp")).c_str();
    // An unreadable defWidth falls back to 6dp, the same width as a missing one.
    if (!SLayoutSize::Parse(defWidth, &m_itemWidth)) SLayoutSize::Parse(L"6dp", &m_itemWidth);
  }
  SAutoRefPtr<SKlViewItemLocator> locator;
  locator.Attach(new SKlViewItemLocator(m_itemWidth, m_itemWidth, m_dividerSize));
  SetItemLocator(locator);
  return TRUE;
}

HRESULT SKlView::OnAttrItemWidth(const SStringW &value, BOOL) {
  return SLayoutSize::Parse(value, &m_itemWidth) ? S_OK : E_FAIL;
}

HRESULT SKlView::OnAttrDividerSize(const SStringW &value, BOOL) {
  return SLayoutSize::Parse(value, &m_dividerSize) ? S_OK : E_FAIL;
}

}  // namespace SOUI
