// A fresh folder under the temporary folder, removed with everything in it
// when the object goes. Tests use it as a program folder, a log folder or a
// place for files of their own.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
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
  // Writes `bytes` to the file `name` in the folder; returns its path.
  std::string Write(const std::string &name, const std::string &bytes) const {
    std::ofstream(File(name), std::ios::binary) << bytes;
    return File(name);
  }
  // The path as wide text (the folder names are ASCII).
  std::wstring WidePath() const { return std::wstring(m_path.begin(), m_path.end()); }

 private:
  std::string m_path;
};

// A scratch folder that is the temporary folder (TMPDIR) while it lives: a
// process started meanwhile that ends without removing its own scratch files
// (a death test's child, a helper process that is killed) leaves them here,
// and they go with the folder.
class ScratchTempFolder : public ScratchFolder {
 public:
  explicit ScratchTempFolder(const char *prefix) : ScratchFolder(prefix) {
    if (const char *previous = getenv("TMPDIR")) m_previous = previous;
    setenv("TMPDIR", Path().c_str(), 1);
  }
  ~ScratchTempFolder() {
    if (m_previous.empty())
      unsetenv("TMPDIR");
    else
      setenv("TMPDIR", m_previous.c_str(), 1);
  }

 private:
  std::string m_previous;
};
