// The Pellar program as its caller sees it: started by a caller window of
// this test process, each instance in a program folder of its own, its
// followers on CTP-protocol test fronts.
#include <signal.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "BridgeProtocol.h"
#include "QXDatabase.h"
#include "Utils/ProgramPath.h"
#include "Window/MAccounts/FollowOrderRecord.h"
#include "maccounts/follow_front.h"
#include "peers/PellarCaller.h"
#include "support/private_runtime_folder.h"
#include "support/scratch_folder.h"

namespace {

PrivateRuntimeFolder g_runtimeFolder;

// Bounds, not sleeps: a start under a loaded machine can take seconds.
constexpr DWORD kWaitMs = 30000;
// How long a message that must change nothing is given to arrive.
constexpr DWORD kQuietMs = 300;

WPARAM Code(BridgeCommand command) { return static_cast<WPARAM>(command); }

std::string ReadText(const std::filesystem::path &path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class PellarProgramTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { SetUpFollowTestProcess(); }

  PellarProgramTest() {
    std::filesystem::copy_file(PELLAR_PROGRAM, m_program);
    for (auto &front : m_fronts) front->AddTwoMarkets();
  }
  ~PellarProgramTest() override { OverrideProgramFilePath(L""); }

  // Stores follower accounts in the program folder's User/7001/data.db, one
  // per front.
  void StoreFollowers() {
    OverrideProgramFilePath(m_folder.WidePath() + L"Pellar");
    CQXDatabase &db = *CQXDatabase::GetInstance();
    ASSERT_TRUE(db.Open(L"7001"));
    for (size_t i = 0; i < m_fronts.size(); ++i) {
      CAccountRecord account;
      account.m_address = L"127.0.0.1";
      account.m_port = m_fronts[i]->Port();
      account.m_account = L"F" + std::to_wstring(i + 1);
      account.m_password = L"secret-" + std::to_wstring(i + 1);
      account.m_nickname = L"跟单";
      ASSERT_GT(db.InsertAccount(account), 0);
    }
  }

  pid_t Start(peers::PellarCaller &caller, const std::wstring &key = L"k1") {
    return caller.Start(m_program, caller.CommandLine(key, L"7001"));
  }

  std::vector<std::filesystem::path> LogFiles() const {
    std::vector<std::filesystem::path> files;
    std::error_code ignored;
    for (const auto &entry : std::filesystem::directory_iterator(m_folder.File("Log"), ignored))
      if (!entry.is_symlink()) files.push_back(entry.path());
    return files;
  }

  std::vector<echoStruct::CThostFtdcInputOrderField> Orders(size_t front) const {
    std::vector<echoStruct::CThostFtdcInputOrderField> orders;
    for (const auto &request : m_fronts[front]->Requests(kCtpReqOrderInsert))
      orders.push_back(FollowFront::Body<echoStruct::CThostFtdcInputOrderField>(request));
    return orders;
  }

  static std::vector<unsigned char> Record(int side, int quantity) {
    std::vector<unsigned char> bytes(kFollowOrderRecordSize);
    EncodeFollowOrderRecord(MakeFollowOrderRecord(L"SHFE", L"rb", L"2305", 'F', '2', side, 3500, quantity, 'O'),
                            bytes.data());
    return bytes;
  }

  ScratchFolder m_folder{"pellar-program"};
  const std::string m_program = m_folder.File("Pellar");
  std::vector<std::unique_ptr<FollowFront>> m_fronts = [] {
    std::vector<std::unique_ptr<FollowFront>> made;
    for (int i = 0; i < 2; ++i) made.push_back(std::make_unique<FollowFront>());
    return made;
  }();
};

TEST_F(PellarProgramTest, BadStartsEndAtOnceWithoutAWindow) {
  peers::PellarCaller caller;
  peers::PellarCaller gone;
  const uintptr_t goneHandle = reinterpret_cast<uintptr_t>(gone.Window());
  gone.DestroyWindow();
  const uintptr_t handle = reinterpret_cast<uintptr_t>(caller.Window());
  const std::wstring main = L"-main[" + std::to_wstring(handle) + L"]";
  const std::wstring lines[] = {
      L"-key[k1] -account[7001]",
      main + L" -account[7001]",
      main + L" -key[] -account[7001]",
      main + L" -key[k1] -account[]",
      main + L" -key[k1] -account",
      main + L" -key[k1] -account[..]",
      L"-main[" + std::to_wstring(handle & 0xFFFFFFFF) + L"] -key[k1] -account[7001]",
      L"-main[" + std::to_wstring(goneHandle) + L"] -key[k1] -account[7001]",
  };
  for (const std::wstring &line : lines) {
    SCOPED_TRACE(std::string(line.begin(), line.end()));
    const pid_t pid = caller.Start(m_program, line);
    ASSERT_GT(pid, 0);
    EXPECT_EQ(caller.WaitExit(pid, kWaitMs), 0);
  }
  EXPECT_TRUE(caller.Received().empty());
  EXPECT_TRUE(LogFiles().empty()) << "no start got as far as its log";
}

// A valid start greets the caller with the bridge window's whole 64-bit
// handle, signs every stored account in and logs the start; the caller's
// commands then reach the followers, and Exit ends Pellar with the loop's 0.
TEST_F(PellarProgramTest, ServesItsCallerFromGreetingToExit) {
  ASSERT_NO_FATAL_FAILURE(StoreFollowers());
  peers::PellarCaller caller;
  const pid_t pid = Start(caller);
  ASSERT_GT(pid, 0);
  const HWND bridge = caller.WaitHello(kWaitMs);
  ASSERT_NE(bridge, nullptr);
  ASSERT_EQ(caller.Received().size(), 1u);
  const auto &hello = caller.Received()[0];
  EXPECT_EQ(hello.code, Code(BridgeCommand::Hello));
  EXPECT_GT(hello.dwData, ULONG_PTR{0xFFFFFFFF});
  EXPECT_EQ(hello.cbData, 0u);
  EXPECT_FALSE(hello.hasData);
  EXPECT_EQ(hello.sender, static_cast<DWORD>(pid));
  DWORD owner = 0;
  GetWindowThreadProcessId(bridge, &owner);
  EXPECT_EQ(owner, static_cast<DWORD>(pid));
  for (auto &front : m_fronts) ASSERT_TRUE(front->WaitRequests(kCtpReqQryInstrument, 1));

  // Switched on, every follower places each order once, in the order sent;
  // a short record, a null lParam and an unknown code change nothing.
  const auto first = Record('B', 1), second = Record('S', 2);
  EXPECT_EQ(caller.Send(bridge, Code(BridgeCommand::SetFollow), nullptr, 0, 1), 0);
  EXPECT_EQ(caller.Send(bridge, Code(BridgeCommand::FollowOrder), first.data(), kFollowOrderRecordSize - 1), 0);
  EXPECT_EQ(caller.Send(bridge, Code(BridgeCommand::FollowOrder), first.data(), kFollowOrderRecordSize), 0);
  EXPECT_EQ(caller.Send(bridge, Code(BridgeCommand::FollowOrder), second.data(), kFollowOrderRecordSize), 0);
  EXPECT_EQ(caller.SendWithoutData(bridge, Code(BridgeCommand::FollowOrder)), 1);
  EXPECT_EQ(caller.Send(bridge, 42, nullptr, 0), 0);
  for (size_t i = 0; i < m_fronts.size(); ++i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(m_fronts[i]->WaitRequests(kCtpReqOrderInsert, 2));
    const auto orders = Orders(i);
    ASSERT_EQ(orders.size(), 2u);
    EXPECT_EQ(orders[0].direction(), '0');
    EXPECT_EQ(orders[0].volumetotaloriginal(), 1);
    EXPECT_EQ(orders[1].direction(), '1');
    EXPECT_EQ(orders[1].volumetotaloriginal(), 2);
  }

  EXPECT_EQ(caller.Send(bridge, Code(BridgeCommand::Exit), nullptr, 0), 0);
  EXPECT_EQ(caller.WaitExit(pid, kWaitMs), 0);

  const auto files = LogFiles();
  ASSERT_FALSE(files.empty());
  std::string log;
  for (const auto &file : files) {
    EXPECT_NE(file.filename().string().find("7001_"), std::string::npos) << file;
    log += ReadText(file);
  }
  EXPECT_NE(log.find("多账号程序启动 初始关联账号:7001"), std::string::npos) << log;
  EXPECT_EQ(log.find("secret-"), std::string::npos) << "no log line holds a follower's password";
}

TEST_F(PellarProgramTest, DatabaseThatCannotOpenIsLoggedAndPellarRuns) {
  std::ofstream(m_folder.File("User")) << "not a folder";
  peers::PellarCaller caller;
  const pid_t pid = Start(caller);
  const HWND bridge = caller.WaitHello(kWaitMs);
  ASSERT_NE(bridge, nullptr);
  caller.Send(bridge, Code(BridgeCommand::Exit), nullptr, 0);
  EXPECT_EQ(caller.WaitExit(pid, kWaitMs), 0);
  std::string log;
  for (const auto &file : LogFiles()) log += ReadText(file);
  EXPECT_NE(log.find("多账号程序初始化数据库失败"), std::string::npos) << log;
}

// One instance per key: a second start hands its caller over, which the
// running instance takes only once its own caller window is gone.
TEST_F(PellarProgramTest, SecondStartHandsItsCallerOverOnceTheFirstCallerIsGone) {
  peers::PellarCaller first;
  const pid_t running = Start(first);
  const HWND bridge = first.WaitHello(kWaitMs);
  ASSERT_NE(bridge, nullptr);

  peers::PellarCaller second;
  EXPECT_EQ(second.WaitExit(Start(second), kWaitMs), 0);
  second.PumpUntil([] { return false; }, kQuietMs);
  EXPECT_TRUE(second.Received().empty()) << "the first caller still lives";

  // Another key is an instance of its own.
  peers::PellarCaller other;
  const pid_t otherPid = Start(other, L"k2");
  const HWND otherBridge = other.WaitHello(kWaitMs);
  ASSERT_NE(otherBridge, nullptr);
  EXPECT_NE(otherBridge, bridge);

  first.DestroyWindow();
  peers::PellarCaller third;
  EXPECT_EQ(third.WaitExit(Start(third), kWaitMs), 0);
  EXPECT_EQ(third.WaitHello(kWaitMs), bridge);
  EXPECT_EQ(third.Send(bridge, Code(BridgeCommand::Exit), nullptr, 0), 0);
  EXPECT_EQ(third.WaitExit(running, kWaitMs), 0);

  other.Send(otherBridge, Code(BridgeCommand::Exit), nullptr, 0);
  EXPECT_EQ(other.WaitExit(otherPid, kWaitMs), 0);
}

TEST_F(PellarProgramTest, HandOverExitEndsPellarOnlyOnceTheCallerIsGone) {
  peers::PellarCaller caller;
  const pid_t pid = Start(caller);
  const HWND bridge = caller.WaitHello(kWaitMs);
  ASSERT_NE(bridge, nullptr);

  caller.PostBroadcast(Code(BridgeCommand::Exit), 0);
  EXPECT_EQ(caller.WaitExit(pid, kQuietMs), -1);
  EXPECT_TRUE(IsWindow(bridge));

  caller.DestroyWindow();
  caller.PostBroadcast(Code(BridgeCommand::Exit), 0);
  EXPECT_EQ(caller.WaitExit(pid, kWaitMs), 0);
}

TEST_F(PellarProgramTest, KilledInstanceFreesItsKey) {
  peers::PellarCaller caller;
  const pid_t pid = Start(caller);
  ASSERT_NE(caller.WaitHello(kWaitMs), nullptr);
  kill(pid, SIGKILL);
  EXPECT_EQ(caller.WaitExit(pid, kWaitMs), 128 + SIGKILL);

  const pid_t again = Start(caller);
  const HWND bridge = caller.WaitHello(kWaitMs);
  ASSERT_NE(bridge, nullptr);
  caller.Send(bridge, Code(BridgeCommand::Exit), nullptr, 0);
  EXPECT_EQ(caller.WaitExit(again, kWaitMs), 0);
}

}  // namespace
