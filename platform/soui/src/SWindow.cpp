/*
 * Implements the base window of a tree that lives inside one host: building from XML, layout,
 * painting, state, focus and events. Parents own their children by reference, while m_pContainer
 * links each window to the host that does the real invalidating, focus and capture. Attributes
 * change fields and ask for a repaint or a layout; a layout then runs from parent to child through
 * OnRelayout, SetWindowRect and UpdateChildrenPosition. Input and paint requests arrive through
 * SSendMessage, which routes them to the On... handlers, and those fire events that climb the
 * owner chain when nobody handles them.
 */
#include "soui/SWindow.h"

#include "Utf8Text.h"
#include "render/Utf8.h"
#include "soui/SApplication.h"
#include "soui/SLayoutFaults.h"
#include "soui/SScreen.h"
#include "win32/ui_thread.h"

#include <algorithm>
#include <deque>
#include <string_view>

namespace SOUI {
namespace {

SApplication *App() { return SApplication::getSingletonPtr(); }

LayoutFaultHook &LayoutFaults() {
  static LayoutFaultHook hook;
  return hook;
}

void ReportLayoutFault(const SStringW &element, const SStringW &attribute = SStringW(),
                       const SStringW &value = SStringW()) {
  if (LayoutFaults()) LayoutFaults()(element, attribute, value);
}

// The index into the colours, fonts and skin states. The strongest state wins: a window both
// hovered and pushed gives 2, and a disabled one gives 3 whatever else is set.
int StateIndex(DWORD state) {
  if (state & WndState_Disable) return 3;
  if (state & WndState_PushDown) return 2;
  if (state & WndState_Hover) return 1;
  return 0;
}

template <class... Events>
void DeclareEvents(SEventSet *set) {
  (set->addEvent(Events::EventID, Events::GetClassName()), ...);
}

// `rc` less the `edges` on each side; an edge wider than the rectangle leaves
// it empty, never inverted.
CRect ShrinkRect(CRect rc, const RECT &edges) {
  rc.DeflateRect(&edges);
  if (rc.right < rc.left) rc.right = rc.left;
  if (rc.bottom < rc.top) rc.bottom = rc.top;
  return rc;
}

}  // namespace

// An empty hook turns the reports off.
void SetLayoutFaultHook(LayoutFaultHook hook) { LayoutFaults() = std::move(hook); }

SWindow::SWindow() {
  DeclareEvents<EventSetFocus, EventKillFocus, EventSwndStateChanged, EventLButtonDown, EventLButtonUp,
                EventSwndMouseMove, EventSwndMouseHover, EventSwndMouseLeave, EventCmd, EventCtxMenu>(&m_evtSet);
}

SWindow::~SWindow() {
  for (SWindow *child : m_children) {
    // Cleared before the release because a child that someone else still references outlives this
    // window and must not point back to it.
    child->m_pParent = nullptr;
    child->Release();
  }
  m_children.clear();
  if (m_pContainer != nullptr) m_pContainer->OnWindowGone(this);
}

// ---- tree

SWindow *SWindow::GetRoot() const {
  const SWindow *w = this;
  while (w->m_pParent != nullptr) w = w->m_pParent;
  return const_cast<SWindow *>(w);
}

// Siblings are found by searching the parent's list, so a window without a parent has none, and
// the first and last ones give null at their ends.
SWindow *SWindow::GetWindow(int uCode) const {
  switch (uCode) {
    case GSW_FIRSTCHILD: return m_children.empty() ? nullptr : m_children.front();
    case GSW_LASTCHILD: return m_children.empty() ? nullptr : m_children.back();
    case GSW_PARENT: return m_pParent;
    case GSW_OWNER: return GetOwner();
    case GSW_PREVSIBLING:
    case GSW_NEXTSIBLING: {
      if (m_pParent == nullptr) return nullptr;
      const auto &sibs = m_pParent->m_children;
      auto it = std::find(sibs.begin(), sibs.end(), this);
      if (uCode == GSW_PREVSIBLING) return it == sibs.begin() ? nullptr : *(it - 1);
      return it + 1 == sibs.end() ? nullptr : *(it + 1);
    }
    default: return nullptr;
  }
}

// Takes over the caller's reference: nothing is added here, and the destructor or DestroyChild
// releases it. The child must not be in another window's list, as it is not taken out of one. An
// `after` that is not a child here puts it at the end.
void SWindow::InsertChild(SWindow *child, SWindow *after) {
  UI_THREAD_ONLY();
  if (child == nullptr) return;
  child->m_pParent = this;
  if (after == ICWND_FIRST) {
    m_children.insert(m_children.begin(), child);
  } else {
    auto it = std::find(m_children.begin(), m_children.end(), after);
    m_children.insert(it == m_children.end() ? m_children.end() : it + 1, child);
  }
  child->SetContainer(m_pContainer);
  RequestRelayout();
}

// Passes the tree's reference back to the caller, who has to release the child or insert it again.
// DestroyChild does the former.
BOOL SWindow::RemoveChild(SWindow *child) {
  UI_THREAD_ONLY();
  auto it = std::find(m_children.begin(), m_children.end(), child);
  if (it == m_children.end()) return FALSE;
  // The container hears of it while the child is still linked into the tree.
  if (m_pContainer != nullptr) m_pContainer->OnWindowGone(child);
  m_children.erase(it);
  child->m_pParent = nullptr;
  child->SetContainer(nullptr);
  // Repaints this window, because the child has lost its container and can no longer invalidate
  // its own place.
  Invalidate();
  RequestRelayout();
  return TRUE;
}

BOOL SWindow::DestroyChild(SWindow *child) {
  if (!RemoveChild(child)) return FALSE;
  child->Release();
  return TRUE;
}

// Searches level by level, so the match nearest to this window wins, and the window itself is not
// tested. An nDeep of 1 covers the direct children, 0 finds nothing, and a negative value sets no
// limit.
SWindow *SWindow::FindChild(const std::function<bool(const SWindow &)> &match, int nDeep) const {
  UI_THREAD_ONLY();
  std::deque<std::pair<const SWindow *, int>> queue{{this, 0}};
  while (!queue.empty()) {
    auto [w, depth] = queue.front();
    queue.pop_front();
    if (nDeep >= 0 && depth >= nDeep) continue;
    for (SWindow *c : w->m_children) {
      if (match(*c)) return c;
      queue.emplace_back(c, depth + 1);
    }
  }
  return nullptr;
}

SWindow *SWindow::FindChildByName(LPCWSTR name, int nDeep) const {
  // Unnamed windows have an empty name, so searching for one would return an arbitrary window.
  if (name == nullptr || *name == 0) return nullptr;
  // Measured once: most windows then differ from it by their length alone.
  const std::wstring_view wanted(name);
  return FindChild(
      [wanted](const SWindow &w) {
        return std::wstring_view(w.m_strName.c_str(), static_cast<size_t>(w.m_strName.GetLength())) == wanted;
      },
      nDeep);
}

SWindow *SWindow::FindChildByID(int id, int nDeep) const {
  return FindChild([id](const SWindow &w) { return w.m_nID == id; }, nDeep);
}

// ---- identity and state

void SWindow::SetName(LPCWSTR name) {
  m_strName = name;
  // The id follows the name unless an id attribute has set m_bOwnID.
  if (!m_bOwnID && App() != nullptr) m_nID = App()->GetNamedID().Name2Value(name);
}

ULONG_PTR SWindow::SetUserData(ULONG_PTR data) {
  ULONG_PTR old = m_uData;
  m_uData = data;
  return old;
}

void SWindow::SetWindowText(LPCWSTR text) {
  m_strText = text;
  Invalidate();
  // An auto-sized window follows its text.
  if (m_layout.count == 2 && (m_layout.width.kind == SSizeSpec::kContent || m_layout.height.kind == SSizeSpec::kContent))
    RequestRelayout();
}

BOOL SWindow::IsVisible(BOOL bCheckParent) const {
  if (!m_bVisible) return FALSE;
  return !bCheckParent || m_pParent == nullptr || m_pParent->IsVisible(TRUE);
}

void SWindow::SetVisible(BOOL bVisible, BOOL bUpdate) {
  // Both sides are reduced to 0 or 1 first, since any nonzero BOOL means true.
  if (!!m_bVisible == !!bVisible) return;
  if (!bVisible && m_pContainer != nullptr) {
    // A hidden window gives up the focus and the capture of its subtree.
    SWindow *focus = m_pContainer->GetFocus();
    // Walks up from the focused window to see whether it lies inside this one; the capture is
    // checked the same way below.
    for (SWindow *w = focus; w != nullptr; w = w->m_pParent)
      if (w == this) {
        m_pContainer->SetFocus(nullptr);
        break;
      }
    SWindow *capture = m_pContainer->GetCapture();
    for (SWindow *w = capture; w != nullptr; w = w->m_pParent)
      if (w == this) {
        m_pContainer->ReleaseCapture(capture);
        break;
      }
  }
  // Has to come before the flag changes, because InvalidateRect ignores hidden windows. When
  // showing, the call after the change does the work.
  if (!bVisible) Invalidate();
  m_bVisible = bVisible;
  if (bVisible) m_dwState &= ~WndState_Invisible;
  else m_dwState |= WndState_Invisible;
  if (bVisible || bUpdate) Invalidate();
  RequestRelayout();
  // Under a hidden ancestor nothing changes on screen.
  if (m_pParent == nullptr || m_pParent->IsVisible(TRUE)) SSendMessage(WM_SHOWWINDOW, bVisible, 0);
}

// Each child passes the message on through this same handler, so it travels down the tree but
// stops at children hidden on their own account. ShowStatus_Parent tells them that an ancestor
// changed.
void SWindow::OnShowWindow(BOOL bShow, UINT) {
  // A copy: a handler may change the tree.
  const std::vector<SWindow *> children = m_children;
  for (SWindow *c : children)
    if (c->m_bVisible) c->SSendMessage(WM_SHOWWINDOW, bShow, ShowStatus_Parent);
}

BOOL SWindow::IsDisabled(BOOL bCheckParent) const {
  if (m_dwState & WndState_Disable) return TRUE;
  return bCheckParent && m_pParent != nullptr && m_pParent->IsDisabled(TRUE);
}

void SWindow::EnableWindow(BOOL bEnable, BOOL bUpdate) {
  ModifyState(bEnable ? 0 : WndState_Disable, bEnable ? WndState_Disable : 0, bUpdate);
  if (!bEnable && m_pContainer != nullptr && m_pContainer->GetFocus() == this) m_pContainer->SetFocus(nullptr);
}

// Bits are removed before others are added, so one named in both ends up set. Without bUpdate a
// repaint is asked for only if the look depends on the state: a background skin with several
// states, or a text colour for one of them.
DWORD SWindow::ModifyState(DWORD add, DWORD remove, BOOL bUpdate) {
  const DWORD old = m_dwState;
  m_dwState = (m_dwState & ~remove) | add;
  if (old != m_dwState && (bUpdate || (m_pBgSkin && m_pBgSkin->GetStates() > 1) || m_crText[1] != CR_INVALID ||
                           m_crText[2] != CR_INVALID || m_crText[3] != CR_INVALID))
    Invalidate();
  return old;
}

void SWindow::SetCheck(BOOL bCheck) { ModifyState(bCheck ? WndState_Check : 0, bCheck ? 0 : WndState_Check, TRUE); }

// ---- geometry and layout

CRect SWindow::GetClientRect() const { return ShrinkRect(m_rcWindow, m_rcMargin); }

// Two insets lie inside each other. A window of 100 by 50 at 0,0 with margins of 1 and padding of
// 4 has the client rectangle 1,1,99,49 and the layout rectangle 5,5,95,45.
CRect SWindow::GetLayoutRect() const { return ShrinkRect(GetClientRect(), m_rcPadding); }

void SWindow::Move(LPCRECT rc) {
  // From now on the parent's layout leaves this window where it is, until a pos attribute takes it
  // back.
  m_bFloat = true;
  SetWindowRect(*rc);
}

void SWindow::Move(int x, int y, int cx, int cy) {
  // A negative size keeps the current one, so a window can be moved without being resized.
  if (cx < 0) cx = m_rcWindow.Width();
  if (cy < 0) cy = m_rcWindow.Height();
  CRect rc(x, y, x + cx, y + cy);
  Move(&rc);
}

void SWindow::SetWindowRect(const CRect &rc) {
  const CRect old = m_rcWindow;
  if (old.EqualRect(&rc)) {
    // Even an unchanged rectangle passes the layout on, as something further down may have asked
    // for it.
    UpdateChildrenPosition();
    return;
  }
  // The old and the new place both need painting, the old one to show what lies beneath.
  InvalidateRect(&old);
  m_rcWindow = rc;
  InvalidateRect(&m_rcWindow);
  // WM_SIZE is sent for a change of size but not for a mere move. Its handler sees the new
  // m_rcWindow while the children still have their old places.
  if (old.Width() != rc.Width() || old.Height() != rc.Height())
    SSendMessage(WM_SIZE, 0, MAKELPARAM(rc.Width(), rc.Height()));
  UpdateChildrenPosition();
}

void SWindow::OnRelayout(const CRect &rcWnd) { SetWindowRect(rcWnd); }

BOOL SWindow::IsContainPoint(POINT pt, BOOL bClientOnly) const {
  return bClientOnly ? GetClientRect().PtInRect(pt) : m_rcWindow.PtInRect(pt);
}

// Goes through the children backwards because later ones are painted on top. A child that is
// transparent to messages is passed over with its whole subtree.
SWindow *SWindow::SwndFromPoint(POINT pt) {
  if (!IsContainPoint(pt, FALSE)) return nullptr;
  for (auto it = m_children.rbegin(); it != m_children.rend(); ++it) {
    SWindow *c = *it;
    if (!c->IsVisible(FALSE) || c->IsMsgTransparent()) continue;
    if (SWindow *hit = c->SwndFromPoint(pt)) return hit;
  }
  return this;
}

// The scale is a percentage, and a window outside a container counts as unscaled.
int SWindow::GetScale() const { return m_pContainer ? m_pContainer->GetScale() : 100; }

void SWindow::RequestRelayout() {
  if (m_pContainer != nullptr) m_pContainer->OnRequestRelayout();
}

// The size of the text on one line plus padding and margin on both sides; children do not count.
// Text of 60 by 16 with padding 4,2,4,2 and margins of 1 gives 60 + 8 + 2 = 70 by 16 + 4 + 2 = 22.
SIZE SWindow::GetDesiredSize() {
  SIZE sz{0, 0};
  if (!m_strText.IsEmpty() && App() != nullptr) {
    RefPtr<IRenderTarget> rt;
    // Nothing is drawn on this target; it exists to measure with the window's font.
    if (App()->GetRenderFactory()->CreateRenderTarget(1, 1, rt.Receive())) {
      BeforePaintEx(rt.get());
      RECT rc{0, 0, 0x7fff, 0x7fff};
      rt->DrawText(m_strText, m_strText.GetLength(), &rc, (m_uTextFormat & ~DT_WORDBREAK) | DT_CALCRECT);
      sz.cx = rc.right - rc.left;
      sz.cy = rc.bottom - rc.top;
    }
  }
  sz.cx += m_rcPadding.left + m_rcPadding.right + m_rcMargin.left + m_rcMargin.right;
  sz.cy += m_rcPadding.top + m_rcPadding.bottom + m_rcMargin.top + m_rcMargin.bottom;
  return sz;
}

SWindow *SWindow::PrevLayoutSibling(const SWindow *child) const {
  auto it = std::find(m_children.begin(), m_children.end(), child);
  while (it != m_children.begin()) {
    --it;
    // A hidden sibling still counts if m_bDisplay keeps its place in the layout.
    if ((*it)->m_bVisible || (*it)->m_bDisplay) return *it;
  }
  return nullptr;
}

// Works out a child's rectangle from its position items without moving it. The previous sibling's
// current rectangle may be used, so children have to be placed in list order, as
// UpdateChildrenPosition does.
CRect SWindow::CalcChildRect(SWindow *child, const CRect &rcParent) const {
  const SwndLayout &lay = child->m_layout;
  const int scale = GetScale();
  const SWindow *prev = PrevLayoutSibling(child);
  // One coordinate: `far` picks right/bottom edges, `horz` the axis.
  auto coord = [&](const SPosItem &item, bool horz, int origin) {
    const int v = item.size.ToPixels(scale);
    const int nearEdge = horz ? rcParent.left : rcParent.top;
    const int farEdge = horz ? rcParent.right : rcParent.bottom;
    switch (item.type) {
      case POS_END: return farEdge - v;
      case POS_PREV_FAR: return prev ? (horz ? prev->m_rcWindow.right : prev->m_rcWindow.bottom) + v : nearEdge + v;
      case POS_PREV_NEAR: return prev ? (horz ? prev->m_rcWindow.left : prev->m_rcWindow.top) + v : nearEdge + v;
      // Relative to the edge already computed: with a left edge of 30 and a size of 50, the right
      // edge is 80. For the left and top items the origin is 0.
      case POS_SIZE: return origin + v;
      case POS_PERCENT:
        // Percentages use the raw value, without the scale, as the parent's size is already in
        // pixels. In a parent from 10 to 210, 25 percent gives 10 + 50 = 60.
        return nearEdge + static_cast<int>(item.size.value * static_cast<float>(farEdge - nearEdge) / 100.0f);
      case POS_INIT:
      default: return nearEdge + v;
    }
  };
  CRect rc;
  rc.left = coord(lay.items[0], true, 0);
  rc.top = coord(lay.items[1], false, 0);
  if (lay.count == 4) {
    rc.right = coord(lay.items[2], true, rc.left);
    rc.bottom = coord(lay.items[3], false, rc.top);
  } else {
    SIZE want{0, 0};
    // Measuring needs a render target, so it is done only when one of the two sizes depends on the
    // content.
    if (lay.width.kind == SSizeSpec::kContent || lay.height.kind == SSizeSpec::kContent) want = child->GetDesiredSize();
    auto extent = [&](const SSizeSpec &sizeSpec, int start, int farEdge, LONG content) {
      switch (sizeSpec.kind) {
        case SSizeSpec::kFull: return farEdge;
        case SSizeSpec::kFixed: return start + sizeSpec.size.ToPixels(scale);
        case SSizeSpec::kContent:
        default: return start + static_cast<int>(content);
      }
    };
    rc.right = extent(lay.width, rc.left, rcParent.right, want.cx);
    rc.bottom = extent(lay.height, rc.top, rcParent.bottom, want.cy);
  }
  // Items that cross each other give an empty rectangle, never an inverted one.
  if (rc.right < rc.left) rc.right = rc.left;
  if (rc.bottom < rc.top) rc.bottom = rc.top;
  return rc;
}

// Lines the children up in two passes, because a weighted child's share is known only once the
// others are measured. In a height of 300 with an interval of 10, a fixed child of 80 and weights
// 1 and 3 leave 300 - 80 - 20 = 200, split into 50 and 150. The children then cover 0 to 80, 90 to
// 140 and 150 to 300.
void SWindow::LayoutLinear(const CRect &rcParent, bool vertical) {
  const int scale = GetScale();
  std::vector<SWindow *> items;
  for (SWindow *c : m_children)
    if (!c->m_bFloat && (c->m_bVisible || c->m_bDisplay)) items.push_back(c);
  // Main-axis sizes: fixed and content first, the rest shared by weight.
  std::vector<int> sizes(items.size(), 0);
  int used = 0;
  float weights = 0;
  for (size_t i = 0; i < items.size(); ++i) {
    SWindow *c = items[i];
    const SSizeSpec &sizeSpec = vertical ? c->m_layout.height : c->m_layout.width;
    // A positive weight overrides the child's own size, and a full size without a weight counts as
    // weight 1.
    if (c->m_fWeight > 0 || sizeSpec.kind == SSizeSpec::kFull) {
      weights += c->m_fWeight > 0 ? c->m_fWeight : 1.0f;
    } else if (sizeSpec.kind == SSizeSpec::kFixed) {
      sizes[i] = sizeSpec.size.ToPixels(scale);
    } else {
      const SIZE want = c->GetDesiredSize();
      sizes[i] = vertical ? want.cy : want.cx;
    }
    used += sizes[i];
  }
  const int total = vertical ? rcParent.Height() : rcParent.Width();
  // With no items, size() - 1 would wrap around.
  const int gaps = items.empty() ? 0 : m_nInterval * static_cast<int>(items.size() - 1);
  // When the other children already fill the parent, weighted ones get nothing rather than a
  // negative size.
  const int rest = std::max(0, total - used - gaps);
  int pos = vertical ? rcParent.top : rcParent.left;
  const int end = vertical ? rcParent.bottom : rcParent.right;
  bool overflowing = false;
  for (size_t i = 0; i < items.size(); ++i) {
    SWindow *c = items[i];
    const SSizeSpec &sizeSpec = vertical ? c->m_layout.height : c->m_layout.width;
    if (c->m_fWeight > 0 || sizeSpec.kind == SSizeSpec::kFull)
      sizes[i] = static_cast<int>(static_cast<float>(rest) * (c->m_fWeight > 0 ? c->m_fWeight : 1.0f) / weights);
    // After the first child that does not fit, the later ones are collapsed as well, so a small
    // one cannot turn up behind a gap.
    if (m_bHideOverflow && (overflowing || pos + sizes[i] > end)) {
      overflowing = true;
      pos = end;
      sizes[i] = 0;
    }
    // Cross axis: a fixed size placed by align/valign, else the whole row.
    const SSizeSpec &cross = vertical ? c->m_layout.width : c->m_layout.height;
    const int crossTotal = vertical ? rcParent.Width() : rcParent.Height();
    // A content size has no effect across the row; such a child is stretched like a full one. In a
    // row of 100, a fixed 40 starts at 0, 30 or 60 for alignment 0, 1 or 2.
    const int crossSize = cross.kind == SSizeSpec::kFixed ? cross.size.ToPixels(scale) : crossTotal;
    const int crossStart = (vertical ? rcParent.left : rcParent.top) +
                           (c->m_nAlign == 1 ? (crossTotal - crossSize) / 2 : c->m_nAlign == 2 ? crossTotal - crossSize : 0);
    CRect rc = vertical ? CRect(crossStart, pos, crossStart + crossSize, pos + sizes[i])
                        : CRect(pos, crossStart, pos + sizes[i], crossStart + crossSize);
    c->OnRelayout(rc);
    pos += sizes[i] + m_nInterval;
  }
}

// Places the children by rows or columns for a box layout and by their position items otherwise.
// Floating children, and outside a box those without any position, keep their rectangle, but their
// own children are still laid out.
void SWindow::UpdateChildrenPosition() {
  const CRect rcParent = GetLayoutRect();
  if (m_strLayoutKind == L"vbox" || m_strLayoutKind == L"hbox") {
    LayoutLinear(rcParent, m_strLayoutKind == L"vbox");
    for (SWindow *c : m_children)
      if (c->m_bFloat) c->UpdateChildrenPosition();
    return;
  }
  for (SWindow *c : m_children) {
    if (c->m_bFloat || c->m_layout.count == 0) {
      c->UpdateChildrenPosition();
      continue;
    }
    c->OnRelayout(CalcChildRect(c, rcParent));
  }
}

// ---- painting

void SWindow::Invalidate() { InvalidateRect(&m_rcWindow); }

void SWindow::InvalidateRect(LPCRECT rc) {
  // A window hidden itself or below a hidden ancestor has nothing on screen to repaint.
  if (m_pContainer != nullptr && IsVisible(TRUE) && !IsRectEmpty(rc)) m_pContainer->OnInvalidate(rc);
}

// Paints background, content and then children in list order, so later children cover earlier
// ones. Testing the window's own flag is enough, as the walk never enters a hidden parent. Each
// pushed clip must be popped before returning, or what is painted next would be cut off.
void SWindow::RedrawRegion(IRenderTarget *pRT, LPCRECT rcDirty) {
  if (!m_bVisible) return;
  CRect rcDraw;
  if (!::IntersectRect(&rcDraw, &m_rcWindow, rcDirty)) return;
  pRT->PushClipRect(&rcDraw, RGN_AND);
  SSendMessage(WM_ERASEBKGND, reinterpret_cast<WPARAM>(pRT));
  SSendMessage(WM_PAINT, reinterpret_cast<WPARAM>(pRT));
  // Children are cut at the client rectangle: the margin is the window's
  // own (frames, scroll bars).
  CRect rcChildren;
  const CRect rcClient = GetClientRect();
  if (!m_children.empty() && ::IntersectRect(&rcChildren, &rcDraw, &rcClient)) {
    pRT->PushClipRect(&rcChildren, RGN_AND);
    for (SWindow *c : m_children) c->RedrawRegion(pRT, &rcChildren);
    pRT->PopClip();
  }
  pRT->PopClip();
}

// Falls back from the state's colour to the normal one, and from there to opaque black.
COLORREF SWindow::GetTextColor() const {
  const COLORREF cr = m_crText[StateIndex(m_dwState)];
  if (cr != CR_INVALID) return cr;
  return m_crText[0] != CR_INVALID ? m_crText[0] : RGBA(0, 0, 0, 255);
}

void SWindow::SetTextColor(COLORREF cr) {
  if (m_crText[0] == cr) return;
  m_crText[0] = cr;
  Invalidate();
}

void SWindow::SetBkgndColor(COLORREF cr) {
  if (m_crBkgnd == cr) return;
  m_crBkgnd = cr;
  Invalidate();
}

IFont *SWindow::GetFont() const {
  if (App() == nullptr) return nullptr;
  const SStringW &desc = m_strFont[StateIndex(m_dwState)].IsEmpty() ? m_strFont[0] : m_strFont[StateIndex(m_dwState)];
  // A state font is written over the normal one ("underline:1" adds to it).
  SStringW full = m_strFont[0];
  // The addresses are compared to see whether the normal font was chosen above, so that it is not
  // appended to itself.
  if (&desc != &m_strFont[0] && !desc.IsEmpty()) full = full.IsEmpty() ? desc : full + L"," + desc;
  return App()->GetUiDef().GetFont(full, GetScale());
}

// Saves the font and text colour for AfterPaint, which has to follow with the same painter. If no
// font could be had, oldFont stays empty and only the colour is restored.
void SWindow::BeforePaint(IRenderTarget *pRT, SPainter &painter) {
  if (IFont *font = GetFont()) pRT->SelectObject(font, painter.oldFont.Receive());
  painter.oldTextColor = pRT->SetTextColor(GetTextColor());
}

void SWindow::AfterPaint(IRenderTarget *pRT, SPainter &painter) {
  if (painter.oldFont) pRT->SelectObject(painter.oldFont.get());
  pRT->SetTextColor(painter.oldTextColor);
}

// Saves nothing, so it suits targets that are thrown away after measuring.
void SWindow::BeforePaintEx(IRenderTarget *pRT) {
  if (IFont *font = GetFont()) pRT->SelectObject(font);
  pRT->SetTextColor(GetTextColor());
}

SIZE SWindow::MeasureText(const SStringW &text) {
  SIZE sz{0, 0};
  RefPtr<IRenderTarget> rt;
  if (App() == nullptr || !App()->GetRenderFactory()->CreateRenderTarget(1, 1, rt.Receive())) return sz;
  BeforePaintEx(rt.get());
  // Empty text still gets the height of a line, taken from a sample letter, with a width of 0.
  if (text.IsEmpty()) {
    rt->MeasureText(L"A", 1, &sz);
    sz.cx = 0;
  } else {
    rt->MeasureText(text.c_str(), text.GetLength(), &sz);
  }
  return sz;
}

// The frame skin goes before the border colour, and the background skin before the background
// colour.
BOOL SWindow::OnEraseBkgnd(IRenderTarget *pRT) {
  const int state = StateIndex(m_dwState);
  const CRect rcClient = GetClientRect();
  if (m_pNcSkin != nullptr) {
    m_pNcSkin->DrawByState(pRT, &m_rcWindow, state);
  } else if (m_crBorder != CR_INVALID && !rcClient.EqualRect(&m_rcWindow)) {
    const CRect w = m_rcWindow;
    // Four strips that do not overlap: top and bottom take the corners and the sides fit between
    // them, so a translucent colour is laid on once.
    const CRect edges[4] = {CRect(w.left, w.top, w.right, rcClient.top), CRect(w.left, rcClient.bottom, w.right, w.bottom),
                            CRect(w.left, rcClient.top, rcClient.left, rcClient.bottom),
                            CRect(rcClient.right, rcClient.top, w.right, rcClient.bottom)};
    for (const CRect &e : edges)
      if (!e.IsRectEmpty()) pRT->FillSolidRect(&e, m_crBorder);
  }
  if (m_pBgSkin != nullptr) m_pBgSkin->DrawByState(pRT, &rcClient, state);
  else if (m_crBkgnd != CR_INVALID) pRT->FillSolidRect(&rcClient, m_crBkgnd);
  return TRUE;
}

void SWindow::OnPaint(IRenderTarget *pRT) {
  if (m_strText.IsEmpty()) return;
  SPainter painter;
  BeforePaint(pRT, painter);
  CRect rc = GetClientRect();
  rc.DeflateRect(&m_rcPadding);
  DrawText(pRT, m_strText, rc, m_uTextFormat);
  AfterPaint(pRT, painter);
}

void SWindow::DrawText(IRenderTarget *pRT, const SStringW &text, CRect rc, UINT format) {
  pRT->DrawText(text, text.GetLength(), &rc, format);
}

// ---- attributes

HRESULT SWindow::SetAttribute(const SStringW &name, const SStringW &value, BOOL bLoading) {
  // References such as "@string/ok" are replaced first, so the attribute handlers see the final
  // text.
  return ApplyAttribute(name, App() != nullptr ? App()->GetUiDef().ResolveString(value) : value, bLoading);
}

void SWindow::OnAttributeEffect(unsigned effect, BOOL bLoading) {
  if (effect & kAttrRepaint) Invalidate();
  // While loading no layout is asked for here; CreateChildren does that once at its end.
  if ((effect & kAttrRelayout) == kAttrRelayout && !bLoading) RequestRelayout();
}

HRESULT SWindow::OnAttrName(const SStringW &value, BOOL) {
  SetName(value);
  return S_OK;
}

HRESULT SWindow::OnAttrID(const SStringW &value, BOOL) {
  if (AttrReadInt(value, &m_nID) != S_OK) return E_FAIL;
  // Keeps a name set later from replacing this id.
  m_bOwnID = true;
  return S_OK;
}

HRESULT SWindow::OnAttrText(const SStringW &value, BOOL bLoading) {
  // Text is translated while loading, and only if a container is there to give the context. Text
  // set later is taken as it is.
  m_strText = bLoading && App() && m_pContainer ? App()->tr(value, m_pContainer->GetTranslatorContext()) : value;
  // An auto-sized window follows its text.
  OnAttributeEffect(m_layout.count == 2 ? kAttrRelayout : kAttrRepaint, bLoading);
  return S_OK;
}

HRESULT SWindow::OnAttrVisible(const SStringW &value, BOOL bLoading) {
  bool flag = false;
  if (AttrReadBool(value, &flag) != S_OK) return E_FAIL;
  if (!bLoading) {
    SetVisible(flag, TRUE);
  } else {
    // While loading, the fields are set directly, without the messages and focus changes that
    // SetVisible brings.
    m_bVisible = flag;
    if (!flag) m_dwState |= WndState_Invisible;
  }
  return S_OK;
}

HRESULT SWindow::OnAttrEnable(const SStringW &value, BOOL) {
  bool flag = false;
  if (AttrReadBool(value, &flag) != S_OK) return E_FAIL;
  EnableWindow(flag, TRUE);
  return S_OK;
}

HRESULT SWindow::OnAttrClass(const SStringW &value, BOOL) {
  if (App() == nullptr) return E_FAIL;
  // A class attribute inside the style is skipped, so styles cannot refer to each other in a
  // circle. An unknown style has no attributes and changes nothing.
  ApplyAttributes(App()->GetUiDef().GetStyle(value), true);
  return S_OK;
}

HRESULT SWindow::OnAttrPos(const SStringW &value, BOOL bLoading) {
  if (!m_layout.ParsePos(value)) return E_FAIL;
  // Brings a window that Move had set floating back into the parent's layout.
  m_bFloat = false;
  OnAttributeEffect(kAttrRelayout, bLoading);
  return S_OK;
}

HRESULT SWindow::OnAttrSize(const SStringW &value, BOOL bLoading) {
  SIZE sz{0, 0};
  if (AttrReadSize(value, &sz) != S_OK) return E_FAIL;
  SSizeSpec::Parse(SStringW(std::to_wstring(sz.cx)), &m_layout.width);
  SSizeSpec::Parse(SStringW(std::to_wstring(sz.cy)), &m_layout.height);
  OnAttributeEffect(kAttrRelayout, bLoading);
  return S_OK;
}

HRESULT SWindow::OnAttrWidth(const SStringW &value, BOOL bLoading) {
  if (!SSizeSpec::Parse(value, &m_layout.width)) return E_FAIL;
  OnAttributeEffect(kAttrRelayout, bLoading);
  return S_OK;
}

HRESULT SWindow::OnAttrHeight(const SStringW &value, BOOL bLoading) {
  if (!SSizeSpec::Parse(value, &m_layout.height)) return E_FAIL;
  OnAttributeEffect(kAttrRelayout, bLoading);
  return S_OK;
}

HRESULT SWindow::OnAttrLayout(const SStringW &value, BOOL bLoading) {
  if (!value.IsEmpty() && value != L"vbox" && value != L"hbox" && value != L"soui") return E_FAIL;
  m_strLayoutKind = value;
  OnAttributeEffect(kAttrRelayout, bLoading);
  return S_OK;
}

HRESULT SWindow::OnAttrAlign(const SStringW &value, BOOL bLoading) {
  if (value == L"left" || value == L"top") m_nAlign = 0;
  else if (value == L"center" || value == L"middle") m_nAlign = 1;
  else if (value == L"right" || value == L"bottom") m_nAlign = 2;
  else return E_FAIL;
  OnAttributeEffect(kAttrRelayout, bLoading);
  return S_OK;
}

void SWindow::ApplyAttributes(pugi::xml_node node, bool skipClass) {
  for (pugi::xml_attribute attr : node.attributes()) {
    const SStringW name = Utf8ToWide(attr.name());
    if (name.CompareNoCase(L"class") == 0 && skipClass) continue;
    // In a style element this attribute is the style's own name and must not rename the window.
    if (name.CompareNoCase(L"name") == 0 && node.name() == std::string("class")) continue;
    const SStringW value = Utf8ToWide(attr.value());
    // A refused attribute is reported and the remaining ones are still applied.
    if (SetAttribute(name, value, TRUE) != S_OK) ReportLayoutFault(GetObjectClass(), name, value);
  }
}

// Applies three layers, each overriding the one before: the defaults for the element, the style
// named by its class, and its own attributes. The class is read ahead of the others, so where it
// stands among them does not matter.
BOOL SWindow::InitFromXml(pugi::xml_node xmlNode) {
  if (!xmlNode) return FALSE;
  if (App() != nullptr) {
    ApplyAttributes(App()->GetUiDef().GetObjDefAttr(Utf8ToWide(xmlNode.name())), true);
    if (pugi::xml_attribute cls = xmlNode.attribute("class")) SetAttribute(L"class", Utf8ToWide(cls.value()), TRUE);
  }
  ApplyAttributes(xmlNode, true);
  // Text written as the element's content.
  if (!xmlNode.attribute("text")) {
    for (pugi::xml_node c = xmlNode.first_child(); c; c = c.next_sibling()) {
      if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) {
        SetAttribute(L"text", Utf8ToWide(c.value()), TRUE);
        break;
      }
    }
  }
  return CreateChildren(xmlNode);
}

BOOL SWindow::CreateChildren(pugi::xml_node xmlNode) {
  for (pugi::xml_node c = xmlNode.first_child(); c; c = c.next_sibling()) {
    if (c.type() != pugi::node_element) continue;
    // The children of the included document's root are added to this window, at the place of the
    // include. One that cannot be loaded is passed over.
    if (std::string(c.name()) == "include") {
      pugi::xml_document doc;
      const SStringW src = Utf8ToWide(c.attribute("src").as_string());
      if (App() == nullptr || !App()->LoadXmlDocment(doc, src)) continue;
      // The include element's own attributes go to each included root child.
      CreateChildren(doc.document_element());
      continue;
    }
    SWindow *child = App() ? App()->CreateWindowByName(Utf8ToWide(c.name())) : nullptr;
    if (child == nullptr) {
      // An unknown element is reported and skipped together with everything inside it.
      ReportLayoutFault(Utf8ToWide(c.name()));
      continue;
    }
    // Comes before InitFromXml, because the child needs its container while its attributes are
    // read, for instance to translate its text.
    InsertChild(child);
    child->InitFromXml(c);
  }
  RequestRelayout();
  return TRUE;
}

BOOL SWindow::CreateChildren(LPCWSTR xmlText) {
  // The wrapper lets the text hold several elements side by side, as the other overload reads the
  // children of the node it gets.
  const std::string utf8 = "<children>" + WideToUtf8(xmlText) + "</children>";
  pugi::xml_document doc;
  if (!doc.load_buffer(utf8.data(), utf8.size())) return FALSE;
  return CreateChildren(doc.document_element());
}

void SWindow::DoColorize(COLORREF cr) {
  OnColorize(cr);
  for (SWindow *child : m_children) child->DoColorize(cr);
  Invalidate();
}

// ---- focus and capture

void SWindow::SetFocus() {
  // A window that is disabled, or lies below a disabled one, cannot take the focus.
  if (m_pContainer != nullptr && !IsDisabled(TRUE)) m_pContainer->SetFocus(this);
}

void SWindow::KillFocus() {
  if (m_pContainer != nullptr && m_pContainer->GetFocus() == this) m_pContainer->SetFocus(nullptr);
}

BOOL SWindow::IsFocused() const { return m_pContainer != nullptr && m_pContainer->GetFocus() == this; }

void SWindow::SetCapture() {
  if (m_pContainer != nullptr) m_pContainer->SetCapture(this);
}

void SWindow::ReleaseCapture() {
  if (m_pContainer != nullptr) m_pContainer->ReleaseCapture(this);
}

// ---- events

BOOL SWindow::FireEvent(EventArgs &evt) {
  // A muted window stays silent altogether: neither its own handlers nor its owners hear of the
  // event.
  if (m_evtSet.isMuted()) return FALSE;
  m_evtSet.FireEvent(evt);
  if (evt.handled != 0) return TRUE;
  // An event that no handler counted as handled goes to the owner, whose OnRelayEvent passes it
  // further up by default.
  SWindow *owner = GetOwner();
  return owner != nullptr && owner->OnRelayEvent(evt);
}

BOOL SWindow::OnRelayEvent(EventArgs &evt) {
  SWindow *owner = GetOwner();
  return owner != nullptr && owner->OnRelayEvent(evt);
}

BOOL SWindow::FireCommand() {
  EventCmd evt(this);
  return FireEvent(evt);
}

BOOL SWindow::FireCtxMenu(POINT pt) {
  EventCtxMenu evt(this);
  evt.pt = pt;
  FireEvent(evt);
  // Returns the choice made by a handler to cancel, not whether the event was handled.
  return evt.bCancel;
}

// ---- messages

LRESULT SWindow::SSendMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL *pbMsgHandled) {
  AddRef();  // a handler may destroy the window
  LRESULT lResult = 0;
  const BOOL handled = ProcessSwndMessage(uMsg, wParam, lParam, lResult);
  if (pbMsgHandled != nullptr) *pbMsgHandled = handled;
  Release();
  return lResult;
}

BOOL SWindow::ProcessSwndMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT &lResult) {
  SMsgHandledScope msgHandledScope__(m_bMsgHandled);
  MSG_WM_PAINT_EX(OnPaint)
  MSG_WM_ERASEBKGND_EX(OnEraseBkgnd)
  MSG_WM_LBUTTONDOWN(OnLButtonDown)
  MSG_WM_LBUTTONUP(OnLButtonUp)
  MSG_WM_LBUTTONDBLCLK(OnLButtonDbClick)
  MSG_WM_RBUTTONDOWN(OnRButtonDown)
  MSG_WM_RBUTTONUP(OnRButtonUp)
  MSG_WM_MOUSEMOVE(OnMouseMove)
  MSG_WM_MOUSEHOVER(OnMouseHover)
  MSG_WM_MOUSELEAVE(OnMouseLeave)
  MSG_WM_MOUSEWHEEL(OnMouseWheel)
  MSG_WM_KEYDOWN(OnKeyDown)
  MSG_WM_KEYUP(OnKeyUp)
  MSG_WM_CHAR(OnChar)
  MSG_WM_SETFOCUS_EX(OnSetFocus)
  MSG_WM_KILLFOCUS_EX(OnKillFocus)
  MSG_WM_SIZE(OnSize)
  MSG_WM_GETDLGCODE(OnGetDlgCode)
  MSG_WM_SETCURSOR_EX(OnSetCursor)
  MSG_WM_SHOWWINDOW(OnShowWindow)
  return FALSE;
}

void SWindow::OnLButtonDown(UINT, CPoint pt) {
  if (m_bFocusable) SetFocus();
  // Keeps the mouse with this window, so that a release outside it still reaches OnLButtonUp and
  // ends the pushed state.
  SetCapture();
  ModifyState(WndState_PushDown, 0);
  EventLButtonDown evt(this);
  evt.pt = pt;
  FireEvent(evt);
}

void SWindow::OnLButtonUp(UINT, CPoint pt) {
  // Read before the state is cleared below. Capture and pushed state are gone by the time handlers
  // run; they may destroy the window, but the reference held by SSendMessage keeps its fields
  // readable until the click test.
  const bool pushed = (m_dwState & WndState_PushDown) != 0;
  ReleaseCapture();
  ModifyState(0, WndState_PushDown);
  EventLButtonUp evt(this);
  evt.pt = pt;
  FireEvent(evt);
  // A click: pressed and released over the window. Windows with neither id
  // nor name have no one to tell.
  if (pushed && m_rcWindow.PtInRect(pt) && (m_nID != 0 || !m_strName.IsEmpty())) FireCommand();
}

// Counts as another press, so two quick clicks fire two commands.
void SWindow::OnLButtonDbClick(UINT nFlags, CPoint pt) { OnLButtonDown(nFlags, pt); }
void SWindow::OnRButtonDown(UINT, CPoint) {}
void SWindow::OnRButtonUp(UINT, CPoint pt) { FireCtxMenu(pt); }
void SWindow::OnMouseMove(UINT, CPoint) {}

// Sets the hover look and nothing more; the hover event is fired by OnMouseRest.
void SWindow::OnMouseHover(UINT, CPoint) { ModifyState(WndState_Hover, 0); }

void SWindow::OnScaleChanged(int nScale) {
  for (SWindow *c : m_children) c->OnScaleChanged(nScale);
  RequestRelayout();
}

HRESULT SWindow::OnLanguageChanged() {
  for (SWindow *c : m_children) c->OnLanguageChanged();
  Invalidate();
  return S_OK;
}

void SWindow::OnMouseRest(CPoint) {
  EventSwndMouseHover evt(this);
  FireEvent(evt);
}

BOOL SWindow::OnUpdateToolTip(CPoint, SStringW &strTip) {
  if (m_strToolTip.IsEmpty()) return FALSE;
  // Translated on each request, so a change of language shows in the next tip.
  strTip = App() && m_pContainer ? App()->tr(m_strToolTip, m_pContainer->GetTranslatorContext()) : m_strToolTip;
  return TRUE;
}

void SWindow::OnMouseLeave() {
  ModifyState(0, WndState_Hover);
  EventSwndMouseLeave evt(this);
  FireEvent(evt);
}

BOOL SWindow::OnMouseWheel(UINT, short, CPoint) {
  // Marks the message as unused, so the sender can offer it to someone else; the key handlers
  // below do the same.
  SetMsgHandled(FALSE);
  return FALSE;
}

void SWindow::OnKeyDown(UINT, UINT, UINT) { SetMsgHandled(FALSE); }
void SWindow::OnKeyUp(UINT, UINT, UINT) { SetMsgHandled(FALSE); }
void SWindow::OnChar(UINT, UINT, UINT) { SetMsgHandled(FALSE); }

void SWindow::OnSetFocus(SWindow *) {
  EventSetFocus evt(this);
  FireEvent(evt);
  Invalidate();
}

void SWindow::OnKillFocus(SWindow *) {
  EventKillFocus evt(this);
  FireEvent(evt);
  Invalidate();
}

void SWindow::OnSize(UINT, CSize) {}

BOOL SWindow::OnSetCursor(const CPoint &) {
  if (m_strCursor.IsEmpty()) return FALSE;
  ::SetCursor(LoadCursorW(nullptr, m_strCursor));
  return TRUE;
}

void SWindow::SetContainer(ISwndContainer *pContainer) {
  ISwndContainer *old = m_pContainer;
  m_pContainer = pContainer;
  // The new container is already in place when the hook runs, and a window is told before its
  // children. The walk goes on even if nothing changed here, since a child may still have another
  // container.
  if (old != pContainer) OnContainerChanged(old, pContainer);
  for (SWindow *c : m_children) c->SetContainer(pContainer);
}

HWND SWindow::GetHostHwnd() const { return m_pContainer ? m_pContainer->GetHostHwnd() : nullptr; }

}  // namespace SOUI
