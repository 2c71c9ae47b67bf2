// Starting other programs: CreateProcessW (the program's restart),
// ShellExecuteW (a URL or file opened by the desktop's default program),
// and the process's own command line.
//
// Programs are started with posix_spawn, never through a shell, so no text
// handed over is ever read as a command: they get this process's environment
// and current folder and inherit no handle or descriptor but standard input,
// output and error. A process handle is waitable (WaitForSingleObject) and
// becomes signalled when the process ends; closing it does not end the
// process. All calls may come from any thread.
#pragma once

#include <functional>
#include <string>

#include "win32/types.h"
#include "win32/waitable.h"

struct HWND__;
typedef HWND__ *HWND;
typedef void *HINSTANCE;

#define CREATE_NO_WINDOW 0x08000000u

typedef struct _STARTUPINFOW {
  DWORD cb;
  LPWSTR lpReserved;
  LPWSTR lpDesktop;
  LPWSTR lpTitle;
  DWORD dwX, dwY, dwXSize, dwYSize, dwXCountChars, dwYCountChars, dwFillAttribute;
  DWORD dwFlags;
  WORD wShowWindow;
  WORD cbReserved2;
  BYTE *lpReserved2;
  HANDLE hStdInput, hStdOutput, hStdError;
} STARTUPINFOW, *LPSTARTUPINFOW;

typedef struct _PROCESS_INFORMATION {
  HANDLE hProcess;
  HANDLE hThread;
  DWORD dwProcessId;
  DWORD dwThreadId;
} PROCESS_INFORMATION, *LPPROCESS_INFORMATION;

// ShellExecuteW's failures (any result of 32 or less is one).
#define SE_ERR_FNF 2
#define SE_ERR_NOASSOC 31

// Starts `applicationName`, or when it is null the first word of
// `commandLine` (words split at blanks, "..." keeps blanks in one word; a
// name without '/' is looked up in PATH), with the words of `commandLine` as
// its arguments. Creation flags have no meaning here (CREATE_NO_WINDOW
// included) and are ignored. Handle inheritance, another environment and
// another folder are not supported (ERROR_INVALID_PARAMETER). On success
// *info holds a process handle and a thread handle (both waitable, both to
// be closed) and the process id. FALSE with ERROR_FILE_NOT_FOUND when the
// program cannot be started.
BOOL CreateProcessW(LPCWSTR applicationName, LPWSTR commandLine, LPSECURITY_ATTRIBUTES processAttributes,
                    LPSECURITY_ATTRIBUTES threadAttributes, BOOL inheritHandles, DWORD creationFlags,
                    LPVOID environment, LPCWSTR currentDirectory, LPSTARTUPINFOW startupInfo,
                    LPPROCESS_INFORMATION info);

// Opens `file` (a URL or a path) with the desktop's default program through
// xdg-open; `operation` null or "open". With `parameters` (xdg-open passes
// none on), `file` must be a program, an executable file named by its path,
// which is started with the words of `parameters` as its arguments (split as
// CreateProcessW splits a command line). Returns a value above 32 when
// xdg-open or the program was started, SE_ERR_FNF when it could not be,
// SE_ERR_NOASSOC for another operation or parameters for a file that is not
// an executable one.
HINSTANCE ShellExecuteW(HWND owner, LPCWSTR operation, LPCWSTR file, LPCWSTR parameters, LPCWSTR directory,
                        int showCommand);

// The command line the process was started with: its arguments joined by
// blanks, each one holding a blank, a tab or nothing in double quotes. The
// text lives as long as the process.
LPWSTR GetCommandLineW();

namespace win32 {

// What ShellExecuteW, CreateProcessW or PlaySoundW was asked to do.
struct LaunchRequest {
  std::wstring function;   // "ShellExecuteW", "CreateProcessW" or "PlaySoundW"
  std::wstring target;     // the file or URL, the program, the sound
  std::wstring arguments;  // ShellExecuteW's operation, CreateProcessW's command line
  DWORD flags = 0;         // CreateProcessW's creation flags, PlaySoundW's flags
  std::wstring parameters;  // ShellExecuteW's parameters
};

// For tests: while a recorder is set, those three calls hand it their request
// (on the calling thread) and report success without starting or playing
// anything; CreateProcessW's handles are then already signalled and its
// process id is 0. An empty function ends the recording.
void SetLaunchRecorder(std::function<void(const LaunchRequest &)> recorder);

}  // namespace win32
