// Starting programs and sounds: CreateProcessW for real and, like
// ShellExecuteW and PlaySoundW, recorded while a test's recorder is set.
#include <windows.h>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/scratch_folder.h"

namespace {

// While one lives, the launch calls are recorded instead of carried out. The callback holds this
// object's address, so a Recorder must stay where it was built; the destructor unhooks it, also
// when a failed ASSERT leaves the test early.
class Recorder {
 public:
  Recorder() {
    win32::SetLaunchRecorder([this](const win32::LaunchRequest &request) { requests.push_back(request); });
  }
  ~Recorder() { win32::SetLaunchRecorder(nullptr); }
  std::vector<win32::LaunchRequest> requests;
};

TEST(LaunchTest, CreateProcessStartsTheProgramWithNoInheritedDescriptorAndIsWaitable) {
  ScratchFolder folder;
  // A descriptor this process leaves open across exec on purpose.
  int leaked = open("/dev/null", O_RDONLY);
  ASSERT_GE(leaked, 0);
  // dup2 gives 63 no close-on-exec flag, so the child would keep it unless CreateProcessW sees to
  // it. The high number cannot be confused with the few descriptors a fresh program has.
  ASSERT_EQ(dup2(leaked, 63), 63);
  close(leaked);
  std::string out = folder.File("fds.txt");
  // The sleep keeps the shell alive after ls has written its list, which gives the zero wait below
  // a running process to time out on.
  std::wstring line = L"/bin/sh -c \"ls /proc/self/fd > " + std::wstring(out.begin(), out.end()) + L"; sleep 0.2\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info{};
  ASSERT_TRUE(CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr,
                             &startup, &info));
  EXPECT_GT(info.dwProcessId, 0u);
  EXPECT_EQ(WaitForSingleObject(info.hProcess, 0), static_cast<DWORD>(WAIT_TIMEOUT));
  EXPECT_EQ(WaitForSingleObject(info.hProcess, INFINITE), static_cast<DWORD>(WAIT_OBJECT_0));
  // The count is read after the waits, so the difference of two comes from these two CloseHandle
  // calls alone.
  const uint64_t closes = win32::CloseHandleCount();
  EXPECT_TRUE(CloseHandle(info.hThread));
  EXPECT_TRUE(CloseHandle(info.hProcess));
  EXPECT_EQ(win32::CloseHandleCount(), closes + 2);
  close(63);

  std::ifstream in(out);
  std::vector<std::string> fds;
  for (std::string fd; in >> fd;) fds.push_back(fd);
  EXPECT_FALSE(fds.empty());
  // ls has 0, 1 and 2 and opens /proc/self/fd itself, normally as 3, so 4 is the first number that
  // must have been inherited. A leaked 63 would fail here.
  for (const std::string &fd : fds) EXPECT_LT(std::stoi(fd), 4) << "inherited descriptor " << fd;
}

TEST(LaunchTest, CreateProcessRefusesWhatItCannotDo) {
  PROCESS_INFORMATION info{};
  wchar_t missing[] = L"/no/such/program";
  EXPECT_FALSE(CreateProcessW(nullptr, missing, nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr, &info));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  wchar_t program[] = L"/bin/true";
  // The program exists this time; TRUE for handle inheritance is what gets the call refused.
  EXPECT_FALSE(CreateProcessW(nullptr, program, nullptr, nullptr, TRUE, 0, nullptr, nullptr, nullptr, &info));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST(LaunchTest, WhileRecordedNothingStartsAndEveryRequestIsKept) {
  Recorder recorder;
  wchar_t restart[] = L"\"/opt/norvik/Norvik\"";
  PROCESS_INFORMATION info{};
  ASSERT_TRUE(CreateProcessW(nullptr, restart, nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr, nullptr,
                             &info));
  // A recorded launch has no process behind it: its handle is already signalled and its process id
  // is 0, yet both handles are still closed as usual.
  EXPECT_EQ(WaitForSingleObject(info.hProcess, 300), static_cast<DWORD>(WAIT_OBJECT_0));
  EXPECT_EQ(info.dwProcessId, 0u);
  CloseHandle(info.hThread);
  CloseHandle(info.hProcess);

  EXPECT_GT(reinterpret_cast<intptr_t>(ShellExecuteW(nullptr, L"open", L"https://example.com/help?a=1&b=$(x)",
                                                     nullptr, nullptr, SW_SHOWNORMAL)),
            32);
  // An unsupported verb is refused even while recording, and so is the next call; neither leaves a
  // request behind.
  EXPECT_LE(reinterpret_cast<intptr_t>(ShellExecuteW(nullptr, L"print", L"a.txt", nullptr, nullptr, 0)), 32);
  EXPECT_LE(reinterpret_cast<intptr_t>(ShellExecuteW(nullptr, nullptr, L"setup", L"/silent", nullptr, 0)), 32);
  EXPECT_GT(reinterpret_cast<intptr_t>(
                ShellExecuteW(nullptr, nullptr, L"/bin/true", L"/silent /restart", nullptr, SW_SHOWNORMAL)),
            32);

  EXPECT_TRUE(PlaySoundW(L"SystemStart", nullptr, SND_ALIAS | SND_ASYNC));
  EXPECT_FALSE(PlaySoundW(L"NoSuchAlias", nullptr, SND_ALIAS | SND_ASYNC));
  EXPECT_FALSE(PlaySoundW(L"/no/such.wav", nullptr, SND_FILENAME | SND_ASYNC));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));

  // Eight calls were made and four refused, so the indexes below count only the accepted ones, in
  // call order.
  ASSERT_EQ(recorder.requests.size(), 4u);
  EXPECT_EQ(recorder.requests[0].function, L"CreateProcessW");
  // The target is the program path with the command line's quotes removed.
  EXPECT_EQ(recorder.requests[0].target, L"/opt/norvik/Norvik");
  EXPECT_EQ(recorder.requests[0].flags, static_cast<DWORD>(CREATE_NO_WINDOW));
  EXPECT_EQ(recorder.requests[1].function, L"ShellExecuteW");
  EXPECT_EQ(recorder.requests[1].target, L"https://example.com/help?a=1&b=$(x)");
  // For ShellExecuteW the verb lands in arguments, while the program's own words land in
  // parameters.
  EXPECT_EQ(recorder.requests[1].arguments, L"open");
  EXPECT_EQ(recorder.requests[1].parameters, L"");
  EXPECT_EQ(recorder.requests[2].target, L"/bin/true");
  EXPECT_EQ(recorder.requests[2].parameters, L"/silent /restart");
  EXPECT_EQ(recorder.requests[3].function, L"PlaySoundW");
  EXPECT_EQ(recorder.requests[3].target, L"SystemStart");
  EXPECT_EQ(recorder.requests[3].flags, static_cast<DWORD>(SND_ALIAS | SND_ASYNC));
}

// With parameters, ShellExecuteW starts a program file itself; a file that
// is not executable is refused.
TEST(LaunchTest, ShellExecuteWithParametersStartsAProgramFileWithThoseWords) {
  ScratchFolder folder;
  const std::string program = folder.File("setup.sh");
  // The script writes each argument followed by a bar to its own path plus ".args", so word
  // boundaries stay visible. The temporary stream closes at the end of this statement, before the
  // file is launched.
  std::ofstream(program) << "#!/bin/sh\nprintf '%s|' \"$@\" > \"$0.args\"\n";
  const std::wstring wide(program.begin(), program.end());
  // The new file has no execute permission yet, which is why this first call fails.
  EXPECT_LE(reinterpret_cast<intptr_t>(ShellExecuteW(nullptr, nullptr, wide.c_str(), L"/silent", nullptr, 0)), 32);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));

  chmod(program.c_str(), 0700);
  // Quotes keep "/re start" one word, and $(x) must arrive literally, which shows that no shell
  // expands the parameters.
  ASSERT_GT(reinterpret_cast<intptr_t>(
                ShellExecuteW(nullptr, nullptr, wide.c_str(), L"/silent \"/re start\" $(x)", nullptr, SW_SHOWNORMAL)),
            32);
  std::string args;
  // ShellExecuteW hands back no process to wait on, so the output file is polled, up to 500 times
  // 10 ms, about 5 seconds.
  for (int i = 0; i < 500 && args.empty(); ++i) {
    usleep(10000);
    std::ifstream in(program + ".args");
    std::getline(in, args);
  }
  EXPECT_EQ(args, "/silent|/re start|$(x)|");
}

// Without a player in PATH a sound is silently not played.
TEST(LaunchTest, SoundWithoutAPlayerIsSilentAndNoError) {
  ScratchFolder folder;
  std::ofstream(folder.File("deal.wav"), std::ios::binary) << "RIFF";
  const char *saved = std::getenv("PATH");
  // Copied before setenv, which may invalidate the pointer getenv returned.
  std::string restore = saved != nullptr ? saved : "";
  // The folder holds only the wav file, so no player can be found. The checks below are EXPECTs so
  // that PATH is restored even if one fails.
  setenv("PATH", folder.Path().c_str(), 1);
  std::wstring wav = folder.WidePath() + L"deal.wav";
  EXPECT_TRUE(PlaySoundW(wav.c_str(), nullptr, SND_FILENAME));
  EXPECT_TRUE(PlaySoundW(L"SystemStart", nullptr, SND_ALIAS));
  setenv("PATH", restore.c_str(), 1);
}

}  // namespace
