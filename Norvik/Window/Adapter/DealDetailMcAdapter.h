// CDealDetailMcAdapter: the tick-by-tick fills of the contract the chart
// shows ("mclv_dealDetail"), newest first, at most 101 of them.
//
// The adapter is also a quote observer: fills arrive through its detail
// side (OnDetail), each added and the list told at once. TickFillCache keeps
// the list of every contract shown for the life of the process, so switching
// back to a contract shows its recent fills at once; fills pushed while
// another contract was shown are not received.
//
// UI thread only.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "Common/QuoteNotify.h"
#include "Window/Adapter/McAdapterFrame.h"

// One fill as the quote server pushed it.
struct CTickFillRow {
  SOUI::SStringW m_updateTime;  // "%d-%d-%d %d:%d:%d.%d": date, time, milliseconds
  double m_price = 0;
  double m_volume = 0;
  double m_openInterestChange = 0;
  int32_t m_nature = 0;     // 0 none, 1 turnover, 2 both open, 3 open, 4 both close, 5 close
  int32_t m_direction = 0;  // 0 none, 1 buy, 2 sell
};

// Every shown contract's fills, newest first, by contract key
// ("exchange,type,commodity,contract"). Never cleared.
extern std::map<SOUI::SStringW, std::vector<CTickFillRow>> TickFillCache;

// The time column's text of a fill's update time: "hh:mm:ss", or
// "--:--:--" when the text does not follow the quote server's pattern.
SOUI::SStringW TickFillTimeText(const SOUI::SStringW &updateTime);

// The cache key of a pushed fill and of a contract; equal for the same
// contract.
SOUI::SStringW TickFillKey(const quote::QuoteFilledData &fill);
SOUI::SStringW TickFillKey(const CContractInfo &info);

class CDealDetailMcAdapter : public CMcAdapterFrame, public CQuoteNotify {
 public:
  CDealDetailMcAdapter() = default;
  ~CDealDetailMcAdapter() override = default;

  // Shows the contract's cached fills (none for null or a contract never
  // shown), then follows its fills. The caller notifies the list.
  void SetDetailContract(CContract *contract) override;
  // Adds the fill, newest first, dropping the oldest of a full list, and
  // tells the list: invalidated when the count stayed, changed otherwise.
  void OnDetail(const quote::QuoteFilledData &detail) override;

  // ---- the list's questions
  int getCount() override { return static_cast<int>(m_rows.size()); }
  void getView(int position, SOUI::SWindow *pItem, pugi::xml_node xmlTemplate) override;
  // The fills stay newest first.
  BOOL OnSort(int, SOUI::SHDSORTFLAG *, int) override { return TRUE; }

 private:
  std::vector<CTickFillRow> m_rows;  // newest first
};
