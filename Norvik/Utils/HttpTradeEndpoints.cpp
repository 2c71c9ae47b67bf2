// Builders of the trading back-end. Every one posts the envelope of its body
// to the trade URL plus its path; all but RequestVerifyCodeNew and
// RequestUserLogin send the "Authorization" line. (The captcha picture is in
// HttpCaptcha.cpp.)
//
//   builder                   path                            body keys in order: kind
//   RequestVerifyCodeNew      /v1/verifycode/new              (empty), no token
//   RequestUserLogin          /v1/user/login                  Account, Password, Captcha (P4), CaptchaId (P3):
//                                                             string; Platform: int 1; Mac, Ip: string;
//                                                             no token
//   RequestUserPassUpdate     /v1/user/pass/update            Account, UsedPass, NewPass, ConfirmPass: string;
//                                                             Platform: int 1
//   RequestOrderNew           /v1/order/new                   ExchangeNo: s, CommodityType: i, CommodityNo: s,
//                                                             ContractNo: s, OrderType: i, TimeInForce: i,
//                                                             ExpireTime: s, OrderSide: i, OrderPrice: d,
//                                                             StopPrice: d, OrderQty: i, PositionEffect: i
//   RequestTodayOrder         /v1/order/today/order           (empty)
//   RequestTodayCancel        /v1/order/today/cancel          (empty)
//   RequestUserPosition       /v1/order/user/position         (empty)
//   RequestOptionQuery        /v1/user/option/query           (empty)
//   RequestOptionAdd          /v1/user/option/add             ExchangeNo: s, CommodityNo: s, CommodityType: i,
//                                                             ContractNo: s, IsMain: bool
//   RequestOptionDel          /v1/user/option/del             Options: [ { the five keys of OptionAdd } ]
//   RequestFundQuery          /v1/fee/fund/query              Currency: "JB"
//   RequestOrderReverse       /v1/order/reverse               ExchangeNo: s, CommodityType: i, CommodityNo: s,
//   RequestOrderLock          /v1/order/lock                  ContractNo: s, OrderSide: i, OrderPrice: d,
//                                                             OrderQty: i
//   RequestOrderCancel        /v1/order/cancel                OrderId: s
//   RequestTodayFill          /v1/order/today/fill            (empty)
//   RequestStopWinLossQuery   /v1/order/query/stopWinLoss     ExchangeNo: s, CommodityType: i, CommodityNo: s,
//                                                             ContractNo: s, MatchSide: i   (= "rule keys")
//   RequestStopWinLossSet     /v1/order/set/stopWinLoss       rule keys, OrderQty: i, CloseType: i, StopWin: d,
//                                                             StopLoss: d, FloatLoss: d
//   RequestStopWinLossMod     /v1/order/mod/stopWinLoss       RecordId: int64, the keys of Set, State: i
//   RequestStopWinLossEnable  /v1/order/modify/stopWinLoss    RecordId: int64, rule keys, Enable: bool
//   RequestStopWinLossDel     /v1/order/del/stopWinLoss       RecordId: int64, rule keys
//   RequestFundStatement      /v1/fee/fund/statemen           Currency: "JB", StartTime: s, EndTime: s
//   RequestHistoryFill        /v1/order/history/fill          StartTime: s, EndTime: s
//   RequestCashQuery          /v1/fee/cash/qry                StartTime: s, EndTime: s
//   RequestHistoryClose       /v1/order/history/close         StartTime: s, EndTime: s
//   RequestHistoryPosition    /v1/order/history/position      StartTime: s, EndTime: s
//   RequestContractMargin     /v1/user/contract/margin        ExchangeNo: s, CommodityType: i, CommodityNo: s,
//                                                             ContractNo: s
//   RequestOrderUpdate        /v1/order/update                OrderId: s, NewPrice: d
//   RequestConditionAdd       /v1/order/condition/add         ExchangeNo: s, CommodityType: i, CommodityNo: s,
//                                                             ContractNo: s, OrderType, TimeInForce, OrderSide:
//                                                             i, OrderPrice: d, OrderQty, PositionEffect,
//                                                             PriceType, ConditionType: i, ConditionPrice: d
//   RequestConditionUpdate    /v1/order/condition/update      Id: i, then ConditionAdd's keys from OrderType on
//   RequestConditionDel       /v1/order/condition/del         Id: i
//   RequestConditionQry       /v1/order/condition/qry         (empty)
#include "Utils/HttpEndpoints.h"

#include "Utils/HttpBody.h"
#include "Utils/HttpSettings.h"

namespace {

// Asks for the trade URL anew on each call, so a changed source takes effect with the next
// request. The source runs on the calling thread, which for queued requests is the REST worker.
std::string PostToTrade(const char *path, const std::string &header, const std::string &body) {
  return PostEnveloped(CurrentTradeUrl(), path, header, body);
}

// Puts the token into the header text through AuthorizationLine and leaves the body alone. A
// builder that has no token to send calls PostToTrade directly instead.
std::string PostWithToken(const char *path, const std::wstring &token, const std::string &body) {
  return PostToTrade(path, AuthorizationLine(token), body);
}

// The five keys that name a contract and a side in the stop-profit/stop-loss
// bodies.
HttpBody &RuleKeys(HttpBody &body, const std::wstring &exchangeNo, int commodityType,
                   const std::wstring &commodityNo, const std::wstring &contractNo, int matchSide) {
  // Appends to the caller's body and returns the same object, so a caller can put RecordId in
  // front and chain more keys behind. Keys are added in call order: moving a line here changes the
  // body of all five stop-profit/stop-loss requests.
  return body.String("ExchangeNo", exchangeNo)
      .Int("CommodityType", commodityType)
      .String("CommodityNo", commodityNo)
      .String("ContractNo", contractNo)
      .Int("MatchSide", matchSide);
}

// Shared by the set and modify requests, after RuleKeys. The two ints and the three doubles stand
// side by side, so the compiler does not notice swapped arguments: a stop-win of 10 and a
// stop-loss of 5 passed the wrong way round still build.
HttpBody &RuleValues(HttpBody &body, int orderQty, int closeType, double stopWin, double stopLoss, double floatLoss) {
  return body.Int("OrderQty", orderQty)
      .Int("CloseType", closeType)
      .Double("StopWin", stopWin)
      .Double("StopLoss", stopLoss)
      .Double("FloatLoss", floatLoss);
}

// The watch-list keys; here CommodityNo comes before CommodityType.
HttpBody &OptionKeys(HttpBody &body, const std::wstring &exchangeNo, const std::wstring &commodityNo,
                     int commodityType, const std::wstring &contractNo, int isMain) {
  // Returns the body still open, so that the delete request can close its object and array behind
  // the last key. isMain arrives as an int and is reduced to a bool: 0 gives false, 1 or 2 gives
  // true.
  return body.String("ExchangeNo", exchangeNo)
      .String("CommodityNo", commodityNo)
      .Int("CommodityType", commodityType)
      .String("ContractNo", contractNo)
      .Bool("IsMain", isMain != 0);
}

std::string Period(const char *path, const std::wstring &token, const std::wstring &startTime,
                   const std::wstring &endTime) {
  // Both times are handed on as received. Their form and order are not checked here, so the caller
  // decides what an empty or open period looks like.
  return PostWithToken(path, token, HttpBody().String("StartTime", startTime).String("EndTime", endTime).Text());
}

std::string ReverseOrLock(const char *path, const std::wstring &token, const std::wstring &exchangeNo,
                          int commodityType, const std::wstring &commodityNo, const std::wstring &contractNo,
                          int orderSide, double orderPrice, int orderQty) {
  // The chain runs on a temporary HttpBody that lives until the whole call has returned, so the
  // text made from it is valid for the post. Order type and time in force have no key here; an
  // order that needs them goes through RequestOrderNew.
  return PostWithToken(path, token, HttpBody()
                                        .String("ExchangeNo", exchangeNo)
                                        .Int("CommodityType", commodityType)
                                        .String("CommodityNo", commodityNo)
                                        .String("ContractNo", contractNo)
                                        .Int("OrderSide", orderSide)
                                        .Double("OrderPrice", orderPrice)
                                        .Int("OrderQty", orderQty)
                                        .Text());
}

}  // namespace

// Sends the path with neither header nor body. CallRequest calls it without looking at an entity.
std::string RequestVerifyCodeNew() { return PostToTrade("/v1/verifycode/new", std::string(), std::string()); }

// Goes through PostToTrade because it has no token to send. The captcha id comes before the
// captcha in the parameters but after it in the body; both are wide strings, so a caller that
// swaps them still compiles and sends each under the other's key.
std::string RequestUserLogin(const std::wstring &account, const std::wstring &password,
                             const std::wstring &captchaId, const std::wstring &captcha, const std::wstring &mac,
                             const std::wstring &ip) {
  return PostToTrade("/v1/user/login", std::string(), HttpBody()
                                                          .String("Account", account)
                                                          .String("Password", password)
                                                          .String("Captcha", captcha)
                                                          .String("CaptchaId", captchaId)
                                                          .Int("Platform", 1)
                                                          .String("Mac", mac)
                                                          .String("Ip", ip)
                                                          .Text());
}

// Needs a token, unlike the login. The new password and its confirmation are both sent and not
// compared here, so a mismatch travels on to the service. Platform is the same constant 1 that the
// login sends.
std::string RequestUserPassUpdate(const std::wstring &token, const std::wstring &account,
                                  const std::wstring &usedPass, const std::wstring &newPass,
                                  const std::wstring &confirmPass) {
  return PostWithToken("/v1/user/pass/update", token, HttpBody()
                                                          .String("Account", account)
                                                          .String("UsedPass", usedPass)
                                                          .String("NewPass", newPass)
                                                          .String("ConfirmPass", confirmPass)
                                                          .Int("Platform", 1)
                                                          .Text());
}

// CallOrder uses this for every order id except reverse and lock. All twelve keys are added
// whatever the order type is; this builder skips none for a zero stop price or an empty expiry.
// OrderPrice and StopPrice are neighbouring doubles, so their order in a call needs care. The
// commodity type precedes the commodity number, unlike in OptionKeys.
std::string RequestOrderNew(const std::wstring &token, const std::wstring &exchangeNo, int commodityType,
                            const std::wstring &commodityNo, const std::wstring &contractNo, int orderType,
                            int timeInForce, const std::wstring &expireTime, int orderSide, double orderPrice,
                            double stopPrice, int orderQty, int positionEffect) {
  return PostWithToken("/v1/order/new", token, HttpBody()
                                                   .String("ExchangeNo", exchangeNo)
                                                   .Int("CommodityType", commodityType)
                                                   .String("CommodityNo", commodityNo)
                                                   .String("ContractNo", contractNo)
                                                   .Int("OrderType", orderType)
                                                   .Int("TimeInForce", timeInForce)
                                                   .String("ExpireTime", expireTime)
                                                   .Int("OrderSide", orderSide)
                                                   .Double("OrderPrice", orderPrice)
                                                   .Double("StopPrice", stopPrice)
                                                   .Int("OrderQty", orderQty)
                                                   .Int("PositionEffect", positionEffect)
                                                   .Text());
}

// The token is the only input besides the path; an empty string stands for the body, so no
// HttpBody is built.
std::string RequestTodayOrder(const std::wstring &token) {
  return PostWithToken("/v1/order/today/order", token, std::string());
}

// Same form as RequestTodayOrder with its own path. The raw reply text goes back to the caller and
// is not parsed here.
std::string RequestTodayCancel(const std::wstring &token) {
  return PostWithToken("/v1/order/today/cancel", token, std::string());
}

// Takes no contract to narrow the reply; picking out a single position is left to the caller.
std::string RequestUserPosition(const std::wstring &token) {
  return PostWithToken("/v1/order/user/position", token, std::string());
}

// Sends token and path alone, whereas the add and delete requests below must name a contract
// through OptionKeys.
std::string RequestOptionQuery(const std::wstring &token) {
  return PostWithToken("/v1/user/option/query", token, std::string());
}

// CallTemplate sends both its add and its upload id here, with one contract per request.
std::string RequestOptionAdd(const std::wstring &token, const std::wstring &exchangeNo,
                             const std::wstring &commodityNo, int commodityType, const std::wstring &contractNo,
                             int isMain) {
  // OptionKeys takes a non-const reference, which a temporary cannot bind to, so the body needs a
  // name here.
  HttpBody body;
  // The keys go straight into the top level, where the delete request nests the same five inside
  // an array.
  OptionKeys(body, exchangeNo, commodityNo, commodityType, contractNo, isMain);
  return PostWithToken("/v1/user/option/add", token, body.Text());
}

// Takes the same parameters as RequestOptionAdd, so the caller passes isMain for a delete as well.
// Only the path and the shape of the body differ.
std::string RequestOptionDel(const std::wstring &token, const std::wstring &exchangeNo,
                             const std::wstring &commodityNo, int commodityType, const std::wstring &contractNo,
                             int isMain) {
  HttpBody body;
  // The array holds a single object per call. What is opened last must be closed first, so
  // EndObject comes before EndArray on the next line.
  body.StartArray("Options").StartObject();
  OptionKeys(body, exchangeNo, commodityNo, commodityType, contractNo, isMain).EndObject().EndArray();
  return PostWithToken("/v1/user/option/del", token, body.Text());
}

// The currency is fixed to "JB" here and again in RequestFundStatement; the two literals are
// separate, so a change to one does not reach the other.
std::string RequestFundQuery(const std::wstring &token) {
  return PostWithToken("/v1/fee/fund/query", token, HttpBody().String("Currency", "JB").Text());
}

// Differs from RequestOrderLock by the path alone, so a change to the keys in ReverseOrLock alters
// both requests.
std::string RequestOrderReverse(const std::wstring &token, const std::wstring &exchangeNo, int commodityType,
                                const std::wstring &commodityNo, const std::wstring &contractNo, int orderSide,
                                double orderPrice, int orderQty) {
  return ReverseOrLock("/v1/order/reverse", token, exchangeNo, commodityType, commodityNo, contractNo, orderSide,
                       orderPrice, orderQty);
}

// Passes on side, price and quantity as the caller gives them; nothing is worked out from a held
// position here.
std::string RequestOrderLock(const std::wstring &token, const std::wstring &exchangeNo, int commodityType,
                             const std::wstring &commodityNo, const std::wstring &contractNo, int orderSide,
                             double orderPrice, int orderQty) {
  return ReverseOrLock("/v1/order/lock", token, exchangeNo, commodityType, commodityNo, contractNo, orderSide,
                       orderPrice, orderQty);
}

// Cancels by order id only, one id per request, without naming the contract. CallTemplate uses it
// for CancelAll too, and adds a description of the cancel to the reply afterwards.
std::string RequestOrderCancel(const std::wstring &token, const std::wstring &orderId) {
  return PostWithToken("/v1/order/cancel", token, HttpBody().String("OrderId", orderId).Text());
}

// Another query without a body or a period. RequestHistoryFill is the variant that takes a start
// and an end time.
std::string RequestTodayFill(const std::wstring &token) {
  return PostWithToken("/v1/order/today/fill", token, std::string());
}

// CallRequest does not wrap this reply as it is: WithSource first adds the contract and side that
// were asked for, taken from the entity.
std::string RequestStopWinLossQuery(const std::wstring &token, const std::wstring &exchangeNo, int commodityType,
                                    const std::wstring &commodityNo, const std::wstring &contractNo,
                                    int matchSide) {
  HttpBody body;
  // The returned reference can be ignored, as body itself is the object that was filled.
  RuleKeys(body, exchangeNo, commodityType, commodityNo, contractNo, matchSide);
  return PostWithToken("/v1/order/query/stopWinLoss", token, body.Text());
}

// Sends no record id: contract and side are all that name the rule here, whereas the modify,
// enable and delete requests send a RecordId as well.
std::string RequestStopWinLossSet(const std::wstring &token, const std::wstring &exchangeNo, int commodityType,
                                  const std::wstring &commodityNo, const std::wstring &contractNo, int matchSide,
                                  int orderQty, int closeType, double stopWin, double stopLoss, double floatLoss) {
  HttpBody body;
  // The helpers must run in this order to put ExchangeNo to MatchSide first and OrderQty to
  // FloatLoss behind them.
  RuleKeys(body, exchangeNo, commodityType, commodityNo, contractNo, matchSide);
  RuleValues(body, orderQty, closeType, stopWin, stopLoss, floatLoss);
  return PostWithToken("/v1/order/set/stopWinLoss", token, body.Text());
}

// Sends the complete rule and not just what changed, so the caller has to fill in the unchanged
// values too. A quantity left at 0 is passed on as 0, not as "keep the old one".
std::string RequestStopWinLossMod(const std::wstring &token, int64_t recordId, const std::wstring &exchangeNo,
                                  int commodityType, const std::wstring &commodityNo,
                                  const std::wstring &contractNo, int matchSide, int orderQty, int closeType,
                                  double stopWin, double stopLoss, double floatLoss, int state) {
  HttpBody body;
  // RecordId goes in before the contract keys, and as 64 bits, since an id such as 5000000000 does
  // not fit an int.
  body.Int64("RecordId", recordId);
  RuleKeys(body, exchangeNo, commodityType, commodityNo, contractNo, matchSide);
  // RuleValues returns the body, which lets State follow FloatLoss as the last key.
  RuleValues(body, orderQty, closeType, stopWin, stopLoss, floatLoss).Int("State", state);
  return PostWithToken("/v1/order/mod/stopWinLoss", token, body.Text());
}

// Serves switching on and switching off alike: enable picks the value sent, not the path. The path
// says "modify" where the request above says "mod", so the two are easy to confuse when editing.
std::string RequestStopWinLossEnable(const std::wstring &token, int64_t recordId, const std::wstring &exchangeNo,
                                     int commodityType, const std::wstring &commodityNo,
                                     const std::wstring &contractNo, int matchSide, bool enable) {
  HttpBody body;
  body.Int64("RecordId", recordId);
  // Enable has to follow MatchSide, so it is chained on the reference that RuleKeys returns.
  RuleKeys(body, exchangeNo, commodityType, commodityNo, contractNo, matchSide).Bool("Enable", enable);
  return PostWithToken("/v1/order/modify/stopWinLoss", token, body.Text());
}

// Sends contract and side in addition to the record id, but no rule values and no Enable. The
// caller therefore needs the whole identity of the rule, not just its number.
std::string RequestStopWinLossDel(const std::wstring &token, int64_t recordId, const std::wstring &exchangeNo,
                                  int commodityType, const std::wstring &commodityNo,
                                  const std::wstring &contractNo, int matchSide) {
  HttpBody body;
  body.Int64("RecordId", recordId);
  RuleKeys(body, exchangeNo, commodityType, commodityNo, contractNo, matchSide);
  return PostWithToken("/v1/order/del/stopWinLoss", token, body.Text());
}

// Differs from Period by the Currency key in front, so it builds its own body. CallTemplate uses
// it for FundStatement and SettleFundStatement, with the period from Param1 and Param2.
std::string RequestFundStatement(const std::wstring &token, const std::wstring &startTime,
                                 const std::wstring &endTime) {
  return PostWithToken("/v1/fee/fund/statemen", token,
                       HttpBody().String("Currency", "JB").String("StartTime", startTime).String("EndTime", endTime).Text());
}

// Serves HistoryFill and SettleHistoryFill with the same path and body; the reply text does not
// tell which of the two ids asked.
std::string RequestHistoryFill(const std::wstring &token, const std::wstring &startTime,
                               const std::wstring &endTime) {
  return Period("/v1/order/history/fill", token, startTime, endTime);
}

// Sends no currency, unlike RequestFundStatement, so the two keys of Period are enough.
std::string RequestCashQuery(const std::wstring &token, const std::wstring &startTime, const std::wstring &endTime) {
  return Period("/v1/fee/cash/qry", token, startTime, endTime);
}

// Start and end are both wide strings, and Period takes them in the same order; swapping them here
// would compile and send a reversed period.
std::string RequestHistoryClose(const std::wstring &token, const std::wstring &startTime,
                                const std::wstring &endTime) {
  return Period("/v1/order/history/close", token, startTime, endTime);
}

// One of four requests that rest on Period, so a key added there reaches the fill, cash and close
// queries too.
std::string RequestHistoryPosition(const std::wstring &token, const std::wstring &startTime,
                                   const std::wstring &endTime) {
  return Period("/v1/order/history/position", token, startTime, endTime);
}

// Names the contract with the keys of RuleKeys minus MatchSide; the helper cannot be used here, as
// it would add a side. Type comes before commodity number in the parameters, the other way round
// than in RequestOptionAdd.
std::string RequestContractMargin(const std::wstring &token, const std::wstring &exchangeNo, int commodityType,
                                  const std::wstring &commodityNo, const std::wstring &contractNo) {
  return PostWithToken("/v1/user/contract/margin", token, HttpBody()
                                                              .String("ExchangeNo", exchangeNo)
                                                              .Int("CommodityType", commodityType)
                                                              .String("CommodityNo", commodityNo)
                                                              .String("ContractNo", contractNo)
                                                              .Text());
}

// Only the price can change this way: neither quantity nor stop price has a key. CallTemplate
// converts the price from the text in Param2, so it is already a double here.
std::string RequestOrderUpdate(const std::wstring &token, const std::wstring &orderId, double newPrice) {
  return PostWithToken("/v1/order/update", token,
                       HttpBody().String("OrderId", orderId).Double("NewPrice", newPrice).Text());
}

// Starts like RequestOrderNew but has no ExpireTime or StopPrice; price type, condition type and
// condition price come at the end instead. OrderPrice and ConditionPrice are independent values,
// for example an order price of 101 with a condition price of 100, and no check here relates them.
std::string RequestConditionAdd(const std::wstring &token, const std::wstring &exchangeNo, int commodityType,
                                const std::wstring &commodityNo, const std::wstring &contractNo, int orderType,
                                int timeInForce, int orderSide, double orderPrice, int orderQty, int positionEffect,
                                int priceType, int conditionType, double conditionPrice) {
  return PostWithToken("/v1/order/condition/add", token, HttpBody()
                                                             .String("ExchangeNo", exchangeNo)
                                                             .Int("CommodityType", commodityType)
                                                             .String("CommodityNo", commodityNo)
                                                             .String("ContractNo", contractNo)
                                                             .Int("OrderType", orderType)
                                                             .Int("TimeInForce", timeInForce)
                                                             .Int("OrderSide", orderSide)
                                                             .Double("OrderPrice", orderPrice)
                                                             .Int("OrderQty", orderQty)
                                                             .Int("PositionEffect", positionEffect)
                                                             .Int("PriceType", priceType)
                                                             .Int("ConditionType", conditionType)
                                                             .Double("ConditionPrice", conditionPrice)
                                                             .Text());
}

// Repeats the keys of RequestConditionAdd from OrderType to ConditionPrice, with Id in place of
// the contract. All nine values are sent on each update, so the caller must supply the unchanged
// ones as well. The list is written out in both builders, so a key added to one does not appear in
// the other.
std::string RequestConditionUpdate(const std::wstring &token, int64_t id, int orderType, int timeInForce, int orderSide,
                                   double orderPrice, int orderQty, int positionEffect, int priceType,
                                   int conditionType, double conditionPrice) {
  return PostWithToken("/v1/order/condition/update", token, HttpBody()
                                                                .Int64("Id", id)
                                                                .Int("OrderType", orderType)
                                                                .Int("TimeInForce", timeInForce)
                                                                .Int("OrderSide", orderSide)
                                                                .Double("OrderPrice", orderPrice)
                                                                .Int("OrderQty", orderQty)
                                                                .Int("PositionEffect", positionEffect)
                                                                .Int("PriceType", priceType)
                                                                .Int("ConditionType", conditionType)
                                                                .Double("ConditionPrice", conditionPrice)
                                                                .Text());
}

// Needs the id alone, unlike RequestStopWinLossDel, which sends contract and side as well. The id
// is 64 bits wide, so values above 2147483647 are not cut on the way to the body.
std::string RequestConditionDel(const std::wstring &token, int64_t id) {
  return PostWithToken("/v1/order/condition/del", token, HttpBody().Int64("Id", id).Text());
}

// Takes no filter: neither a contract nor a condition id narrows the query, and the reply goes
// back unparsed.
std::string RequestConditionQry(const std::wstring &token) {
  return PostWithToken("/v1/order/condition/qry", token, std::string());
}
