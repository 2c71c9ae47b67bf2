/*
 * Launches children with posix_spawnp and gives each a detached thread that waits for its end and
 * sets a shared Signal. It also holds the launch recorder, a callback that can take a launch in
 * place of a real start. Spawn does not consult the recorder, so a caller has to ask RecordLaunch
 * first.
 */
#include "process_spawn.h"

#include "port/thread.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <thread>

extern char **environ;

namespace win32::detail {
namespace {

std::mutex g_recorderLock;  // guards g_recorder
std::function<void(const LaunchRequest &)> g_recorder;

}  // namespace

std::shared_ptr<Signal> Spawn(const std::vector<std::string> &argv, bool quiet, pid_t *pid) {
  if (argv.empty()) return nullptr;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (quiet) {
    // The file actions run in the child in the order added: 1 must be open on /dev/null before it
    // is copied to 2.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
  }
  // Whatever descriptor this process holds without close-on-exec stays here.
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
  std::vector<char *> args;
  // The pointers lead into `argv`'s strings, which stay alive during the call.
  for (const std::string &arg : argv) args.push_back(const_cast<char *>(arg.c_str()));
  args.push_back(nullptr);
  pid_t child = -1;
  // The error comes back as the return value, not in errno.
  int error = posix_spawnp(&child, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) return nullptr;
  auto ended = std::make_shared<Signal>(true, false);
  // `ended` is captured by value, so the signal outlives a caller that drops its own reference.
  port::StartThread([child, ended] {
    int status;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    ended->Set();
  }).detach();
  if (pid != nullptr) *pid = child;
  return ended;
}

bool FindInPath(const std::string &name) {
  const char *path = std::getenv("PATH");
  if (path == nullptr) return false;
  std::string folders = path;
  size_t start = 0;
  while (start <= folders.size()) {
    size_t end = folders.find(':', start);
    if (end == std::string::npos) end = folders.size();
    std::string folder = folders.substr(start, end - start);
    // An empty PATH entry is skipped, not read as the current folder.
    if (!folder.empty() && access((folder + "/" + name).c_str(), X_OK) == 0) return true;
    start = end + 1;
  }
  return false;
}

bool RecordLaunch(const LaunchRequest &request) {
  std::function<void(const LaunchRequest &)> recorder;
  {
    std::lock_guard<std::mutex> lock(g_recorderLock);
    // The copy lets the recorder run outside the lock, so it may call SetLaunchRecorder itself
    // without a deadlock.
    recorder = g_recorder;
  }
  if (!recorder) return false;
  recorder(request);
  return true;
}

}  // namespace win32::detail

void win32::SetLaunchRecorder(std::function<void(const LaunchRequest &)> recorder) {
  // An empty function switches recording off, as RecordLaunch then returns false.
  std::lock_guard<std::mutex> lock(win32::detail::g_recorderLock);
  win32::detail::g_recorder = std::move(recorder);
}
