/*
 * Shows a draw order as a line across the overlay at its price, with a label giving side, hands
 * and price. It reuses the base class's dragging but replaces the anchor's x and the commit: a
 * release fires an event with the new price and writes no point row.
 */
#include "DrawBox/DrawOrderLine.h"

#include "Common/AppEvents.h"
#include "DrawBox/LineGeometry.h"
#include "DrawBox/QXLine.h"
#include "controls/DrawPointChange.h"

namespace {

// Where the anchor's grip sits right of the plot area's left edge.
constexpr int kAnchorInset = 10;

const wchar_t *OrderTypeText(int32_t orderType) {
  switch (orderType) {
    case 1: return L"买开";
    case 2: return L"卖开";
    case 3: return L"买平";
    case 4: return L"卖平";
    case 5: return L"反";
    default: return L"";
  }
}

}  // namespace

CDrawOrderLine::CDrawOrderLine(CDrawPointChange *host, CQXLine *owner, int32_t hands, int32_t orderType)
    : CDrawLine(L"画线下单线", kDrawOrderLineType, 1, host, owner), m_hands(hands), m_orderType(orderType) {
  m_attributes.m_show = 1;
  m_attributes.m_selectColor = 0xff901eff;
  m_attributes.m_color = 0xffffffff;
  m_attributes.m_size = 2;
  m_attributes.m_style = 1;  // dash
}

// The bar time is ignored and the lookup cannot fail, so Recompute never blanks this line for want
// of a loaded bar.
bool CDrawOrderLine::AnchorX(const CDrawAnchor &, int &x) {
  x = m_host->GetLeft() + kAnchorInset;
  return true;
}

// With order type 1, 3 hands, price 3500 and a price format of "%.1f", the label reads "买开3手
// 3500.0".
void CDrawOrderLine::BuildPath(SOUI::IPath *path) {
  m_labels.clear();
  if (!IsComplete()) return;
  const POINT a = FigurePoint(0);
  const RECT overlay = OverlayRect();
  AddSegment(path, POINT{0, a.y}, POINT{overlay.right, a.y});
  CDrawLabel label{POINT{overlay.left, a.y}, SOUI::SStringW(OrderTypeText(m_orderType))};
  label.m_text.AppendFormat(L"%d手 ", m_hands);
  label.m_text.AppendFormat(m_host->GetPriceFormat().c_str(), m_anchors[0].m_point.m_price);
  m_labels.push_back(label);
}

// A handler may delete this line during FireEvent, so false is returned without reading any member
// afterwards, and OnMouseUp then skips its Recompute.
bool CDrawOrderLine::CommitMove() {
  EventDrawOrderUpdate evt(m_owner);
  evt.m_drawOrderId = m_anchors[0].m_point.m_id;
  evt.m_price = m_anchors[0].m_point.m_price;
  m_owner->FireEvent(evt);
  return false;
}

// The text starts at the overlay's left edge, just above the line.
void CDrawOrderLine::DrawLabels(SOUI::IRenderTarget *pRT, COLORREF color) {
  PaintLabels(pRT, color, [](POINT pos, SIZE size) { return RECT{pos.x + 1, pos.y - size.cy - 1, pos.x + size.cx + 1, pos.y}; });
}
