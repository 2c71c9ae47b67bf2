// The K-line window after a live bar was merged: what belongs to the newest
// bar is brought up to date without waiting for the next relayout of the
// list. The main indicator's last points and texts, every visible sub
// pane's newest values and labels (computed at the newest bar with the
// current parameters, over closes), and on the overlay the latest-price tick
// and the high and low marks while the newest bar is in view.
#include <span>

#include "Utils/SysUtils.h"
#include "chart/FsFormat.h"
#include "chart/IdxConfig.h"
#include "chart/IndicatorSeries.h"
#include "controls/KAssistView.h"
#include "controls/KDrawView.h"
#include "controls/KlView.h"
#include "controls/KlViewWnd.h"

namespace SOUI {

namespace {

// The colour a push hands the sub panes, by its direction.
COLORREF PushColour(const CKlineBar &push) {
  if (push.close > push.open) return RGBA(255, 60, 60, 255);
  if (push.close < push.open) return RGBA(0, 240, 240, 255);
  return RGBA(231, 231, 231, 255);
}

uint32_t Param(const CIdxParam &p) { return static_cast<uint32_t>(p.m_value); }

// The three values of sub indicator `code` at bar i of `bars` (0 where the
// indicator has fewer lines or cannot compute); VOL shows the push's own
// volume. False for a code outside the indicators.
bool SubValuesAt(int code, const KlineBars &bars, uint32_t i, const CKlineBar &push, double v[3]) {
  const CIdxConfig &config = CIdxConfig::getSingleton();
  switch (code) {
    case kSubVol: v[0] = push.volume; return true;
    case kSubVr: CalcVr(bars, Param(config.GetVr()[0]), i, v[0]); return true;
    case kSubMacd: {
      const auto p = config.GetMacd();
      MacdValue macd;
      CalcMacdSeries(bars, Param(p[0]), Param(p[1]), Param(p[2]), kPriceClose, i, std::span(&macd, 1));
      v[0] = macd.dif, v[1] = macd.dea, v[2] = macd.macd;
      return true;
    }
    case kSubKdj: {
      const auto p = config.GetKdj();
      KdjValue kdj;
      CalcKdjSeries(bars, Param(p[0]), Param(p[1]), Param(p[2]), i, std::span(&kdj, 1));
      v[0] = kdj.k, v[1] = kdj.d, v[2] = kdj.j;
      return true;
    }
    case kSubRsi: CalcRsi(bars, Param(config.GetRsi()[1]), kPriceClose, i, v[0]); return true;
    case kSubCci: CalcCci(bars, Param(config.GetCci()[0]), i, v[0]); return true;
    case kSubBias: {
      const auto p = config.GetBias();
      for (int k = 0; k < 3; ++k) CalcBias(bars, Param(p[k]), i, v[k]);
      return true;
    }
    case kSubObv: CalcObvSeries(bars, i, std::span(&v[0], 1)); return true;
    case kSubWr: CalcWr(bars, Param(config.GetWr()[0]), i, v[0]); return true;
    case kSubDma: {
      const auto p = config.GetDma();
      DmaValue dma;
      CalcDma(bars, Param(p[0]), Param(p[1]), Param(p[2]), i, dma);
      v[0] = dma.dma, v[1] = dma.ama;
      return true;
    }
    case kSubPsy: {
      const auto p = config.GetPsy();
      PsyValue psy;
      CalcPsy(bars, Param(p[0]), Param(p[1]), i, psy);
      v[0] = psy.psy, v[1] = psy.psyma;
      return true;
    }
    case kSubMacdBar: {
      // The MACD bars of the newest bar and of the one before it.
      const auto p = config.GetMacd();
      MacdValue macd[2];
      const uint32_t first = i > 0 ? i - 1 : 0;
      CalcMacdSeries(bars, Param(p[0]), Param(p[1]), Param(p[2]), kPriceClose, first, std::span(macd, i - first + 1));
      v[0] = macd[i - first].macd;
      v[1] = i > 0 ? macd[0].macd : 0;
      return true;
    }
    default: return false;
  }
}

// How a value label shows its value after its caption.
enum class Shown {
  kNothing,      // the label is left as it is
  kValue,        // in the value format of the contract
  kTwoDecimals,  // "%.2f" whatever the contract
  kWhole,        // "%d", truncated
};
struct LabelRule {
  const wchar_t *caption = L"";
  Shown shown = Shown::kNothing;
};

// "txt_kv_index1" to "txt_kv_index3" of each sub indicator.
constexpr LabelRule kLabels[kSubIndicatorCount][3] = {
    {{L"", Shown::kWhole}},                                                                  // VOL
    {{L"", Shown::kTwoDecimals}},                                                            // VR
    {{L"DIFF ", Shown::kValue}, {L"DEA ", Shown::kValue}, {L"", Shown::kValue}},             // MACD
    {{L"K ", Shown::kValue}, {L"D ", Shown::kValue}, {L"J ", Shown::kValue}},                // KDJ
    {{L"RSI ", Shown::kValue}},                                                              // RSI
    {{L"CCI ", Shown::kValue}},                                                              // CCI
    {{L"BIAS1 ", Shown::kValue}, {L"BIAS2 ", Shown::kValue}, {L"BIAS3 ", Shown::kValue}},    // BIAS
    {{L"", Shown::kWhole}},                                                                  // OBV
    {{L"WR ", Shown::kTwoDecimals}},                                                         // WR
    {{L"DDD ", Shown::kValue}, {L"AMA ", Shown::kValue}},                                    // DMA
    {{L"PSY ", Shown::kValue}, {L"PSYMA ", Shown::kValue}},                                  // PSY
    {{L"MACD ", Shown::kValue}, {L"Q ", Shown::kValue}},                                     // MACD能量棒
};

constexpr const wchar_t *kLabelNames[3] = {L"txt_kv_index1", L"txt_kv_index2", L"txt_kv_index3"};

void WriteLabels(SWindow *pane, int code, const double v[3], const wchar_t *valueFormat) {
  for (int k = 0; k < 3; ++k) {
    const LabelRule &rule = kLabels[code][k];
    SWindow *label = rule.shown != Shown::kNothing ? pane->FindChildByName(kLabelNames[k]) : nullptr;
    if (label == nullptr) continue;
    std::wstring text = rule.caption;
    switch (rule.shown) {
      case Shown::kValue: text += FsFormat(valueFormat, v[k]); break;
      case Shown::kTwoDecimals: text += FsFormat(L"%.2f", v[k]); break;
      case Shown::kWhole: text += FsFormat(L"%d", TruncateToInt32(v[k])); break;
      case Shown::kNothing: break;
    }
    label->SetWindowText(text.c_str());
  }
}

}  // namespace

void SKlViewWnd::RefreshAfterPush(const CKlineBar &push) {
  // With the crosshair shown the title bars keep the values of the bar
  // under it.
  if (m_pDrawView == nullptr || !m_pDrawView->IsCrosshairOn()) {
    RefreshLastMainIndicator();
    RefreshSubPanes(push);
  }
  RefreshOverlay(push);
}

void SKlViewWnd::RefreshSubPanes(const CKlineBar &push) {
  const KlineBars &bars = m_series.Bars();
  if (bars.empty()) return;
  const uint32_t newest = static_cast<uint32_t>(bars.size() - 1);
  const COLORREF colour = PushColour(push);
  // Prices of more than two decimals show as the contract writes them.
  const SStringW valueFormat = DecimalPlaces(m_pKlView->GetTickSize()) <= 2 ? SStringW(L"%.2f") : m_strPriceFormat;
  // The bottom strip holds no indicator.
  for (int i = 1; i < GetPaneCount() - 1; ++i) {
    SSplitPane *pane = GetPane(i);
    CKAssistView *sub = pane->FindChildByName2<CKAssistView>(L"ka_1");
    if (sub == nullptr || !IsPaneVisible(i)) continue;
    double v[3] = {0, 0, 0};
    if (!SubValuesAt(sub->GetIndicator(), bars, newest, push, v)) continue;
    // A pane that holds no point of the push's time keeps its values.
    sub->UpdatePoint(v[0], v[1], v[2], colour, push.time);
    WriteLabels(pane, sub->GetIndicator(), v, valueFormat.c_str());
  }
}

void SKlViewWnd::RefreshOverlay(const CKlineBar &push) {
  const int newest = static_cast<int>(m_series.Bars().size()) - 1;
  // The tick and the marks belong to the newest bar: they stay while it is
  // scrolled out of view.
  if (m_pDrawView == nullptr || newest < 0 || m_pKlView->GetItemByIndex(newest) == nullptr) return;
  const CRect item = m_pKlView->GetItemRect(newest);
  const int x = item.left + item.Width() / 2;
  m_pDrawView->SetLastPrice(push.close);
  m_pDrawView->UpdateHighLow(push.high, x, push.low, x);
  m_pDrawView->Invalidate();
}

}  // namespace SOUI
