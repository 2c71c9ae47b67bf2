/*
 * Implements the Win32 directory, attribute and file search calls on POSIX ones. Each call taking
 * a path first converts it with ToFileSystemPath, which sets the last error itself when it refuses
 * the path. A search lives in a Find object: FindFirstFileW creates it and already reads the first
 * match, FindNextFileW continues from there, and FindClose destroys it.
 */
#include "win32/filesystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cwctype>
#include <string>

#include "filesystem_path.h"
#include "win32/error.h"
#include "win32/handle.h"

namespace {

DWORD AttributesOf(const struct stat &info) {
  // Directories are tested first, so one without write permission is still reported as a plain
  // directory. Read-only means that the owner's write bit is off, whoever is asking.
  if (S_ISDIR(info.st_mode)) return FILE_ATTRIBUTE_DIRECTORY;
  if ((info.st_mode & S_IWUSR) == 0) return FILE_ATTRIBUTE_READONLY;
  return FILE_ATTRIBUTE_NORMAL;
}

// Windows-style wildcard match: '*' any run, '?' one character, case folded.
bool Matches(const wchar_t *pattern, const wchar_t *name) {
  // The last '*' seen and the place in the name where its run currently ends. On a mismatch the
  // run grows by one character and matching resumes after the star: "*ab" on "aab" fails at the
  // second 'a', lets the star take the first one, then matches.
  const wchar_t *star = nullptr;
  const wchar_t *resume = nullptr;
  while (*name != L'\0') {
    if (*pattern == L'*') {
      star = pattern++;
      resume = name;
    } else if (*pattern == L'?' || (*pattern != L'\0' && std::towlower(static_cast<wint_t>(*pattern)) ==
                                                             std::towlower(static_cast<wint_t>(*name)))) {
      ++pattern;
      ++name;
    } else if (star != nullptr) {
      pattern = star + 1;
      name = ++resume;
    } else {
      return false;
    }
  }
  while (*pattern == L'*') ++pattern;
  // The name is used up, so only a pattern that is used up as well matches.
  return *pattern == L'\0';
}

// Owns the open directory stream, whose position is the progress of the search.
class Find : public win32::KernelObject {
 public:
  Find(DIR *folder, std::wstring pattern) : m_folder(folder), m_pattern(std::move(pattern)) {}
  ~Find() override { closedir(m_folder); }

  // The next matching entry into `data`; false at the end.
  bool Next(LPWIN32_FIND_DATAW data) {
    while (dirent *entry = readdir(m_folder)) {
      const std::wstring name = win32::FromFileSystemText(entry->d_name);
      if (name.size() >= MAX_PATH) continue;  // cannot be given in cFileName
      // "*.*" means every name, as on Windows; Matches alone would demand a dot and miss
      // "Makefile".
      if (m_pattern != L"*.*" && !Matches(m_pattern.c_str(), name.c_str())) continue;
      struct stat info;
      // The first call follows a symbolic link to describe its target; the second describes the
      // link itself when the target is gone.
      if (fstatat(dirfd(m_folder), entry->d_name, &info, 0) != 0 &&
          fstatat(dirfd(m_folder), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) {
        continue;  // vanished since it was listed
      }
      *data = WIN32_FIND_DATAW{};
      data->dwFileAttributes = AttributesOf(info);
      data->ftLastWriteTime = win32::FileTimeFromUnixTime(info.st_mtim.tv_sec, info.st_mtim.tv_nsec);
      data->ftCreationTime = data->ftLastWriteTime;
      data->ftLastAccessTime = win32::FileTimeFromUnixTime(info.st_atim.tv_sec, info.st_atim.tv_nsec);
      const auto size = static_cast<uint64_t>(info.st_size);
      data->nFileSizeHigh = static_cast<DWORD>(size >> 32);
      data->nFileSizeLow = static_cast<DWORD>(size);
      // copy writes no terminator; the structure was zeroed above and the name is shorter than
      // MAX_PATH, so a zero follows it.
      name.copy(data->cFileName, name.size());
      return true;
    }
    return false;
  }

 private:
  DIR *m_folder;
  const std::wstring m_pattern;
};

}  // namespace

BOOL CreateDirectoryW(LPCWSTR path, LPSECURITY_ATTRIBUTES) {
  std::string target;
  if (!win32::ToFileSystemPath(path, target)) return FALSE;
  if (mkdir(target.c_str(), 0777) != 0) {
    win32::SetLastErrorFromErrno(errno, target);
    return FALSE;
  }
  return TRUE;
}

BOOL RemoveDirectoryW(LPCWSTR path) {
  std::string target;
  if (!win32::ToFileSystemPath(path, target)) return FALSE;
  if (rmdir(target.c_str()) != 0) {
    // Saved because the stat below may overwrite errno.
    const int error = errno;
    if (error == ENOTDIR) {
      struct stat info;
      // ENOTDIR also arises when a parent in the path is a file. Then stat fails too, and the
      // general translation reports ERROR_PATH_NOT_FOUND.
      if (stat(target.c_str(), &info) == 0) {  // the path names a file
        SetLastError(ERROR_DIRECTORY);
        return FALSE;
      }
    }
    win32::SetLastErrorFromErrno(error, target);
    return FALSE;
  }
  return TRUE;
}

BOOL DeleteFileW(LPCWSTR path) {
  std::string target;
  if (!win32::ToFileSystemPath(path, target)) return FALSE;
  if (unlink(target.c_str()) != 0) {
    win32::SetLastErrorFromErrno(errno, target);
    return FALSE;
  }
  return TRUE;
}

DWORD GetFileAttributesW(LPCWSTR path) {
  std::string target;
  if (!win32::ToFileSystemPath(path, target)) return INVALID_FILE_ATTRIBUTES;
  struct stat info;
  // Follows symbolic links, so a link whose target is missing counts as not found.
  if (stat(target.c_str(), &info) != 0) {
    win32::SetLastErrorFromErrno(errno, target);
    return INVALID_FILE_ATTRIBUTES;
  }
  return AttributesOf(info);
}

BOOL PathFileExistsW(LPCWSTR path) { return GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES ? TRUE : FALSE; }

HANDLE FindFirstFileW(LPCWSTR pattern, LPWIN32_FIND_DATAW data) {
  std::string target;
  if (!win32::ToFileSystemPath(pattern, target)) return INVALID_HANDLE_VALUE;
  const size_t slash = target.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : target.substr(0, slash));
  const std::string namePattern = slash == std::string::npos ? target : target.substr(slash + 1);
  // A path ending in a slash names nothing to search for.
  if (namePattern.empty()) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  DIR *dir = opendir(folder.c_str());
  if (dir == nullptr) {
    const int error = errno;
    // A missing folder is a path error here, unlike a folder without a match, which gives
    // ERROR_FILE_NOT_FOUND.
    SetLastError(error == ENOENT || error == ENOTDIR ? ERROR_PATH_NOT_FOUND : ERROR_ACCESS_DENIED);
    return INVALID_HANDLE_VALUE;
  }
  auto *find = new Find(dir, win32::FromFileSystemText(namePattern));
  if (!find->Next(data)) {
    // Also closes the directory, which the Find has owned since its construction.
    delete find;
    SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  return win32::ToHandle(find);
}

BOOL FindNextFileW(HANDLE handle, LPWIN32_FIND_DATAW data) {
  auto *find = dynamic_cast<Find *>(win32::FromHandle(handle));
  if (find == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (!find->Next(data)) {
    SetLastError(ERROR_NO_MORE_FILES);
    return FALSE;
  }
  return TRUE;
}

BOOL FindClose(HANDLE handle) {
  auto *find = dynamic_cast<Find *>(win32::FromHandle(handle));
  if (find == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  // Ends the object behind the handle, so the handle must not be used again.
  delete find;
  return TRUE;
}
