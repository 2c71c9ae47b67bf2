// Shared pieces of the push client tests: a Spi that records every callback
// with the thread it came on, and small file helpers.
#pragma once

#include <chrono>
#include <condition_variable>
#include <fstream>
#include <functional>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ZELMonitorAPI.h"

namespace pushtest {

enum class Kind { kConnected, kDisconnected, kRecv };

struct Event {
  Kind kind = Kind::kConnected;
  int value = 0;  // reason or command
  int code = 0;
  std::string body;
  int requestId = 0;
  std::thread::id thread;
  std::chrono::steady_clock::time_point at;
};

// Callbacks write and the test thread reads, so m_mutex guards both the event list and the result
// function. Add stores an event and wakes the waiters; the readers count or copy under the same
// lock.
class RecordingSpi : public CZELMonitorSpi {
 public:
  virtual ~RecordingSpi() = default;

  void OnFrontConnected() override { Add(Kind::kConnected, 0); }
  void OnFrontDisconnected(int reason) override { Add(Kind::kDisconnected, reason); }
  int OnRecv(int command, int code, const char *data, int len, int requestId) override {
    // The event is stored before the result is decided, so a refused message still counts. Add
    // locks m_mutex itself, and that mutex is not recursive, so the lock below has to come after
    // this call.
    Add(Kind::kRecv, command, code, std::string(data, static_cast<size_t>(len)), requestId);
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_recvResult ? m_recvResult(command) : 0;
  }

  // Decides OnRecv's result from the command (0 accepts).
  void SetRecvResult(std::function<int(int)> result) {
    // The function later runs with m_mutex held, so it must not call Count, Events or another
    // locking method here, or it deadlocks.
    std::lock_guard<std::mutex> lock(m_mutex);
    m_recvResult = std::move(result);
  }

  std::vector<Event> Events() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_events;
  }
  // A value of -1 matches every value, so events that carry -1 cannot be counted apart.
  int Count(Kind kind, int value = -1) {
    std::lock_guard<std::mutex> lock(m_mutex);
    return CountLocked(kind, value);
  }
  // Waits (bounded) until at least n events of the kind (and value) arrived.
  bool WaitCount(Kind kind, int n, int value = -1, std::chrono::milliseconds limit = std::chrono::seconds(15)) {
    // n is a total since construction, not new arrivals: after one connect, waiting for a
    // reconnect needs n = 2. Returns false if the limit passes first.
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_changed.wait_for(lock, limit, [&] { return CountLocked(kind, value) >= n; });
  }
  std::vector<Event> OfKind(Kind kind) {
    std::vector<Event> out;
    for (const Event &e : Events()) {
      if (e.kind == kind) out.push_back(e);
    }
    return out;
  }

 private:
  void Add(Kind kind, int value, int code = 0, std::string body = {}, int requestId = 0) {
    Event e;
    e.kind = kind;
    e.value = value;
    e.code = code;
    e.body = std::move(body);
    e.requestId = requestId;
    // Thread and time are taken before the lock, so waiting for it does not delay the stamp.
    e.thread = std::this_thread::get_id();
    e.at = std::chrono::steady_clock::now();
    std::lock_guard<std::mutex> lock(m_mutex);
    m_events.push_back(std::move(e));
    m_changed.notify_all();
  }
  // The caller must hold m_mutex.
  int CountLocked(Kind kind, int value) {
    int n = 0;
    for (const Event &e : m_events) n += (e.kind == kind && (value == -1 || e.value == value)) ? 1 : 0;
    return n;
  }

  std::mutex m_mutex;
  std::condition_variable m_changed;
  std::vector<Event> m_events;
  std::function<int(int)> m_recvResult;
};

// A file that cannot be opened gives an empty string, the same as an empty file.
inline std::string ReadFile(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// A final newline adds no empty line: "a\nb\n" gives two entries. A carriage return stays in its
// line.
inline std::vector<std::string> Lines(const std::string &text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace pushtest
