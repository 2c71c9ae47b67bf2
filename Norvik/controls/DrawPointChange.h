// The chart coordinate provider: how the drawing overlay and the drawings
// turn a drawing's anchors (bar time and price) into pixels of the K-line
// price area and back, and under which keys the shown contract's drawings
// and draw orders are stored. The price area (SOUI::SKlView) is its only
// implementation and hands it to its overlay.
//
// Conventions of every operation: UI thread only; answered from the price
// area's state at the time of the call (client rectangle c, scroll
// position, bar pitch, price axis, bars). Pixels are host-window pixels;
// times are the bars' local date-times. The plot area starts at
// c.left + 75, right of the strip that carries the price labels.
#pragma once

#include <atltime.h>
#include <soui/SString.h>
#include <windows.h>

class CDrawPointChange {
 public:
  // x of the centre of the first bar whose time equals `time`; false (x
  // untouched) when no bar has exactly that time. A bar scrolled out of
  // view still answers, with an x outside the plot area.
  virtual bool TimeToX(const CTime &time, int &x) = 0;
  // y of a price; the price travels in single precision.
  virtual int PriceToY(float price) = 0;
  // The left edge of the plot area.
  virtual int GetLeft() = 0;
  // The time of the bar under x (off the bars, the bar left of x: the
  // newest one right of it, the first visible one in the strip) and its
  // index; with no visible bar 2000-01-01 00:00:00 and `index` untouched.
  virtual CTime XToTime(int x, int &index) = 0;
  virtual double YToPrice(int y) = 0;
  // The time of bar `index` after clamping the index, written back, to the
  // bars there are; with no bars 2000-01-01 00:00:00, `index` untouched.
  virtual CTime GetBarTime(int &index) = 0;
  // The bar pitch: item width plus divider, in pixels.
  virtual int GetItemWidth() = 0;
  // "exchange.type.commodity.contract.period", the key of the drawings.
  virtual SOUI::SStringW GetDrawKey() = 0;
  // "exchange.type.commodity.contract", the contract code of draw orders.
  virtual SOUI::SStringW GetContractKey() = 0;
  // The fixed-point format of the contract's prices.
  virtual SOUI::SStringW GetPriceFormat() = 0;
  virtual double GetTickSize() = 0;
  // The index of the bar under `pt`; right of the newest visible bar that
  // bar's index; otherwise (strip, divider gap, no bars) 0.
  virtual int IndexAtPoint(POINT pt) = 0;
  // The point moved into the bars: right of the newest visible bar onto
  // its centre, in the strip to c.left + 80; y never changes.
  virtual POINT ClampPoint(int x, int y) = 0;
  // Whether x lies within the visible bars (true when none is visible).
  virtual bool IsXInBars(int x) = 0;

 protected:
  // Never deleted through this interface: the price area owns itself.
  ~CDrawPointChange() = default;
};
