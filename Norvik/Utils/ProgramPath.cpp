#include "Utils/ProgramPath.h"

#include <climits>
#include <unistd.h>

#include "Utils/Encoding.h"

namespace {

std::wstring &OverriddenPath() {
  static std::wstring path;
  return path;
}

}  // namespace

std::wstring ProgramFilePath() {
  if (!OverriddenPath().empty()) return OverriddenPath();
  char path[PATH_MAX];
  ssize_t length = readlink("/proc/self/exe", path, sizeof(path));
  if (length <= 0 || static_cast<size_t>(length) >= sizeof(path)) return {};
  return Utf8ToWide(std::string(path, static_cast<size_t>(length)));
}

void OverrideProgramFilePath(const std::wstring &path) { OverriddenPath() = path; }
