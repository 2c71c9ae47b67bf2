/*
 * Carries the user's changes to the follower accounts from the five edits to the store, then to
 * the list's adapter and last to the account's connection; a step that fails ends the command
 * before the next. The id given by the store ties the three together, so changes and deletions go
 * by id and not by row. `m_accounts` stays null when the layout has no account list, and the
 * handlers test it before touching the list.
 */
#include "Window/MAccounts/AccountDlg.h"

#include <arpa/inet.h>
#include <soui/SNotifyCenter.h>
#include <soui/controls/SListCtrl.h>
#include <soui/controls/SListView.h>

#include <cwchar>
#include <vector>

#include "Utils/Encoding.h"
#include "Window/MAccounts/AccountNodifyManager.h"
#include "Window/MAccounts/FollowerLog.h"
#include "Window/MAccounts/MAccountAdapter.h"

using SOUI::SStringW;

namespace {

constexpr wchar_t kNoRowChosen[] = L"请在账号列表选择要更新的账号";

// The trading front is reached by an IPv4 address only: the library
// resolves no names, and "address:port" must fit its 23 characters.
bool IsIpv4Address(const SStringW &address) {
  in_addr parsed;
  return inet_pton(AF_INET, WideToAnsi(address.c_str()).c_str(), &parsed) == 1;
}

}  // namespace

CAccountDlg::CAccountDlg(HWND owner, IAccountStore &store) : CTplDlg(L"LAYOUT:XML_ACCOUNTWND"), m_store(store) {
  Create(owner);
  // Sent directly, so OnInitDialog has run and the accounts are listed when the constructor
  // returns. It reads `m_store`, which is already bound here.
  SendMessage(WM_INITDIALOG);
  SOUI::SNotifyCenter::getSingleton().addEvent(EventAccountST::EventID, EventAccountST::GetClassName());
}

int CAccountDlg::OnInitDialog(WPARAM wParam, LPARAM lParam) {
  if (SOUI::SMCListView *list = AccountList()) {
    list->GetEventSet()->subscribeEvent(SOUI::EventLVSelChanged::EventID, &CAccountDlg::OnAccountSelChanged, this);
    m_accounts = new CMAccountAdapter;
    list->SetAdapter(m_accounts);
    // Only after SetAdapter: until the list has its own reference, this one keeps the adapter
    // alive.
    m_accounts->Release();  // the list holds it
  }
  // Needs the adapter set above; without a list it still fills the log.
  RefreshAccounts();
  return CTplDlg::OnInitDialog(wParam, lParam);
}

void CAccountDlg::RefreshAccounts() {
  if (m_accounts != nullptr) {
    std::vector<CAccountRecord> accounts;
    m_store.SelectAccounts(accounts);
    m_accounts->SetAccounts(accounts);
    m_accounts->notifyDataSetChanged();
  }
  RefreshLog();
}

bool CAccountDlg::OnAccountSelChanged(SOUI::EventLVSelChanged *e) {
  CAccountRecord account;
  // Without an account for the new row the edits keep their text.
  if (m_accounts == nullptr || !m_accounts->GetAccount(e->iNewSel, account)) return true;
  SStringW port;
  port.Format(L"%d", account.m_port);
  const std::pair<const wchar_t *, SStringW> edits[] = {
      {L"edt_address", account.m_address.c_str()}, {L"edt_port", port},
      {L"edt_account", account.m_account.c_str()}, {L"edt_passwd", account.m_password.c_str()},
      {L"edt_nickname", account.m_nickname.c_str()},
  };
  for (const auto &[name, text] : edits)
    if (SOUI::SWindow *edit = FindChildByName(name)) edit->SetWindowText(text);
  return true;
}

void CAccountDlg::OnAdd() {
  if (m_accounts == nullptr) return;  // a layout without the list
  const EditTexts edits = ReadEdits();
  if (!CheckFront(edits, L"添加")) return;
  // Compares the account text alone, so the same account at another address is still a duplicate.
  if (m_store.AccountExists(edits.account.c_str())) return ShowError(L"添加的账号已存在");
  if (edits.password.IsEmpty()) return ShowError(L"密码不能为空");
  CAccountRecord account;
  Fill(edits, account);
  account.m_id = m_store.InsertAccount(account);
  // Without an id of its own the account could be neither changed nor
  // deleted, and a second failure would share its id.
  if (account.m_id == 0) return ShowError(L"添加账号失败");
  // The id must be in the record by now, as later changes and deletions find the entry and its
  // connection by it.
  m_accounts->AddAccount(account);
  m_accounts->notifyDataSetChanged();
  AccountNodifyAdd(account);
}

void CAccountDlg::OnUpdate() {
  CAccountRecord account;
  // A non-null adapter means the list was found at start-up, so the null test has to come before
  // AccountList() is dereferenced.
  if (m_accounts == nullptr || !m_accounts->GetAccount(AccountList()->GetSel(), account))
    return ShowError(kNoRowChosen);
  const EditTexts edits = ReadEdits();
  if (!CheckFront(edits, L"修改")) return;
  // Looked up only when the account text changed; otherwise the row would find itself in the store
  // and be refused.
  if (edits.account != account.m_account.c_str() && m_store.AccountExists(edits.account.c_str()))
    return ShowError(L"修改的账号已存在，其使用其他账号");
  if (edits.password.IsEmpty()) return ShowError(L"修改的密码不能为空");
  // Written over the chosen row's record, which supplies the id for the store, the list and the
  // connection.
  Fill(edits, account);
  if (!m_store.UpdateAccount(account)) return ShowError(L"修改账号失败");
  if (!m_accounts->ReplaceAccount(account)) return;
  m_accounts->notifyDataSetChanged();
  // Update drops the old connection and logs in anew with the new values, even if only the
  // nickname changed. An account without a connection is just stored.
  if (CAccountNodify *connection = AccountNodifyFind(account.m_id)) connection->Update(account);
}

void CAccountDlg::OnDelete() {
  CAccountRecord account;
  if (m_accounts == nullptr || !m_accounts->GetAccount(AccountList()->GetSel(), account))
    return ShowError(kNoRowChosen);
  if (!m_store.DeleteAccount(account.m_id)) return ShowError(L"删除账号失败");
  if (!m_accounts->RemoveAccount(account.m_id)) return;
  m_accounts->notifyDataSetChanged();
  AccountNodifyRemove(account.m_id);
}

void CAccountDlg::OnAccountState(SOUI::EventArgs *) {
  // A state change alters no stored value, so the rows are redrawn without reading the store
  // again.
  if (m_accounts != nullptr) m_accounts->notifyDataSetChanged();
  RefreshLog();
}

void CAccountDlg::RefreshLog() {
  auto *log = SOUI::sobj_cast<SOUI::SListCtrl>(FindChildByName(L"lc_log"));
  if (log == nullptr) return;
  log->DeleteAllItems();
  // A copy of its own, since connections add lines from the library's threads while the rows are
  // built.
  const CFollowerLog::Lines lines = FollowerLog().GetLines();
  // Appended from the newest line down: the same rows as inserting each
  // line on top, without moving every row at each line.
  for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
    // Inserting at the current count appends: lines a, b, c come out as c, b, a.
    const int row = log->InsertItem(log->GetItemCount(), line->first);
    log->SetSubItemText(row, 1, line->second);
  }
}

CAccountDlg::EditTexts CAccountDlg::ReadEdits() const {
  auto text = [this](const wchar_t *name) {
    SOUI::SWindow *edit = FindChildByName(name);
    // An edit missing from the layout reads as empty, so for the address, port or account
    // CheckFront reports it like a blank field.
    return edit != nullptr ? edit->GetWindowText() : SStringW();
  };
  // Matched to the members of EditTexts by position; all are of one type, so a swapped pair would
  // compile and fill the wrong fields.
  return {text(L"edt_address"), text(L"edt_port"), text(L"edt_account"), text(L"edt_passwd"), text(L"edt_nickname")};
}

bool CAccountDlg::CheckFront(const EditTexts &edits, const wchar_t *verb) {
  const wchar_t *problem = nullptr;
  if (edits.address.IsEmpty()) problem = L"地址不能为空";
  else if (!IsIpv4Address(edits.address)) problem = L"地址须为IPv4地址";
  else if (edits.port.IsEmpty()) problem = L"端口不能为空";
  else if (edits.account.IsEmpty()) problem = L"账号不能为空";
  if (problem == nullptr) return true;
  // The parts join into one sentence, such as "添加的端口不能为空".
  ShowError(SStringW(verb) + L"的" + problem);
  return false;
}

void CAccountDlg::Fill(const EditTexts &edits, CAccountRecord &account) {
  account.m_address = edits.address.c_str();
  account.m_port = static_cast<int32_t>(std::wcstol(edits.port.c_str(), nullptr, 10));
  account.m_account = edits.account.c_str();
  account.m_password = edits.password.c_str();
  account.m_nickname = edits.nickname.c_str();
}

SOUI::SMCListView *CAccountDlg::AccountList() const {
  // Null when the child is missing or is another kind of control.
  return SOUI::sobj_cast<SOUI::SMCListView>(FindChildByName(L"mc_account"));
}
