// The K-line window's refresh of the visible bars: after the visible-range
// pass, every visible sub pane gets one point per visible bar (the values
// of its indicator at the current parameters, the bar's direction colour,
// the item's rectangle and the bar's time) and its title and value labels
// for the last visible bar; then the owner hears which contract is shown.
//
// The values of a pane come from the series forms of the formulas where a
// single-bar call would cost more the further the view stands from the
// oldest bar (MACD, OBV) or grows fast with the periods (KDJ); the other
// indicators look back a fixed number of bars.
#include <algorithm>
#include <array>
#include <vector>

#include "Common/AppEvents.h"
#include "Utils/SysUtils.h"
#include "chart/FsFormat.h"
#include "chart/IdxConfig.h"
#include "chart/IndicatorSeries.h"
#include "chart/KlBarSeries.h"
#include "controls/KAssistView.h"
#include "controls/KlMcAdapter.h"
#include "controls/KlView.h"
#include "controls/KlViewWnd.h"

namespace SOUI {

namespace {

using SubValues = std::array<double, 3>;

// The current value of a parameter; a negative one reads as a period no
// series has, which the formulas refuse.
uint32_t Param(const CIdxParam &p) { return static_cast<uint32_t>(p.m_value); }

// The values of sub indicator `code` at bars first .. first + count - 1 of
// `bars` (all within the series); 0 where a formula refuses a bar or has
// fewer lines, and for a code outside the indicators.
std::vector<SubValues> SubRun(int code, const KlineBars &bars, uint32_t first, size_t count) {
  const CIdxConfig &config = CIdxConfig::getSingleton();
  std::vector<SubValues> out(count, SubValues{0, 0, 0});
  // One single-bar formula at every bar.
  auto eachBar = [&](auto valuesAt) {
    for (size_t k = 0; k < count; ++k) valuesAt(first + static_cast<uint32_t>(k), out[k]);
  };
  switch (code) {
    case kSubVol:
      eachBar([&](uint32_t i, SubValues &v) { v[0] = bars[i].volume; });
      break;
    case kSubVr: {
      const uint32_t n = Param(config.GetVr()[0]);
      eachBar([&](uint32_t i, SubValues &v) { CalcVr(bars, n, i, v[0]); });
      break;
    }
    case kSubMacd: {
      const auto p = config.GetMacd();
      std::vector<MacdValue> macd(count);
      CalcMacdSeries(bars, Param(p[0]), Param(p[1]), Param(p[2]), kPriceClose, first, macd);
      for (size_t k = 0; k < count; ++k) out[k] = {macd[k].dif, macd[k].dea, macd[k].macd};
      break;
    }
    case kSubKdj: {
      const auto p = config.GetKdj();
      std::vector<KdjValue> kdj(count);
      CalcKdjSeries(bars, Param(p[0]), Param(p[1]), Param(p[2]), first, kdj);
      for (size_t k = 0; k < count; ++k) out[k] = {kdj[k].k, kdj[k].d, kdj[k].j};
      break;
    }
    case kSubRsi: {
      // The chart reads the second RSI period only.
      const uint32_t n = Param(config.GetRsi()[1]);
      eachBar([&](uint32_t i, SubValues &v) { CalcRsi(bars, n, kPriceClose, i, v[0]); });
      break;
    }
    case kSubCci: {
      const uint32_t n = Param(config.GetCci()[0]);
      eachBar([&](uint32_t i, SubValues &v) { CalcCci(bars, n, i, v[0]); });
      break;
    }
    case kSubBias: {
      const auto p = config.GetBias();
      eachBar([&](uint32_t i, SubValues &v) {
        for (int line = 0; line < 3; ++line) CalcBias(bars, Param(p[line]), i, v[line]);
      });
      break;
    }
    case kSubObv: {
      std::vector<double> obv(count, 0.0);
      CalcObvSeries(bars, first, obv);
      for (size_t k = 0; k < count; ++k) out[k][0] = obv[k];
      break;
    }
    case kSubWr: {
      const uint32_t n = Param(config.GetWr()[0]);
      eachBar([&](uint32_t i, SubValues &v) { CalcWr(bars, n, i, v[0]); });
      break;
    }
    case kSubDma: {
      const auto p = config.GetDma();
      eachBar([&](uint32_t i, SubValues &v) {
        DmaValue dma;
        CalcDma(bars, Param(p[0]), Param(p[1]), Param(p[2]), i, dma);
        v[0] = dma.dma, v[1] = dma.ama;
      });
      break;
    }
    case kSubPsy: {
      const auto p = config.GetPsy();
      eachBar([&](uint32_t i, SubValues &v) {
        PsyValue psy;
        CalcPsy(bars, Param(p[0]), Param(p[1]), i, psy);
        v[0] = psy.psy, v[1] = psy.psyma;
      });
      break;
    }
    case kSubMacdBar: {
      // Each bar's MACD bar and the one of the bar before it (0 before the
      // oldest bar): one run from the bar before the first.
      const auto p = config.GetMacd();
      const uint32_t from = first > 0 ? first - 1 : 0;
      std::vector<MacdValue> macd(count + (first - from));
      CalcMacdSeries(bars, Param(p[0]), Param(p[1]), Param(p[2]), kPriceClose, from, macd);
      for (size_t k = 0; k < count; ++k) {
        const size_t at = k + (first - from);
        out[k][0] = macd[at].macd;
        out[k][1] = at > 0 ? macd[at - 1].macd : 0;
      }
      break;
    }
    default:
      break;
  }
  return out;
}

// The opaque direction colour a bar's point is painted in.
COLORREF BarColour(const CKlineBar &bar) {
  if (bar.open > bar.close) return RGBA(0x00, 0xF0, 0xF0, 255);
  if (bar.close > bar.open) return RGBA(0xFF, 0x3C, 0x3C, 255);
  return RGBA(0xE7, 0xE7, 0xE7, 255);
}

// How one of "txt_kv_index1" to "txt_kv_index3" reads: its caption, then
// the value in the pane's value format, or as a whole number truncated
// toward 0, or always with two decimals; or the label is hidden.
enum class Value { kFormatted, kWhole, kTwoDecimals, kHidden };
struct Label {
  const wchar_t *caption;
  Value value;
  const wchar_t *colour;  // "colorText" written with the text, or null
};

struct SubReadout {
  const wchar_t *title;  // printf of the parameters in `Titled`'s order
  Label labels[3];
};

constexpr Label kHide{L"", Value::kHidden, nullptr};

// By indicator code.
constexpr SubReadout kReadouts[kSubIndicatorCount] = {
    {L"VOL", {{L"", Value::kWhole, nullptr}, kHide, kHide}},
    {L"VR(%d)", {{L"", Value::kFormatted, nullptr}, kHide, kHide}},
    {L"MACD(%d,%d,%d)",
     {{L"DIFF ", Value::kFormatted, nullptr},
      {L"DEA ", Value::kFormatted, nullptr},
      {L"", Value::kFormatted, L"#FFFFFF"}}},
    {L"KDJ(%d,%d,%d)",
     {{L"K ", Value::kFormatted, nullptr},
      {L"D ", Value::kFormatted, nullptr},
      {L"J ", Value::kFormatted, L"#FF00FF"}}},
    {L"RSI(%d)", {{L"RSI", Value::kFormatted, nullptr}, kHide, kHide}},
    {L"CCI(%d)", {{L"CCI ", Value::kFormatted, nullptr}, kHide, kHide}},
    {L"BIAS(%d,%d,%d)",
     {{L"BIAS1 ", Value::kFormatted, nullptr},
      {L"BIAS2 ", Value::kFormatted, nullptr},
      {L"BIAS3 ", Value::kFormatted, L"#FF00FF"}}},
    {L"OBV", {{L"", Value::kWhole, nullptr}, kHide, kHide}},
    {L"WR(%d)", {{L"WR ", Value::kFormatted, nullptr}, kHide, kHide}},
    {L"DMA(%d,%d,%d)", {{L"DDD ", Value::kFormatted, nullptr}, {L"AMA ", Value::kFormatted, nullptr}, kHide}},
    {L"PSY(%d,%d)", {{L"PSY ", Value::kFormatted, nullptr}, {L"PSYMA ", Value::kTwoDecimals, nullptr}, kHide}},
    {L"MACD能量棒", {{L"MACD ", Value::kFormatted, nullptr}, {L"Q ", Value::kFormatted, nullptr}, kHide}},
};

// The pane title of `code` with the current parameters (the short MACD
// period first, the second RSI period).
std::wstring Titled(int code) {
  const CIdxConfig &config = CIdxConfig::getSingleton();
  const wchar_t *title = kReadouts[code].title;
  auto three = [title](const auto &p) { return FsFormat(title, p[0].m_value, p[1].m_value, p[2].m_value); };
  switch (code) {
    case kSubVr:
      return FsFormat(title, config.GetVr()[0].m_value);
    case kSubMacd:
      return three(config.GetMacd());
    case kSubKdj:
      return three(config.GetKdj());
    case kSubRsi:
      return FsFormat(title, config.GetRsi()[1].m_value);
    case kSubCci:
      return FsFormat(title, config.GetCci()[0].m_value);
    case kSubBias:
      return three(config.GetBias());
    case kSubWr:
      return FsFormat(title, config.GetWr()[0].m_value);
    case kSubDma:
      return three(config.GetDma());
    case kSubPsy:
      return FsFormat(title, config.GetPsy()[0].m_value, config.GetPsy()[1].m_value);
    default:
      return title;
  }
}

// Shows or hides a label through its "show" attribute, only when that
// changes it.
void Show(SWindow &label, bool shown) {
  if ((label.IsVisible(FALSE) != FALSE) != shown) label.SetAttribute(L"show", shown ? L"1" : L"0");
}

void WriteSubLabels(SWindow &pane, int code, const SubValues &v, const wchar_t *valueFormat) {
  if (code < 0 || code >= kSubIndicatorCount) return;
  const SubReadout &readout = kReadouts[code];
  if (SWindow *name = pane.FindChildByName(L"txt_kv_name")) name->SetWindowText(Titled(code).c_str());
  constexpr const wchar_t *kNames[3] = {L"txt_kv_index1", L"txt_kv_index2", L"txt_kv_index3"};
  for (int k = 0; k < 3; ++k) {
    SWindow *label = pane.FindChildByName(kNames[k]);
    if (label == nullptr) continue;
    const Label &rule = readout.labels[k];
    std::wstring text = rule.caption;
    switch (rule.value) {
      case Value::kHidden:
        Show(*label, false);
        continue;
      case Value::kFormatted:
        text += FsFormat(valueFormat, v[k]);
        break;
      case Value::kWhole:
        text += FsFormat(L"%d", TruncateToInt32(v[k]));
        break;
      case Value::kTwoDecimals:
        text += FsFormat(L"%.2f", v[k]);
        break;
    }
    // The first label is never hidden by an indicator, so never shown here.
    if (k > 0) Show(*label, true);
    label->SetWindowText(text.c_str());
    if (rule.colour != nullptr) label->SetAttribute(L"colorText", rule.colour);
  }
}

}  // namespace

void SKlViewWnd::UpdateSubIndicatorTexts() {
  if (m_pKlView == nullptr) return;
  LayoutVisibleBars();
  // The bars in view changed: so do the times along the axis.
  if (m_pDrawView != nullptr) {
    const CRect axis = m_pDrawView->TimeAxisRect();
    m_pDrawView->InvalidateRect(&axis);
  }
  CKlMcAdapter *adapter = Bars();
  const int first = m_pKlView->GetFirstVisibleIndex();
  if (adapter == nullptr || first < 0) return;

  // The bars of the items in view, as far as the series goes.
  const KlineBars &bars = adapter->GetBars();
  const int count = std::min(m_pKlView->GetVisibleCount(), static_cast<int>(bars.size()) - first);
  if (count <= 0) return;
  // Prices of more than two decimals show as the contract writes them.
  const SStringW valueFormat = DecimalPlaces(m_pKlView->GetTickSize()) < 3 ? SStringW(L"%.2f") : m_strPriceFormat;

  // The bottom strip holds no indicator; a hidden pane keeps what it shows.
  for (int i = 1; i < GetPaneCount() - 1; ++i) {
    SSplitPane *pane = GetPane(i);
    CKAssistView *sub = pane->FindChildByName2<CKAssistView>(L"ka_1");
    if (sub == nullptr || !IsPaneVisible(i)) continue;
    const std::vector<SubValues> values =
        SubRun(sub->GetIndicator(), bars, static_cast<uint32_t>(first), static_cast<size_t>(count));
    sub->ClearPoints();
    for (int k = 0; k < count; ++k) {
      const CKlineBar &bar = bars[static_cast<size_t>(first + k)];
      const SubValues &v = values[static_cast<size_t>(k)];
      sub->AddPoint(v[0], v[1], v[2], BarColour(bar), m_pKlView->GetItemRect(first + k), bar.time);
    }
    // The labels end on the last visible bar's values.
    WriteSubLabels(*pane, sub->GetIndicator(), values.back(), valueFormat.c_str());
    sub->RecomputeRange();
    sub->Invalidate();
  }

  EventKLView evt(this);
  evt.m_exchangeNo = m_contractInfo.m_commodity.m_exchange.m_exchangeNo;
  evt.m_commodityNo = m_contractInfo.m_commodity.m_commodityNo;
  evt.m_commodityType = m_contractInfo.m_commodity.m_commodityType;
  evt.m_contractNo = m_contractInfo.m_contractNo;
  FireEvent(evt);
}

}  // namespace SOUI
