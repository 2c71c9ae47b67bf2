// The trade and quote sessions' pushes, as the notify centre delivers them
// on the UI thread: the two link indicators of the tool bar, live quotes,
// bars and ticks into the market model, and the account's order, position,
// floating-profit and fund pushes into the lists, the bars and the tips.
//
// Every handler works on a copy of the event's payload: a modal box opened
// further down runs a nested loop in which the event may be released.
#include "Common/AppEvents.h"
#include "Common/MarketModel.h"
#include "Utils/Configuration.h"
#include "Utils/DrawOrderManager.h"
#include "Utils/Encoding.h"
#include "Utils/HttpEntity.h"
#include "Utils/HttpRequestId.h"
#include "Utils/HttpService.h"
#include "Utils/UserInfo.h"
#include "Window/Adapter/HoldsMcAdapter.h"
#include "Window/Adapter/OrdersMcAdapter.h"
#include "Window/Adapter/PositionDetailAdapter.h"
#include "Window/ContOperate/OrderTipsDlg.h"
#include "Window/MainDlg.h"
#include "Window/NMessageBox.h"
#include "Window/OrderPushTip.h"

#include <soui/controls/SButtonCtrls.h>

namespace {

// Message-box icon of the link messages.

// Logout kinds of the trade session.
enum LogoutKind { kLogoutUniversal = 0, kLogoutInitiative = 1, kLogoutPassive = 2 };

// The contract a pushed quote, bar or tick names; null for one the market
// tree does not hold. The commodity type takes no part.
CContract *PushedContract(const std::string &exchangeNo, const std::string &commodityNo,
                          const std::string &contractNo) {
  return FindContract(SOUI::SStringW(Utf8ToWide(exchangeNo)), SOUI::SStringW(Utf8ToWide(commodityNo)),
                      SOUI::SStringW(Utf8ToWide(contractNo)));
}

}  // namespace

void CMainDlg::SetLinkState(const wchar_t *indicator, int icon, const wchar_t *tip) {
  if (auto *image = FindChildByName2<SOUI::SImageWnd>(indicator)) {
    image->SetIcon(icon);
    image->SetToolTipText(tip);
  }
}

void CMainDlg::SetLinkTip(const wchar_t *indicator, const wchar_t *tip) {
  if (SOUI::SWindow *image = FindChildByName(indicator)) image->SetToolTipText(tip);
}

void CMainDlg::ClickButton(const wchar_t *name) {
  if (SOUI::SWindow *button = FindChildByName(name)) button->FireCommand();
}

// ---- quote link

void CMainDlg::OnQuoteConnected() { SetLinkState(L"img_quote", 2, L"行情已连接"); }

void CMainDlg::OnQuoteDisconnected() { SetLinkState(L"img_quote", 0, L"行情已断开"); }

void CMainDlg::OnQuoteDelay(SOUI::EventArgs *event) {
  if (auto *delay = SOUI::sobj_cast<EventQuoteDelay>(event)) SetLinkTip(L"img_quote", SOUI::SStringW(delay->m_text));
}

void CMainDlg::OnQuote(SOUI::EventArgs *event) {
  auto *pushed = SOUI::sobj_cast<EventQuote>(event);
  if (pushed == nullptr) return;
  const quote::StkDataRq &snapshot = pushed->m_quote;
  const quote::CommodityInfo &commodity = snapshot.contract().commodity();
  if (CContract *contract =
          PushedContract(commodity.exchangeno(), commodity.commodityno(), snapshot.contract().contractno1()))
    contract->NotifyQuote(snapshot);
  // Draw orders may watch a contract no view shows.
  const std::vector<DrawOrderRefusal> refused = DrawOrderManager::GetInstance()->OnQuote(snapshot);
  if (!refused.empty()) RemoveRefusedDrawOrders(refused);
}

void CMainDlg::OnQuoteKline(SOUI::EventArgs *event) {
  auto *pushed = SOUI::sobj_cast<EventQuoteKline>(event);
  if (pushed == nullptr) return;
  const KlinePush bar = pushed->m_kline;
  if (CContract *contract = FindContract(bar.m_exchangeNo, bar.m_commodityNo, bar.m_contractNo))
    contract->NotifyKline(bar);
}

void CMainDlg::OnQuoteDetail(SOUI::EventArgs *event) {
  auto *pushed = SOUI::sobj_cast<EventQuoteDetail>(event);
  if (pushed == nullptr) return;
  const quote::QuoteFilledData tick = pushed->m_detail;
  if (CContract *contract = PushedContract(tick.exchangeno(), tick.commodityno(), tick.contractno()))
    contract->NotifyDetail(tick);
}

// ---- trade link (subscribed by the trade login)

bool CMainDlg::OnTradeFrontConnected(SOUI::EventArgs *) {
  // The session authenticates with the user's token on every connection.
  SetLinkState(L"img_user", 1, L"用户正在认证中...");
  return true;
}

bool CMainDlg::OnTradeFrontDisconnected(SOUI::EventArgs *) {
  SetLinkState(L"img_user", 0, L"交易已断开，正在努力重连中...");
  return true;
}

bool CMainDlg::OnTradeLoginResult(SOUI::EventArgs *event) {
  auto *login = SOUI::sobj_cast<EventLogin>(event);
  if (login == nullptr) return true;
  if (login->m_success) {
    ClickButton(L"btn_refresh_jy");
    SetLinkState(L"img_user", 2, L"交易已连接");
    return true;
  }
  SetLinkState(L"img_user", 1, L"交易认证失败");
  ShowMessageBox(GetHwnd(), CConfiguration::GetInstance()->GetDescription(), L"与服务器认证失败,请重新登录",
                 MB_ICONWARNING);
  RestartProgram();
  return true;
}

void CMainDlg::OnTradeDelay(SOUI::EventArgs *event) {
  if (auto *delay = SOUI::sobj_cast<EventDelay>(event)) SetLinkTip(L"img_user", SOUI::SStringW(delay->m_text));
}

// ---- account pushes

void CMainDlg::OnLogout(SOUI::EventArgs *event) {
  auto *logout = SOUI::sobj_cast<EventLogout>(event);
  if (logout == nullptr) return;
  const int kind = logout->m_logoutType;
  const SOUI::SStringW text = logout->m_message;
  if (logout->m_failed) {
    // The server refused the logout or sent what cannot be read: the
    // program goes on. After 关闭交易 the session has let the link go all
    // the same.
    if (CUserInfo::GetInstance()->GetLoginState() == 0) SetLinkState(L"img_user", 1, L"交易已退出");
    SOUI::SStringW shown = L"退出交易失败";
    if (!text.IsEmpty()) {
      shown += L":";
      shown += text;
    }
    ShowMessageBox(GetHwnd(), CConfiguration::GetInstance()->GetDescription(), shown, MB_ICONWARNING);
  } else if (kind == kLogoutPassive) {
    ShowMessageBox(GetHwnd(), L"登出提示", text, MB_ICONWARNING);
    RestartProgram();
  } else if (kind == kLogoutInitiative) {
    SetLinkState(L"img_user", 1, L"交易已退出");
  } else {
    // The program ends with its main window.
    DestroyWindow();
  }
}

void CMainDlg::OnFundUpdate() {
  // The session wrote the figures into CUserInfo before it fired the event.
  UpdateFundStatus();
  UpdateBoardMarginFee();
}

void CMainDlg::OnTradeUpdate() { ClickButton(L"btn_playvoice"); }

void CMainDlg::OnOrderUpdate(SOUI::EventArgs *event) {
  auto *pushed = SOUI::sobj_cast<EventOrderUpdate>(event);
  if (pushed == nullptr) return;
  const OrderPush order = pushed->m_order;
  const COrderTip tip = OrderTipOf(order);
  if (auto *today = FindListAdapter<COrdersMcAdapter>(L"mclv_myorder")) today->UpsertOrder(OrderRowOf(order));
  if (auto *cancellable = FindListAdapter<COrdersMcAdapter>(L"mclv_mycancelorder")) {
    if (IsCancellableState(order.OrderState))
      cancellable->UpsertOrder(OrderRowOf(order));
    else
      cancellable->RemoveByOrderId(order.OrderId);
  }
  COrderTipsDlg::GetInstance()->AddTip(tip);
}

void CMainDlg::OnPositionUpdate(SOUI::EventArgs *event) {
  auto *pushed = SOUI::sobj_cast<EventPositionUpdate>(event);
  if (pushed == nullptr) return;
  const PositionPush position = pushed->m_position;
  if (m_holdsAdapter != nullptr) {
    m_holdsAdapter->OnPositionUpdate(position);
    m_holdsAdapter->Rebuild();
    m_holdsAdapter->notifyDataSetChanged();
  }
  if (m_holdDetailAdapter != nullptr) {
    m_holdDetailAdapter->OnPositionUpdate(position);
    m_holdDetailAdapter->notifyDataSetChanged();
  }
  UpdateBoardCloseQty();
  RedrawPositionLines();
  // Asked by the lists, not the trader: with the back-end down, one box
  // for this and the refresh a reconnect starts.
  QueryStopRules(position.ExchangeNo, position.CommodityType, position.CommodityNo, position.ContractNo, position.Side,
                 /*withTheRefresh=*/true);
}

void CMainDlg::OnPositionFloat(SOUI::EventArgs *event) {
  auto *pushed = SOUI::sobj_cast<EventPositionFloat>(event);
  if (pushed == nullptr) return;
  const PositionFloat profit = pushed->m_positionFloat;
  if (m_holdsAdapter != nullptr) {
    m_holdsAdapter->OnPositionFloat(profit);
    m_holdsAdapter->notifyDataSetChanged();
  }
  if (m_holdDetailAdapter != nullptr) {
    m_holdDetailAdapter->OnPositionFloat(profit);
    m_holdDetailAdapter->notifyDataSetChanged();
  }
  // The position lines show the list's figure.
  RedrawPositionLines();
}
