/*
 * Turns requests into JSON objects and results into JSON replies. RequestBody gives either an
 * object or a ready error reply, and the member readers then take single values from that object,
 * falling back to an empty text or 0 instead of throwing.
 */
#include "Replies.h"

namespace simbroker {

peers::PeerReply JsonReply(int code, const std::string &msg, const nlohmann::json &data) {
  const nlohmann::json body = {{"code", code}, {"msg", msg}, {"data", data}};
  peers::PeerReply reply;
  // Invalid UTF-8 is replaced by U+FFFD; the default handler would throw here.
  reply.body = body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  return reply;
}

bool RequestBody(const peers::RecordedRequest &request, bool enveloped, nlohmann::json *body, peers::PeerReply *error) {
  if (enveloped && !request.envelope.ok) {
    *error = JsonReply(kBadEnvelope, "请求验证失败: " + request.envelope.error);
    return false;
  }
  const std::string &text = enveloped ? request.envelope.body : request.body;
  if (text.empty()) {
    *body = nlohmann::json::object();
    return true;
  }
  *body = nlohmann::json::parse(text, nullptr, false);
  // A failed parse gives a discarded value, which is no object, so this test catches malformed
  // text as well as arrays and bare values.
  if (!body->is_object()) {
    *error = JsonReply(kBadRequest, "请求格式错误");
    return false;
  }
  return true;
}

std::string TextMember(const nlohmann::json &body, const char *name) {
  auto it = body.find(name);
  return it != body.end() && it->is_string() ? it->get<std::string>() : std::string();
}

int IntMember(const nlohmann::json &body, const char *name) {
  auto it = body.find(name);
  return it != body.end() && it->is_number_integer() ? it->get<int>() : 0;
}

double NumberMember(const nlohmann::json &body, const char *name) {
  auto it = body.find(name);
  return it != body.end() && it->is_number() ? it->get<double>() : 0;
}

std::string TimeText(time_t t, const char *format) {
  tm local{};
  localtime_r(&t, &local);
  char text[64];
  // A text that does not fit the 64 bytes comes back empty.
  return strftime(text, sizeof text, format, &local) > 0 ? text : "";
}

std::string ContractKey(const nlohmann::json &body) {
  // The type's number becomes one character, 70 giving "F"; a missing type gives a NUL character,
  // not an empty field.
  return TextMember(body, "ExchangeNo") + "," + std::string(1, static_cast<char>(IntMember(body, "CommodityType"))) +
         "," + TextMember(body, "CommodityNo") + "," + TextMember(body, "ContractNo");
}

}  // namespace simbroker
