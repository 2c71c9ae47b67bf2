// Text typed into a host window on an X server. The X input method (XIM)
// turns key strokes into text: an input method server named by XMODIFIERS
// (fcitx, ibus composing Chinese), or else Xlib's own, which applies the
// locale's compose sequences (a dead accent, then the letter). Without
// either, a key gives the character its symbol names.
//
// The input method is opened in the user's locale (LC_ALL, LC_CTYPE, LANG)
// when that is a UTF-8 one Xlib knows, else in C.UTF-8: the program itself
// runs in the C locale, which input method servers do not serve. The
// locale's character type is switched for the opening only and put back.
//
// One object per host window, on the back-end's reader connection: made on
// the UI thread before the reader starts, then used by the reader thread
// only, and destroyed after it stopped, before the connection closes.
#pragma once

#include <X11/Xlib.h>

#include <string>

namespace SOUI {

class X11TextInput {
 public:
  X11TextInput(Display *display, ::Window window);
  ~X11TextInput();
  X11TextInput(const X11TextInput &) = delete;
  X11TextInput &operator=(const X11TextInput &) = delete;

  // The events the input method needs selected on the window besides the
  // keys and the focus.
  long EventMask() const { return m_eventMask; }
  // Every event goes here first; true when the input method took it (a key
  // inside a composition, the server's own messages): it is then no input.
  bool Filter(XEvent &ev);
  // The window has the keyboard focus, or lost it: the input method shows
  // and directs its composition accordingly.
  void SetFocus(bool focused);
  // The text a key press gives, as UTF-8 (empty for none), and its symbol.
  std::string LookUp(XKeyEvent &key, KeySym *sym);

 private:
  static void OnServerGone(XIM im, XPointer self, XPointer);

  XIM m_im = nullptr;
  XIC m_ic = nullptr;
  long m_eventMask = 0;
};

}  // namespace SOUI
