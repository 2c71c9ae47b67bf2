// A scratch program folder with its own data.db, open for the object's life.
// Tests that use it link the database library.
#pragma once

#include "Utils/DBManager.h"
#include "Utils/ProgramPath.h"
#include "support/scratch_folder.h"

class ScratchDatabase {
 public:
  ScratchDatabase() : m_folder("norvik-db") {
    OverrideProgramFilePath(m_folder.WidePath() + L"Norvik");
    m_opened = DBOpen() == 1;
  }
  ~ScratchDatabase() {
    DBClose();
    OverrideProgramFilePath(L"");
  }
  ScratchDatabase(const ScratchDatabase &) = delete;
  ScratchDatabase &operator=(const ScratchDatabase &) = delete;

  bool Opened() const { return m_opened; }
  const ScratchFolder &Folder() const { return m_folder; }

 private:
  ScratchFolder m_folder;
  bool m_opened = false;
};
