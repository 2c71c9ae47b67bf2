// The trade pane's lists: their adapters, the six queries that refresh them
// and the four replies that fill them (today's fills and orders, the
// cancellable orders, the positions).
//
// The main window keeps the positions list and the two order lists with
// their adapters, and the position-detail adapter, for its whole life; the
// other ten adapters belong to their lists alone and are found again through
// them. A parser whose list is missing, or holds an adapter of another
// class, drops its reply.
#include "Utils/HttpEntity.h"
#include "Utils/HttpRequestId.h"
#include "Utils/HttpResult.h"
#include "Utils/HttpService.h"
#include "Utils/UserInfo.h"
#include "Window/Adapter/DealsMcAdapter.h"
#include "Window/Adapter/FundMcAdapter.h"
#include "Window/Adapter/HoldsMcAdapter.h"
#include "Window/Adapter/OrdersMcAdapter.h"
#include "Window/Adapter/PositionDetailAdapter.h"
#include "Window/Adapter/PositionList.h"
#include "Window/Adapter/SettlementAdapters.h"
#include "Window/Adapter/TjdAdapter.h"
#include "Window/MainDlg.h"
#include "Window/TradeListRows.h"
#include "controls/FSViewWnd.h"
#include "controls/KlViewWnd.h"

#include <rapidjson/document.h>
#include <soui/controls/SItemPanel.h>
#include <soui/controls/SListView.h>

namespace {

// The lists whose adapters the main window does not keep, in binding order.
struct ListAdapterRow {
  const wchar_t *list;
  CMcAdapterFrame *(*create)();
};

template <class Adapter>
CMcAdapterFrame *Create() {
  return new Adapter();
}

constexpr ListAdapterRow kListOwnedAdapters[] = {
    {L"mclv_tjd", Create<CTjdAdapter>},
    {L"mclv_deal", Create<CDealsMcAdapter>},
    {L"mclv_fund", Create<CFundMcAdapter>},
    {L"mclv_hisdeal", Create<CDealsMcAdapter>},
    {L"mclv_crj", Create<CFundMcAdapter>},
    {L"mclv_jsd_fund", Create<CFundMcAdapter>},
    {L"mclv_jsd_hisdeal", Create<CDealsMcAdapter>},
    {L"mclv_jsd_close", Create<CCloseDetailMcAdapter>},
    {L"mclv_jsd_hold", Create<CHoldDetailMcAdapter>},
    {L"mclv_jsd_holdcount", Create<CHoldCounterMcAdapter>},
};

// Posts request `requestId` with only the session token: empty without a
// session, which the REST service then sends without an authorisation.
void PostTokenQuery(int requestId, HWND target) {
  auto *entity = new CTemplateHttpEntity();
  entity->SetToken(CUserInfo::GetInstance()->GetToken());
  PostHttpRequest(requestId, target, entity);
}

}  // namespace

template <class Adapter>
Adapter *CMainDlg::BindNewAdapter(const wchar_t *listName, SOUI::SMCListView *&list, Adapter *adapter) {
  list = FindChildByName2<SOUI::SMCListView>(listName);
  if (list != nullptr) list->SetAdapter(adapter);
  return adapter;
}

void CMainDlg::SetupTradeLists() {
  // Set up again, the window lets go of the adapters it kept.
  ReleaseTradeLists();
  m_holdsAdapter = BindNewAdapter(L"mclv_hold", m_holdList, new CHoldsMcAdapter());
  if (m_holdList != nullptr) {
    m_holdList->GetEventSet()->addEvent(SOUI::EventOfPanel::EventID, nullptr);
    m_holdList->GetEventSet()->subscribeEvent(SOUI::EventLVSelChanged::EventID, &CMainDlg::OnHoldSelChanged, this);
  }
  SOUI::SMCListView *detailList = nullptr;
  m_holdDetailAdapter = BindNewAdapter(L"mclv_hold_detail", detailList, new CPositionDetailAdapter());
  m_ordersAdapter = BindNewAdapter(L"mclv_myorder", m_orderList, new COrdersMcAdapter(this));
  m_cancelAdapter = BindNewAdapter(L"mclv_mycancelorder", m_cancelList, new COrdersMcAdapter(this));
  for (SOUI::SMCListView *orders : {m_orderList, m_cancelList}) {
    if (orders == nullptr) continue;
    orders->GetEventSet()->subscribeEvent(SOUI::EventLVSelChanged::EventID, &CMainDlg::OnOrderListSelChanged, this);
    orders->GetEventSet()->subscribeEvent(SOUI::EventCtxMenu::EventID, &CMainDlg::OnOrderListMenu, this);
  }
  for (const ListAdapterRow &row : kListOwnedAdapters) {
    CMcAdapterFrame *adapter = row.create();
    if (auto *list = FindChildByName2<SOUI::SMCListView>(row.list)) list->SetAdapter(adapter);
    adapter->Release();
  }
}

void CMainDlg::ReleaseTradeLists() {
  for (CMcAdapterFrame *adapter : std::initializer_list<CMcAdapterFrame *>{
           m_holdsAdapter, m_holdDetailAdapter, m_ordersAdapter, m_cancelAdapter}) {
    if (adapter != nullptr) adapter->Release();
  }
  m_holdsAdapter = nullptr;
  m_holdDetailAdapter = nullptr;
  m_ordersAdapter = nullptr;
  m_cancelAdapter = nullptr;
}

void CMainDlg::QueryPositions() { PostTokenQuery(UserPosition, GetHwnd()); }
void CMainDlg::QueryTodayOrders() { PostTokenQuery(TodayOrder, GetHwnd()); }
void CMainDlg::QueryCancellableOrders() { PostTokenQuery(TodayCancel, GetHwnd()); }
void CMainDlg::QueryTodayFills() { PostTokenQuery(TodayFill, GetHwnd()); }
void CMainDlg::QueryFund() { PostTokenQuery(FundQuery, GetHwnd()); }
void CMainDlg::QueryConditionOrders() { PostTokenQuery(ConditionQry, GetHwnd()); }

void CMainDlg::OnTodayFillsComplete(HttpResult *, const rapidjson::Value &body) {
  auto *adapter = FindListAdapter<CDealsMcAdapter>(L"mclv_deal");
  if (adapter == nullptr) return;
  adapter->Clear();
  adapter->AddRows(ReadFillRows(body));
  adapter->notifyDataSetChanged();
}

void CMainDlg::FillOrderList(const wchar_t *listName, const rapidjson::Value &body) {
  auto *adapter = FindListAdapter<COrdersMcAdapter>(listName);
  if (adapter == nullptr) return;
  adapter->AddRow(ReadOrderRows(body));
  adapter->notifyDataSetChanged();
}

void CMainDlg::OnTodayOrdersComplete(HttpResult *, const rapidjson::Value &body) {
  FillOrderList(L"mclv_myorder", body);
}

void CMainDlg::OnCancellableOrdersComplete(HttpResult *, const rapidjson::Value &body) {
  FillOrderList(L"mclv_mycancelorder", body);
}

void CMainDlg::OnPositionsComplete(HttpResult *, const rapidjson::Value &positions) {
  LoadPositionsJson(positions);
  if (m_holdsAdapter != nullptr) {
    m_holdsAdapter->Rebuild();
    m_holdsAdapter->notifyDataSetChanged();
  }
  if (m_holdDetailAdapter != nullptr) {
    m_holdDetailAdapter->LoadJson(positions);
    m_holdDetailAdapter->notifyDataSetChanged();
  }
  QueryStopRulesOfPositions();
  UpdateBoardCloseQty();
  RedrawPositionLines();
}

void CMainDlg::QueryStopRulesOfPositions() {
  if (m_holdsAdapter == nullptr) return;
  const int rows = m_holdsAdapter->getCount();
  for (int i = 0; i < rows; ++i) {
    CPositionRecord row;
    m_holdsAdapter->GetRow(i, row);
    QueryStopRules(row.Key.ExchangeNo, row.Key.CommodityType, row.Key.CommodityNo, row.Key.ContractNo,
                   row.Key.MatchSide);
  }
}

void CMainDlg::QueryStopRules(const SOUI::SStringW &exchangeNo, int commodityType, const SOUI::SStringW &commodityNo,
                              const SOUI::SStringW &contractNo, int side, bool withTheRefresh) {
  auto *entity = new CPLHttpEntity();
  entity->SetToken(CUserInfo::GetInstance()->GetToken());
  entity->SetExchangeNo(exchangeNo);
  entity->SetCommodityType(commodityType);
  entity->SetCommodityNo(commodityNo);
  entity->SetContractNo(contractNo);
  entity->SetMatchSide(side);
  PostHttpRequest(StopWinLossQuery, GetHwnd(), entity);
  if (withTheRefresh || m_handlingRefreshReply) m_refreshAwaited.push_back(StopWinLossQuery);
}
