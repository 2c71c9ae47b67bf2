// CMAccountAdapter: the follower accounts of list mc_account in both
// follower windows. Cells: txt_number (1-based row), txt_address,
// txt_port, txt_account, txt_nickname and txt_status, the account's
// connection state as the follow manager's connection reports it when the
// list is drawn (empty for an account without a connection); the orders
// window's list has no address and port cells. The password is never shown.
// No header sorts.
//
// Follows the conventions of CMcAdapterFrame; UI thread only.
#pragma once

#include <vector>

#include "Utils/DBRecords.h"
#include "Window/Adapter/McAdapterFrame.h"

class CMAccountAdapter : public CMcAdapterFrame {
 public:
  int getCount() override { return static_cast<int>(m_rows.size()); }
  void getView(int position, SOUI::SWindow *pItem, pugi::xml_node xmlTemplate) override;
  // Header clicks change nothing.
  BOOL OnSort(int, SOUI::SHDSORTFLAG *, int) override { return TRUE; }

  void SetAccounts(const std::vector<CAccountRecord> &accounts) { m_rows = accounts; }
  // Copies row `position` into `account`; false when there is no such row.
  bool GetAccount(int position, CAccountRecord &account) const;
  void AddAccount(const CAccountRecord &account) { m_rows.push_back(account); }
  // Replaces the first row with the account's id; false when none has it.
  bool ReplaceAccount(const CAccountRecord &account);
  // Removes the first row with that id; false when none has it.
  bool RemoveAccount(int64_t id);

 private:
  std::vector<CAccountRecord> m_rows;
};
