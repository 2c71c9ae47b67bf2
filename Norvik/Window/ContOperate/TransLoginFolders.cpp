/*
 * Lists folder entries by last use and removes folder trees, working on POSIX directory
 * descriptors. Both listings run through ListByUse, which walks the folder and sorts, and differ
 * in the callback that accepts an entry and gives it a time. Deletion tries a plain unlink first
 * and, for a real folder, empties it depth first before removing it. Failures on single entries
 * are passed over silently; the listings report only a folder that cannot be opened.
 */
#include "Window/ContOperate/TransLoginFolders.h"

#include "Utils/Encoding.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <functional>
#include <utility>

namespace {

// One integer per time, so that times compare directly: 2 s and 5 ns give 2000000005.
int64_t Nanoseconds(const struct timespec &t) { return int64_t{t.tv_sec} * 1000000000 + t.tv_nsec; }

int64_t LastUse(const struct stat &info) { return std::max(Nanoseconds(info.st_atim), Nanoseconds(info.st_mtim)); }

// Calls `time` for every entry of `folder` but "." and ".."; an entry it
// gives a time (true) is listed under its name. Newest first.
bool ListByUse(const std::wstring &folder, const std::function<bool(int dirFd, const char *name, int64_t *time)> &time,
               std::vector<std::wstring> *names) {
  DIR *dir = opendir(WideToUtf8(folder).c_str());
  if (dir == nullptr) return false;
  std::vector<std::pair<int64_t, std::wstring>> found;
  while (const dirent *entry = readdir(dir)) {
    if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
    int64_t when = 0;
    if (!time(dirfd(dir), entry->d_name, &when)) continue;
    std::wstring name = Utf8ToWide(entry->d_name);
    if (!name.empty()) found.emplace_back(when, std::move(name));
  }
  closedir(dir);
  // Times 5 "b", 9 "c" and 5 "a" come out as "c", "a", "b"; the name decides ties because readdir
  // promises no order.
  std::sort(found.begin(), found.end(), [](const auto &a, const auto &b) {
    return a.first != b.first ? a.first > b.first : a.second < b.second;
  });
  // Reached only once the folder could be opened: on false the caller's list keeps its old
  // content.
  names->clear();
  for (auto &entry : found) names->push_back(std::move(entry.second));
  return true;
}

// Empties the folder open at `fd` (closed here), links and files unlinked,
// folders emptied through their own descriptor, never through a link.
void EmptyFolder(int fd) {
  // On success the stream owns `fd` and closedir closes it; on failure it is still ours to close.
  DIR *dir = fdopendir(fd);
  if (dir == nullptr) {
    close(fd);
    return;
  }
  while (const dirent *entry = readdir(dir)) {
    const char *name = entry->d_name;
    if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
    // unlinkat refuses a folder with EISDIR or EPERM, so only these two errors lead on to the
    // recursion.
    if (unlinkat(dirfd(dir), name, 0) == 0 || (errno != EISDIR && errno != EPERM)) continue;
    const int child = openat(dirfd(dir), name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (child < 0) continue;
    EmptyFolder(child);
    unlinkat(dirfd(dir), name, AT_REMOVEDIR);
  }
  closedir(dir);
}

}  // namespace

bool ListBrokersByUse(const std::wstring &brokerIdDir, std::vector<std::wstring> *names) {
  return ListByUse(
      brokerIdDir,
      [](int dirFd, const char *name, int64_t *time) {
        struct stat info {};
        // Flag 0 follows links: a link to a folder counts as a folder here, and a dangling link is
        // skipped.
        if (fstatat(dirFd, name, &info, 0) != 0 || S_ISDIR(info.st_mode)) return false;
        *time = LastUse(info);
        return true;
      },
      names);
}

bool ListSavedAccountsByUse(const std::wstring &userDir, std::vector<std::wstring> *names) {
  return ListByUse(
      userDir,
      [](int dirFd, const char *name, int64_t *time) {
        struct stat folder {};
        struct stat file {};
        if (fstatat(dirFd, name, &folder, 0) != 0 || !S_ISDIR(folder.st_mode)) return false;
        if (fstatat(dirFd, (std::string(name) + "/Account.json").c_str(), &file, 0) != 0) return false;
        *time = std::max(LastUse(folder), Nanoseconds(file.st_mtim));
        return true;
      },
      names);
}

void DeleteFolderTree(const std::wstring &path) {
  // With a trailing slash, a link at the end of the path would be resolved to its folder. "/a/b/"
  // becomes "/a/b", while "/" stays.
  std::string target = WideToUtf8(path);
  while (target.size() > 1 && target.back() == '/') target.pop_back();
  if (unlink(target.c_str()) == 0 || (errno != EISDIR && errno != EPERM)) return;
  const int fd = open(target.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return;
  EmptyFolder(fd);
  // Succeeds only on an empty folder, so any entry that could not be removed keeps its parents
  // too.
  rmdir(target.c_str());
}
