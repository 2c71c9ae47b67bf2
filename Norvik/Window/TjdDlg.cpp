/*
 * Lists the conditional orders that have not triggered yet and lets the selected one be changed.
 * Opening posts a query; its reply goes to FillList, which selects a row, and that selection loads
 * the editors through FillEditors. SubmitUpdate sends the edited values, and a successful answer
 * starts the query again, so the list is refilled from the service and not from the editors. The
 * list's selection is the only record of which order is being edited: FillEditors, SubmitUpdate
 * and the price steps all read it through SelectedRow.
 */
#include "Window/TjdDlg.h"

#include "Common/AppEvents.h"
#include "Common/MarketModel.h"
#include "Utils/Encoding.h"
#include "Utils/HttpEntity.h"
#include "Utils/HttpRequestId.h"
#include "Utils/HttpResult.h"
#include "Utils/JsonDocument.h"
#include "Utils/UserInfo.h"
#include "Utils/WideNumber.h"
#include "Window/Adapter/TjdAdapter.h"
#include "Window/ConditionEditors.h"
#include "Window/TradeListRows.h"

#include <rapidjson/document.h>
#include <soui/controls/SListView.h>

#include <algorithm>
#include <cwchar>
#include <memory>
#include <vector>

namespace {

// The only Status that FillList keeps.
constexpr int kNotTriggered = 1;
constexpr wchar_t kTimeOutText[] = L"请求超时，请检查网络是否正常";

// What the update and the query replies show before their errors.
const wchar_t *ErrorPrefix(int requestId) {
  // Also serves as a filter: a request id without a prefix gives null, and OnHttpResponse ignores
  // that reply.
  if (requestId == ConditionUpdate) return L"更新条件单异常:";
  if (requestId == ConditionQry) return L"我的条件单异常:";
  return nullptr;
}

}  // namespace

// FillList looks for this id after each query, the one following an update included, and falls
// back to the first row when it is not listed.
CTjdDlg::CTjdDlg(int64_t conditionOrderId)
    : SOUI::SHostDialog(L"LAYOUT:XML_TJDMWND"), m_conditionOrderId(conditionOrderId) {}

CTjdDlg::~CTjdDlg() {
  // The host's own destructor would skip this class's WM_DESTROY handling,
  // leaving the replies queued for the window behind.
  if (GetHwnd() != nullptr) DestroyWindow();
}

// The two buttons are matched by name here, and any other event goes on to the host dialog.
BOOL CTjdDlg::_HandleEvent(SOUI::EventArgs *event) {
  if (event->GetID() == SOUI::EventCmd::EventID && event->nameFrom != nullptr) {
    if (std::wcscmp(event->nameFrom, L"btn_update") == 0) {
      SubmitUpdate();
      return TRUE;
    }
    if (std::wcscmp(event->nameFrom, L"btn_reset") == 0) {
      Reset();
      return TRUE;
    }
  }
  return SOUI::SHostDialog::_HandleEvent(event);
}

BOOL CTjdDlg::OnInitDialog(HWND, LPARAM) {
  // Created with one reference, which the Release below gives up whether or not the list was
  // found; without a list the adapter ends there.
  auto *adapter = new CTjdAdapter();
  if (auto *list = FindChildByName2<SOUI::SMCListView>(L"mclv_tjd")) {
    list->GetEventSet()->subscribeEvent(SOUI::EventLVSelChanged::EventID, &CTjdDlg::OnListSelect, this);
    list->SetAdapter(adapter);
  }
  adapter->Release();  // the list holds it
  QueryConditionOrders();
  // Both price fields share the two handlers; the sender of the event tells which price to step.
  for (const wchar_t *name : {L"spn_tjd_conditionPrice", L"spn_orderprice"}) {
    if (SOUI::SWindow *spin = FindChildByName(name)) {
      spin->GetEventSet()->subscribeEvent(EventSpinButtonUp::EventID, &CTjdDlg::OnPriceSpinUp, this);
      spin->GetEventSet()->subscribeEvent(EventSpinButtonDown::EventID, &CTjdDlg::OnPriceSpinDown, this);
    }
  }
  return TRUE;
}

void CTjdDlg::OnTimer(UINT_PTR id) {
  if (id != kErrorTimerId) {
    // Timers that are not this dialog's go on to the base class.
    SetMsgHandled(FALSE);
    return;
  }
  // Left running: it keeps emptying the empty line until the dialog goes.
  if (SOUI::SWindow *error = FindChildByName(L"txt_error")) error->SetWindowText(L"");
}

LRESULT CTjdDlg::OnHttpResponse(UINT, WPARAM wParam, LPARAM lParam) {
  // Owned before the checks, so a reply that is ignored is freed as well.
  std::unique_ptr<HttpResult> reply(reinterpret_cast<HttpResult *>(lParam));
  const int requestId = static_cast<int>(wParam);
  const wchar_t *prefix = ErrorPrefix(requestId);
  if (!reply || prefix == nullptr) return 0;
  rapidjson::Document body;
  // A missing body is read as an empty text, which is no JSON object and is shown as a time-out.
  ParseJson(reply->Body != nullptr ? reply->Body : "", body);
  if (!body.IsObject()) {
    ShowError(std::wstring(prefix) + kTimeOutText);
    return 0;
  }
  const rapidjson::Value *code = JsonMember(body, "code");
  // Only an integer 0 is success; a code that is missing or of another type is treated as an
  // error.
  if (code != nullptr && IsJsonInteger(*code) && JsonNumberAs<long long>(*code) == 0) {
    if (requestId == ConditionUpdate) {
      // The answer to an update is not used to fill the list, so the orders are asked for again.
      QueryConditionOrders();
    } else {
      FillList(body);
    }
    return 0;
  }
  std::wstring text = prefix;
  const rapidjson::Value *msg = JsonMember(body, "msg");
  // Without a text in "msg" the prefix is shown alone.
  if (msg != nullptr && msg->IsString()) text += Utf8ToWide(msg->GetString());
  ShowError(text);
  return 0;
}

void CTjdDlg::OnDestroy() {
  // DestroyWindow drops what is still queued for the window; the replies
  // among it own memory.
  DiscardQueuedHttpReplies(GetHwnd());
  SetMsgHandled(FALSE);
}

void CTjdDlg::QueryConditionOrders() {
  auto *entity = new CTemplateHttpEntity();
  entity->SetToken(CUserInfo::GetInstance()->GetToken());
  PostHttpRequest(ConditionQry, GetHwnd(), entity);
}

void CTjdDlg::FillList(const rapidjson::Value &reply) {
  auto *list = FindChildByName2<SOUI::SMCListView>(L"mclv_tjd");
  auto *adapter = list != nullptr ? dynamic_cast<CTjdAdapter *>(list->GetMcAdapter()) : nullptr;
  if (adapter == nullptr) return;
  std::vector<CConditionOrderRow> rows = ReadConditionOrderRows(reply);
  // Filtered before the adapter gets the rows, so the indexes used below count only the orders
  // shown.
  std::erase_if(rows, [](const CConditionOrderRow &row) { return row.Status != kNotTriggered; });
  adapter->AddRowSorted(std::move(rows));
  adapter->notifyDataSetChanged();
  // With no rows there is nothing to scroll to or select.
  if (adapter->getCount() == 0) return;
  // Looked up in the adapter's order: rows of one second keep no defined
  // order between them.
  int selected = 0;
  CConditionOrderRow row;
  // GetRow returns false past the last row, which ends the search. If the wanted id is in the
  // third row, `selected` is 2; if it is nowhere, it stays 0.
  for (int i = 0; adapter->GetRow(i, row); ++i) {
    if (row.Id == m_conditionOrderId) {
      selected = i;
      break;
    }
  }
  list->SetScrollPos(TRUE, list->GetItemLocator()->Item2Position(selected), TRUE);
  // The list keeps its selection across the refill, and selecting the row
  // already selected notifies nobody: the editors must load the new values.
  list->SetSel(-1, FALSE);
  // This one notifies: OnListSelect runs and fills the editors from the new row.
  list->SetSel(selected, TRUE);
}

// Copies the selected row into `*row` and returns null when there is no list, adapter or selected
// row, so callers must test the result before using the row.
CTjdAdapter *CTjdDlg::SelectedRow(CConditionOrderRow *row) const {
  auto *list = FindChildByName2<SOUI::SMCListView>(L"mclv_tjd");
  auto *adapter = list != nullptr ? dynamic_cast<CTjdAdapter *>(list->GetMcAdapter()) : nullptr;
  if (adapter == nullptr || !adapter->GetRow(list->GetSel(), *row)) return nullptr;
  return adapter;
}

void CTjdDlg::FillEditors() {
  CConditionOrderRow row;
  if (SelectedRow(&row) == nullptr) return;
  // The number format depends on the commodity, so it is looked up again for each row.
  const std::wstring format = ConditionPriceFormat(row.ExchangeNo, row.CommodityNo);
  if (SOUI::SWindow *number = FindChildByName(L"txt_conditionorderno")) number->SetWindowText(row.ConditionOrderNo);
  if (SOUI::SWindow *contract = FindChildByName(L"txt_contract")) {
    // The short name is preferred, and the full name stands in when it is empty.
    const SOUI::SStringW name = row.ContractShortName.IsEmpty() ? row.ContractName : row.ContractShortName;
    contract->SetWindowText(name + L" " + row.CommodityNo + row.ContractNo);
  }
  SelectItemByData(this, L"cbv_tjd_priceType", row.PriceType);
  SelectItemByData(this, L"cbv_tjd_conditionType", row.ConditionType);
  if (SOUI::SWindow *price = FindChildByName(L"edt_tjd_conditionPrice"))
    price->SetWindowText(PrintedPrice(format, row.ConditionPrice));
  SelectItemByData(this, L"cbv_tjd_orderSide", row.OrderSide);
  SelectItemByData(this, L"cbv_tjd_positionEffect", row.PositionEffect);
  SelectItemByData(this, L"cbv_tjd_ordertype", row.OrderType);
  if (SOUI::SWindow *price = FindChildByName(L"edt_orderprice")) price->SetWindowText(PrintedPrice(format, row.OrderPrice));
  if (SOUI::SWindow *quantity = FindChildByName(L"edt_tjd_quantity")) {
    SOUI::SStringW text;
    text.Format(L"%d", row.OrderQty);
    quantity->SetWindowText(text);
  }
  SelectItemByData(this, L"cbv_tjd_timeInForce", row.TimeInForce);
}

// Puts back the values last received for the selected order; nothing is sent to the service.
void CTjdDlg::Reset() { FillEditors(); }

void CTjdDlg::SubmitUpdate() {
  CConditionOrderRow row;
  if (SelectedRow(&row) == nullptr) return;
  const std::wstring format = ConditionPriceFormat(row.ExchangeNo, row.CommodityNo);
  SOUI::SWindow *orderPriceEdit = FindChildByName(L"edt_orderprice");
  SOUI::SWindow *conditionPriceEdit = FindChildByName(L"edt_tjd_conditionPrice");
  SOUI::SWindow *quantityEdit = FindChildByName(L"edt_tjd_quantity");
  // A text that is no number would otherwise change the order to price 0,
  // one between two ticks be refused by the back end.
  if (conditionPriceEdit == nullptr || orderPriceEdit == nullptr) return;
  // Both typed prices are checked against the tick of this commodity.
  const double tick = ConditionTick(row.ExchangeNo, row.CommodityNo);
  double orderPrice = 0;
  double conditionPrice = 0;
  // The trigger price is checked before the order price and the first refusal returns, so one
  // error shows at a time and no request is made until both are good.
  const TypedPrice trigger = ReadEditorPrice(conditionPriceEdit->GetWindowText(), tick, format, &conditionPrice);
  if (trigger != TypedPrice::kPrice) {
    ShowError(L"更新条件单异常:" + TypedPriceRefusal(trigger, L"触发价格", tick));
    return;
  }
  const TypedPrice order = ReadEditorPrice(orderPriceEdit->GetWindowText(), tick, format, &orderPrice);
  if (order != TypedPrice::kPrice) {
    ShowError(L"更新条件单异常:" + TypedPriceRefusal(order, L"委托价格", tick));
    return;
  }
  auto *entity = new CTJDHttpEntity();
  entity->SetToken(CUserInfo::GetInstance()->GetToken());
  // The id comes from the list row, while the values to change come from the editors.
  entity->SetId(row.Id);
  // A box with no item selected sends 0, here and for the other choices below.
  entity->SetOrderType(SelectedItemData(this, L"cbv_tjd_ordertype").value_or(0));
  entity->SetTimeInForce(SelectedItemData(this, L"cbv_tjd_timeInForce").value_or(0));
  entity->SetOrderSide(SelectedItemData(this, L"cbv_tjd_orderSide").value_or(0));
  entity->SetOrderPrice(orderPrice);
  entity->SetOrderQty(quantityEdit != nullptr ? WideToInt(quantityEdit->GetWindowText().c_str()) : 0);
  entity->SetPositionEffect(SelectedItemData(this, L"cbv_tjd_positionEffect").value_or(0));
  entity->SetPriceType(SelectedItemData(this, L"cbv_tjd_priceType").value_or(0));
  entity->SetConditionType(SelectedItemData(this, L"cbv_tjd_conditionType").value_or(0));
  entity->SetConditionPrice(conditionPrice);
  // The list is left alone here; it changes only after the service has accepted the update.
  PostHttpRequest(ConditionUpdate, GetHwnd(), entity);
}

void CTjdDlg::ShowError(const std::wstring &text) {
  if (SOUI::SWindow *error = FindChildByName(L"txt_error")) error->SetWindowText(text.c_str());
  // Restarts the timer, so a tick still due from an earlier error cannot wipe this text too soon.
  SetTimer(kErrorTimerId, kErrorShowMs);
}

bool CTjdDlg::OnListSelect(SOUI::EventArgs *) {
  // Reached both by a click on a row and by the selection that FillList makes.
  FillEditors();
  return true;
}

bool CTjdDlg::OnPriceSpinUp(SOUI::EventArgs *event) {
  StepPrice(event, +1);
  return true;
}

bool CTjdDlg::OnPriceSpinDown(SOUI::EventArgs *event) {
  StepPrice(event, -1);
  return true;
}

void CTjdDlg::StepPrice(SOUI::EventArgs *event, int direction) {
  CConditionOrderRow row;
  auto *buddy = SOUI::sobj_cast<SOUI::SWindow>(event->sender);
  if (buddy == nullptr || SelectedRow(&row) == nullptr) return;
  CExchangeNode *exchange = FindExchange(row.ExchangeNo);
  CCommodityNode *commodity = exchange != nullptr ? exchange->FindCommodity(row.CommodityNo) : nullptr;
  // The tick size comes from the market tree; when the commodity is not in it, the price is left
  // as it is.
  if (commodity == nullptr) return;
  const double tick = commodity->m_info.m_tickSize;
  // The step carries the sign and the tick stays positive: with a tick of 0.2, a step down passes
  // -0.2 and 0.2.
  StepPriceEdit(buddy, direction * tick, tick);
}
