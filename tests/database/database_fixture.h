// A fresh data.db in a scratch program folder for each test, the error lines
// the database logs, and a second connection to look at the file directly.
#pragma once

#include "support/scratch_folder.h"

#include <glog/logging.h>
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

// Collects the text of every error-severity log line while it is installed.
class ErrorLogCapture : public google::LogSink {
 public:
  ErrorLogCapture();
  ~ErrorLogCapture() override;

  void send(google::LogSeverity severity, const char *full_filename, const char *base_filename, int line,
            const google::LogMessageTime &time, const char *message, size_t message_len) override;

  std::vector<std::string> Lines();
  // True when a captured line begins with `prefix`.
  bool HasLineStartingWith(const std::string &prefix);

 private:
  std::mutex m_mutex;
  std::vector<std::string> m_lines;
};


// Rows of a query on a separate connection to `path`, every column as text
// ("NULL" for a NULL value).
std::vector<std::vector<std::string>> QueryFile(const std::string &path, const std::string &sql);

// Points the database at a scratch folder and opens it; closes it afterwards.
class DatabaseTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Rows of `sql` read straight from the file (committed data only).
  std::vector<std::vector<std::string>> Query(const std::string &sql) { return QueryFile(m_folder.File("data.db"), sql); }
  // The single value of a one-row, one-column query.
  std::string QueryValue(const std::string &sql);

  ScratchFolder m_folder;
  ErrorLogCapture m_log;
};
