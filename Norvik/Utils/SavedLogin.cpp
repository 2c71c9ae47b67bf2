#include "Utils/SavedLogin.h"

#include <nlohmann/json.hpp>

#include "Utils/Encoding.h"
#include "Utils/StoredCipherText.h"
#include "Utils/SysUtils.h"

bool StoredPasswordText(const std::wstring &password, std::string &hexText) {
  return WriteStoredCipherText(WideToUtf8(password), hexText);
}

std::wstring RecoverStoredPassword(const std::string &hexText) {
  if (hexText.empty()) return {};
  std::string utf8;
  if (!ReadStoredCipherText(hexText, utf8)) return {};
  return Utf8ToWide(utf8);
}

bool ReadAccountFile(const std::wstring &accountFolder, CSavedLogin &login) {
  std::wstring text = ReadFileToWide((accountFolder + L"/Account.json").c_str(), -1);
  if (text.empty()) return false;
  nlohmann::json object = nlohmann::json::parse(WideToUtf8(text), nullptr, false);
  if (object.is_discarded() || !object.is_object()) return false;
  auto account = object.find("account");
  if (account == object.end() || !account->is_string()) return false;
  login.account = Utf8ToWide(account->get<std::string>());
  auto passwd = object.find("passwd");
  login.password = passwd != object.end() && passwd->is_string() ? RecoverStoredPassword(passwd->get<std::string>())
                                                                  : std::wstring();
  return true;
}
