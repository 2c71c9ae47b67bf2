// Gives the test program (and the processes it starts) a runtime folder of
// its own, so that parallel test programs never see each other's windows,
// registered messages or mutexes. A test program that a test starts as a
// second process of its own (kSharedRuntimeFolder in its environment) keeps
// the folder of the one that started it, so the two see each other.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>

inline constexpr char kSharedRuntimeFolder[] = "NORVIK_TEST_SHARED_RUNTIME_FOLDER";

class PrivateRuntimeFolder {
 public:
  PrivateRuntimeFolder() {
    if (getenv(kSharedRuntimeFolder) != nullptr) return;
    std::string pattern = (std::filesystem::temp_directory_path() / "norvik-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) {
      m_path = pattern;
      setenv("XDG_RUNTIME_DIR", pattern.c_str(), 1);
    }
  }
  ~PrivateRuntimeFolder() {
    std::error_code ignored;
    if (!m_path.empty()) std::filesystem::remove_all(m_path, ignored);
  }
  const std::string &Path() const { return m_path; }

 private:
  std::string m_path;
};
