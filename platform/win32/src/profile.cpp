/*
 * Reads and writes INI-style files for the Win32 private-profile calls, with no state kept between
 * calls. Each call loads the whole file as lines and lets FindKey locate the entry. A read answers
 * with the default whenever something fails, while a write changes or adds lines in memory and
 * then replaces the file by a rename. Lines that are not touched, comments included, keep their
 * text and order.
 */
#include "win32/profile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cwchar>
#include <cwctype>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "filesystem_path.h"
#include "win32/codepage.h"
#include "win32/error.h"

namespace {

// A file's lines without their line ends, and the line end to write back.
struct ProfileText {
  std::vector<std::wstring> lines;
  // Holds for a new file and for one without a line feed; ReadProfile changes it when the first
  // line ends in a bare "\n".
  std::wstring lineEnd = L"\r\n";
};

std::wstring Trim(const std::wstring &text) {
  size_t first = text.find_first_not_of(L" \t");
  if (first == std::wstring::npos) return std::wstring();
  size_t last = text.find_last_not_of(L" \t");
  return text.substr(first, last - first + 1);
}

// Compares character by character without case, so names of different length cannot match.
bool SameName(const std::wstring &a, const std::wstring &b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::towlower(static_cast<wint_t>(a[i])) != std::towlower(static_cast<wint_t>(b[i]))) return false;
  return true;
}

// The section a "[name]" line opens, if it is one.
std::optional<std::wstring> SectionOf(const std::wstring &line) {
  std::wstring text = Trim(line);
  if (text.size() < 2 || text.front() != L'[') return std::nullopt;
  size_t close = text.find(L']');
  if (close == std::wstring::npos) return std::nullopt;
  // `close` is at least 1 because the text starts with '['. What follows the first ']' is ignored:
  // "[ a ] x" opens section "a", and "[]" opens one with an empty name.
  return Trim(text.substr(1, close - 1));
}

// The key and value of a "key=value" line, if it is one.
std::optional<std::pair<std::wstring, std::wstring>> EntryOf(const std::wstring &line) {
  std::wstring text = Trim(line);
  if (text.empty() || text.front() == L';') return std::nullopt;
  size_t equals = text.find(L'=');
  if (equals == std::wstring::npos) return std::nullopt;
  // The first '=' splits the line, so "path = a=b" has the key "path" and the value "a=b".
  return std::make_pair(Trim(text.substr(0, equals)), Trim(text.substr(equals + 1)));
}

// False (errno set) when the file cannot be read; a missing file reads as
// empty, with `exists` false.
bool ReadProfile(const std::string &path, ProfileText &profile, bool &exists) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  exists = fd >= 0;
  if (!exists) return errno == ENOENT;
  std::string bytes;
  char chunk[4096];
  for (;;) {
    ssize_t n = read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      // close may overwrite errno, which WritePrivateProfileStringW still reads to set the last
      // error.
      int error = errno;
      close(fd);
      errno = error;
      return false;
    }
    if (n == 0) break;
    bytes.append(chunk, static_cast<size_t>(n));
  }
  close(fd);
  std::wstring text;
  if (!bytes.empty()) {
    int n = MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    text.resize(static_cast<size_t>(n));
    if (n > 0) MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()), text.data(), n);
  }
  size_t firstEnd = text.find(L'\n');
  // The first line end decides for the whole file, so one with mixed ends is made uniform by the
  // next write. The test for 0 keeps the index from going below the start.
  if (firstEnd != std::wstring::npos && (firstEnd == 0 || text[firstEnd - 1] != L'\r')) profile.lineEnd = L"\n";
  std::wstringstream stream(text);
  // A final line feed adds no empty line: "a\nb\n" and "a\nb" both give two lines, and
  // WriteProfile ends both of them.
  for (std::wstring line; std::getline(stream, line, L'\n');) {
    if (!line.empty() && line.back() == L'\r') line.pop_back();
    profile.lines.push_back(line);
  }
  return true;
}

// The key's line in the section, or the line after which a new key of the
// section goes (`found` false); npos when the section is missing.
size_t FindKey(const ProfileText &profile, const std::wstring &section, const std::wstring &key, bool &found) {
  found = false;
  // Follows the section's heading and then its last line that is not blank. For "[A]", "x=1", "",
  // "[B]" and a missing key of A the result is 1, so the new entry lands below "x=1" and above the
  // blank line.
  size_t insertAfter = std::wstring::npos;
  bool inSection = false;
  for (size_t i = 0; i < profile.lines.size(); ++i) {
    if (std::optional<std::wstring> name = SectionOf(profile.lines[i])) {
      // The first section of that name is the one searched; a second one with the same name is not
      // looked at.
      if (inSection) return insertAfter;  // the section ended without the key
      inSection = SameName(*name, section);
      if (inSection) insertAfter = i;
      continue;
    }
    if (!inSection) continue;
    if (auto entry = EntryOf(profile.lines[i]); entry && SameName(entry->first, key)) {
      found = true;
      return i;
    }
    if (!Trim(profile.lines[i]).empty()) insertAfter = i;
  }
  return insertAfter;
}

bool WriteProfile(const std::string &path, const ProfileText &profile, bool exists) {
  std::wstring text;
  for (const std::wstring &line : profile.lines) text += line + profile.lineEnd;
  std::string bytes;
  if (!text.empty()) {
    int n = WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    bytes.resize(static_cast<size_t>(n));
    if (n > 0)
      WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), bytes.data(), n, nullptr, nullptr);
  }
  // A new file gets 0666 less the umask, while an existing one keeps its own permission bits.
  mode_t mode = 0666;
  struct stat info;
  if (exists && stat(path.c_str(), &info) == 0) mode = info.st_mode & 07777;
  // The temporary file sits beside the target, since rename works within one file system. The
  // rename swaps the contents in one step, so a reader sees the old file or the new one, not a
  // half-written one.
  std::string temporary = path + ".tmp-" + std::to_string(getpid());
  int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
  if (fd < 0) {
    win32::SetLastErrorFromErrno(errno, path);
    return false;
  }
  if (exists) fchmod(fd, mode);  // the umask may have narrowed it
  size_t written = 0;
  while (written < bytes.size()) {
    ssize_t n = write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    // write may take fewer bytes than offered, so the loop goes on from where it stopped.
    written += static_cast<size_t>(n);
  }
  int error = written == bytes.size() ? 0 : errno;
  // close can report a write error that came late. An earlier error is kept, and no rename follows
  // in either case.
  if (close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && rename(temporary.c_str(), path.c_str()) != 0) error = errno;
  if (error != 0) {
    unlink(temporary.c_str());
    win32::SetLastErrorFromErrno(error, path);
    return false;
  }
  return true;
}

bool HoldsLineBreak(const wchar_t *text) { return std::wcspbrk(text, L"\r\n") != nullptr; }

// Cuts the text to fit and returns the length without the terminator: "hello" into a buffer of 4
// stores "hel" and returns 3. A null buffer or size 0 is left untouched.
DWORD CopyOut(const std::wstring &text, LPWSTR buffer, DWORD size) {
  if (buffer == nullptr || size == 0) return 0;
  size_t n = std::min<size_t>(text.size(), size - 1);
  text.copy(buffer, n);
  buffer[n] = L'\0';
  return static_cast<DWORD>(n);
}

}  // namespace

DWORD GetPrivateProfileStringW(LPCWSTR section, LPCWSTR key, LPCWSTR defaultValue, LPWSTR buffer, DWORD size,
                               LPCWSTR fileName) {
  const std::wstring fallback = defaultValue != nullptr ? defaultValue : L"";
  std::string path;
  ProfileText profile;
  bool exists = false;
  // A null section or key gives the default here, not a list of names. The tests run in order, so
  // the file is read after its path has been converted.
  if (section == nullptr || key == nullptr || !win32::ToFileSystemPath(fileName, path) ||
      !ReadProfile(path, profile, exists))
    return CopyOut(fallback, buffer, size);
  bool found = false;
  size_t line = FindKey(profile, Trim(section), Trim(key), found);
  if (!found) return CopyOut(fallback, buffer, size);
  // EntryOf cannot be empty here, because FindKey found the line by parsing it in the same way.
  return CopyOut(EntryOf(profile.lines[line])->second, buffer, size);
}

BOOL WritePrivateProfileStringW(LPCWSTR section, LPCWSTR key, LPCWSTR value, LPCWSTR fileName) {
  // A line break inside a name or value would start lines of its own, so
  // text from elsewhere could add sections and keys to the file.
  if (section == nullptr || key == nullptr || value == nullptr || HoldsLineBreak(section) || HoldsLineBreak(key) ||
      HoldsLineBreak(value)) {
    // A null value is refused as well, so this call does not delete keys.
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::string path;
  if (!win32::ToFileSystemPath(fileName, path)) return FALSE;
  ProfileText profile;
  bool exists = false;
  if (!ReadProfile(path, profile, exists)) {
    win32::SetLastErrorFromErrno(errno, path);
    return FALSE;
  }
  const std::wstring sectionName = Trim(section);
  const std::wstring keyName = Trim(key);
  // The value is stored as given, but EntryOf trims it on reading: " x " comes back as "x".
  const std::wstring entry = keyName + L"=" + value;
  bool found = false;
  size_t line = FindKey(profile, sectionName, keyName, found);
  if (found) {
    // The whole line is replaced, so the key takes the caller's spelling and blanks around '=' are
    // lost.
    profile.lines[line] = entry;
  } else if (line != std::wstring::npos) {
    // insert places the entry before its position, hence the + 1 to come after `line`.
    profile.lines.insert(profile.lines.begin() + static_cast<std::ptrdiff_t>(line) + 1, entry);
  } else {
    // The section is missing, so it is added at the end of the file with the entry below it.
    profile.lines.push_back(L"[" + sectionName + L"]");
    profile.lines.push_back(entry);
  }
  return WriteProfile(path, profile, exists) ? TRUE : FALSE;
}
