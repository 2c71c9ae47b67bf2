/*
 * Chooses, creates and checks the folder for this user's runtime files. The outcome is worked out
 * once, at the first question, and kept as a pair in which either the folder or the fault is
 * empty. Both accessors read that same pair, so they agree whichever is called first.
 */
#include "runtime_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace win32::detail {
namespace {

struct Decision {
  std::string folder;  // empty when unusable
  std::string fault;   // why, when unusable
};

Decision MakeRuntimeFolder() {
  const char *xdg = std::getenv("XDG_RUNTIME_DIR");
  // A relative or empty XDG_RUNTIME_DIR counts as unset, as the folder would then depend on the
  // current directory.
  const std::string path = (xdg != nullptr && xdg[0] == '/') ? std::string(xdg) + "/norvik"
                                                             : "/tmp/norvik-" + std::to_string(getuid());
  // An existing folder is accepted at this point, and the checks below decide whether it will do.
  if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
    return {std::string(), "the runtime folder " + path + " cannot be made: " + std::strerror(errno)};
  struct stat st;
  // lstat does not follow a symbolic link, so a link at this path is refused even when it leads to
  // a folder.
  if (lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
    return {std::string(), "the runtime folder " + path + " is not a folder"};
  if (st.st_uid != getuid())
    return {std::string(), "the runtime folder " + path + " belongs to user " + std::to_string(st.st_uid) +
                               ", not to user " + std::to_string(getuid())};
  // A single permission bit for group or others is enough to refuse: 0750 & 077 leaves 050.
  if ((st.st_mode & 077) != 0) {
    char mode[8];
    std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(st.st_mode & 07777));
    return {std::string(), "the runtime folder " + path + " has mode " + mode + ", not 0700"};
  }
  return {path, std::string()};
}

const Decision &Decided() {
  static const Decision decision = MakeRuntimeFolder();
  return decision;
}

}  // namespace

const std::string &RuntimeFolder() { return Decided().folder; }

const std::string &RuntimeFolderFault() { return Decided().fault; }

}  // namespace win32::detail
