/*
 * Shows conditional orders as list rows and reports clicks on them. AddRowSorted replaces the rows
 * and puts them in time order; getView and GetRow then index that same sorted vector, so a list
 * position is also the index to pass to GetRow. getView sets the cells of both layouts, the
 * separate columns and the two combined sentences. Prices are printed with a format looked up from
 * the commodity's tick in the market tree.
 */
#include "Window/Adapter/TjdAdapter.h"

#include "Common/AppEvents.h"
#include "Common/MarketModel.h"
#include "Utils/SysUtils.h"
#include "Window/Adapter/OrderCodes.h"
#include "soui/SNotifyCenter.h"
#include "soui/controls/SItemPanel.h"

#include <string>
#include <utility>

using SOUI::SStringW;
using SOUI::SWindow;

namespace {

SStringW Price(const std::wstring &format, double price) {
  SStringW text;
  text.Format(format.c_str(), price);
  return text;
}

// Order types are character codes, so a market order holds 49 and not 1, while the statuses below
// are plain numbers.
constexpr int kMarketOrder = '1';
constexpr int kTriggered = 4;
constexpr int kTriggeredButFailed = 5;

}  // namespace

std::wstring ConditionPriceFormat(const SStringW &exchangeNo, const SStringW &commodityNo) {
  return OrderPriceFormat(ConditionTick(exchangeNo, commodityNo));
}

// Both lookups may find nothing, and either miss ends in 0, which ConditionPriceFormat passes on
// as an unknown tick.
double ConditionTick(const SStringW &exchangeNo, const SStringW &commodityNo) {
  if (CExchangeNode *exchange = FindExchange(exchangeNo)) {
    if (CCommodityNode *commodity = exchange->FindCommodity(commodityNo)) return commodity->m_info.m_tickSize;
  }
  return 0;
}

int CTjdAdapter::getCount() { return static_cast<int>(m_rows.size()); }

void CTjdAdapter::getView(int position, SWindow *pItem, pugi::xml_node xmlTemplate) {
  BuildRow(pItem, xmlTemplate);
  // Subscribed before the range check, so an item built for a position out of range reports clicks
  // too.
  pItem->GetEventSet()->subscribeEvent(SOUI::EventItemPanelClick::EventID, &CTjdAdapter::OnItemClick, this);
  if (position < 0 || position >= getCount()) return;
  const CConditionOrderRow &row = m_rows[static_cast<size_t>(position)].row;
  // Looked up each time a row is drawn, so a tick that reaches the market tree later shows at the
  // next drawing.
  const std::wstring format = ConditionPriceFormat(row.ExchangeNo, row.CommodityNo);

  SetColumnText(pItem, L"txt_status", ConditionOrderStatusText(row.Status));
  SetColumnColor(pItem, L"txt_status", ConditionOrderStatusColor(row.Status));

  // The condition reads as one text: name, commodity and contract in brackets, price type,
  // comparison, price. The full contract name stands in when there is no short one.
  SStringW condition = row.ContractShortName.IsEmpty() ? row.ContractName : row.ContractShortName;
  condition += L"(" + row.CommodityNo + row.ContractNo + L") ";
  condition += PriceTypeText(row.PriceType);
  condition += ConditionTypeText(row.ConditionType);
  condition += Price(format, row.ConditionPrice);
  SetColumnText(pItem, L"txt_condition", condition);

  const SStringW orderType = OrderTypeText(row.OrderType);
  // A market order is placed at no price of its own: the price the back-end
  // keeps with it is not the trader's.
  const SStringW orderPrice = row.OrderType == kMarketOrder ? SStringW() : Price(format, row.OrderPrice);
  const SStringW side = OrderSideText(row.OrderSide, OrderCodeList::kConditionOrders);
  const SStringW effect = PositionEffectText(row.PositionEffect, OrderCodeList::kConditionOrders);
  SStringW quantity;
  quantity.Format(L"%d", row.OrderQty);
  SetColumnText(pItem, L"txt_ordertype", orderType);
  SetColumnText(pItem, L"txt_orderprice", orderPrice);
  SetColumnText(pItem, L"txt_orderside", side);
  SetColumnText(pItem, L"txt_positioneffect", effect);
  SetColumnText(pItem, L"txt_orderqty", quantity);
  SetColumnText(pItem, L"txt_timeinforce", TimeInForceText(row.TimeInForce));
  SetColumnText(pItem, L"txt_remark", row.SubmitResultsMsg);
  SetColumnText(pItem, L"txt_creatdate", row.CreateAt);
  // The back-end's last change is the trigger only when the order triggered
  // (a deleted one carries its deletion).
  const bool triggered = row.Status == kTriggered || row.Status == kTriggeredButFailed;
  SetColumnText(pItem, L"txt_updatetime", triggered ? row.UpdateAt : SStringW());
  SetColumnText(pItem, L"txt_conditionorderno", row.ConditionOrderNo);
  // The space belongs to the price, so a market order, whose price text is empty, does not leave a
  // double gap in the sentence.
  const SStringW price = orderPrice.IsEmpty() ? SStringW() : orderPrice + L" ";
  SetColumnText(pItem, L"txt_order", L"以 " + orderType + L" " + price + side + L" " + effect + L" " + quantity + L"手");
}

BOOL CTjdAdapter::OnSort(int, SOUI::SHDSORTFLAG *, int) { return TRUE; }

bool CTjdAdapter::GetRow(int i, CConditionOrderRow &row) const {
  if (i < 0 || i >= static_cast<int>(m_rows.size())) return false;
  row = m_rows[static_cast<size_t>(i)].row;
  return true;
}

void CTjdAdapter::AddRowSorted(std::vector<CConditionOrderRow> rows) {
  m_rows.clear();
  m_rows.reserve(rows.size());
  OrderTimeKeyReader keys;
  for (CConditionOrderRow &row : rows) {
    // The key must be read before the row is moved into the vector, because the move may empty
    // CreateAt.
    const int64_t time = keys.Key(row.CreateAt);
    m_rows.push_back({std::move(row), time});
  }
  SortByOrderTime(m_rows, true);
}

bool CTjdAdapter::OnItemClick(SOUI::EventArgs *e) {
  // The event lives on the stack, which works because the synchronous firing ends before this
  // method returns. It carries the sender and no row, so the receiver has to find the position
  // from the item panel.
  EventConDBClick event(e->sender);
  SOUI::SNotifyCenter::getSingleton().FireEventSync(&event);
  return true;
}
