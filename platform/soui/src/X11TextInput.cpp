#include "X11TextInput.h"

#include "render/Utf8.h"

#include <X11/Xutil.h>
#include <langinfo.h>

#include <clocale>
#include <cstring>

namespace SOUI {
namespace {

bool InUtf8LocaleXlibKnows() { return XSupportsLocale() && std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0; }

// Switches the character type to the locale input methods are opened in;
// false when not even C.UTF-8 will do.
bool SwitchToInputLocale() {
  if (InUtf8LocaleXlibKnows()) return true;
  if (std::setlocale(LC_CTYPE, "") != nullptr && InUtf8LocaleXlibKnows()) return true;
  return std::setlocale(LC_CTYPE, "C.UTF-8") != nullptr && InUtf8LocaleXlibKnows();
}

// The server XMODIFIERS names, else Xlib's own: a named server that is not
// running leaves the compose sequences rather than no input method.
XIM OpenInputMethod(Display *display) {
  const char *current = std::setlocale(LC_CTYPE, nullptr);
  const std::string saved = current != nullptr ? current : "C";
  XIM im = nullptr;
  if (SwitchToInputLocale()) {
    for (const char *modifiers : {"", "@im=none"}) {
      if (XSetLocaleModifiers(modifiers) == nullptr) continue;
      im = XOpenIM(display, nullptr, nullptr, nullptr);
      if (im != nullptr) break;
    }
  }
  std::setlocale(LC_CTYPE, saved.c_str());
  return im;
}

// The composition shown by the input method in a window of its own
// (root style) where it offers that, else no composition shown at all.
XIMStyle ChooseStyle(XIM im) {
  XIMStyles *styles = nullptr;
  XIMStyle chosen = 0;
  if (XGetIMValues(im, XNQueryInputStyle, &styles, nullptr) != nullptr || styles == nullptr) return 0;
  for (const XIMStyle wanted : {XIMPreeditNothing | XIMStatusNothing, XIMPreeditNone | XIMStatusNone})
    for (unsigned short i = 0; i < styles->count_styles && chosen == 0; ++i)
      if (styles->supported_styles[i] == wanted) chosen = wanted;
  XFree(styles);
  return chosen;
}

// The character a key symbol names where no input method says: the
// Latin-1 symbols are their own code, Unicode ones carry theirs.
std::string SymbolText(KeySym sym) {
  wchar_t c = 0;
  if ((sym >= 0x20 && sym <= 0x7E) || (sym >= 0xA0 && sym <= 0xFF)) c = static_cast<wchar_t>(sym);
  else if (sym >= 0x01000100 && sym <= 0x0110FFFF) c = static_cast<wchar_t>(sym - 0x01000000);
  return c == 0 ? std::string() : WideToUtf8(&c, 1);
}

}  // namespace

X11TextInput::X11TextInput(Display *display, ::Window window) {
  m_im = OpenInputMethod(display);
  if (m_im == nullptr) return;
  const XIMStyle style = ChooseStyle(m_im);
  if (style != 0)
    m_ic = XCreateIC(m_im, XNInputStyle, style, XNClientWindow, window, XNFocusWindow, window, nullptr);
  if (m_ic == nullptr) {
    XCloseIM(m_im);
    m_im = nullptr;
    return;
  }
  XGetICValues(m_ic, XNFilterEvents, &m_eventMask, nullptr);
  XIMCallback gone{reinterpret_cast<XPointer>(this), OnServerGone};
  XSetIMValues(m_im, XNDestroyCallback, &gone, nullptr);
}

X11TextInput::~X11TextInput() {
  if (m_ic != nullptr) XDestroyIC(m_ic);
  if (m_im != nullptr) XCloseIM(m_im);
}

// The input method server went away: Xlib has freed the method and its
// contexts, and keys give their symbols' characters from now on.
void X11TextInput::OnServerGone(XIM, XPointer self, XPointer) {
  auto *input = reinterpret_cast<X11TextInput *>(self);
  input->m_ic = nullptr;
  input->m_im = nullptr;
}

bool X11TextInput::Filter(XEvent &ev) { return m_ic != nullptr && XFilterEvent(&ev, None) != False; }

void X11TextInput::SetFocus(bool focused) {
  if (m_ic == nullptr) return;
  if (focused) XSetICFocus(m_ic);
  else XUnsetICFocus(m_ic);
}

std::string X11TextInput::LookUp(XKeyEvent &key, KeySym *sym) {
  *sym = NoSymbol;
  // An input context answers key presses only.
  if (m_ic != nullptr && key.type == KeyPress) {
    std::string text(64, '\0');
    Status status = 0;
    int len = Xutf8LookupString(m_ic, &key, &text[0], static_cast<int>(text.size()), sym, &status);
    if (status == XBufferOverflow) {
      text.resize(static_cast<size_t>(len));
      len = Xutf8LookupString(m_ic, &key, &text[0], static_cast<int>(text.size()), sym, &status);
    }
    if (status != XLookupKeySym && status != XLookupBoth) *sym = NoSymbol;
    text.resize(status == XLookupChars || status == XLookupBoth ? static_cast<size_t>(len) : 0);
    return text;
  }
  // The bytes are in the locale's character set: an ASCII one (a control
  // character, a digit of the keypad) stands as it is, other characters
  // come from the symbol.
  char bytes[32];
  const int len = XLookupString(&key, bytes, sizeof bytes, sym, nullptr);
  if (len == 1 && static_cast<unsigned char>(bytes[0]) < 0x80) return std::string(1, bytes[0]);
  return SymbolText(*sym);
}

}  // namespace SOUI
