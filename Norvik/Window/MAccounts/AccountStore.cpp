/*
 * Implements the account store by forwarding each call unchanged to its DBManager function; the
 * object has no state, so one static instance, built on first use, serves every caller and stays
 * owned here.
 */
#include "Window/MAccounts/AccountStore.h"

#include "Utils/DBManager.h"

namespace {

class NorvikStore final : public IAccountStore {
 public:
  void SelectAccounts(std::vector<CAccountRecord> &records) override { DBSelectAccounts(records); }
  bool AccountExists(const std::wstring &account) override { return DBAccountExists(account); }
  int64_t InsertAccount(const CAccountRecord &record) override { return DBInsertAccount(record); }
  bool UpdateAccount(const CAccountRecord &record) override { return DBUpdateAccount(record); }
  bool DeleteAccount(int64_t id) override { return DBDeleteAccount(id); }
};

}  // namespace

IAccountStore &NorvikAccountStore() {
  static NorvikStore store;
  return store;
}
