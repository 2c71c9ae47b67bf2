/*
 * Turns reply bodies into typed results in two stages: ReadLoginReply splits the envelope, then
 * each reader checks the "data" it expects. An empty body stays kNoReply, and anything not
 * understood ends as kUnusable. The login and broker readers collect fields in a second object and
 * return it only when complete, so a caller gets no half-read fields from a rejected reply.
 */
#include "Window/ContOperate/TransLoginReply.h"

#include "Utils/Encoding.h"
#include "Utils/JsonDocument.h"
#include "Utils/JsonNumber.h"
#include "Utils/SysUtils.h"
#include "Window/LoginDlgReplies.h"

#include <limits>
#include <optional>

using rapidjson::Value;

namespace {

// The text under `key` of `object`, or false when it is absent or not a text.
bool ReadText(const Value &object, const char *key, std::wstring *out) {
  // `out` is written only on success, so a failed read leaves the caller's text as it was.
  const Value *text = JsonMember(object, key);
  if (text == nullptr || !text->IsString()) return false;
  *out = Utf8ToWide(text->GetString());
  return true;
}

// May leave the rates before a bad element in `rates` when it returns false; the caller then drops
// the whole object that holds them.
bool ReadRates(const Value &data, std::vector<std::pair<std::wstring, double>> *rates) {
  const Value *list = JsonMember(data, "Rates");
  // Rates are optional: absent or null counts as success with an empty list, while another type
  // fails.
  if (list == nullptr || list->IsNull()) return true;
  if (!list->IsArray()) return false;
  for (const Value &element : list->GetArray()) {
    std::wstring currency;
    if (!element.IsObject() || !ReadText(element, "Currency", &currency)) return false;
    const Value *rate = JsonMember(element, "Rate");
    if (rate == nullptr || !rate->IsNumber()) return false;
    rates->emplace_back(std::move(currency), rate->GetDouble());
  }
  return true;
}

}  // namespace

TradeLoginReply ReadTradeLoginReply(const std::string &body) {
  TradeLoginReply reply;
  if (body.empty()) return reply;
  // The default from here on: each early return below that sets no other kind reports kUnusable.
  reply.kind = TradeLoginReplyKind::kUnusable;
  LoginReply envelope = ReadLoginReply(body.c_str());
  if (envelope.kind == LoginReplyKind::kTimeOut) return reply;
  if (envelope.kind == LoginReplyKind::kRefused) {
    reply.kind = TradeLoginReplyKind::kRefused;
    reply.message = std::move(envelope.message);
    return reply;
  }
  const Value &data = envelope.data;
  if (!data.IsObject()) return reply;
  // A fraction is not an id; an unsigned beyond the signed range is not one either.
  std::optional<int64_t> userId;
  const Value *id = JsonMember(data, "Id");
  // An optional keeps "no usable id" apart from an id of 0, which is accepted.
  if (id != nullptr && IsJsonInteger(*id)) {
    userId = JsonInteger(*id, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max());
  }
  TradeLoginReply accepted;
  // The tests run left to right and stop at the first failure. IsPlainFileName comes last because
  // it needs the account text that ReadText has filled in by then.
  if (!userId || !ReadText(data, "Account", &accepted.account) || !ReadText(data, "Nick", &accepted.nick) ||
      !ReadText(data, "Remark", &accepted.remark) || !ReadText(data, "Token", &accepted.token) ||
      !ReadRates(data, &accepted.rates) || !IsPlainFileName(accepted.account)) {
    return reply;
  }
  accepted.kind = TradeLoginReplyKind::kAccepted;
  accepted.userId = *userId;
  return accepted;
}

// Works like ReadTradeLoginReply, but a refusal carries only its kind, as BrokerInfoReply has no
// message field.
BrokerInfoReply ReadBrokerInfoReply(const std::string &body) {
  BrokerInfoReply reply;
  if (body.empty()) return reply;
  reply.kind = TradeLoginReplyKind::kUnusable;
  LoginReply envelope = ReadLoginReply(body.c_str());
  if (envelope.kind == LoginReplyKind::kRefused) reply.kind = TradeLoginReplyKind::kRefused;
  if (envelope.kind != LoginReplyKind::kAccepted || !envelope.data.IsObject()) return reply;
  const Value &data = envelope.data;
  BrokerInfoReply accepted;
  std::wstring tradePort, quoteHost, quotePort;
  if (!ReadText(data, "BrokerId", &accepted.brokerId) || !ReadText(data, "TradeUrl", &accepted.tradeUrl) ||
      !ReadText(data, "TradePort", &tradePort) || !ReadText(data, "QuoteUrl", &quoteHost) ||
      !ReadText(data, "QuotePort", &quotePort) || !ReadText(data, "RiskUrl", &accepted.riskUrl)) {
    return reply;
  }
  accepted.kind = TradeLoginReplyKind::kAccepted;
  accepted.tradeUrl += L":" + tradePort;
  accepted.quoteUrl = L"tcp://" + quoteHost + L":" + quotePort;
  return accepted;
}

// Fills `reply` in place, since a single field cannot be half read. An accepted envelope whose
// data is no text matches neither branch and stays kUnusable, as does a timed-out one.
CaptchaIdReply ReadCaptchaIdReply(const std::string &body) {
  CaptchaIdReply reply;
  if (body.empty()) return reply;
  reply.kind = TradeLoginReplyKind::kUnusable;
  LoginReply envelope = ReadLoginReply(body.c_str());
  if (envelope.kind == LoginReplyKind::kRefused) {
    reply.kind = TradeLoginReplyKind::kRefused;
    reply.message = std::move(envelope.message);
  } else if (envelope.kind == LoginReplyKind::kAccepted && envelope.data.IsString()) {
    reply.kind = TradeLoginReplyKind::kAccepted;
    reply.captchaId = Utf8ToWide(envelope.data.GetString());
  }
  return reply;
}
