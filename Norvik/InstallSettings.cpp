#include "InstallSettings.h"

#include "Utils/Encoding.h"
#include "Utils/HttpSettings.h"
#include "Utils/SysUtils.h"
#include "Utils/UpdateService.h"

#include <windows.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <utility>
#include <vector>

namespace {

using Json = nlohmann::json;

// One key of the file: how its value is checked and which setter takes it.
struct SettingKey {
  const char *name;
  bool isText;  // else a positive integer
  std::function<void(const Json &value)> apply;
};

const std::vector<SettingKey> &Keys() {
  static const std::vector<SettingKey> keys = {
      {"EnvelopeAppId", true, [](const Json &v) { SetEnvelopeAppId(v.get<std::string>()); }},
      {"EnvelopePublicKey", true, [](const Json &v) { SetEnvelopePublicKey(v.get<std::string>()); }},
      {"MarketDataAddress", true, [](const Json &v) { SetMarketDataAddress(Utf8ToWide(v.get<std::string>())); }},
      {"ManagementAddress", true, [](const Json &v) { SetManagementAddress(Utf8ToWide(v.get<std::string>())); }},
      {"UpdateServiceAddress", true,
       [](const Json &v) { SetUpdateServiceAddress(Utf8ToWide(v.get<std::string>())); }},
      {"HttpTimeLimitMs", false, [](const Json &v) { SetHttpTimeLimit(v.get<long>()); }},
      {"HttpTrustFile", true, [](const Json &v) { SetHttpTrustFile(v.get<std::string>()); }},
      {"LookupHost", true, [](const Json &v) { SetLookupHost(v.get<std::string>()); }},
      {"SystemCodePage", false, [](const Json &v) { SetSystemCodePage(v.get<UINT>()); }},
  };
  return keys;
}

const SettingKey *FindKey(const std::string &name) {
  for (const SettingKey &key : Keys()) {
    if (name == key.name) return &key;
  }
  return nullptr;
}

bool IsPositiveInteger(const Json &value) {
  return value.is_number_unsigned() && value.get<unsigned long long>() > 0 &&
         value.get<unsigned long long>() <= static_cast<unsigned long long>(std::numeric_limits<int>::max());
}

bool Fail(std::string *error, std::string why) {
  if (error != nullptr) *error = std::move(why);
  return false;
}

}  // namespace

bool ApplyInstallSettings(const std::wstring &path, std::string *error) {
  const std::filesystem::path filePath(WideToUtf8(path));
  std::error_code ignored;
  if (!std::filesystem::exists(filePath, ignored)) return true;
  std::ifstream file(filePath, std::ios::binary);
  if (!file) return Fail(error, "cannot be opened");
  const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (file.bad()) return Fail(error, "cannot be read");
  const Json object = Json::parse(text, nullptr, false);
  if (object.is_discarded() || !object.is_object()) return Fail(error, "is not a JSON object");

  std::vector<std::pair<const SettingKey *, const Json *>> found;
  for (const auto &[name, value] : object.items()) {
    const SettingKey *key = FindKey(name);
    if (key == nullptr) return Fail(error, "has the unknown key \"" + name + "\"");
    const bool good = key->isText ? value.is_string() : IsPositiveInteger(value);
    if (!good) {
      return Fail(error, "\"" + name + "\" must be " + (key->isText ? "a string" : "a positive integer"));
    }
    found.emplace_back(key, &value);
  }
  for (const auto &[key, value] : found) key->apply(*value);
  return true;
}
