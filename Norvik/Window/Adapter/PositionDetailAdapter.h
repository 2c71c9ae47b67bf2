// CPositionDetailAdapter: the position detail list "mclv_hold_detail", one
// row per position number, not grouped, in reply order then push order.
//
// The main window drives it: positions reply -> LoadJson,
// notifyDataSetChanged; position push -> OnPositionUpdate,
// notifyDataSetChanged; floating-profit push -> OnPositionFloat,
// notifyDataSetInvalidated. Nothing sorts.
//
// Follows the conventions of CMcAdapterFrame; UI thread only.
#pragma once

#include "Utils/PushRecords.h"
#include "Window/Adapter/McAdapterFrame.h"

#include <rapidjson/document.h>

#include <vector>

class CPositionDetailAdapter : public CMcAdapterFrame {
 public:
  int getCount() override;
  void getView(int position, SOUI::SWindow *pItem, pugi::xml_node xmlTemplate) override;
  // Always TRUE; nothing is re-sorted.
  BOOL OnSort(int iCol, SOUI::SHDSORTFLAG *stFlags, int nCols) override;

  // Replaces every row by one per element of the reply's "data" (an array;
  // null for none). "AvailableQty", "CalculatePrice" and "MarkFloat" may be
  // absent or null (0); the other keys the list shows must be there with
  // their type. A reply that cannot be read whole leaves the rows as they
  // were and writes one error log line. No notification.
  void LoadJson(const rapidjson::Value &reply);
  // The row of the push's position number takes the push (its CreateTime
  // and ContractSize stay), or goes when the push's quantity is 0; an
  // unknown number is appended unless its quantity is 0. No notification.
  void OnPositionUpdate(PositionPush push);
  // The first row of the push's position number takes its calculate price,
  // floating profit, previous settlement and mark-to-market profit; an
  // unknown number changes nothing. No notification.
  void OnPositionFloat(PositionFloat push);

 private:
  // "%.2f" of `value` in the cell `name`, "0.0" when that reads as zero,
  // coloured as a profit when what is shown is 0 or above, else as a loss.
  static void ShowProfit(SOUI::SWindow *pItem, LPCWSTR name, double value);

  std::vector<PositionPush> m_rows;
};
