// The follower orders window's three lists: one follower account's
// positions (mc_position), orders (mc_order) and fills (mc_trade), as the
// rows of Common/FollowEvents.h. Each adapter keeps its rows in display
// order: SetRows sorts them (positions descending by account, contract,
// direction, quantity, average, profit and margin; orders and fills
// earliest first, rows of one time in the order they came).
//
// Cells. Every list: txt_number (1-based row), txt_account, txt_contract.
//   positions: txt_side ("买入" long '2', "卖出" short '3'), txt_price (the
//     open average, PriceDecimals(tick) + 2 places), txt_qty, txt_profit
//     ("%.2f", red "#FF204A" from 0 up, green "#56963A" below), txt_margin.
//   orders: txt_side ("买入" '0', "卖出" '1'), txt_offsetflag ("开仓" when
//     the flags hold '0', else "平仓" when they hold '1'), txt_price
//     (PriceDecimals(tick) places), txt_qty, txt_status, txt_orderid,
//     txt_time (local "%Y-%m-%d %H:%M:%S", empty for a time of 0).
//   fills: txt_tradeid, txt_orderid, then side, offset, price, quantity and
//     time as for orders.
// An unknown code leaves its cell empty. No header sorts.
//
// Follows the conventions of CMcAdapterFrame; UI thread only.
#pragma once

#include <vector>

#include "Common/FollowEvents.h"
#include "Window/Adapter/McAdapterFrame.h"

// The number of decimals a price with this tick shows: 0 for a whole tick
// (0 included), else the digits of the tick's fraction written "%.10f"
// without its trailing zeros (0.2 gives 1, 2.5 gives 1, 0.005 gives 3).
int PriceDecimals(double tick);

// Earlier insert (fill) time first.
bool CompareMOrderRowsByTime(const CMOrderRow &a, const CMOrderRow &b);
bool CompareMTradeRowsByTime(const CMTradeRow &a, const CMTradeRow &b);

// The frame the three adapters share: the rows, their count and the
// row window; a subclass sorts and fills the cells of one row.
template <class Row>
class CFollowRowAdapter : public CMcAdapterFrame {
 public:
  int getCount() override { return static_cast<int>(m_rows.size()); }
  void getView(int position, SOUI::SWindow *pItem, pugi::xml_node xmlTemplate) override {
    BuildRow(pItem, xmlTemplate);
    if (position < 0 || position >= getCount()) return;
    SetColumnText(pItem, L"txt_number", IntegerText(position + 1));
    SetColumnText(pItem, L"txt_account", m_rows[position].account);
    SetColumnText(pItem, L"txt_contract", m_rows[position].contract);
    FillRow(pItem, m_rows[position]);
  }
  // Header clicks change nothing.
  BOOL OnSort(int, SOUI::SHDSORTFLAG *, int) override { return TRUE; }

  // The rows of one answer, in place of the ones shown.
  void SetRows(std::vector<Row> rows) {
    Sort(rows);
    m_rows = std::move(rows);
  }
  void Clear() { m_rows.clear(); }

 protected:
  virtual void Sort(std::vector<Row> &rows) const = 0;
  // The cells beyond number, account and contract.
  virtual void FillRow(SOUI::SWindow *pItem, const Row &row) const = 0;

 private:
  std::vector<Row> m_rows;
};

class CPositionAdapter : public CFollowRowAdapter<CMPositionRow> {
 protected:
  void Sort(std::vector<CMPositionRow> &rows) const override;
  void FillRow(SOUI::SWindow *pItem, const CMPositionRow &row) const override;
};

class COrderAdapter : public CFollowRowAdapter<CMOrderRow> {
 protected:
  void Sort(std::vector<CMOrderRow> &rows) const override;
  void FillRow(SOUI::SWindow *pItem, const CMOrderRow &row) const override;
};

class CTradeAdapter : public CFollowRowAdapter<CMTradeRow> {
 protected:
  void Sort(std::vector<CMTradeRow> &rows) const override;
  void FillRow(SOUI::SWindow *pItem, const CMTradeRow &row) const override;
};
