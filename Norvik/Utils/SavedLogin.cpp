#include "Utils/SavedLogin.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>

#include "Utils/Encoding.h"
#include "Utils/StoredCipherText.h"
#include "Utils/SysUtils.h"

namespace {

// The earlier writer lost the digits of every leading zero byte of the
// ciphertext. A whole AES block of zero bytes does not happen, so at most
// one block's worth is put back.
constexpr size_t kMostMissingZeroBytes = 15;

bool IsEvenHexText(const std::string &text) {
  return !text.empty() && text.size() % 2 == 0 && text.size() <= kStoredHexDigitsMax &&
         std::all_of(text.begin(), text.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
}

// Strict Base64: whole groups of four from the alphabet, "=" only as the
// padding of the last group. What a wrong key or a shifted ciphertext
// deciphers to fails this.
bool IsBase64Text(const std::string &text) {
  if (text.empty() || text.size() % 4 != 0) return false;
  const size_t padding = text.compare(text.size() - 2, 2, "==") == 0 ? 2 : text.back() == '=' ? 1 : 0;
  return std::all_of(text.begin(), text.end() - static_cast<std::ptrdiff_t>(padding), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '/';
  });
}

}  // namespace

bool StoredPasswordText(const std::wstring &password, std::string &hexText) {
  return WriteStoredCipherText(WideToUtf8(password), hexText);
}

bool RecoverStoredPassword(const std::string &hexText, std::wstring &password) {
  if (!IsEvenHexText(hexText)) return false;
  for (size_t missing = 0; missing <= kMostMissingZeroBytes; ++missing) {
    std::string base64;
    if (!DecipherStoredHex(hexText, base64, missing)) return false;
    if (!IsBase64Text(base64)) continue;
    std::wstring text = Utf8ToWide(Base64Decode(base64));
    if (text.empty()) continue;
    password = std::move(text);
    return true;
  }
  return false;
}

bool ReadAccountFile(const std::wstring &accountFolder, CSavedLogin &login) {
  std::wstring text = ReadFileToWide((accountFolder + L"/Account.json").c_str(), -1);
  return !text.empty() && ReadAccountText(WideToUtf8(text), login);
}

bool ReadAccountText(const std::string &utf8, CSavedLogin &login) {
  nlohmann::json object = nlohmann::json::parse(utf8, nullptr, false);
  if (object.is_discarded() || !object.is_object()) return false;
  auto account = object.find("account");
  if (account == object.end() || !account->is_string()) return false;
  login.account = Utf8ToWide(account->get<std::string>());
  login.password.clear();
  login.passwordState = SavedPasswordState::kUnreadable;
  auto passwd = object.find("passwd");
  if (passwd == object.end() || !passwd->is_string()) return true;
  const std::string &stored = passwd->get_ref<const std::string &>();
  if (stored.empty()) {
    login.passwordState = SavedPasswordState::kNotRemembered;
  } else if (RecoverStoredPassword(stored, login.password)) {
    login.passwordState = SavedPasswordState::kRemembered;
  }
  return true;
}
