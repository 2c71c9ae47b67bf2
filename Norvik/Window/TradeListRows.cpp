/*
 * Turns a parsed JSON reply into typed list rows in two stages. ReadWholeRows walks the "data"
 * array and gives each element its own reader and row, which one of the three record readers fills
 * key by key without checking results. The reader remembers a failure, so a single Ok() afterwards
 * decides whether the row is kept. The public functions then order the kept rows by the time text
 * their lambda picks out. Nothing is stored between calls.
 */
#include "Window/TradeListRows.h"

#include "Utils/JsonDocument.h"
#include "Window/Adapter/OrderTime.h"
#include "Window/Adapter/ReplyFields.h"

#include <glog/logging.h>

#include <algorithm>
#include <utility>

namespace {

// The two contract keys and the fee pass through locals because the row holds them in another
// form: the numbers are joined, with "CL" and "2501" giving "CL2501", and the fee is narrowed to
// float. Both steps also run after a failed read, which does no harm because the caller then drops
// the row.
void ReadFill(ReplyObjectReader &reader, CDealsRow &row) {
  SOUI::SStringW contractNo;
  SOUI::SStringW commodityNo;
  double fee = 0;
  reader.Text("MatchTime", row.MatchTime);
  reader.Text("ContractNo", contractNo);
  reader.Text("CommodityNo", commodityNo);
  reader.Int("MatchSide", row.MatchSide);
  reader.Int("PositionEffect", row.PositionEffect);
  reader.Real("MatchPrice", row.MatchPrice);
  reader.Int("MatchQty", row.MatchQty);
  reader.Text("ContractName", row.ContractName);
  reader.Text("MatchNo", row.MatchNo);
  reader.Text("OrderId", row.OrderId);
  reader.Real("FeeValue", fee);
  row.Contract = commodityNo + contractNo;
  row.FeeValue = static_cast<float>(fee);
}

// A key added here becomes mandatory: an order whose element lacks it disappears from the list.
void ReadOrder(ReplyObjectReader &reader, COrderRow &row) {
  reader.Text("OrderId", row.OrderId);
  reader.Text("ExchangeNo", row.ExchangeNo);
  reader.Int("CommodityType", row.CommodityType);
  reader.Text("CommodityNo", row.CommodityNo);
  reader.Text("ContractNo", row.ContractNo);
  reader.Text("ContractName", row.ContractName);
  reader.Int("OrderType", row.OrderType);
  reader.Int("TimeInForce", row.TimeInForce);
  reader.Text("ExpireTime", row.ExpireTime);
  reader.Int("OrderSide", row.OrderSide);
  reader.Int("PositionEffect", row.PositionEffect);
  reader.Real("OrderPrice", row.OrderPrice);
  reader.Real("StopPrice", row.StopPrice);
  reader.Int("OrderQty", row.OrderQty);
  reader.Int("MatchQty", row.MatchQty);
  reader.Int("OrderState", row.OrderState);
  reader.Int("ErrorCode", row.ErrorCode);
  reader.Int("OrderOpType", row.OrderOpType);
  reader.Text("ErrorText", row.ErrorText);
  reader.Text("CreateTime", row.CreateTime);
  reader.Text("TradeCurrency", row.TradeCurrency);
  reader.Real("CommodityTickSize", row.CommodityTickSize);
}

// Status is copied and not tested, so choosing the untriggered orders is left to the user of the
// rows.
void ReadConditionOrder(ReplyObjectReader &reader, CConditionOrderRow &row) {
  reader.Int64("Id", row.Id);
  reader.Text("ConditionOrderNo", row.ConditionOrderNo);
  reader.Text("ExchangeNo", row.ExchangeNo);
  reader.Int("CommodityType", row.CommodityType);
  reader.Text("CommodityNo", row.CommodityNo);
  reader.Text("ContractNo", row.ContractNo);
  reader.Text("ContractName", row.ContractName);
  reader.Text("ContractShortName", row.ContractShortName);
  reader.Int("PriceType", row.PriceType);
  reader.Int("ConditionType", row.ConditionType);
  reader.Real("ConditionPrice", row.ConditionPrice);
  reader.Int("OrderType", row.OrderType);
  reader.Int("TimeInForce", row.TimeInForce);
  reader.Int("OrderSide", row.OrderSide);
  reader.Int("PositionEffect", row.PositionEffect);
  reader.Real("OrderPrice", row.OrderPrice);
  reader.Int("OrderQty", row.OrderQty);
  reader.Int("Status", row.Status);
  reader.Text("SubmitResultsMsg", row.SubmitResultsMsg);
  reader.Text("CreateAt", row.CreateAt);
  reader.Text("UpdateAt", row.UpdateAt);
}

// The rows of "data" that read whole, in reply order.
template <class Row, class Read>
std::vector<Row> ReadWholeRows(const rapidjson::Value &reply, const char *what, Read read) {
  std::vector<Row> rows;
  const rapidjson::Value *data = JsonMember(reply, "data");
  // This exit writes no log line; the warning below covers bad elements only.
  if (data == nullptr || !data->IsArray()) return rows;
  int skipped = 0;
  std::string firstFailure;
  // Room for skipped elements too, so push_back does not reallocate.
  rows.reserve(data->Size());
  for (const rapidjson::Value &element : data->GetArray()) {
    // Made anew for each element, so that one bad element does not condemn those after it.
    ReplyObjectReader reader(element);
    Row row;
    read(reader, row);
    if (!reader.Ok()) {
      // The old count is tested, so only the first failure is kept. With elements 2 and 5 of 6
      // bad, four rows return and the warning reports 2 skipped with the failure of element 2.
      if (skipped++ == 0) firstFailure = reader.Failure();
      continue;
    }
    rows.push_back(std::move(row));
  }
  if (skipped > 0) LOG(WARNING) << what << " reply: " << skipped << " element(s) skipped, first: " << firstFailure;
  return rows;
}

}  // namespace

// The lambda names a reference as its return type; without it, each call would copy the string.
std::vector<TimedRow<CDealsRow>> ReadFillRows(const rapidjson::Value &reply) {
  return TimedNewestFirst(ReadWholeRows<CDealsRow>(reply, "fills", ReadFill),
                          [](const CDealsRow &row) -> const SOUI::SStringW & { return row.MatchTime; });
}

std::vector<COrderRow> ReadOrderRows(const rapidjson::Value &reply) {
  std::vector<COrderRow> rows = ReadWholeRows<COrderRow>(reply, "orders", ReadOrder);
  SortRowsNewestFirst(rows, [](const COrderRow &row) -> const SOUI::SStringW & { return row.CreateTime; });
  return rows;
}

std::vector<CConditionOrderRow> ReadConditionOrderRows(const rapidjson::Value &reply) {
  std::vector<CConditionOrderRow> rows =
      ReadWholeRows<CConditionOrderRow>(reply, "conditional orders", ReadConditionOrder);
  SortRowsNewestFirst(rows, [](const CConditionOrderRow &row) -> const SOUI::SStringW & { return row.CreateAt; });
  return rows;
}
