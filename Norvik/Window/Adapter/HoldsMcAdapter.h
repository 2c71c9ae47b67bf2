// CHoldsMcAdapter: the positions table "mclv_hold", PositionList grouped by
// contract and side, with markers telling whether stop-profit and stop-loss
// rules exist for a row; resting the pointer on a row's markers ("wd_pl")
// opens the stop-profit/stop-loss pop-up for that position, leaving them
// closes it.
//
// The main window drives it: positions reply -> LoadPositionsJson, Rebuild,
// notifyDataSetChanged; position push -> OnPositionUpdate, Rebuild,
// notifyDataSetChanged; floating-profit push -> OnPositionFloat,
// notifyDataSetInvalidated; each stop-rule reply -> ApplyStopProfitLoss.
//
// Follows the conventions of CMcAdapterFrame; UI thread only.
#pragma once

#include "Utils/PushRecords.h"
#include "Window/Adapter/McAdapterFrame.h"
#include "Window/Adapter/PositionList.h"

#include <rapidjson/document.h>

#include <map>
#include <vector>

// One stop-profit/stop-loss rule known for a position key (only its five
// identifying fields are filled).
struct CStopSettingRecord {
  int32_t Id = 0;
  SOUI::SStringW CreateAt;
  int32_t RealQty = 0;
  double StopWin = 0;    // stop-profit price; 0 for none
  double StopLoss = 0;   // stop-loss price; 0 for none
  double FloatLoss = 0;  // trailing loss; 0 for none
  int32_t CloseType = 0;
  int32_t State = 0;  // 0: the rule is off
  CPositionKey Key;
};

class CHoldsMcAdapter : public CMcAdapterFrame {
 public:
  int getCount() override;
  void getView(int position, SOUI::SWindow *pItem, pugi::xml_node xmlTemplate) override;
  // Nothing sorts. Always TRUE.
  BOOL OnSort(int iCol, SOUI::SHDSORTFLAG *stFlags, int nCols) override;

  // Regroups PositionList into the rows: one row per key, in the order of
  // the key's first record, with the quantity-weighted mean price, margin
  // and fee as totals (per lot times lots), quantities and profits summed;
  // the rest is the first record's. A key whose lots add up to 0 keeps the
  // price it had. No notification.
  void Rebuild();
  // Applies a position push to PositionList: a new position number is
  // appended (unless its quantity is below 1), a quantity below 1 removes a
  // known one, any other quantity updates its figures. Does not regroup.
  void OnPositionUpdate(const PositionPush &push);
  // The push's figures go to its position number's records, each writing an
  // information log line; then regroups (also for an unknown number).
  void OnPositionFloat(const PositionFloat &push);
  // Replaces the rules of the reply's position key ("src") with its "data"
  // elements whose State is not 0; none left removes the key. A reply that
  // cannot be read whole changes nothing and writes one error log line.
  void ApplyStopProfitLoss(const rapidjson::Value &reply);
  // Every rule of the contract's keys (both sides), keys in key order,
  // rules in reply order.
  std::vector<CStopSettingRecord> GetStopSettingsOfContract(const SOUI::SStringW &exchangeNo, int commodityType,
                                                            const SOUI::SStringW &commodityNo,
                                                            const SOUI::SStringW &contractNo) const;
  // Copies grouped row i; the caller passes an index below getCount (for
  // another, `row` stays as it was).
  void GetRow(int i, CPositionRecord &row) const;

 private:
  bool OnItemDbClick(SOUI::EventArgs *e);
  bool OnMarkersHover(SOUI::EventArgs *e);
  bool OnMarkersLeave(SOUI::EventArgs *e);
  bool OnMarkersMove(SOUI::EventArgs *e);
  void ShowMarkers(SOUI::SWindow *pItem, const CPositionKey &key);
  // `text` in the cell `name`, coloured as a profit (`value` 0 or above) or
  // a loss.
  static void ShowProfit(SOUI::SWindow *pItem, LPCWSTR name, const SOUI::SStringW &text, double value);

  std::map<CPositionKey, std::vector<CStopSettingRecord>> m_stopSettings;
  std::vector<CPositionRecord> m_rows;  // grouped
};
