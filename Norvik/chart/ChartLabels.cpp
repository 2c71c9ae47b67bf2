/*
 * Translates between the numeric codes of periods and indicators, their chart menu items and their
 * display texts. Period lookups in both directions scan one table, so a period's label, item and
 * routing sit together in a single row. Main indicators map to items by arithmetic over a
 * contiguous range, while sub-indicators use a table in which the position is the code.
 * Sub-indicator titles also read the current parameters from the config passed in; nothing here
 * keeps state between calls.
 */
#include "chart/ChartLabels.h"

#include <iterator>

#include "chart/IdxConfig.h"

namespace {

struct PeriodRow {
  int period;
  const wchar_t *label;  // "%d" rows take the custom count
  int item;              // the item of "周期切换" that marks the period
  bool direct;           // chosen by the view itself, else by the main window
};

const PeriodRow kPeriods[] = {
    {0, L"1分钟", 706, true},   {1, L"5分钟", 708, true},    {2, L"10分钟", 709, true},
    {3, L"15分钟", 710, true},  {4, L"30分钟", 711, true},   {5, L"60分钟", 712, true},
    {6, L"日线", 701, true},    {7, L"3分钟", 707, false},   {8, L"120分钟", 713, false},
    {9, L"%d分钟", 714, false}, {10, L"周线", 702, false},   {11, L"月线", 703, false},
    {12, L"年线", 704, false},  {13, L"%d天", 705, false},
};

const PeriodRow *PeriodRowOf(int period) {
  for (const PeriodRow &row : kPeriods)
    if (row.period == period) return &row;
  return nullptr;
}

const PeriodRow *PeriodRowOfItem(int item) {
  for (const PeriodRow &row : kPeriods)
    if (row.item == item) return &row;
  return nullptr;
}

constexpr int kFirstMainItem = 1211;
constexpr int kMainCount = 5;

// A row's position in kSubs is its sub-indicator code, so rows must not be reordered even though
// the items are out of sequence: 1235 sits at code 6 and 1223 at code 7. The last row holds the
// place of code 11, with item 0 for no menu item.
struct SubRow {
  int item;
  const wchar_t *name;
};

// By sub-indicator code.
const SubRow kSubs[] = {
    {1221, L"vol"}, {1222, L"vr"},  {1231, L"macd"}, {1232, L"kdj"}, {1233, L"rsi"}, {1234, L"cci"},
    {1235, L"bias"}, {1223, L"obv"}, {1236, L"wr"},   {1237, L"dma"}, {1238, L"psy"}, {0, L""},  // MACD能量棒
};

// Hands over three ints whatever the format; surplus ones are ignored, but a format with more than
// three specifiers would read arguments that do not exist.
SOUI::SStringW Formatted(const wchar_t *format, int a, int b = 0, int c = 0) {
  SOUI::SStringW text;
  text.Format(format, a, b, c);
  return text;
}

}  // namespace

SOUI::SStringW PeriodLabel(int period, int customCount) {
  const PeriodRow *row = PeriodRowOf(period);
  if (row == nullptr) return SOUI::SStringW();
  // Period 9 with a count of 45 gives "45分钟"; labels without "%d" ignore the count.
  return Formatted(row->label, customCount);
}

const wchar_t *TimeAxisFormat(int period) {
  switch (period) {
    case 6:
    case 10:
    case 11:
    case 12:
    case 13: return L"%Y-%m-%d";
    // The custom minute period 9 lands here, and so does an unknown code.
    default: return L"%m-%d %H:%M";
  }
}

int PeriodMenuItem(int period) {
  const PeriodRow *row = PeriodRowOf(period);
  return row != nullptr ? row->item : 0;
}

int DirectPeriodOfItem(int item) {
  const PeriodRow *row = PeriodRowOfItem(item);
  // The miss value is -1 because 0 is a valid period code.
  return row != nullptr && row->direct ? row->period : -1;
}

int AnyPeriodOfItem(int item) {
  const PeriodRow *row = PeriodRowOfItem(item);
  // Complements DirectPeriodOfItem: item 713 gives 8 here and -1 there, so no item is handled by
  // both routes.
  return row != nullptr && !row->direct ? row->period : -1;
}

int MainIndicatorMenuItem(int code) {
  // Code 3 gives 1211 + 3 - 1 = 1213.
  return code >= 1 && code <= kMainCount ? kFirstMainItem + code - 1 : 0;
}

int MainIndicatorOfItem(int item) {
  return item >= kFirstMainItem && item < kFirstMainItem + kMainCount ? item - kFirstMainItem + 1 : -1;
}

SOUI::SStringW MainIndicatorName(int code) {
  switch (code) {
    case 1: return L"ma";
    case 2: return L"boll";
    case 3: return L"pubu";
    default: return SOUI::SStringW();
  }
}

int SubIndicatorOfItem(int item) {
  // Rows with item 0 are skipped, otherwise looking up item 0 would answer code 11.
  for (int code = 0; code < static_cast<int>(std::size(kSubs)); ++code)
    if (kSubs[code].item != 0 && kSubs[code].item == item) return code;
  return -1;
}

SOUI::SStringW SubIndicatorTitle(int code, const CIdxConfig &config) {
  switch (code) {
    case 0: return L"VOL";
    case 1: return Formatted(L"VR(%d)", config.GetVr()[0].m_value);
    case 2: {
      const auto p = config.GetMacd();  // _short, _long, m: the long period is shown first
      // Stored values 12, 26, 9 read "MACD(26,12,9)".
      return Formatted(L"MACD(%d,%d,%d)", p[1].m_value, p[0].m_value, p[2].m_value);
    }
    case 3: {
      const auto p = config.GetKdj();
      return Formatted(L"KDJ(%d,%d,%d)", p[0].m_value, p[1].m_value, p[2].m_value);
    }
    // Shows the second RSI entry, unlike the other single-value titles, which show the first.
    case 4: return Formatted(L"RSI(%d)", config.GetRsi()[1].m_value);
    case 5: return Formatted(L"CCI(%d)", config.GetCci()[0].m_value);
    case 6: {
      const auto p = config.GetBias();
      return Formatted(L"BIAS(%d,%d,%d)", p[0].m_value, p[1].m_value, p[2].m_value);
    }
    case 7: return L"OBV";
    case 8: return Formatted(L"WR(%d)", config.GetWr()[0].m_value);
    case 9: {
      const auto p = config.GetDma();
      return Formatted(L"DMA(%d,%d,%d)", p[0].m_value, p[1].m_value, p[2].m_value);
    }
    case 10: {
      const auto p = config.GetPsy();
      return Formatted(L"PSY(%d,%d)", p[0].m_value, p[1].m_value);
    }
    default: return SOUI::SStringW();
  }
}

SOUI::SStringW SubIndicatorName(int code) {
  return code >= 0 && code < static_cast<int>(std::size(kSubs)) ? SOUI::SStringW(kSubs[code].name) : SOUI::SStringW();
}
