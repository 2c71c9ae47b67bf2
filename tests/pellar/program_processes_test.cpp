// Pellar and the other processes of its user: a process that is not its
// caller's is not obeyed, a hand-over moves the service to the new caller's
// process, and a runtime folder others could use keeps Pellar from talking
// at all.
#include <sys/stat.h>

#include <cstdint>

#include "peers/PellarCallerProcess.h"
#include "program_fixture.h"
#include "support/private_runtime_folder.h"

namespace {

PrivateRuntimeFolder g_runtimeFolder;

// The bridge window's private messages and a kit message: they carry
// pointers of the bridge's own process, so no other process may post them.
constexpr UINT kPrivateMessages[] = {UM_FOLLOW_ORDER, UM_FOLLOW_REVERSE, UM_FOLLOW_CANCEL,
                                     UM_SHOW_ORDERS,  UM_SHOW_ACCOUNTS,  0x501};

// The WARNING line for a command of `process` that Pellar did not obey.
std::string IgnoredLine(WPARAM code, pid_t process) {
  return "bridge command " + std::to_string(code) + " from process " + std::to_string(process) + " ignored";
}

class PellarProcessesTest : public PellarProgramTest {
 protected:
  // Sends every command of the protocol from `sender` with records that a
  // caller's process would have followed; each answers 0.
  template <class Sender>
  void SendEveryCommand(Sender &sender, HWND bridge) {
    const auto order = Record('B', 7);
    EXPECT_EQ(sender.Send(bridge, Code(BridgeCommand::SetFollow), nullptr, 0, 1), 0);
    for (BridgeCommand command : {BridgeCommand::FollowOrder, BridgeCommand::FollowReverse, BridgeCommand::FollowCancel})
      EXPECT_EQ(sender.Send(bridge, Code(command), order.data(), kFollowOrderRecordSize), 0);
    for (BridgeCommand command : {BridgeCommand::ShowOrders, BridgeCommand::ShowAccounts, BridgeCommand::Exit})
      EXPECT_EQ(sender.Send(bridge, Code(command), nullptr, 0), 0);
  }

  // The logged commands of `process` that were ignored, one per code.
  void ExpectIgnoredAndLogged(pid_t process) {
    const std::string log = LogText();
    for (BridgeCommand command : {BridgeCommand::SetFollow, BridgeCommand::FollowOrder, BridgeCommand::FollowReverse,
                                  BridgeCommand::FollowCancel, BridgeCommand::ShowOrders, BridgeCommand::ShowAccounts,
                                  BridgeCommand::Exit})
      EXPECT_EQ(Occurrences(log, IgnoredLine(Code(command), process)), 1) << Code(command) << "\n" << log;
  }

  // The caller's own order, followed once: then nothing the other process
  // sent before it was followed (it would have reached the fronts first).
  template <class Sender>
  void ExpectOnlyTheCallersOrder(Sender &caller, HWND bridge) {
    const auto order = Record('S', 2);
    caller.Send(bridge, Code(BridgeCommand::SetFollow), nullptr, 0, 1);
    caller.Send(bridge, Code(BridgeCommand::FollowOrder), order.data(), kFollowOrderRecordSize);
    ExpectOrders({{'1', 2}});
    for (auto &front : m_fronts) EXPECT_TRUE(front->Requests(kCtpReqQryOrder).empty());
  }

  peers::PellarCallerProcess m_other{PELLAR_CALLER};
};

TEST_F(PellarProcessesTest, AnotherProcessOfTheUserIsNotObeyedAndIsLogged) {
  ASSERT_GT(m_other.Pid(), 0);
  peers::PellarCaller caller;
  pid_t pid = 0;
  HWND bridge = nullptr;
  ASSERT_NO_FATAL_FAILURE(StartWithFollowers(caller, &pid, &bridge));

  SendEveryCommand(m_other, bridge);
  for (UINT message : kPrivateMessages) {
    SCOPED_TRACE(message);
    EXPECT_EQ(m_other.Post(bridge, message), std::make_pair(BOOL{FALSE}, DWORD{ERROR_ACCESS_DENIED}));
  }
  EXPECT_TRUE(IsWindow(bridge)) << "another process's Exit ended Pellar";
  ASSERT_NO_FATAL_FAILURE(ExpectOnlyTheCallersOrder(caller, bridge));

  caller.Send(bridge, Code(BridgeCommand::Exit), nullptr, 0);
  EXPECT_EQ(caller.WaitExit(pid, kWaitMs), 0);
  ExpectIgnoredAndLogged(m_other.Pid());
}

// A hand-over to a caller of another process: Pellar greets it and serves
// it, and no longer serves the first caller's process.
TEST_F(PellarProcessesTest, AfterAHandOverOnlyTheNewCallersProcessIsServed) {
  peers::PellarCaller first;
  pid_t pid = 0;
  HWND bridge = nullptr;
  ASSERT_NO_FATAL_FAILURE(StartWithFollowers(first, &pid, &bridge));
  first.DestroyWindow();

  const std::wstring wideKey = InstanceKey(L"k1");
  const std::string key(wideKey.begin(), wideKey.end());
  const std::string secondStart = m_other.Ask("start " + m_program + " " + key + " 7001");
  EXPECT_EQ(m_other.Ask("wait-exit " + secondStart), "0");
  ASSERT_EQ(m_other.WaitHello(), bridge);

  // This process still has a window, which the old caller's process may
  // use; it is not obeyed.
  peers::PellarCaller stale;
  SendEveryCommand(stale, bridge);
  EXPECT_TRUE(IsWindow(bridge));
  ASSERT_NO_FATAL_FAILURE(ExpectOnlyTheCallersOrder(m_other, bridge));

  m_other.Send(bridge, Code(BridgeCommand::Exit), nullptr, 0);
  EXPECT_EQ(first.WaitExit(pid, kWaitMs), 0);
  ExpectIgnoredAndLogged(getpid());
}

// A runtime folder that another user owns or may enter would let others
// read or plant the sockets Pellar talks through: Pellar ends with 0 before
// it has exchanged anything with its caller, and says why on standard error
// (its log files are not set up yet).
TEST_F(PellarProcessesTest, AnUnsafeRuntimeFolderEndsPellarBeforeItTalksToItsCaller) {
  struct Case {
    const char *name;
    mode_t mode;
    uid_t owner;  // 0: the test's user
    const char *fault;
  };
  const Case cases[] = {
      {"open to the group and others", 0755, 0, "has mode 0755, not 0700"},
      {"another user's", 0700, 65534, "belongs to user 65534"},
  };
  peers::PellarCaller caller;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    if (c.owner != 0 && getuid() != 0) {
      std::cout << "case \"" << c.name << "\" needs root to make the folder: not run\n";
      continue;
    }
    const std::string runtime = m_folder.File(std::string("runtime-") + std::to_string(c.mode) + "-" +
                                              std::to_string(c.owner));
    const std::string folder = runtime + "/norvik";
    ASSERT_EQ(mkdir(runtime.c_str(), 0700), 0);
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    ASSERT_EQ(chmod(folder.c_str(), c.mode), 0);
    if (c.owner != 0) {
      ASSERT_EQ(chown(folder.c_str(), c.owner, c.owner), 0);
    }

    const std::string errors = runtime + "/stderr.txt";
    const pid_t pid = caller.Start(m_program, caller.CommandLine(InstanceKey(L"k1"), L"7001"),
                                   {"XDG_RUNTIME_DIR=" + runtime}, errors);
    ASSERT_GT(pid, 0);
    EXPECT_EQ(caller.WaitExit(pid, kWaitMs), 0);
    caller.PumpUntil([] { return false; }, kQuietMs);
    EXPECT_TRUE(caller.Received().empty()) << "no Hello";
    const std::string said = ReadText(errors);
    EXPECT_NE(said.find("cannot talk to the caller: the runtime folder " + folder + " " + c.fault),
              std::string::npos)
        << said;
    struct stat st;
    EXPECT_NE(stat((folder + "/wnd-" + std::to_string(pid) + ".sock").c_str(), &st), 0) << "no socket left behind";
  }
  EXPECT_TRUE(LogFiles().empty());
}

}  // namespace
