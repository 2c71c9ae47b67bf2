// Replies written in tests with nlohmann's builders, read the way the
// program reads a reply body: the text parsed into a RapidJSON document.
#pragma once

#include "Utils/JsonDocument.h"

#include <rapidjson/document.h>
#include <nlohmann/json.hpp>

inline rapidjson::Document ReplyDocument(const nlohmann::json &reply) {
  rapidjson::Document document;
  ParseJson(reply.dump().c_str(), document);
  return document;
}

inline rapidjson::Document ReplyDocument(const char *text) {
  rapidjson::Document document;
  ParseJson(text, document);
  return document;
}
