// The answers the trade login dialog reads: the environment service's broker
// information, the trading back-end's captcha id and its answer to the login.
// Each is read whole before the dialog stores any of it, apart from the
// window so that tests and the fuzz target reach them without one.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

enum class TradeLoginReplyKind {
  kNoReply,   // empty body: the call failed or timed out
  kUnusable,  // not the reply described below: nothing may be stored
  kRefused,   // "code" not 0: show `message`
  kAccepted   // "code" 0 with every field the reply must hold readable
};

struct TradeLoginReply {
  TradeLoginReplyKind kind = TradeLoginReplyKind::kNoReply;
  std::wstring message;  // "msg" of a refused login (empty when absent)
  int64_t userId = 0;
  std::wstring account;  // as the back-end spells it
  std::wstring nick;
  std::wstring remark;
  std::wstring token;
  std::vector<std::pair<std::wstring, double>> rates;  // currency and rate, in reply order
};

// Reads {"code", "msg", "data"}. An accepted reply's "data" must hold "Id" (an
// integer of the whole 64-bit range), "Account", "Nick", "Remark" and "Token"
// (texts) and may hold "Rates" (absent or null: none; otherwise an array of
// objects with the text "Currency" and the number "Rate"). The account names
// the user's folder, so one that is not a plain file name (empty, "..", a
// path separator, a control character) makes the reply unusable, as does any
// missing key or value of another type.
TradeLoginReply ReadTradeLoginReply(const std::string &body);

struct BrokerInfoReply {
  TradeLoginReplyKind kind = TradeLoginReplyKind::kNoReply;
  std::wstring brokerId;
  std::wstring tradeUrl;  // "TradeUrl:TradePort", the trading back-end
  std::wstring quoteUrl;  // "tcp://QuoteUrl:QuotePort", the trade push server
  std::wstring riskUrl;
};

// Reads {"code", "msg", "data"} whose accepted "data" holds the texts
// "BrokerId", "TradeUrl", "TradePort", "QuoteUrl", "QuotePort" and "RiskUrl";
// a missing one or another type makes the reply unusable.
BrokerInfoReply ReadBrokerInfoReply(const std::string &body);

struct CaptchaIdReply {
  TradeLoginReplyKind kind = TradeLoginReplyKind::kNoReply;
  std::wstring message;    // "msg" of a refusal
  std::wstring captchaId;  // "data", a text
};

// Reads {"code", "msg", "data"} whose accepted "data" is the captcha id text.
CaptchaIdReply ReadCaptchaIdReply(const std::string &body);
