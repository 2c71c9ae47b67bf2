#include "chart/NewSplitWind.h"

#include <soui/SScreen.h>
#include <soui/controls/SButtonCtrls.h>
#include <soui/controls/SMenuEx.h>
#include <soui/controls/SPanel.h>
#include <soui/controls/SSplitWnd.h>

#include "Common/AppEvents.h"
#include "Common/MarketModel.h"
#include "chart/ActiveQuoteView.h"
#include "chart/CurrentPeriod.h"
#include "chart/QuoteView.h"

using SOUI::EventArgs;
using SOUI::SQuoteView;
using SOUI::SWindow;

namespace {

enum MenuItem {
  kItemClose = 200,
  kItemBoard = 1001,
  kItemTimeShare = 1002,
  kItemKline = 1003,
};

// The draw orders of a chart's overlay go to the main window's handlers: the
// host window of the overlay's container.
bool HandToHost(EventArgs *e) {
  auto *sender = SOUI::sobj_cast<SWindow>(e->sender);
  auto *host = sender != nullptr ? dynamic_cast<SWindow *>(sender->GetContainer()) : nullptr;
  if (host == nullptr) return false;
  host->OnRelayEvent(*e);
  return true;  // delivered; it does not travel up a second time
}

template <class Event>
void Bind(SWindow &window, bool (*handler)(EventArgs *)) {
  window.GetEventSet()->subscribeEvent(Event::EventID, SOUI::Subscriber(handler));
}

}  // namespace

CNewSplitWind::CNewSplitWind() {
  GetEventSet()->addEvent(EventHorScrollBegin::EventID, EventHorScrollBegin::GetClassName());
}

BOOL CNewSplitWind::InitFromXml(pugi::xml_node xmlNode) {
  const BOOL result = SWindow::InitFromXml(xmlNode);
  GetEventSet()->subscribeEvent(SOUI::EventCtxMenu::EventID, &CNewSplitWind::OnContextMenu, this);
  return result;
}

bool CNewSplitWind::OnContextMenu(EventArgs *e) {
  auto *click = SOUI::sobj_cast<SOUI::EventCtxMenu>(e);
  if (click == nullptr) return false;
  SOUI::SMenuEx menu;
  if (!menu.LoadMenu(L"SMENUEX:menu_newsplit_set")) return false;
  SOUI::CPoint screen = click->pt;
  ::ClientToScreen(GetHostHwnd(), &screen);
  const int item = static_cast<int>(menu.TrackPopupMenu(TPM_RETURNCMD, screen.x, screen.y, GetHostHwnd()));
  switch (item) {
    case kItemBoard:
    case kItemTimeShare:
    case kItemKline: ShowQuoteView(item); return true;
    case kItemClose: ClosePane(); return true;  // may have destroyed this window
    default: return true;
  }
}

bool CNewSplitWind::OnPaneScrollBegin(EventArgs *e) {
  // Only the subscribers hear it: a replaced placeholder has no place in the
  // tree's event flow any more.
  EventHorScrollBegin relay(e->sender);
  GetEventSet()->FireEvent(relay);
  // Unheard (the view that split has closed): the K-line window's own event
  // goes on up to the main window's event map.
  return relay.handled != 0;
}

void CNewSplitWind::ShowQuoteView(int item) {
  SWindow *pane = GetParent();
  if (pane == nullptr) return;
  // The contract the new chart shows: the one of the view active so far.
  CContract *previous = ActiveQuoteView != nullptr ? FindContractOf(ActiveQuoteView->GetContractInfo()) : nullptr;

  if (!pane->CreateChildren(
          L"<quoteview name=\"quote_view\" pos=\"0, 0, -0, -0\"><include src=\"LAYOUT:LAYOUT_QUOTE_VIEW\"/> </quoteview>"))
    return;
  auto *view = SOUI::sobj_cast<SQuoteView>(pane->GetWindow(SOUI::GSW_LASTCHILD));
  if (view == nullptr) return;
  // Retired: hidden, and nameless so that no lookup of "new_split_wind"
  // (a close looking for what takes a split's place) finds it again.
  SetVisible(FALSE, TRUE);
  SetName(L"");
  ActiveQuoteView = view;
  BindView(*view);

  if (item == kItemBoard) {
    auto *strip = pane->FindChildByName2<SOUI::SScrollView>(L"scr_exchange");
    SWindow *first = strip != nullptr ? strip->GetWindow(SOUI::GSW_FIRSTCHILD) : nullptr;
    if (auto *tab = SOUI::sobj_cast<SOUI::SCheckableBase>(first)) {
      tab->SetCheckState(TRUE);
      tab->FireCommand();
    }
  } else if (previous != nullptr) {
    view->SelectContract(previous);
    if (item == kItemTimeShare) {
      view->ShowView(SQuoteView::kModeTimeShare);
    } else {
      view->SetPeriod(CurrentKlinePeriod);
      view->SetCustomPeriodCount(CurrentPeriodCount);
      view->ShowView(SQuoteView::kModeKline);
    }
  }
  pane->UpdateChildrenPosition();
  pane->Invalidate();
}

void CNewSplitWind::BindView(SQuoteView &view) {
  for (const wchar_t *name : {L"mclv_quotation", L"spr_fsview", L"spr_klview"})
    if (SWindow *window = view.FindChildByName(name)) Bind<SOUI::EventLButtonDown>(*window, &MakeQuoteViewActive);
  if (SWindow *kl = view.FindChildByName(L"spr_klview"))
    kl->GetEventSet()->subscribeEvent(
        EventHorScrollBegin::EventID,
        SOUI::AnchoredSlot<CNewSplitWind, EventArgs>(&CNewSplitWind::OnPaneScrollBegin, this, m_relayAnchor));
  if (SWindow *overlay = view.FindChildByName(L"test_qxline")) {
    Bind<EventDrawOrder>(*overlay, &HandToHost);
    Bind<EventDrawOrderUpdate>(*overlay, &HandToHost);
    Bind<EventDrawOrderAtt>(*overlay, &HandToHost);
    Bind<EventDrawOrderFail>(*overlay, &HandToHost);
    Bind<EventDrawOrderDelete>(*overlay, &HandToHost);
    Bind<EventDrawOrderDeleteAll>(*overlay, &HandToHost);
  }
}

void CNewSplitWind::ClosePane() {
  // May destroy this window.
  const SOUI::ClosedSplit closed = SOUI::ClosePaneOf(*this, false);
  if (closed.parent == nullptr) return;
  SWindow *redraw = SOUI::sobj_cast<SOUI::SSplitPane>(closed.parent) != nullptr ? closed.parent->GetParent()
                                                                               : closed.successor;
  if (redraw != nullptr) redraw->Invalidate();
}
