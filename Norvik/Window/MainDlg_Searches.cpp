// The query page's searches: funds over a span, past fills, the settlement
// sheet and cash in and out. Each search button posts its request(s) with
// the two date pickers' texts as they stand (an end before the start is
// sent as it is); each reply empties its result list and fills it again,
// so a reply without usable data leaves the list empty. A result list that
// is missing, or holds an adapter of another class, makes its reply change
// nothing.
#include "Utils/Configuration.h"
#include "Utils/HttpEntity.h"
#include "Utils/HttpRequestId.h"
#include "Utils/HttpResult.h"
#include "Utils/HttpService.h"
#include "Utils/UserInfo.h"
#include "Window/Adapter/DealsMcAdapter.h"
#include "Window/Adapter/FundMcAdapter.h"
#include "Window/Adapter/SettlementAdapters.h"
#include "Window/MainDlg.h"
#include "Window/NMessageBox.h"
#include "Window/SearchReplyRows.h"

#include <rapidjson/document.h>
#include <soui/controls/STabCtrl.h>

namespace {

// Message-box icon of the empty-span notice.
constexpr int kInformationIcon = 0x40;

}  // namespace

bool CMainDlg::OnSearchTabChanged(SOUI::EventArgs *event) {
  auto *changed = SOUI::sobj_cast<SOUI::EventTabSelChanged>(event);
  if (changed == nullptr) return false;
  if (auto *results = FindChildByName2<SOUI::STabCtrl>(L"tab_search_list"))
    results->SetCurSel(static_cast<int>(changed->uNewSel));
  return true;
}

bool CMainDlg::PostSearch(const wchar_t *beginPicker, const wchar_t *endPicker,
                          std::initializer_list<int> requestIds) {
  SOUI::SWindow *begin = FindChildByName(beginPicker);
  SOUI::SWindow *end = FindChildByName(endPicker);
  if (begin == nullptr || end == nullptr) return false;
  const SOUI::SStringW beginText = begin->GetWindowText();
  const SOUI::SStringW endText = end->GetWindowText();
  for (int requestId : requestIds) {
    auto *search = new CTemplateHttpEntity();
    search->SetToken(CUserInfo::GetInstance()->GetToken());
    search->SetParam1(beginText);
    search->SetParam2(endText);
    PostHttpRequest(requestId, GetHwnd(), search);
  }
  return true;
}

bool CMainDlg::OnSearchHistoryFund(SOUI::EventArgs *) {
  return PostSearch(L"date_search_fund_begin", L"date_search_fund_end", {FundStatement});
}

bool CMainDlg::OnSearchHistoryFills(SOUI::EventArgs *) {
  return PostSearch(L"date_search_deal_start", L"date_search_deal_end", {HistoryFill});
}

bool CMainDlg::OnSearchCashFlow(SOUI::EventArgs *) {
  return PostSearch(L"date_search_crj_start", L"date_search_crj_end", {CashQuery});
}

bool CMainDlg::OnSearchSettlement(SOUI::EventArgs *) {
  SOUI::SWindow *begin = FindChildByName(L"date_search_settle_begin");
  SOUI::SWindow *end = FindChildByName(L"date_search_settle_end");
  if (begin == nullptr || end == nullptr) return false;
  // The sheet's header names the account and the span before any reply.
  const CUserInfo *user = CUserInfo::GetInstance();
  if (SOUI::SWindow *account = FindChildByName(L"txt_jsd_account")) account->SetWindowText(user->GetAccount());
  if (SOUI::SWindow *name = FindChildByName(L"txt_jsd_name"))
    name->SetWindowText(user->GetNick()[0] != L'\0' ? user->GetNick() : user->GetAccount());
  if (SOUI::SWindow *span = FindChildByName(L"txt_jsd_date"))
    span->SetWindowText(begin->GetWindowText() + L"-" + end->GetWindowText());
  return PostSearch(L"date_search_settle_begin", L"date_search_settle_end",
                    {SettleFundStatement, SettleHistoryFill, HistoryClose, HistoryPosition});
}

void CMainDlg::FillFundStatement(const wchar_t *listName, const rapidjson::Value &body, bool tellWhenEmpty) {
  auto *adapter = FindListAdapter<CFundMcAdapter>(listName);
  if (adapter == nullptr) return;
  adapter->Clear();
  const std::optional<CFundRow> row = ReadFundStatement(body);
  if (row) adapter->AddRow(*row);
  adapter->notifyDataSetChanged();
  if (row && tellWhenEmpty && IsEmptyFundStatement(*row))
    ShowMessageBox(GetHwnd(), CConfiguration::GetInstance()->GetDescription(), L"所选时间段无有效数据",
                   kInformationIcon);
}

void CMainDlg::OnHistoryFundComplete(HttpResult *, const rapidjson::Value &body) {
  FillFundStatement(L"mclv_fund", body, true);
}

void CMainDlg::OnSettleFundComplete(HttpResult *, const rapidjson::Value &body) {
  FillFundStatement(L"mclv_jsd_fund", body, false);
}

void CMainDlg::OnCashFlowComplete(HttpResult *, const rapidjson::Value &body) {
  auto *adapter = FindListAdapter<CFundMcAdapter>(L"mclv_crj");
  if (adapter == nullptr) return;
  adapter->Clear();
  for (CFundRow &row : ReadCashFlowRows(body)) adapter->AddRow(std::move(row));
  adapter->notifyDataSetChanged();
}

void CMainDlg::FillHistoryFills(const wchar_t *listName, const rapidjson::Value &body) {
  auto *adapter = FindListAdapter<CDealsMcAdapter>(listName);
  if (adapter == nullptr) return;
  adapter->Clear();
  adapter->AddRows(ReadHistoryFillRows(body));
  adapter->notifyDataSetChanged();
}

void CMainDlg::OnHistoryFillsComplete(HttpResult *, const rapidjson::Value &body) {
  FillHistoryFills(L"mclv_hisdeal", body);
}

void CMainDlg::OnSettleFillsComplete(HttpResult *, const rapidjson::Value &body) {
  FillHistoryFills(L"mclv_jsd_hisdeal", body);
}

void CMainDlg::OnSettleClosesComplete(HttpResult *, const rapidjson::Value &body) {
  auto *adapter = FindListAdapter<CCloseDetailMcAdapter>(L"mclv_jsd_close");
  if (adapter == nullptr) return;
  adapter->Clear();
  for (CCloseDetailRow &row : ReadCloseDetailRows(body)) adapter->AddRow(std::move(row));
  adapter->notifyDataSetChanged();
}

void CMainDlg::OnSettleHoldsComplete(HttpResult *, const rapidjson::Value &body) {
  auto *detail = FindListAdapter<CHoldDetailMcAdapter>(L"mclv_jsd_hold");
  if (detail == nullptr) return;
  detail->Clear();
  // Without its list the summary is skipped; the detail is filled all the same.
  auto *summary = FindListAdapter<CHoldCounterMcAdapter>(L"mclv_jsd_holdcount");
  if (summary != nullptr) summary->Clear();
  for (CHoldDetailRow &row : ReadHoldDetailRows(body)) {
    if (summary != nullptr) summary->AddOrMerge(row);
    detail->AddRow(std::move(row));
  }
  detail->notifyDataSetChanged();
  if (summary != nullptr) summary->notifyDataSetChanged();
}
