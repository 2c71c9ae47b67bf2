// The Pellar program as its caller sees it: started by caller windows of
// this test process, each instance in a program folder of its own, its
// followers on CTP-protocol test fronts.
#include <signal.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <functional>
#include <future>
#include <map>
#include <string>
#include <thread>

#include "Utils/Encoding.h"
#include "peers/RelayPeer.h"
#include "program_fixture.h"
#include "simbroker/start_broker.h"
#include "support/private_runtime_folder.h"
#include "support/time_scale.h"
#include "zeltradeapi/trader_fixture.h"

namespace {

PrivateRuntimeFolder g_runtimeFolder;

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
      main + L" -key -account[7001]",
      main + L" -key[k1] -account[..]",
      L"-main[" + std::to_wstring(handle & 0xFFFFFFFF) + L"] -key[k1] -account[7001]",
      L"-main[" + std::to_wstring(goneHandle) + L"] -key[k1] -account[7001]",
  };
  // Each says why on standard error, so that a caller can tell why no
  // Hello came.
  const std::string errors = m_folder.File("stderr.txt");
  for (const std::wstring &line : lines) {
    SCOPED_TRACE(std::string(line.begin(), line.end()));
    const pid_t pid = caller.Start(m_program, line, {}, errors);
    ASSERT_GT(pid, 0);
    EXPECT_EQ(caller.WaitExit(pid, kWaitMs), 0);
    EXPECT_NE(ReadText(errors).find("bad command line: -"), std::string::npos) << ReadText(errors);
  }
  EXPECT_TRUE(caller.Received().empty());
  EXPECT_TRUE(LogFiles().empty()) << "no start got as far as its log";
}

// A valid start greets the caller with the bridge window's whole 64-bit
// handle, signs every stored account in and logs the start; the caller's
// commands then reach the followers, and Exit ends Pellar with the loop's 0.
TEST_F(PellarProgramTest, ServesItsCallerFromGreetingToExit) {
  peers::PellarCaller caller;
  pid_t pid = 0;
  HWND bridge = nullptr;
  ASSERT_NO_FATAL_FAILURE(StartWithFollowers(caller, &pid, &bridge));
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

  // Switched on, every follower places each order once, in the order sent.
  // Between the two, records no front can take (a side other than 'B' or
  // 'S', one byte short or long for each follow command), a null lParam and
  // an unknown code change nothing: anything they sent would reach the
  // fronts before the second order.
  const auto first = Record('B', 1), second = Record('S', 2), unknownSide = Record('X', 5);
  EXPECT_EQ(caller.Send(bridge, Code(BridgeCommand::SetFollow), nullptr, 0, 1), 0);
  EXPECT_EQ(caller.Send(bridge, Code(BridgeCommand::FollowOrder), first.data(), kFollowOrderRecordSize), 0);
  EXPECT_EQ(caller.Send(bridge, Code(BridgeCommand::FollowOrder), unknownSide.data(), kFollowOrderRecordSize), 0);
  for (BridgeCommand command : {BridgeCommand::FollowOrder, BridgeCommand::FollowReverse, BridgeCommand::FollowCancel}) {
    for (DWORD size : {kFollowOrderRecordSize - 1, kFollowOrderRecordSize + 1}) {
      SCOPED_TRACE(testing::Message() << "code " << Code(command) << ", " << size << " bytes");
      EXPECT_EQ(caller.Send(bridge, Code(command), first.data(), size), 0);
    }
  }
  EXPECT_EQ(caller.SendWithoutData(bridge, Code(BridgeCommand::FollowOrder)), 1);
  EXPECT_EQ(caller.Send(bridge, 42, nullptr, 0), 0);
  EXPECT_EQ(caller.Send(bridge, Code(BridgeCommand::FollowOrder), second.data(), kFollowOrderRecordSize), 0);
  ExpectOrders({{'0', 1}, {'1', 2}});
  for (auto &front : m_fronts) EXPECT_TRUE(front->Requests(kCtpReqQryOrder).empty()) << "no cancel was taken";

  EXPECT_EQ(caller.Send(bridge, Code(BridgeCommand::Exit), nullptr, 0), 0);
  EXPECT_EQ(caller.WaitExit(pid, kWaitMs), 0);

  const auto files = LogFiles();
  ASSERT_FALSE(files.empty());
  std::string log;
  for (const auto &file : files) {
    EXPECT_NE(file.filename().string().find("7001_"), std::string::npos) << file;
    log += ReadText(file);
  }
  // One encoding in the file, the system code page of the followers' lines.
  EXPECT_NE(log.find(WideToAnsi(L"多账号程序启动 初始关联账号:7001")), std::string::npos) << log;
  EXPECT_NE(log.find("F1" + WideToAnsi(L":登陆成功")), std::string::npos) << log;
  EXPECT_EQ(log.find(WideToUtf8(L"多账号程序启动")), std::string::npos) << "a line in UTF-8";
  EXPECT_EQ(log.find("secret-"), std::string::npos) << "no log line holds a follower's password";
}

// The options are read from the arguments alone: installed in a folder
// whose name holds a switch ("trade-accounts" holds "-account"), Pellar
// still opens the database of its "-account" value and logs under that name.
TEST_F(PellarProgramTest, ReadsItsOptionsFromItsArgumentsNotFromItsPath) {
  InstallInto("trade-accounts");
  peers::PellarCaller caller;
  pid_t pid = 0;
  HWND bridge = nullptr;
  ASSERT_NO_FATAL_FAILURE(StartWithFollowers(caller, &pid, &bridge));
  caller.Send(bridge, Code(BridgeCommand::Exit), nullptr, 0);
  EXPECT_EQ(caller.WaitExit(pid, kWaitMs), 0);

  const auto files = LogFiles();
  ASSERT_FALSE(files.empty());
  for (const auto &file : files) EXPECT_NE(file.filename().string().find("7001_"), std::string::npos) << file;
}

// Installation.json beside the program, read as Norvik reads it, gives the
// CTP authentication code every follower authenticates with; the code is
// never logged.
TEST_F(PellarProgramTest, FollowersAuthenticateWithTheInstallationsCode) {
  std::ofstream(m_programFolder + "Installation.json") << R"({"CtpAuthCode": "0123456789ABCDEF"})";
  peers::PellarCaller caller;
  pid_t pid = 0;
  HWND bridge = nullptr;
  ASSERT_NO_FATAL_FAILURE(StartWithFollowers(caller, &pid, &bridge));
  for (size_t i = 0; i < m_fronts.size(); ++i) {
    const auto requests = m_fronts[i]->Requests(kCtpReqAuthenticate);
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(FollowFront::Body<echoStruct::CThostFtdcReqAuthenticateField>(requests[0]).authcode(), "0123456789ABCDEF")
        << "front " << i;
  }
  caller.Send(bridge, Code(BridgeCommand::Exit), nullptr, 0);
  EXPECT_EQ(caller.WaitExit(pid, kWaitMs), 0);
  EXPECT_EQ(LogText().find("0123456789ABCDEF"), std::string::npos);
}

// A settings file with a fault ends Pellar before it greets its caller or
// signs a follower in with settings that are not the installation's, and
// the log says which key is wrong.
TEST_F(PellarProgramTest, AnInstallationFileWithAFaultEndsPellarAndIsLogged) {
  std::ofstream(m_programFolder + "Installation.json") << R"({"CtpAuthCode": "not a code"})";
  ASSERT_NO_FATAL_FAILURE(StoreFollowers());
  peers::PellarCaller caller;
  EXPECT_EQ(caller.WaitExit(Start(caller), kWaitMs), 0);
  EXPECT_TRUE(caller.Received().empty()) << "no Hello";
  for (auto &front : m_fronts) EXPECT_EQ(front->peer().Accepted(), 0u);
  EXPECT_NE(LogText().find(WideToAnsi(L"安装设置文件 Installation.json 无法使用：\"CtpAuthCode\" 应为16位大写十六进制字符")),
            std::string::npos)
      << LogText();
}

TEST_F(PellarProgramTest, ReverseAndCancelReachTheFollowers) {
  peers::PellarCaller caller;
  pid_t pid = 0;
  HWND bridge = nullptr;
  ASSERT_NO_FATAL_FAILURE(StartWithFollowers(caller, &pid, &bridge));

  const auto reverse = Bytes(MakeFollowReverseRecord(L"SHFE", L"rb", L"2305", 'F', 'S', 4));
  const auto cancel = Record('B', 1);
  caller.Send(bridge, Code(BridgeCommand::SetFollow), nullptr, 0, 1);
  EXPECT_EQ(caller.Send(bridge, Code(BridgeCommand::FollowReverse), reverse.data(), kFollowOrderRecordSize), 0);
  EXPECT_EQ(caller.Send(bridge, Code(BridgeCommand::FollowCancel), cancel.data(), kFollowOrderRecordSize), 0);
  // The reverse opens the new side (no position to close); the cancel
  // looks the order up first.
  for (auto &front : m_fronts) ASSERT_TRUE(front->WaitRequests(kCtpReqQryOrder, 1));
  ExpectOrders({{'0', 4}});

  // Exit needs no caller window, only the caller's process.
  caller.DestroyWindow();
  EXPECT_EQ(caller.Send(bridge, Code(BridgeCommand::Exit), nullptr, 0), 0);
  EXPECT_EQ(caller.WaitExit(pid, kWaitMs), 0);
  EXPECT_EQ(Occurrences(LogText(), WideToAnsi(L"收到撤单请求")), 1);
}

// Fronts that answer an accepted order or cancel only with its order push:
// Exit finds the follow work answered, ends without waiting for answers
// that never come, and logs none as missing.
TEST_F(PellarProgramTest, ExitFindsWorkAnsweredByPushesAloneSettled) {
  peers::PellarCaller caller;
  pid_t pid = 0;
  HWND bridge = nullptr;
  ASSERT_NO_FATAL_FAILURE(StartWithFollowers(caller, &pid, &bridge));
  const auto order = Record('B', 1);
  caller.Send(bridge, Code(BridgeCommand::SetFollow), nullptr, 0, 1);
  EXPECT_EQ(caller.Send(bridge, Code(BridgeCommand::FollowOrder), order.data(), kFollowOrderRecordSize), 0);
  EXPECT_EQ(caller.Send(bridge, Code(BridgeCommand::FollowCancel), order.data(), kFollowOrderRecordSize), 0);

  for (auto &front : m_fronts) {
    // The order, accepted and queued, as the session that placed it hears it.
    ASSERT_TRUE(front->WaitRequests(kCtpReqOrderInsert, 1));
    const auto placed = FollowFront::Body<echoStruct::CThostFtdcInputOrderField>(
        front->Requests(kCtpReqOrderInsert)[0]);
    echoStruct::CThostFtdcOrderField pushed;
    pushed.set_instrumentid(placed.instrumentid());
    pushed.set_orderref(placed.orderref());
    pushed.set_orderpricetype(placed.orderpricetype());
    pushed.set_direction(placed.direction());
    pushed.set_comboffsetflag(placed.comboffsetflag());
    pushed.set_volumetotaloriginal(placed.volumetotaloriginal());
    pushed.set_limitprice(placed.limitprice());
    pushed.set_ordersysid("W1");
    pushed.set_orderstatus('3');
    front->Send(kCtpRtnOrder, 0, pushed);
    // The cancel finds it, and hears it cancelled.
    ASSERT_TRUE(front->WaitRequests(kCtpReqQryOrder, 1));
    front->Send(kCtpRspQryOrderLast, front->Requests(kCtpReqQryOrder)[0].header.requestId, pushed);
    ASSERT_TRUE(front->WaitRequests(kCtpReqOrderAction, 1));
    pushed.set_orderstatus('5');
    front->Send(kCtpRtnOrder, 0, pushed);
  }

  EXPECT_EQ(caller.Send(bridge, Code(BridgeCommand::Exit), nullptr, 0), 0);
  EXPECT_EQ(caller.WaitExit(pid, kWaitMs), 0);
  const std::string log = LogText();
  EXPECT_EQ(log.find(WideToAnsi(L"未回报")), std::string::npos) << log;
  EXPECT_EQ(log.find(WideToAnsi(L"未完成")), std::string::npos) << log;
}

// The commands take effect in the order they came, the switch among them,
// and the follow work runs after the caller's send has returned. A caller
// handling Pellar's Hello after a hand-over sends while Pellar itself still
// waits: its commands are answered at once, and the switch it turns off
// last does not overtake the two orders it sent while it was on.
TEST_F(PellarProgramTest, CommandsTakeEffectInTheOrderTheyCame) {
  peers::PellarCaller first;
  pid_t pid = 0;
  HWND bridge = nullptr;
  ASSERT_NO_FATAL_FAILURE(StartWithFollowers(first, &pid, &bridge));
  first.DestroyWindow();

  peers::PellarCaller next;
  const auto buy = Record('B', 1), sell = Record('S', 2);
  std::vector<LRESULT> answers;
  next.OnCopyData([&](const peers::PellarCaller::CopyData &hello) {
    if (hello.code != Code(BridgeCommand::Hello)) return;
    const HWND from = reinterpret_cast<HWND>(hello.dwData);
    answers.push_back(next.Send(from, Code(BridgeCommand::SetFollow), nullptr, 0, 1));
    answers.push_back(next.Send(from, Code(BridgeCommand::FollowOrder), buy.data(), kFollowOrderRecordSize));
    answers.push_back(next.Send(from, Code(BridgeCommand::FollowOrder), sell.data(), kFollowOrderRecordSize));
    answers.push_back(next.Send(from, Code(BridgeCommand::SetFollow), nullptr, 0, 0));
  });
  EXPECT_EQ(next.WaitExit(Start(next), kWaitMs), 0);
  ASSERT_EQ(next.WaitHello(kWaitMs), bridge);
  EXPECT_EQ(answers, (std::vector<LRESULT>{0, 0, 0, 0}));
  ExpectOrders({{'0', 1}, {'1', 2}});

  // Off now: a further order reaches no one, and the one after the switch
  // is turned on again is the next each front sees.
  next.OnCopyData(nullptr);
  next.Send(bridge, Code(BridgeCommand::FollowOrder), buy.data(), kFollowOrderRecordSize);
  next.Send(bridge, Code(BridgeCommand::SetFollow), nullptr, 0, 1);
  const auto third = Record('B', 3);
  next.Send(bridge, Code(BridgeCommand::FollowOrder), third.data(), kFollowOrderRecordSize);
  ExpectOrders({{'0', 1}, {'1', 2}, {'0', 3}});
  next.Send(bridge, Code(BridgeCommand::Exit), nullptr, 0);
  EXPECT_EQ(next.WaitExit(pid, kWaitMs), 0);
}

// A caller's send to a Pellar whose whole process is stopped (SIGSTOP)
// returns at the send limit with ERROR_TIMEOUT, and the order it carried is
// never placed: not when Pellar is continued, nor later.
TEST_F(PellarProgramTest, ASendToAStoppedPellarTimesOutAndIsNeverFollowedAfter) {
  peers::PellarCaller caller;
  pid_t pid = 0;
  HWND bridge = nullptr;
  ASSERT_NO_FATAL_FAILURE(StartWithFollowers(caller, &pid, &bridge));
  EXPECT_EQ(caller.Send(bridge, Code(BridgeCommand::SetFollow), nullptr, 0, 1), 0);

  // The caller's limit is 10 s times its time scale: 1 s here.
  ScopedTimeScale fast(win32::SetTimeScale, 0.1);
  ASSERT_EQ(kill(pid, SIGSTOP), 0);
  // Whatever the send does, Pellar is continued in the end.
  std::promise<void> sent;
  std::thread resume([pid, done = sent.get_future()] {
    done.wait_for(std::chrono::seconds(20));
    kill(pid, SIGCONT);
  });
  const auto stopped = Record('B', 7);
  const auto start = std::chrono::steady_clock::now();
  SetLastError(ERROR_SUCCESS);
  const LRESULT answer = caller.Send(bridge, Code(BridgeCommand::FollowOrder), stopped.data(), kFollowOrderRecordSize);
  const DWORD error = GetLastError();
  const auto took = std::chrono::steady_clock::now() - start;
  sent.set_value();
  resume.join();
  EXPECT_EQ(answer, 0);
  EXPECT_EQ(error, static_cast<DWORD>(ERROR_TIMEOUT));
  EXPECT_LT(took, std::chrono::seconds(5)) << "the send waited for the stopped Pellar";

  // Continued, Pellar serves again; the next order is the first any
  // follower places.
  const auto after = Record('S', 2);
  SetLastError(ERROR_SUCCESS);
  EXPECT_EQ(caller.Send(bridge, Code(BridgeCommand::FollowOrder), after.data(), kFollowOrderRecordSize), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
  ExpectOrders({{'1', 2}});
  caller.Send(bridge, Code(BridgeCommand::Exit), nullptr, 0);
  EXPECT_EQ(caller.WaitExit(pid, kWaitMs), 0);
  for (size_t i = 0; i < m_fronts.size(); ++i) EXPECT_EQ(Orders(i).size(), 1u) << "front " << i;
}

// Once Exit has begun, Pellar takes no further command: while it still waits
// for a cancel's order query, a follow order is refused as sent to no window
// (ERROR_INVALID_WINDOW_HANDLE), never answered as accepted and dropped.
TEST_F(PellarProgramTest, AFollowCommandAfterExitIsRefusedAsSentToNoWindow) {
  peers::PellarCaller caller;
  pid_t pid = 0;
  HWND bridge = nullptr;
  ASSERT_NO_FATAL_FAILURE(StartWithFollowers(caller, &pid, &bridge));
  const auto order = Record('B', 1);
  caller.Send(bridge, Code(BridgeCommand::SetFollow), nullptr, 0, 1);
  caller.Send(bridge, Code(BridgeCommand::FollowCancel), order.data(), kFollowOrderRecordSize);
  // The fronts never answer the query: Pellar's end waits for it.
  for (auto &front : m_fronts) ASSERT_TRUE(front->WaitRequests(kCtpReqQryOrder, 1));
  EXPECT_EQ(caller.Send(bridge, Code(BridgeCommand::Exit), nullptr, 0), 0);

  SetLastError(ERROR_SUCCESS);
  EXPECT_EQ(caller.Send(bridge, Code(BridgeCommand::FollowOrder), order.data(), kFollowOrderRecordSize), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
  EXPECT_EQ(caller.WaitExit(pid, 0), -1) << "Pellar had ended: the refusal came from no process at all";
  EXPECT_EQ(caller.WaitExit(pid, kWaitMs), 0);
  for (size_t i = 0; i < m_fronts.size(); ++i) EXPECT_TRUE(Orders(i).empty()) << "front " << i;
}

// Shutdown releases each part before what it depends on: the follower
// windows, made by the show commands and registered with the notify centre,
// go with the bridge window before the centre does, and the instance key is
// held to the end, then free.
TEST_F(PellarProgramTest, ExitAfterTheFollowerWindowsWereShownEndsCleanlyAndFreesTheKey) {
  peers::PellarCaller caller;
  pid_t pid = 0;
  HWND bridge = nullptr;
  ASSERT_NO_FATAL_FAILURE(StartWithFollowers(caller, &pid, &bridge));

  const auto order = Record('B', 1);
  EXPECT_EQ(caller.Send(bridge, Code(BridgeCommand::SetFollow), nullptr, 0, 1), 0);
  EXPECT_EQ(caller.Send(bridge, Code(BridgeCommand::ShowAccounts), nullptr, 0), 0);
  EXPECT_EQ(caller.Send(bridge, Code(BridgeCommand::ShowAccounts), nullptr, 0), 0);
  EXPECT_EQ(caller.Send(bridge, Code(BridgeCommand::ShowOrders), nullptr, 0), 0);
  // Posted after the show requests: once its order arrives, both windows
  // have been made and shown.
  caller.Send(bridge, Code(BridgeCommand::FollowOrder), order.data(), kFollowOrderRecordSize);
  ASSERT_NO_FATAL_FAILURE(ExpectOrders({{'0', 1}}));

  EXPECT_EQ(caller.Send(bridge, Code(BridgeCommand::Exit), nullptr, 0), 0);
  EXPECT_EQ(caller.WaitExit(pid, kWaitMs), 0) << "ended by a signal when a part went before its users";

  const pid_t again = Start(caller);
  const HWND next = caller.WaitHello(kWaitMs);
  ASSERT_NE(next, nullptr) << "the key is free once Pellar has ended";
  EXPECT_NE(next, bridge);
  caller.Send(next, Code(BridgeCommand::Exit), nullptr, 0);
  EXPECT_EQ(caller.WaitExit(again, kWaitMs), 0);
}

// Pellar answers the commands sent to it while it waits for its Hello to be
// taken, so a caller's Exit can arrive before Pellar's start-up is done:
// here the caller sends it from inside its Hello handler (on a busy machine
// a caller's Exit sent just after the Hello comes as early). It ends Pellar
// all the same, without signing any follower in.
TEST_F(PellarProgramTest, ExitWhilePellarStillGreetsItsCallerEndsIt) {
  ASSERT_NO_FATAL_FAILURE(StoreFollowers());
  peers::PellarCaller caller;
  std::vector<LRESULT> answers;
  caller.OnCopyData([&](const peers::PellarCaller::CopyData &hello) {
    if (hello.code != Code(BridgeCommand::Hello)) return;
    answers.push_back(caller.Send(reinterpret_cast<HWND>(hello.dwData), Code(BridgeCommand::Exit), nullptr, 0));
  });
  const pid_t pid = Start(caller);
  EXPECT_EQ(caller.WaitExit(pid, kWaitMs), 0) << "Pellar ran on without its bridge window";
  EXPECT_EQ(answers, std::vector<LRESULT>{0});
  for (auto &front : m_fronts) EXPECT_EQ(front->peer().Accepted(), 0u);
}

// An account database that cannot be had is named in the log files, and
// Pellar runs without it: it greets its caller, and each follow command
// says in the log that it reached no follower.
TEST_F(PellarProgramTest, AnAccountDatabaseThatCannotBeHadIsNamedInTheLogAndPellarRuns) {
  struct Case {
    const char *name;
    std::function<void()> spoil;
    std::wstring fault;  // how the log names it
  };
  const std::wstring folder = Utf8ToWide(m_programFolder);
  const Case cases[] = {
      {"User is a file", [&] { std::ofstream(m_folder.File("User")) << "not a folder"; },
       L"无法创建文件夹(Not a directory): " + folder + L"User/7001/"},
      {"data.db is damaged",
       [&] {
         std::filesystem::remove(m_folder.File("User"));
         std::filesystem::create_directories(m_folder.File("User/7001"));
         std::ofstream(m_folder.File("User/7001/data.db")) << std::string(4096, 'x');
       },
       L"已损坏(file is not a database)，其中的跟单账号无法读取，文件保持原样: " + folder + L"User/7001/data.db"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(m_folder.File("Log"));
    c.spoil();
    peers::PellarCaller caller;
    const pid_t pid = Start(caller);
    const HWND bridge = caller.WaitHello(kWaitMs);
    ASSERT_NE(bridge, nullptr);
    const auto order = Record('B', 1);
    caller.Send(bridge, Code(BridgeCommand::SetFollow), nullptr, 0, 1);
    for (BridgeCommand command : {BridgeCommand::FollowOrder, BridgeCommand::FollowReverse, BridgeCommand::FollowCancel})
      caller.Send(bridge, Code(command), order.data(), kFollowOrderRecordSize);
    caller.Send(bridge, Code(BridgeCommand::Exit), nullptr, 0);
    EXPECT_EQ(caller.WaitExit(pid, kWaitMs), 0);
    const std::string log = LogText();
    EXPECT_EQ(Occurrences(log, WideToAnsi(L"多账号程序初始化数据库失败: " + c.fault)), 1) << log;
    for (const wchar_t *action : {L"跟单下单", L"跟单反手", L"跟单撤单"})
      EXPECT_EQ(Occurrences(log, WideToAnsi(std::wstring(action) + L"未发送 没有已登录的跟单账号")), 1)
          << WideToUtf8(action) << "\n" << log;
  }
}

// Exit while every front pushes without pause: the followers' library
// threads are converting packages when the message loop ends. They must end
// before anything they use goes; left running into static destruction, one
// met the table that converts packages already destroyed and ended Pellar
// with an uncaught std::out_of_range.
TEST_F(PellarProgramTest, ExitWhileTheFrontsPushEndsCleanly) {
  peers::PellarCaller caller;
  pid_t pid = 0;
  HWND bridge = nullptr;
  ASSERT_NO_FATAL_FAILURE(StartWithFollowers(caller, &pid, &bridge));

  echoStruct::CThostFtdcTradeField trade;
  trade.set_instrumentid("rb2305");
  trade.set_volume(1);
  std::string burst;
  for (int i = 0; i < 64; ++i) burst += peers::CtpFrontPeer::Encode(kCtpRtnTrade, 0, trade);
  std::atomic<bool> ended{false};
  std::promise<void> pushing;
  std::thread pusher([&] {
    for (int bursts = 1; !ended.load(); ++bursts) {
      for (auto &front : m_fronts) front->peer().SendRaw(front->peer().Accepted() - 1, burst);
      if (bursts == 4) pushing.set_value();
    }
  });
  pushing.get_future().wait();
  caller.Send(bridge, Code(BridgeCommand::Exit), nullptr, 0);
  EXPECT_EQ(caller.WaitExit(pid, kWaitMs), 0) << "a follower's thread outlived the program";
  ended = true;
  pusher.join();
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
  const pid_t otherPid = Start(other, InstanceKey(L"k2"));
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

// Pellar's followers sim001 and sim002 on the simulated broker's CTP front,
// behind a link that holds every chunk 80 ms each way, as a distant front
// does; a session of each account of the test's own sees what the broker
// holds once Pellar has ended.
class PellarBrokerTest : public PellarProgramTest {
 protected:
  static void SetUpTestSuite() {
    PellarProgramTest::SetUpTestSuite();
    s_state = new ScratchFolder("pellar-broker");
    s_broker = StartBroker(s_state->Path() + "keys", 11, 1);
  }
  static void TearDownTestSuite() {
    delete s_broker;
    delete s_state;
  }
  void SetUp() override {
    ASSERT_NE(s_broker, nullptr);
    const std::string address = s_broker->CtpAddress();
    m_relay = std::make_unique<peers::RelayPeer>(static_cast<uint16_t>(std::stoi(address.substr(address.rfind(':') + 1))));
    m_relay->SetDelay(std::chrono::milliseconds(80));
  }

  // Stores both followers behind the relay, starts Pellar, waits until both
  // are signed in and switches following on.
  void StartFollowing(peers::PellarCaller &caller, pid_t *pid, HWND *bridge) {
    OverrideProgramFilePath(std::wstring(m_program.begin(), m_program.end()));
    CQXDatabase &db = *CQXDatabase::GetInstance();
    ASSERT_TRUE(db.Open(L"7001"));
    for (const wchar_t *account : {L"sim001", L"sim002"}) {
      CAccountRecord record;
      record.m_address = L"127.0.0.1";
      record.m_port = m_relay->Port();
      record.m_account = account;
      record.m_password = L"123456";
      ASSERT_GT(db.InsertAccount(record), 0);
    }
    *pid = Start(caller);
    *bridge = caller.WaitHello(kWaitMs);
    ASSERT_NE(*bridge, nullptr);
    ASSERT_TRUE(caller.PumpUntil(
        [&] {
          const std::string log = LogText();
          return Occurrences(log, WideToAnsi(L":登陆成功")) >= 2;
        },
        kWaitMs));
    EXPECT_EQ(caller.Send(*bridge, Code(BridgeCommand::SetFollow), nullptr, 0, 1), 0);
  }
  // Sends a follow command with `record`.
  static void Follow(peers::PellarCaller &caller, HWND bridge, BridgeCommand command, const CFollowOrderRecord &record) {
    const auto bytes = Bytes(record);
    EXPECT_EQ(caller.Send(bridge, Code(command), bytes.data(), kFollowOrderRecordSize), 0);
  }

  static const simbroker::Contract &AContract() { return s_broker->GetMarket().Contracts().front(); }
  static const simbroker::Commodity &ACommodity() { return s_broker->GetMarket().CommodityOf(AContract()); }
  // An order of one lot of the contract: at market, or a buy at the lowest
  // price the broker takes, which never fills.
  static CFollowOrderRecord OneLot(int side, int effect, bool resting) {
    const simbroker::Commodity &m = ACommodity();
    return MakeFollowOrderRecord(AnsiToWide(m.exchangeNo), AnsiToWide(m.no), AnsiToWide(AContract().no), m.type,
                                 resting ? '2' : '1', side, resting ? m.tickSize : 0, 1, effect);
  }
  static CFollowOrderRecord ReverseOfOneLong() {
    const simbroker::Commodity &m = ACommodity();
    return MakeFollowReverseRecord(AnsiToWide(m.exchangeNo), AnsiToWide(m.no), AnsiToWide(AContract().no), m.type,
                                   'B', 1);
  }

  // Each account as the broker holds it, through a session of its own.
  struct Holding {
    int live = 0;   // working orders
    int longs = 0;  // lots held long
    int shorts = 0;
  };
  static Holding HoldingOf(const char *account) {
    Holding holding;
    RecordingSpi spi;
    CThostFtdcTraderApi *api = CThostFtdcTraderApi::CreateFtdcTraderApi("");
    api->RegisterSpi(&spi);
    api->Init();
    std::string address = s_broker->CtpAddress();
    api->RegisterFront(address.data());
    if (spi.WaitForCount("OnFrontConnected", 1)) {
      CThostFtdcReqAuthenticateField authenticate{};
      std::strcpy(authenticate.BrokerID, "888");
      api->ReqAuthenticate(&authenticate, 1);
      CThostFtdcReqUserLoginField login{};
      std::strcpy(login.BrokerID, "888");
      std::strcpy(login.UserID, account);
      std::strcpy(login.Password, "123456");
      api->ReqUserLogin(&login, 2);
      CThostFtdcQryOrderField orders{};
      api->ReqQryOrder(&orders, 3);
      CThostFtdcQryInvestorPositionField positions{};
      api->ReqQryInvestorPosition(&positions, 4);
      const bool answered = spi.WaitFor([&] {
        int last = 0;
        for (const SpiCall &c : spi.calls()) last += c.last && (c.requestId == 3 || c.requestId == 4);
        return last == 2;
      });
      EXPECT_TRUE(answered) << account;
      for (const SpiCall &c : spi.calls()) {
        if (!c.hasField || (c.hasInfo && c.info.ErrorID != 0)) continue;
        if (c.name == "OnRspQryOrder") {
          CThostFtdcOrderField order{};
          std::memcpy(&order, c.field.data(), std::min(c.field.size(), sizeof order));
          holding.live += order.OrderStatus != '0' && order.OrderStatus != '5';
        } else if (c.name == "OnRspQryInvestorPosition") {
          CThostFtdcInvestorPositionField position{};
          std::memcpy(&position, c.field.data(), std::min(c.field.size(), sizeof position));
          (position.PosiDirection == '2' ? holding.longs : holding.shorts) += position.Position;
        }
      }
    } else {
      ADD_FAILURE() << "no session of " << account;
    }
    api->Release();
    return holding;
  }
  static bool WaitHolding(const char *account, const std::function<bool(const Holding &)> &held) {
    for (int i = 0; i < 100; ++i) {
      if (held(HoldingOf(account))) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
  }

  static ScratchFolder *s_state;
  static simbroker::Broker *s_broker;
  std::unique_ptr<peers::RelayPeer> m_relay;
};

ScratchFolder *PellarBrokerTest::s_state = nullptr;
simbroker::Broker *PellarBrokerTest::s_broker = nullptr;

// A cancel sent just before Exit: Pellar ends only once each follower's
// order query has been answered and the order it found cancelled.
TEST_F(PellarBrokerTest, ACancelJustBeforeExitIsCarriedOutBeforePellarEnds) {
  peers::PellarCaller caller;
  pid_t pid = 0;
  HWND bridge = nullptr;
  ASSERT_NO_FATAL_FAILURE(StartFollowing(caller, &pid, &bridge));
  const CFollowOrderRecord resting = OneLot('B', 'O', true);
  Follow(caller, bridge, BridgeCommand::FollowOrder, resting);
  for (const char *account : {"sim001", "sim002"})
    ASSERT_TRUE(WaitHolding(account, [](const Holding &h) { return h.live == 1; })) << account;

  Follow(caller, bridge, BridgeCommand::FollowCancel, resting);
  EXPECT_EQ(caller.Send(bridge, Code(BridgeCommand::Exit), nullptr, 0), 0);
  EXPECT_EQ(caller.WaitExit(pid, kWaitMs), 0);
  for (const char *account : {"sim001", "sim002"}) EXPECT_EQ(HoldingOf(account).live, 0) << account << " left live";
  EXPECT_EQ(LogText().find(WideToAnsi(L"未完成")), std::string::npos) << LogText();
}

// Five identical resting orders, then five cancels of the same record back
// to back: every cancel's order query is answered before the first cancel
// takes effect, and still each cancel takes an order of its own, so none is
// left working and no cancel is refused.
TEST_F(PellarBrokerTest, FiveCancelsOfFiveIdenticalOrdersLeaveNoneWorking) {
  peers::PellarCaller caller;
  pid_t pid = 0;
  HWND bridge = nullptr;
  ASSERT_NO_FATAL_FAILURE(StartFollowing(caller, &pid, &bridge));
  constexpr int kOrders = 5;
  const char *const kAccounts[] = {"sim001", "sim002"};
  std::map<std::string, int> before;
  for (const char *account : kAccounts) before[account] = HoldingOf(account).live;
  const CFollowOrderRecord resting = OneLot('B', 'O', true);
  for (int i = 0; i < kOrders; ++i) Follow(caller, bridge, BridgeCommand::FollowOrder, resting);
  for (const char *account : kAccounts) {
    ASSERT_TRUE(WaitHolding(account, [&](const Holding &h) { return h.live == before[account] + kOrders; }))
        << account;
  }

  for (int i = 0; i < kOrders; ++i) Follow(caller, bridge, BridgeCommand::FollowCancel, resting);
  for (const char *account : kAccounts) {
    EXPECT_TRUE(WaitHolding(account, [&](const Holding &h) { return h.live == before[account]; }))
        << account << " left " << HoldingOf(account).live - before[account] << " of " << kOrders << " working";
  }
  EXPECT_EQ(caller.Send(bridge, Code(BridgeCommand::Exit), nullptr, 0), 0);
  EXPECT_EQ(caller.WaitExit(pid, kWaitMs), 0);
  const std::string log = LogText();
  EXPECT_EQ(Occurrences(log, WideToAnsi(L"跟单撤单日志 ")), 2 * kOrders) << log;
  EXPECT_EQ(log.find(WideToAnsi(L"报单操作失败")), std::string::npos) << log;
}

// A reverse sent just before Exit: Pellar ends only once each follower's
// close has filled and its opening order has been taken, so each holds the
// short, not nothing.
TEST_F(PellarBrokerTest, AReverseJustBeforeExitOpensItsSecondLegBeforePellarEnds) {
  peers::PellarCaller caller;
  pid_t pid = 0;
  HWND bridge = nullptr;
  ASSERT_NO_FATAL_FAILURE(StartFollowing(caller, &pid, &bridge));
  Follow(caller, bridge, BridgeCommand::FollowOrder, OneLot('B', 'O', false));
  for (const char *account : {"sim001", "sim002"})
    ASSERT_TRUE(WaitHolding(account, [](const Holding &h) { return h.longs == 1; })) << account;

  Follow(caller, bridge, BridgeCommand::FollowReverse, ReverseOfOneLong());
  EXPECT_EQ(caller.Send(bridge, Code(BridgeCommand::Exit), nullptr, 0), 0);
  EXPECT_EQ(caller.WaitExit(pid, kWaitMs), 0);
  for (const char *account : {"sim001", "sim002"}) {
    ASSERT_TRUE(WaitHolding(account, [](const Holding &h) { return h.longs == 0 && h.shorts == 1; }))
        << account << " is not short one lot";
  }
}

// A reverse whose close cannot fill before Exit (it is refused: nothing is
// held) is not waited for, and a cancel whose query finds nothing ends too;
// what cannot finish within the bound is logged by account as abandoned.
TEST_F(PellarBrokerTest, WorkThatCannotFinishIsLoggedByAccountAsAbandoned) {
  peers::PellarCaller caller;
  pid_t pid = 0;
  HWND bridge = nullptr;
  ASSERT_NO_FATAL_FAILURE(StartFollowing(caller, &pid, &bridge));
  // The link stops answering: the cancel's order query is never answered.
  Follow(caller, bridge, BridgeCommand::FollowReverse, ReverseOfOneLong());
  ASSERT_TRUE(caller.PumpUntil([&] { return Occurrences(LogText(), WideToAnsi(L"报单录入失败")) >= 2; }, kWaitMs));
  m_relay->DropFromServer(true);
  Follow(caller, bridge, BridgeCommand::FollowCancel, OneLot('B', 'O', true));
  EXPECT_EQ(caller.Send(bridge, Code(BridgeCommand::Exit), nullptr, 0), 0);
  EXPECT_EQ(caller.WaitExit(pid, kWaitMs), 0);
  const std::string log = LogText();
  for (const char *account : {"sim001", "sim002"}) {
    EXPECT_EQ(Occurrences(log, WideToAnsi(L"跟单撤单未完成 账号:") + account), 1) << log;
    EXPECT_EQ(Occurrences(log, WideToAnsi(L"跟单反手未完成 账号:") + account), 0) << log;
  }
}

}  // namespace
