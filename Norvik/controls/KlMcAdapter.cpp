/*
 * Holds the shown bars in one vector and answers a list view from it: how many items there are and
 * what each item's candle shows. Lookups by index are checked or clamped against the vector's
 * size. Values cached by CacheMainValues live inside the stored bars, so a later SetBars replaces
 * them too.
 */
#include "controls/KlMcAdapter.h"

#include <algorithm>

#include "controls/KlineCtl.h"

void CKlMcAdapter::SetBars(std::vector<CKlineBar> bars) { m_bars = std::move(bars); }

void CKlMcAdapter::ClearBars() { m_bars.clear(); }

bool CKlMcAdapter::GetBar(int index, CKlineBar &bar) const {
  if (index < 0 || index >= static_cast<int>(m_bars.size())) return false;
  bar = m_bars[static_cast<size_t>(index)];
  return true;
}

CKlineBar CKlMcAdapter::GetBarAt(int &index) const {
  if (m_bars.empty()) return CKlineBar();
  index = std::clamp(index, 0, static_cast<int>(m_bars.size()) - 1);
  return m_bars[static_cast<size_t>(index)];
}

void CKlMcAdapter::CacheMainValues(int first, std::span<const KlMainValues> values) {
  for (size_t k = 0; k < values.size(); ++k) {
    // 64 bits keep the sum from overflowing. With first -2 the values at k 0 and 1 are skipped and
    // k 2 lands in bar 0.
    const int64_t index = int64_t{first} + static_cast<int64_t>(k);
    if (index < 0 || index >= static_cast<int64_t>(m_bars.size())) continue;
    CKlineBar &bar = m_bars[static_cast<size_t>(index)];
    const KlMainValues &v = values[k];
    std::copy(std::begin(v.ma), std::end(v.ma), bar.ma);
    bar.bollMid = v.boll.mid;
    bar.bollTop = v.boll.top;
    bar.bollBottom = v.boll.bottom;
    std::copy(std::begin(v.pubu), std::end(v.pubu), bar.pubu);
  }
}

bool CKlMcAdapter::IndexOfTime(const CTime &time, int &index) const {
  for (size_t i = 0; i < m_bars.size(); ++i) {
    if (m_bars[i].time == time) {
      index = static_cast<int>(i);
      return true;
    }
  }
  return false;
}

int CKlMcAdapter::getCount() { return static_cast<int>(m_bars.size()); }

void CKlMcAdapter::getView(int position, SOUI::SWindow *pItem, pugi::xml_node xmlTemplate) {
  // Only an item without children is built, so a reused panel keeps its windows and just gets new
  // prices.
  if (pItem->GetChildrenCount() == 0) pItem->InitFromXml(xmlTemplate);
  if (position < 0 || position >= static_cast<int>(m_bars.size())) return;
  // By reference: a bar made here would cost a calendar conversion per item.
  const CKlineBar &bar = m_bars[static_cast<size_t>(position)];
  if (auto *candle = pItem->FindChildByName2<SOUI::SKlineCtl>(L"klctl"))
    candle->SetBar(bar.open, bar.close, bar.high, bar.low);
}

SOUI::SStringW CKlMcAdapter::GetColumnName(int iCol) const {
  SOUI::SStringW name;
  name.Format(L"col%d", iCol + 1);
  return name;
}

BOOL CKlMcAdapter::OnSort(int, SOUI::SHDSORTFLAG *, int) { return TRUE; }
