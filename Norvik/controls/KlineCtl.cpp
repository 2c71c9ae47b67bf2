#include "controls/KlineCtl.h"

#include "controls/FsPaint.h"
#include "controls/KlView.h"

namespace SOUI {

namespace {

// Bar direction colours, shared with the sub-indicator panes.
constexpr COLORREF kRising = RGBA(0xFF, 0x3C, 0x3C, 255);
constexpr COLORREF kFalling = RGBA(0x00, 0xF0, 0xF0, 255);
constexpr COLORREF kFlat = RGBA(0xE7, 0xE7, 0xE7, 255);

}  // namespace

void SKlineCtl::SetBar(double open, double close, double high, double low) {
  m_open = open;
  m_close = close;
  m_high = high;
  m_low = low;
  Invalidate();
}

void SKlineCtl::SetMarks(double upMark, double downMark) {
  m_upMark = upMark;
  m_downMark = downMark;
  Invalidate();
}

void SKlineCtl::UpdateClose(double price) {
  m_close = price;
  if (price > m_high) m_high = price;
  if (price < m_low) m_low = price;
  Invalidate();
}

SKlView *SKlineCtl::PriceArea() const {
  // The candle sits in a window of its bar's item panel, whose owner is the
  // price area.
  SWindow *parent = GetParent();
  SWindow *panel = parent != nullptr ? parent->GetParent() : nullptr;
  return panel != nullptr ? sobj_cast<SKlView>(panel->GetOwner()) : nullptr;
}

void SKlineCtl::OnPaint(IRenderTarget *pRT) {
  SKlView *view = PriceArea();
  if (view == nullptr) return;
  // Prices map to the price area's axis; the item starts at its top.
  const int top = view->GetClientRect().top;
  auto y = [view, top](double price) { return view->PriceToY(price) - top; };

  // No text: the candle paints with its own pens and needs no font.
  {
    fs_paint::HardEdges hard(pRT);
    CRect c = GetClientRect();
    if (c.Width() > 1) c.left += 1;  // a gap between neighbouring candles
    const int centre = c.left + c.Width() / 2;
    if (m_open > m_close) {
      CRect body(c.left, y(m_open), c.right, y(m_close));
      if (body.Height() == 1) body.bottom -= 1;  // too thin for a body: the wick alone
      pRT->FillSolidRect(&body, kFalling);
      fs_paint::ScopedPen pen(pRT, kFalling);
      fs_paint::Line(pRT, centre, y(m_high), centre, y(m_open));
      fs_paint::Line(pRT, centre, y(m_close), centre, y(m_low));
    } else if (m_open != m_close) {
      fs_paint::ScopedPen pen(pRT, kRising);
      const CRect body(c.left, y(m_close), c.right, y(m_open));
      pRT->DrawRectangle(&body);
      fs_paint::Line(pRT, centre, y(m_high), centre, y(m_close));
      fs_paint::Line(pRT, centre, y(m_open), centre, y(m_low));
    } else {
      fs_paint::ScopedPen pen(pRT, kFlat);
      fs_paint::Line(pRT, c.left, y(m_open), c.right, y(m_open));
      fs_paint::Line(pRT, centre, y(m_high), centre, y(m_low));
    }
  }

  // The arrows: the up mark under the candle, the down mark over it.
  if (m_pUpMark != nullptr) PlaceMark(m_pUpMark, m_upMark, y(m_low), true);
  if (m_pDownMark != nullptr) PlaceMark(m_pDownMark, m_downMark, y(m_high), false);
}

BOOL SKlineCtl::CreateChildren(pugi::xml_node xmlNode) {
  const BOOL created = SWindow::CreateChildren(xmlNode);
  // Every candle paint places them: looked up once.
  m_pUpMark = FindChildByName(L"img_up", 1);
  m_pDownMark = FindChildByName(L"img_down", 1);
  return created;
}

void SKlineCtl::PlaceMark(SWindow *image, double mark, int edge, bool topAtEdge) {
  if (mark == 0) {
    image->SetVisible(FALSE, FALSE);
    return;
  }
  image->SetVisible(TRUE, FALSE);
  CRect rc = image->GetWindowRect();
  rc.OffsetRect(0, (topAtEdge ? edge : edge - rc.Height()) - rc.top);
  image->Move(&rc);
}

}  // namespace SOUI
