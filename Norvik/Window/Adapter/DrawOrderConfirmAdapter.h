// CDrawOrderConfirmAdapter: the account's stored draw orders, list
// "mclv_order" of the draw-order confirmation dialog shown after a trade
// login. Columns: txt_type ("画线下单"), txt_contract (the stored contract
// key), txt_qty, txt_condition (the trigger in words, e.g.
// "当 最新价>=3500时以 对手价 买开") and the link lk_delete, which removes its
// draw order from the list and from the local database. No header sorts.
//
// A row whose contract is not in the market tree shows empty texts and its
// link deletes nothing. Deletions notify the list once each; adding rows
// does not notify.
//
// Follows the conventions of CMcAdapterFrame; UI thread only, like the
// database it deletes from.
#pragma once

#include "Utils/DrawOrderRecord.h"
#include "Window/Adapter/McAdapterFrame.h"

#include <list>

class CDrawOrderConfirmAdapter : public CMcAdapterFrame {
 public:
  int getCount() override;
  void getView(int position, SOUI::SWindow *pItem, pugi::xml_node xmlTemplate) override;

  // Appends one draw order; no notification.
  void AddRow(CDrawOrderRecord record);
  // Deletes every listed draw order, then every DRAW_ORDER row of the
  // logged-in account (CUserInfo::GetUserId), listed or not; notifies once.
  void DeleteAll();

 private:
  bool OnDeleteClick(SOUI::EventCmd *e);

  // A list, not a vector: a record's assignment keeps its own id, so rows
  // must never be moved over one another.
  std::list<CDrawOrderRecord> m_rows;
};
