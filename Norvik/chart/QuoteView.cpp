// The quote view's board, exchange tabs and contract selection.
#include "chart/QuoteView.h"

#include <soui/controls/SListView.h>
#include <soui/controls/SButtonCtrls.h>
#include <soui/controls/SItemPanel.h>
#include <soui/controls/SPanel.h>
#include <soui/controls/STabCtrl.h>

#include <vector>

#include "Common/AppEvents.h"
#include "Common/MarketModel.h"
#include "Utils/DBManager.h"
#include "Window/Adapter/KlineListMcAdapter.h"
#include "chart/ChartInfoView.h"
#include "chart/ChartLabels.h"
#include "chart/ChartView.h"
#include "chart/CurrentPeriod.h"
#include "chart/QuoteBoard.h"
#include "controls/FSViewWnd.h"
#include "controls/KlViewWnd.h"
#include "controls/MCListView2.h"

namespace SOUI {

namespace {

// Runs from the constructor, so the events are in the set before an owner of the view can
// subscribe to them.
template <class Event>
void Declare(SEventSet *events) {
  events->addEvent(Event::EventID, Event::GetClassName());
}

// The board's adapter, or null when `list` has another one (or none).
CContractsMcAdapter *BoardAdapter(SMCListView *list) {
  return list != nullptr ? dynamic_cast<CContractsMcAdapter *>(list->GetMcAdapter()) : nullptr;
}

// Room beside an exchange's name in its tab.
constexpr int kExchangeTabPadding = 8;

// Widens `tab` when its exchange's name needs more than the usual width, so
// that the whole name shows; returns the pixels it added.
int FitExchangeTab(SWindow *tab) {
  // The first child is the text element that ExchangeTabXml puts into the tab, so its desired
  // width is that of the exchange name.
  SWindow *name = tab->GetWindow(GSW_FIRSTCHILD);
  if (name == nullptr) return 0;
  // A name 100 pixels wide needs 100 + 16 = 116, so the tab grows to 116 and 14 is returned; a
  // name of 86 needs exactly 102 and the tab stays as built.
  const int width = name->GetDesiredSize().cx + 2 * kExchangeTabPadding;
  if (width <= kExchangeTabWidth) return 0;
  SStringW pos;
  // Apart from the width this repeats the position written by ExchangeTabXml; change both
  // together, or widened tabs will sit differently from the others.
  pos.Format(L"[0,2,@%d,@21", width);
  tab->SetAttribute(L"pos", pos);
  return width - kExchangeTabWidth;
}

}  // namespace

SQuoteView::SQuoteView() {
  SEventSet *events = GetEventSet();
  Declare<EventViewWndGetData>(events);
  Declare<EventViewWndTrade>(events);
  Declare<EventHorScrollBegin>(events);
  Declare<EventAddToChoice>(events);
  Declare<EventDelToChoice>(events);
  Declare<EventKCycle>(events);
  Declare<EventKlWndGetData>(events);
  Declare<EventFSView>(events);
  Declare<EventIdxUpdate>(events);
}

BOOL SQuoteView::CreateChildren(pugi::xml_node xmlNode) {
  // The base builds the window tree first, because every lookup by name below searches these
  // children.
  if (!SWindow::CreateChildren(xmlNode)) return FALSE;
  if (SWindow *left = FindChildByName(L"btn_exchange_left"))
    left->GetEventSet()->subscribeEvent(EventCmd::EventID, &SQuoteView::OnExchangeLeft, this);
  if (SWindow *right = FindChildByName(L"btn_exchange_right"))
    right->GetEventSet()->subscribeEvent(EventCmd::EventID, &SQuoteView::OnExchangeRight, this);

  m_pChartView = Child<SChartView>(L"commodity_chart_view");
  m_pViewTab = Child<STabCtrl>(L"tab_quote_view");

  for (const wchar_t *chart : {L"spr_fsview", L"spr_klview"})
    if (SWindow *window = FindChildByName(chart))
      window->GetEventSet()->subscribeEvent(EventCtxMenu::EventID, &SQuoteView::OnViewMenu, this);

  if (auto *klineList = Child<SMCListView>(L"mclv_kllist")) {
    auto *adapter = new CKlineListMcAdapter(klineList);
    klineList->SetAdapter(adapter);
    adapter->Release();  // the list keeps it
    m_klineListId.Attach(klineList);
    klineList->GetEventSet()->subscribeEvent(EventCtxMenu::EventID, &SQuoteView::OnViewMenu, this);
  }

  // The adapter is made whether or not the board list exists. The creation reference is given up
  // after the block, which leaves the list as its holder.
  auto *board = new CContractsMcAdapter(this);
  if (auto *list = Child<SMCListView>(L"mclv_quotation")) {
    list->SetAdapter(board);
    list->GetEventSet()->subscribeEvent(EventCtxMenu::EventID, &SQuoteView::OnViewMenu, this);
    list->GetEventSet()->subscribeEvent(EventLVSelChanged::EventID, &SQuoteView::OnQuoteSelChanged, this);
  }
  board->Release();

  // Has to come after the board has its adapter: building the tabs fills the first exchange, and
  // FillExchange returns early when the list has no such adapter.
  BuildExchangeTabs();
  return TRUE;
}

// ---- exchange tabs

void SQuoteView::BuildExchangeTabs() {
  auto *strip = Child<SScrollView>(L"scr_exchange");
  if (strip == nullptr) return;
  while (SWindow *tab = strip->GetWindow(GSW_FIRSTCHILD)) strip->DestroyChild(tab);

  // The tabs need the exchanges' own blocks only: the tree is read in place,
  // since a copy (GetExchangeMap) would copy every contract of the market.
  m_nExtraTabWidth = 0;
  for (const CExchangeInfo *exchange : ExchangeTabOrder(MarketTree)) {
    if (!strip->CreateChildren(ExchangeTabXml(*exchange).c_str())) continue;
    if (SWindow *tab = strip->GetWindow(GSW_LASTCHILD)) {
      // The sum of the extra pixels lets OnExchangeRight work out the full strip width without
      // measuring the tabs again.
      m_nExtraTabWidth += FitExchangeTab(tab);
      tab->GetEventSet()->subscribeEvent(EventCmd::EventID, &SQuoteView::OnExchangeTab, this);
    }
  }
  strip->RequestRelayout();
  if (SWindow *first = strip->GetWindow(GSW_FIRSTCHILD)) {
    // The first tab is checked and its board filled directly. Going through OnExchangeTab would
    // also switch the view to the board and fire EventKPeriodReset.
    if (auto *radio = sobj_cast<SCheckableBase>(first)) radio->SetCheckState(TRUE);
    FillExchange(first->GetName(), SStringW());
  }
}

bool SQuoteView::OnExchangeTab(EventArgs *e) {
  auto *tab = sobj_cast<SWindow>(e->sender);
  if (tab == nullptr) return false;
  // The tab's name is the exchange number. The empty code leaves the new board without a selected
  // row.
  FillExchange(tab->GetName(), SStringW());
  ShowView(kModeBoard);
  EventKPeriodReset reset(this);
  FireEvent(reset);
  return true;
}

namespace {

// The tab strip beside a strip button (a child of the button's parent).
SScrollView *StripBeside(EventArgs *e) {
  auto *button = sobj_cast<SWindow>(e->sender);
  SWindow *parent = button != nullptr ? button->GetParent() : nullptr;
  return parent != nullptr ? parent->FindChildByName2<SScrollView>(L"scr_exchange") : nullptr;
}

}  // namespace

bool SQuoteView::OnExchangeLeft(EventArgs *e) {
  SScrollView *strip = StripBeside(e);
  if (strip == nullptr) return false;
  CPoint origin = strip->GetViewOrigin();
  // Scrolls only when a whole tab width can be taken off, so the origin never drops below 0: 204
  // becomes 102, then 0, and stays there.
  if (origin.x > kExchangeTabWidth - 1) {
    origin.x -= kExchangeTabWidth;
    strip->SetViewOrigin(origin);
  }
  return true;
}

bool SQuoteView::OnExchangeRight(EventArgs *e) {
  SScrollView *strip = StripBeside(e);
  if (strip == nullptr) return false;
  const int width = strip->GetClientRect().Width();
  std::vector<CExchangeRecord> exchanges;
  DBSelectExchanges(exchanges);
  CPoint origin = strip->GetViewOrigin();
  // Moves on while the tabs right of the origin still fill the strip. With 8 exchanges, no widened
  // tab and a strip of 600, 816 - 204 = 612 still allows a step to 306, where 510 is left and it
  // stops.
  if (static_cast<int>(exchanges.size()) * kExchangeTabWidth + m_nExtraTabWidth - origin.x >= width) {
    origin.x += kExchangeTabWidth;
    strip->SetViewOrigin(origin);
  }
  return true;
}

// ---- the board

void SQuoteView::FillExchange(const SStringW &exchangeNo, const SStringW &code) {
  auto *list = Child<SMCListView>(L"mclv_quotation");
  if (list == nullptr) return;
  // Drops the selection without notification before the rows go, so the old index is not carried
  // over to another exchange's rows.
  list->SetSel(-1, FALSE);
  CContractsMcAdapter *board = BoardAdapter(list);
  if (board == nullptr) return;

  board->Clear();
  if (const CExchangeNode *exchange = FindExchange(exchangeNo))
    for (CContractInfo &row : BoardRows(*exchange)) board->AddRow(std::move(row));
  // Notified even when the exchange was not found, so that the list gives up the old rows; it also
  // has to know the new ones before a row is scrolled to and selected below.
  board->notifyDataSetChanged();

  if (code.IsEmpty()) return;
  // The first match counts, so for a main contract this is its alias row, which stands before the
  // contract's own row.
  const int row = board->IndexOfCode(code);
  if (auto *quotes = sobj_cast<SQuotesMCListView2>(list)) quotes->ScrollItemToTop(row);
  // The notification leads to OnQuoteSelChanged, which makes the row the view's current contract
  // and fires EventViewWndGetData.
  list->SetSel(row, TRUE);
  board->notifyDataSetInvalidated();
}

bool SQuoteView::OnQuoteSelChanged(EventArgs *e) {
  auto *list = sobj_cast<SMCListView>(e->sender);
  CContractsMcAdapter *board = BoardAdapter(list);
  if (board == nullptr) return false;
  // The negative test must come first: -1 cast to unsigned would be a huge row number. GetRow
  // writes straight into the current contract, and having no row still counts as handled.
  if (list->GetSel() < 0 || !board->GetRow(static_cast<unsigned>(list->GetSel()), m_contractInfo)) return true;
  FireViewWndGetData(m_contractInfo);
  return true;
}

bool SQuoteView::OnQuoteRowDblClick(EventArgs *e) {
  // The sender is the row's panel and its owner is the list. The contract is then taken from the
  // list's selection, not from the panel that was clicked.
  auto *row = sobj_cast<SItemPanel>(e->sender);
  auto *list = row != nullptr ? sobj_cast<SMCListView>(row->GetOwner()) : nullptr;
  CContractsMcAdapter *board = BoardAdapter(list);
  if (board == nullptr) return false;
  if (list->GetSel() < 0 || !board->GetRow(static_cast<unsigned>(list->GetSel()), m_contractInfo)) return true;
  // No redraw is asked of the side panel here, since ShowView switches to the time-sharing page at
  // the end.
  GiveToSidePanel(m_contractInfo, false);
  if (auto *fs = Child<SFSViewWnd>(L"spr_fsview")) fs->SetContract(m_contractInfo);
  SetTitle(m_contractInfo);
  ShowView(kModeTimeShare);
  return true;
}

void SQuoteView::SelectContract(CContract *contract) {
  if (contract == nullptr) return;
  // Works on its own copy, because filling the board below notifies subscribers before the chart
  // is loaded; exchangeNo refers into this copy.
  const CContractInfo info = contract->m_info;
  const SStringW &exchangeNo = info.m_commodity.m_exchange.m_exchangeNo;
  if (auto *strip = Child<SScrollView>(L"scr_exchange"))
    if (auto *tab = sobj_cast<SCheckableBase>(strip->FindChildByName(exchangeNo, 1))) tab->SetCheckState(TRUE);
  FillExchange(exchangeNo, info.m_contractCode);

  // While the board page is showing, checking the tab and selecting the row was all there is to
  // do.
  if (GetViewTab() == 0) return;
  switch (GetChartTab()) {
    case 0: {
      GiveToSidePanel(info, true);
      auto *fs = Child<SFSViewWnd>(L"spr_fsview");
      if (fs != nullptr) fs->SetContract(info);
      SetTitle(info);
      // Tested only here, so the side panel and the title follow the contract even when the chart
      // window is missing.
      if (fs == nullptr) return;
      fs->Invalidate();
      // Reports the contract the chart window now holds, in addition to the event that the board's
      // selection fired in FillExchange.
      FireViewWndGetData(fs->GetContractInfo());
      return;
    }
    case 1: {
      GiveToSidePanel(info, true);
      auto *kl = Child<SKlViewWnd>(L"spr_klview");
      // The period comes from the main window's current one, not from m_nPeriod, and the title
      // below uses the same source so that chart and label agree.
      if (kl != nullptr) kl->SetContract(info, CurrentKlinePeriod);
      SetTitle(info, PeriodLabel(CurrentKlinePeriod, CurrentPeriodCount));
      if (kl == nullptr) return;
      kl->Invalidate();
      FireViewWndGetData(kl->GetContractInfo());
      return;
    }
    // The empty page and the K-line data list are not reloaded; only the board has changed.
    default: return;
  }
}

// ---- helpers shared with the chart modes

void SQuoteView::FireViewWndGetData(const CContractInfo &contract) {
  // The event lives on the stack, so a receiver must take what it needs before FireEvent returns.
  EventViewWndGetData evt(this);
  evt.m_contract = contract;
  FireEvent(evt);
}

void SQuoteView::SetTitle(const CContractInfo &contract) {
  SStringW text;
  // Format takes variable arguments, so the strings have to go in as plain character pointers.
  text.Format(L"%s(%s)", contract.m_contractName.c_str(), contract.m_contractCode.c_str());
  if (SWindow *title = FindChildByName(L"txt_contractdesc")) title->SetWindowText(text);
}

void SQuoteView::SetTitle(const CContractInfo &contract, const SStringW &periodLabel) {
  SStringW text;
  text.Format(L"%s(%s)<%s>", contract.m_contractName.c_str(), contract.m_contractCode.c_str(), periodLabel.c_str());
  if (SWindow *title = FindChildByName(L"txt_contractdesc")) title->SetWindowText(text);
}

// SelectContract passes true because it stays on the page already showing.
void SQuoteView::GiveToSidePanel(const CContractInfo &contract, bool redraw) {
  auto *panel = Child<SChartInfoView>(L"chart_view_info");
  if (panel == nullptr) return;
  panel->SetContract(contract);
  if (redraw) panel->Invalidate();
}

}  // namespace SOUI
