/*
 * Turns a row of stop prices and the position it belongs to into a back-end request, after two
 * checks that return the text of a refusal. The three builders share SetKey and, where prices are
 * sent, SetValues, so adding, changing and deleting name a position in the same way. The
 * describing overloads read the finished entity back through its getters, so the logged line shows
 * what the request carries rather than what the row held.
 */
#include "Window/PLRuleRequests.h"

#include <soui/SString.h>

#include "Utils/TypedNumber.h"

namespace {

template <class Entity>
void SetKey(Entity *e, const CPLPositionInfo &position, const wchar_t *token) {
  e->SetToken(token);
  e->SetExchangeNo(position.ExchangeNo.c_str());
  e->SetCommodityType(position.CommodityType);
  e->SetCommodityNo(position.CommodityNo.c_str());
  e->SetContractNo(position.ContractNo.c_str());
  e->SetMatchSide(position.Side);
}

template <class Entity>
void SetValues(Entity *e, const CPLRow &row) {
  e->SetOrderQty(row.RealQty);
  e->SetCloseType(row.CloseType);
  e->SetStopWin(row.StopWin);
  e->SetStopLoss(row.StopLoss);
  e->SetFloatLoss(row.FloatLoss);
}

// "合约:EXCH.T.COMM.CONTRACT MatchSide:<side>"
template <class Entity>
SOUI::SStringW Key(Entity *e) {
  SOUI::SStringW text;
  // The side is printed as its character code, so a buy reads MatchSide:66, while the commodity
  // type is printed as a letter.
  text.Format(L"合约:%s.%c.%s.%s MatchSide:%d", e->GetExchangeNo(), static_cast<wchar_t>(e->GetCommodityType()),
              e->GetCommodityNo(), e->GetContractNo(), e->GetMatchSide());
  return text;
}

// " OrderQty:<qty> CloseType:<T|A> StopWin:<p> StopLoss:<p> FloatLoss:<p>"
template <class Entity>
SOUI::SStringW Values(Entity *e) {
  SOUI::SStringW text;
  text.Format(L" OrderQty:%d CloseType:%c StopWin:%g StopLoss:%g FloatLoss:%g", e->GetOrderQty(),
              static_cast<wchar_t>(e->GetCloseType()), e->GetStopWin(), e->GetStopLoss(), e->GetFloatLoss());
  return text;
}

// The pieces are joined without separators: RecordId ends with a space, Values begins with one and
// Key has none at either end, so a new piece must bring its own.
SOUI::SStringW Line(const wchar_t *operation, const wchar_t *account, const SOUI::SStringW &fields, int serial) {
  SOUI::SStringW line;
  line.Format(L"%s 操作账号:%s ", operation, account);
  line += fields;
  line.AppendFormat(L" HTTP请求id:%d", serial);
  return line;
}

// "RecordId:<id> ", before the key.
SOUI::SStringW RecordId(int64_t id) {
  SOUI::SStringW text;
  text.Format(L"RecordId:%lld ", static_cast<long long>(id));
  return text;
}

}  // namespace

// The stop-profit column is tested first, so a row with two bad prices is refused for that one
// alone.
std::wstring PLRowTypingError(const CPLRow &row, double tick) {
  if (row.StopWinTyped != TypedPrice::kPrice) return TypedPriceRefusal(row.StopWinTyped, L"止盈价格", tick);
  if (row.LossTyped != TypedPrice::kPrice) return TypedPriceRefusal(row.LossTyped, L"止损价格", tick);
  return {};
}

const wchar_t *PLRowPriceError(const CPLRow &row, int side, double lastPrice) {
  // A floating loss takes precedence: with FloatLoss 5 and StopLoss 90, the 90 is not compared
  // with the last price, though SetValues still sends both.
  const bool lossIsPrice = row.FloatLoss == 0 && row.StopLoss != 0;
  if (side == 'B') {
    // The comparisons are strict: for a buy at a last price of 100, a StopWin of 99 is refused and
    // one of 100 passes.
    if (row.StopWin != 0 && lastPrice > row.StopWin) return L"止盈价必须大于最新价";
    if (lossIsPrice && row.StopLoss > lastPrice) return L"止损价必须小于最新价";
  } else {
    if (row.StopWin != 0 && row.StopWin > lastPrice) return L"止盈价必须小于最新价";
    if (lossIsPrice && lastPrice > row.StopLoss) return L"止损价必须大于最新价";
  }
  return nullptr;
}

CSPLHttpEntity *NewPLSetRequest(const CPLPositionInfo &position, const CPLRow &row, const wchar_t *token) {
  auto *e = new CSPLHttpEntity();
  SetKey(e, position, token);
  SetValues(e, row);
  return e;
}

// Only a State of 1 is sent as 0; 0 and 2 alike go out as 1.
CUPLHttpEntity *NewPLChangeRequest(const CPLPositionInfo &position, const CPLRow &row, const wchar_t *token) {
  auto *e = new CUPLHttpEntity();
  e->SetRecordId(row.Id);
  SetKey(e, position, token);
  SetValues(e, row);
  // The back-end reads this field inverted.
  e->SetState(row.State == 1 ? 0 : 1);
  return e;
}

COPLHttpEntity *NewPLDeleteRequest(const CPLPositionInfo &position, int64_t recordId, const wchar_t *token) {
  auto *e = new COPLHttpEntity();
  e->SetRecordId(recordId);
  SetKey(e, position, token);
  return e;
}

std::wstring DescribePLRequest(CSPLHttpEntity *e, const wchar_t *account) {
  return Line(L"添加止盈止损", account, Key(e) + Values(e), e->GetId()).c_str();
}

std::wstring DescribePLRequest(CUPLHttpEntity *e, const wchar_t *account) {
  SOUI::SStringW fields = RecordId(e->GetRecordId()) + Key(e) + Values(e);
  fields.AppendFormat(L" State:%d", e->GetState());
  return Line(L"修改止盈止损", account, fields, e->GetId()).c_str();
}

std::wstring DescribePLRequest(COPLHttpEntity *e, const wchar_t *account) {
  return Line(L"删除止盈止损", account, RecordId(e->GetRecordId()) + Key(e), e->GetId()).c_str();
}
