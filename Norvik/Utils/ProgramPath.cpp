/*
 * Finds the program's path afresh on each call, unless an override is set, and cuts the folder
 * from it.
 */
#include "Utils/ProgramPath.h"

#include <windows.h>

#include <vector>

namespace {

std::wstring &OverriddenPath() {
  static std::wstring path;
  return path;
}

}  // namespace

std::wstring ProgramFilePath() {
  if (!OverriddenPath().empty()) return OverriddenPath();
  std::vector<wchar_t> path(MAX_PATH);
  for (;;) {
    DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return {};
    // The length excludes the terminator, so one equal to the buffer size means the path was cut.
    if (length < path.size()) return std::wstring(path.data(), length);
    path.resize(path.size() * 2);  // cut: try a larger buffer
  }
}

std::wstring ProgramFolder() {
  std::wstring path = ProgramFilePath();
  size_t slash = path.rfind(L'/');
  // "/opt/app/run" gives "/opt/app/".
  return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1);
}

void OverrideProgramFilePath(const std::wstring &path) { OverriddenPath() = path; }
