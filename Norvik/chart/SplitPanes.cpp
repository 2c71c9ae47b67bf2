/*
 * Works on the tree of nested two-pane splits that holds the quote views: finds the split around a
 * window, hides or shows its neighbours, writes the markup of a new split and collapses a split
 * when one side closes. Showing and closing both start from SplitAround(). Closing moves the
 * surviving content into the split's place, may redirect the shared ActiveQuoteView and then
 * releases the split, so the closed window must not be used afterwards.
 */
#include "chart/SplitPanes.h"

#include <soui/controls/SSplitWnd.h>

#include <deque>

#include "chart/ActiveQuoteView.h"
#include "chart/QuoteView.h"

namespace SOUI {

namespace {

// The windows that can take a closed split's place, in the order looked for.
const wchar_t *const kSuccessorNames[] = {L"spr_main", L"quote_view", L"new_split_wind"};

void ShowPane(SSplitWnd &split, int index, bool show) {
  if (show) split.ShowPane(index);
  else split.HidePane(index);
}

}  // namespace

// Succeeds only if the window sits directly in a pane; *paneIndex is left untouched on failure.
SSplitWnd *SplitAround(const SWindow &window, int *paneIndex) {
  auto *pane = sobj_cast<SSplitPane>(window.GetParent());
  auto *split = pane != nullptr ? sobj_cast<SSplitWnd>(pane->GetParent()) : nullptr;
  if (split == nullptr) return nullptr;
  for (int i = 0; i < split->GetPaneCount(); ++i) {
    if (split->GetPane(i) != pane) continue;
    *paneIndex = i;
    return split;
  }
  return nullptr;
}

// With two panes, 1 - index is the neighbour: for a window in pane 0, pane 1 is switched. One
// enclosing split is treated likewise; splits further out stay as they are.
bool ShowPanesBeside(const SWindow &window, bool show) {
  int index = 0;
  SSplitWnd *split = SplitAround(window, &index);
  if (split == nullptr) return false;
  ShowPane(*split, 1 - index, show);
  int outerIndex = 0;
  if (SSplitWnd *outer = SplitAround(*split, &outerIndex)) ShowPane(*outer, 1 - outerIndex, show);
  return true;
}

// Right and bottom are distances from the parent's far edges, so the place follows a resize. A
// window at 0,30 to 1000,800 in a parent of 0,0 to 1000,800 gives "0,30,-0,-0".
SStringW PlaceWithin(const CRect &within, const CRect &parent) {
  SStringW pos;
  pos.Format(L"%d,%d,-%d,-%d", within.left - parent.left, within.top - parent.top, parent.right - within.right,
             parent.bottom - within.bottom);
  return pos;
}

// Pane 0 starts empty for the caller's view; both panes ask for the same size.
SStringW SplitXml(bool columns, int idealSize, const CRect &within, const CRect &parent) {
  SStringW xml;
  xml.Format(columns ? L"<splitcol name=\"spr_main\" pos=\"%s\" sepSize=\"5\">"
                       L"<pane idealSize=\"%d\" minSize=\"0\" priority=\"2\" clipClient=\"1\" />"
                       L"<pane idealSize=\"%d\" minSize=\"0\" priority=\"1\" clipClient=\"1\" >"
                       L"<include src=\"LAYOUT:NEW_SPLIT_WIN\"/></pane></splitcol>"
                     : L"<splitrow name=\"spr_main\" pos=\"%s\" sepSize=\"5\">"
                       L"<pane idealSize=\"%d\" minSize=\"0\" priority=\"2\" clipClient=\"1\" />"
                       L"<pane idealSize=\"%d\" minSize=\"0\" priority=\"1\" clipClient=\"1\" >"
                       L"<include src=\"LAYOUT:NEW_SPLIT_WIN\"/></pane></splitrow>",
             PlaceWithin(within, parent).c_str(), idealSize, idealSize);
  return xml;
}

ClosedSplit ClosePaneOf(SWindow &window, bool activeSuccessor) {
  int index = 0;
  SSplitWnd *split = SplitAround(window, &index);
  if (split == nullptr) return {};
  split->HidePane(index);
  SSplitPane *other = split->GetPane(1 - index);
  SWindow *successor = nullptr;
  // A nested split comes first, since looking for quote_view first could pull a single view out of
  // it and lose the rest.
  for (const wchar_t *name : kSuccessorNames) {
    successor = other != nullptr ? other->FindChildByName(name) : nullptr;
    if (successor != nullptr) break;
  }
  SWindow *parent = split->GetParent();
  if (successor == nullptr || parent == nullptr) {
    // The window stays, hidden with its pane.
    if (activeSuccessor && ActiveQuoteView == &window) ActiveQuoteView = FirstShownQuoteView(*window.GetRoot(), &window);
    return {};
  }

  // Taken out of its pane first, or it would go down with the split.
  successor->GetParent()->RemoveChild(successor);
  // The successor takes the split's place, which may leave room for what
  // the parent holds beside it (the quote-board tabs above the first view).
  successor->SetAttribute(L"pos", PlaceWithin(split->GetWindowRect(), parent->GetClientRect()));
  // Inserted after the split while that is still a child, which keeps the position among the
  // siblings.
  parent->InsertChild(successor, split);
  parent->RemoveChild(split);
  if (activeSuccessor) {
    SQuoteView *next = FirstShownQuoteView(*successor, &window);
    ActiveQuoteView = next != nullptr ? next : FirstShownQuoteView(*parent->GetRoot(), &window);
  }
  // The split goes with everything still in it: the closed window and the
  // placeholders its panes retired.
  split->Release();
  parent->UpdateChildrenPosition();
  return {parent, successor};
}

// Searches breadth first, so views nearer the root win. Views in hidden panes do not count, and
// null means none is shown.
SQuoteView *FirstShownQuoteView(SWindow &root, const SWindow *except) {
  std::deque<SWindow *> queue{&root};
  while (!queue.empty()) {
    SWindow *w = queue.front();
    queue.pop_front();
    auto *view = sobj_cast<SQuoteView>(w);
    if (view != nullptr && view != except && view->IsVisible(TRUE)) return view;
    for (SWindow *c = w->GetWindow(GSW_FIRSTCHILD); c != nullptr; c = c->GetWindow(GSW_NEXTSIBLING))
      queue.push_back(c);
  }
  return nullptr;
}

}  // namespace SOUI
