/*
 * Lays a crosshair, a box of one bar's figures, price marks, a latest-price tick and a time axis
 * over a K-line chart. CreateChildren finds the crosshair children by name once and keeps pointers
 * that stay null for missing ones, so the code tests them before use. TrackPoint places those
 * children and SetDetail fills their texts, while SetHighLow and UpdateHighLow share the two
 * stored extremes. The parent window supplies the price format, the price view and the panes.
 * Marks and tick take their heights from the price view's PriceToY, so they agree with it, and
 * OnPaint draws the tick and the axis directly.
 */
#include "controls/KDrawView.h"

#include <algorithm>
#include <cmath>
#include <cwchar>

#include "chart/ChartLabels.h"
#include "controls/FsPaint.h"
#include "controls/KlMcAdapter.h"
#include "controls/KlView.h"
#include "controls/KlViewWnd.h"
#include "soui/controls/SLine.h"

namespace SOUI {
namespace {

constexpr int kLineThickness = 2;
constexpr int kTickLength = 30;
// The time axis: the smallest gap between two labels, and the tick above
// each.
constexpr int kTimeLabelGap = 24;
constexpr int kTimeTickLength = 3;
constexpr COLORREF kTimeLabelColour = RGBA(0xC8, 0xCD, 0xD5, 255);
// The value label is this much larger than its text.
constexpr int kLabelExtraWidth = 3;
constexpr int kLabelExtraHeight = 2;
// The detail box's figures: right-aligned with this inset, inside a
// one-pixel border on each side.
constexpr int kDetailInset = 5;
constexpr int kDetailBorders = 2;
// FitDetailWidth measures the windows named here; a figure left out of the list does not count
// towards the box's width.
constexpr LPCWSTR kDetailFigures[] = {L"txt_ddate", L"txt_dtime", L"txt_open", L"txt_high", L"txt_low",
                                      L"txt_close", L"txt_zhangdie", L"txt_zhangfu", L"txt_vol", L"txt_pos"};

constexpr LPCWSTR kRising = L"#FF0000";
constexpr LPCWSTR kFalling = L"#00FF00";
constexpr LPCWSTR kUnchanged = L"#FFFFFF";

// Red above the reference, green below it, white when equal. A NaN fails both comparisons and so
// comes out white.
LPCWSTR ColourAgainst(double value, double reference) {
  if (value > reference) return kRising;
  if (value < reference) return kFalling;
  return kUnchanged;
}

// "+" for a value of 0 or more, nothing for a negative one (its "-" comes
// with the number).
LPCWSTR SignOf(double value) { return value >= 0 ? L"+" : L""; }

// The price in the K-line window's price format.
SStringW FormatPrice(const SKlViewWnd &wnd, double price) {
  SStringW text;
  text.Format(wnd.GetPriceFormat(), price);
  return text;
}

}  // namespace

// The cast is checked: a parent of another class gives null, and callers test for that before
// using the window.
SKlViewWnd *SKDrawView::KlineWindow() const { return sobj_cast<SKlViewWnd>(GetParent()); }

BOOL SKDrawView::CreateChildren(pugi::xml_node xmlNode) {
  if (!SWindow::CreateChildren(xmlNode)) return FALSE;
  // Walks the direct children only. The two lines must also be SLine objects, so a window of
  // another class named "hr_hori" leaves its pointer null. Of two children with the same name the
  // later one wins.
  for (SWindow *c = GetWindow(GSW_FIRSTCHILD); c != nullptr; c = c->GetWindow(GSW_NEXTSIBLING)) {
    const SStringW name = c->GetName();
    if (auto *line = sobj_cast<SLine>(c)) {
      if (name == L"hr_hori") m_pHorizontal = line;
      else if (name == L"hr_vert") m_pVertical = line;
    }
    if (name == L"wd_detail") m_pDetail = c;
    else if (name == L"txt_data") m_pValueLabel = c;
    else if (name == L"txt_time") m_pTimeLabel = c;
  }
  return TRUE;
}

void SKDrawView::OnSize(UINT nType, CSize size) {
  SWindow::OnSize(nType, size);
  const CRect r = GetWindowRect();
  // Puts both lines back at the top-left corner at full length; TrackPoint afterwards gives them
  // new positions only.
  if (m_pHorizontal != nullptr) m_pHorizontal->Move(r.left, r.top, r.Width(), kLineThickness);
  if (m_pVertical != nullptr) m_pVertical->Move(r.left, r.top, kLineThickness, r.Height());
}

// ---- crosshair

void SKDrawView::TrackPoint(CPoint pt) {
  const CRect r = GetWindowRect();
  if (!r.PtInRect(pt)) {
    HideCrosshair();
    return;
  }
  // A point on the middle column counts as the left half.
  const bool rightHalf = pt.x > r.left + r.Width() / 2;
  if (m_pHorizontal != nullptr) m_pHorizontal->Move(r.left, pt.y);
  if (m_pVertical != nullptr) m_pVertical->Move(pt.x, r.top);
  if (m_pDetail != nullptr) {
    // Always on the side away from the cursor, under the price pane's
    // title row, whose readouts follow the crosshair.
    const CSize box = m_pDetail->GetWindowRect().Size();
    SKlViewWnd *wnd = KlineWindow();
    // Without a price view the box starts at the overlay's own top edge.
    const int top = wnd != nullptr && wnd->GetKlView() != nullptr ? wnd->GetKlView()->GetWindowRect().top : r.top;
    m_pDetail->Move(CRect(CPoint(rightHalf ? r.left : r.right - box.cx, top), box));
  }
  if (m_pValueLabel != nullptr) {
    // Measures the text the label holds now, so a value written by SetDetail after this call is
    // not sized until the next one.
    const SIZE text = m_pValueLabel->MeasureText(m_pValueLabel->GetWindowText());
    const int w = text.cx + kLabelExtraWidth;
    const int h = text.cy + kLabelExtraHeight;
    SKlViewWnd *wnd = KlineWindow();
    const SKlView *view = wnd != nullptr ? wnd->GetKlView() : nullptr;
    // Below the price pane the label stays at the right edge, whichever half the cursor is in.
    const bool overSubPane = view != nullptr && pt.y > view->GetWindowRect().bottom;
    const CRect frame = wnd != nullptr ? wnd->GetWindowRect() : r;
    const int x = rightHalf || overSubPane ? r.right - w : r.left;
    // In the upper half of the K-line window the label hangs below the line, in the lower half it
    // stands on it, which keeps it inside. With a frame from 0 to 600 and a label 18 high, y 100
    // gives 100 to 118 and y 500 gives 482 to 500.
    const int y = pt.y < frame.top + frame.Height() / 2 ? pt.y : pt.y - h;
    m_pValueLabel->Move(x, y, w, h);
  }
  if (m_pTimeLabel != nullptr) {
    const CRect label = m_pTimeLabel->GetWindowRect();
    // The label sits left of the line in the right half: at x 700 a label 120 wide covers 580 to
    // 700.
    m_pTimeLabel->Move(rightHalf ? pt.x - label.Width() : pt.x, r.bottom - label.Height());
  }
}

// TrackPoint switches the crosshair off outside the overlay but never on again, so a cursor that
// returns needs this call.
void SKDrawView::ShowCrosshair() {
  m_crosshairOn = 1;
  SetCrosshairVisible(true);
}

void SKDrawView::HideCrosshair() {
  m_crosshairOn = 0;
  SetCrosshairVisible(false);
}

// Leaves m_crosshairOn as it is, so the windows can be hidden for a while and IsCrosshairOn still
// reports the mode.
void SKDrawView::SetCrosshairVisible(bool visible) {
  // The casts give the list one element type; SLine and SWindow pointers mixed would not deduce.
  for (SWindow *w : {static_cast<SWindow *>(m_pHorizontal), static_cast<SWindow *>(m_pVertical), m_pDetail,
                     m_pValueLabel, m_pTimeLabel})
    if (w != nullptr) w->SetVisible(visible ? TRUE : FALSE, TRUE);
}

CPoint SKDrawView::GetCrosshairPoint() const {
  return CPoint(m_pVertical != nullptr ? m_pVertical->GetWindowRect().right : 0,
                m_pHorizontal != nullptr ? m_pHorizontal->GetWindowRect().bottom : 0);
}

// ---- detail box

void SKDrawView::SetDetailText(LPCWSTR name, const SStringW &text, LPCWSTR colour) {
  // Looked up on each call, and a name the layout lacks is passed over.
  SWindow *w = FindChildByName(name);
  if (w == nullptr) return;
  w->SetAttribute(L"text", text);
  if (colour != nullptr) w->SetAttribute(L"colorText", colour);
}

void SKDrawView::SetDetail(const CKlDetailRecord &rec) {
  const SKlViewWnd *wnd = KlineWindow();
  // An empty time or a missing K-line window leaves the earlier figures standing.
  if (rec.timeText.IsEmpty() || wnd == nullptr) return;
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  // Scanning stops at the first part that does not match and the rest stay 0, so a text with only
  // the date shows 00:00:00.
  std::swscanf(rec.timeText.c_str(), L"%d-%d-%d %d:%d:%d", &year, &month, &day, &hour, &minute, &second);
  SStringW text;
  text.Format(L"%04d%02d%02d", year, month, day);
  SetDetailText(L"txt_ddate", text);
  text.Format(L"%02d:%02d:%02d", hour, minute, second);
  SetDetailText(L"txt_dtime", text);

  // Each price is coloured against the same price of the previous bar, not against this bar's
  // open. With a reference of 0, as for the first bar, a positive price turns red.
  SetDetailText(L"txt_open", FormatPrice(*wnd, rec.open), ColourAgainst(rec.open, rec.openRef));
  SetDetailText(L"txt_high", FormatPrice(*wnd, rec.high), ColourAgainst(rec.high, rec.highRef));
  SetDetailText(L"txt_low", FormatPrice(*wnd, rec.low), ColourAgainst(rec.low, rec.lowRef));
  SetDetailText(L"txt_close", FormatPrice(*wnd, rec.close), ColourAgainst(rec.close, rec.closeRef));

  SetDetailText(L"txt_zhangdie", SStringW(SignOf(rec.change)) + FormatPrice(*wnd, rec.change), ColourAgainst(rec.change, 0));
  // A previous close of 0 gives no percentage: shown as no change, never
  // as "inf" or "nan".
  const double percent = std::isfinite(rec.changePercent) ? rec.changePercent : 0;
  // 1.234 becomes "+1.23%", -0.5 becomes "-0.50%" and 0 becomes "+0.00%".
  text.Format(L"%s%.2f%%", SignOf(percent), percent);
  SetDetailText(L"txt_zhangfu", text, ColourAgainst(percent, 0));

  text.Format(L"%d", rec.volume);
  SetDetailText(L"txt_vol", text);
  text.Format(L"%d", rec.openInterest);
  SetDetailText(L"txt_pos", text);

  // Has to follow the writes above, because it measures the texts now in the box.
  FitDetailWidth();

  if (m_pValueLabel != nullptr) m_pValueLabel->SetAttribute(L"text", FormatPrice(*wnd, rec.cursorValue));
  if (m_pTimeLabel != nullptr) m_pTimeLabel->SetAttribute(L"text", rec.timeText);
}

void SKDrawView::FitDetailWidth() {
  if (m_pDetail == nullptr) return;
  int widest = 0;
  for (LPCWSTR name : kDetailFigures)
    if (SWindow *w = m_pDetail->FindChildByName(name)) widest = std::max<int>(widest, w->MeasureText(w->GetWindowText()).cx);
  CRect rc = m_pDetail->GetWindowRect();
  // Keeps the layout's width before the first widening; every later call measures against it, so
  // the box can shrink back.
  if (m_detailWidth == 0) m_detailWidth = rc.Width();
  // With a layout width of 100, a widest figure of 110 gives 117, and a later one of 60 gives 100
  // again.
  const int width = std::max(m_detailWidth, widest + kDetailInset + kDetailBorders);
  if (rc.Width() == width) return;
  // The left edge stays and the right one moves; the next TrackPoint docks the box again by its
  // new width.
  rc.right = rc.left + width;
  m_pDetail->Move(&rc);
}

// ---- highest and lowest marks

void SKDrawView::PlaceMark(const SKlViewWnd &wnd, LPCWSTR imageName, LPCWSTR textName, double price, int x) {
  SWindow *image = FindChildByName(imageName, 1);
  SWindow *text = FindChildByName(textName, 1);
  SIZE size{0, 0};
  if (text != nullptr) {
    const SStringW label = FormatPrice(wnd, price);
    text->SetAttribute(L"text", label);
    // Measured from the new label, since the text window is given exactly this size below.
    size = text->MeasureText(label);
  }
  const CRect r = GetWindowRect();
  const int iw = image != nullptr ? image->GetWindowRect().Width() : 0;
  const bool rightHalf = r.left + r.Width() / 2 < x;
  SKlView *view = wnd.GetKlView();
  const int y = view != nullptr ? view->PriceToY(price) : 0;
  // For x 500, an image 10 wide and a text 40 wide: in the right half the image starts at 490 and
  // the text at 450, in the left half at 500 and 510. The image's top lies at y, while the text is
  // centred on it.
  if (image != nullptr) image->Move(rightHalf ? x - iw : x, y);
  if (text != nullptr) text->Move(rightHalf ? x - iw - size.cx : x + iw, y - size.cy / 2, size.cx, size.cy);
}

void SKDrawView::ShowMark(LPCWSTR imageName, LPCWSTR textName, bool show) {
  for (LPCWSTR name : {imageName, textName})
    if (SWindow *w = FindChildByName(name, 1)) w->SetVisible(show ? TRUE : FALSE, TRUE);
}

void SKDrawView::SetHighLow(double high, int highX, double low, int lowX) {
  const SKlViewWnd *wnd = KlineWindow();
  if (wnd == nullptr) return;
  // Stored even when 0 or less, because UpdateHighLow compares against these values.
  m_highPrice = high;
  m_lowPrice = low;
  const bool showHigh = high > 0;
  // Placed before it is shown, so that a mark never appears at its old bar.
  if (showHigh) PlaceMark(*wnd, L"img_khigh", L"txt_khigh", high, highX);
  ShowMark(L"img_khigh", L"txt_khigh", showHigh);
  const bool showLow = low > 0;
  if (showLow) PlaceMark(*wnd, L"img_klow", L"txt_klow", low, lowX);
  ShowMark(L"img_klow", L"txt_klow", showLow);
}

void SKDrawView::UpdateHighLow(double high, int highX, double low, int lowX) {
  const SKlViewWnd *wnd = KlineWindow();
  // SetHighLow has to come first: from the initial 0 no positive low would ever count as lower.
  if (wnd == nullptr) return;
  if (high > m_highPrice) {
    m_highPrice = high;
    PlaceMark(*wnd, L"img_khigh", L"txt_khigh", high, highX);
  }
  if (low < m_lowPrice) {
    m_lowPrice = low;
    PlaceMark(*wnd, L"img_klow", L"txt_klow", low, lowX);
  }
}

// ---- the latest-price tick

void SKDrawView::OnPaint(IRenderTarget *pRT) {
  SKlViewWnd *wnd = KlineWindow();
  if (wnd == nullptr) return;
  SPainter painter;
  BeforePaint(pRT, painter);
  {
    // The inner block ends this scope before AfterPaint runs.
    fs_paint::HardEdges hard(pRT);
    SKlView *view = wnd->GetKlView();
    if (m_lastPrice > 0 && view != nullptr) {
      const int y = view->PriceToY(m_lastPrice);
      const CRect price = view->GetClientRect();
      // A latest price on or beyond the price pane's edges gets no tick, so none strays into the
      // panes below.
      if (price.top < y && y < price.bottom) {
        const CRect c = GetClientRect();
        fs_paint::ScopedPen pen(pRT, fs_paint::kYellow);
        fs_paint::Line(pRT, c.right - kTickLength, y, c.right, y);
      }
    }
    PaintTimeAxis(pRT, *wnd);
  }
  AfterPaint(pRT, painter);
}

// ---- the time axis

CRect SKDrawView::TimeAxisRect() const {
  const SKlViewWnd *wnd = KlineWindow();
  // No window gives -1, so the test below returns before wnd is used. A lone pane 0 is the price
  // pane and gives no strip either.
  const int last = wnd != nullptr ? wnd->GetPaneCount() - 1 : -1;
  if (last < 1 || !wnd->IsPaneVisible(last)) return CRect();
  CRect strip = wnd->GetPane(last)->GetWindowRect();
  strip.IntersectRect(strip, GetWindowRect());
  return strip;
}

void SKDrawView::PaintTimeAxis(IRenderTarget *pRT, const SKlViewWnd &wnd) {
  const CRect strip = TimeAxisRect();
  SKlView *view = wnd.GetKlView();
  const auto *adapter = view != nullptr ? dynamic_cast<CKlMcAdapter *>(view->GetAdapter()) : nullptr;
  if (strip.IsRectEmpty() || adapter == nullptr) return;
  const std::vector<CKlineBar> &bars = adapter->GetBars();
  const int first = view->GetFirstVisibleIndex();
  // Limited to the bars held, since the indices below go straight into the vector.
  const int end = std::min(first + view->GetVisibleCount(), static_cast<int>(bars.size()));
  if (first < 0 || first >= end) return;

  const wchar_t *format = TimeAxisFormat(wnd.GetPeriod());
  // The first visible bar's text stands for all labels when the spacing is chosen.
  const SStringW sample = bars[static_cast<size_t>(first)].time.Format(format).c_str();
  SIZE size{0, 0};
  pRT->MeasureText(sample, sample.GetLength(), &size);
  // The scroll offset cancels out in the difference; at least 1, because it is a divisor below.
  const int pitch = std::max(1, static_cast<int>(view->GetItemRect(1).left - view->GetItemRect(0).left));
  // Rounded up: a text of 40 with the gap of 24 at a pitch of 10 gives 73 / 10 = 7 bars, or 70
  // pixels for the 64 needed.
  const int every = std::max(1, (static_cast<int>(size.cx) + kTimeLabelGap + pitch - 1) / pitch);
  const COLORREF previous = pRT->SetTextColor(kTimeLabelColour);
  fs_paint::ScopedPen pen(pRT, kTimeLabelColour);
  // Starts at the first multiple of the step in view: first 23 and step 7 give 28. Counting from
  // bar 0 keeps labels on the same bars while scrolling.
  for (int i = (first + every - 1) / every * every; i < end; i += every) {
    const CRect item = view->GetItemRect(i);
    const int x = item.left + item.Width() / 2;
    const SStringW text = bars[static_cast<size_t>(i)].time.Format(format).c_str();
    pRT->MeasureText(text, text.GetLength(), &size);
    const int left = x - static_cast<int>(size.cx) / 2;
    // A label that would be cut at either end is left out together with its tick.
    if (left < strip.left || left + size.cx > strip.right) continue;
    fs_paint::Line(pRT, x, strip.top, x, strip.top + kTimeTickLength);
    pRT->TextOut(left, strip.top + (strip.Height() - static_cast<int>(size.cy)) / 2, text, text.GetLength());
  }
  pRT->SetTextColor(previous);
}

}  // namespace SOUI
