/*
 * Keeps the board's contracts as copies in row order and fills recycled row windows from them. A
 * fill writes the fixed columns as plain text, then looks the contract up in the market tree and
 * hands that object to the quote cells, which follow it from there on. When the list parks a row
 * window, an event handler detaches its cells again. The code lookups share one search and differ
 * in what they give when nothing matches.
 */
#include "Window/Adapter/ContractsMcAdapter.h"

#include "Common/MarketModel.h"
#include "Utils/SysUtils.h"
#include "controls/QuoteText.h"
#include "soui/controls/SItemPanel.h"
#include "soui/controls/SItemPanelParked.h"

using SOUI::SStringW;
using SOUI::SWindow;

namespace {

// The quote cells of a board row, each following one field of the contract.
const wchar_t *const kQuoteCells[] = {
    L"txt_zxj", L"txt_buyprice", L"txt_sellprice", L"txt_buyvolume", L"txt_sellvolume", L"txt_zcjl",
    L"txt_ccl", L"txt_zhd",      L"txt_jsj",       L"txt_zsp",       L"txt_zjs",        L"txt_kp",
    L"txt_zgj", L"txt_zdj",      L"txt_zf",        L"txt_time",
};

SStringW Int64Text(int64_t value) {
  SStringW text;
  text.Format(L"%lld", static_cast<long long>(value));
  return text;
}

// A row holds only a copy of the contract's data, while the cells need the tree's own object. Each
// level is searched only when the one above was found, so a missing exchange, commodity or
// contract alike gives null.
CContract *FindInTree(const CContractInfo &info) {
  CExchangeNode *exchange = FindExchange(info.m_commodity.m_exchange.m_exchangeNo);
  CCommodityNode *commodity = exchange ? exchange->FindCommodity(info.m_commodity.m_commodityNo) : nullptr;
  return commodity ? commodity->FindContract(info.m_contractNo) : nullptr;
}

// A row window the list keeps unshown for reuse follows no contract: a
// board refilled with fewer rows keeps no quote subscription for them.
bool UnbindParkedRow(SOUI::EventArgs *e) {
  auto *row = SOUI::sobj_cast<SWindow>(e->sender);
  if (row == nullptr) return false;
  // Binding walks the same name table, so whatever was bound is released here. A quote column left
  // out of the table would get neither.
  for (const wchar_t *name : kQuoteCells)
    if (auto *cell = row->FindChildByName2<CQuoteText>(name)) cell->ClearQuoteContract();
  return false;
}

}  // namespace

bool CContractsMcAdapter::GetRow(unsigned index, CContractInfo &info) const {
  if (index >= m_rows.size()) return false;
  info = m_rows[index];
  return true;
}

int64_t CContractsMcAdapter::GetContractIdAt(unsigned index) const {
  return index < m_rows.size() ? m_rows[index].m_contractId : -1;
}

int CContractsMcAdapter::Find(const SStringW &code) const {
  for (size_t i = 0; i < m_rows.size(); ++i) {
    const CContractInfo &row = m_rows[i];
    // Such a row is passed over even when its code matches: with one in row 0 and an ordinary
    // contract of the same code in row 3, the answer is 3.
    if (row.m_contractName.Find(L"主连") >= 0) continue;
    if (row.m_contractCode.CompareNoCase(code) == 0) return static_cast<int>(i);
  }
  return -1;
}

bool CContractsMcAdapter::FindByCode(const SStringW &code, CContractInfo &info) const {
  const int index = Find(code);
  if (index < 0) return false;
  info = m_rows[static_cast<size_t>(index)];
  return true;
}

int CContractsMcAdapter::IndexOfCode(const SStringW &code) const {
  const int index = Find(code);
  // 0 is also the index of a real first row, and is given even for an empty board, so a caller
  // that must notice a miss needs FindByCode.
  return index < 0 ? 0 : index;
}

void CContractsMcAdapter::getView(int position, SWindow *pItem, pugi::xml_node xmlTemplate) {
  if (pItem == nullptr) return;
  BuildRow(pItem, xmlTemplate);
  if (m_owner != nullptr)
    pItem->GetEventSet()->subscribeEvent(SOUI::EventItemPanelDbclick::EventID, &CQuoteBoardOwner::OnQuoteRowDblClick,
                                         m_owner);
  pItem->GetEventSet()->subscribeEvent(SOUI::EventItemPanelParked::EventID, SOUI::Subscriber(&UnbindParkedRow));
  // The handlers are attached before this check, so a window filled for a position beyond the rows
  // has them too, while its texts and cells stay as they were.
  if (position < 0 || position >= getCount()) return;
  const CContractInfo &info = m_rows[static_cast<size_t>(position)];
  FillStaticColumns(position, pItem, info);
  BindQuoteCells(pItem, info);
}

void CContractsMcAdapter::FillStaticColumns(int position, SWindow *pItem, const CContractInfo &info) {
  // Positions count from 0 and the shown number from 1, so position 0 reads "1".
  SetColumnText(pItem, L"txt_number", Int64Text(position + 1));
  SetColumnText(pItem, L"txt_categoryid", Int64Text(info.m_commodity.m_id));
  SetColumnText(pItem, L"txt_contractid", Int64Text(info.m_contractId));
  SetColumnText(pItem, L"txt_code", info.m_contractCode);
  SetColumnText(pItem, L"txt_hymc", info.m_contractName);
  SetColumnText(pItem, L"txt_hydm", info.m_contractCode);
}

void CContractsMcAdapter::BindQuoteCells(SWindow *pItem, const CContractInfo &info) {
  CContract *contract = FindInTree(info);
  // The tick size comes from the row's own copy, so the decimals can be set even when the tree
  // does not hold the contract.
  const SStringW decimals = Int64Text(DecimalPlaces(info.m_commodity.m_tickSize));
  for (const wchar_t *name : kQuoteCells) {
    auto *cell = pItem->FindChildByName2<CQuoteText>(name);
    if (cell == nullptr) continue;
    cell->SetAttribute(L"tksize", decimals, FALSE);
    if (contract != nullptr) {
      cell->SetQuoteContract(contract);
    } else {
      // A reused row window must not go on showing another contract.
      cell->ClearQuoteContract();
      cell->SetWindowText(L"--");
    }
  }
}
