/*
 * Keeps one flat vector of position records and paints it into list rows. A reply is parsed into a
 * separate vector and moved in only when every element read well, while pushes look up their row
 * by position number and change it in place. Painting reads nothing but this vector, so a change
 * shows once the caller has notified the list. Profit cells share one routine that settles text
 * and colour together.
 */
#include "Window/Adapter/PositionDetailAdapter.h"

#include "Utils/SysUtils.h"
#include "Window/Adapter/OrderCodes.h"
#include "Window/Adapter/ReplyFields.h"

#include <algorithm>
#include <cwchar>
#include <utility>

using SOUI::SStringW;
using SOUI::SWindow;

namespace {

// After the first key that fails, the reader skips the remaining ones, so the row may be half
// filled; LoadJson then drops the whole batch. "MarginValue" lands in Deposit and "PositionProfit"
// in PositionFloat. CreateTime and ContractSize are not read here.
void ReadRow(ReplyObjectReader &r, PositionPush &row) {
  r.Text("PositionNo", row.PositionNo);
  r.Text("ExchangeNo", row.ExchangeNo);
  r.Int("CommodityType", row.CommodityType);
  r.Text("CommodityNo", row.CommodityNo);
  r.Text("ContractNo", row.ContractNo);
  r.Text("ContractName", row.ContractName);
  r.Int("MatchSide", row.Side);
  r.Real("PositionPrice", row.PositionPrice);
  r.Int("PositionQty", row.PositionQty);
  r.OptionalInt("AvailableQty", row.AvailableQty);
  r.OptionalReal("CalculatePrice", row.CalculatePrice);
  r.Real("PositionProfit", row.PositionFloat);
  r.Text("TradeCurrency", row.TradeCurrency);
  r.Real("CommodityTickSize", row.CommodityTickSize);
  r.Real("MarginValue", row.Deposit);
  r.Real("PreClose", row.PreClose);
  r.OptionalReal("MarkFloat", row.MarkPositionFloat);
}

}  // namespace

int CPositionDetailAdapter::getCount() { return static_cast<int>(m_rows.size()); }

void CPositionDetailAdapter::getView(int position, SWindow *pItem, pugi::xml_node xmlTemplate) {
  BuildRow(pItem, xmlTemplate);
  // The row window is built before this check, so a position out of range leaves a built row
  // without values instead of reading past the vector.
  if (position < 0 || position >= getCount()) return;
  const PositionPush &row = m_rows[static_cast<size_t>(position)];
  const int decimals = DecimalPlaces(row.CommodityTickSize);

  SetColumnText(pItem, L"txt_hydm", row.CommodityNo + row.ContractNo);
  SetColumnText(pItem, L"txt_mmai", OrderSideText(row.Side, OrderCodeList::kPositionDetail));
  SetColumnText(pItem, L"txt_sliang", IntegerText(row.PositionQty));
  SetColumnText(pItem, L"txt_kping", IntegerText(row.AvailableQty));
  SetColumnText(pItem, L"txt_kcjj", PriceText(row.PositionPrice, decimals));
  ShowProfit(pItem, L"txt_fdyk", row.PositionFloat);
  SetColumnText(pItem, L"txt_zjs", PriceText(row.PreClose, decimals));
  ShowProfit(pItem, L"txt_dsyk", row.MarkPositionFloat);
  SetColumnText(pItem, L"txt_jsjg", PriceText(row.CalculatePrice, decimals));
  // Deposit is the margin of one lot, so 3 lots at 1500 show "4500.00".
  SetColumnText(pItem, L"txt_bzjzy", NumberText(L"%.2f", row.PositionQty * row.Deposit));
  SetColumnText(pItem, L"txt_bzhong", row.TradeCurrency);
  SetColumnText(pItem, L"txt_hymc", row.ContractName);
  SetColumnText(pItem, L"txt_ccbh", row.PositionNo);
}

void CPositionDetailAdapter::ShowProfit(SWindow *pItem, LPCWSTR name, double value) {
  SStringW text = NumberText(L"%.2f", value);
  // Judged on the text shown: a loss that rounds away reads as no loss.
  const double shown = std::wcstod(text.c_str(), nullptr);
  // With -0.004 the text is "-0.00", which parses to zero and becomes "0.0" in the profit colour;
  // -0.006 gives "-0.01" and keeps the loss colour.
  if (shown == 0) text = L"0.0";
  SetColumnText(pItem, name, text);
  SetColumnAttribute(pItem, name, L"colorText", shown >= 0 ? L"#FF204A" : L"#56963A");
}

BOOL CPositionDetailAdapter::OnSort(int, SOUI::SHDSORTFLAG *, int) { return TRUE; }

void CPositionDetailAdapter::LoadJson(const rapidjson::Value &reply) {
  std::vector<PositionPush> rows;
  if (ReadReplyElements(reply, "position detail", ReadRow, rows)) m_rows = std::move(rows);
}

void CPositionDetailAdapter::OnPositionUpdate(PositionPush push) {
  auto held = std::find_if(m_rows.begin(), m_rows.end(),
                           [&](const PositionPush &row) { return row.PositionNo == push.PositionNo; });
  if (held == m_rows.end()) {
    if (push.PositionQty == 0) return;
    // An appended row starts with these two blank whatever the push carried; later pushes for the
    // same number then carry the blanks on.
    push.CreateTime.Empty();
    push.ContractSize = 0;
    m_rows.push_back(std::move(push));
    return;
  }
  if (push.PositionQty == 0) {
    m_rows.erase(held);
    return;
  }
  // Both must be saved into the push before the assignment below overwrites the held row, or the
  // old values would be lost.
  push.CreateTime = held->CreateTime;
  push.ContractSize = held->ContractSize;
  *held = std::move(push);
}

void CPositionDetailAdapter::OnPositionFloat(PositionFloat push) {
  auto held = std::find_if(m_rows.begin(), m_rows.end(),
                           [&](const PositionPush &row) { return row.PositionNo == push.PositionNo; });
  if (held == m_rows.end()) return;
  // Only the price-driven fields are copied; quantity, open price and margin stay as the last
  // reply or position push left them.
  held->CalculatePrice = push.CalculatePrice;
  held->PositionFloat = push.PositionProfit;
  held->PreClose = push.PreClose;
  held->MarkPositionFloat = push.MarkPositionFloat;
}
