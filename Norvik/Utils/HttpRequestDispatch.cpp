/*
 * Turns a request id and its entity into one REST call and a heap-allocated reply. CallRequest
 * checks the id's range, casts the entity to the class that the id's group needs, and either calls
 * the endpoint builder itself or passes on to CallTemplate, CallOrder or CallCondition. The chosen
 * path reads the entity's getters, lets a Request function return the reply text and wraps that
 * text with Reply. Extras such as descriptions come from the entity, not from the service's
 * answer. Nothing here keeps state between calls.
 */
#include "Utils/HttpRequestDispatch.h"

#include "Utils/Encoding.h"
#include "Utils/HttpEndpoints.h"
#include "Utils/WideNumber.h"

#include <glog/logging.h>
#include <nlohmann/json.hpp>

#include <cstdarg>
#include <cwchar>
#include <string>

namespace {

// printf-style wide formatting with the C library's own conversions (%ls for
// wide texts, %lc for characters).
std::wstring Format(const wchar_t *format, ...) {
  // Room starts at 256 characters, terminator included, and grows fourfold: 256, 1024, 4096 and so
  // on up to 1048576. A failure at that last size gives the empty text, which also ends the loop
  // when an argument cannot be converted at all.
  std::wstring text(256, L'\0');
  for (;;) {
    va_list args;
    // Each try uses up the argument list, so va_start and va_end must run again on every pass;
    // reusing the list would be undefined behaviour.
    va_start(args, format);
    int n = std::vswprintf(text.data(), text.size(), format, args);
    va_end(args);
    if (n >= 0) {
      text.resize(static_cast<size_t>(n));
      return text;
    }
    // vswprintf reports a text that does not fit only as a failure.
    if (text.size() >= (1u << 20)) return std::wstring();
    text.resize(text.size() * 4);
  }
}

// "HTTP 请求id:<serial> " and the contract as "EXCH.T.COMM.CONTRACT".
template <typename Entity>
std::wstring Contract(Entity *e) {
  // The commodity type goes through %lc as a character code, so a type of 70 appears as F, between
  // the exchange and the commodity number.
  return Format(L"%ls.%lc.%ls.%ls", e->GetExchangeNo(), static_cast<wchar_t>(e->GetCommodityType()),
                e->GetCommodityNo(), e->GetContractNo());
}

std::wstring OrderDescription(COrderHttpEntity *e) {
  return Format(L"HTTP 请求id:%d ", e->GetId()) + Contract(e) +
         Format(L" OrderType:%d OrderSide:%d OrderPrice:%.10f OrderQty:%d PositionEffect:%d", e->GetOrderType(),
                e->GetOrderSide(), e->GetOrderPrice(), e->GetOrderQty(), e->GetPositionEffect());
}

// Takes the entity as a template parameter, so the set and the modify entity need only share these
// getter names, not a base class.
template <typename Rule>
std::wstring RuleValuesText(Rule *e) {
  return Format(L" MatchSide:%d OrderQty:%d CloseType:%d StopWin:%.10f StopLoss:%.10f FloatLoss:%.10f",
                e->GetMatchSide(), e->GetOrderQty(), e->GetCloseType(), e->GetStopWin(), e->GetStopLoss(),
                e->GetFloatLoss());
}

// The query's reply with the asked contract and side under "src". A failed
// call gives an object with "src" alone; a reply that is not a JSON object
// gives the empty text.
std::string WithSource(const std::string &reply, CPLHttpEntity *e) {
  try {
    // An empty reply starts as a JSON null, which the first use of a key turns into an object;
    // that is how a failed call still gets its "src".
    nlohmann::json json = reply.empty() ? nlohmann::json() : nlohmann::json::parse(reply);
    // On an array, a number or a string this index throws a type_error, which the handler below
    // catches along with parse errors. A "src" member already in the reply is overwritten.
    json["src"] = {{"ExchangeNo", WideToUtf8(e->GetExchangeNo())},
                   {"CommodityNo", WideToUtf8(e->GetCommodityNo())},
                   {"ContractNo", WideToUtf8(e->GetContractNo())},
                   {"CommodityType", e->GetCommodityType()},
                   {"MatchSide", e->GetMatchSide()}};
    // The replace handler puts U+FFFD in place of invalid UTF-8, where the default handler would
    // throw and cost the caller the whole reply.
    return json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  } catch (const nlohmann::json::exception &error) {
    LOG(ERROR) << "stopWinLoss reply is not a JSON object: " << error.what();
    return std::string();
  }
}

// HttpResult copies the text, so the string may be a temporary. The new object passes up through
// CallRequest to the caller, who has to delete it.
HttpResult *Reply(const std::string &text) { return new HttpResult(text.c_str()); }

// Param1 to Param6 have no fixed meaning: each case decides which it reads, in what order, and
// whether as text or as a number. The token is fetched for every id, but the cases that leave it
// out of their call do not use it.
HttpResult *CallTemplate(int id, CTemplateHttpEntity *e) {
  const std::wstring token = e->GetToken();
  const wchar_t *p1 = e->GetParam1();
  const wchar_t *p2 = e->GetParam2();
  const wchar_t *p3 = e->GetParam3();
  const wchar_t *p4 = e->GetParam4();
  const wchar_t *p5 = e->GetParam5();
  const wchar_t *p6 = e->GetParam6();
  HttpResult *result = nullptr;
  switch (id) {
    case QuoteAddr: return Reply(RequestQuoteAddr(WideToInt(p1)));
    case BrokerInfo: return Reply(RequestBrokerInfo(p1));
    case BrokerInfoV1: return Reply(RequestBrokerInfoV1(p1, WideToInt(p2), WideToInt(p3)));
    case VerifyCodeGet: return Reply(RequestVerifyCodeGet(p1));
    // Param3 is the captcha id and Param4 the captcha itself, the order in which RequestUserLogin
    // takes them.
    case UserLogin: return Reply(RequestUserLogin(p1, p2, p3, p4, p5, p6));
    case UserPassUpdate: return Reply(RequestUserPassUpdate(token, p1, p2, p3, p4));
    case ExchangeContract:
      result = Reply(RequestExchangeContract(p1));
      result->SetText(0, p1);
      return result;
    case TodayOrder: return Reply(RequestTodayOrder(token));
    case TodayCancel: return Reply(RequestTodayCancel(token));
    case UserPosition: return Reply(RequestUserPosition(token));
    case OptionQuery: return Reply(RequestOptionQuery(token));
    case OptionAdd:
    // Both ids send the same request. Param3 is the commodity type and Param5 the IsMain flag,
    // both as numbers; Param2 and Param4 are the commodity and contract numbers.
    case OptionUpload: return Reply(RequestOptionAdd(token, p1, p2, WideToInt(p3), p4, WideToInt(p5)));
    case OptionDel: return Reply(RequestOptionDel(token, p1, p2, WideToInt(p3), p4, WideToInt(p5)));
    case FundQuery: return Reply(RequestFundQuery(token));
    case CancelAll:
    case OrderCancel:
      // CancelAll makes the same call as OrderCancel, for the one order id in Param1.
      result = Reply(RequestOrderCancel(token, p1));
      result->SetText(0, (Format(L"HTTP 请求id:%d ", e->GetId()) + L"OrderId:" + p1).c_str());
      return result;
    case TodayFill: return Reply(RequestTodayFill(token));
    case KlineTime:
      result = Reply(RequestKlineTime(p1));
      result->SetText(0, p2);
      return result;
    case KlineData:
    case KlineDataMore:
      result = Reply(RequestKlineData(p1, p2, p3, p4));
      // Tag is no part of the request: the builder never sees it, and it goes straight from the
      // entity to the reply.
      result->Value = e->Tag;
      return result;
    case KlineCustom:
    case KlineCustomMore:
      result = Reply(RequestKlineCustom(p1, p2, p3, p4, p5));
      result->Value = e->Tag;
      return result;
    case FundStatement:
    case SettleFundStatement: return Reply(RequestFundStatement(token, p1, p2));
    case HistoryFill:
    case SettleHistoryFill: return Reply(RequestHistoryFill(token, p1, p2));
    case CashQuery: return Reply(RequestCashQuery(token, p1, p2));
    case HistoryClose: return Reply(RequestHistoryClose(token, p1, p2));
    case HistoryPosition: return Reply(RequestHistoryPosition(token, p1, p2));
    // Here the type is Param2 and the commodity number Param3, the reverse of the option cases
    // above.
    case ContractMargin: return Reply(RequestContractMargin(token, p1, WideToInt(p2), p3, p4));
    case UpdateTime: return Reply(RequestUpdateTime(token));
    case OrderUpdate: return Reply(RequestOrderUpdate(token, p1, WideToDouble(p2)));
    case ConditionQry: return Reply(RequestConditionQry(token));
    case SoftwareUpdate: return Reply(RequestSoftwareUpdate(p1));
    // An id inside the valid range that no case names ends here and gives null, with no request
    // made.
    default: return nullptr;
  }
}

// Reverse and lock return the bare reply. The default branch serves every other order id that
// CallRequest sends here, from OrderNew to QuickClose, so all of those make the same
// RequestOrderNew call.
HttpResult *CallOrder(int id, COrderHttpEntity *e) {
  const std::wstring token = e->GetToken();
  switch (id) {
    case OrderReverse:
      return Reply(RequestOrderReverse(token, e->GetExchangeNo(), e->GetCommodityType(), e->GetCommodityNo(),
                                       e->GetContractNo(), e->GetOrderSide(), e->GetOrderPrice(), e->GetOrderQty()));
    case OrderLock:
      return Reply(RequestOrderLock(token, e->GetExchangeNo(), e->GetCommodityType(), e->GetCommodityNo(),
                                    e->GetContractNo(), e->GetOrderSide(), e->GetOrderPrice(), e->GetOrderQty()));
    default: {
      HttpResult *result = Reply(RequestOrderNew(
          token, e->GetExchangeNo(), e->GetCommodityType(), e->GetCommodityNo(), e->GetContractNo(),
          e->GetOrderType(), e->GetTimeInForce(), e->GetExpireTime(), e->GetOrderSide(), e->GetOrderPrice(),
          e->GetStopPrice(), e->GetOrderQty(), e->GetPositionEffect()));
      result->SetText(0, OrderDescription(e).c_str());
      // %lld needs exactly a long long, so the cast keeps the variadic call correct whatever
      // integer type the getter returns.
      result->SetText(1, Format(L"%lld", static_cast<long long>(e->GetDrawOrderId())).c_str());
      return result;
    }
  }
}

// ConditionDel reaches the default branch, which reads only the token and the condition id. An
// update sends the condition id in place of the contract fields.
HttpResult *CallCondition(int id, CTJDHttpEntity *e) {
  const std::wstring token = e->GetToken();
  switch (id) {
    case ConditionAdd:
      return Reply(RequestConditionAdd(token, e->GetExchangeNo(), e->GetCommodityType(), e->GetCommodityNo(),
                                       e->GetContractNo(), e->GetOrderType(), e->GetTimeInForce(), e->GetOrderSide(),
                                       e->GetOrderPrice(), e->GetOrderQty(), e->GetPositionEffect(),
                                       e->GetPriceType(), e->GetConditionType(), e->GetConditionPrice()));
    case ConditionUpdate:
      return Reply(RequestConditionUpdate(token, e->GetConditionId(), e->GetOrderType(), e->GetTimeInForce(),
                                          e->GetOrderSide(), e->GetOrderPrice(), e->GetOrderQty(),
                                          e->GetPositionEffect(), e->GetPriceType(), e->GetConditionType(),
                                          e->GetConditionPrice()));
    default: return Reply(RequestConditionDel(token, e->GetConditionId()));
  }
}

// dynamic_cast gives null both for a null entity and for one of another class, so one null check
// in the caller covers both.
template <typename Entity>
Entity *As(CHttpHttpEntity *entity) {
  return dynamic_cast<Entity *>(entity);
}

}  // namespace

HttpResult *CallRequest(int requestId, CHttpHttpEntity *entity) {
  // The unsigned casts let one comparison reject both ends: an id of -1 becomes 4294967295, far
  // above the last id.
  if (static_cast<unsigned>(requestId) > static_cast<unsigned>(kLastHttpRequestId)) return nullptr;
  switch (requestId) {
    case VerifyCodeNew: return Reply(RequestVerifyCodeNew());
    case AllExchange: return Reply(RequestAllExchange());
    case OrderNew:
    case OrderNew10:
    case OrderNew11:
    case OrderNew12:
    case DrawOrderNew:
    case CloseAll:
    case QuickClose:
    case OrderReverse:
    case OrderLock: {
      COrderHttpEntity *e = As<COrderHttpEntity>(entity);
      return e != nullptr ? CallOrder(requestId, e) : nullptr;
    }
    case ConditionAdd:
    case ConditionUpdate:
    case ConditionDel: {
      CTJDHttpEntity *e = As<CTJDHttpEntity>(entity);
      return e != nullptr ? CallCondition(requestId, e) : nullptr;
    }
    case StopWinLossQuery: {
      CPLHttpEntity *e = As<CPLHttpEntity>(entity);
      if (e == nullptr) return nullptr;
      // The reply stays a string at first because WithSource has to edit it before Reply makes the
      // result.
      const std::string reply = RequestStopWinLossQuery(e->GetToken(), e->GetExchangeNo(), e->GetCommodityType(),
                                                        e->GetCommodityNo(), e->GetContractNo(), e->GetMatchSide());
      return Reply(WithSource(reply, e));
    }
    case StopWinLossSet: {
      CSPLHttpEntity *e = As<CSPLHttpEntity>(entity);
      if (e == nullptr) return nullptr;
      HttpResult *result = Reply(RequestStopWinLossSet(
          e->GetToken(), e->GetExchangeNo(), e->GetCommodityType(), e->GetCommodityNo(), e->GetContractNo(),
          e->GetMatchSide(), e->GetOrderQty(), e->GetCloseType(), e->GetStopWin(), e->GetStopLoss(),
          e->GetFloatLoss()));
      // The text is built from the values that were sent, so it is there even when the reply body
      // is empty.
      result->SetText(0, (Format(L"HTTP 请求id:%d ", e->GetId()) + Contract(e) + RuleValuesText(e)).c_str());
      return result;
    }
    case StopWinLossMod: {
      CUPLHttpEntity *e = As<CUPLHttpEntity>(entity);
      if (e == nullptr) return nullptr;
      HttpResult *result = Reply(RequestStopWinLossMod(
          e->GetToken(), e->GetRecordId(), e->GetExchangeNo(), e->GetCommodityType(), e->GetCommodityNo(),
          e->GetContractNo(), e->GetMatchSide(), e->GetOrderQty(), e->GetCloseType(), e->GetStopWin(),
          e->GetStopLoss(), e->GetFloatLoss(), e->GetState()));
      // The description of the set case with two additions: RecordId before the contract and State
      // at the end.
      result->SetText(0,
                      (Format(L"HTTP 请求id:%d RecordId:%lld ", e->GetId(), static_cast<long long>(e->GetRecordId())) +
                       Contract(e) + RuleValuesText(e) + Format(L" State:%d", e->GetState()))
                          .c_str());
      return result;
    }
    case StopWinLossEnable:
    case StopWinLossDel: {
      COPLHttpEntity *e = As<COPLHttpEntity>(entity);
      if (e == nullptr) return nullptr;
      // Both ids share one entity class. The delete reads no Enable and puts the bare record id in
      // slot 0, for example 4711, where the enable case writes a full description.
      if (requestId == StopWinLossDel) {
        HttpResult *result =
            Reply(RequestStopWinLossDel(e->GetToken(), e->GetRecordId(), e->GetExchangeNo(), e->GetCommodityType(),
                                        e->GetCommodityNo(), e->GetContractNo(), e->GetMatchSide()));
        result->SetText(0, Format(L"%lld", static_cast<long long>(e->GetRecordId())).c_str());
        return result;
      }
      HttpResult *result = Reply(RequestStopWinLossEnable(e->GetToken(), e->GetRecordId(), e->GetExchangeNo(),
                                                          e->GetCommodityType(), e->GetCommodityNo(),
                                                          e->GetContractNo(), e->GetMatchSide(), e->GetEnable()));
      result->SetText(0, (Format(L"HTTP 请求id:%d RecordId:%lld ", e->GetId(), static_cast<long long>(e->GetRecordId())) +
                          Contract(e) + Format(L" MatchSide:%d Enable:%ls", e->GetMatchSide(),
                                               e->GetEnable() ? L"true" : L"false"))
                             .c_str());
      return result;
    }
    default: {
      // Ids without a case above are taken to need a CTemplateHttpEntity; an entity of another
      // class gives null before CallTemplate looks at the id.
      CTemplateHttpEntity *e = As<CTemplateHttpEntity>(entity);
      return e != nullptr ? CallTemplate(requestId, e) : nullptr;
    }
  }
}
