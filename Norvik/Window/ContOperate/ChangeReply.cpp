#include "Window/ContOperate/ChangeReply.h"

#include "Utils/Encoding.h"

#include <nlohmann/json.hpp>

ChangeReply ReadChangeReply(const char *body) {
  ChangeReply reply;
  if (body == nullptr) return reply;
  const nlohmann::json document = nlohmann::json::parse(body, nullptr, false);
  if (document.is_discarded() || !document.is_object()) return reply;
  const auto code = document.find("code");
  if (code != document.end() && code->is_number_integer() && *code == 0) {
    reply.kind = ChangeReplyKind::kAccepted;
    return reply;
  }
  reply.kind = ChangeReplyKind::kRefused;
  const auto message = document.find("msg");
  if (message != document.end() && message->is_string()) reply.message = Utf8ToWide(message->get<std::string>());
  return reply;
}
