// What the quote views and their placeholders share when they divide the
// quote area into split windows:
//
//   parent ── "spr_main" (splitcol or splitrow, separator 5)
//               ├─ pane 0: the quote view that split itself
//               └─ pane 1: the placeholder "new_split_wind", later the
//                          quote view it made
//
// Splits nest: pane 0 of a split may hold another split where its view
// divided again. A window "sits in a split" when its parent is a pane of a
// split window; only such windows can be maximised, restored or closed.
//
// Relays between these windows (a placeholder passing on its K-line
// window's scroll, a view passing on its placeholder's) outlive neither end:
// a relay whose target is gone is dropped (RelayAnchor). UI thread only.
#pragma once

#include <soui/SEventSet.h>
#include <soui/SWindow.h>

#include <memory>

namespace SOUI {

class SQuoteView;
class SSplitWnd;

// Carried by a relay target; its destruction turns off every slot that
// AnchoredSlot made for the target.
class RelayAnchor {
 public:
  std::weak_ptr<const void> Watch() const { return m_life; }

 private:
  std::shared_ptr<const void> m_life = std::make_shared<int>(0);
};

// Calls `object->*function` while the object's anchor lives; afterwards the
// event passes unhandled.
template <class T, class A>
class AnchoredSlot : public ISlotFunctor {
 public:
  typedef bool (T::*FunctionType)(A *);
  AnchoredSlot(FunctionType function, T *object, const RelayAnchor &anchor)
      : m_function(function), m_object(object), m_life(anchor.Watch()) {}

  bool operator()(EventArgs *pArg) override {
    A *arg = sobj_cast<A>(pArg);
    return arg != nullptr && !m_life.expired() && (m_object->*m_function)(arg);
  }
  ISlotFunctor *Clone() const override { return new AnchoredSlot(*this); }
  bool Equal(const ISlotFunctor &other) const override {
    const auto *same = dynamic_cast<const AnchoredSlot *>(&other);
    return same != nullptr && same->m_function == m_function && same->m_object == m_object;
  }

 private:
  FunctionType m_function;
  T *m_object;
  std::weak_ptr<const void> m_life;
};

// The split window whose pane is `window`'s parent, and that pane's index;
// null when `window` does not sit in a split.
SSplitWnd *SplitAround(const SWindow &window, int *paneIndex);

// Hides (show false) or shows the other pane of the split `window` sits in
// and, when that split itself sits in an outer split, the other pane of the
// outer one. False, changing nothing, when `window` does not sit in a split.
bool ShowPanesBeside(const SWindow &window, bool show);

// The "pos" text that places a child at `within` inside its parent's client
// rectangle `parent`, following the parent's size.
SStringW PlaceWithin(const CRect &within, const CRect &parent);

// The text of a split of `idealSize` pixels per pane: "spr_main" with
// NEW_SPLIT_WIN in pane 1; columns side by side, else rows. It takes the
// place of `within` inside its parent's client rectangle `parent`, so what
// the parent holds beside that place stays in sight.
SStringW SplitXml(bool columns, int idealSize, const CRect &within, const CRect &parent);

// What closing a pane did: the parent the split was taken from and the
// window that took its place there (both null when the split was kept).
struct ClosedSplit {
  SWindow *parent = nullptr;
  SWindow *successor = nullptr;
};

// Closes the pane `window` sits in: hides it and, when the other pane holds
// "spr_main", "quote_view" or "new_split_wind" (the first of them found,
// nearest level first), puts that window in the split's place. When
// `activeSuccessor` is set, ActiveQuoteView then moves to the first shown
// quote view of the successor, else to the nearest other shown quote view of
// the host window. Only then is the split destroyed, with `window` inside.
// Nothing happens when `window` does not sit in a split. When the other pane
// holds none of the three the split is kept and `window` lives on hidden
// (with `activeSuccessor`, no longer the active view).
ClosedSplit ClosePaneOf(SWindow &window, bool activeSuccessor);

// The first shown quote view at or below `root`, nearest level first,
// other than `except`; null when there is none.
SQuoteView *FirstShownQuoteView(SWindow &root, const SWindow *except);

}  // namespace SOUI
