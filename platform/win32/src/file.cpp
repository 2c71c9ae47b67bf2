/*
 * Implements the Win32 file calls on POSIX descriptors. CreateFileW turns the path into UTF-8,
 * opens it and wraps the descriptor in a File, whose handle the other calls turn back into the
 * object before they use it. The descriptor's own offset is the file position, so ReadFile,
 * WriteFile and SetFilePointer on one handle all move the same position. Failures leave a Win32
 * code in the last error, mostly translated from errno.
 */
#include "win32/file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "filesystem_path.h"
#include "win32/error.h"
#include "win32/handle.h"

namespace {

// Owns the descriptor: it stays open as long as the object lives and is closed with it.
class File : public win32::KernelObject {
 public:
  explicit File(int fd) : m_fd(fd) {}
  ~File() override { close(m_fd); }
  int Descriptor() const { return m_fd; }

 private:
  const int m_fd;
};

// Null, with ERROR_INVALID_HANDLE set, when the handle belongs to another kind of object such as
// an event.
File *FileFromHandle(HANDLE handle) {
  auto *file = dynamic_cast<File *>(win32::FromHandle(handle));
  if (file == nullptr) SetLastError(ERROR_INVALID_HANDLE);
  return file;
}

int OpenFile(const std::string &path, int flags) {
  int fd;
  do {
    // O_CLOEXEC keeps the descriptor out of programs this process starts; the umask narrows the
    // 0666 of a new file.
    fd = open(path.c_str(), flags | O_CLOEXEC, 0666);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

}  // namespace

// The share mode, security attributes, flags and template are ignored, so opening a file here does
// not lock others out.
HANDLE CreateFileW(LPCWSTR path, DWORD access, DWORD, LPSECURITY_ATTRIBUTES, DWORD disposition, DWORD, HANDLE) {
  std::string target;
  if (!win32::ToFileSystemPath(path, target)) return INVALID_HANDLE_VALUE;
  const bool read = (access & GENERIC_READ) != 0;
  const bool write = (access & GENERIC_WRITE) != 0;
  // Without GENERIC_WRITE the file is opened for reading, even if the caller asked for no access
  // at all.
  const int mode = write ? (read ? O_RDWR : O_WRONLY) : O_RDONLY;

  int fd = -1;
  bool existed = false;
  switch (disposition) {
    case CREATE_NEW:
      fd = OpenFile(target, mode | O_CREAT | O_EXCL);
      break;
    case CREATE_ALWAYS:
    case OPEN_ALWAYS: {
      const int truncate = disposition == CREATE_ALWAYS ? O_TRUNC : 0;
      // The exclusive attempt comes first because its EEXIST is what tells an existing file from a
      // new one; a single open with O_CREAT would hide the difference.
      fd = OpenFile(target, mode | O_CREAT | O_EXCL);
      if (fd < 0 && errno == EEXIST) {
        existed = true;
        fd = OpenFile(target, mode | truncate);
      }
      break;
    }
    case OPEN_EXISTING:
      fd = OpenFile(target, mode);
      break;
    case TRUNCATE_EXISTING:
      // O_TRUNC has no defined effect on a descriptor opened only for reading.
      if (!write) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
      }
      fd = OpenFile(target, mode | O_TRUNC);
      break;
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return INVALID_HANDLE_VALUE;
  }
  if (fd < 0) {
    // Only CREATE_NEW gets here with EEXIST. The shared translation would report
    // ERROR_ALREADY_EXISTS, so the code is chosen here.
    if (errno == EEXIST) {
      SetLastError(ERROR_FILE_EXISTS);
    } else {
      win32::SetLastErrorFromErrno(errno, target);
    }
    return INVALID_HANDLE_VALUE;
  }
  struct stat info;
  // Linux lets a directory be opened for reading, so directories are turned away after the open.
  if (fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
    close(fd);
    SetLastError(ERROR_ACCESS_DENIED);
    return INVALID_HANDLE_VALUE;
  }
  // These two dispositions set the last error on success too, so the caller can learn whether the
  // file was there before.
  if (disposition == CREATE_ALWAYS || disposition == OPEN_ALWAYS) {
    SetLastError(existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
  }
  return win32::ToHandle(new File(fd));
}

BOOL ReadFile(HANDLE handle, LPVOID buffer, DWORD size, LPDWORD bytesRead, LPOVERLAPPED overlapped) {
  if (bytesRead != nullptr) *bytesRead = 0;
  File *file = FileFromHandle(handle);
  if (file == nullptr) return FALSE;
  if (overlapped != nullptr || (buffer == nullptr && size != 0)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  ssize_t n;
  do {
    // At the end of the file read returns 0, which the caller sees as TRUE with zero bytes read.
    n = read(file->Descriptor(), buffer, size);
  } while (n < 0 && errno == EINTR);
  if (n < 0) {
    win32::SetLastErrorFromErrno(errno, std::string());
    return FALSE;
  }
  if (bytesRead != nullptr) *bytesRead = static_cast<DWORD>(n);
  return TRUE;
}

BOOL WriteFile(HANDLE handle, LPCVOID buffer, DWORD size, LPDWORD bytesWritten, LPOVERLAPPED overlapped) {
  if (bytesWritten != nullptr) *bytesWritten = 0;
  File *file = FileFromHandle(handle);
  if (file == nullptr) return FALSE;
  if (overlapped != nullptr || (buffer == nullptr && size != 0)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const char *data = static_cast<const char *>(buffer);
  DWORD done = 0;
  while (done < size) {
    // write may take fewer bytes than offered: if it takes 6 of 10, the next round offers the
    // remaining 4 from data + 6.
    const ssize_t n = write(file->Descriptor(), data + done, size - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      win32::SetLastErrorFromErrno(errno, std::string());
      // Tells the caller how much reached the file before the error.
      if (bytesWritten != nullptr) *bytesWritten = done;
      return FALSE;
    }
    done += static_cast<DWORD>(n);
  }
  if (bytesWritten != nullptr) *bytesWritten = done;
  return TRUE;
}

DWORD SetFilePointer(HANDLE handle, LONG distance, LONG *distanceHigh, DWORD moveMethod) {
  File *file = FileFromHandle(handle);
  if (file == nullptr) return INVALID_SET_FILE_POINTER;
  int whence;
  switch (moveMethod) {
    case FILE_BEGIN: whence = SEEK_SET; break;
    case FILE_CURRENT: whence = SEEK_CUR; break;
    case FILE_END: whence = SEEK_END; break;
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return INVALID_SET_FILE_POINTER;
  }
  int64_t offset = distance;
  if (distanceHigh != nullptr) {
    // With a high part the two halves form one signed 64-bit distance: high -1 and low -10 give
    // -10. The low half is cast to unsigned first, as its sign would otherwise fill the high half.
    offset = static_cast<int64_t>((static_cast<uint64_t>(static_cast<uint32_t>(*distanceHigh)) << 32) |
                                  static_cast<uint32_t>(distance));
  }
  const off_t position = lseek(file->Descriptor(), static_cast<off_t>(offset), whence);
  if (position < 0) {
    if (errno == EINVAL) {
      SetLastError(ERROR_NEGATIVE_SEEK);  // the only bad argument left: a position before the start
    } else {
      win32::SetLastErrorFromErrno(errno, std::string());
    }
    return INVALID_SET_FILE_POINTER;
  }
  if (distanceHigh != nullptr) *distanceHigh = static_cast<LONG>(static_cast<uint64_t>(position) >> 32);
  const auto low = static_cast<DWORD>(static_cast<uint64_t>(position));
  // A position such as 0xFFFFFFFF has the same low half as the failure value; a cleared last error
  // marks it as success.
  if (low == INVALID_SET_FILE_POINTER) SetLastError(ERROR_SUCCESS);
  return low;
}

DWORD GetFileSize(HANDLE handle, LPDWORD sizeHigh) {
  File *file = FileFromHandle(handle);
  if (file == nullptr) return INVALID_FILE_SIZE;
  struct stat info;
  if (fstat(file->Descriptor(), &info) != 0) {
    win32::SetLastErrorFromErrno(errno, std::string());
    return INVALID_FILE_SIZE;
  }
  const auto size = static_cast<uint64_t>(info.st_size);
  if (sizeHigh != nullptr) *sizeHigh = static_cast<DWORD>(size >> 32);
  const auto low = static_cast<DWORD>(size);
  // The same ambiguity as in SetFilePointer: a size whose low half is all ones is valid when the
  // last error is clear.
  if (low == INVALID_FILE_SIZE) SetLastError(ERROR_SUCCESS);
  return low;
}

BOOL GetFileTime(HANDLE handle, LPFILETIME creation, LPFILETIME lastAccess, LPFILETIME lastWrite) {
  File *file = FileFromHandle(handle);
  if (file == nullptr) return FALSE;
  struct stat info;
  if (fstat(file->Descriptor(), &info) != 0) {
    win32::SetLastErrorFromErrno(errno, std::string());
    return FALSE;
  }
  // struct stat has no creation time, so the last write time is given for both.
  const FILETIME written = win32::FileTimeFromUnixTime(info.st_mtim.tv_sec, info.st_mtim.tv_nsec);
  if (creation != nullptr) *creation = written;
  if (lastAccess != nullptr) *lastAccess = win32::FileTimeFromUnixTime(info.st_atim.tv_sec, info.st_atim.tv_nsec);
  if (lastWrite != nullptr) *lastWrite = written;
  return TRUE;
}
