// The view commands: the tool bar's page commands (time-sharing chart, home,
// back, the K-line zoom, refresh) on the active quote view, the trade pane's
// maximise and minimise, and what follows a contract chosen in a quote view
// or in the positions list.
#include "Window/MainDlg.h"

#include "Common/AppEvents.h"
#include "Common/MarketModel.h"
#include "Utils/DBManager.h"
#include "Utils/HttpEntity.h"
#include "Utils/HttpRequestId.h"
#include "Utils/UserConfig.h"
#include "Utils/UserInfo.h"
#include "Window/Adapter/ContractsMcAdapter.h"
#include "Window/Adapter/HoldsMcAdapter.h"
#include "Window/Adapter/PositionList.h"
#include "Window/ChartHistory.h"
#include "chart/ActiveQuoteView.h"
#include "chart/QuoteView.h"
#include "controls/ChartWindowRegistry.h"
#include "controls/FSViewWnd.h"
#include "controls/KlViewWnd.h"

#include <soui/controls/SListView.h>
#include <soui/controls/SSplitWnd.h>

#include <string>

namespace {

// Pixels one zoom step widens (or narrows) the K-line chart's bars by.
constexpr int kZoomStep = 20;

}  // namespace

// Reads the selected row of the active view's board list through its adapter into
// m_selectedContract. Callers may use that member as the current choice only after kTaken. With no
// view, list or matching adapter the answer is kNoList and the member keeps its earlier value;
// with no usable row the user is told to choose a contract and the answer is kNone.
CMainDlg::SelectedContract CMainDlg::TakeSelectedContract() {
  if (ActiveQuoteView == nullptr) return SelectedContract::kNoList;
  auto *list = ActiveQuoteView->FindChildByName2<SOUI::SMCListView>(L"mclv_quotation");
  auto *adapter = list != nullptr ? dynamic_cast<CContractsMcAdapter *>(list->GetMcAdapter()) : nullptr;
  if (adapter == nullptr) return SelectedContract::kNoList;
  const int row = list->GetSel();
  // The sign is tested before the cast, since a selection of -1 would turn into 4294967295 as an
  // unsigned row.
  if (row < 0 || !adapter->GetRow(static_cast<unsigned>(row), m_selectedContract)) {
    ShowReplyMessage(L"请选择一个合约");
    return SelectedContract::kNone;
  }
  return SelectedContract::kTaken;
}

// The period radio is cleared before the selection is checked, so it is cleared even when no
// contract can be taken and the view stays as it was.
bool CMainDlg::OnShowTimeShare(SOUI::EventArgs *) {
  CheckKlPeriodRadio(L"");
  if (TakeSelectedContract() != SelectedContract::kTaken) return false;
  if (SOUI::SWindow *title = FindChildByName(L"txt_contractdesc")) {
    SOUI::SStringW text;
    text.Format(L"%s(%s)", m_selectedContract.m_contractName.c_str(), m_selectedContract.m_contractCode.c_str());
    title->SetWindowText(text);
  }
  // ActiveQuoteView needs no null test from here on, because kTaken is returned only when there is
  // an active view.
  if (auto *fs = ActiveQuoteView->FindChildByName2<SOUI::SFSViewWnd>(L"spr_fsview"))
    fs->SetContract(m_selectedContract);
  ActiveQuoteView->ShowView(SOUI::SQuoteView::kModeTimeShare);
  ActiveQuoteView->SetFocus();
  // Fired from the main window itself: its event map unchecks the buttons.
  EventKPeriodReset reset(this);
  _HandleEvent(&reset);
  return true;
}

bool CMainDlg::OnHome(SOUI::EventArgs *) {
  CheckKlPeriodRadio(L"");
  if (ActiveQuoteView != nullptr) ActiveQuoteView->ShowView(SOUI::SQuoteView::kModeBoard);
  OnKPeriodReset();
  return true;
}

// Goes back one level per press, by the view's current tabs. From the K-line data list (chart tab
// 3) the first press gives the K-line chart, the second the time-sharing chart, the third the
// board. On the board itself (view tab 0) only the period radio is cleared.
bool CMainDlg::OnBack(SOUI::EventArgs *) {
  CheckKlPeriodRadio(L"");
  SOUI::SQuoteView *view = ActiveQuoteView;
  if (view == nullptr || view->GetViewTab() == 0) return true;
  switch (view->GetChartTab()) {
    case 0:  // the time-sharing chart goes back to the board
      view->ShowView(SOUI::SQuoteView::kModeBoard);
      if (SOUI::SWindow *board = view->FindChildByName(L"mclv_quotation")) board->SetFocus();
      break;
    case 1:  // the K-line chart to the time-sharing chart, which has no period
      view->ReturnToTimeShare();
      OnKPeriodReset();
      break;
    case 3:
      view->SetChartTab(1);
      break;  // the K-line data list to the K-line chart
    default:
      break;
  }
  return true;
}

bool CMainDlg::OnEnlarge(SOUI::EventArgs *) {
  if (ActiveQuoteView != nullptr) ActiveQuoteView->ZoomKline(kZoomStep);
  return true;
}

// The same step as OnEnlarge with its sign turned, so one press of each asks for +20 and then -20.
bool CMainDlg::OnNarrow(SOUI::EventArgs *) {
  if (ActiveQuoteView != nullptr) ActiveQuoteView->ZoomKline(-kZoomStep);
  return true;
}

// The toolbar commands here work on ActiveQuoteView, so a click in a chart decides which view they
// reach next.
bool CMainDlg::OnChartLButtonDown(SOUI::EventArgs *event) {
  MakeQuoteViewActive(event);
  return true;
}

bool CMainDlg::OnQuotationListEvent(SOUI::EventArgs *) { return true; }

// On the board tab the contract list is asked for again; on the chart tab, the data of the charts
// visible for the contract selected in the board list.
bool CMainDlg::OnRefresh(SOUI::EventArgs *event) {
  auto *pressed = SOUI::sobj_cast<SOUI::SWindow>(event->sender);
  SOUI::SMCListView *board =
      ActiveQuoteView != nullptr ? ActiveQuoteView->FindChildByName2<SOUI::SMCListView>(L"mclv_quotation") : nullptr;
  // A board list found here also proves that ActiveQuoteView is not null, which the code below and
  // PostExchangeRefresh rely on.
  if (pressed == nullptr || board == nullptr) return false;
  if (ActiveQuoteView->GetViewTab() == 0) {
    // Only the exchange's contracts (8) enable the control again when they
    // come back, so only that request disables it.
    if (PostExchangeRefresh()) pressed->EnableWindow(FALSE, TRUE);
    return true;
  }
  auto *contracts = dynamic_cast<CContractsMcAdapter *>(board->GetMcAdapter());
  if (contracts == nullptr) return false;
  const int row = board->GetSel();
  CContractDetailRecord detail;
  // With no row selected, or a contract the database does not hold, there is no key to ask with,
  // and nothing is requested.
  if (row < 0 || !DBSelectContractDetailById(contracts->GetContractIdAt(static_cast<unsigned>(row)), detail))
    return true;
  const SOUI::SStringW key =
      ContractKey(detail.m_exchangeNo.c_str(), detail.m_commodityType, detail.m_commodityNo.c_str(),
                  detail.m_contractNo.c_str(), detail.m_isMain != 0);
  // The chart asked for and the window its reply goes to are both the
  // active view's: with split screens another view may show the other kind.
  if (SOUI::SWindow *chart = ActiveQuoteView->FindChildByName(L"spr_fsview");
      chart != nullptr && chart->IsVisible(TRUE)) {
    SOUI::SStringW target;
    target.Format(L"%d", ChartWindowIdOf(chart));
    RequestTimeShare(key, target);
  }
  // The period is read from the chart itself, so a refresh keeps the one it shows.
  if (auto *chart = ActiveQuoteView->FindChildByName2<SOUI::SKlViewWnd>(L"spr_klview");
      chart != nullptr && chart->IsVisible(TRUE))
    RequestKline(key, chart->GetPeriod(), ChartWindowIdOf(chart));
  return true;
}

// Returns true only when an ExchangeContract request was posted. The favourites branch answers
// false even after posting OptionQuery, so that OnRefresh leaves the button enabled. The caller
// must have checked ActiveQuoteView.
bool CMainDlg::PostExchangeRefresh() {
  auto *favourites = FindChildByName(L"rdo_custom");
  if (favourites != nullptr && favourites->IsChecked()) {
    const std::wstring token = CUserInfo::GetInstance()->GetToken();
    // The favourites query carries the user's token, so without one nothing is sent.
    if (token.empty()) return false;
    auto *entity = new CTemplateHttpEntity();
    entity->SetToken(token);
    PostHttpRequest(OptionQuery, GetHwnd(), entity);
    return false;
  }
  SOUI::SWindow *strip = ActiveQuoteView->FindChildByName(L"scr_exchange");
  // Takes the first checked child of the strip and ignores the rest; a missing strip or no checked
  // tab ends in false.
  for (SOUI::SWindow *tab = strip != nullptr ? strip->GetWindow(SOUI::GSW_FIRSTCHILD) : nullptr; tab != nullptr;
       tab = tab->GetWindow(SOUI::GSW_NEXTSIBLING)) {
    if (!tab->IsChecked()) continue;
    SOUI::SStringW exchange;
    // The tab's user data is sent as decimal text: 12 becomes "12".
    exchange.Format(L"%d", static_cast<int>(tab->GetUserData()));
    auto *entity = new CTemplateHttpEntity();
    entity->SetParam1(exchange.c_str());
    PostHttpRequest(ExchangeContract, GetHwnd(), entity);
    return true;
  }
  return false;
}

bool CMainDlg::OnTradePaneMax(SOUI::EventArgs *) {
  if (auto *split = FindChildByName2<SOUI::SSplitWnd>(L"spr_main")) split->ShowPane(1);
  PlaceChartArea(L"[0,0,-0,-0", false);
  return true;
}

bool CMainDlg::OnTradePaneMin(SOUI::EventArgs *) {
  // The streamlined layout has the chart pane hidden already, so hiding the trade pane too would
  // leave the splitter empty.
  if (CUserConfig::GetInstance()->GetStreamline()) return true;
  if (auto *split = FindChildByName2<SOUI::SSplitWnd>(L"spr_main")) split->HidePane(1);
  // The charts leave room for their status bar with btn_max_jy.
  PlaceChartArea(L"[0,0,-0,-32", true);
  return true;
}

void CMainDlg::OnViewTrade(SOUI::EventArgs *event) {
  if (FindChildByName(L"spr_main") == nullptr) return;
  ClickButton(L"btn_trade");
  // A contract that is not found leaves the order board's choice alone.
  if (CContract *contract = FindContractOf(static_cast<EventViewWndTrade *>(event)->m_contract))
    SelectBoardContract(contract);
}

// Brings the order board and the positions list into line with the contract now shown in a quote
// view. The list's part runs even when the board found no contract to select.
void CMainDlg::OnViewSelectChange(SOUI::EventArgs *event) {
  const CContractInfo &shown = static_cast<EventViewWndGetData *>(event)->m_contract;
  if (CContract *contract = FindContractOf(shown)) SelectBoardContract(contract);
  if (m_holdList == nullptr || m_holdsAdapter == nullptr) return;
  const int selected = m_holdList->GetSel();
  if (selected < 0 || selected >= m_holdsAdapter->getCount()) return;
  CPositionRecord row;
  m_holdsAdapter->GetRow(selected, row);
  const CPositionKey &held = row.Key;
  // One differing part is enough to clear the selection: the same contract number under another
  // commodity is another contract. A held row of contract 2501 loses its selection once the view
  // shows 2502.
  const CCommodityInfo &commodity = shown.m_commodity;
  if (held.ExchangeNo != commodity.m_exchange.m_exchangeNo || held.CommodityType != commodity.m_commodityType ||
      held.CommodityNo != commodity.m_commodityNo || held.ContractNo != shown.m_contractNo)
    m_holdList->SetSel(-1);
}

// The opposite direction to OnViewSelectChange: a position chosen in the list selects its contract
// in the active quote view.
bool CMainDlg::OnHoldSelChanged(SOUI::EventArgs *event) {
  const int selected = static_cast<SOUI::EventLVSelChanged *>(event)->iNewSel;
  // A negative index means no row is selected, and one at or past the adapter's count has no row
  // to read.
  if (selected < 0 || m_holdsAdapter == nullptr || selected >= m_holdsAdapter->getCount()) return true;
  CPositionRecord row;
  m_holdsAdapter->GetRow(selected, row);
  CContract *contract = FindContract(row.Key.ExchangeNo, row.Key.CommodityNo, row.Key.ContractNo);
  if (contract != nullptr && ActiveQuoteView != nullptr) ActiveQuoteView->SelectContract(contract);
  return true;
}
