/*
 * Holds the process-wide position list, loads it from a reply and answers lookups by contract. A
 * load fills a temporary vector first, so readers never meet a half-read list. Lookups scan the
 * whole list and return copies, which stay valid when the list is replaced or changed afterwards.
 * The key order defined here ignores the descriptive fields that travel in the key.
 */
#include "Window/Adapter/PositionList.h"

#include "Window/Adapter/ReplyFields.h"

#include <utility>

std::vector<CPositionRecord> PositionList;

namespace {

// The five identifying fields in order: <0, 0 or >0. (Not through
// std::tuple: its C++20 three-way comparison would take the texts'
// conversion to pointers and compare addresses.)
int CompareKeys(const CPositionKey &a, const CPositionKey &b) {
  if (int c = a.ExchangeNo.str().compare(b.ExchangeNo.str())) return c;
  // Numbers are compared rather than subtracted, since a difference of two 32-bit values could
  // overflow and turn the order round.
  if (a.CommodityType != b.CommodityType) return a.CommodityType < b.CommodityType ? -1 : 1;
  if (int c = a.CommodityNo.str().compare(b.CommodityNo.str())) return c;
  if (int c = a.ContractNo.str().compare(b.ContractNo.str())) return c;
  if (a.MatchSide != b.MatchSide) return a.MatchSide < b.MatchSide ? -1 : 1;
  return 0;
}

// Margin and fee are stored per lot, as they arrive; nothing is multiplied by the quantity here.
void ReadPosition(ReplyObjectReader &r, CPositionRecord &p) {
  r.Text("PositionNo", p.PositionNo);
  r.Text("ExchangeNo", p.Key.ExchangeNo);
  r.Int("CommodityType", p.Key.CommodityType);
  r.Text("CommodityNo", p.Key.CommodityNo);
  r.Text("ContractNo", p.Key.ContractNo);
  r.Int("MatchSide", p.Key.MatchSide);
  r.Real("CommodityTickSize", p.Key.CommodityTickSize);
  r.Int("ContractSize", p.Key.ContractSize);
  r.Text("ContractName", p.Key.ContractName);
  r.Text("ContractCode", p.Key.ContractCode);
  r.Real("PositionPrice", p.PositionPrice);
  r.Int("PositionQty", p.PositionQty);
  r.OptionalInt("AvailableQty", p.AvailableQty);
  r.Int("PositionEffect", p.PositionEffect);
  r.Real("PreClose", p.PreClose);
  r.OptionalReal("MarkFloat", p.MarkFloat);
  r.OptionalReal("CalculatePrice", p.CalculatePrice);
  r.Text("TradeCurrency", p.TradeCurrency);
  r.Real("MarginValue", p.MarginValue);
  r.Real("FeeValue", p.FeeValue);
  r.Real("PositionProfit", p.PositionProfit);
  r.Text("TradeTime", p.TradeTime);
  r.Text("CreateTime", p.CreateTime);
}

}  // namespace

// Tick size, contract size, name and code take no part, so in an ordered container two keys
// differing only in those count as one.
bool CPositionKey::operator<(const CPositionKey &other) const { return CompareKeys(*this, other) < 0; }

void LoadPositionsJson(const rapidjson::Value &reply) {
  std::vector<CPositionRecord> positions;
  if (ReadReplyElements(reply, "positions", ReadPosition, positions)) PositionList = std::move(positions);
}

std::vector<CPositionRecord> FindPositions(const SOUI::SStringW &exchangeNo, int commodityType,
                                           const SOUI::SStringW &commodityNo, const SOUI::SStringW &contractNo) {
  std::vector<CPositionRecord> found;
  for (const CPositionRecord &p : PositionList) {
    if (p.Key.ExchangeNo == exchangeNo && p.Key.CommodityType == commodityType && p.Key.CommodityNo == commodityNo &&
        p.Key.ContractNo == contractNo)
      found.push_back(p);
  }
  return found;
}

std::vector<CPositionRecord> FindPositionsOfKey(const std::wstring &key) {
  const size_t first = key.find(L'.');
  // The npos test matters: npos + 1 wraps to 0, and the search would start again at the first dot.
  const size_t second = first == std::wstring::npos ? first : key.find(L'.', first + 1);
  const size_t third = second == std::wstring::npos ? second : key.find(L'.', second + 1);
  // "EX.F.AB.2501" has its dots at 2, 4 and 7, giving "EX", 'F', "AB" and "2501". The second dot
  // must stand exactly two after the first, which keeps the type to one character. A further dot
  // would belong to the contract.
  if (third == std::wstring::npos || second != first + 2) return {};
  return FindPositions(key.substr(0, first).c_str(), key[first + 1], key.substr(second + 1, third - second - 1).c_str(),
                       key.substr(third + 1).c_str());
}
