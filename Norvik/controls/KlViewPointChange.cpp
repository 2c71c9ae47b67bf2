// The price area as the chart coordinate provider of the drawings.
#include <soui/STrace.h>

#include <algorithm>
#include <cmath>

#include "controls/KlMcAdapter.h"
#include "controls/KlView.h"
#include "controls/KlViewWnd.h"

namespace SOUI {
namespace {

// Points left of this are pulled into the plot area by ClampPoint: a few
// pixels inside it, clear of the strip's edge line.
constexpr int kClampInset = 80;

CTime NoBarTime() { return CKlineBar().time; }

}  // namespace

bool SKlView::TimeToX(const CTime &time, int &x) {
  CKlMcAdapter *bars = Bars();
  int index = 0;
  if (bars == nullptr || !bars->IndexOfTime(time, index)) return false;
  const double p = Pitch();
  x = static_cast<int>(GetClientRect().left + p * index + kLabelStrip - GetScrollPos(FALSE) + p * 0.5);
  return true;
}

int SKlView::PriceToY(float price) { return PriceToY(static_cast<double>(price)); }

int SKlView::GetLeft() { return GetClientRect().left + kLabelStrip; }

// A point on no bar takes the bar left of it: the space right of the newest
// bar, where a trader extends a line, is the newest bar's, and a divider gap
// its left bar's; only the label strip takes the first visible bar.
CTime SKlView::XToTime(int x, int &index) {
  const CRect c = GetClientRect();
  CPoint pt(x, c.top + 1);
  int at = -1;
  if (SItemPanel *item = HitTest(pt)) {
    at = static_cast<int>(item->GetItemIndex());
  } else if (!m_visible.empty() && Pitch() > 0) {
    const int newest = m_firstVisible + static_cast<int>(m_visible.size()) - 1;
    const int fromFirst = std::max(0, x - GetItemRect(m_firstVisible).left);
    at = std::min(newest, m_firstVisible + fromFirst / Pitch());
  }
  if (at < 0) return NoBarTime();
  index = at;
  const CTime time = GetBarTime(index);
  STraceW(L"鼠标位置(%d,%d)：[%s] ", x, c.top + 1, time.Format(L"%Y-%m-%d %H:%M:%S").c_str());
  return time;
}

CTime SKlView::GetBarTime(int &index) {
  CKlMcAdapter *bars = Bars();
  return bars != nullptr ? bars->GetBarAt(index).time : NoBarTime();
}

int SKlView::GetItemWidth() { return Pitch(); }

SStringW SKlView::GetDrawKey() {
  SStringW key = GetContractKey();
  if (key.IsEmpty()) return key;
  SStringW period;
  period.Format(L".%d", KlineWindow()->GetPeriod());
  return key + period;
}

SStringW SKlView::GetContractKey() {
  SKlViewWnd *wnd = KlineWindow();
  SStringW key;
  if (wnd == nullptr) return key;
  const CContractInfo &contract = wnd->GetContractInfo();
  key.Format(L"%s.%c.%s.%s", static_cast<LPCWSTR>(contract.m_commodity.m_exchange.m_exchangeNo),
             static_cast<wchar_t>(contract.m_commodity.m_commodityType),
             static_cast<LPCWSTR>(contract.m_commodity.m_commodityNo), static_cast<LPCWSTR>(contract.m_contractNo));
  return key;
}

SStringW SKlView::GetPriceFormat() {
  SKlViewWnd *wnd = KlineWindow();
  return wnd != nullptr ? wnd->GetPriceFormat() : SStringW();
}

int SKlView::IndexAtPoint(POINT pt) {
  CPoint probe(pt);
  if (SItemPanel *item = HitTest(probe)) return static_cast<int>(item->GetItemIndex());
  if (m_visible.empty()) return 0;
  const int newest = m_firstVisible + static_cast<int>(m_visible.size()) - 1;
  return pt.x > GetItemRect(newest).right ? newest : 0;
}

POINT SKlView::ClampPoint(int x, int y) {
  CPoint probe(x, y);
  if (HitTest(probe) != nullptr || m_visible.empty()) return POINT{x, y};
  const CRect newest = GetItemRect(m_firstVisible + static_cast<int>(m_visible.size()) - 1);
  const int stripEdge = GetClientRect().left + kClampInset;
  if (x > newest.right) x = static_cast<int>(newest.left + newest.Width() * 0.5);
  else if (x < stripEdge) x = stripEdge;
  return POINT{x, y};
}

bool SKlView::IsXInBars(int x) {
  if (m_visible.empty()) return true;
  const CRect newest = GetItemRect(m_firstVisible + static_cast<int>(m_visible.size()) - 1);
  return !(x > newest.right || x < GetClientRect().left + kLabelStrip);
}

}  // namespace SOUI
