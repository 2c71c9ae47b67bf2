/*
 * Reports the program's path and folder, the temporary folder and the current directory as wide
 * text, and changes the current directory. CopyPath serves the temporary and current directory
 * calls and writes nothing when the buffer is too small, whereas GetModuleFileNameW fills it with
 * a truncated path.
 */
#include "win32/module_path.h"

#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

#include "filesystem_path.h"
#include "win32/error.h"

namespace {

// Reads /proc/self/exe; false when the link cannot be read.
bool ReadProgramPath(std::wstring &path) {
  std::vector<char> buffer(PATH_MAX);
  for (;;) {
    const ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (n < 0) return false;
    // readlink cuts a long target without an error and adds no terminator, so a completely filled
    // buffer may be incomplete and is doubled for another try.
    if (static_cast<size_t>(n) < buffer.size()) {
      path = win32::FromFileSystemText(std::string(buffer.data(), static_cast<size_t>(n)));
      return true;
    }
    buffer.resize(buffer.size() * 2);
  }
}

// Copies `text` for the Get*Path calls: its length without the terminator, or
// the size needed with it when the buffer is too small.
DWORD CopyPath(const std::wstring &text, DWORD size, LPWSTR buffer) {
  // "/tmp/" has 5 characters: size 5 returns 6 and writes nothing, size 6 writes it and returns 5.
  if (buffer == nullptr || text.size() + 1 > size) return static_cast<DWORD>(text.size() + 1);
  text.copy(buffer, text.size());
  buffer[text.size()] = L'\0';
  return static_cast<DWORD>(text.size());
}

}  // namespace

DWORD GetModuleFileNameW(HMODULE module, LPWSTR buffer, DWORD size) {
  if (module != nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  std::wstring path;
  if (!ReadProgramPath(path)) {
    SetLastError(ERROR_GEN_FAILURE);
    return 0;
  }
  if (buffer == nullptr || size == 0) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  // Equal sizes leave no room for the terminator: 10 characters in a buffer of 10 become 9 and a
  // null, and 10 is returned.
  if (path.size() >= size) {
    path.copy(buffer, size - 1);
    buffer[size - 1] = L'\0';
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return size;
  }
  path.copy(buffer, path.size());
  buffer[path.size()] = L'\0';
  return static_cast<DWORD>(path.size());
}

DWORD GetTempPathW(DWORD size, LPWSTR buffer) {
  const char *variable = std::getenv("TMPDIR");
  // An empty TMPDIR counts as unset, as back() below needs a character.
  std::wstring path = variable != nullptr && *variable != '\0' ? win32::FromFileSystemText(variable) : L"/tmp/";
  if (path.back() != L'/') path += L'/';
  return CopyPath(path, size, buffer);
}

DWORD GetCurrentDirectoryW(DWORD size, LPWSTR buffer) {
  // Given a null buffer, glibc allocates one of the right size, which is freed below.
  char *current = getcwd(nullptr, 0);
  if (current == nullptr) {
    win32::SetLastErrorFromErrno(errno, std::string());
    return 0;
  }
  const std::wstring path = win32::FromFileSystemText(current);
  free(current);
  return CopyPath(path, size, buffer);
}

BOOL SetCurrentDirectoryW(LPCWSTR path) {
  std::string target;
  if (!win32::ToFileSystemPath(path, target)) return FALSE;
  if (chdir(target.c_str()) != 0) {
    win32::SetLastErrorFromErrno(errno, target);
    return FALSE;
  }
  return TRUE;
}

namespace win32 {

std::wstring GetProgramFolder() {
  std::wstring path;
  if (!ReadProgramPath(path)) return std::wstring();
  // Keeps the last slash: "/opt/app/run" gives "/opt/app/".
  return path.substr(0, path.rfind(L'/') + 1);
}

}  // namespace win32
