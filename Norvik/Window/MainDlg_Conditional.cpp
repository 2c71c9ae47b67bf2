// The conditional orders of the main window: the conditional board, which
// composes an order that the trading back-end keeps and fires when its
// trigger is met (request 49), and the list of the account's conditional
// orders (request 52) with its edit and delete buttons (request 51).
//
// The board keeps its whole state in its widgets: the contract's id rides in
// edt_tjd_contract's user data, the codes in its combo boxes' item data.
// Nothing is stored locally; the list shows the last good query.
#include "Common/TradeTCPApi.h"
#include "Utils/Configuration.h"
#include "Utils/DBManager.h"
#include "Utils/Encoding.h"
#include "Utils/HttpEntity.h"
#include "Utils/HttpRequestId.h"
#include "Utils/HttpResult.h"
#include "Utils/SysUtils.h"
#include "Utils/UserInfo.h"
#include "Utils/WideNumber.h"
#include "Window/Adapter/TjdAdapter.h"
#include "Window/ConditionEditors.h"
#include "Window/MainDlg.h"
#include "Window/NMessageBox.h"
#include "Window/OrderConfirmation.h"
#include "Window/SubmitOrderDlg.h"
#include "Window/TjdDlg.h"
#include "Window/TradeListRows.h"

#include <glog/logging.h>
#include <rapidjson/document.h>
#include <soui/controls/SComboBox.h>
#include <soui/controls/SListView.h>

#include <optional>

namespace {

// Conditional orders are read from the board's widgets, checked, confirmed by the user and posted
// to the back end, and the list of existing ones is refreshed from its replies. Buy and sell share
// one submit path that differs only in the side code. Each check along that path ends the
// submission, so a request is built only after the user has confirmed. Editing and deleting start
// from the selected list row, and afterwards the whole list is queried again instead of being
// patched in place.
constexpr wchar_t kConditionTitle[] = L"云条件单提示";

// The board's values once every widget was found; none when one is missing.
struct BoardEditors {
  int orderType = 0;
  int timeInForce = 0;
  // Both prices are kept as typed; they can be parsed only once the contract's tick and price
  // format are known.
  SOUI::SStringW orderPrice;
  // Holds the character code 'O' for open or 'C' for close.
  int positionEffect = 0;
  int priceType = 0;
  int conditionType = 0;
  SOUI::SStringW conditionPrice;
};

// Looks up every widget first and tests them together, so the caller gets either a complete set of
// values or none, never a half-filled one.
std::optional<BoardEditors> ReadBoardEditors(SOUI::SWindow *root) {
  BoardEditors read;
  const std::optional<int> orderType = SelectedItemData(root, L"cbv_tjd_ordertype");
  const std::optional<int> timeInForce = SelectedItemData(root, L"cbv_tjd_timeInForce");
  SOUI::SWindow *orderPrice = root->FindChildByName(L"edt_orderprice");
  SOUI::SWindow *closeRadio = root->FindChildByName(L"rdo_tjd_close");
  const std::optional<int> priceType = SelectedItemData(root, L"cbv_tjd_priceType");
  const std::optional<int> conditionType = SelectedItemData(root, L"cbv_tjd_conditionType");
  SOUI::SWindow *conditionPrice = root->FindChildByName(L"edt_tjd_conditionPrice");
  if (!orderType || !timeInForce || orderPrice == nullptr || closeRadio == nullptr || !priceType || !conditionType ||
      conditionPrice == nullptr)
    return std::nullopt;
  read.orderType = *orderType;
  read.timeInForce = *timeInForce;
  read.orderPrice = orderPrice->GetWindowText();
  // Only the close radio is consulted: when it is not checked, the order counts as an open.
  read.positionEffect = closeRadio->IsChecked() ? 'C' : 'O';
  read.priceType = *priceType;
  read.conditionType = *conditionType;
  read.conditionPrice = conditionPrice->GetWindowText();
  return read;
}

}  // namespace

bool CMainDlg::OnTjdBuy(SOUI::EventArgs *) {
  SubmitConditionOrder('B');
  return true;
}

bool CMainDlg::OnTjdSell(SOUI::EventArgs *) {
  SubmitConditionOrder('S');
  return true;
}

void CMainDlg::SubmitConditionOrder(int side) {
  SOUI::SWindow *contractEdit = FindChildByName(L"edt_tjd_contract");
  if (contractEdit == nullptr) return;
  const wchar_t *title = CConfiguration::GetInstance()->GetDescription();
  const CTradeTCPApi *session = CTradeTCPApi::getSingletonPtr();
  // Checked before anything is read from the board, so a user without a trading session is told so
  // at once and not after filling in the confirmation.
  if (session == nullptr || !session->IsLoggedIn()) {
    ShowMessageBox(GetHwnd(), title, L"交易服务器未连接，请稍后重试！", MB_ICONWARNING);
    return;
  }
  const int64_t contractId = static_cast<int64_t>(contractEdit->GetUserData());
  CContractDetailRecord record;
  if (!DBSelectContractDetailById(contractId, record)) {
    LOG(ERROR) << WideToAnsi(L"数据库没有查到该合约信息:") << contractId;
    return;
  }
  // The id in the user data and the text in the edit are separate state, so the record found by id
  // is compared with what the board shows before an order is built from it. A mismatch ends the
  // submission without a message.
  if (!BoardShowsCode(*contractEdit, record.m_contractCode)) return;
  const std::wstring format = ConditionPriceFormat(record.m_exchangeNo.c_str(), record.m_commodityNo.c_str());
  const std::optional<BoardEditors> editors = ReadBoardEditors(this);
  if (!editors) return;
  SOUI::SWindow *quantityEdit = FindChildByName(L"edt_tjd_quantity");
  if (quantityEdit == nullptr) return;

  ConditionOrderDraft draft;
  draft.contractCode = record.m_contractCode;
  draft.contractName = record.m_contractName;
  draft.orderType = editors->orderType;
  draft.timeInForce = editors->timeInForce;
  draft.positionEffect = editors->positionEffect;
  draft.side = side;
  draft.priceType = editors->priceType;
  draft.conditionType = editors->conditionType;
  // A text that is no number would otherwise become a price of 0, and one
  // between two ticks would pass the confirmation to be refused by the back
  // end; a market order's price is sent but not used, so only a limit
  // order's is checked.
  const double tick = ConditionTick(record.m_exchangeNo.c_str(), record.m_commodityNo.c_str());
  // The trigger price is checked for every order type, unlike the order price below, because each
  // conditional order depends on it.
  const TypedPrice trigger = ReadEditorPrice(editors->conditionPrice, tick, format, &draft.conditionPrice);
  if (trigger != TypedPrice::kPrice) {
    ShowMessageBox(GetHwnd(), title, TypedPriceRefusal(trigger, L"触发价格", tick).c_str(), MB_ICONWARNING);
    return;
  }
  const TypedPrice order = ReadEditorPrice(editors->orderPrice, tick, format, &draft.orderPrice);
  // The price is parsed for every type, but only type '1', the limit order, is refused for it.
  // With "abc" typed, a limit order stops here and any other type goes on.
  if (order != TypedPrice::kPrice && draft.orderType != '1') {
    ShowMessageBox(GetHwnd(), title, TypedPriceRefusal(order, L"委托价格", tick).c_str(), MB_ICONWARNING);
    return;
  }
  // The quantity is converted before the test, so 0 and negative numbers are refused and 1 is the
  // smallest that passes.
  draft.quantity = WideToInt(quantityEdit->GetWindowText().c_str());
  if (draft.quantity < 1) {
    ShowMessageBox(GetHwnd(), title, L"下单数量不能小于1", MB_ICONWARNING);
    return;
  }
  const std::wstring content = ConditionOrderConfirmationContent(draft, format);
  // Any answer but 1 cancels. The draft is a local value and no entity exists yet, so there is
  // nothing to undo or free.
  if (ShowSubmitOrderDlg(GetHwnd(), kConditionTitle, content.c_str()) != 1) return;

  auto *entity = new CTJDHttpEntity();
  entity->SetToken(CUserInfo::GetInstance()->GetToken());
  // The contract is sent as its four parts from the database record; the draft's code and name
  // serve the confirmation text.
  entity->SetExchangeNo(record.m_exchangeNo);
  entity->SetCommodityType(record.m_commodityType);
  entity->SetCommodityNo(record.m_commodityNo);
  entity->SetContractNo(record.m_contractNo);
  entity->SetOrderType(draft.orderType);
  entity->SetTimeInForce(draft.timeInForce);
  entity->SetOrderSide(side);
  entity->SetOrderPrice(draft.orderPrice);
  entity->SetOrderQty(draft.quantity);
  entity->SetPositionEffect(draft.positionEffect);
  entity->SetPriceType(draft.priceType);
  entity->SetConditionType(draft.conditionType);
  entity->SetConditionPrice(draft.conditionPrice);
  // The list is not changed here; it shows the order only after a later query has returned it.
  PostHttpRequest(ConditionAdd, GetHwnd(), entity);
}

// Goes back to the first item of each combo, a quantity of 1 and the open radio. The contract and
// both prices are left as they are, and a widget that is missing is skipped without stopping the
// rest.
bool CMainDlg::OnTjdReset(SOUI::EventArgs *) {
  for (const wchar_t *combo : {L"cbv_tjd_ordertype", L"cbv_tjd_priceType", L"cbv_tjd_conditionType",
                               L"cbv_tjd_timeInForce"}) {
    if (auto *found = FindChildByName2<SOUI::SComboBox>(combo)) found->SetCurSel(0);
  }
  if (SOUI::SWindow *quantity = FindChildByName(L"edt_tjd_quantity")) quantity->SetWindowText(L"1");
  CheckRadio(L"rdo_tjd_open");
  return true;
}

bool CMainDlg::OnTjdPriceSpinUp(SOUI::EventArgs *event) {
  StepTjdPrice(event, +1);
  return true;
}

bool CMainDlg::OnTjdPriceSpinDown(SOUI::EventArgs *event) {
  StepTjdPrice(event, -1);
  return true;
}

void CMainDlg::StepTjdPrice(SOUI::EventArgs *event, int direction) {
  // The sender itself is the edit to be stepped, so the same two handlers serve whichever price
  // edit raises the event.
  auto *buddy = SOUI::sobj_cast<SOUI::SWindow>(event->sender);
  SOUI::SWindow *contractEdit = FindChildByName(L"edt_tjd_contract");
  if (buddy == nullptr || contractEdit == nullptr) return;
  CContractInfoRecord record;
  if (!DBSelectContractInfoById(static_cast<int64_t>(contractEdit->GetUserData()), record)) return;
  // The second argument is the signed step and the third the plain tick: with a tick of 0.2,
  // stepping down passes -0.2 and 0.2.
  StepPriceEdit(buddy, direction * record.m_tickSize, record.m_tickSize);
}

bool CMainDlg::OnTjdUpdate(SOUI::EventArgs *) {
  SOUI::SMCListView *list = nullptr;
  auto *adapter = FindListAdapter<CTjdAdapter>(L"mclv_tjd", &list);
  CConditionOrderRow row;
  // The adapter is tested first because the list pointer is only used when the lookup succeeded.
  // Without a selected row the dialog still opens, with an id of 0.
  const int64_t id = adapter != nullptr && adapter->GetRow(list->GetSel(), row) ? row.Id : 0;
  {
    // The inner block destroys the dialog before the list is queried again.
    CTjdDlg dialog(id);
    dialog.DoModal(GetHwnd());
  }
  // Whatever the dialog changed, the list shows the back-end's state.
  QueryConditionOrders();
  return true;
}

bool CMainDlg::OnTjdDelete(SOUI::EventArgs *) {
  SOUI::SMCListView *list = nullptr;
  auto *adapter = FindListAdapter<CTjdAdapter>(L"mclv_tjd", &list);
  CConditionOrderRow row;
  // The row is copied out before the question is shown, so the delete request uses the order the
  // user was asked about even if the list is refreshed while the box is open.
  if (adapter == nullptr || !adapter->GetRow(list->GetSel(), row)) return true;
  SOUI::SStringW question;
  question.Format(L"确认要删除 %s 的条件单吗?", row.ConditionOrderNo.c_str());
  if (ShowMessageBox(GetHwnd(), kConditionTitle, question, MB_ICONWARNING) != 1) return true;
  auto *entity = new CTJDHttpEntity();
  entity->SetToken(CUserInfo::GetInstance()->GetToken());
  // The question names the order by its number, but the request identifies it by the row's Id.
  entity->SetId(row.Id);
  PostHttpRequest(ConditionDel, GetHwnd(), entity);
  return true;
}

// The reply's content is not used; it only triggers a fresh query, whose answer arrives in
// OnConditionOrdersComplete.
void CMainDlg::OnConditionOrderChanged(HttpResult *, const rapidjson::Value &) { QueryConditionOrders(); }

void CMainDlg::OnConditionOrdersComplete(HttpResult *, const rapidjson::Value &body) {
  auto *adapter = FindListAdapter<CTjdAdapter>(L"mclv_tjd");
  if (adapter == nullptr) return;
  adapter->AddRowSorted(ReadConditionOrderRows(body));
  // The list is told only after the rows are in the adapter, so that it redraws from the new ones.
  adapter->notifyDataSetChanged();
}
