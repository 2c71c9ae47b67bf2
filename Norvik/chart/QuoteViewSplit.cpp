// The quote view's split-screen operations: dividing its place, maximising
// inside the split, closing its pane, and the scroll relay of the
// placeholder it made.
#include <soui/controls/SSplitWnd.h>

#include "Common/AppEvents.h"
#include "chart/ActiveQuoteView.h"
#include "chart/NewSplitWind.h"
#include "chart/QuoteView.h"

namespace SOUI {

SQuoteView::~SQuoteView() {
  if (ActiveQuoteView == this) ActiveQuoteView = nullptr;
}

void SQuoteView::SplitPane(bool columns) {
  SWindow *parent = GetParent();
  if (parent == nullptr) return;
  // Rows are measured after the children are laid out again.
  if (!columns) UpdateChildrenPosition();
  const CRect rc = GetClientRect();
  const int half = (columns ? rc.Width() : rc.Height()) / 2;
  // The split stands where the view stood: in the main window the view
  // shares its parent with the quote-board tabs above it.
  const SStringW splitXml = SplitXml(columns, half, GetWindowRect(), parent->GetClientRect());

  SWindow *before = GetWindow(GSW_PREVSIBLING);
  parent->RemoveChild(this);  // owned here until pane 0 takes the view
  SSplitWnd *split = parent->CreateChildren(splitXml)
                         ? sobj_cast<SSplitWnd>(parent->GetWindow(GSW_LASTCHILD))
                         : nullptr;
  SSplitPane *first = split != nullptr ? split->GetPane(0) : nullptr;
  SSplitPane *second = split != nullptr ? split->GetPane(1) : nullptr;
  if (first == nullptr || second == nullptr) {
    // Without the split text's two panes the view goes back where it was.
    if (split != nullptr) parent->DestroyChild(split);
    parent->InsertChild(this, before != nullptr ? before : ICWND_FIRST);
    return;
  }
  first->InsertChild(this);
  // The pane is the view's whole place: the offset it had beside the
  // parent's other children belongs to the split now.
  SetAttribute(L"pos", L"0,0,-0,-0");
  if (auto *placeholder = second->FindChildByName2<CNewSplitWind>(L"new_split_wind", 1))
    placeholder->GetEventSet()->subscribeEvent(
        EventHorScrollBegin::EventID,
        AnchoredSlot<SQuoteView, EventArgs>(&SQuoteView::OnPaneScrollBegin, this, m_relayAnchor));
  parent->UpdateChildrenPosition();
  parent->Invalidate();
  Invalidate();
}

void SQuoteView::Maximize() {
  if (ShowPanesBeside(*this, false)) m_bMaximized = 1;
}

void SQuoteView::Restore() {
  if (ShowPanesBeside(*this, true)) m_bMaximized = 0;
}

void SQuoteView::ClosePane() {
  if (m_bMaximized != 0) Restore();
  m_bMaximized = 0;
  // May destroy this view.
  const ClosedSplit closed = ClosePaneOf(*this, true);
  if (closed.parent != nullptr) closed.parent->Invalidate();
}

bool SQuoteView::OnPaneScrollBegin(EventArgs *e) {
  EventHorScrollBegin relay(e->sender);
  FireEvent(relay);
  return true;
}

}  // namespace SOUI
