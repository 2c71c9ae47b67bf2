// Runs win32_window_peer as a child process with pipes on its standard input
// and output, for the cross-process window tests.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

extern char **environ;

class PeerProcess {
 public:
  explicit PeerProcess(const std::vector<std::string> &args) {
    int in[2], out[2];
    // Close-on-exec keeps these pipe ends out of other children, where a stray copy would hide end
    // of file. The dup2 actions below leave the peer's 0 and 1 open.
    if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    std::vector<std::string> all{WINDOW_PEER_PATH};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char *> argv;
    // argv points into the strings of all, which must not change until the spawn returns.
    for (auto &arg : all) argv.push_back(arg.data());
    argv.push_back(nullptr);
    if (posix_spawn(&m_pid, WINDOW_PEER_PATH, &actions, nullptr, argv.data(), environ) != 0) m_pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    // The parent drops the peer's ends; holding out[1] open would keep ReadLine from seeing end of
    // file when the peer dies.
    close(in[0]);
    close(out[1]);
    m_stdin = in[1];
    m_stdout = out[0];
  }
  ~PeerProcess() {
    CloseInput();
    if (m_pid > 0) {
      kill(m_pid, SIGKILL);
      Wait();
    }
    if (m_stdout >= 0) close(m_stdout);
  }

  // The next line the peer prints; empty when none comes within 10 seconds.
  std::string ReadLine() {
    // One deadline covers the whole line, however many reads it takes.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (;;) {
      size_t end = m_buffer.find('\n');
      if (end != std::string::npos) {
        std::string line = m_buffer.substr(0, end);
        // Text after the newline stays buffered for the next call.
        m_buffer.erase(0, end + 1);
        return line;
      }
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) return std::string();
      struct pollfd fd = {m_stdout, POLLIN, 0};
      // A timeout or an interrupted poll goes round again, and the check above ends the loop.
      if (poll(&fd, 1, static_cast<int>(left.count())) <= 0) continue;
      char chunk[4096];
      ssize_t n = read(m_stdout, chunk, sizeof chunk);
      if (n <= 0) return std::string();
      m_buffer.append(chunk, static_cast<size_t>(n));
    }
  }
  void WriteLine(const std::string &line) {
    std::string text = line + "\n";
    (void)!write(m_stdin, text.data(), text.size());
  }
  void CloseInput() {
    if (m_stdin >= 0) close(m_stdin);
    m_stdin = -1;
  }
  void Kill() {
    // Does not reap the process; Wait or the destructor does.
    if (m_pid > 0) kill(m_pid, SIGKILL);
  }
  pid_t Pid() const { return m_pid; }
  // Waits for the process to end; its exit status.
  int Wait() {
    int status = -1;
    if (m_pid > 0) waitpid(m_pid, &status, 0);
    // Forgetting the pid keeps a later Kill from hitting a reused one; a second Wait returns -1.
    // The status is waitpid's raw value, so exit code 1 reads as 256.
    m_pid = -1;
    return status;
  }

 private:
  pid_t m_pid = -1;
  int m_stdin = -1;
  int m_stdout = -1;
  std::string m_buffer;
};
