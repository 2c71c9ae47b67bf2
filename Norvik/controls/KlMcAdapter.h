// The bar adapter of the K-line price area: a copy of the shown bars,
// oldest first, which the price area shows one item per bar.
//
// The K-line window owns the series; it copies it in with SetBars and then
// tells the adapter's observers itself (notifyDataSetChanged after bars
// were added or replaced, notifyDataSetInvalidated after the newest bar
// changed): until then the view shows what it showed. Reference counted
// like every kit adapter; UI thread only.
#pragma once

#include <soui/controls/SAdapterBase.h>

#include <span>
#include <vector>

#include "chart/KlineBar.h"
#include "chart/VisibleRangePass.h"

class CKlMcAdapter : public SOUI::SMcAdapterBase {
 public:
  CKlMcAdapter() = default;

  // The bars become a copy of `bars`; observers are not told.
  void SetBars(std::vector<CKlineBar> bars);
  void ClearBars();
  // Copies bar `index`; false (nothing copied) when there is no such bar.
  bool GetBar(int index, CKlineBar &bar) const;
  const std::vector<CKlineBar> &GetBars() const { return m_bars; }
  // Bar `index` after clamping the index to the bars there are and writing
  // it back; without bars the default bar, `index` untouched.
  CKlineBar GetBarAt(int &index) const;
  // Writes `values` into the main-chart caches of bars first, first + 1,
  // ... (those beyond the bars are left out); observers are not told.
  void CacheMainValues(int first, std::span<const KlMainValues> values);
  // The first bar whose time equals `time` exactly; false when none.
  bool IndexOfTime(const CTime &time, int &index) const;

  // ---- the list's questions
  int getCount() override;
  // Builds the item from `xmlTemplate` the first time it is used, then
  // gives its candle "klctl" the bar's open, close, high and low.
  void getView(int position, SOUI::SWindow *pItem, pugi::xml_node xmlTemplate) override;
  // "col1" for column 0: the template's column window.
  SOUI::SStringW GetColumnName(int iCol) const override;
  // Bars keep their time order.
  BOOL OnSort(int iCol, SOUI::SHDSORTFLAG *stFlags, int nCols) override;

 private:
  std::vector<CKlineBar> m_bars;
};
