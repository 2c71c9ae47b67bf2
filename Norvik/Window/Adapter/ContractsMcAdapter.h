// CContractsMcAdapter: the rows of the quote board ("mclv_quotation"), one
// contract per row.
//
// The adapter formats no quote itself: every quote column of the row is a
// quote cell (CQuoteText) that follows its contract. Filling a row gives each
// cell the row's contract and its number of price decimals, so a reused row
// window's cells always follow the contract the row now shows (the quote
// session subscribes a contract for its first observer and unsubscribes it
// after its last). A row whose contract is not in the market tree leaves its
// cells unbound, showing "--".
//
// Rows change only through Clear and AddRow, which do not notify the list:
// the caller notifies once after a refill. UI thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "Utils/MarketInfo.h"
#include "Window/Adapter/McAdapterFrame.h"

// The window that owns the board (the quote view): a double click on a row
// opens that row's chart there.
class CQuoteBoardOwner {
 public:
  virtual bool OnQuoteRowDblClick(SOUI::EventArgs *e) = 0;

 protected:
  ~CQuoteBoardOwner() = default;
};

class CContractsMcAdapter : public CMcAdapterFrame {
 public:
  // `owner` is not owned and outlives the adapter's rows.
  explicit CContractsMcAdapter(CQuoteBoardOwner *owner) : m_owner(owner) {}

  void Clear() { m_rows.clear(); }
  void AddRow(CContractInfo info) { m_rows.push_back(std::move(info)); }
  // Copies row `index` out; false (nothing copied) when there is none.
  bool GetRow(unsigned index, CContractInfo &info) const;
  // The row's contract id; -1 when there is no such row.
  int64_t GetContractIdAt(unsigned index) const;
  // The first row, in row order, whose code equals `code` ignoring case,
  // passing over rows whose name contains "主连"; false when none.
  bool FindByCode(const SOUI::SStringW &code, CContractInfo &info) const;
  // The index of the row FindByCode finds; 0 when none.
  int IndexOfCode(const SOUI::SStringW &code) const;

  // ---- the list's questions
  int getCount() override { return static_cast<int>(m_rows.size()); }
  void getView(int position, SOUI::SWindow *pItem, pugi::xml_node xmlTemplate) override;
  // The board keeps the order it was given: a header click sorts nothing.
  BOOL OnSort(int, SOUI::SHDSORTFLAG *, int) override { return FALSE; }

 private:
  // The index FindByCode matches, or -1.
  int Find(const SOUI::SStringW &code) const;
  void FillStaticColumns(int position, SOUI::SWindow *pItem, const CContractInfo &info);
  // Binds every quote cell of the row to the row's contract, or unbinds them
  // when the market tree does not hold it.
  void BindQuoteCells(SOUI::SWindow *pItem, const CContractInfo &info);

  CQuoteBoardOwner *m_owner;
  std::vector<CContractInfo> m_rows;
};
