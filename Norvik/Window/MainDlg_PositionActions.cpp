// The position actions of the positions page: close all, quick close, quick
// reverse, quick lock and the stop-profit/stop-loss dialog, and the switch
// between the totals and detail pages.
//
// None of them asks for the order confirmation or checks the trade link's
// login: the back-end refuses what it cannot take. Each logs its start and
// end lines and one line per order (ActionLog), and hands every order to the
// follow manager right after posting it.
#include "Common/MarketModel.h"
#include "Utils/Configuration.h"
#include "Utils/Encoding.h"
#include "Utils/HttpEntity.h"
#include "Utils/HttpRequestId.h"
#include "Utils/HttpService.h"
#include "Utils/UserInfo.h"
#include "Window/ActionLog.h"
#include "Window/Adapter/ContractsMcAdapter.h"
#include "Window/Adapter/HoldsMcAdapter.h"
#include "Window/Adapter/PLPositionInfo.h"
#include "Window/MainDlg.h"
#include "Window/NMessageBox.h"
#include "Window/SetProfitAndLossDlg.h"

#include <soui/controls/SListView.h>
#include <soui/controls/STabCtrl.h>

namespace {

constexpr int kMarketOrder = '1';
constexpr int kOpen = 'O';
constexpr int kClose = 'C';

int OppositeSide(int side) { return side == 'B' ? 'S' : 'B'; }

// The order that closes, reverses or locks `row`: its contract, the
// opposite side and its quantity; the caller sets the rest.
COrderHttpEntity *NewOrderAgainst(const CPositionRecord &row) {
  auto *entity = new COrderHttpEntity();
  entity->SetToken(CUserInfo::GetInstance()->GetToken());
  entity->SetExchangeNo(row.Key.ExchangeNo.c_str());
  entity->SetCommodityType(row.Key.CommodityType);
  entity->SetCommodityNo(row.Key.CommodityNo.c_str());
  entity->SetContractNo(row.Key.ContractNo.c_str());
  entity->SetOrderSide(OppositeSide(row.Key.MatchSide));
  entity->SetOrderQty(row.PositionQty);
  return entity;
}

// The per-order line of a close: key, " 卖平 " or " 买平 ", hands, order type.
std::wstring CloseLine(const CPositionRecord &row) {
  SOUI::SStringW line;
  line.Format(L"%s%s%d手 订单类型:%c", ActionContractKey(row.Key.ExchangeNo, row.Key.CommodityType,
                                                          row.Key.CommodityNo, row.Key.ContractNo)
                                            .c_str(),
              row.Key.MatchSide == 'B' ? L" 卖平 " : L" 买平 ", row.PositionQty, kMarketOrder);
  return line.c_str();
}

// The per-order line of a reverse or lock: key, " 卖出 " or " 买入 ", hands,
// the average price.
std::wstring PricedLine(const CPositionRecord &row) {
  SOUI::SStringW line;
  line.Format(L"%s%s%d手 价格:%s", ActionContractKey(row.Key.ExchangeNo, row.Key.CommodityType,
                                                       row.Key.CommodityNo, row.Key.ContractNo)
                                         .c_str(),
              row.Key.MatchSide == 'B' ? L" 卖出 " : L" 买入 ", row.PositionQty,
              ActionPriceText(row.PositionPrice).c_str());
  return line.c_str();
}

}  // namespace

int ShowStopProfitLossDlg(HWND parent, CPLPositionInfo position) {
  CSetProfitAndLossDlg dialog;
  dialog.SetPosition(position);
  return static_cast<int>(dialog.DoModal(parent));
}

void CMainDlg::ShowActionMessage(const wchar_t *text) {
  ShowMessageBox(GetHwnd(), CConfiguration::GetInstance()->GetDescription(), text, MB_ICONWARNING);
}

bool CMainDlg::TakeSelectedPosition(const wchar_t *noPosition, const wchar_t *noSelection, CPositionRecord *row) {
  if (m_holdsAdapter == nullptr || m_holdsAdapter->getCount() == 0) {
    ShowActionMessage(noPosition);
    return false;
  }
  const int selected = m_holdList != nullptr ? m_holdList->GetSel() : -1;
  if (selected < 0 || selected >= m_holdsAdapter->getCount()) {
    ShowActionMessage(noSelection);
    return false;
  }
  m_holdsAdapter->GetRow(selected, *row);
  return true;
}

void CMainDlg::FollowCloseOf(const CPositionRecord &row, int effect) {
  FollowPlaceOrder(row.Key.ExchangeNo.c_str(), row.Key.CommodityNo.c_str(), row.Key.ContractNo.c_str(),
                   row.Key.CommodityType, kMarketOrder, OppositeSide(row.Key.MatchSide), 0, row.PositionQty, effect);
}

bool CMainDlg::OnCloseAll(SOUI::EventArgs *) {
  if (m_holdsAdapter == nullptr || m_holdsAdapter->getCount() == 0) {
    ShowActionMessage(L"当前没有持仓单子");
    return true;
  }
  if (ShowMessageBox(GetHwnd(), L"全部平仓确认", L"您确认要全部平仓吗？", MB_ICONWARNING) != 1) return true;
  ActionLog log(L"全部平仓操作", L"执行全部平仓操作");
  for (int i = 0; i < m_holdsAdapter->getCount(); ++i) {
    CPositionRecord row;
    m_holdsAdapter->GetRow(i, row);
    COrderHttpEntity *entity = NewOrderAgainst(row);
    entity->SetOrderType(kMarketOrder);
    entity->SetPositionEffect(kClose);
    PostHttpRequest(CloseAll, GetHwnd(), entity);
    log.Line(CloseLine(row));
    FollowCloseOf(row, kClose);
  }
  log.End();
  return true;
}

bool CMainDlg::OnQuickClose(SOUI::EventArgs *) {
  CPositionRecord row;
  if (!TakeSelectedPosition(L"当前没有持仓单子", L"请选择一笔订单", &row)) return true;
  ActionLog log(L"快捷平仓操作", L"执行快捷平仓操作");
  COrderHttpEntity *entity = NewOrderAgainst(row);
  entity->SetOrderType(kMarketOrder);
  entity->SetPositionEffect(kClose);
  PostHttpRequest(QuickClose, GetHwnd(), entity);
  log.Line(CloseLine(row));
  log.End();
  FollowCloseOf(row, kClose);
  return true;
}

bool CMainDlg::OnQuickReverse(SOUI::EventArgs *) {
  CPositionRecord row;
  if (!TakeSelectedPosition(L"当前没有持仓单子", L"请选择一笔订单", &row)) return true;
  ActionLog log(L"快捷反手操作", nullptr);
  COrderHttpEntity *entity = NewOrderAgainst(row);
  entity->SetOrderPrice(row.PositionPrice);
  PostHttpRequest(OrderReverse, GetHwnd(), entity);
  log.Line(PricedLine(row));
  log.End();
  FollowReverseOrder(row.Key.ExchangeNo.c_str(), row.Key.CommodityNo.c_str(), row.Key.ContractNo.c_str(),
                     row.Key.CommodityType, row.Key.MatchSide, row.PositionQty);
  return true;
}

bool CMainDlg::OnQuickLock(SOUI::EventArgs *) {
  CPositionRecord row;
  if (!TakeSelectedPosition(L"当前没有可锁仓单子", L"请选择一笔订单", &row)) return true;
  ActionLog log(L"快捷锁仓操作", L"执行快捷锁仓操作");
  COrderHttpEntity *entity = NewOrderAgainst(row);
  entity->SetOrderPrice(row.PositionPrice);
  PostHttpRequest(OrderLock, GetHwnd(), entity);
  log.Line(PricedLine(row));
  log.End();
  // The followers lock by opening the opposite side at the market.
  FollowCloseOf(row, kOpen);
  return true;
}

bool CMainDlg::OnStopProfitLoss(SOUI::EventArgs *) {
  CPositionRecord row;
  if (!TakeSelectedPosition(L"当前没有可设置止盈止损单子", L"请选择您要设置止盈止损的持仓", &row)) return true;
  auto *board = FindListAdapter<CContractsMcAdapter>(L"mclv_quotation");
  CContractInfo listed;
  if (board == nullptr || !board->FindByCode(row.Key.ContractCode, listed)) return true;
  CContract *contract = FindContractOf(listed);
  CExchangeNode *exchange = FindExchange(listed.m_commodity.m_exchange.m_exchangeNo);
  CCommodityNode *commodity = exchange != nullptr ? exchange->FindCommodity(listed.m_commodity.m_commodityNo) : nullptr;
  // The quote board lists only contracts of the market tree.
  if (contract == nullptr || commodity == nullptr) return true;

  CPLPositionInfo position;
  position.ContractName = row.Key.ContractName;
  position.ContractCode = row.Key.ContractCode;
  position.Side = row.Key.MatchSide;
  position.Quantity = row.PositionQty;
  position.Closable = row.AvailableQty;
  position.LatestPrice = contract->m_snapshot.qlastprice();
  position.ExchangeNo = row.Key.ExchangeNo;
  position.CommodityType = row.Key.CommodityType;
  position.CommodityNo = row.Key.CommodityNo;
  position.ContractNo = row.Key.ContractNo;
  position.TickSize = commodity->m_info.m_tickSize;
  ShowStopProfitLossDlg(GetHwnd(), position);
  // The rules may have changed, whatever the dialog's result.
  QueryStopRules(row.Key.ExchangeNo, row.Key.CommodityType, row.Key.CommodityNo, row.Key.ContractNo,
                 row.Key.MatchSide);
  return true;
}

bool CMainDlg::OnHoldAll(SOUI::EventArgs *) {
  SelectTabPage(L"tab_hold", 0);
  return true;
}

bool CMainDlg::OnHoldDetail(SOUI::EventArgs *) {
  SelectTabPage(L"tab_hold", 1);
  return true;
}
