/*
 * Starts programs for the Win32 launch calls and rebuilds this process's own command line. A
 * launch is checked first, then offered to RecordLaunch, and reaches Spawn as a UTF-8 argv when no
 * recorder took it. CreateProcessW hands the child's end signal to its caller inside two handles,
 * while ShellExecuteW drops it and reports a plain number. SplitCommandLine serves both launch
 * calls, and QuoteIfNeeded writes the quotes that it reads back.
 */
#include "win32/process.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "filesystem_path.h"
#include "process_spawn.h"
#include "win32/codepage.h"
#include "win32/error.h"

namespace {

// Taken as success by every caller of ShellExecuteW.
constexpr intptr_t kShellExecuteStarted = 42;

// Converts in two passes, asking for the length and then filling. The length is passed explicitly,
// so no terminator is counted in `n`, and a failed conversion gives an empty string.
std::string ToUtf8(const std::wstring &text) {
  if (text.empty()) return std::string();
  int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(n > 0 ? n : 0), '\0');
  if (n > 0) WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n, nullptr, nullptr);
  return out;
}

// The words of a command line: split at blanks, "..." keeps blanks.
std::vector<std::wstring> SplitCommandLine(const std::wstring &line) {
  std::vector<std::wstring> words;
  std::wstring word;
  bool quoted = false;
  // Kept apart from word.empty() so that a quoted empty argument counts: `a "" b` gives three
  // words, the middle one empty.
  bool inWord = false;
  for (wchar_t c : line) {
    if (c == L'"') {
      // A quote toggles the state without ending the word, so `x"a b"y` becomes the single word
      // `xa by`. A backslash is an ordinary character here.
      quoted = !quoted;
      inWord = true;
    } else if ((c == L' ' || c == L'\t') && !quoted) {
      if (inWord) words.push_back(word);
      word.clear();
      inWord = false;
    } else {
      word += c;
      inWord = true;
    }
  }
  // The last word has no blank after it; an unclosed quote also ends here, with the blanks it
  // held.
  if (inWord) words.push_back(word);
  return words;
}

// Whether `file` is a path to a regular file this process may execute.
bool IsProgramFile(const std::wstring &file) {
  const std::string path = ToUtf8(file);
  struct stat info {};
  // The '/' is required because posix_spawnp would look a bare name up in PATH, not in the current
  // folder that stat reads.
  return path.find('/') != std::string::npos && stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
         access(path.c_str(), X_OK) == 0;
}

std::wstring QuoteIfNeeded(const std::wstring &arg) {
  // An empty argument is quoted too, or it would vanish between two blanks when the line is split
  // again.
  if (!arg.empty() && arg.find_first_of(L" \t") == std::wstring::npos) return arg;
  return L"\"" + arg + L"\"";
}

std::wstring ReadCommandLine() {
  int fd = open("/proc/self/cmdline", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::wstring();
  std::string bytes;
  char chunk[4096];
  for (ssize_t n; (n = read(fd, chunk, sizeof chunk)) > 0;) bytes.append(chunk, static_cast<size_t>(n));
  close(fd);
  std::wstring line;
  size_t start = 0;
  // The kernel ends each argument with a NUL, so the bytes `app\0a b\0\0` become `app "a b" ""`.
  while (start < bytes.size()) {
    size_t end = bytes.find('\0', start);
    if (end == std::string::npos) end = bytes.size();
    if (!line.empty()) line += L' ';
    line += QuoteIfNeeded(win32::FromFileSystemText(bytes.substr(start, end - start)));
    start = end + 1;
  }
  return line;
}

void FillInfo(std::shared_ptr<win32::Signal> ended, pid_t pid, LPPROCESS_INFORMATION info) {
  // Two separate Waitables share one signal, so both handles report the same moment, the end of
  // the process.
  info->hProcess = win32::ToHandle(new win32::Waitable(ended));
  info->hThread = win32::ToHandle(new win32::Waitable(ended));
  info->dwProcessId = static_cast<DWORD>(pid);
  // On Linux a process's main thread has the process id as its thread id.
  info->dwThreadId = static_cast<DWORD>(pid);
}

}  // namespace

BOOL CreateProcessW(LPCWSTR applicationName, LPWSTR commandLine, LPSECURITY_ATTRIBUTES, LPSECURITY_ATTRIBUTES,
                    BOOL inheritHandles, DWORD creationFlags, LPVOID environment, LPCWSTR currentDirectory,
                    LPSTARTUPINFOW, LPPROCESS_INFORMATION info) {
  std::vector<std::wstring> words = SplitCommandLine(commandLine != nullptr ? commandLine : L"");
  // The application name replaces the first word and leaves the rest: "/bin/x" with the line `foo
  // -v` runs "/bin/x" with "-v".
  if (applicationName != nullptr) {
    if (words.empty()) words.push_back(applicationName);
    else words[0] = applicationName;
  }
  // Inherited handles, an own environment and a start folder are refused, not ignored, because
  // Spawn has no way to pass them on.
  if (info == nullptr || words.empty() || words[0].empty() || inheritHandles || environment != nullptr ||
      currentDirectory != nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  win32::LaunchRequest request{L"CreateProcessW", words[0], commandLine != nullptr ? commandLine : L"",
                               creationFlags, {}};
  if (win32::detail::RecordLaunch(request)) {
    // Nothing runs when a recorder took the launch, so the signal starts out set and the process
    // id is 0; a wait on the handles does not hang.
    FillInfo(std::make_shared<win32::Signal>(true, true), 0, info);
    return TRUE;
  }
  std::vector<std::string> argv;
  std::string program;
  if (!win32::ToFileSystemPath(words[0].c_str(), program)) return FALSE;
  argv.push_back(program);
  // Just the program goes through ToFileSystemPath; the arguments are passed on as text, even
  // where they look like paths.
  for (size_t i = 1; i < words.size(); ++i) argv.push_back(ToUtf8(words[i]));
  pid_t pid = -1;
  std::shared_ptr<win32::Signal> ended = win32::detail::Spawn(argv, false, &pid);
  if (!ended) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return FALSE;
  }
  FillInfo(ended, pid, info);
  return TRUE;
}

HINSTANCE ShellExecuteW(HWND, LPCWSTR operation, LPCWSTR file, LPCWSTR parameters, LPCWSTR, int) {
  // The HINSTANCE is a number in disguise: callers compare it with 32, and the SE_ERR_ values lie
  // below that.
  auto result = [](intptr_t value) { return reinterpret_cast<HINSTANCE>(value); };
  if (file == nullptr || *file == L'\0') {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return result(SE_ERR_FNF);
  }
  const std::wstring words = parameters != nullptr ? parameters : L"";
  // Parameters make sense for a program alone, so with them `file` must be executable. Without
  // them any file passes here and xdg-open picks the handler.
  if ((operation != nullptr && std::wstring(operation) != L"open") || (!words.empty() && !IsProgramFile(file))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return result(SE_ERR_NOASSOC);
  }
  if (win32::detail::RecordLaunch(
          win32::LaunchRequest{L"ShellExecuteW", file, operation != nullptr ? operation : L"", 0, words}))
    return result(kShellExecuteStarted);
  std::vector<std::string> argv;
  if (words.empty()) {
    argv = {"xdg-open", ToUtf8(file)};
  } else {
    // With parameters `-f "a b"` the file is run with the two arguments "-f" and "a b".
    argv = {ToUtf8(file)};
    for (const std::wstring &word : SplitCommandLine(words)) argv.push_back(ToUtf8(word));
  }
  // Dropping the returned signal is fine, as the waiting thread holds its own reference. Success
  // means that the program started, not that xdg-open could open the file.
  if (!win32::detail::Spawn(argv, true, nullptr)) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return result(SE_ERR_FNF);
  }
  return result(kShellExecuteStarted);
}

LPWSTR GetCommandLineW() {
  // Read once, on the first call. The static keeps the returned pointer valid for later use, and
  // all callers share the one buffer, so a change made through it is seen by the others.
  static std::wstring line = ReadCommandLine();
  return line.data();
}
