#include "controls/MCListView2.h"

#include <algorithm>

namespace SOUI {
namespace {

// Fires the scroll as asked, then lets the kit list scroll with its own
// event muted, so that owners hear of each scroll once and before it.
template <class List>
BOOL AnnounceThenScroll(List *list, BOOL bVertical, UINT uCode, int nPos) {
  EventScroll evt(list);
  evt.bVertical = bVertical;
  evt.nSbCode = static_cast<int>(uCode);
  evt.nPos = nPos;
  list->FireEvent(evt);
  SEventSet *events = list->GetEventSet();
  const bool muted = events->isMuted();
  events->setMutedState(true);
  const BOOL moved = list->SMCListView::OnScroll(bVertical, uCode, nPos);
  events->setMutedState(muted);
  return moved;
}

// The top position that shows a row at `itemTop` first on a page `page`
// pixels high, moved up so that a content `contentHeight` pixels high
// leaves no empty space below its end.
int TopPositionKeepingLastPageFull(int itemTop, int contentHeight, int page) {
  if (contentHeight - itemTop < page) itemTop = contentHeight - page;
  return std::max(0, itemTop);
}

// Widths that fill `width`: each of `layout` plus a share of the room
// left in proportion to it, the last column taking what rounding leaves;
// `layout` itself when there is no room left.
std::vector<int> SharedOutWidths(const std::vector<int> &layout, int width) {
  int total = 0;
  for (int w : layout) total += w;
  if (total <= 0 || width <= total) return layout;
  std::vector<int> widths = layout;
  int given = 0;
  size_t last = 0;
  for (size_t i = 0; i < widths.size(); ++i) {
    const int share = static_cast<int>(static_cast<long long>(width - total) * layout[i] / total);
    widths[i] += share;
    given += share;
    if (layout[i] > 0) last = i;
  }
  widths[last] += width - total - given;
  return widths;
}

}  // namespace

BOOL SMCListView2::OnScroll(BOOL bVertical, UINT uCode, int nPos) {
  return AnnounceThenScroll(this, bVertical, uCode, nPos);
}

BOOL SQuotesMCListView2::OnScroll(BOOL bVertical, UINT uCode, int nPos) {
  return AnnounceThenScroll(this, bVertical, uCode, nPos);
}

void SQuotesMCListView2::ScrollItemToTop(int iItem) {
  // The page is the rows' part of the client, below the header; the kit's
  // range runs to its maximum inclusive, so the content ends one past it.
  const int page = GetRowsRect().Height();
  int lo = 0, hi = 0;
  GetScrollRange(TRUE, &lo, &hi);
  const int top = GetItemLocator()->Item2Position(iItem);
  SetScrollPos(TRUE, TopPositionKeepingLastPageFull(top, hi + 1, page), FALSE);
}

void SQuotesMCListView2::UpdateChildrenPosition() {
  if (SHeaderCtrl *header = GetHeaderCtrl()) {
    if (m_layoutWidths.empty())
      for (int i = 0; i < header->GetItemCount(); ++i) m_layoutWidths.push_back(header->GetItemWidth(i));
    const std::vector<int> widths = SharedOutWidths(m_layoutWidths, GetClientRect().Width());
    for (size_t i = 0; i < widths.size() && static_cast<int>(i) < header->GetItemCount(); ++i)
      header->SetItemWidth(static_cast<int>(i), widths[i]);
  }
  SMCListView::UpdateChildrenPosition();
}

}  // namespace SOUI
