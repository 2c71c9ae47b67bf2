// The watch list ("自选"), one of the quote board's two tabs, and the
// board's other tab, the exchanges ("国际").
//
// The list lives in two places: on the trading back-end per account, and in
// the local table OPTIONAL, which holds the last server list of the account
// logged in and the entries added without a login. With a session token the
// server's list is used and changes go to the server (requests 17, 18, 20);
// the board and the table follow at the next reply of 17. Without one the
// table is changed and shown at once.
//
// A table row names its contract by the contract's code. The board shows a
// copy of the market tree's contract for each row found there; a row whose
// contract left the market is deleted by LoadFavourites, while the server's
// list keeps such entries in the table without showing them.
#include "Common/AppEvents.h"
#include "Common/MarketModel.h"
#include "Utils/Configuration.h"
#include "Utils/DBManager.h"
#include "Utils/HttpEntity.h"
#include "Utils/HttpRequestId.h"
#include "Utils/HttpResult.h"
#include "Utils/HttpService.h"
#include "Utils/UserInfo.h"
#include "Window/Adapter/ContractsMcAdapter.h"
#include "Window/FavouritesReply.h"
#include "Window/MainDlg.h"
#include "Window/NMessageBox.h"
#include "chart/ActiveQuoteView.h"
#include "chart/QuoteView.h"

#include <glog/logging.h>
#include <rapidjson/document.h>
#include <soui/controls/STabCtrl.h>

#include <string>
#include <vector>

namespace {

// How many trailing characters of a stored code name the contract when its
// code is not found (a commodity code followed by a four-digit month).
constexpr int kContractNoLength = 4;

// The contract edits of the order boards, by page of tab_ordertype.
constexpr const wchar_t *kBoardContractEdits[] = {L"edt_quick_contract", L"edt_three_contract",
                                                  L"edt_tradition_contract"};

bool HasToken() { return !CUserInfo::GetInstance()->GetToken().empty(); }

// The contract a local row stands for: the one of the row's commodity whose
// code is the stored code, else the one whose contract number is the code's
// last four characters (the whole code when shorter). Null when neither is
// in the market tree.
CContract *FindWatchedContract(const COptionalRecord &row) {
  CExchangeNode *exchange = FindExchange(row.m_exchangeNo.c_str());
  CCommodityNode *commodity = exchange != nullptr ? exchange->FindCommodity(row.m_commodityNo.c_str()) : nullptr;
  if (commodity == nullptr) return nullptr;
  for (auto &[contractNo, contract] : commodity->m_contracts) {
    if (contract.m_info.m_contractCode.str() == row.m_contractNo) return &contract;
  }
  const size_t length = row.m_contractNo.size();
  const size_t first = length > kContractNoLength ? length - kContractNoLength : 0;
  return commodity->FindContract(row.m_contractNo.substr(first).c_str());
}

// The board's copy of `contract`: a main-contract entry is named after its
// commodity followed by "主".
CContractInfo BoardRow(const CContract &contract, bool isMain) {
  CContractInfo row = contract.m_info;
  if (isMain) row.m_contractName = row.m_commodity.m_commodityName + L"主";
  return row;
}

// The table row of an add or remove event's contract, without account.
template <class Event>
COptionalRecord RowOf(const Event &event) {
  COptionalRecord row;
  row.m_exchangeNo = event.m_exchangeNo.str();
  row.m_commodityNo = event.m_commodityNo.str();
  row.m_commodityType = event.m_commodityType;
  row.m_contractNo = event.m_contractCode.str();
  row.m_isMain = event.m_isMain;
  return row;
}

}  // namespace

void CMainDlg::PostFavouriteRequest(int requestId, const COptionalRecord &entry) {
  auto *request = new CTemplateHttpEntity();
  request->SetToken(CUserInfo::GetInstance()->GetToken());
  request->SetParam1(entry.m_exchangeNo.c_str());
  request->SetParam2(entry.m_commodityNo.c_str());
  request->SetParam3(std::to_wstring(entry.m_commodityType).c_str());
  request->SetParam4(entry.m_contractNo.c_str());
  request->SetParam5(std::to_wstring(entry.m_isMain).c_str());
  PostHttpRequest(requestId, GetHwnd(), request);
}

void CMainDlg::QueryFavourites() {
  auto *query = new CTemplateHttpEntity();
  query->SetToken(CUserInfo::GetInstance()->GetToken());
  PostHttpRequest(OptionQuery, GetHwnd(), query);
}

void CMainDlg::LoadFavourites() {
  SOUI::SWindow *favourites = FindChildByName(L"rdo_custom");
  if (favourites == nullptr || !favourites->IsChecked()) return;
  SOUI::SMCListView *list = nullptr;
  auto *board = FindListAdapter<CContractsMcAdapter>(L"mclv_quotation", &list);
  if (board == nullptr) return;
  board->Clear();
  std::vector<COptionalRecord> rows;
  DBSelectOptional(rows);
  for (const COptionalRecord &row : rows) {
    if (const CContract *contract = FindWatchedContract(row)) {
      board->AddRow(BoardRow(*contract, row.m_isMain != 0));
      continue;
    }
    DBBegin();
    if (DBOptionalExists(row)) DBDeleteOptional(row);
    DBCommit();
  }
  board->notifyDataSetChanged();
}

void CMainDlg::OnAddFavourite(SOUI::EventArgs *event) {
  auto *add = SOUI::sobj_cast<EventAddToChoice>(event);
  if (add == nullptr) return;
  const COptionalRecord row = RowOf(*add);
  if (HasToken()) {
    PostFavouriteRequest(OptionAdd, row);
    return;
  }
  const wchar_t *outcome = nullptr;
  DBBegin();
  if (DBOptionalExists(row))
    outcome = L"当前合约已添加，请勿重复添加";
  else if (DBInsertOptional(row))
    outcome = L"添加自选成功";
  DBCommit();
  LoadFavourites();
  // Shown once the table is committed: the box's own message loop may run
  // other handlers that use the database.
  if (outcome != nullptr)
    ShowMessageBox(GetHwnd(), CConfiguration::GetInstance()->GetDescription(), outcome, MB_ICONWARNING);
}

void CMainDlg::OnDelFavourite(SOUI::EventArgs *event) {
  auto *remove = SOUI::sobj_cast<EventDelToChoice>(event);
  if (remove == nullptr) return;
  const COptionalRecord row = RowOf(*remove);
  if (HasToken()) {
    PostFavouriteRequest(OptionDel, row);
    return;
  }
  DBBegin();
  const bool removed = DBOptionalExists(row);
  if (removed) DBDeleteOptional(row);
  DBCommit();
  LoadFavourites();
  if (removed)
    ShowMessageBox(GetHwnd(), CConfiguration::GetInstance()->GetDescription(), L"移除自选成功", MB_ICONWARNING);
}

bool CMainDlg::OnQuoteListTab(SOUI::EventArgs *event) {
  auto *sender = SOUI::sobj_cast<SOUI::SWindow>(event->sender);
  if (sender == nullptr) return false;
  const SOUI::SStringW name = sender->GetName();
  if (name == L"rdo_custom") {
    SOUI::SMCListView *list = nullptr;
    auto *board = FindListAdapter<CContractsMcAdapter>(L"mclv_quotation", &list);
    if (board == nullptr) return true;
    board->Clear();
    board->notifyDataSetChanged();
    if (HasToken())
      QueryFavourites();
    else
      LoadFavourites();
  } else if (name == L"rdo_international") {
    ClickExchangeTabs();
  }
  if (ActiveQuoteView != nullptr) ActiveQuoteView->ShowView(SOUI::SQuoteView::kModeBoard);
  // As if btn_home were clicked, then the period reset through the main
  // window's own event map.
  SOUI::EventCmd home(FindChildByName(L"btn_home"));
  OnHome(&home);
  EventKPeriodReset reset(this);
  _HandleEvent(&reset);
  return true;
}

void CMainDlg::ClickExchangeTabs() {
  SOUI::SWindow *strip = FindChildByName(L"scr_exchange");
  SOUI::SWindow *first = strip != nullptr ? strip->GetWindow(SOUI::GSW_FIRSTCHILD) : nullptr;
  if (first == nullptr) return;
  // The tabs' commands fill the board with their exchange's contracts.
  bool anyChecked = false;
  for (SOUI::SWindow *tab = first; tab != nullptr; tab = tab->GetWindow(SOUI::GSW_NEXTSIBLING)) {
    if (!tab->IsChecked()) continue;
    anyChecked = true;
    tab->FireCommand();
  }
  if (anyChecked) return;
  first->SetCheck(TRUE);
  first->FireCommand();
}

void CMainDlg::FollowExchangeTabs() {
  SOUI::SWindow *strip = ActiveQuoteView != nullptr ? ActiveQuoteView->FindChildByName(L"scr_exchange") : nullptr;
  if (strip == nullptr) return;
  bool anyChecked = false;
  for (SOUI::SWindow *tab = strip->GetWindow(SOUI::GSW_FIRSTCHILD); tab != nullptr;
       tab = tab->GetWindow(SOUI::GSW_NEXTSIBLING)) {
    tab->GetEventSet()->subscribeEvent(SOUI::EventCmd::EventID, &CMainDlg::OnExchangeTabShown, this);
    anyChecked = anyChecked || tab->IsChecked();
  }
  // The quote view opened on its first exchange's board.
  SOUI::SWindow *favourites = FindChildByName(L"rdo_custom");
  if (anyChecked && (favourites == nullptr || !favourites->IsChecked())) CheckRadio(L"rdo_international");
}

bool CMainDlg::OnExchangeTabShown(SOUI::EventArgs *) {
  CheckRadio(L"rdo_international");
  return false;  // the quote view fills the board
}

void CMainDlg::OnFavouritesComplete(HttpResult *, const rapidjson::Value &body) {
  // A reply that comes after the user left the favourites tab is not shown.
  SOUI::SWindow *favourites = FindChildByName(L"rdo_custom");
  if (favourites != nullptr && !favourites->IsChecked()) return;
  SOUI::SMCListView *list = nullptr;
  auto *board = FindListAdapter<CContractsMcAdapter>(L"mclv_quotation", &list);
  if (board == nullptr) return;
  const auto entries = ReadFavouriteEntries(body);
  if (!entries) {
    // Without a list to replace it with, the table is kept.
    LOG(ERROR) << "favourites reply not taken: \"data\" is not an array";
    return;
  }
  board->Clear();
  const std::wstring account = CUserInfo::GetInstance()->GetAccount();
  DBBegin();
  DBDeleteAllOptional();
  for (const CFavouriteEntry &entry : *entries) {
    const CContract *contract =
        FindContract(entry.row.m_exchangeNo.c_str(), entry.row.m_commodityNo.c_str(), entry.contractNo);
    if (contract != nullptr) board->AddRow(BoardRow(*contract, entry.row.m_isMain != 0));
    DBInsertOptionalWithAccount(entry.row, account);
  }
  DBCommit();
  board->notifyDataSetChanged();
  SelectBoardContractInFavourites(list, board);
}

void CMainDlg::SelectBoardContractInFavourites(SOUI::SMCListView *list, CContractsMcAdapter *board) {
  auto *boards = FindChildByName2<SOUI::STabCtrl>(L"tab_ordertype");
  if (boards == nullptr) return;
  const int page = boards->GetCurSel();
  if (page < 0 || page >= static_cast<int>(std::size(kBoardContractEdits))) return;
  SOUI::SWindow *edit = FindChildByName(kBoardContractEdits[page]);
  if (edit == nullptr) return;
  const int row = board->IndexOfCode(edit->GetWindowText());
  list->SetSel(row, FALSE);
  // The list's own selection handling (the quote view's) runs as for a click.
  SOUI::EventLVSelChanged changed(list);
  changed.iOldSel = -1;
  changed.iNewSel = row;
  list->FireEvent(changed);
}
