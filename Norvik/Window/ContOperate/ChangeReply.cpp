/*
 * Sorts a reply body into one of three verdicts, moving on from "no reply" only once the body
 * proves to be a JSON object.
 */
#include "Window/ContOperate/ChangeReply.h"

#include "Utils/Encoding.h"
#include "Utils/JsonDocument.h"

ChangeReply ReadChangeReply(const char *body) {
  ChangeReply reply;
  if (body == nullptr) return reply;
  rapidjson::Document document;
  if (!ParseJson(body, document) || !document.IsObject()) return reply;
  const rapidjson::Value *code = JsonMember(document, "code");
  // A code sent as the string "0" is not an integer and counts as a refusal.
  if (code != nullptr && IsJsonInteger(*code) && JsonNumberAs<long long>(*code) == 0) {
    reply.kind = ChangeReplyKind::kAccepted;
    return reply;
  }
  reply.kind = ChangeReplyKind::kRefused;
  const rapidjson::Value *message = JsonMember(document, "msg");
  if (message != nullptr && message->IsString()) reply.message = Utf8ToWide(message->GetString());
  return reply;
}
