// Collects the glog lines written while it lives, from any thread.
#pragma once

#include <glog/logging.h>

#include <mutex>
#include <string>
#include <vector>

// glog keeps a pointer to this object from construction to destruction, so it must stay at one
// address.
class LogCapture : public google::LogSink {
 public:
  LogCapture() { google::AddLogSink(this); }
  ~LogCapture() override { google::RemoveLogSink(this); }

  void send(google::LogSeverity severity, const char *, const char *, int, const struct ::tm *, const char *message,
            size_t length) override {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Copies exactly length bytes, since the text belongs to glog and need not end in a null.
    m_lines.push_back({severity, std::string(message, length)});
  }

  struct Line {
    google::LogSeverity severity;
    std::string text;
  };

  std::vector<Line> Lines() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_lines;
  }

  // Error lines that contain `fragment`.
  int CountErrors(const std::string &fragment) const {
    int n = 0;
    // Works on a copy from Lines, which takes the lock itself; locking here too would deadlock.
    for (const Line &line : Lines()) {
      if (line.severity == google::GLOG_ERROR && line.text.find(fragment) != std::string::npos) ++n;
    }
    return n;
  }

 private:
  mutable std::mutex m_mutex;
  std::vector<Line> m_lines;
};
