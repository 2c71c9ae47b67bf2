// CDrawOrderConfirmDlg ("画线下单"): shown after a trade login when the
// account has stored draw orders, before they are armed. It lists them
// (CDrawOrderConfirmAdapter in mclv_order); a row's "删除" deletes that draw
// order and "全部删除" every draw order of the account, at once in the
// database, whatever button then ends the dialog.
//
// DoModal gives 1 after "保留", 2 after "取消" or the close button; on 2 the
// main window deletes the account's remaining draw orders, and either way
// it then reloads the draw-order manager. UI thread only; the database must
// be open.
#pragma once

#include "Window/ConfirmDialog.h"

class CDrawOrderConfirmAdapter;

class CDrawOrderConfirmDlg : public CConfirmDialog {
 public:
  CDrawOrderConfirmDlg() : CConfirmDialog(L"LAYOUT:XML_DRAWORDERCONFIRMWND") {}

 protected:
  BOOL OnInitDialog(HWND, LPARAM) override;
  void OnDelete();

  EVENT_MAP_BEGIN()
    EVENT_NAME_COMMAND(L"btn_delete", OnDelete)
    CHAIN_EVENT_MAP(CConfirmDialog)
  EVENT_MAP_END()

 private:
  // The list's adapter, held by the list; null when the layout has no list.
  CDrawOrderConfirmAdapter *m_adapter = nullptr;
};
