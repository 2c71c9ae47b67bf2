// The program's multi-column lists: SMCListView2 ("mclistview2"), every
// trade list, and SQuotesMCListView2 ("quotesmclistview"), the quote board.
// Both announce a scroll before they move: OnScroll fires EventScroll
// (10004) with the scroll-bar code, position and vertical flag as asked,
// while the list still stands where it was, then scrolls as the kit's list
// does (that scroll raises no second event). Owners subscribe to it by the
// list's name. The quote board's columns also share out the width it has
// beyond its layout's. UI thread only.
#pragma once

#include "soui/controls/SListView.h"

#include <vector>

namespace SOUI {

class SMCListView2 : public SMCListView {
  SOUI_CLASS_NAME(SMCListView2, L"mclistview2")

 public:
  BOOL OnScroll(BOOL bVertical, UINT uCode, int nPos) override;
};

class SQuotesMCListView2 : public SMCListView {
  SOUI_CLASS_NAME(SQuotesMCListView2, L"quotesmclistview")

 public:
  BOOL OnScroll(BOOL bVertical, UINT uCode, int nPos) override;
  // Scrolls row `iItem` to the top of the rows, except that the last page
  // stays full: near the end the last row rests on the bottom edge, and a
  // list shorter than a page stays at its start. Sets the position without
  // a redraw; the rows follow at the next paint (the caller selects the
  // row right after).
  void ScrollItemToTop(int iItem);
  // The columns share the width the board is given: each keeps its
  // layout width and takes a part of what is left in proportion to it, so
  // a maximised board has no empty band at its right.
  void UpdateChildrenPosition() override;

 private:
  std::vector<int> m_layoutWidths;  // the header's widths as the layout gave them
};

}  // namespace SOUI
