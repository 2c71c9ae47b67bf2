// The draw-line order commands: the six events of the charts' draw-order
// overlays. The overlay stores nothing; these handlers ask the user where
// needed, write the account's DRAW_ORDER rows, keep the draw-order manager's
// list in step with them, have the overlays reload their lines and log each
// operation.
#include "Common/AppEvents.h"
#include "Common/MarketModel.h"
#include "Utils/DBManager.h"
#include "Utils/DrawOrderHands.h"
#include "Utils/DrawOrderManager.h"
#include "Utils/Encoding.h"
#include "Utils/SysUtils.h"
#include "Utils/UserInfo.h"
#include "Window/Adapter/PositionList.h"
#include "Window/DrawOrderAttDlg.h"
#include "Window/DrawOrderDlg.h"
#include "Window/MainDlg.h"
#include "Window/NMessageBox.h"
#include "controls/DrawingOverlay.h"

#include <glog/logging.h>
#include <soui/STrace.h>

#include <sstream>
#include <string>

namespace {

constexpr wchar_t kTitle[] = L"画线下单";
constexpr wchar_t kNoPosition[] = L"指定合约没有持仓，不能平仓";
// The manager follows the table: a change whose row was not written is not
// made in memory either, so what the user sees is what the next login arms.
constexpr wchar_t kNotStored[] = L"画线下单保存失败";
constexpr wchar_t kStarRule[] = L"**************************************";

// The draw orders belong to the logged-in user's whole id.
int64_t AccountId() { return CUserInfo::GetInstance()->GetUserId(); }

double LastPrice(const CContract &contract) { return contract.m_snapshot.qlastprice(); }

// The line's price at the nearest whole tick, where the mouse rarely lands
// and where the order it sends must be, and whether the order fires at or
// above it (1) or at or below it (0) from the last price.
void PlaceLine(const CContract &contract, double price, CDrawOrderRecord &record) {
  record.m_price = RoundToTick(price, contract.m_info.m_commodity.m_tickSize);
  record.m_direction = record.m_price >= LastPrice(contract) ? 1 : 0;
}

// "当 最新价>=3500.4 时以 画线价 买开2手", answered 1 when confirmed.
int Confirm(HWND owner, const CContract &contract, const CDrawOrderRecord &record) {
  SOUI::SStringW price;
  price.Format(OrderPriceFormat(contract.m_info.m_commodity.m_tickSize).c_str(), record.m_price);
  SOUI::SStringW hands;
  hands.Format(L"%d手", record.m_hands);
  std::wstring text = L"当 最新价";
  text += DrawOrderComparisonText(record.m_direction);
  text += price.c_str();
  text += L" 时以 ";
  // The question writes a space after the method's text, the log does not.
  const wchar_t *method = DrawOrderMethodText(record.m_method);
  if (*method != L'\0') text += std::wstring(method) + L" ";
  text += DrawOrderTypeText(record.m_type);
  text += hands.c_str();
  return ShowMessageBox(owner, kTitle, text.c_str(), MB_ICONWARNING);
}

void LogLine(const std::wstring &line) { LOG(INFO) << WideToAnsi(line); }

void LogStart(const wchar_t *operation) { LogLine(std::wstring(operation) + L"开始" + kStarRule); }
void LogEnd(const wchar_t *operation) { LogLine(std::wstring(operation) + L"结束" + kStarRule); }
void LogAccountAndContract(const std::wstring &contractKey) {
  LogLine(std::wstring(L"操作账号:") + CUserInfo::GetInstance()->GetAccount());
  LogLine(L"合约:" + contractKey);
}

// The six lines of an operation on one order; the price as the standard
// stream prints a double.
void LogOperation(const wchar_t *operation, const CDrawOrderRecord &record) {
  LogStart(operation);
  LogAccountAndContract(record.m_contractKey);
  std::ostringstream price;
  price << record.m_price;
  LOG(INFO) << WideToAnsi(std::wstring(L"当最新价") + DrawOrderComparisonText(record.m_direction)) << price.str()
            << WideToAnsi(std::wstring(L"时 以") + DrawOrderMethodText(record.m_method));
  LOG(INFO) << WideToAnsi(DrawOrderTypeText(record.m_type)) << record.m_hands << WideToAnsi(L"手");
  LogEnd(operation);
}

// The stored row of `id`; a default record with that id when there is none.
CDrawOrderRecord StoredOrder(int64_t id) {
  CDrawOrderRecord record;
  record.m_id = id;
  DBSelectDrawOrder(record);
  return record;
}

void ReloadSender(SOUI::EventArgs *event) {
  if (auto *overlay = dynamic_cast<IDrawingOverlay *>(event->sender)) overlay->LoadDrawings();
}

}  // namespace

bool CMainDlg::OnDrawOrderCreate(SOUI::EventArgs *event) {
  auto *placed = SOUI::sobj_cast<EventDrawOrder>(event);
  if (placed == nullptr) return false;
  SOUI::STraceW(L"画线下单:%s %.10f", placed->m_contractKey.c_str(), placed->m_price);
  CContract *contract = FindContractOfKey(placed->m_contractKey.c_str());
  if (contract == nullptr) return false;
  if (const wchar_t *refusal = DrawOrderHandsRefusal(placed->m_hands)) {
    ShowMessageBox(GetHwnd(), kTitle, refusal, MB_ICONWARNING);
    return true;
  }
  CDrawOrderRecord record;
  record.m_contractKey = placed->m_contractKey.c_str();
  record.m_hands = placed->m_hands;
  record.m_type = placed->m_orderType;
  record.m_method = placed->m_priceMethod;
  PlaceLine(*contract, placed->m_price, record);
  if (Confirm(GetHwnd(), *contract, record) != 1) return true;
  // An order whose row was not written would fire without the user ever
  // seeing it again: only a stored order goes to the manager.
  if (!DBInsertDrawOrder(AccountId(), record)) {
    ShowMessageBox(GetHwnd(), kTitle, kNotStored, MB_ICONWARNING);
    return true;
  }
  DrawOrderManager::GetInstance()->AddOrder(record);
  ReloadSender(event);
  DrawOrderManager::GetInstance()->NotifyAll();
  LogOperation(L"画线下单操作", record);
  return true;
}

bool CMainDlg::OnDrawOrderUpdate(SOUI::EventArgs *event) {
  auto *moved = SOUI::sobj_cast<EventDrawOrderUpdate>(event);
  if (moved == nullptr) return false;
  CDrawOrderRecord record = StoredOrder(moved->m_drawOrderId);
  CContract *contract = FindContractOfKey(record.m_contractKey);
  if (contract == nullptr) return false;
  PlaceLine(*contract, moved->m_price, record);
  if (Confirm(GetHwnd(), *contract, record) == 1) {
    if (DBUpdateDrawOrder(record)) {
      DrawOrderManager::GetInstance()->UpdateOrder(record);
      LogOperation(L"画线下单位置更新操作", record);
    } else {
      ShowMessageBox(GetHwnd(), kTitle, kNotStored, MB_ICONWARNING);
    }
  }
  // A refused or unstored move puts the line back at its stored price.
  ReloadSender(event);
  DrawOrderManager::GetInstance()->NotifyAll();
  return true;
}

bool CMainDlg::OnDrawOrderAtt(SOUI::EventArgs *event) {
  auto *edit = SOUI::sobj_cast<EventDrawOrderAtt>(event);
  if (edit == nullptr || edit->m_drawOrderId == 0) return false;
  CDrawOrderRecord record = StoredOrder(edit->m_drawOrderId);
  int longs = 0;
  int shorts = 0;
  for (const CPositionRecord &position : FindPositionsOfKey(record.m_contractKey)) {
    if (position.Key.MatchSide == 'B') longs += position.PositionQty;
    if (position.Key.MatchSide == 'S') shorts += position.PositionQty;
  }
  CContract *contract = FindContractOfKey(record.m_contractKey);
  if (contract == nullptr) return false;
  CDrawOrderAttDlg dialog(record.m_contractKey, contract->m_info.m_commodity.m_tickSize, record.m_price,
                          record.m_type, record.m_hands, record.m_method);
  if (dialog.DoModal(GetHwnd()) == 1) {
    record.m_hands = dialog.GetHands();
    record.m_method = dialog.GetMethod();
    record.m_type = dialog.GetType();
    if ((record.m_type == 4 && longs == 0) || (record.m_type == 3 && shorts == 0)) {
      ShowMessageBox(GetHwnd(), kTitle, kNoPosition, MB_ICONWARNING);
      return false;
    }
    // An unchanged price keeps its direction, although the market may have
    // moved through the line since it was placed.
    if (dialog.GetPrice() != record.m_price) {
      record.m_price = dialog.GetPrice();
      record.m_direction = record.m_price >= LastPrice(*contract) ? 1 : 0;
    }
    if (DBUpdateDrawOrder(record)) {
      DrawOrderManager::GetInstance()->UpdateOrder(record);
      LogOperation(L"画线属性更改操作", record);
    } else {
      ShowMessageBox(GetHwnd(), kTitle, kNotStored, MB_ICONWARNING);
    }
  }
  DrawOrderManager::GetInstance()->NotifyAll();
  return true;
}

bool CMainDlg::OnDrawOrderFail(SOUI::EventArgs *event) {
  auto *failed = SOUI::sobj_cast<EventDrawOrderFail>(event);
  if (failed == nullptr) return false;
  ShowMessageBox(GetHwnd(), kTitle, failed->m_message.c_str(), MB_ICONWARNING);
  return true;
}

bool CMainDlg::OnDrawOrderDelete(SOUI::EventArgs *event) {
  auto *removed = SOUI::sobj_cast<EventDrawOrderDelete>(event);
  if (removed == nullptr) return false;
  LogOperation(L"画线下单删除操作", StoredOrder(removed->m_drawOrderId));
  if (DBDeleteDrawOrder(removed->m_drawOrderId)) {
    DrawOrderManager::GetInstance()->RemoveOrder(removed->m_drawOrderId);
  } else {
    ShowMessageBox(GetHwnd(), kTitle, kNotStored, MB_ICONWARNING);
  }
  DrawOrderManager::GetInstance()->NotifyAll();
  return true;
}

bool CMainDlg::OnDrawOrderDeleteAll(SOUI::EventArgs *event) {
  auto *removed = SOUI::sobj_cast<EventDrawOrderDeleteAll>(event);
  if (removed == nullptr) return false;
  const std::wstring key = removed->m_contractKey.c_str();
  LogStart(L"画线下单全部删除操作");
  LogAccountAndContract(key);
  LogLine(std::wstring(L"画线下单全部操作结束") + kStarRule);
  if (DBDeleteDrawOrdersOfContract(AccountId(), key)) {
    DrawOrderManager::GetInstance()->RemoveOrdersOfContract(key);
  } else {
    ShowMessageBox(GetHwnd(), kTitle, kNotStored, MB_ICONWARNING);
  }
  DrawOrderManager::GetInstance()->NotifyAll();
  return true;
}

void CMainDlg::RemoveRefusedDrawOrders(const std::vector<DrawOrderRefusal> &refusals) {
  // Gone before the first box: its nested loop hands over further ticks.
  DrawOrderManager *manager = DrawOrderManager::GetInstance();
  for (const DrawOrderRefusal &refusal : refusals) {
    DBDeleteDrawOrder(refusal.id);
    manager->RemoveOrder(refusal.id);
  }
  manager->NotifyAll();
  for (const DrawOrderRefusal &refusal : refusals)
    ShowMessageBox(GetHwnd(), kTitle, refusal.message.c_str(), MB_ICONWARNING);
}
