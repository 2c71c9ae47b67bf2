/*
 * Fills the account list's rows from the adapter's own copy of the records and looks up the
 * connection status anew at each draw, so a state change needs only a redraw. Replacing or
 * removing a row changes the copy alone: the caller must call notifyDataSetChanged afterwards for
 * the list to follow.
 */
#include "Window/MAccounts/MAccountAdapter.h"

#include <algorithm>

#include "Window/MAccounts/AccountNodifyManager.h"

using SOUI::SStringW;

void CMAccountAdapter::getView(int position, SOUI::SWindow *pItem, pugi::xml_node xmlTemplate) {
  BuildRow(pItem, xmlTemplate);
  if (position < 0 || position >= getCount()) return;
  const CAccountRecord &account = m_rows[position];
  SetColumnText(pItem, L"txt_number", IntegerText(position + 1));
  SetColumnText(pItem, L"txt_address", account.m_address.c_str());
  SetColumnText(pItem, L"txt_port", IntegerText(account.m_port));
  SetColumnText(pItem, L"txt_account", account.m_account.c_str());
  SetColumnText(pItem, L"txt_nickname", account.m_nickname.c_str());
  // Row windows are reused for other rows, so an account without a
  // connection must not keep the state another row left there.
  const CAccountNodify *connection = AccountNodifyFind(account.m_id);
  SetColumnText(pItem, L"txt_status", connection != nullptr ? connection->GetStatus() : SStringW());
}

bool CMAccountAdapter::GetAccount(int position, CAccountRecord &account) const {
  if (position < 0 || position >= static_cast<int>(m_rows.size())) return false;
  account = m_rows[position];
  return true;
}

bool CMAccountAdapter::ReplaceAccount(const CAccountRecord &account) {
  auto row = std::find_if(m_rows.begin(), m_rows.end(), [&](const CAccountRecord &r) { return r.m_id == account.m_id; });
  if (row == m_rows.end()) return false;
  *row = account;
  return true;
}

bool CMAccountAdapter::RemoveAccount(int64_t id) {
  auto row = std::find_if(m_rows.begin(), m_rows.end(), [&](const CAccountRecord &r) { return r.m_id == id; });
  if (row == m_rows.end()) return false;
  // The rows behind it move up by one, so a position taken earlier may now name another account:
  // with A, B, C, removing B makes position 1 mean C.
  m_rows.erase(row);
  return true;
}
