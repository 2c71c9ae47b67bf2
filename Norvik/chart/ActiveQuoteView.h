// The quote view that the main window's view, period and keyboard commands
// act on: the main window's "quote_view" once it has initialised, then the
// view the user last pressed the mouse in, or the view a split-screen pane
// last created. It does not own the view; whoever destroys the view it
// names clears it. Null before the main window initialises. UI thread only.
#pragma once

namespace SOUI {
class SQuoteView;
}

extern SOUI::SQuoteView *ActiveQuoteView;

namespace SOUI {
class EventArgs;
}

// EventLButtonDown of a board list ("quotesmclistview") or a chart window
// ("klviewwnd", "fsviewwnd"): the nearest quote view above it becomes the
// active view. Any other sender, or one with no quote view above it,
// changes nothing. Never handles the press.
bool MakeQuoteViewActive(SOUI::EventArgs *e);
