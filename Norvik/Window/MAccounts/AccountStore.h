// IAccountStore: the follower accounts' table as the follower windows read
// and write it. Norvik keeps the table in its data.db (NorvikAccountStore,
// over DBManager.h); the multi-account program keeps it in a database of
// its own and hands the windows a store over that.
//
// Conventions as in DBManager.h: passwords in plain text here, enciphered
// in the table; a failing store lists nothing and answers false or 0. UI
// thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Utils/DBRecords.h"

class IAccountStore {
 public:
  // Appends one record per stored account.
  virtual void SelectAccounts(std::vector<CAccountRecord> &records) = 0;
  virtual bool AccountExists(const std::wstring &account) = 0;
  // The new row's id, or 0 when the insert fails.
  virtual int64_t InsertAccount(const CAccountRecord &record) = 0;
  virtual bool UpdateAccount(const CAccountRecord &record) = 0;
  virtual bool DeleteAccount(int64_t id) = 0;

 protected:
  ~IAccountStore() = default;
};

// The account table of Norvik's data.db; lives for the whole process.
IAccountStore &NorvikAccountStore();
