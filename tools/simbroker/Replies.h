// Reply bodies of the broker's REST services: {"code", "msg", "data"}, and
// the codes of the failures it reports. Code 0 is success; the others are
// this broker's own, listed in the README.
#pragma once

#include <ctime>
#include <string>

#include <nlohmann/json.hpp>

#include "peers/http/HttpPeer.h"

namespace simbroker {

enum ReplyCode {
  kOk = 0,
  kBadEnvelope = 1001,     // the envelope does not open or verify
  kBadRequest = 1002,      // the body is not the JSON object the path takes
  kUnknownContract = 1003,
  kUnknownPath = 1004,
  kNoRecords = 1005,  // a CTP query found nothing
  kNotLoggedIn = 1101,  // missing or stale "Authorization" token
  kWrongPassword = 1102,
  kWrongCaptcha = 1103,
  kInsufficientFunds = 1201,
  kUnknownOrder = 1202,  // or no longer cancellable
  kBadOrder = 1203,      // side, type, effect, quantity or price not valid
};

// A reply with HTTP status 200 and the body {"code","msg","data"}.
peers::PeerReply JsonReply(int code, const std::string &msg, const nlohmann::json &data = nullptr);
inline peers::PeerReply Success(const nlohmann::json &data) { return JsonReply(kOk, "成功", data); }

// The request's JSON body: the opened envelope's for services behind it, the
// plain body otherwise. Sets `*error` and returns false when there is none
// (an empty envelope body gives an empty object).
bool RequestBody(const peers::RecordedRequest &request, bool enveloped, nlohmann::json *body, peers::PeerReply *error);

// Members of a request body; a missing member or one of another type gives
// the empty text or 0.
std::string TextMember(const nlohmann::json &body, const char *name);
int IntMember(const nlohmann::json &body, const char *name);
double NumberMember(const nlohmann::json &body, const char *name);
// Local time as text, "2026-12-16 14:05:09" unless another strftime format
// is given.
std::string TimeText(time_t t, const char *format = "%Y-%m-%d %H:%M:%S");

// "EXCH,T,COMM,CONTRACT" of a body's "ExchangeNo", "CommodityType" (a
// character code), "CommodityNo" and "ContractNo".
std::string ContractKey(const nlohmann::json &body);

}  // namespace simbroker
