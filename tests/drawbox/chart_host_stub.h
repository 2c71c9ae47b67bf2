// A chart coordinate provider of known bars for the drawing tests: bars a
// minute apart from 2021-01-04 09:00, bar i centred at x = 80 + 10 i (the
// plot area starts at 75, the pitch is 10), and prices on a fixed axis,
// y = (4100 - price) * 2 truncated. It answers as the price area does
// (first exact time, first visible bar for points off the bars, clamped
// bar indexes) and notes the price each PriceToY call received.
#pragma once

#include <atltime.h>

#include <vector>

#include "controls/DrawPointChange.h"

class ChartHostStub : public CDrawPointChange {
 public:
  static constexpr int kPlotLeft = 75;
  static constexpr int kPitch = 10;

  explicit ChartHostStub(int bars = 40) { SetBars(bars); }

  void SetBars(int count) {
    m_times.clear();
    for (int i = 0; i < count; ++i) m_times.push_back(BarTime(i));
  }
  static int64_t BarTime(int i) { return CTime(2021, 1, 4, 9, 0, 0).GetTime() + 60 * i; }
  static int BarX(int i) { return kPlotLeft + kPitch * i + kPitch / 2; }
  static int Y(double price) { return static_cast<int>((4100 - price) * 2); }

  float lastPriceToY = 0;

  bool TimeToX(const CTime &time, int &x) override {
    for (size_t i = 0; i < m_times.size(); ++i) {
      if (m_times[i] == time.GetTime()) {
        x = BarX(static_cast<int>(i));
        return true;
      }
    }
    return false;
  }
  int PriceToY(float price) override {
    lastPriceToY = price;
    return Y(price);
  }
  int GetLeft() override { return kPlotLeft; }
  CTime XToTime(int x, int &index) override {
    if (m_times.empty()) return CTime(2000, 1, 1, 0, 0, 0);
    index = BarUnder(x);
    if (index < 0) index = 0;
    return CTime(m_times[static_cast<size_t>(index)]);
  }
  double YToPrice(int y) override { return 4100 - y / 2.0; }
  CTime GetBarTime(int &index) override {
    if (m_times.empty()) return CTime(2000, 1, 1, 0, 0, 0);
    if (index < 0) index = 0;
    if (index >= static_cast<int>(m_times.size())) index = static_cast<int>(m_times.size()) - 1;
    return CTime(m_times[static_cast<size_t>(index)]);
  }
  int GetItemWidth() override { return kPitch; }
  SOUI::SStringW GetDrawKey() override { return L"E1.F.C1.2101.6"; }
  SOUI::SStringW GetContractKey() override { return L"E1.F.C1.2101"; }
  SOUI::SStringW GetPriceFormat() override { return L"%.1f"; }
  double GetTickSize() override { return 0.5; }
  int IndexAtPoint(POINT pt) override {
    if (m_times.empty() || pt.x < kPlotLeft) return 0;
    const int i = BarUnder(pt.x);
    return i < 0 ? static_cast<int>(m_times.size()) - 1 : i;
  }
  POINT ClampPoint(int x, int y) override { return POINT{x, y}; }
  bool IsXInBars(int x) override { return m_times.empty() || (x >= kPlotLeft && BarUnder(x) >= 0); }

 private:
  // The bar whose column holds x, or -1 right of the newest bar (or left of
  // the plot area).
  int BarUnder(int x) const {
    if (x < kPlotLeft) return -1;
    const int i = (x - kPlotLeft) / kPitch;
    return i < static_cast<int>(m_times.size()) ? i : -1;
  }

  std::vector<int64_t> m_times;
};
