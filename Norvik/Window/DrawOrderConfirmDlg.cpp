/*
 * Loads the logged-in user's stored draw orders into a list adapter and passes the delete-all
 * command on to it.
 */
#include "Window/DrawOrderConfirmDlg.h"

#include "Utils/DBManager.h"
#include "Utils/UserInfo.h"
#include "Window/Adapter/DrawOrderConfirmAdapter.h"

#include "soui/controls/SListView.h"

#include <vector>

BOOL CDrawOrderConfirmDlg::OnInitDialog(HWND, LPARAM) {
  auto *list = FindChildByName2<SOUI::SMCListView>(L"mclv_order");
  // Leaves m_adapter null, which OnDelete checks for.
  if (list == nullptr) return TRUE;
  std::vector<CDrawOrderRecord> rows;
  DBSelectDrawOrdersOfAccount(CUserInfo::GetInstance()->GetUserId(), rows);
  auto *adapter = new CDrawOrderConfirmAdapter();
  for (const CDrawOrderRecord &row : rows) adapter->AddRow(row);
  list->SetAdapter(adapter);
  // Drops the creator's reference. m_adapter is a plain pointer, valid only as long as the list
  // keeps its own.
  adapter->Release();  // the list holds it now
  adapter->notifyDataSetChanged();
  m_adapter = adapter;
  return TRUE;
}

void CDrawOrderConfirmDlg::OnDelete() {
  if (m_adapter != nullptr) m_adapter->DeleteAll();
}
