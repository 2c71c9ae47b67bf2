// Peers that misbehave at the socket level, for the failure paths of the
// push client. Both listen on 127.0.0.1 with an ephemeral port.
#pragma once

#include <atomic>
#include <string>
#include <thread>

namespace peers {

// A listener whose accept queue is full: connects to it never complete.
class StalledListener {
 public:
  StalledListener();
  ~StalledListener();
  StalledListener(const StalledListener &) = delete;
  StalledListener &operator=(const StalledListener &) = delete;
  int Port() const { return m_port; }

 private:
  int m_listenFd = -1;
  int m_fillerFd = -1;
  int m_port = 0;
};

// Accepts connections and never reads from them, so the client's writes
// back up; sends `keepAlive` every 100 ms so the client does not time out.
class DeafPeer {
 public:
  explicit DeafPeer(std::string keepAlive);
  ~DeafPeer();
  DeafPeer(const DeafPeer &) = delete;
  DeafPeer &operator=(const DeafPeer &) = delete;
  int Port() const { return m_port; }

 private:
  void Serve();

  std::string m_keepAlive;
  int m_listenFd = -1;
  int m_port = 0;
  std::atomic<bool> m_stop{false};
  std::thread m_thread;
};

}  // namespace peers
