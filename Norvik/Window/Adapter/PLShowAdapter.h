// CPLShowAdapter: the active stop-profit/stop-loss settings of a position,
// read-only, list "mclv_pal" of the pop-up shown over a position's stop
// marker. Columns: txt_qty, txt_profit, txt_loss ("点差价" and the distance
// in distance mode), txt_period ("当日有效", "永久有效"), txt_status. No
// header sorts.
//
// Follows the conventions of CMcAdapterFrame; UI thread only.
#pragma once

#include "Window/Adapter/McAdapterFrame.h"

#include <rapidjson/fwd.h>

#include <vector>

// One stop-profit/stop-loss setting as the pop-up shows it.
struct CPLShowRow {
  int RealQty = 0;
  double StopWin = 0;
  double StopLoss = 0;
  double FloatLoss = 0;  // above 0: a stop distance instead of a stop-loss price
  int CloseType = 0;     // 'T' for the day, 'A' until removed
  int State = 0;         // 1 on, 0 off
};

class CPLShowAdapter : public CMcAdapterFrame {
 public:
  int getCount() override;
  void getView(int position, SOUI::SWindow *pItem, pugi::xml_node xmlTemplate) override;
  // Nothing sorts. Always TRUE.
  BOOL OnSort(int iCol, SOUI::SHDSORTFLAG *stFlags, int nCols) override;

  // Removes all rows; no notification.
  void Clear();
  // The tick whose decimals prices are shown with.
  void SetTickSize(double tickSize);
  // One element of a settings reply's "data": appended when its "State" is
  // 1. "RealQty", "StopWin", "StopLoss", "FloatLoss", "CloseType" and
  // "State" are read as numbers; a missing value, or one of another JSON
  // type (or an integer beyond 32 bits), reads as 0. Any JSON value is
  // taken; one that is no object adds nothing.
  void AddFromJson(const rapidjson::Value &element);

 private:
  std::vector<CPLShowRow> m_rows;
  double m_tickSize = 0;
};
