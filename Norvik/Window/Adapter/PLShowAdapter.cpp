/*
 * Lists stop-profit and stop-loss settings taken from JSON elements, one row for each element
 * AddFromJson accepts. Clear, SetTickSize and AddFromJson change only the held data and send no
 * notification, so the caller has to refresh the list afterwards. The price format is worked out
 * from the tick size at each fill, so a new tick size shows once rows are filled again.
 */
#include "Window/Adapter/PLShowAdapter.h"

#include "Utils/JsonDocument.h"
#include "Utils/JsonNumber.h"
#include "Utils/SysUtils.h"
#include "Window/Adapter/OrderCodes.h"

#include <cstdint>

using rapidjson::Value;
using SOUI::SStringW;
using SOUI::SWindow;

namespace {

int IntField(const Value &element, const char *key) {
  const Value *value = JsonMember(element, key);
  return value == nullptr ? 0 : static_cast<int>(JsonInteger(*value, INT32_MIN, INT32_MAX).value_or(0));
}

double DoubleField(const Value &element, const char *key) {
  const Value *value = JsonMember(element, key);
  // A number sent as a string fails IsNumber and counts as 0, like a missing key.
  return value != nullptr && value->IsNumber() ? value->GetDouble() : 0;
}

}  // namespace

int CPLShowAdapter::getCount() { return static_cast<int>(m_rows.size()); }

void CPLShowAdapter::getView(int position, SWindow *pItem, pugi::xml_node xmlTemplate) {
  BuildRow(pItem, xmlTemplate);
  if (position < 0 || position >= getCount()) return;
  const CPLShowRow &row = m_rows[static_cast<size_t>(position)];
  const std::wstring format = PriceFormatFromTick(m_tickSize);
  SStringW text;
  text.Format(L"%d", row.RealQty);
  SetColumnText(pItem, L"txt_qty", text);
  text.Format(format.c_str(), row.StopWin);
  SetColumnText(pItem, L"txt_profit", text);
  // A positive FloatLoss takes precedence and gets a prefix: with FloatLoss 5 and StopLoss 70 the
  // cell shows the 5.
  text.Format(format.c_str(), row.FloatLoss > 0 ? row.FloatLoss : row.StopLoss);
  SetColumnText(pItem, L"txt_loss", row.FloatLoss > 0 ? SStringW(L"点差价") + text : text);
  SetColumnText(pItem, L"txt_period", CloseTypeText(row.CloseType));
  SetColumnText(pItem, L"txt_status", row.State != 0 ? L"启用" : L"关闭");
}

BOOL CPLShowAdapter::OnSort(int, SOUI::SHDSORTFLAG *, int) { return TRUE; }

void CPLShowAdapter::Clear() { m_rows.clear(); }

void CPLShowAdapter::SetTickSize(double tickSize) { m_tickSize = tickSize; }

void CPLShowAdapter::AddFromJson(const Value &element) {
  if (!element.IsObject()) return;
  CPLShowRow row;
  row.State = IntField(element, "State");
  // A missing State reads as 0, so such an element is dropped too.
  if (row.State != 1) return;
  row.RealQty = IntField(element, "RealQty");
  row.StopWin = DoubleField(element, "StopWin");
  row.StopLoss = DoubleField(element, "StopLoss");
  row.FloatLoss = DoubleField(element, "FloatLoss");
  row.CloseType = IntField(element, "CloseType");
  m_rows.push_back(row);
}
