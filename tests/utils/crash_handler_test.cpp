// The crash handler in a child program run from a scratch folder: the dump
// file it leaves, what the dump says, and how the child ends.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/scratch_folder.h"

// POSIX has the program declare this itself; Run passes it to posix_spawn so that the child gets
// the test's own environment.
extern char **environ;

namespace {

// The status is the raw word from waitpid, to be read only through the W... macros. It stays 0
// when the spawn fails, which those macros take for a normal exit, so the tests that expect a
// signal fail then.
struct Ending {
  int status = 0;
  std::string output;  // standard output and error
};

// A file that is missing or empty gives an empty string, not an error.
std::string ReadFile(const std::string &path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class CrashHandlerTest : public ::testing::Test {
 protected:
  // The child runs from a copy because the tests look for its dumps beside the program; in a fresh
  // folder they can only come from this test.
  void SetUp() override {
    std::filesystem::copy_file(CRASH_CHILD_PATH, m_program);
    chmod(m_program.c_str(), 0755);
  }
  // Restores the write permission that the unwritable-folder test takes away, without which an
  // ordinary user could not delete the folder's entries.
  void TearDown() override { chmod(m_folder.Path().c_str(), 0755); }

  Ending Run(const char *mode) {
    // The output goes to a second folder, so it can still be created when the program's folder is
    // read-only.
    const std::string output = m_outputFolder.File("output.txt");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The actions run in the child in this order: descriptor 1 is opened on the file, then 2 is
    // made a duplicate of it. Sharing one file offset keeps the two streams from overwriting each
    // other.
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    std::string program = m_program, argument = mode;
    char *argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = -1;
    Ending ending;
    // The wait blocks until the child has ended, so its output is complete when it is read below.
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ) == 0) waitpid(pid, &ending.status, 0);
    posix_spawn_file_actions_destroy(&actions);
    ending.output = ReadFile(output);
    return ending;
  }

  // The dump files in the program's folder, by name.
  std::vector<std::string> Dumps() const {
    std::vector<std::string> names;
    const std::regex dump(R"(crash_child\.[0-9]+\.dmp)");
    for (const auto &entry : std::filesystem::directory_iterator(m_folder.Path())) {
      const std::string name = entry.path().filename().string();
      if (std::regex_match(name, dump)) names.push_back(name);
    }
    // A directory iterator gives entries in no fixed order.
    std::sort(names.begin(), names.end());
    return names;
  }

  ScratchFolder m_folder{"crash-test"};
  ScratchFolder m_outputFolder{"crash-test-output"};
  // Its initializer uses m_folder, so it must stay declared after it.
  std::string m_program = m_folder.File("crash_child");
};

TEST_F(CrashHandlerTest, EachFatalSignalLeavesADumpNamingTheFaultingFunctionAndEndsTheChildByIt) {
  struct Case {
    const char *mode;
    int signal;
    const char *function;
  } cases[] = {
      {"ui", SIGSEGV, "CrashOnTheUiThread"},    {"worker", SIGSEGV, "CrashOnAWorker"},
      {"abort", SIGABRT, "AbortOnPurpose"},     {"fatal-log", SIGABRT, "FailALogCheck"},
      {"overflow", SIGSEGV, "Recurse"},         {"worker-overflow", SIGSEGV, "Recurse"},
      {"thread-overflow", SIGSEGV, "Recurse"},
  };
  for (const Case &c : cases) {
    // Each mode starts without dumps, so the single one counted below belongs to this run.
    for (const std::string &old : Dumps()) std::filesystem::remove(m_folder.File(old));
    const Ending ending = Run(c.mode);
    ASSERT_TRUE(WIFSIGNALED(ending.status)) << c.mode << ": status " << ending.status << "\n" << ending.output;
    EXPECT_EQ(WTERMSIG(ending.status), c.signal) << c.mode;
    const auto dumps = Dumps();
    ASSERT_EQ(dumps.size(), 1u) << c.mode << "\n" << ending.output;
    const std::string dump = ReadFile(m_folder.File(dumps[0]));
    // The trailing space ends the number, so that "signal: 6 " is not found in a text such as
    // "signal: 64 ".
    EXPECT_NE(dump.find("signal: " + std::to_string(c.signal) + " "), std::string::npos) << c.mode;
    // A heading that is not found gives npos, the largest size_t. The rising order together with
    // map != npos therefore proves that all three headings are there.
    const size_t stack = dump.find("stack:\n"), threads = dump.find("other threads:\n"),
                 map = dump.find("memory map:\n");
    ASSERT_TRUE(stack < threads && threads < map && map != std::string::npos) << c.mode << "\n" << dump;
    // Only the text between the two headings is searched, so the function's name in another
    // thread's stack does not count.
    EXPECT_NE(dump.substr(stack, threads - stack).find(c.function), std::string::npos) << c.mode << "\n" << dump;
    // The map names the program, so the stack's addresses can be placed.
    EXPECT_NE(dump.find(m_program, map), std::string::npos) << c.mode;
    EXPECT_EQ(ending.output.find("Failed"), std::string::npos) << ending.output;
  }
}

TEST_F(CrashHandlerTest, TwoThreadsCrashingAtOnceLeaveTwoDumps) {
  const Ending ending = Run("two");
  ASSERT_TRUE(WIFSIGNALED(ending.status)) << ending.output;
  EXPECT_EQ(WTERMSIG(ending.status), SIGSEGV);
  const auto dumps = Dumps();
  ASSERT_EQ(dumps.size(), 2u);
  // Equal ids collapse in the set, so a size of two shows that each dump names a different thread.
  std::set<std::string> threads;
  for (const std::string &name : dumps) {
    const std::string dump = ReadFile(m_folder.File(name));
    EXPECT_NE(dump.find("CrashTogether"), std::string::npos) << dump;
    std::smatch thread;
    ASSERT_TRUE(std::regex_search(dump, thread, std::regex("thread: ([0-9]+)")));
    threads.insert(thread[1]);
  }
  EXPECT_EQ(threads.size(), 2u);
}

TEST_F(CrashHandlerTest, AnUnwritableFolderIsReportedAndTheChildStillEndsByTheSignal) {
  // Mode 0555 still lets the folder be listed and entered but no file be created in it, except by
  // root, whom permission bits do not stop.
  chmod(m_folder.Path().c_str(), 0555);
  const Ending ending = Run("ui-unprivileged");
  ASSERT_TRUE(WIFSIGNALED(ending.status)) << ending.output;
  EXPECT_EQ(WTERMSIG(ending.status), SIGSEGV);
  const std::regex message("Failed to create the mini-dump file '" + m_program + R"(\.[0-9]+\.dmp' \(error 5\))");
  EXPECT_TRUE(std::regex_search(ending.output, message)) << ending.output;
  EXPECT_TRUE(Dumps().empty());
}

TEST_F(CrashHandlerTest, AWriteToAClosedLinkIsNoCrash) {
  const Ending ending = Run("closed-link");
  // The default action of SIGPIPE would end the child by a signal; here the write has to return -1
  // with EPIPE and the child go on to exit with 0.
  ASSERT_TRUE(WIFEXITED(ending.status)) << ending.output;
  EXPECT_EQ(WEXITSTATUS(ending.status), 0);
  EXPECT_NE(ending.output.find("write -1 EPIPE"), std::string::npos) << ending.output;
  EXPECT_TRUE(Dumps().empty());
}

}  // namespace
