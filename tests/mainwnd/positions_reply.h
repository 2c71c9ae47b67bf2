// Positions replies (request 16) as the trading back-end sends them, for the
// main window's tests.
#pragma once

#include <string>
#include <vector>

// One position of the reply: tick 10, contract size 5, AvailableQty 1.
inline std::string PositionJson(const char *positionNo, const char *exchangeNo, const char *contractNo, int side,
                                int qty, const char *commodityNo = "cu") {
  return std::string(R"({"PositionNo":")") + positionNo + R"(","ExchangeNo":")" + exchangeNo +
         R"(","CommodityType":70,"CommodityNo":")" + commodityNo + R"(","ContractNo":")" + contractNo +
         R"(","MatchSide":)" + std::to_string(side) +
         R"(,"CommodityTickSize":10.0,"ContractSize":5,"ContractName":"沪铜","ContractCode":"cu",)"
         R"("PositionPrice":70000.0,"PositionQty":)" +
         std::to_string(qty) +
         R"(,"AvailableQty":1,)"
         R"("PositionEffect":79,"PreClose":70000.0,"TradeCurrency":"CNY","MarginValue":100.0,"FeeValue":1.0,)"
         R"("PositionProfit":0.0,"TradeTime":"2026-12-16 9:00:00","CreateTime":"2026-12-16 9:00:00"})";
}

// A successful reply listing `positions` (PositionJson texts) in order.
inline std::string PositionsReply(const std::vector<std::string> &positions) {
  std::string reply = R"({"code":0,"msg":"","data":[)";
  const char *separator = "";
  for (const std::string &position : positions) {
    reply += separator + position;
    separator = ",";
  }
  return reply + "]}";
}
