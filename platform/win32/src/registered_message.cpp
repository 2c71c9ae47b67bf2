// Registered window messages: names are numbered in the order the session
// first registers them, in a table shared by every process of the user's
// session ("<runtime folder>/messages", one UTF-8 name a line, the line number
// giving the message number from 0xC000). Access to the table is serialised
// with an exclusive lock on it.
#include "runtime_folder.h"
#include "win32/codepage_string.h"
#include "win32/error.h"
#include "win32/window.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cwctype>
#include <map>
#include <mutex>
#include <string>

namespace {

std::wstring Folded(LPCWSTR name) {
  std::wstring folded(name);
  for (wchar_t &c : folded) c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
  return folded;
}

// The number of `key` in the shared table, appending it when new; 0 when the
// table cannot be used or is full.
UINT LookUpOrAdd(const std::string &key) {
  const std::string &folder = win32::detail::RuntimeFolder();
  if (folder.empty()) return 0;
  int fd = open((folder + "/messages").c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return 0;
  UINT result = 0;
  if (flock(fd, LOCK_EX) == 0) {
    std::string content;
    char buffer[4096];
    ssize_t n;
    while ((n = read(fd, buffer, sizeof buffer)) > 0) content.append(buffer, static_cast<size_t>(n));
    UINT index = 0;
    size_t start = 0;
    bool found = false;
    while (start < content.size()) {
      size_t end = content.find('\n', start);
      if (end == std::string::npos) end = content.size();
      if (content.compare(start, end - start, key) == 0) {
        found = true;
        break;
      }
      ++index;
      start = end + 1;
    }
    if (found) {
      result = MAXREGISTEREDMESSAGE_FIRST + index;
    } else if (MAXREGISTEREDMESSAGE_FIRST + index <= MAXREGISTEREDMESSAGE_LAST) {
      std::string line = key + "\n";
      if (content.size() > 0 && content.back() != '\n') line.insert(line.begin(), '\n');
      if (write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size())) result = MAXREGISTEREDMESSAGE_FIRST + index;
    }
    flock(fd, LOCK_UN);
  }
  close(fd);
  return result;
}

}  // namespace

UINT RegisterWindowMessageW(LPCWSTR name) {
  if (name == nullptr || name[0] == L'\0' || std::wstring(name).find(L'\n') != std::wstring::npos) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  static std::mutex mutex;
  static std::map<std::wstring, UINT> *known = new std::map<std::wstring, UINT>();
  std::wstring folded = Folded(name);
  std::lock_guard<std::mutex> lock(mutex);
  auto it = known->find(folded);
  if (it != known->end()) return it->second;
  UINT message = LookUpOrAdd(WideToMultiByte(CP_UTF8, folded));
  if (message == 0) {
    SetLastError(ERROR_ACCESS_DENIED);
    return 0;
  }
  (*known)[folded] = message;
  return message;
}
