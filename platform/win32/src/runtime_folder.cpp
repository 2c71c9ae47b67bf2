#include "runtime_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace win32::detail {
namespace {

std::string MakeRuntimeFolder() {
  const char *xdg = std::getenv("XDG_RUNTIME_DIR");
  std::string path = (xdg != nullptr && xdg[0] == '/') ? std::string(xdg) + "/norvik"
                                                       : "/tmp/norvik-" + std::to_string(getuid());
  if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return std::string();
  struct stat st;
  if (lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid() || (st.st_mode & 077) != 0)
    return std::string();
  return path;
}

}  // namespace

const std::string &RuntimeFolder() {
  static const std::string folder = MakeRuntimeFolder();
  return folder;
}

}  // namespace win32::detail
