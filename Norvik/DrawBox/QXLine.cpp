/*
 * Runs a chart's drawing overlay between the mouse, the palettes and the database. A press goes to
 * the checked tool, which builds a drawing over one or more presses or fires a draw-order event;
 * without a tool it picks up the drawing hit. m_drawings owns the drawings, while m_current and
 * m_highlighted only point into it and must be nulled before it is emptied. Press, release and
 * menu calls into a drawing run inside a HandlerScope, during which LoadDrawings merely sets
 * m_reloadPending.
 */
#include "DrawBox/QXLine.h"

#include <atltime.h>
#include <soui/SAttr.h>
#include <soui/SMessageBox.h>
#include <soui/SScreen.h>
#include <soui/STrace.h>

#include "Common/AppEvents.h"
#include "DrawBox/DrawLineFactory.h"
#include "DrawBox/DrawOrderLine.h"
#include "Utils/DBManager.h"
#include "Utils/UserInfo.h"
#include "Window/Adapter/PositionList.h"
#include "Window/DrawDlg.h"
#include "Window/DrawOrderDlg.h"
#include "controls/DrawPointChange.h"

namespace {

template <class Event>
void Register(SOUI::SEventSet *events) {
  events->addEvent(Event::EventID, Event::GetClassName());
}

std::wstring Now() { return CTime::GetCurrentTime().Format(L"%Y-%m-%d %H:%M:%S"); }

// The draw-order palette's tools and the order types they place.
constexpr int kToolBuy = 1;
constexpr int kToolSell = 2;
constexpr int kToolClose = 3;
constexpr int kOrderBuyOpen = 1;
constexpr int kOrderSellOpen = 2;
constexpr int kOrderBuyClose = 3;
constexpr int kOrderSellClose = 4;

// The order type of the close tool: against the first position found.
// False when the contract has no position.
bool CloseOrderType(const SOUI::SStringW &contractKey, int &orderType) {
  // "exchange.type.commodity.contract"
  const std::wstring key = contractKey.str();
  // For "X.F.AB.2405" the dots found are at 1, 3 and 6, giving exchange "X", type 'F', commodity
  // "AB" and contract "2405". The second search starts past the one-character type. With only two
  // dots, last equals middle and the key is refused.
  const size_t first = key.find(L'.');
  const size_t last = key.rfind(L'.');
  const size_t middle = first != std::wstring::npos ? key.find(L'.', first + 2) : std::wstring::npos;
  if (first == std::wstring::npos || middle == std::wstring::npos || last <= middle) return false;
  const std::vector<CPositionRecord> positions =
      FindPositions(key.substr(0, first).c_str(), key[first + 1], key.substr(middle + 1, last - middle - 1).c_str(),
                    key.substr(last + 1).c_str());
  if (positions.empty()) return false;
  // A position is closed by the opposite side: a 'B' position needs a sell close (4), an 'S'
  // position a buy close (3).
  switch (positions.front().Key.MatchSide) {
    case 'B':
      orderType = kOrderSellClose;
      break;
    case 'S':
      orderType = kOrderBuyClose;
      break;
    default:
      orderType = 0;
  }
  return true;
}

void SetSystemCursor(LPCWSTR id) { SetCursor(LoadCursorW(nullptr, id)); }

}  // namespace

CQXLine::CQXLine() {
  SOUI::SEventSet *events = GetEventSet();
  Register<EventDrawOrder>(events);
  Register<EventDrawOrderFail>(events);
  Register<EventDrawOrderUpdate>(events);
  Register<EventDrawOrderAtt>(events);
  Register<EventDrawOrderDelete>(events);
  Register<EventDrawOrderDeleteAll>(events);
}

CQXLine::~CQXLine() { DrawOrderManager::GetInstance()->RemoveListener(this); }

CQXLine::HandlerScope::~HandlerScope() {
  // With two nested scopes the inner one lowers the depth from 2 to 1 and leaves the request
  // standing; the outer one reaches 0 and serves it. The drawing whose handler just ran may be
  // deleted here, so a caller must not use its pointer after the scope ends.
  if (--m_overlay->m_handlerDepth > 0 || !m_overlay->m_reloadPending) return;
  m_overlay->m_reloadPending = false;
  m_overlay->Reload();
  m_overlay->Invalidate();
}

// ---- attributes

HRESULT CQXLine::OnAttrLineColor(const SOUI::SStringW &value, BOOL) {
  if (value.IsEmpty()) return E_FAIL;
  return SOUI::AttrReadColor(value, &m_lineColor);
}

// The stored number is the name's index in kStyles, so "dot" gives 2. An unknown name fails and
// leaves the previous style in place.
HRESULT CQXLine::OnAttrLineStyle(const SOUI::SStringW &value, BOOL) {
  static const wchar_t *const kStyles[] = {L"solid", L"dash", L"dot", L"dashdot", L"dashdotdot"};
  for (int32_t i = 0; i < static_cast<int32_t>(std::size(kStyles)); ++i) {
    if (value == kStyles[i]) {
      m_lineStyle = i;
      return S_OK;
    }
  }
  return E_FAIL;
}

// ---- the drawing list

void CQXLine::RecomputeAll() {
  for (const std::unique_ptr<CDrawLine> &drawing : m_drawings) drawing->Recompute(true);
}

void CQXLine::LoadDrawings() {
  // Several requests during one handler collapse into a single reload, because only a flag is
  // kept.
  if (m_handlerDepth > 0) {
    m_reloadPending = true;
    return;
  }
  Reload();
}

void CQXLine::Reload() {
  // Both pointers refer to elements of m_drawings and would dangle once it is cleared.
  m_current = nullptr;
  m_highlighted = nullptr;
  m_drawings.clear();
  if (m_host == nullptr) return;

  if (DBSelectDrawLineByKey(m_host->GetDrawKey().str(), m_drawingSet)) {
    std::vector<CDrawLineAttRecord> rows;
    DBSelectDrawLineAtts(m_drawingSet.m_id, rows);
    for (const CDrawLineAttRecord &row : rows) {
      std::unique_ptr<CDrawLine> drawing(CreateDrawLine(row.m_type, m_host, this));
      if (drawing == nullptr) continue;
      std::vector<CDrawLinePointRecord> points;
      DBSelectDrawLinePoints(row.m_id, points);
      drawing->Load(row, points);
      m_drawings.push_back(std::move(drawing));
    }
  }

  // Order lines are appended after the tool drawings, so after a load they are painted over them
  // and hit-tested last.
  const CUserInfo *user = CUserInfo::GetInstance();
  if (user->GetLoginState() == 0) return;
  std::vector<CDrawOrderRecord> orders;
  DBSelectDrawOrdersOfContract(user->GetUserId(), m_host->GetContractKey().str(), orders);
  for (const CDrawOrderRecord &order : orders) {
    auto line = std::make_unique<CDrawOrderLine>(m_host, this, order.m_hands, order.m_type);
    CDrawLinePointRecord point;
    // The order's id travels as the anchor's id, which is how the line can later name the order it
    // stands for.
    point.m_id = order.m_id;
    point.m_price = order.m_price;
    line->AddAnchor(point);
    m_drawings.push_back(std::move(line));
  }
}

void CQXLine::InsertDrawing(CDrawLineAttRecord &attributes) {
  // The set row must be stored before the attribute row, which refers to it by m_id.
  m_drawingSet.m_key = m_host->GetDrawKey().str();
  m_drawingSet.m_createTime = Now();
  if (!DBInsertDrawLine(m_drawingSet)) return;
  const CDrawLineAttRecord palette = CDrawDlg::GetInstance()->GetAttributes();
  attributes.m_drawLineId = m_drawingSet.m_id;
  attributes.m_selectColor = palette.m_selectColor;
  attributes.m_color = palette.m_color;
  attributes.m_size = palette.m_size;
  attributes.m_style = palette.m_style;
  attributes.m_show = 1;
  attributes.m_createTime = Now();
  DBInsertDrawLineAtt(attributes);
}

void CQXLine::AppendDrawing(CDrawLine *drawing) { m_drawings.emplace_back(drawing); }

void CQXLine::DeleteDrawingAt(POINT pt) {
  CDrawLine *hit = DrawingAt(pt);
  if (hit != nullptr && hit->GetType() != kDrawOrderLineType) {
    DBBegin();
    DBDeleteDrawLineAtt(hit->GetAttributes());
    DBCommit();
  }
  // Unless the reload is deferred, it deletes the drawing `hit` points to, so `hit` must not be
  // used from here on.
  LoadDrawings();
  Invalidate();
}

void CQXLine::DeleteAllDrawings() {
  DBBegin();
  DBDeleteDrawLine(m_drawingSet);
  DBCommit();
  LoadDrawings();
  Invalidate();
}

void CQXLine::OnDrawOrdersChanged() {
  if (!IsVisible(TRUE)) return;
  // Cleared at once even when the reload below is deferred, so code that calls a drawing's handler
  // has to expect m_current to be null afterwards.
  m_current = nullptr;
  if (HoldsCapture()) ReleaseCapture();
  LoadDrawings();
  Invalidate();
}

CDrawLine *CQXLine::DrawingAt(POINT pt) const {
  // Where drawings overlap, the earliest in the list wins, although later ones are painted over
  // it.
  for (const std::unique_ptr<CDrawLine> &drawing : m_drawings)
    if (drawing->HitTest(pt)) return drawing.get();
  return nullptr;
}

// ---- mouse

bool CQXLine::AnyToolChecked() {
  return CDrawDlg::GetInstance()->GetCurrentTool() != 0 || CDrawOrderDlg::GetInstance()->GetOrderType() != 0;
}

bool CQXLine::HoldsCapture() const {
  return GetContainer() != nullptr && GetContainer()->GetCapture() == this;
}

BOOL CQXLine::IsContainPoint(POINT pt, BOOL bClientOnly) const {
  if (!SWindow::IsContainPoint(pt, bClientOnly)) return FALSE;
  // Between the presses of an unfinished drawing the mouse is often over empty chart; without this
  // test those presses would go to the chart below.
  if (m_current != nullptr || AnyToolChecked()) return TRUE;
  return DrawingAt(pt) != nullptr;
}

void CQXLine::OnLButtonDown(UINT nFlags, SOUI::CPoint pt) {
  // The drawing palette takes precedence over the draw-order palette, and existing drawings can be
  // picked up only when neither has a tool checked.
  if (const int tool = CDrawDlg::GetInstance()->GetCurrentTool(); tool != 0) {
    StartDrawing(nFlags, pt, tool);
  } else if (const int orderTool = CDrawOrderDlg::GetInstance()->GetOrderType(); orderTool != 0) {
    PlaceDrawOrder(pt, orderTool);
  } else {
    m_current = DrawingAt(pt);
    if (m_current == nullptr) return;
    HandlerScope scope(this);
    m_current->OnMouseDown(nFlags, pt);
    SetCapture();
  }
}

void CQXLine::StartDrawing(UINT flags, POINT pt, int tool) {
  // Entered once per press. For a two-anchor tool, the first press creates the drawing and places
  // A, and the second finds m_current set and places B. OnMouseDown then answers true, which
  // clears the tool and m_creating, and the following button release lets go of the drawing and
  // the capture.
  if (m_current == nullptr) {
    // The factory's result has no owner until AppendDrawing puts it into m_drawings.
    m_current = CreateDrawLine(tool, m_host, this);
    SetCapture();
    m_creating = true;
    if (m_current == nullptr) {
      SOUI::SMessageBox(GetHostHwnd(), L"暂不支持该绘画，敬请期待！", L"敬请期待", MB_OKCANCEL);
      return;
    }
    // The press that makes the drawing also places its first anchor.
    AppendDrawing(m_current);
  }
  SetSystemCursor(IDC_HAND);
  HandlerScope scope(this);
  if (m_current->OnMouseDown(flags, pt)) {
    CDrawDlg::GetInstance()->ClearTool();
    m_creating = false;
  }
}

void CQXLine::PlaceDrawOrder(POINT pt, int tool) {
  m_creating = true;
  CDrawOrderDlg *palette = CDrawOrderDlg::GetInstance();
  const SOUI::SStringW contractKey = m_host->GetContractKey();
  // The last condition below both tests and assigns: CloseOrderType runs only for the close tool
  // and fills orderType, and the failure branch is entered only when it finds no position.
  int orderType = 0;
  if (tool == kToolBuy) {
    orderType = kOrderBuyOpen;
  } else if (tool == kToolSell) {
    orderType = kOrderSellOpen;
  } else if (tool == kToolClose && !CloseOrderType(contractKey, orderType)) {
    palette->ClearTool();
    EventDrawOrderFail fail(this);
    fail.m_message = L"指定合约没有持仓，不能平仓";
    FireEvent(fail);
    return;
  }
  SOUI::STraceW(L"画线类中获取合约:%s", contractKey.c_str());
  // No line is added here. The event carries the order out, and its line appears when a later
  // reload reads the stored row.
  EventDrawOrder evt(this);
  evt.m_contractKey = contractKey;
  evt.m_hands = palette->GetQty();
  evt.m_orderType = orderType;
  evt.m_priceMethod = palette->GetMethod();
  evt.m_price = m_host->YToPrice(pt.y);
  FireEvent(evt);
  palette->ClearTool();
}

void CQXLine::OnMouseMove(UINT nFlags, SOUI::CPoint pt) {
  if (m_current != nullptr) {
    m_current->OnMouseMove(nFlags, pt);
    Invalidate();
    return;
  }
  CDrawLine *hit = DrawingAt(pt);
  if (hit == nullptr) {
    SetSystemCursor(IDC_ARROW);
    KillFocus();
    return;
  }
  if (hit != m_highlighted) {
    // A checked tool freezes the highlight, so passing over other drawings while placing one does
    // not light them. Otherwise the old highlight goes off before the new one comes on, leaving
    // one lit at a time.
    if (!AnyToolChecked()) {
      if (m_highlighted != nullptr) m_highlighted->SetHighlighted(false);
      m_highlighted = hit;
      m_highlighted->SetHighlighted(true);
      SetSystemCursor(IDC_HAND);
    }
    SetFocus();
  }
  SetCapture();
  Invalidate();
}

void CQXLine::OnLButtonUp(UINT nFlags, SOUI::CPoint pt) {
  if (m_current != nullptr) {
    // An order line gives up the capture before its release handler runs, since that handler can
    // fire EventDrawOrderUpdate to the main window.
    if (m_current->GetType() == kDrawOrderLineType && HoldsCapture()) ReleaseCapture();
    // The scope closes with this block, so a deferred reload happens before the lines below, which
    // therefore only null m_current and never dereference it.
    HandlerScope scope(this);
    m_current->OnMouseUp(nFlags, pt);
  }
  // A drawing under construction stays current between its presses.
  if (!AnyToolChecked()) m_current = nullptr;
  // While m_creating is set the capture is kept, so the unfinished drawing goes on following the
  // mouse between presses.
  if (!m_creating && HoldsCapture()) ReleaseCapture();
}

void CQXLine::OnRButtonDown(UINT nFlags, SOUI::CPoint pt) {
  SWindow::OnRButtonUp(nFlags, pt);
  if (m_highlighted == nullptr) return;
  // Keeps the highlighted drawing alive while its menu and dialogs are open, even if a reload is
  // requested meanwhile.
  HandlerScope scope(this);
  m_highlighted->OnContextMenu(nFlags, pt.x, pt.y);
}

void CQXLine::OnMouseLeave() {
  SWindow::OnMouseLeave();
  // The drawing stays in the list, so its own highlight flag must be switched off before the
  // pointer is dropped.
  if (m_highlighted != nullptr) m_highlighted->SetHighlighted(false);
  m_highlighted = nullptr;
  if (HoldsCapture()) ReleaseCapture();
  Invalidate();
}

// ---- painting

void CQXLine::OnPaint(SOUI::IRenderTarget *pRT) {
  // List order is stacking order: the last drawing ends up on top.
  for (const std::unique_ptr<CDrawLine> &drawing : m_drawings) drawing->Draw(pRT);
}
