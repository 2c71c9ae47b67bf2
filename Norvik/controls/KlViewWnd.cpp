/*
 * Builds the K-line window's panes from its layout and turns the mouse events of the chart panes
 * into scrolling, zooming, crosshair and menu actions. CreateChildren must run first: it finds the
 * price area and the two overlays that the handlers use through member pointers, and subscribes
 * the handlers. The price area and the sub panes share one set of handlers, so drag and crosshair
 * state belong to the window and not to a pane. Scrolling, resizing and Zoom end in a recompute of
 * the drawings, which have to follow the bars. Price lines are placed on an axis read afresh from
 * the price area for each call.
 */
#include "controls/KlViewWnd.h"

#include <soui/SHostWnd.h>
#include <soui/SScreen.h>

#include "Common/AppEvents.h"
#include "Common/MarketModel.h"
#include "Utils/SysUtils.h"
#include "controls/ChartPriceLines.h"
#include "controls/DrawingOverlay.h"
#include "controls/FloatLine.h"
#include "controls/IMenuEx.h"
#include "controls/KAssistView.h"
#include "controls/KlMcAdapter.h"
#include "controls/KlView.h"
#include "controls/PositionLine.h"
#include "controls/PriceLineSupport.h"

namespace SOUI {

namespace {

// Menu ids of the indicator menus: the first item of each; the codes
// follow in the items' order.
constexpr int kFirstMainIndicatorId = 100;
constexpr int kMainIndicatorCount = 5;
constexpr int kFirstSubIndicatorId = 100;

// The menus return the chosen id (TPM_RETURNCMD) and are shown at 100 %.
constexpr UINT kMenuFlags = TPM_RETURNCMD;
constexpr int kMenuScale = 100;

constexpr int kZoomStep = 20;

// Tries the event types in turn, since each keeps its point in its own members; sobj_cast gives
// null for a type that does not match. Another event yields a default point.
CPoint PointOf(EventArgs *evt) {
  if (auto *e = sobj_cast<EventLButtonDown>(evt)) return e->pt;
  if (auto *e = sobj_cast<EventSwndMouseMove>(evt)) return e->pt;
  if (auto *e = sobj_cast<EventCtxMenu>(evt)) return e->pt;
  if (auto *e = sobj_cast<EventLButtonDBClick>(evt)) return CPoint(e->m_x, e->m_y);
  return CPoint();
}

}  // namespace

SKlViewWnd::SKlViewWnd() {
  GetEventSet()->addEvent(EventHorScrollBegin::EventID, EventHorScrollBegin::GetClassName());
  GetEventSet()->addEvent(EventKLView::EventID, EventKLView::GetClassName());
}

SKlViewWnd *SKlViewWnd::OfPaneChild(const SWindow &child) {
  return child.GetParent() != nullptr ? sobj_cast<SKlViewWnd>(child.GetParent()->GetParent()) : nullptr;
}

// ---- children

BOOL SKlViewWnd::CreateChildren(pugi::xml_node xmlNode) {
  // The overlay is not a pane: the split window builds everything else.
  pugi::xml_document panes;
  // The base class gets a copy without the overlay's element, so the caller's node stays whole and
  // "kldrawview" can still be read from it below.
  pugi::xml_node copy = panes.append_copy(xmlNode);
  copy.remove_child("kldrawview");
  if (!SSplitWnd_Row::CreateChildren(copy)) return FALSE;

  SWindow *overlay = FindChildByName(L"test_qxline");
  m_pOverlay = overlay != nullptr && overlay->IsClass(L"qxline") ? overlay : nullptr;

  for (int i = 0; i < GetPaneCount(); ++i) {
    SSplitPane *pane = GetPane(i);
    if (SWindow *button = pane->FindChildByName(L"btn_kl_index"))
      button->GetEventSet()->subscribeEvent(EventCmd::EventID, &SKlViewWnd::OnMainIndicatorMenu, this);
    // The test ends the search at the first pane that holds a price area; panes before it leave
    // the pointer null and the next one is tried.
    if (m_pKlView == nullptr) WireMainPane(pane);
    if (SWindow *button = pane->FindChildByName(L"btn_vl_index"))
      button->GetEventSet()->subscribeEvent(EventCmd::EventID, &SKlViewWnd::OnSubIndicatorMenu, this);
    if (CKAssistView *sub = pane->FindChildByName2<CKAssistView>(L"ka_1")) WireChartEvents(sub);
  }

  if (pugi::xml_node node = xmlNode.child("kldrawview")) {
    m_pDrawView = new SKDrawView();
    InsertChild(m_pDrawView, ICWND_LAST);
    m_pDrawView->InitFromXml(node);
  }
  return TRUE;
}

void SKlViewWnd::WireMainPane(SSplitPane *pane) {
  m_pKlView = pane->FindChildByName2<SKlView>(L"kl_view");
  if (m_pKlView == nullptr) return;
  WireChartEvents(m_pKlView);
  m_pKlView->GetEventSet()->subscribeEvent(EventScroll::EventID, &SKlViewWnd::OnViewScroll, this);
  // The view keeps its own reference.
  CKlMcAdapter *adapter = new CKlMcAdapter();
  m_pKlView->SetAdapter(adapter);
  // Gives up the reference that came with new. From here on the view keeps the adapter alive, and
  // Bars() fetches it back from the view.
  adapter->Release();
}

void SKlViewWnd::WireChartEvents(SWindow *chart) {
  SEventSet *events = chart->GetEventSet();
  events->subscribeEvent(EventLButtonDBClick::EventID, &SKlViewWnd::OnChartDoubleClick, this);
  events->subscribeEvent(EventLButtonDown::EventID, &SKlViewWnd::OnChartLButtonDown, this);
  events->subscribeEvent(EventLButtonUp::EventID, &SKlViewWnd::OnChartLButtonUp, this);
  events->subscribeEvent(EventSwndMouseMove::EventID, &SKlViewWnd::OnChartMouseMove, this);
  events->subscribeEvent(EventSwndMouseLeave::EventID, &SKlViewWnd::OnChartMouseLeave, this);
  events->subscribeEvent(EventCtxMenu::EventID, &SKlViewWnd::OnChartContextMenu, this);
}

CKlMcAdapter *SKlViewWnd::Bars() const {
  return m_pKlView != nullptr ? dynamic_cast<CKlMcAdapter *>(m_pKlView->GetAdapter()) : nullptr;
}

// ---- size and overlays

void SKlViewWnd::OnSize(UINT nType, CSize size) {
  SSplitWnd_Row::OnSize(nType, size);
  if (m_pDrawView != nullptr) {
    CRect rc = GetClientRect();
    // A client area from 0 to 800 gives the overlay 75 to 800, which leaves the price axis
    // uncovered.
    rc.left += kAxisStrip;
    m_pDrawView->Move(&rc);
    m_pDrawView->Invalidate();
  }
  RecomputeDrawings();
}

void SKlViewWnd::Zoom(int step) {
  if (m_pKlView != nullptr) m_pKlView->Zoom(step);
  RecomputeDrawings();
}

void SKlViewWnd::RecomputeDrawings() {
  // The overlay is held as a plain window, so its drawing interface is reached by a cast at run
  // time; a null or unrelated window makes this do nothing.
  if (auto *overlay = dynamic_cast<IDrawingOverlay *>(m_pOverlay)) overlay->RecomputeAll();
}

void SKlViewWnd::SetOverlayTransparent(bool transparent) {
  if (m_pOverlay != nullptr) m_pOverlay->SetAttribute(L"msgTransparent", transparent ? L"1" : L"0");
}

bool SKlViewWnd::OnViewScroll(EventArgs *) {
  RecomputeDrawings();
  return true;
}

// ---- menus

template <class Menu>
int SKlViewWnd::TrackMenu(LPCWSTR resId) {
  // Returns 0 when the menu fails to load or is dismissed without a choice. Both callers subtract
  // their first id, so 0 becomes negative and fails their range check.
  Menu menu;
  if (!menu.LoadMenu(resId)) return 0;
  CPoint at;
  GetCursorPos(&at);
  return static_cast<int>(menu.TrackPopupMenu(kMenuFlags, at.x, at.y, GetHostHwnd(), kMenuScale));
}

bool SKlViewWnd::OnMainIndicatorMenu(EventArgs *) {
  if (m_pKlView == nullptr) return false;
  // Main indicator codes start at 1: id 100 gives 1, id 104 gives 5, and a dismissed menu gives
  // -99.
  const int code = TrackMenu<SMenuEx>(L"SMENUEX:menu_klindex") - kFirstMainIndicatorId + 1;
  if (code < 1 || code > kMainIndicatorCount) return true;
  m_pKlView->SetMainIndicator(code);
  // The pass draws the new indicator and fills the bars' caches its
  // readouts come from.
  LayoutVisibleBars();
  CKlMcAdapter *bars = Bars();
  CKlineBar last;
  // The title shows the rightmost visible bar: first index 40 with 60 bars in view reads bar 99.
  if (bars != nullptr && bars->GetBar(m_pKlView->GetFirstVisibleIndex() + m_pKlView->GetVisibleCount() - 1, last))
    UpdateMainIndicatorTexts(last);
  return true;
}

bool SKlViewWnd::OnSubIndicatorMenu(EventArgs *evt) {
  // Climbs from the button over its title bar to the pane, so that the choice changes the
  // indicator of the pane whose button was clicked.
  auto *button = sobj_cast<SWindow>(evt->sender);
  SWindow *bar = button != nullptr ? button->GetParent() : nullptr;
  auto *pane = bar != nullptr ? sobj_cast<SSplitPane>(bar->GetParent()) : nullptr;
  if (pane == nullptr || m_pKlView == nullptr) return false;
  // Sub indicator codes start at 0, unlike the main ones: id 100 gives 0.
  const int code = TrackMenu<SIMenuEx>(L"SMENUEX:menu_volindex") - kFirstSubIndicatorId;
  if (code < 0 || code >= kSubIndicatorCount) return true;
  if (CKAssistView *sub = pane->FindChildByName2<CKAssistView>(L"ka_1")) sub->SetIndicator(code);
  UpdateSubIndicatorTexts();
  return true;
}

// ---- mouse on the chart panes

bool SKlViewWnd::OnChartLButtonDown(EventArgs *evt) {
  const CPoint pt = PointOf(evt);
  m_nDragX = pt.x;
  m_bDragging = true;
  // Raised again with this window as the sender, so the owner can listen here instead of on each
  // chart pane.
  EventLButtonDown press(this);
  press.pt = pt;
  FireEvent(press);
  return true;
}

bool SKlViewWnd::OnChartLButtonUp(EventArgs *) {
  m_bDragging = false;
  return true;
}

bool SKlViewWnd::OnChartMouseMove(EventArgs *evt) {
  auto *move = sobj_cast<EventSwndMouseMove>(evt);
  if (move == nullptr || m_pDrawView == nullptr || m_pKlView == nullptr) return false;
  // The crosshair goes before dragging: while it is on, a move with the button held updates the
  // texts and does not scroll.
  if (m_pDrawView->IsCrosshairOn()) {
    UpdateCursorTexts(move->pt.x, move->pt.y);
    return true;
  }
  if (!m_bDragging) return true;
  // Dragging to the right brings older bars into view.
  m_pKlView->ScrollBy(move->pt.x - m_nDragX);
  // Each move scrolls by the distance since the last one. A press at 300 and moves to 310 and 315
  // scroll by 10 and then 5; without this line the second would scroll by 15.
  m_nDragX = move->pt.x;
  // The event repeats with each drag move that finds the view at position 0, so the owner has to
  // limit its own requests.
  if (m_pKlView->GetScrollPos(FALSE) == 0) {
    EventHorScrollBegin begin(this);
    FireEvent(begin);
  }
  return true;
}

bool SKlViewWnd::OnChartDoubleClick(EventArgs *evt) {
  if (m_pDrawView == nullptr) return false;
  const CPoint pt = PointOf(evt);
  // A false result means the crosshair was off, so this double click switches it on.
  if (!CloseCrosshair()) {
    m_bCrosshair = true;
    m_pDrawView->ShowCrosshair();
    m_pDrawView->TrackPoint(pt);
    SetOverlayTransparent(true);
  }
  UpdateCursorTexts(pt.x, pt.y);
  return true;
}

bool SKlViewWnd::CloseCrosshair() {
  if (m_pDrawView == nullptr || !m_pDrawView->IsCrosshairOn()) return false;
  m_bCrosshair = false;
  SetOverlayTransparent(false);
  m_pDrawView->HideCrosshair();
  m_nCursorIndex = -1;
  return true;
}

bool SKlViewWnd::OnChartMouseLeave(EventArgs *) {
  // From one pane into another the cursor stays inside the window.
  CPoint cursor;
  GetCursorPos(&cursor);
  // The cursor position comes in screen coordinates, while GetWindowRect is relative to the host
  // window.
  ScreenToClient(GetHostHwnd(), &cursor);
  if (GetWindowRect().PtInRect(cursor)) return true;
  if (m_pDrawView != nullptr) {
    m_pDrawView->HideCrosshair();
    m_pDrawView->SetCrosshairVisible(false);
  }
  m_bCrosshair = false;
  m_bDragging = false;
  m_nCursorIndex = -1;
  SetOverlayTransparent(false);
  return true;
}

void SKlViewWnd::OnMouseLeave() {
  SSplitWnd_Row::OnMouseLeave();
  // The handler does not read its event, so null can be passed.
  OnChartMouseLeave(nullptr);
}

bool SKlViewWnd::OnChartContextMenu(EventArgs *evt) {
  if (m_pDrawView == nullptr || !m_pDrawView->IsCrosshairOn()) FireCtxMenu(PointOf(evt));
  return true;
}

BOOL SKlViewWnd::OnMouseWheel(UINT, short zDelta, CPoint) {
  // Just the sign of the delta counts: 120 and 240 both zoom by 20, -120 by -20.
  if (m_pKlView != nullptr) m_pKlView->Zoom(zDelta < 0 ? -kZoomStep : kZoomStep);
  return 0;
}

// ---- price lines

PriceLineAxis SKlViewWnd::LineAxis() const {
  PriceLineAxis axis;
  if (m_pKlView == nullptr) return axis;
  axis.top = m_pKlView->GetAxisTop();
  axis.bottom = m_pKlView->GetAxisBottom();
  axis.stopLabelTop = m_pKlView->GetClientRect().top + kPriceLineTitleBand;
  // A position label may use the title band: it is placed against the
  // top of the price area's window.
  axis.positionLabelTop = m_pKlView->GetWindowRect().top;
  // Captures the view's pointer, so the function must not be called after the view is destroyed.
  axis.priceToY = [view = m_pKlView](double price) { return view->PriceToY(price); };
  return axis;
}

void SKlViewWnd::ShowStop(const wchar_t *name, double price, int size, int tick) {
  ShowStopLine(FindChildByName2<SFloatLine>(name), LineAxis(), price, size, tick);
}

void SKlViewWnd::ShowPosition(const wchar_t *name, double posPrice, int size, int tick, double profit) {
  ShowPositionLine(FindChildByName2<SPositionLine>(name), LineAxis(), posPrice, size, tick, profit);
}

void SKlViewWnd::HideLine(const wchar_t *name) { HidePriceLine(FindChildByName(name)); }

SKlView *KlinePriceAreaOf(const SWindow &line) {
  // A non-null result also proves that the line has a parent, which the next line dereferences.
  // The search covers just the line's own pane.
  if (SKlViewWnd::OfPaneChild(line) == nullptr) return nullptr;
  return line.GetParent()->FindChildByName2<SKlView>(L"kl_view");
}

}  // namespace SOUI
