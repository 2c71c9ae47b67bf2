// The fixture of the kit's tests on a real X server: a private Xvfb on a
// display number it picks itself, the hosts going to it, and a connection of
// the test's own (m_peer) to act as the user and read what the server shows.
// Tests are skipped when Xvfb is not installed.
#pragma once

#include "soui/SMessageLoop.h"
#include "soui/SHostWnd.h"

#include "probe_window.h"
#include "support/ui_fixture.h"
#include "support/xvfb_display.h"

#include <X11/Xlib.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

constexpr DWORD kWaitMs = 10000;

class X11Test : public UiFixture {
 protected:
  void SetUp() override {
    if (XvfbDisplay::FindXvfb().empty()) GTEST_SKIP() << "Xvfb is not installed";
    UiFixture::SetUp();
    m_app->RegisterFactory(SOUI::TplSObjectFactory<SProbe>());
    std::string error;
    ASSERT_TRUE(m_xvfb.Start(static_cast<int>(kWaitMs), &error)) << error;
    m_peer = m_xvfb.Peer();
    SOUI::SHostWnd::SetDefaultBackend(SOUI::kHostX11);
  }
  void TearDown() override {
    SOUI::SHostWnd::SetDefaultBackend(SOUI::kHostOffscreen);
    UiFixture::TearDown();
  }

  // The pixel the X server shows, 0xRRGGBB; -1 when the window is not viewable.
  long ScreenPixel(::Window w, int x, int y) { return m_xvfb.ScreenPixel(w, x, y); }

  // The 32-bit items of a window property.
  std::vector<unsigned long> Property(::Window w, const char *name) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    std::vector<unsigned long> items;
    if (XGetWindowProperty(m_peer, w, XInternAtom(m_peer, name, False), 0, 4096, False, AnyPropertyType, &type,
                           &format, &count, &after, &data) == Success &&
        data != nullptr) {
      // Xlib hands 32-bit items out as longs, sign-extended.
      for (unsigned long i = 0; i < count; ++i)
        items.push_back(format == 32 ? reinterpret_cast<unsigned long *>(data)[i] & 0xFFFFFFFFUL : data[i]);
      XFree(data);
    }
    return items;
  }

  void SendButton(::Window w, int type, int x, int y) {
    XEvent ev{};
    ev.xbutton.type = type;
    ev.xbutton.display = m_peer;
    ev.xbutton.window = w;
    ev.xbutton.root = DefaultRootWindow(m_peer);
    ev.xbutton.x = x;
    ev.xbutton.y = y;
    ev.xbutton.button = Button1;
    ev.xbutton.same_screen = True;
    ev.xbutton.state = type == ButtonRelease ? Button1Mask : 0;
    XSendEvent(m_peer, w, False, type == ButtonPress ? ButtonPressMask : ButtonReleaseMask, &ev);
    XFlush(m_peer);
  }

  void SendKey(::Window w, KeySym sym, unsigned state) {
    XEvent key{};
    key.xkey.type = KeyPress;
    key.xkey.display = m_peer;
    key.xkey.window = w;
    key.xkey.root = DefaultRootWindow(m_peer);
    key.xkey.keycode = XKeysymToKeycode(m_peer, sym);
    key.xkey.state = state;
    key.xkey.same_screen = True;
    XSendEvent(m_peer, w, False, KeyPressMask, &key);
    XFlush(m_peer);
  }

  // Gives `w` the server's input focus once it is mapped, as a window
  // manager would; false when it does not become viewable.
  bool Focus(::Window w) {
    for (DWORD waited = 0; !Viewable(w); waited += 10) {
      if (waited >= kWaitMs) return false;
      usleep(10000);
    }
    XSetInputFocus(m_peer, w, RevertToPointerRoot, CurrentTime);
    XFlush(m_peer);
    return true;
  }

  bool Viewable(::Window w) {
    XWindowAttributes attrs;
    return XGetWindowAttributes(m_peer, w, &attrs) && attrs.map_state == IsViewable;
  }

  XvfbDisplay m_xvfb;  // stops the server after the application has gone
  Display *m_peer = nullptr;
};

// Pumps the queue until `done` holds; the X server's side (a picture drawn)
// changes without a message, so the condition is looked at every 50 ms.
inline bool WaitFor(const std::function<bool()> &done) {
  for (DWORD waited = 0; waited < kWaitMs; waited += 50)
    if (SOUI::SMessageLoop::PumpUntil(done, 50)) return true;
  return done();
}

// A host built from layout text, for root attributes no fixture layout has.
class XmlHost : public SOUI::SHostWnd {
 public:
  explicit XmlHost(const wchar_t *xml) { m_strLayoutXml = xml; }
};

