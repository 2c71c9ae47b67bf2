// CKlineListMcAdapter: a contract's K-line bars as a table ("mclv_kllist"),
// one row per bar: time, open, high, low, close, volume and amount.
//
// Bars come from two places: the K-line data replies for the list
// (LoadJson: a whole series, added to the rows held and sorted by time) and
// the live pushes of the period on show (OnKline: the bar of a held time is
// replaced and moved to the end, a bar of a new time appended). Whenever a
// bar is added the list is scrolled to the newest one.
//
// Prices are coloured against the close of the row filled just before
// (getView keeps it), so the list's top-to-bottom filling colours each bar
// against the bar above it. Volumes and amounts are 32-bit: values beyond
// that range are clamped.
//
// UI thread only.
#pragma once

#include <rapidjson/fwd.h>

#include <cstdint>
#include <vector>

#include "Common/QuoteNotify.h"
#include "Window/Adapter/McAdapterFrame.h"

namespace SOUI {
class SMCListView;
}

struct CKlineListRow {
  int64_t m_time = 0;  // start of the bar, calendar seconds
  double m_open = 0;
  double m_high = 0;
  double m_low = 0;
  double m_close = 0;
  int32_t m_volume = 0;
  int32_t m_amount = 0;
};

class CKlineListMcAdapter : public CMcAdapterFrame, public CQuoteNotify {
 public:
  // `list` (not owned, may be null) is the list this adapter fills, scrolled
  // to the newest bar when bars are added.
  explicit CKlineListMcAdapter(SOUI::SMCListView *list) : m_list(list) {}
  ~CKlineListMcAdapter() override = default;

  // Adds the bars of a K-line data reply ({"code":0,"data":[{"date",
  // "time","open","high","low","close","volume","amount"}, ...]}, every value
  // a string) to the rows held, sorts all rows by time and shows the newest.
  // A reply whose "code" is not 0 changes nothing; elements with a date
  // before 1970, a date or time out of range, or a missing or non-string
  // value are skipped.
  void LoadJson(const rapidjson::Value &document);
  void Clear() { m_rows.clear(); }  // no notification
  // Pushes of any other period are ignored.
  void SetKlineType(int32_t period) { m_klineType = period; }
  void SetPriceDecimals(int decimals) { m_priceDecimals = decimals; }

  void OnKline(const KlinePush &kline) override;

  // ---- the list's questions
  int getCount() override { return static_cast<int>(m_rows.size()); }
  void getView(int position, SOUI::SWindow *pItem, pugi::xml_node xmlTemplate) override;
  // The bars keep their time order.
  BOOL OnSort(int, SOUI::SHDSORTFLAG *, int) override { return FALSE; }

 private:
  // Tells the list of the added rows and scrolls it to the last one.
  void ShowNewest();

  SOUI::SMCListView *m_list;
  std::vector<CKlineListRow> m_rows;
  int32_t m_klineType = 0;
  int m_priceDecimals = 0;
  double m_lastClose = 0;  // close of the row filled last; 0: none yet
};
