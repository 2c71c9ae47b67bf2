// The control binder: connects the widgets of a host's layout to member
// handlers of the host, row by row from a binding table.
//
// A row names the widget, where to look it up, the kit event id and the
// handler. A widget missing from the layout is skipped without a message;
// the other rows are still bound. Each row subscribes one member-function
// slot on the widget's own event set, so a widget that several containers
// hold once each (the status bars' buttons) gets one binding per row.
//
// Rich edits report text changes as event 16000 only once their event mask
// asks for it: right after subscribing 16000 on one of the edits that
// ReportsTextChanges names, the binder sends it EM_SETEVENTMASK with
// ENM_CHANGE. Nothing else receives that message.
//
// UI thread only. The slots hold the owner's address: the owner must outlive
// its widgets' event sets (a host and the widgets of its own tree do).
#pragma once

#include <soui/SEventSet.h>
#include <soui/SWindow.h>

#include <span>

// Where a row's widget is looked up, always without a depth limit.
enum class BindPlace {
  kWholeTree,       // the host's whole widget tree
  kInStatusChart,   // inside the chart area's status bar lay_status_chart
  kInStatus,        // inside the trade pane's status bar lay_status
  kTradeListsPage,  // inside page 0 of tab_transaction_list
};

template <class Owner>
struct ControlBinding {
  BindPlace place;
  const wchar_t *name;
  DWORD eventId;
  bool (Owner::*handler)(SOUI::EventArgs *);
};

// The widget `name` at `place` under `root`, or null when the place or the
// widget is missing.
SOUI::SWindow *FindBoundWidget(SOUI::SWindow *root, BindPlace place, const wchar_t *name);

// Whether `name` is one of the rich edits whose 16000 subscription also
// turns their change notification on.
bool ReportsTextChanges(const wchar_t *name);

// Subscribes `slot` to `eventId` on `widget`, then sends EM_SETEVENTMASK
// when the event is 16000 and the widget is one that ReportsTextChanges.
void SubscribeBinding(SOUI::SWindow *widget, DWORD eventId, const SOUI::ISlotFunctor &slot);

// Binds every row of `table` whose widget exists under `root`; returns the
// number of rows bound.
template <class Owner>
int BindControlTable(SOUI::SWindow *root, std::span<const ControlBinding<Owner>> table, Owner *owner) {
  int bound = 0;
  for (const ControlBinding<Owner> &row : table) {
    SOUI::SWindow *widget = FindBoundWidget(root, row.place, row.name);
    if (widget == nullptr) continue;
    SubscribeBinding(widget, row.eventId, SOUI::MemberFunctionSlot<Owner, SOUI::EventArgs>(row.handler, owner));
    ++bound;
  }
  return bound;
}
