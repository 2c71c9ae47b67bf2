/*
 * Loads a JSON settings file into InstallSettings, all or nothing. ReadInstallSettings parses the
 * text, finds each name in the table of Keys, checks the value by the entry's kind and lets the
 * entry's keep function store it in a local object. The caller's settings are replaced only after
 * the whole file has passed, so a failure leaves them untouched.
 */
#include "Utils/InstallSettingsFile.h"

#include "Utils/Encoding.h"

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

// What a key's value must be.
enum class ValueKind { kText, kPositiveInteger, kAuthCode };

// One key of the file: how its value is checked and where it is kept.
struct SettingKey {
  const char *name;
  ValueKind kind;
  // Does no checking of its own: get throws on a wrong JSON type, so IsGood must accept the value
  // first.
  std::function<void(const Json &value, InstallSettings *settings)> keep;
};

// The table is built once, on the first call, and never changes, so the pointers FindKey returns
// stay valid.
const std::vector<SettingKey> &Keys() {
  static const std::vector<SettingKey> keys = {
      {"EnvelopeAppId", ValueKind::kText,
       [](const Json &v, InstallSettings *s) { s->envelopeAppId = v.get<std::string>(); }},
      {"EnvelopePublicKey", ValueKind::kText,
       [](const Json &v, InstallSettings *s) { s->envelopePublicKey = v.get<std::string>(); }},
      {"MarketDataAddress", ValueKind::kText,
       [](const Json &v, InstallSettings *s) { s->marketDataAddress = Utf8ToWide(v.get<std::string>()); }},
      {"ManagementAddress", ValueKind::kText,
       [](const Json &v, InstallSettings *s) { s->managementAddress = Utf8ToWide(v.get<std::string>()); }},
      {"UpdateServiceAddress", ValueKind::kText,
       [](const Json &v, InstallSettings *s) { s->updateServiceAddress = Utf8ToWide(v.get<std::string>()); }},
      {"HttpTimeLimitMs", ValueKind::kPositiveInteger,
       [](const Json &v, InstallSettings *s) { s->httpTimeLimitMs = v.get<long>(); }},
      {"HttpTrustFile", ValueKind::kText,
       [](const Json &v, InstallSettings *s) { s->httpTrustFile = v.get<std::string>(); }},
      {"LookupHost", ValueKind::kText, [](const Json &v, InstallSettings *s) { s->lookupHost = v.get<std::string>(); }},
      {"SystemCodePage", ValueKind::kPositiveInteger,
       [](const Json &v, InstallSettings *s) { s->systemCodePage = v.get<UINT>(); }},
      {"CtpAuthCode", ValueKind::kAuthCode,
       [](const Json &v, InstallSettings *s) { s->ctpAuthCode = v.get<std::string>(); }},
  };
  return keys;
}

const SettingKey *FindKey(const std::string &name) {
  for (const SettingKey &key : Keys()) {
    if (name == key.name) return &key;
  }
  return nullptr;
}

// The parser stores whole numbers without a sign as unsigned, so 5000 passes while -1, 5000.0 and
// "5000" fail. The upper bound, 2147483647, lets the keep functions convert to long or UINT
// without loss; 3000000000 is refused.
bool IsPositiveInteger(const Json &value) {
  return value.is_number_unsigned() && value.get<unsigned long long>() > 0 &&
         value.get<unsigned long long>() <= static_cast<unsigned long long>(std::numeric_limits<int>::max());
}

// The follower accounts' CTP authentication code: 16 upper-case
// hexadecimal characters, as the broker issues it.
bool IsAuthCode(const Json &value) {
  if (!value.is_string()) return false;
  // get_ref throws unless the value holds a string, hence the type check first.
  const std::string &code = value.get_ref<const std::string &>();
  if (code.size() != 16) return false;
  for (char c : code) {
    if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) return false;
  }
  return true;
}

// Text may be empty. A kind without a case here is refused, and a new one also needs its wording
// in Expected.
bool IsGood(ValueKind kind, const Json &value) {
  switch (kind) {
    case ValueKind::kText: return value.is_string();
    case ValueKind::kPositiveInteger: return IsPositiveInteger(value);
    case ValueKind::kAuthCode: return IsAuthCode(value);
  }
  return false;
}

const char *Expected(ValueKind kind) {
  switch (kind) {
    case ValueKind::kText: return "字符串";
    case ValueKind::kPositiveInteger: return "正整数";
    case ValueKind::kAuthCode: return "16位大写十六进制字符";
  }
  return "";
}

// Returns false in every case, so a caller can set the message and leave in one statement. A null
// error drops the message.
bool Fail(std::string *error, std::string why) {
  if (error != nullptr) *error = std::move(why);
  return false;
}

}  // namespace

bool ReadInstallSettings(const std::wstring &path, InstallSettings *settings, std::string *error) {
  const std::filesystem::path filePath(WideToUtf8(path));
  std::error_code ignored;
  // An absent file is a success and leaves the caller's settings as they came in.
  if (!std::filesystem::exists(filePath, ignored)) return true;
  std::ifstream file(filePath, std::ios::binary);
  if (!file) return Fail(error, "无法打开");
  // The extra parentheses keep this from being read as a function declaration.
  const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (file.bad()) return Fail(error, "无法读取");
  // With exceptions turned off, malformed or empty text gives a discarded value, which the next
  // check turns into an error.
  const Json object = Json::parse(text, nullptr, false);
  if (object.is_discarded() || !object.is_object()) return Fail(error, "不是 JSON 对象");

  // Starts from the defaults, so a key left out of the file ends with its default and not with
  // what the caller held before; a file of {} resets everything.
  InstallSettings read;
  for (const auto &[name, value] : object.items()) {
    const SettingKey *key = FindKey(name);
    // A misspelled key, such as "HttpTimeLimitMS", stops the load instead of being silently
    // ignored.
    if (key == nullptr) return Fail(error, "含有未知的键 \"" + name + "\"");
    // The message names the key, never the value: some values are secrets.
    if (!IsGood(key->kind, value)) return Fail(error, "\"" + name + "\" 应为" + Expected(key->kind));
    key->keep(value, &read);
  }
  *settings = std::move(read);
  return true;
}
