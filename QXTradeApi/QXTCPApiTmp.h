// QXTCPApiTmp: one framed TCP link to one server, run by one worker thread.
//
// The worker repeats cycles while the link is running: create an event loop,
// resolve the host (dotted IPv4 text skips the lookup), connect, read frames,
// send the heartbeat, notice a dead link; after a cycle ends it pauses 3 s
// and begins the next. Everything the link reports (OnConnected,
// OnDisconnected, OnRead, ReportPing) comes on the worker thread.
//
// Threads: Init, Release, SetFront, GetConnectedAddress and QueueFrame may be
// called from any thread (QueueFrame also from inside the callbacks). m_mutex
// guards the loop and connection pointers, host, port and server address; it
// is never held while waiting for a connection's own lock, because the worker
// holds that lock while it runs the connection's callbacks, and those may
// call StopLoop. The heartbeat fields belong to the worker alone.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

#include <port/mutex.h>

#include "port/thread_object.h"

struct event_base;
struct event;
struct bufferevent;
struct evdns_base;
struct addrinfo;

class QXTCPApiTmp : public CThreadObject {
 public:
  QXTCPApiTmp();
  ~QXTCPApiTmp() override;

  // Stops the link: the current cycle's loop is told to finish, a pause is
  // cut short, and the caller waits (bounded) for the worker to end, unless
  // it is the worker itself.
  virtual void Release();
  // Starts the worker; non-zero when it runs (also when it already ran).
  virtual int Init();

  virtual void OnConnected() = 0;
  virtual void OnDisconnected(int flags) = 0;
  virtual void OnRead(bufferevent *connection) = 0;
  virtual void OnHeartbeatTimer();
  virtual void SendPing() = 0;
  virtual void OnPong();
  virtual void ReportPing(int ms) = 0;

  // The server address when there is one, else the host. The text belongs to
  // the object.
  const char *GetConnectedAddress();
  // Dotted address last connected to; empty before the first attempt.
  const char *GetServerAddressText();
  // GetConnectedAddress as a copy, for the worker's own log lines (the text
  // buffer above belongs to the callers of the exported interfaces).
  std::string ConnectedAddress();

 protected:
  unsigned Run() override;

  // Stores host and port for the next cycle.
  void SetFront(const std::string &host, int port);
  std::string Host();
  // Writes one whole frame to the connection under its lock: 0 when queued,
  // -1 when there is no connection.
  int QueueFrame(const std::string &frame);
  void StopLoop();
  void StartHeartbeat();
  void StopHeartbeat();
  // Ends the cycle as a broken link does (used for a broken frame stream).
  void EndLink(int flags);

 private:
  void RunCycle();
  void Connect(const char *address);
  void Pause();

  static void OnBufferRead(bufferevent *connection, void *self);
  static void OnBufferEvent(bufferevent *connection, short flags, void *self);
  static void OnTimerEvent(int, short, void *self);
  static void OnStopEvent(int, short, void *self);
  static void OnDnsResolved(int result, addrinfo *answers, void *self);
  void HandleBufferEvent(short flags);

  // The cycle's loop, written by the worker alone (under the mutex), so the
  // worker may read it without.
  event_base *WorkerBase() const NO_THREAD_SAFETY_ANALYSIS { return m_base; }

  port::Mutex m_mutex;
  port::CondVar m_changed;  // running cleared, a send finished
  event_base *m_base GUARDED_BY(m_mutex) = nullptr;
  bufferevent *m_connection GUARDED_BY(m_mutex) = nullptr;
  event *m_stopEvent GUARDED_BY(m_mutex) = nullptr;  // activated by StopLoop from any thread
  int m_sending GUARDED_BY(m_mutex) = 0;             // QueueFrame calls using m_connection
  std::string m_host GUARDED_BY(m_mutex);
  std::string m_serverAddress GUARDED_BY(m_mutex);
  int m_port GUARDED_BY(m_mutex) = 0;
  char m_addressText[256] GUARDED_BY(m_mutex) = {};

  std::atomic<bool> m_running{true};
  std::atomic<bool> m_exiting{false};  // the body has left its cycles
  std::atomic<std::thread::id> m_worker{};

  // Worker only.
  event *m_heartbeat = nullptr;
  evdns_base *m_dns = nullptr;
  bool m_cycleEnded = false;
  bool m_connected = false;
  uint32_t m_pingSent = 0;
  uint32_t m_pongReceived = 0;
  int m_unansweredPings = 0;
};
