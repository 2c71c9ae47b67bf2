/*
 * Turns the JSON replies of the history and settlement searches into typed rows for the list
 * adapters. The public Read functions find the array or object that holds the data, ReadObjects
 * walks an array and makes a fresh row for each object in it, and a per-row function such as
 * ReadCloseDetail copies the keys through a LenientReader. The reader is the one place where JSON
 * types are checked, so the per-row functions have no error paths and the order of their lines
 * does not matter. Nothing is kept between calls.
 */
#include "Window/SearchReplyRows.h"

#include "Utils/Encoding.h"
#include "Utils/JsonDocument.h"
#include "Utils/JsonNumber.h"
#include "Window/Adapter/OrderTime.h"

#include <cstdint>
#include <limits>
#include <string>
#include <utility>

using rapidjson::Value;

namespace {

// Reads the keys of one reply object leniently: a key that is missing, null
// or of another JSON type leaves its field as it was (empty or 0).
class LenientReader {
 public:
  explicit LenientReader(const Value &object) : m_object(object) {}

  bool Has(const char *key) const { return Find(key) != nullptr; }
  // The text is taken as a C string, so it ends at an embedded NUL. `out` is assigned only for a
  // JSON string; a number is not turned into text.
  void Text(const char *key, SOUI::SStringW &out) const {
    if (const Value *value = Find(key); value != nullptr && value->IsString())
      out = SOUI::SStringW(Utf8ToWide(value->GetString()));
  }
  // A number outside the 32-bit range leaves `out` alone rather than wrapping: 3000000000 is above
  // 2147483647, so a field that was 0 stays 0.
  void Int(const char *key, int &out) const {
    const Value *value = Find(key);
    if (value == nullptr) return;
    if (const auto number = JsonInteger(*value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()))
      out = static_cast<int>(*number);
  }
  // Accepts integers as well as fractions, because IsNumber is true for both; an integer beyond
  // 2^53 may be rounded on its way to double.
  void Real(const char *key, double &out) const {
    if (const Value *value = Find(key); value != nullptr && value->IsNumber()) out = value->GetDouble();
  }
  // Goes through a double because Real fills only doubles. Unlike the other readers it assigns in
  // any case, so a key without a number stores 0.
  void Float(const char *key, float &out) const {
    double value = 0;
    Real(key, value);
    out = static_cast<float>(value);
  }

 private:
  const Value *Find(const char *key) const { return JsonMember(m_object, key); }

  // A reference, not a copy: the reader must not outlive the JSON value it was made from.
  const Value &m_object;
};

// The array under `key` of `object`, or null when `object` is not an object
// or the value is not an array.
const Value *ArrayOf(const Value &object, const char *key) {
  const Value *list = JsonMember(object, key);
  return list != nullptr && list->IsArray() ? list : nullptr;
}

// One row per object element of `list`, read by `read`; other elements are
// skipped. No rows for a null list.
template <class Row, class Read>
std::vector<Row> ReadObjects(const Value *list, Read read) {
  std::vector<Row> rows;
  if (list == nullptr) return rows;
  // The element count is an upper limit, as elements that are not objects add no row.
  rows.reserve(list->Size());
  for (const Value &element : list->GetArray()) {
    if (!element.IsObject()) continue;
    // Made anew for each element, so a key missing here cannot show the value of the element
    // before.
    Row row;
    read(LenientReader(element), row);
    rows.push_back(std::move(row));
  }
  return rows;
}

void ReadCashFlow(const LenientReader &r, CFundRow &row) {
  r.Real("CashInValue", row.CashInValue);
  r.Real("CashOutValue", row.CashOutValue);
  r.Text("Currency", row.Currency);
  r.Text("CreateTime", row.CreateTime);
}

void ReadSearchedFill(const LenientReader &r, CDealsRow &row) {
  r.Text("MatchTime", row.MatchTime);
  // The contract is put together only when both keys are there: "CL" and "2501" give "CL2501". A
  // key that is there but holds no text adds an empty part.
  if (r.Has("CommodityNo") && r.Has("ContractNo")) {
    SOUI::SStringW commodityNo;
    SOUI::SStringW contractNo;
    r.Text("CommodityNo", commodityNo);
    r.Text("ContractNo", contractNo);
    row.Contract = commodityNo + contractNo;
  }
  r.Int("MatchSide", row.MatchSide);
  r.Int("PositionEffect", row.PositionEffect);
  r.Real("MatchPrice", row.MatchPrice);
  r.Int("MatchQty", row.MatchQty);
  r.Text("ContractName", row.ContractName);
  r.Text("MatchNo", row.MatchNo);
  r.Text("OrderId", row.OrderId);
  r.Float("FeeValue", row.FeeValue);
}

void ReadCloseDetail(const LenientReader &r, CCloseDetailRow &row) {
  r.Text("ExchangeNo", row.ExchangeNo);
  r.Int("CommodityType", row.CommodityType);
  r.Text("CommodityNo", row.CommodityNo);
  r.Text("ContractNo", row.ContractNo);
  r.Text("ContractName", row.ContractName);
  r.Real("PositionAvgPrice", row.PositionAvgPrice);
  r.Real("ClosePrice", row.ClosePrice);
  r.Real("CloseQty", row.CloseQty);
  r.Int("CloseSide", row.CloseSide);
  r.Text("TradeCurrency", row.TradeCurrency);
  r.Real("CloseProfit", row.CloseProfit);
  r.Int("PositionEffect", row.PositionEffect);
  r.Text("CloseMatchTime", row.CloseMatchTime);
  r.Text("CreateTime", row.CreateTime);
  r.Text("OperationText", row.OperationText);
}

// The commodity and contract numbers stay in fields of their own; ContractCode is a key of the
// reply and is not joined from them.
void ReadHoldDetail(const LenientReader &r, CHoldDetailRow &row) {
  r.Text("PositionNo", row.PositionNo);
  r.Text("ExchangeNo", row.ExchangeNo);
  r.Int("CommodityType", row.CommodityType);
  r.Text("CommodityNo", row.CommodityNo);
  r.Text("ContractNo", row.ContractNo);
  r.Text("ContractName", row.ContractName);
  r.Real("PositionPrice", row.PositionPrice);
  r.Real("PositionQty", row.PositionQty);
  r.Int("MatchSide", row.MatchSide);
  r.Int("PositionEffect", row.PositionEffect);
  r.Text("TradeCurrency", row.TradeCurrency);
  r.Real("MarginValue", row.MarginValue);
  r.Real("ContractSize", row.ContractSize);
  r.Text("ContractCode", row.ContractCode);
  r.Real("CommodityTickSize", row.CommodityTickSize);
  r.Text("TradeTime", row.TradeTime);
  r.Text("CreateTime", row.CreateTime);
  r.Real("PositionProfit", row.PositionProfit);
}

}  // namespace

std::optional<CFundRow> ReadFundStatement(const Value &reply) {
  if (!reply.IsObject()) return std::nullopt;
  CFundRow row;
  const Value *data = JsonMember(reply, "data");
  // A reply object without usable data still gives a row, so the caller can tell it from a reply
  // that is no object at all.
  if (data == nullptr || !data->IsObject()) return row;
  const LenientReader r(*data);
  r.Real("TermInitial", row.TermInitial);
  r.Real("TermEnd", row.TermEnd);
  r.Real("Equity", row.Equity);
  r.Real("Available", row.Available);
  r.Real("OccupyDeposit", row.OccupyDeposit);
  r.Real("CashInValue", row.CashInValue);
  r.Real("CashOutValue", row.CashOutValue);
  r.Real("CloseProfit", row.CloseProfit);
  r.Real("FloatProfit", row.FloatProfit);
  r.Float("Fee", row.Fee);
  return row;
}

bool IsEmptyFundStatement(const CFundRow &row) {
  // Fee is a float and is widened because the braced list needs one element type. The test is
  // exact, so a single 0.01 in one field makes the statement not empty.
  for (double value : {row.TermInitial, row.TermEnd, row.Equity, row.Available, row.OccupyDeposit, row.CashInValue,
                       row.CashOutValue, row.CloseProfit, row.FloatProfit, static_cast<double>(row.Fee)}) {
    if (value != 0) return false;
  }
  return true;
}

std::vector<CFundRow> ReadCashFlowRows(const Value &reply) {
  const Value *data = JsonMember(reply, "data");
  // ArrayOf takes a reference, so a missing "data" must be caught before it is dereferenced.
  return ReadObjects<CFundRow>(data != nullptr ? ArrayOf(*data, "Params") : nullptr, ReadCashFlow);
}

std::vector<TimedRow<CDealsRow>> ReadHistoryFillRows(const Value &reply) {
  // The lambda names its return type so that it hands out the row's own string; a deduced type
  // would return a copy.
  return TimedNewestFirst(ReadObjects<CDealsRow>(ArrayOf(reply, "data"), ReadSearchedFill),
                          [](const CDealsRow &row) -> const SOUI::SStringW & { return row.MatchTime; });
}

std::vector<CCloseDetailRow> ReadCloseDetailRows(const Value &reply) {
  return ReadObjects<CCloseDetailRow>(ArrayOf(reply, "data"), ReadCloseDetail);
}

std::vector<CHoldDetailRow> ReadHoldDetailRows(const Value &reply) {
  return ReadObjects<CHoldDetailRow>(ArrayOf(reply, "data"), ReadHoldDetail);
}
