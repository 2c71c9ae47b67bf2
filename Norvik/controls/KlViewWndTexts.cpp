// The K-line window's title-bar texts: the main indicator's title and
// values, the sub panes' titles, and what the crosshair shows (the sub
// panes' values, the overlay's detail record, the main values at the bar
// under the cursor). The parameters are read from CIdxConfig at every call.
#include <algorithm>

#include "chart/ChartLabels.h"
#include "chart/FsFormat.h"
#include "chart/IdxConfig.h"
#include "chart/Indicators.h"
#include "controls/KAssistView.h"
#include "controls/KlMcAdapter.h"
#include "controls/KlView.h"
#include "controls/KlViewWnd.h"

namespace SOUI {

namespace {

// The main indicators with texts of their own, and where their lines lie
// among the price area's series.
enum MainIndicator { kMainMa = 1, kMainBoll = 2, kMainPubu = 3, kMainVez = 4, kMainDdhx = 5 };
constexpr int kMaSeries = 0;    // five lines
constexpr int kBollSeries = 5;  // middle, top, bottom
constexpr int kPubuSeries = 8;  // six lines
constexpr int kMaLines = 5;
constexpr int kBollLines = 3;
constexpr int kPubuLines = 6;
constexpr int kMainLabels = 6;

void SetText(SWindow *root, const wchar_t *name, const std::wstring &text) {
  if (SWindow *label = root->FindChildByName(name)) label->SetWindowText(text.c_str());
}

void SetShown(SWindow *root, const wchar_t *name, bool shown) {
  if (SWindow *label = root->FindChildByName(name)) label->SetVisible(shown ? TRUE : FALSE, TRUE);
}

std::wstring MainLabelName(int k) { return FsFormat(L"txt_kl_index%d", k); }

// A main-chart value in the price format; 0 is a value that could not be
// computed (an average longer than the bars there are), read as "--".
std::wstring MainValueText(const SStringW &priceFormat, double value) {
  return value == 0 ? std::wstring(L"--") : FsFormat(priceFormat.c_str(), value);
}

// The quote view's pane titles, and the energy bars under their name.
std::wstring SubTitle(int code, const CIdxConfig &config) {
  return code == kSubMacdBar ? L"MACD能量棒" : SubIndicatorTitle(code, config).str();
}

// A sub pane's value labels for one point, by its indicator; an empty
// text leaves the label as it is.
struct SubLabels {
  std::wstring text[3];
};

SubLabels SubValueTexts(int code, const CAssistPoint &p) {
  switch (code) {
    case kSubVol: return {{FsFormat(L"%d", static_cast<int>(p.value1)), L"", L""}};
    case kSubVr:
    case kSubRsi:
    case kSubCci: return {{FsFormat(L"%.2f", p.value1), L"", L""}};
    case kSubMacd:
      return {{FsFormat(L"DIFF %.2f", p.value1), FsFormat(L"DEA %.2f", p.value2), FsFormat(L"%.2f", p.value3)}};
    case kSubKdj:
    case kSubBias:
      return {{FsFormat(L"%.2f", p.value1), FsFormat(L"%.2f", p.value2), FsFormat(L"%.2f", p.value3)}};
    case kSubMacdBar: return {{FsFormat(L"MACD %.2f", p.value1), FsFormat(L"Q %.2f", p.value2), L""}};
    default: return {};
  }
}

const CIdxConfig &Config() { return CIdxConfig::getSingleton(); }

}  // namespace

// ---- main-indicator writers

void SKlViewWnd::SetMaTexts(const double values[5]) {
  const auto n = Config().GetMa();
  SetText(this, L"txt_kl_name",
          FsFormat(L"MA组合(%d,%d,%d,%d,%d)", n[0].m_value, n[1].m_value, n[2].m_value, n[3].m_value, n[4].m_value));
  for (int k = 0; k < kMaLines; ++k)
    SetText(this, MainLabelName(k + 1).c_str(),
            FsFormat(L"MA%d ", n[k].m_value) + MainValueText(m_strPriceFormat, values[k]));
  SetShown(this, L"txt_kl_index4", true);
  SetShown(this, L"txt_kl_index5", true);
  SetShown(this, L"txt_kl_index6", false);
}

void SKlViewWnd::SetBollTexts(double middle, double top, double bottom) {
  const auto p = Config().GetBoll();
  SetText(this, L"txt_kl_name", FsFormat(L"BOLL(%d,%d,%d)", p[0].m_value, p[1].m_value, p[2].m_value));
  const wchar_t *captions[] = {L"MID ", L"TOP ", L"BOTTOM "};
  const double values[] = {middle, top, bottom};
  for (int k = 0; k < kBollLines; ++k)
    SetText(this, MainLabelName(k + 1).c_str(), captions[k] + MainValueText(m_strPriceFormat, values[k]));
  for (int k = kBollLines + 1; k <= kMainLabels; ++k) SetShown(this, MainLabelName(k).c_str(), false);
}

void SKlViewWnd::SetPubuTexts(const double values[6]) {
  const auto m = Config().GetPubu();
  SetText(this, L"txt_kl_name",
          FsFormat(L"PUBU(%d,%d,%d,%d,%d,%d)", m[0].m_value, m[1].m_value, m[2].m_value, m[3].m_value,
                   m[4].m_value, m[5].m_value));
  for (int k = 0; k < kPubuLines; ++k)
    SetText(this, MainLabelName(k + 1).c_str(),
            FsFormat(L"PB%d ", k + 1) + MainValueText(m_strPriceFormat, values[k]));
  for (int k = kBollLines + 1; k <= kMainLabels; ++k) SetShown(this, MainLabelName(k).c_str(), true);
}

void SKlViewWnd::UpdateMainIndicatorTexts(const CKlineBar &bar) {
  if (m_pKlView == nullptr) return;
  // Labels 1 to `shown` show, the others hide.
  auto showLabels = [this](int shown) {
    for (int k = 1; k <= kMainLabels; ++k) SetShown(this, MainLabelName(k).c_str(), k <= shown);
  };
  switch (m_pKlView->GetMainIndicator()) {
    case kMainMa:
      showLabels(kMaLines);
      SetMaTexts(bar.ma);
      return;
    // The readouts of one bar title the bands and the PUBU lines with
    // fixed texts, whatever the parameters.
    case kMainBoll:
      showLabels(kBollLines);
      SetBollTexts(bar.bollMid, bar.bollTop, bar.bollBottom);
      SetText(this, L"txt_kl_name", L"BOLL(26,2,2)");
      return;
    case kMainPubu:
      showLabels(kPubuLines);
      SetPubuTexts(bar.pubu);
      SetText(this, L"txt_kl_name", L"PUBU(4,6,9,13,18,24)");
      return;
    case kMainVez:
      SetText(this, L"txt_kl_name", L"全形量化");
      showLabels(0);
      return;
    case kMainDdhx:
      SetText(this, L"txt_kl_name", L"高低点划线");
      SetText(this, L"txt_kl_index2", L"浪折线上:-");
      SetText(this, L"txt_kl_index4", L"浪折线下:-");
      for (int k = 1; k <= kMainLabels; ++k) SetShown(this, MainLabelName(k).c_str(), k == 2 || k == 4);
      return;
    default: return;
  }
}

// ---- titles and the newest values

void SKlViewWnd::RefreshSubIndicatorTitles() {
  for (int i = 1; i < GetPaneCount(); ++i) {
    SSplitPane *pane = GetPane(i);
    if (CKAssistView *sub = pane->FindChildByName2<CKAssistView>(L"ka_1"))
      SetText(pane, L"txt_kv_name", SubTitle(sub->GetIndicator(), Config()));
  }
  RefreshLastMainIndicator();
}

void SKlViewWnd::RefreshLastMainIndicator() {
  CKlMcAdapter *adapter = Bars();
  if (adapter == nullptr) return;
  const std::vector<CKlineBar> &bars = adapter->GetBars();
  const bool newestInView =
      m_pKlView->GetFirstVisibleIndex() + m_pKlView->GetVisibleCount() == static_cast<int>(bars.size());
  const uint32_t newest = bars.empty() ? 0 : static_cast<uint32_t>(bars.size() - 1);
  double high = m_pKlView->GetVisibleHigh();
  double low = m_pKlView->GetVisibleLow();
  // The newest value of a line replaces its last point and widens the
  // visible range; a value of 0 means "not computed".
  auto takeNewest = [&](std::vector<CKlCurvePoint> &line, double value, bool repaint) {
    if (!newestInView || value == 0) return;
    line.back().value = value;
    high = std::max(high, value);
    low = std::min(low, value);
    if (repaint) m_pKlView->InvalidateRect(line.back().itemRect);
  };
  // Every line's newest point from `newestOf(k)`; the values of the lines'
  // last points into `values`, 0 for a line without points (an average
  // longer than the bars there are). False when no line has points: the
  // price range stays, and the readouts read "--".
  auto refreshLines = [&](int firstSeries, int lines, const auto &newestOf, double *values, bool repaint) {
    bool any = false;
    for (int k = 0; k < lines; ++k) {
      std::vector<CKlCurvePoint> &line = m_pKlView->m_series[firstSeries + k];
      values[k] = 0;
      if (line.empty()) continue;
      takeNewest(line, newestInView ? newestOf(k) : 0, repaint);
      values[k] = line.back().value;
      any = true;
    }
    if (any) m_pKlView->SetPriceRange(high, low);
    return any;
  };

  switch (m_pKlView->GetMainIndicator()) {
    case kMainMa: {
      const auto n = Config().GetMa();
      double values[kMaLines];
      auto ma = [&](int k) {
        double v = 0;
        CalcMa(bars, static_cast<uint32_t>(n[k].m_value), kMaSimple, kPriceClose, newest, v);
        return v;
      };
      refreshLines(kMaSeries, kMaLines, ma, values, true);
      SetMaTexts(values);
      return;
    }
    case kMainBoll: {
      const auto p = Config().GetBoll();
      BollValue boll;
      if (newestInView)
        CalcBoll(bars, static_cast<uint32_t>(p[0].m_value), static_cast<uint32_t>(p[1].m_value), p[2].m_value,
                 kMaSimple, kPriceClose, newest, boll);
      const double computed[kBollLines] = {boll.mid, boll.top, boll.bottom};
      double values[kBollLines];
      // The bands' items are not repainted on their own.
      refreshLines(kBollSeries, kBollLines, [&](int k) { return computed[k]; }, values, false);
      SetBollTexts(values[0], values[1], values[2]);
      return;
    }
    case kMainPubu: {
      const auto m = Config().GetPubu();
      double values[kPubuLines];
      auto pubu = [&](int k) {
        double v = 0;
        CalcPubu(bars, static_cast<uint32_t>(m[k].m_value), kPriceClose, newest, v);
        return v;
      };
      refreshLines(kPubuSeries, kPubuLines, pubu, values, true);
      SetPubuTexts(values);
      return;
    }
    default: return;
  }
}

// ---- the crosshair

CKlDetailRecord SKlViewWnd::CursorDetail(const std::vector<CKlineBar> &bars, int index, double cursorValue) {
  CKlDetailRecord rec;
  rec.cursorValue = cursorValue;
  if (index < 0 || index >= static_cast<int>(bars.size())) return rec;
  const CKlineBar &bar = bars[static_cast<size_t>(index)];
  rec.timeText = bar.time.Format(L"%Y-%m-%d %H:%M:%S").c_str();
  rec.open = bar.open;
  rec.high = bar.high;
  rec.low = bar.low;
  rec.close = bar.close;
  rec.volume = bar.volume;
  rec.openInterest = bar.amount;
  if (index == 0) return rec;
  const CKlineBar &before = bars[static_cast<size_t>(index - 1)];
  rec.openRef = before.open;
  rec.highRef = before.high;
  rec.lowRef = before.low;
  rec.closeRef = before.close;
  rec.change = bar.close - before.close;
  // A bar before without a close has no percentage to show.
  rec.changePercent = before.close != 0 ? rec.change / before.close * 100 : 0;
  return rec;
}

double SKlViewWnd::CursorValueAt(int y, int barIndex) {
  const CRect priceArea = m_pKlView->GetClientRect();
  double value = y >= priceArea.top && y <= priceArea.bottom ? m_pKlView->YToPrice(y) : 0;
  CKlineBar bar;
  if (barIndex < 0 || !Bars()->GetBar(barIndex, bar)) return value;
  // The bottom strip holds no indicator; a later pane wins over the price.
  for (int i = 1; i < GetPaneCount() - 1; ++i) {
    SSplitPane *pane = GetPane(i);
    CKAssistView *sub = pane->FindChildByName2<CKAssistView>(L"ka_1");
    if (sub == nullptr || !IsPaneVisible(i)) continue;
    for (const CAssistPoint &p : sub->GetPoints()) {
      if (p.time != bar.time) continue;
      const SubLabels labels = SubValueTexts(sub->GetIndicator(), p);
      const wchar_t *names[] = {L"txt_kv_index1", L"txt_kv_index2", L"txt_kv_index3"};
      for (int k = 0; k < 3; ++k)
        if (!labels.text[k].empty()) SetText(pane, names[k], labels.text[k]);
      break;
    }
    const CRect rc = sub->GetWindowRect();
    if (y >= rc.top && y <= rc.bottom) value = sub->YToValue(y);
  }
  return value;
}

void SKlViewWnd::UpdateCursorTexts(int x, int y) {
  CKlMcAdapter *adapter = Bars();
  if (adapter == nullptr) return;
  const int index = m_pKlView->ItemIndexAtX(x);
  const double cursorValue = CursorValueAt(y, index);
  if (m_pDrawView != nullptr) {
    m_pDrawView->SetDetail(CursorDetail(adapter->GetBars(), index, cursorValue));
    m_pDrawView->TrackPoint(CPoint(x, y));
  }
  if (index < 0) return;

  // The main values of the points drawn over this bar's item.
  const CRect item = m_pKlView->GetItemRect(index);
  auto valueAtItem = [&](int series) {
    for (const CKlCurvePoint &p : m_pKlView->m_series[series])
      if (p.itemRect == item) return p.value;
    return 0.0;
  };
  switch (m_pKlView->GetMainIndicator()) {
    case kMainMa: {
      double values[kMaLines];
      for (int k = 0; k < kMaLines; ++k) values[k] = valueAtItem(kMaSeries + k);
      SetMaTexts(values);
      return;
    }
    case kMainBoll:
      SetBollTexts(valueAtItem(kBollSeries), valueAtItem(kBollSeries + 1), valueAtItem(kBollSeries + 2));
      return;
    case kMainPubu: {
      double values[kPubuLines];
      for (int k = 0; k < kPubuLines; ++k) values[k] = valueAtItem(kPubuSeries + k);
      SetPubuTexts(values);
      return;
    }
    default: return;
  }
}

}  // namespace SOUI
