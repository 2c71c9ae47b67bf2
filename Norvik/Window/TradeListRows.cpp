#include "Window/TradeListRows.h"

#include "Window/Adapter/OrderTime.h"
#include "Window/Adapter/ReplyFields.h"

#include <glog/logging.h>

#include <algorithm>
#include <utility>

namespace {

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

// The rows of "data" that read whole, newest first by `time`. The keys are
// sorted, not the rows, so that each row is moved once.
template <class Row, class Read, class Time>
std::vector<Row> ReadNewestFirst(const nlohmann::json &reply, const char *what, Read read, Time time) {
  std::vector<Row> unsorted;
  std::vector<TimedRow<size_t>> order;
  const auto data = reply.is_object() ? reply.find("data") : reply.end();
  if (data != reply.end() && data->is_array()) {
    int skipped = 0;
    std::string firstFailure;
    OrderTimeKeyReader keys;
    unsorted.reserve(data->size());
    order.reserve(data->size());
    for (const nlohmann::json &element : *data) {
      ReplyObjectReader reader(element);
      Row row;
      read(reader, row);
      if (!reader.Ok()) {
        if (skipped++ == 0) firstFailure = reader.Failure();
        continue;
      }
      order.push_back({unsorted.size(), keys.Key(time(row))});
      unsorted.push_back(std::move(row));
    }
    if (skipped > 0) LOG(WARNING) << what << " reply: " << skipped << " element(s) skipped, first: " << firstFailure;
  }
  SortByOrderTime(order, /*newestFirst=*/true);
  std::vector<Row> rows;
  rows.reserve(order.size());
  for (const TimedRow<size_t> &key : order) rows.push_back(std::move(unsorted[key.row]));
  return rows;
}

}  // namespace

std::vector<CDealsRow> ReadFillRows(const nlohmann::json &reply) {
  return ReadNewestFirst<CDealsRow>(reply, "fills", ReadFill, [](const CDealsRow &row) -> const SOUI::SStringW & { return row.MatchTime; });
}

std::vector<COrderRow> ReadOrderRows(const nlohmann::json &reply) {
  return ReadNewestFirst<COrderRow>(reply, "orders", ReadOrder, [](const COrderRow &row) -> const SOUI::SStringW & { return row.CreateTime; });
}

std::vector<CConditionOrderRow> ReadConditionOrderRows(const nlohmann::json &reply) {
  return ReadNewestFirst<CConditionOrderRow>(reply, "conditional orders", ReadConditionOrder,
                                             [](const CConditionOrderRow &row) -> const SOUI::SStringW & { return row.CreateAt; });
}
