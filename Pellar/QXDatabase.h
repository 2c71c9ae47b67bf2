// Pellar's account database: "User/<account>/data.db" in the program folder,
// one per "-account" value, holding the follower accounts in the same table
// as Norvik's data.db (see Utils/DBAccountTable.h).
//
// Threads: UI thread only, like every user of the database.
// Failures: a statement that fails, or any call before a successful Open,
// answers as the account table does: no rows, false, 0. GetOpenFault says
// why Open failed (start-up reports it). Another instance holding the file
// is waited for a few seconds. A file SQLite finds damaged is reported and
// kept as it is: its accounts cannot be fetched again from anywhere.
#pragma once

#include <sqlite3.h>

#include <string>
#include <vector>

#include "Utils/DBRecords.h"

class CQXDatabase {
 public:
  // The one instance of the process, created on first call and never
  // replaced or destroyed.
  static CQXDatabase *GetInstance();

  virtual ~CQXDatabase();

  // Opens the database of `account` (one path component: start-up has
  // checked it), creating the folders "User/" and "User/<account>/" and the
  // file when missing, all owner-only since the file holds passwords. Then
  // creates the table `account` when it does not exist. False when the
  // folders, the file or the table cannot be made, or the file is damaged.
  // The program calls it once; a second call closes the first connection
  // (tests open several).
  bool Open(const std::wstring &account);
  bool IsOpen() const { return m_db != nullptr; }
  // Why the last Open failed, the cause first (the account window's log
  // shows the line's start), then the file or folder; empty after one that
  // succeeded.
  std::wstring GetOpenFault() const { return m_openFault; }

  // The program folder (ending with '/') and the account given to Open;
  // empty before Open.
  std::wstring GetFolder() const { return m_folder; }
  std::wstring GetAccount() const { return m_account; }

  // Appends one record per stored account (password in plain text).
  void SelectAccounts(std::vector<CAccountRecord> &records);
  bool AccountExists(const std::wstring &account);
  // The new row's id, or 0 when the insert fails.
  int64_t InsertAccount(const CAccountRecord &record);
  bool UpdateAccount(const CAccountRecord &record);
  bool DeleteAccount(int64_t id);

 private:
  CQXDatabase() = default;
  CQXDatabase(const CQXDatabase &) = delete;
  CQXDatabase &operator=(const CQXDatabase &) = delete;

  void Close();
  // Records why Open fails; answers false.
  bool Fail(const std::wstring &fault);

  sqlite3 *m_db = nullptr;
  std::wstring m_account;
  std::wstring m_folder;
  std::wstring m_openFault;
};
