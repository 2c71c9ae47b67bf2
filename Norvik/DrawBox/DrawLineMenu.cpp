// The right-button menu of a drawing, shared by every drawing class: tool
// drawings are edited and deleted here, draw-order lines hand each command
// to the main window as an event.
#include <soui/SScreen.h>
#include <soui/controls/SMenuEx.h>

#include "Common/AppEvents.h"
#include "DrawBox/DrawLine.h"
#include "DrawBox/QXLine.h"
#include "Utils/DBManager.h"
#include "Window/LineAttDlg.h"
#include "controls/DrawPointChange.h"

namespace {

constexpr UINT kCmdAttributes = 100;
constexpr UINT kCmdDelete = 101;
constexpr UINT kCmdDeleteAll = 102;
// The dialog's answer that takes the edited values.
constexpr INT_PTR kDialogConfirmed = 1;

}  // namespace

void CDrawLine::OnContextMenu(UINT, int x, int y) {
  SOUI::SMenuEx menu;
  if (!menu.LoadMenu(L"SMENUEX:menu_line")) return;
  const HWND hostWnd = m_owner->GetHostHwnd();
  POINT at{x, y};
  ClientToScreen(hostWnd, &at);
  const UINT command = menu.TrackPopupMenu(TPM_RETURNCMD, at.x, at.y, hostWnd, 100);
  const bool orderLine = m_type == kDrawOrderLineType;
  const int64_t orderId = m_anchors.empty() ? 0 : m_anchors[0].m_point.m_id;

  if (command == kCmdAttributes && orderLine) {
    CDrawOrderRecord row;
    row.m_id = orderId;
    DBSelectDrawOrder(row);
    EventDrawOrderAtt evt(m_owner);
    evt.m_drawOrderId = row.m_id;
    evt.m_contractKey = row.m_contractKey.c_str();
    evt.m_hands = row.m_hands;
    evt.m_orderType = row.m_type;
    evt.m_priceMethod = row.m_method;
    evt.m_price = row.m_price;
    evt.m_currentPrice = m_host->GetTickSize();
    evt.m_direction = row.m_direction;
    evt.m_triggered = row.m_triggered != 0;
    m_owner->FireEvent(evt);
  } else if (command == kCmdAttributes) {
    CLineAttDlg dialog(m_attributes, m_anchors, m_host->GetPriceFormat());
    if (dialog.DoModal(hostWnd) != kDialogConfirmed) return;
    const CDrawLineAttRecord &edited = dialog.GetAttributes();
    m_attributes.m_color = edited.m_color;
    m_attributes.m_size = edited.m_size;
    m_attributes.m_style = edited.m_style;
    m_anchors = dialog.GetAnchors();
    // Failures are logged by the database layer; the drawing shows the
    // edit either way.
    DBUpdateDrawLineAtt(m_attributes);
    for (const CDrawAnchor &anchor : m_anchors) DBUpdateDrawLinePoint(anchor.m_point);
    Recompute(true);
    m_owner->Invalidate();
  } else if (command == kCmdDelete && orderLine) {
    EventDrawOrderDelete evt(m_owner);
    evt.m_drawOrderId = orderId;
    m_owner->FireEvent(evt);
  } else if (command == kCmdDelete) {
    m_owner->DeleteDrawingAt(POINT{x, y});
  } else if (command == kCmdDeleteAll && orderLine) {
    EventDrawOrderDeleteAll evt(m_owner);
    evt.m_contractKey = m_host->GetContractKey();
    m_owner->FireEvent(evt);
  } else if (command == kCmdDeleteAll) {
    m_owner->DeleteAllDrawings();
  }
}
