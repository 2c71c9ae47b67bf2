// CEchoClient: one monitor link, driven by two coroutines on the kernel's
// scheduler thread: the read coroutine (look up, connect, receive, reconnect)
// and the heartbeat coroutine.
//
// Threads and locks:
// - m_mutex guards the socket's descriptor, the state and every write of a
//   frame, so that a request written on a caller's thread and a heartbeat
//   written on the scheduler thread never interleave.
// - m_ownerMutex guards the stop flag and is held for every call to the
//   listener and the reader, so once Stop has set the flag nothing reaches
//   the owner again, however long the coroutines take to end.
// - The Asio objects (socket, resolver, timers) are touched only on the
//   scheduler thread.
// The coroutines hold a shared pointer to the client, so its storage lives
// until both have ended even when the owner lets go earlier.
#pragma once

#include <asio/awaitable.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/steady_timer.hpp>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include <port/mutex.h>

#include "EventListener.h"
#include "ReadWriter.h"

// Reasons given to OnDisconnected.
constexpr int kReasonNoHost = 255;         // lookup failed or no socket
constexpr int kReasonLinkFailed = 4097;    // connect failed, timed out, or the link broke
constexpr int kReasonSilence = 8193;       // nothing received for the silence limit
constexpr int kReasonBadFrame = 8195;      // the server sent bytes that are not a frame

enum class LinkState { kConnected = 1, kIdle = 2, kConnecting = 3 };

class CEchoClient : public std::enable_shared_from_this<CEchoClient> {
 public:
  CEchoClient(IEventListener *listener, IReadWriter *readWriter);
  CEchoClient(const CEchoClient &) = delete;
  CEchoClient &operator=(const CEchoClient &) = delete;

  // Starts the read and heartbeat coroutines. Any thread.
  void Connect(const std::string &host, uint16_t port);
  // Encodes and writes one package. Any thread, also a listener call.
  bool Send(IPackage &package);
  LinkState State();
  // Sets the stop flag, wakes the coroutines and waits (bounded) for them to
  // end. Not from a listener call.
  void Stop();

 private:
  // A one-shot flag a coroutine raises when it ends.
  class EndEvent {
   public:
    void Set();
    bool WaitFor(std::chrono::milliseconds limit);

   private:
    port::Mutex m_mutex;
    port::CondVar m_cv;
    bool m_set GUARDED_BY(m_mutex) = false;
  };

  asio::awaitable<void> ReadCoroutine();
  asio::awaitable<void> HeartbeatCoroutine();
  // One attempt: look up, connect, receive until the link ends. Returns the
  // reason for OnDisconnected (unused when stopped).
  asio::awaitable<int> Attempt();
  asio::awaitable<int> Receive(const std::string &address);

  // Runs call(listener) under m_ownerMutex unless stopped; false when stopped.
  template <typename Call>
  bool Notify(Call call) EXCLUDES(m_ownerMutex);
  void CloseSocket();          // scheduler thread
  void CancelAll();            // scheduler thread
  bool WriteLocked(const std::string &bytes) REQUIRES(m_mutex);

  std::string m_host;
  uint16_t m_port = 0;

  port::Mutex m_mutex;
  int m_fd GUARDED_BY(m_mutex) = -1;
  LinkState m_state GUARDED_BY(m_mutex) = LinkState::kIdle;

  port::Mutex m_ownerMutex;
  std::atomic<bool> m_stop{false};  // set under m_ownerMutex
  IEventListener *const m_listener PT_GUARDED_BY(m_ownerMutex);
  IReadWriter *m_readWriter;

  asio::ip::tcp::resolver m_resolver;
  asio::ip::tcp::socket m_socket;
  asio::steady_timer m_readTimer;
  asio::steady_timer m_heartbeatTimer;

  EndEvent m_readEnded;
  EndEvent m_heartbeatEnded;
};
