/*
 * Arranges child panes in a row or column with draggable separators between them.
 * UpdateChildrenPosition collects the visible panes, has ComputeSizes divide the length left over
 * by the separators, moves the panes and records the separator rectangles in m_seps. Hit testing,
 * painting and dragging all work from those rectangles, so they are valid only for the latest
 * layout. A drag writes new ideal sizes into the two neighbouring panes and runs the layout again.
 */
#include "soui/controls/SSplitWnd.h"

#include "soui/SApplication.h"


#include <algorithm>
#include <climits>
#include <numeric>

namespace SOUI {

void SSplitPane::OnAttributeEffect(unsigned effect, BOOL bLoading) {
  SWindow::OnAttributeEffect(effect, bLoading);
  // The parent decides the size of a pane, so the parent is asked to lay out again. During loading
  // this is skipped.
  if ((effect & kAttrRelayout) == kAttrRelayout && !bLoading && GetParent() != nullptr) GetParent()->RequestRelayout();
}

HRESULT SSplitPane::OnAttrIdealSize(const SStringW &value, BOOL bLoading) {
  SStringW text = value;
  text.Trim();
  bool percent = false;
  // The percent sign may stand at either end, so both %30 and 30% mean thirty percent.
  if (text.GetLength() > 0 && text[0] == L'%') {
    percent = true;
    text = text.Right(text.GetLength() - 1);
  } else if (text.GetLength() > 0 && text[text.GetLength() - 1] == L'%') {
    percent = true;
    text = text.Left(text.GetLength() - 1);
  }
  // Parsed into a local first, so a value that fails to parse leaves the previous ideal size in
  // place.
  int n = 0;
  if (AttrReadInt(text, &n, 0, percent ? 100 : INT_MAX) != S_OK) return E_FAIL;
  m_nIdeal = n;
  m_bIdealPercent = percent;
  OnAttributeEffect(kAttrRelayout, bLoading);
  return S_OK;
}

int SSplitPane::GetIdealSize(int total) const {
  // -1 marks a pane without an ideal size, which ComputeSizes treats as flexible. A percentage
  // refers to the length without separators: 25 percent of 400 is 100.
  if (m_nIdeal < 0) return -1;
  return m_bIdealPercent ? static_cast<int>(static_cast<long long>(total) * m_nIdeal / 100) : m_nIdeal;
}

// Replaces a percentage by a fixed size and does not trigger a layout; the caller does that once
// all panes are set.
void SSplitPane::SetIdealSize(int size) {
  m_nIdeal = std::max(0, size);
  m_bIdealPercent = false;
}

// ---- SSplitWnd

std::vector<int> SSplitWnd::ComputeSizes(const std::vector<SSplitPane *> &panes, int total) {
  const size_t n = panes.size();
  std::vector<int> sizes(n, 0);
  std::vector<bool> flexible(n, false);
  // A negative maximum means no limit. A maximum below the minimum is raised to it, which keeps
  // the clamp bounds in order.
  auto cap = [&](size_t i) { return panes[i]->GetMaxSize() < 0 ? INT_MAX : std::max(panes[i]->GetMaxSize(), panes[i]->GetMinSize()); };
  for (size_t i = 0; i < n; ++i) {
    const int ideal = panes[i]->GetIdealSize(total);
    flexible[i] = ideal < 0;
    sizes[i] = flexible[i] ? panes[i]->GetMinSize() : std::clamp(ideal, panes[i]->GetMinSize(), cap(i));
  }
  long long remain = total - std::accumulate(sizes.begin(), sizes.end(), 0LL);

  std::vector<size_t> byPriority(n);
  std::iota(byPriority.begin(), byPriority.end(), 0);
  // The sort is stable, so panes of equal priority keep their order: when space is short the
  // earlier one gives way first, and spare space goes to the later one first.
  std::stable_sort(byPriority.begin(), byPriority.end(),
                   [&](size_t a, size_t b) { return panes[a]->GetPriority() < panes[b]->GetPriority(); });

  if (remain > 0) {
    std::vector<size_t> flex;
    for (size_t i = 0; i < n; ++i)
      if (flexible[i]) flex.push_back(i);
    // Shared evenly among the panes without an ideal size, each up to its
    // maximum; the rest goes by priority.
    while (remain > 0 && !flex.empty()) {
      // With 300 to share between two panes of 50, the first capped at 120, that one takes 70 and
      // the other 150; the remaining 80 go to the second in the next round. The lower bound of 1
      // keeps the loop moving when fewer pixels remain than panes.
      const long long share = std::max(1LL, remain / static_cast<long long>(flex.size()));
      std::vector<size_t> open;
      for (size_t i : flex) {
        const long long grow = std::min({share, remain, static_cast<long long>(cap(i)) - sizes[i]});
        sizes[i] += static_cast<int>(grow);
        remain -= grow;
        if (sizes[i] < cap(i)) open.push_back(i);
      }
      flex.swap(open);
    }
    // Highest priority first. If each pane reaches its maximum, the sizes add up to less than the
    // total.
    for (auto it = byPriority.rbegin(); it != byPriority.rend() && remain > 0; ++it) {
      const long long grow = std::min(remain, static_cast<long long>(cap(*it)) - sizes[*it]);
      sizes[*it] += static_cast<int>(grow);
      remain -= grow;
    }
  } else if (remain < 0) {
    // Lowest priority first down to the minimum, then below it when even
    // the minimums do not fit.
    for (bool belowMin : {false, true}) {
      for (size_t i : byPriority) {
        if (remain >= 0) break;
        // Take sizes of 200 and 200 with minimums 50 and 100, the first having lower priority, and
        // a total of 120. The first pass cuts them to 50 and 100, and the second takes the missing
        // 30 from the first pane, leaving 20 and 100.
        const int floor = belowMin ? 0 : panes[i]->GetMinSize();
        const long long cut = std::min(-remain, static_cast<long long>(std::max(0, sizes[i] - floor)));
        sizes[i] -= static_cast<int>(cut);
        remain += cut;
      }
    }
  }
  return sizes;
}

// Read from the tree each time: a list kept aside would outlive a pane
// destroyed at run time.
std::vector<SSplitPane *> SSplitWnd::Panes() const {
  std::vector<SSplitPane *> panes;
  for (SWindow *c = GetWindow(GSW_FIRSTCHILD); c != nullptr; c = c->GetWindow(GSW_NEXTSIBLING))
    if (SSplitPane *pane = sobj_cast<SSplitPane>(c)) panes.push_back(pane);
  return panes;
}

// The index counts hidden panes too, unlike separator indexes, which refer to the visible panes
// only.
SSplitPane *SSplitWnd::GetPane(int iPane) const {
  const std::vector<SSplitPane *> panes = Panes();
  return iPane >= 0 && iPane < static_cast<int>(panes.size()) ? panes[iPane] : nullptr;
}

BOOL SSplitWnd::ShowPane(int iPane) {
  SSplitPane *pane = GetPane(iPane);
  if (pane == nullptr) return FALSE;
  pane->SetVisible(TRUE, TRUE);
  RequestRelayout();
  return TRUE;
}

BOOL SSplitWnd::HidePane(int iPane) {
  SSplitPane *pane = GetPane(iPane);
  if (pane == nullptr) return FALSE;
  pane->SetVisible(FALSE, TRUE);
  RequestRelayout();
  return TRUE;
}

BOOL SSplitWnd::IsPaneVisible(int iPane) const {
  SSplitPane *pane = GetPane(iPane);
  return pane != nullptr && pane->IsVisible(FALSE);
}

std::vector<SSplitPane *> SSplitWnd::VisiblePanes() const {
  std::vector<SSplitPane *> visible;
  for (SSplitPane *pane : Panes())
    if (pane->IsVisible(FALSE)) visible.push_back(pane);
  return visible;
}

void SSplitWnd::UpdateChildrenPosition() {
  const CRect rc = GetLayoutRect();
  const std::vector<SSplitPane *> visible = VisiblePanes();
  m_seps.clear();
  if (!visible.empty()) {
    const int length = m_bColMode ? rc.Width() : rc.Height();
    // Three panes in a length of 310 with separators of 5 share 300. The subtraction in size() - 1
    // is unsigned and relies on the check for an empty list above.
    const int total = std::max(0, length - m_nSepSize * static_cast<int>(visible.size() - 1));
    const std::vector<int> sizes = ComputeSizes(visible, total);
    int at = m_bColMode ? rc.left : rc.top;
    for (size_t i = 0; i < visible.size(); ++i) {
      CRect rcPane = m_bColMode ? CRect(at, rc.top, at + sizes[i], rc.bottom) : CRect(rc.left, at, rc.right, at + sizes[i]);
      visible[i]->Move(&rcPane);
      at += sizes[i];
      if (i + 1 < visible.size()) {
        // Separator i lies between visible panes i and i + 1; the drag code depends on this
        // numbering.
        m_seps.push_back(m_bColMode ? CRect(at, rc.top, at + m_nSepSize, rc.bottom)
                                    : CRect(rc.left, at, rc.right, at + m_nSepSize));
        at += m_nSepSize;
      }
    }
  }
  Invalidate();
}

SWindow *SSplitWnd::SwndFromPoint(POINT pt) {
  if (!IsContainPoint(pt, FALSE)) return nullptr;
  for (const CRect &sep : m_seps)
    if (sep.PtInRect(pt)) return this;
  return SWindow::SwndFromPoint(pt);
}

void SSplitWnd::OnPaint(IRenderTarget *pRT) {
  for (const CRect &sep : m_seps) {
    if (m_pSepSkin != nullptr) m_pSepSkin->DrawByState(pRT, &sep, 0);
    else pRT->FillSolidRect(&sep, m_crSep);
  }
}

void SSplitWnd::OnLButtonDown(UINT nFlags, CPoint pt) {
  for (size_t i = 0; i < m_seps.size(); ++i) {
    if (!m_seps[i].PtInRect(pt)) continue;
    const std::vector<SSplitPane *> visible = VisiblePanes();
    m_nDragSep = static_cast<int>(i);
    m_nDragOrigin = m_bColMode ? pt.x : pt.y;
    // The sizes at the moment of the press are kept, and later moves are measured against them and
    // not against the previous move.
    const CRect a = visible[i]->GetWindowRect(), b = visible[i + 1]->GetWindowRect();
    m_nDragBefore = m_bColMode ? a.Width() : a.Height();
    m_nDragAfter = m_bColMode ? b.Width() : b.Height();
    SetCapture();
    return;
  }
  SWindow::OnLButtonDown(nFlags, pt);
}

void SSplitWnd::OnMouseMove(UINT, CPoint pt) {
  if (m_nDragSep < 0) return;
  const std::vector<SSplitPane *> visible = VisiblePanes();
  // Panes can be hidden during a drag, so the neighbour is checked again on each move.
  if (m_nDragSep + 1 >= static_cast<int>(visible.size())) return;
  SSplitPane *before = visible[m_nDragSep], *after = visible[m_nDragSep + 1];
  const int both = m_nDragBefore + m_nDragAfter;
  // The two panes trade space within their fixed sum: with 300 together and minimums of 50 and 80,
  // the first may range from 50 to 220. If both minimums do not fit, the first pane's wins.
  const int lo = std::min(before->GetMinSize(), both), hi = std::max(lo, both - after->GetMinSize());
  const int first = std::clamp(m_nDragBefore + (m_bColMode ? pt.x : pt.y) - m_nDragOrigin, lo, hi);
  // Both panes become fixed in size from here on, even if they were flexible or given in percent
  // before.
  before->SetIdealSize(first);
  after->SetIdealSize(both - first);
  UpdateChildrenPosition();
}

void SSplitWnd::OnLButtonUp(UINT nFlags, CPoint pt) {
  if (m_nDragSep < 0) {
    SWindow::OnLButtonUp(nFlags, pt);
    return;
  }
  m_nDragSep = -1;
  ReleaseCapture();
}

}  // namespace SOUI
