// Named mutexes as lock files "<runtime folder>/mutex-<name>". Every handle
// holds a shared flock on its name's file; whoever finds no other holder (an
// exclusive lock succeeds) created the mutex. The kernel drops a dead
// process's locks, so a name never outlives its last holder. Creation runs
// under an exclusive lock on "mutex.guard", since turning the exclusive test
// lock into a shared one is not atomic.
#include "win32/mutex.h"

#include "runtime_folder.h"
#include "win32/codepage_string.h"
#include "win32/handle.h"
#include "win32/error.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <string>

namespace {

constexpr size_t kMaxFileNameBytes = 240;

class NamedMutex : public win32::KernelObject {
 public:
  explicit NamedMutex(int fd) : m_fd(fd) {}
  ~NamedMutex() override { close(m_fd); }

 private:
  int m_fd;
};

// The name's UTF-8 bytes, each outside [A-Za-z0-9._-] as %XX, so that any
// name is one plain file name.
std::string FileNameOf(LPCWSTR name) {
  const std::string utf8 = WideToMultiByte(CP_UTF8, name);
  static const char kHex[] = "0123456789ABCDEF";
  std::string out = "mutex-";
  for (unsigned char c : utf8) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

}  // namespace

HANDLE CreateMutexW(LPSECURITY_ATTRIBUTES attributes, BOOL /*initialOwner*/, LPCWSTR name) {
  if (attributes != nullptr || name == nullptr || name[0] == L'\0') {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  std::string fileName = FileNameOf(name);
  if (fileName.size() > kMaxFileNameBytes) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  const std::string &folder = win32::detail::RuntimeFolder();
  if (folder.empty()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
  }
  int guard = open((folder + "/mutex.guard").c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (guard < 0) {
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
  }
  int fd = -1;
  bool existed = false;
  if (flock(guard, LOCK_EX) == 0) {
    fd = open((folder + "/" + fileName).c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd >= 0) {
      existed = flock(fd, LOCK_EX | LOCK_NB) != 0;
      if (flock(fd, LOCK_SH) != 0) {
        close(fd);
        fd = -1;
      }
    }
  }
  close(guard);
  if (fd < 0) {
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
  }
  SetLastError(existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
  return win32::ToHandle(new NamedMutex(fd));
}
