/*
 * Shows fund statements and cash movements through one shared set of columns. Rows are kept in the
 * order they were added, and the figures are turned into text each time a row is drawn. Clearing
 * and adding do not notify the list, so the caller does.
 */
#include "Window/Adapter/FundMcAdapter.h"

#include <utility>

using SOUI::SStringW;
using SOUI::SWindow;

namespace {

// Keeps the sign, so the profit columns can show losses; Balance is the variant that cuts off at
// 0.
SStringW Money(double value) {
  SStringW text;
  text.Format(L"%.2f", value);
  return text;
}

// Balances and the net cash movement: 0 or below shows as "0.00".
SStringW Balance(double value) { return Money(value > 0 ? value : 0); }

SStringW CurrencyAmount(const SStringW &currency, double value) {
  SStringW text;
  text.Format(L"%s:%.2f", currency.c_str(), value);
  return text;
}

}  // namespace

int CFundMcAdapter::getCount() { return static_cast<int>(m_rows.size()); }

void CFundMcAdapter::getView(int position, SWindow *pItem, pugi::xml_node xmlTemplate) {
  BuildRow(pItem, xmlTemplate);
  if (position < 0 || position >= getCount()) return;
  const CFundRow &row = m_rows[static_cast<size_t>(position)];
  SetColumnText(pItem, L"txt_qczj", Balance(row.TermInitial));
  SetColumnText(pItem, L"txt_qmzj", Balance(row.TermEnd));
  SetColumnText(pItem, L"txt_yhqy", Balance(row.Equity));
  SetColumnText(pItem, L"txt_kyzj", Balance(row.Available));
  SetColumnText(pItem, L"txt_bzjzy", Balance(row.OccupyDeposit));
  // With 100 paid in and 250 paid out the net is -150, which shows as "0.00".
  SetColumnText(pItem, L"txt_crj", Balance(row.CashInValue - row.CashOutValue));
  SetColumnText(pItem, L"txt_pcyk", Money(row.CloseProfit));
  SetColumnText(pItem, L"txt_fdyk", Money(row.FloatProfit));
  SetColumnText(pItem, L"txt_sxf", Money(row.Fee));
  SStringW risk = L"0.00%";
  // Margin in use as a share of equity: 2500 of 10000 gives "25.00%". Equity of 0 or below keeps
  // the preset text and avoids dividing by 0.
  if (row.Equity > 0) risk.Format(L"%.2f%%", row.OccupyDeposit / row.Equity * 100);
  SetColumnText(pItem, L"txt_fxd", risk);
  SetColumnText(pItem, L"txt_sj", row.CreateTime);
  SetColumnText(pItem, L"txt_cj", CurrencyAmount(row.Currency, row.CashOutValue));
  SetColumnText(pItem, L"txt_rj", CurrencyAmount(row.Currency, row.CashInValue));
}

BOOL CFundMcAdapter::OnSort(int, SOUI::SHDSORTFLAG *, int) { return TRUE; }

void CFundMcAdapter::Clear() { m_rows.clear(); }

void CFundMcAdapter::AddRow(CFundRow row) { m_rows.push_back(std::move(row)); }
