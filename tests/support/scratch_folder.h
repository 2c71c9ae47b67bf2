// A fresh folder under the temporary folder, removed with everything in it
// when the object goes. Tests use it as a program folder, a log folder or a
// place for files of their own.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>

class ScratchFolder {
 public:
  explicit ScratchFolder(const char *prefix = "norvik-test") {
    std::string pattern = (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot create a scratch folder");
    m_path = pattern + "/";
  }
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
  }
  ScratchFolder(const ScratchFolder &) = delete;
  ScratchFolder &operator=(const ScratchFolder &) = delete;

  const std::string &Path() const { return m_path; }  // ends with '/'
  std::string File(const std::string &name) const { return m_path + name; }
  // The path as wide text (the folder names are ASCII).
  std::wstring WidePath() const { return std::wstring(m_path.begin(), m_path.end()); }

 private:
  std::string m_path;
};
