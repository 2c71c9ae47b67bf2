#include "Window/ContOperate/TransLoginReply.h"

#include "Utils/Encoding.h"
#include "Utils/JsonNumber.h"
#include "Utils/SysUtils.h"
#include "Window/LoginDlgReplies.h"

#include <limits>
#include <optional>

using nlohmann::json;

namespace {

// The text under `key` of `object`, or false when it is absent or not a text.
bool ReadText(const json &object, const char *key, std::wstring *out) {
  auto it = object.find(key);
  if (it == object.end() || !it->is_string()) return false;
  *out = Utf8ToWide(it->get_ref<const std::string &>());
  return true;
}

bool ReadRates(const json &data, std::vector<std::pair<std::wstring, double>> *rates) {
  auto it = data.find("Rates");
  if (it == data.end() || it->is_null()) return true;
  if (!it->is_array()) return false;
  for (const json &element : *it) {
    std::wstring currency;
    if (!element.is_object() || !ReadText(element, "Currency", &currency)) return false;
    auto rate = element.find("Rate");
    if (rate == element.end() || !rate->is_number()) return false;
    rates->emplace_back(std::move(currency), rate->get<double>());
  }
  return true;
}

}  // namespace

TradeLoginReply ReadTradeLoginReply(const std::string &body) {
  TradeLoginReply reply;
  if (body.empty()) return reply;
  reply.kind = TradeLoginReplyKind::kUnusable;
  LoginReply envelope = ReadLoginReply(body.c_str());
  if (envelope.kind == LoginReplyKind::kTimeOut) return reply;
  if (envelope.kind == LoginReplyKind::kRefused) {
    reply.kind = TradeLoginReplyKind::kRefused;
    reply.message = std::move(envelope.message);
    return reply;
  }
  const json &data = envelope.data;
  if (!data.is_object()) return reply;
  // A fraction is not an id; an unsigned beyond the signed range is not one either.
  std::optional<int64_t> userId;
  auto id = data.find("Id");
  if (id != data.end() && id->is_number_integer()) {
    userId = JsonInteger(*id, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max());
  }
  TradeLoginReply accepted;
  if (!userId || !ReadText(data, "Account", &accepted.account) || !ReadText(data, "Nick", &accepted.nick) ||
      !ReadText(data, "Remark", &accepted.remark) || !ReadText(data, "Token", &accepted.token) ||
      !ReadRates(data, &accepted.rates) || !IsPlainFileName(accepted.account)) {
    return reply;
  }
  accepted.kind = TradeLoginReplyKind::kAccepted;
  accepted.userId = *userId;
  return accepted;
}

BrokerInfoReply ReadBrokerInfoReply(const std::string &body) {
  BrokerInfoReply reply;
  if (body.empty()) return reply;
  reply.kind = TradeLoginReplyKind::kUnusable;
  LoginReply envelope = ReadLoginReply(body.c_str());
  if (envelope.kind == LoginReplyKind::kRefused) reply.kind = TradeLoginReplyKind::kRefused;
  if (envelope.kind != LoginReplyKind::kAccepted || !envelope.data.is_object()) return reply;
  const json &data = envelope.data;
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

CaptchaIdReply ReadCaptchaIdReply(const std::string &body) {
  CaptchaIdReply reply;
  if (body.empty()) return reply;
  reply.kind = TradeLoginReplyKind::kUnusable;
  LoginReply envelope = ReadLoginReply(body.c_str());
  if (envelope.kind == LoginReplyKind::kRefused) {
    reply.kind = TradeLoginReplyKind::kRefused;
    reply.message = std::move(envelope.message);
  } else if (envelope.kind == LoginReplyKind::kAccepted && envelope.data.is_string()) {
    reply.kind = TradeLoginReplyKind::kAccepted;
    reply.captchaId = Utf8ToWide(envelope.data.get<std::string>());
  }
  return reply;
}
