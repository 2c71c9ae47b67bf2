/*
 * Translates between Win32 and Linux conventions for the file calls: wide paths to UTF-8 and back,
 * and errno values to last-error codes.
 */
#include "filesystem_path.h"

#include <sys/stat.h>

#include <cerrno>

#include "win32/codepage_string.h"
#include "win32/error.h"

namespace win32 {

// On failure the last error is set and `out` may hold the part converted so far, so callers use it
// only after true.
bool ToFileSystemPath(LPCWSTR path, std::string &out) {
  out.clear();
  if (path == nullptr || *path == L'\0') {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return false;
  }
  for (const wchar_t *p = path; *p != L'\0'; ++p) {
    const auto c = static_cast<uint32_t>(*p == L'\\' ? L'/' : *p);
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      // Two bytes carry 5 and 6 bits: U+00E9 becomes C3 A9.
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      // wchar_t holds a whole code point on Linux, so a surrogate is no character and has no valid
      // UTF-8 form.
      if (c >= 0xD800 && c <= 0xDFFF) {
        SetLastError(ERROR_INVALID_NAME);
        return false;
      }
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x110000) {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      SetLastError(ERROR_INVALID_NAME);
      return false;
    }
  }
  return true;
}

// Bytes that are not valid UTF-8 become U+FFFD, so such a name does not convert back to the same
// file.
std::wstring FromFileSystemText(const std::string &text) { return MultiByteToWide(CP_UTF8, text); }

// `path` matters only for ENOENT; calls that work on a handle pass an empty one.
void SetLastErrorFromErrno(int error, const std::string &path) {
  switch (error) {
    case ENOENT: {
      std::string folder = path;
      while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
      const size_t slash = folder.rfind('/');
      // Win32 separates a missing file from a missing folder, while ENOENT covers both, so the
      // parent is looked up: for "/a/b/" that is "/a".
      folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : folder.substr(0, slash));
      struct stat info;
      const bool folderExists = stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
      SetLastError(folderExists ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND);
      break;
    }
    case ENOTDIR: SetLastError(ERROR_PATH_NOT_FOUND); break;
    case EEXIST: SetLastError(ERROR_ALREADY_EXISTS); break;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
    case EBUSY: SetLastError(ERROR_ACCESS_DENIED); break;
    case ENOTEMPTY: SetLastError(ERROR_DIR_NOT_EMPTY); break;
    case ENOSPC:
    case EDQUOT: SetLastError(ERROR_DISK_FULL); break;
    case ENAMETOOLONG: SetLastError(ERROR_FILENAME_EXCED_RANGE); break;
    case EINVAL: SetLastError(ERROR_INVALID_PARAMETER); break;
    case ENOMEM: SetLastError(ERROR_NOT_ENOUGH_MEMORY); break;
    case EBADF: SetLastError(ERROR_INVALID_HANDLE); break;
    default: SetLastError(ERROR_GEN_FAILURE); break;
  }
}

}  // namespace win32
