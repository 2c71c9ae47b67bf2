// The order actions of the orders page: cancel all, cancel one order (its
// button or a double click on its row), and the switch between the
// all-orders and cancellable-orders pages. Each cancellation is posted,
// logged (ActionLog) and handed to the follow manager.
#include "Common/AppEvents.h"
#include "Utils/Configuration.h"
#include "Utils/HttpEntity.h"
#include "Utils/HttpRequestId.h"
#include "Utils/HttpService.h"
#include "Utils/UserInfo.h"
#include "Window/ActionLog.h"
#include "Window/Adapter/OrdersMcAdapter.h"
#include "Window/MainDlg.h"
#include "Window/NMessageBox.h"
#include "Window/OrderPushTip.h"

#include <soui/controls/SButtonCtrls.h>
#include <soui/controls/SListView.h>
#include <soui/controls/STabCtrl.h>

#include <cwchar>

namespace {

// The tab page that holds `widget`, or null.
SOUI::SWindow *PageOf(SOUI::SWindow *widget) {
  // The walk starts at the widget itself and goes up, so with nested tab controls the innermost
  // page wins, and a null widget yields null.
  for (SOUI::SWindow *up = widget; up != nullptr; up = up->GetParent()) {
    if (SOUI::sobj_cast<SOUI::STabPage>(up) != nullptr) return up;
  }
  return nullptr;
}

// Builds the request body for both cancel paths: the login token, and the order's id as the first
// parameter. The callers pass the result straight on to PostHttpRequest and do not delete it.
CTemplateHttpEntity *NewCancelOf(const COrderRow &order) {
  auto *entity = new CTemplateHttpEntity();
  entity->SetToken(CUserInfo::GetInstance()->GetToken());
  entity->SetParam1(order.OrderId.c_str());
  return entity;
}

}  // namespace

// The follow manager gets the order's contract, type, side, price, quantity and effect, but not
// its OrderId.
void CMainDlg::FollowCancelOf(const COrderRow &order) {
  FollowCancelOrder(order.ExchangeNo.c_str(), order.CommodityNo.c_str(), order.ContractNo.c_str(),
                    order.CommodityType, order.OrderType, order.OrderSide, order.OrderPrice, order.OrderQty,
                    order.PositionEffect);
}

bool CMainDlg::OnCancelAll(SOUI::EventArgs *) {
  // The cancellable list, whichever page's button was pressed.
  auto *orders = FindListAdapter<COrdersMcAdapter>(L"mclv_mycancelorder");
  if (orders == nullptr) return true;
  if (ShowMessageBox(GetHwnd(), CConfiguration::GetInstance()->GetDescription(), L"确认要撤销所有的订单吗？",
                     MB_ICONWARNING) != 1)
    return true;
  ActionLog log(L"全部撤单操作", L"执行全部撤单操作");
  // A row that cannot be read is skipped, and the rest are still cancelled. Each order gets its
  // own request, so three readable rows post three.
  for (int i = 0; i < orders->getCount(); ++i) {
    COrderRow order;
    if (!orders->GetRow(i, order)) continue;
    CTemplateHttpEntity *entity = NewCancelOf(order);
    // The id is read before posting, because the entity is not touched again once PostHttpRequest
    // has it.
    const int serial = entity->GetId();
    PostHttpRequest(CancelAll, GetHwnd(), entity);
    log.Line(L"HTTP请求id:" + std::to_wstring(serial));
    log.PeerLine(L"OrderId:", order.OrderId.c_str());
    FollowCancelOf(order);
  }
  log.End();
  return true;
}

// Works from the pressed button: its tab page is searched for the list, and the list's selected
// row gives the order. The row must be in a cancellable state before the user is asked to confirm.
bool CMainDlg::OnCancelOrder(SOUI::EventArgs *event) {
  ActionLog log(L"撤单操作", L"执行撤单操作");
  auto *button = dynamic_cast<SOUI::SWindow *>(event->sender);
  SOUI::SWindow *page = button != nullptr ? PageOf(button) : nullptr;
  if (page == nullptr) return true;
  // The button's name picks the list: btn_all_cancelorder reads mclv_myorder, while a null or
  // different name reads mclv_mycancelorder.
  const bool allOrders = event->nameFrom != nullptr && std::wcscmp(event->nameFrom, L"btn_all_cancelorder") == 0;
  auto *list = page->FindChildByName2<SOUI::SMCListView>(allOrders ? L"mclv_myorder" : L"mclv_mycancelorder");
  if (list == nullptr) return true;
  const int selected = list->GetSel();
  if (selected < 0) {
    ShowActionMessage(L"请选择一笔可撤订单");
    return true;
  }
  auto *orders = dynamic_cast<COrdersMcAdapter *>(list->GetMcAdapter());
  if (orders == nullptr) return true;
  COrderRow order;
  if (!orders->GetRow(selected, order)) {
    ShowActionMessage(L"未找到该笔订单");
    return true;
  }
  if (!IsCancellableState(order.OrderState)) {
    ShowActionMessage(L"当前订单不可撤");
    log.End();
    return true;
  }
  SOUI::SStringW question;
  question.Format(L"确认要撤销%s的订单吗？", order.OrderId.c_str());
  // Only a confirmation cancels: a box closed any other way does not.
  if (ShowMessageBox(GetHwnd(), CConfiguration::GetInstance()->GetDescription(), question, MB_ICONWARNING) != 1)
    return true;
  PostHttpRequest(OrderCancel, GetHwnd(), NewCancelOf(order));
  log.PeerLine(L"OrderId:", order.OrderId.c_str());
  FollowCancelOf(order);
  log.End();
  return true;
}

// Cancels nothing itself: it fires the command of the cancel button beside the list, so a double
// click takes the same route as a press. The all-orders button is looked up first, then the
// cancellable page's.
void CMainDlg::OnOrderDbClick(SOUI::EventArgs *event) {
  auto *list = dynamic_cast<SOUI::SWindow *>(event->sender);
  SOUI::SWindow *parent = list != nullptr ? list->GetParent() : nullptr;
  if (parent == nullptr) return;
  SOUI::SWindow *cancel = parent->FindChildByName(L"btn_all_cancelorder");
  if (cancel == nullptr) cancel = parent->FindChildByName(L"btn_cancel_cancelorder");
  if (cancel != nullptr) cancel->FireCommand();
}

bool CMainDlg::OnOrderFilterRadio(SOUI::EventArgs *event) {
  auto *radio = dynamic_cast<SOUI::SWindow *>(event->sender);
  // A radio that is not checked is ignored, so only the one now selected switches the page.
  if (radio == nullptr || !radio->IsChecked() || radio->GetParent() == nullptr) return true;
  for (SOUI::SWindow *child = radio->GetParent()->GetWindow(SOUI::GSW_FIRSTCHILD); child != nullptr;
       child = child->GetWindow(SOUI::GSW_NEXTSIBLING)) {
    if (auto *tabs = SOUI::sobj_cast<SOUI::STabCtrl>(child)) {
      // The radio's user data is the page index, so 1 shows the second page. Only the first tab
      // control among the radio's siblings is switched.
      tabs->SetCurSel(static_cast<int>(radio->GetUserData()));
      return true;
    }
  }
  return true;
}
