// The endpoint builders of the REST services: one free function per endpoint
// that writes the JSON body, wraps it in the request envelope where the
// service wants one, posts it and returns the reply.
//
// Every builder returns the reply body (the server's UTF-8 JSON with "code",
// "msg" and "data") or an empty text when the exchange failed (see
// CurlPost); RequestVerifyCodeGet returns a file path instead. Builders keep
// no state; only the REST worker calls them, one at a time, and each blocks
// for its whole exchange (up to the transport's time limit).
//
// Addresses come from HttpSettings.h: the environment service at the web
// address, the trading back-end at the trade URL, the market-data service and
// the management service at their own settings. The URL is the address
// converted to UTF-8 with the path appended.
//
// Body kinds: wide texts go out as JSON strings in UTF-8; fields that hold a
// character (commodity type, order type, order side, position effect, match
// side, time in force) as the character's code in a JSON integer; prices as
// JSON doubles (a whole number keeps ".0"). Keys go in the order of each
// endpoint's table in HttpEndpoints.cpp / HttpTradeEndpoints.cpp.
//
// Tokens: builders that take `token` send the header line
// "Authorization:<token>" (no blank after the colon).
#pragma once

#include <cstdint>
#include <string>

// ---- environment service: plain JSON, no header ----
std::string RequestQuoteAddr(int platAttr);
std::string RequestBrokerInfo(const std::wstring &brokerId);
std::string RequestBrokerInfoV1(const std::wstring &brokerId, int environmentalType, int platAttr);

// ---- market-data service: enveloped; only RequestUpdateTime sends a token ----
std::string RequestAllExchange();
std::string RequestExchangeContract(const std::wstring &exchangeCode);
std::string RequestKlineTime(const std::wstring &key);
// P2 to P4 (P5) are number texts, converted here by the C runtime's rules
// (leading blanks skipped, digits up to the first other character, 0 when
// the text does not begin with a number).
std::string RequestKlineData(const std::wstring &key, const std::wstring &kType, const std::wstring &unixTime,
                             const std::wstring &count);
std::string RequestKlineCustom(const std::wstring &key, const std::wstring &period, const std::wstring &unixTime,
                               const std::wstring &count, const std::wstring &flag);
std::string RequestUpdateTime(const std::wstring &token);

// ---- management service: plain JSON with a content-type line, posted to the
// full management address ----
std::string RequestSoftwareUpdate(const std::wstring &platform);

// ---- trading back-end: enveloped ----
std::string RequestVerifyCodeNew();
// Downloads the captcha picture `name` (percent-encoded into the path) into
// this process's own file "zel-<pid>.png" of the user's private temporary
// folder (see HttpCaptcha.cpp), replacing the picture before, and returns the
// file's path; an empty text when there is no trade address yet (no request
// is made), the folder cannot be made private, or the download fails.
std::string RequestVerifyCodeGet(const std::wstring &name);
// Removes this process's captcha picture file, if there is one. Whoever
// shows the picture calls it once the picture is no longer needed, and the
// program once the REST worker has stopped. Any thread, but not while the
// worker may be downloading a picture that is still wanted.
void RemoveCaptchaPicture();
// P1 account, P2 password, P3 captcha id, P4 captcha text, P5 MAC address,
// P6 client address. Sent without a token.
std::string RequestUserLogin(const std::wstring &account, const std::wstring &password,
                             const std::wstring &captchaId, const std::wstring &captcha, const std::wstring &mac,
                             const std::wstring &ip);
std::string RequestUserPassUpdate(const std::wstring &token, const std::wstring &account,
                                  const std::wstring &usedPass, const std::wstring &newPass,
                                  const std::wstring &confirmPass);
std::string RequestOrderNew(const std::wstring &token, const std::wstring &exchangeNo, int commodityType,
                            const std::wstring &commodityNo, const std::wstring &contractNo, int orderType,
                            int timeInForce, const std::wstring &expireTime, int orderSide, double orderPrice,
                            double stopPrice, int orderQty, int positionEffect);
std::string RequestTodayOrder(const std::wstring &token);
std::string RequestTodayCancel(const std::wstring &token);
std::string RequestUserPosition(const std::wstring &token);
std::string RequestOptionQuery(const std::wstring &token);
// `isMain` other than 0 is sent as true.
std::string RequestOptionAdd(const std::wstring &token, const std::wstring &exchangeNo,
                             const std::wstring &commodityNo, int commodityType, const std::wstring &contractNo,
                             int isMain);
std::string RequestOptionDel(const std::wstring &token, const std::wstring &exchangeNo,
                             const std::wstring &commodityNo, int commodityType, const std::wstring &contractNo,
                             int isMain);
std::string RequestFundQuery(const std::wstring &token);
std::string RequestOrderReverse(const std::wstring &token, const std::wstring &exchangeNo, int commodityType,
                                const std::wstring &commodityNo, const std::wstring &contractNo, int orderSide,
                                double orderPrice, int orderQty);
std::string RequestOrderLock(const std::wstring &token, const std::wstring &exchangeNo, int commodityType,
                             const std::wstring &commodityNo, const std::wstring &contractNo, int orderSide,
                             double orderPrice, int orderQty);
std::string RequestOrderCancel(const std::wstring &token, const std::wstring &orderId);
std::string RequestTodayFill(const std::wstring &token);
std::string RequestStopWinLossQuery(const std::wstring &token, const std::wstring &exchangeNo, int commodityType,
                                    const std::wstring &commodityNo, const std::wstring &contractNo, int matchSide);
std::string RequestStopWinLossSet(const std::wstring &token, const std::wstring &exchangeNo, int commodityType,
                                  const std::wstring &commodityNo, const std::wstring &contractNo, int matchSide,
                                  int orderQty, int closeType, double stopWin, double stopLoss, double floatLoss);
std::string RequestStopWinLossMod(const std::wstring &token, int64_t recordId, const std::wstring &exchangeNo,
                                  int commodityType, const std::wstring &commodityNo,
                                  const std::wstring &contractNo, int matchSide, int orderQty, int closeType,
                                  double stopWin, double stopLoss, double floatLoss, int state);
std::string RequestStopWinLossEnable(const std::wstring &token, int64_t recordId, const std::wstring &exchangeNo,
                                     int commodityType, const std::wstring &commodityNo,
                                     const std::wstring &contractNo, int matchSide, bool enable);
std::string RequestStopWinLossDel(const std::wstring &token, int64_t recordId, const std::wstring &exchangeNo,
                                  int commodityType, const std::wstring &commodityNo,
                                  const std::wstring &contractNo, int matchSide);
std::string RequestFundStatement(const std::wstring &token, const std::wstring &startTime,
                                 const std::wstring &endTime);
std::string RequestHistoryFill(const std::wstring &token, const std::wstring &startTime,
                               const std::wstring &endTime);
std::string RequestCashQuery(const std::wstring &token, const std::wstring &startTime, const std::wstring &endTime);
std::string RequestHistoryClose(const std::wstring &token, const std::wstring &startTime,
                                const std::wstring &endTime);
std::string RequestHistoryPosition(const std::wstring &token, const std::wstring &startTime,
                                   const std::wstring &endTime);
std::string RequestContractMargin(const std::wstring &token, const std::wstring &exchangeNo, int commodityType,
                                  const std::wstring &commodityNo, const std::wstring &contractNo);
std::string RequestOrderUpdate(const std::wstring &token, const std::wstring &orderId, double newPrice);
std::string RequestConditionAdd(const std::wstring &token, const std::wstring &exchangeNo, int commodityType,
                                const std::wstring &commodityNo, const std::wstring &contractNo, int orderType,
                                int timeInForce, int orderSide, double orderPrice, int orderQty, int positionEffect,
                                int priceType, int conditionType, double conditionPrice);
std::string RequestConditionUpdate(const std::wstring &token, int64_t id, int orderType, int timeInForce, int orderSide,
                                   double orderPrice, int orderQty, int positionEffect, int priceType,
                                   int conditionType, double conditionPrice);
std::string RequestConditionDel(const std::wstring &token, int64_t id);
std::string RequestConditionQry(const std::wstring &token);
