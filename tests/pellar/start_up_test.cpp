// Pellar's start-up steps before its window: the command line, the one
// instance per key with its hand-over, and the log files.
#include <unistd.h>
#include <sys/stat.h>

#include <glog/logging.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "BridgeProtocol.h"
#include "ProgramLog.h"
#include "SingleInstance.h"
#include "StartAccountDatabase.h"
#include "StartOptions.h"
#include "Utils/ProgramPath.h"
#include "Window/MAccounts/FollowerLog.h"
#include "Utils/Encoding.h"
#include "bridge_windows.h"
#include "http/LogCapture.h"
#include "support/private_runtime_folder.h"
#include "support/scratch_folder.h"

namespace {

std::wstring Decimal(HWND hwnd) { return std::to_wstring(reinterpret_cast<uintptr_t>(hwnd)); }

TEST(GetSwitchText, ReadsTheBracketedValueAfterTheSwitch) {
  struct Case {
    const wchar_t *commandLine;
    const wchar_t *name;
    const wchar_t *value;
  };
  const Case cases[] = {
      {L"Pellar -main[123] -key[k1] -account[7001]", L"-main", L"123"},
      {L"Pellar -main[123] -key[k1] -account[7001]", L"-key", L"k1"},
      {L"Pellar -main[123] -key[k1] -account[7001]", L"-account", L"7001"},
      {L"Pellar -account[7001] -key[k1] -main[123]", L"-main", L"123"},
      {L"Pellar -main[123] -account[7001]", L"-key", L""},
      {L"Pellar -main[123] -account[7001] -key", L"-key", L""},
      {L"Pellar -main[123] -key[] -account[7001]", L"-key", L""},
      {L"Pellar -main[123] -key[k1", L"-key", L""},
      // The '[' right after the switch, up to the first ']' after that; a
      // switch without its own bracket has no value, whatever follows it.
      {L"Pellar -key [k1] -account[7001]", L"-key", L""},
      {L"Pellar -key -account[7001]", L"-key", L""},
      {L"Pellar -main[1] -key -account[x]", L"-key", L""},
      {L"Pellar -key -key[k2]", L"-key", L"k2"},
      {L"Pellar -key[a[b]c]", L"-key", L"a[b"},
      {L"Pellar -account[账号 一]", L"-account", L"账号 一"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << "line " << std::string(c.commandLine, c.commandLine + wcslen(c.commandLine))
                                    << " switch " << std::string(c.name, c.name + wcslen(c.name)));
    EXPECT_EQ(GetSwitchText(c.commandLine, c.name), c.value);
  }
}

PrivateRuntimeFolder g_runtimeFolder;

class StartOptionsTest : public ::testing::Test {
 protected:
  TestWindow m_caller;
};

TEST_F(StartOptionsTest, AcceptsALiveCallerAbove32BitsWithKeyAndAccount) {
  const uintptr_t handle = reinterpret_cast<uintptr_t>(m_caller.Handle());
  ASSERT_GT(handle, uintptr_t{0xFFFFFFFF}) << "window handles carry the process id in their upper half";

  StartOptions options;
  ASSERT_TRUE(ReadStartOptions(L"Pellar -main[" + Decimal(m_caller.Handle()) + L"] -key[k1] -account[7001]", &options));
  EXPECT_EQ(options.caller, m_caller.Handle());
  EXPECT_EQ(options.key, L"k1");
  EXPECT_EQ(options.account, L"7001");
}

TEST_F(StartOptionsTest, RefusesMissingEmptyOrUnsafeValues) {
  const std::wstring main = L"-main[" + Decimal(m_caller.Handle()) + L"]";
  const uintptr_t handle = reinterpret_cast<uintptr_t>(m_caller.Handle());
  const std::wstring lines[] = {
      L"Pellar -key[k1] -account[7001]",
      main + L" -account[7001]",
      main + L" -key[k1]",
      main + L" -key[] -account[7001]",
      main + L" -key[k1] -account[]",
      main + L" -key -account",
      // A switch without its bracketed value is missing, not the next one's.
      main + L" -key -account[7001]",
      main + L" -key[k1] -account -x[7001]",
      L"-main -key[k1] -account[7001] -x[" + Decimal(m_caller.Handle()) + L"]",
      // The account names a folder and log files: one path component only.
      main + L" -key[k1] -account[a/b]",
      main + L" -key[k1] -account[a\\b]",
      main + L" -key[k1] -account[.]",
      main + L" -key[k1] -account[..]",
      main + L" -key[k1] -account[../../etc]",
      main + L" -key[k1] -account[70\n01]",
      main + L" -key[k1] -account[70\x7f" L"01]",
      // Not a window: gone, read as 32 bits, not a number, too large.
      L"-main[" + std::to_wstring(handle + 1000) + L"] -key[k1] -account[7001]",
      L"-main[" + std::to_wstring(handle & 0xFFFFFFFF) + L"] -key[k1] -account[7001]",
      L"-main[0] -key[k1] -account[7001]",
      L"-main[] -key[k1] -account[7001]",
      L"-main[-" + Decimal(m_caller.Handle()) + L"] -key[k1] -account[7001]",
      L"-main[" + Decimal(m_caller.Handle()) + L"x] -key[k1] -account[7001]",
      L"-main[99999999999999999999999] -key[k1] -account[7001]",
  };
  for (const std::wstring &line : lines) {
    SCOPED_TRACE(std::string(line.begin(), line.end()));
    StartOptions options;
    EXPECT_FALSE(ReadStartOptions(line, &options));
  }
}

// Handles everything queued for this process's windows.
void PumpMessages() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
}

// Instance keys name machine-wide mutexes: each test process takes its own,
// so tests running side by side never hand their callers to each other.
std::wstring InstanceKey(const wchar_t *name) { return name + (L"-" + std::to_wstring(getpid())); }

class SingleInstanceTest : public ::testing::Test {
 protected:
  SingleInstanceTest() {
    m_listener.onMessage = [this](UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
      if (message == m_broadcast) m_handOvers.push_back({wParam, reinterpret_cast<HWND>(lParam)});
      return 0;
    };
  }

  TestWindow m_listener;
  TestWindow m_caller;
  const UINT m_broadcast = RegisterWindowMessageW(kBroadcastMessageName);
  std::vector<std::pair<WPARAM, HWND>> m_handOvers;
};

TEST_F(SingleInstanceTest, SecondStartOfAKeyHandsItsCallerOverAndEnds) {
  HANDLE first = ClaimInstance(InstanceKey(L"k1"), m_caller.Handle());
  ASSERT_NE(first, nullptr);
  PumpMessages();
  EXPECT_TRUE(m_handOvers.empty());

  TestWindow secondCaller;
  EXPECT_EQ(ClaimInstance(InstanceKey(L"k1"), secondCaller.Handle()), nullptr);
  PumpMessages();
  ASSERT_EQ(m_handOvers.size(), 1u);
  EXPECT_EQ(m_handOvers[0].first, static_cast<WPARAM>(BridgeCommand::HandOver));
  EXPECT_EQ(m_handOvers[0].second, secondCaller.Handle());

  // Another key is an instance of its own.
  HANDLE other = ClaimInstance(InstanceKey(L"k2"), m_caller.Handle());
  EXPECT_NE(other, nullptr);

  // The key is free again once its instance has closed the mutex.
  CloseHandle(first);
  HANDLE again = ClaimInstance(InstanceKey(L"k1"), m_caller.Handle());
  EXPECT_NE(again, nullptr);
  PumpMessages();
  EXPECT_EQ(m_handOvers.size(), 1u);
  CloseHandle(again);
  CloseHandle(other);
}

// A key too long to name a mutex: no mutex can be made, so the start ends
// with one ERROR line.
TEST_F(SingleInstanceTest, KeyThatCannotNameAMutexEndsTheStart) {
  LogCapture log;
  EXPECT_EQ(ClaimInstance(std::wstring(300, L'k'), m_caller.Handle()), nullptr);
  EXPECT_EQ(log.CountErrors("cannot create the instance mutex"), 1);
  PumpMessages();
  EXPECT_TRUE(m_handOvers.empty());
}

// An account database that cannot be had is named where it is looked for:
// an ERROR line of the log, and the follower log the account window shows.
TEST(AccountDatabaseAtStartTest, AFailureIsNamedInTheLogAndInTheFollowerLog) {
  ScratchFolder folder("pellar-start-db");
  std::ofstream(folder.File("User")) << "not a folder";
  OverrideProgramFilePath(folder.WidePath() + L"Pellar");
  LogCapture log;
  const bool opened = OpenAccountDatabase(L"7001");
  OverrideProgramFilePath(L"");
  EXPECT_FALSE(opened);
  const std::wstring line = L"多账号程序初始化数据库失败: 无法创建文件夹(Not a directory): " + folder.WidePath() + L"User/7001/";
  EXPECT_EQ(log.CountErrors(WideToAnsi(line)), 1);
  const CFollowerLog::Lines lines = FollowerLog().GetLines();
  ASSERT_FALSE(lines.empty());
  const std::wstring shown(lines.back().second.c_str());
  EXPECT_EQ(shown, line);
}

std::string ReadFile(const std::filesystem::path &path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The log is set up once per process: in a forked process of its own.
TEST(ProgramLogDeathTest, WritesUnbufferedFilesNamedAfterTheAccountIntoLog) {
  GTEST_FLAG_SET(death_test_style, "fast");
  ScratchFolder folder("pellar-log");
  EXPECT_EXIT(
      {
        StartProgramLog(folder.WidePath(), L"7001");
        LOG(INFO) << "after the start line";
        std::_Exit(FLAGS_max_log_size == 30 && FLAGS_stop_logging_if_full_disk ? 0 : 1);  // nothing flushed at exit
      },
      testing::ExitedWithCode(0), "");

  std::vector<std::filesystem::path> files;
  for (const auto &entry : std::filesystem::directory_iterator(folder.File("Log")))
    if (!entry.is_symlink()) files.push_back(entry.path());  // glog links "maccount.INFO" to the file
  ASSERT_EQ(files.size(), 1u) << "one INFO file, no warning written";
  const std::string name = files[0].filename().string();
  EXPECT_EQ(name.rfind("maccount.", 0), 0u) << name;
  EXPECT_NE(name.find(".INFO."), std::string::npos) << name;
  EXPECT_EQ(name.substr(name.size() - 5), "7001_") << name;
  const std::string text = ReadFile(files[0]);
  EXPECT_NE(text.find(WideToAnsi(L"多账号程序启动 初始关联账号:7001")), std::string::npos) << text;
  EXPECT_NE(text.find("after the start line"), std::string::npos) << text;
  // The follower accounts and their orders: the owner's alone.
  struct stat info {};
  ASSERT_EQ(stat(folder.File("Log").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  ASSERT_EQ(stat(files[0].c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

}  // namespace
