/*
 * Forwards the IAccountStore calls to the process's one CQXDatabase and returns its answers
 * unchanged, so a failed statement or an unopened database shows here just as the database reports
 * it.
 */
#include "QXAccountStore.h"

#include "QXDatabase.h"

namespace {

class QXStore final : public IAccountStore {
 public:
  void SelectAccounts(std::vector<CAccountRecord> &records) override { Db().SelectAccounts(records); }
  bool AccountExists(const std::wstring &account) override { return Db().AccountExists(account); }
  int64_t InsertAccount(const CAccountRecord &record) override { return Db().InsertAccount(record); }
  bool UpdateAccount(const CAccountRecord &record) override { return Db().UpdateAccount(record); }
  bool DeleteAccount(int64_t id) override { return Db().DeleteAccount(id); }

 private:
  static CQXDatabase &Db() { return *CQXDatabase::GetInstance(); }
};

}  // namespace

IAccountStore &QXAccountStore() {
  // Built on the first call; it holds no state, only the route to the database.
  static QXStore store;
  return store;
}
