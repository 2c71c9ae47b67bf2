// glog for a benchmark's process, writing into a private scratch folder as
// the program writes into its log folder, so that benchmarks that log pay
// for the file as the program does. The folder goes with the object.
// Construct it once in main, before the benchmarks run.
#pragma once

#include <glog/logging.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

class BenchLogFolder {
 public:
  explicit BenchLogFolder(const char *programName) {
    m_folder = (std::filesystem::temp_directory_path() / "norvik-bench-log.XXXXXX").string();
    if (mkdtemp(m_folder.data()) == nullptr) {
      m_folder.clear();
      return;
    }
    FLAGS_log_dir = m_folder;
    google::InitGoogleLogging(programName);
  }
  ~BenchLogFolder() {
    if (m_folder.empty()) return;
    google::ShutdownGoogleLogging();
    std::filesystem::remove_all(m_folder);
  }
  BenchLogFolder(const BenchLogFolder &) = delete;
  BenchLogFolder &operator=(const BenchLogFolder &) = delete;

  // False when the folder could not be made (nothing is logged to files).
  bool Ready() const { return !m_folder.empty(); }

 private:
  std::string m_folder;
};
