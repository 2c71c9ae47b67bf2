/*
 * Fills one process-wide object in stages. Load derives the folders from the program's path and
 * takes the settings from the deciphered JSON; ParseCommandLine then overwrites three of them, so
 * it has to run second. The back-end addresses come later through their setters, which share one
 * reader-writer lock with the matching getters. SetRiskUrl puts the web address in front of its
 * text and so needs Load to have run.
 */
#include "Utils/Configuration.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <cwchar>
#include <dirent.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include <windows.h>

#include <nlohmann/json.hpp>

#include "Utils/Encoding.h"
#include "Utils/JsonNumber.h"
#include "Utils/ProgramPath.h"
#include "Utils/StoredCipherText.h"
#include "Utils/SysUtils.h"

namespace {

constexpr int kLogKeepDays = 2;

std::wstring Trim(const std::wstring &text) {
  size_t first = text.find_first_not_of(L" \t");
  if (first == std::wstring::npos) return {};
  size_t last = text.find_last_not_of(L" \t");
  return text.substr(first, last - first + 1);
}

// The number a text begins with (leading blanks and a sign allowed), 0 when
// it begins with none; clamped to the int range.
int LeadingInt(const std::wstring &text) {
  long value = std::wcstol(text.c_str(), nullptr, 10);
  // On 64-bit Linux long is wider than int, so 3000000000 arrives here intact and becomes
  // 2147483647; the bare cast would not keep it.
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

// The value of a command-line option, or false when the option is absent.
bool OptionValue(const std::wstring &commandLine, const wchar_t *option, std::wstring &value) {
  size_t at = commandLine.find(option);
  if (at == std::wstring::npos) return false;
  std::wstring rest = commandLine.substr(at + std::wcslen(option));
  // For "-brokerid 9999 -etype 1" the rest is " 9999 -etype 1"; the cut at the dash leaves " 9999
  // " and trimming gives "9999".
  size_t dash = rest.find(L'-');
  if (dash != std::wstring::npos) rest.resize(dash);
  value = Trim(rest);
  return true;
}

// A missing key and a value that is not a string, null included, both give false and leave the
// field as it was.
bool ReadText(const nlohmann::json &object, const char *key, std::wstring &field) {
  auto it = object.find(key);
  if (it == object.end() || !it->is_string()) return false;
  field = Utf8ToWide(it->get<std::string>());
  return true;
}

bool ReadInt(const nlohmann::json &object, const char *key, int &field) {
  auto it = object.find(key);
  if (it == object.end()) return false;
  std::optional<int64_t> value = JsonInteger(*it, INT_MIN, INT_MAX);
  if (!value) return false;
  field = static_cast<int>(*value);
  return true;
}

}  // namespace

CConfiguration *CConfiguration::GetInstance() {
  // Initialising a function-local static is thread-safe, so even concurrent first calls share one
  // object.
  static CConfiguration *configuration = new CConfiguration();
  return configuration;
}

int CConfiguration::Load() {
  std::wstring programPath = ProgramFilePath();
  size_t slash = programPath.rfind(L'/');
  if (slash == std::wstring::npos) return 0;
  // The slash stays with the folder: "/opt/app/Norvik" splits into "/opt/app/" and "Norvik". The
  // folder names below are appended without a separator and rely on that.
  m_exeDir = programPath.substr(0, slash + 1);
  m_exeName = programPath.substr(slash + 1);
  ReadFileVersion(programPath);

  m_logDir = m_exeDir + L"Log/";
  m_userDir = m_exeDir + L"User/";
  m_brokerIdDir = m_exeDir + L"BrokerId/";
  // The owner's alone: the logs hold order bodies and broker information,
  // User/ the accounts' saved logins and settings, BrokerId/ the brokers
  // used and when.
  MakeOwnerOnlyFolder(m_logDir);
  DeleteOldFiles(m_logDir, kLogKeepDays);
  MakeOwnerOnlyFolder(m_userDir);
  MakeOwnerOnlyFolder(m_brokerIdDir);

  // The folders are set up before this read, so they exist even when Load returns 0 from here on.
  std::wstring hexText = ReadFileToWide((m_exeDir + L"Config.json").c_str(), -1);
  if (hexText.empty()) return 0;
  std::string document;
  if (!ReadStoredCipherText(WideToUtf8(hexText), document)) return 0;

  // The JSON parser expects UTF-8, hence the conversion from the code page. With false as the last
  // argument, malformed text yields a discarded value instead of an exception.
  nlohmann::json object = nlohmann::json::parse(AnsiToUtf8(document), nullptr, false);
  if (object.is_discarded() || !object.is_object()) return 0;
  if (!ReadText(object, "description", m_description)) return 0;
  // The dot is part of a flat key name; find does not descend into a nested object.
  if (!ReadText(object, "web.address", m_webAddress)) return 0;
  if (!ReadInt(object, "flag", m_flag)) return 0;
  if (!ReadInt(object, "etype", m_etype)) return 0;
  if (!ReadInt(object, "ptype", m_ptype)) return 0;
  if (!ReadText(object, "brokerid", m_brokerId)) return 0;
  // Optional: the trade pane's help page; the web address stands in for it.
  if (!ReadText(object, "help.address", m_helpAddress)) m_helpAddress = m_webAddress;
  return 1;
}

void CConfiguration::ParseCommandLine(const std::wstring &commandLine) {
  std::wstring value;
  if (OptionValue(commandLine, L"-brokerid", value)) m_brokerId = value;
  if (OptionValue(commandLine, L"-etype", value)) m_etype = LeadingInt(value);
  if (OptionValue(commandLine, L"-ptype", value)) m_ptype = LeadingInt(value);
}

void CConfiguration::ReadFileVersion(const std::wstring &path) {
  DWORD size = GetFileVersionInfoSizeW(path.c_str(), nullptr);
  if (size == 0) return;
  std::vector<unsigned char> info(size + 1, 0);
  if (!GetFileVersionInfoW(path.c_str(), 0, size, info.data())) return;

  wchar_t subBlock[64];
  LPVOID value = nullptr;
  UINT length = 0;
  if (VerQueryValueW(info.data(), L"\\VarFileInfo\\Translation", &value, &length) && length == 4) {
    const BYTE *pair = static_cast<const BYTE *>(value);  // language word, code-page word, little-endian
    // The words are little-endian, so the high byte is printed first: the bytes 04 08 B0 04 give
    // the block name 080404B0.
    swprintf(subBlock, 64, L"\\StringFileInfo\\%02X%02X%02X%02X\\FileVersion", pair[1], pair[0], pair[3], pair[2]);
  } else {
    swprintf(subBlock, 64, L"\\StringFileInfo\\%04X04B0\\FileVersion", GetUserDefaultLangID());
  }
  if (VerQueryValueW(info.data(), subBlock, &value, &length) && length > 0) {
    // The length counts the terminating null, which is left out of the stored text; the check for
    // a length above 0 keeps the unsigned subtraction from wrapping.
    m_fileVersion.assign(static_cast<const wchar_t *>(value), length - 1);
  }
}

int CConfiguration::DeleteOldFiles(const std::wstring &folder, int days) {
  std::string path = WideToUtf8(folder);
  if (!path.empty() && path.back() != '/') path += '/';
  DIR *dir = opendir(path.c_str());
  if (dir == nullptr) return 1;
  time_t now = std::time(nullptr);
  long long maxAge = static_cast<long long>(days) * 86400;
  while (dirent *entry = readdir(dir)) {
    std::string file = path + entry->d_name;
    struct stat info;
    // lstat looks at a symbolic link itself, so a link is judged by its own age and unlink removes
    // the link, not its target. Skipping folders also passes over "." and "..".
    if (lstat(file.c_str(), &info) != 0 || S_ISDIR(info.st_mode)) continue;
    // With days at 2 the limit is 172800 seconds, and a file of exactly that age is deleted.
    if (static_cast<long long>(now - info.st_mtime) >= maxAge) unlink(file.c_str());
  }
  closedir(dir);
  return 1;
}

std::wstring CConfiguration::GetTradeUrl() const {
  // Readers may hold the lock together. The returned copy is built before the lock is released, so
  // a setter cannot change the text halfway through.
  std::shared_lock lock(m_addressLock);
  return m_tradeUrl;
}

std::wstring CConfiguration::GetQuoteUrl() const {
  std::shared_lock lock(m_addressLock);
  return m_quoteUrl;
}

std::wstring CConfiguration::GetRiskUrl() const {
  std::shared_lock lock(m_addressLock);
  return m_riskUrl;
}

void CConfiguration::SetTradeUrl(const std::wstring &url) {
  std::unique_lock lock(m_addressLock);
  m_tradeUrl = url;
}

void CConfiguration::SetQuoteUrl(const std::wstring &url) {
  std::unique_lock lock(m_addressLock);
  m_quoteUrl = url;
}

void CConfiguration::SetRiskUrl(const std::wstring &url) {
  std::wstring text = url;
  for (const wchar_t *key : {L"name=", L"inver=", L"company="}) {
    // Positions are looked up afresh for each key, because an earlier replacement may have changed
    // the text's length. In "/r?name=A B&inver=7" the query starts at 3, the value of name at 8,
    // and it ends at 11. Without a question mark the whole text is searched.
    size_t question = text.find(L'?');
    size_t queryStart = question == std::wstring::npos ? 0 : question + 1;
    size_t at = text.find(key, queryStart);
    if (at == std::wstring::npos) continue;
    size_t valueStart = at + std::wcslen(key);
    size_t valueEnd = text.find(L'&', valueStart);
    if (valueEnd == std::wstring::npos) valueEnd = text.size();
    if (valueEnd == valueStart) continue;
    // Only this value's own place is rewritten: the same text elsewhere in
    // the address (a path part, another parameter) stays as it is.
    std::wstring encoded = Utf8ToWide(UrlEncode(WideToUtf8(text.substr(valueStart, valueEnd - valueStart))));
    text.replace(valueStart, valueEnd - valueStart, encoded);
  }
  // Taken only once the text is finished, so readers wait for no more than the assignment.
  std::unique_lock lock(m_addressLock);
  m_riskUrl = m_webAddress + text;
}
