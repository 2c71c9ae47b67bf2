// The X11 back-end. The window is created on the reader connection, so that
// events sent to its creator (the window manager's close request) reach the
// reader thread too, which selects the window's input and turns X events
// into the host's messages, posted to the host's HWND (PostMessageW is safe
// from any thread). The UI thread draws, maps and moves the window on a
// second connection. Two connections keep Xlib single-threaded on each side.
// Focus changes become the activation (X11Activation.h); keys go through
// the input method (X11TextInput.h) before they become WM_KEYDOWN and WM_CHAR.
#include "HostBackend.h"

#include "Utf8Text.h"
#include "X11Activation.h"
#include "X11TextInput.h"
#include "render/Utf8.h"
#include "port/thread.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/cursorfont.h>
#include <X11/keysym.h>
#include <cairo-xlib.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>
#include <thread>

namespace SOUI {
namespace {

// Two presses closer than this, near the same place, make a double click.
constexpr Time kDoubleClickMs = 500;
constexpr int kDoubleClickSlop = 4;

UINT KeysymToVk(KeySym sym) {
  if (sym >= XK_a && sym <= XK_z) return static_cast<UINT>('A' + (sym - XK_a));
  if (sym >= XK_A && sym <= XK_Z) return static_cast<UINT>('A' + (sym - XK_A));
  if (sym >= XK_0 && sym <= XK_9) return static_cast<UINT>('0' + (sym - XK_0));
  if (sym >= XK_KP_0 && sym <= XK_KP_9) return static_cast<UINT>(VK_NUMPAD0 + (sym - XK_KP_0));
  if (sym >= XK_F1 && sym <= XK_F12) return static_cast<UINT>(VK_F1 + (sym - XK_F1));
  switch (sym) {
    case XK_BackSpace: return VK_BACK;
    case XK_Tab:
    case XK_ISO_Left_Tab: return VK_TAB;
    case XK_Return:
    case XK_KP_Enter: return VK_RETURN;
    case XK_Shift_L:
    case XK_Shift_R: return VK_SHIFT;
    case XK_Control_L:
    case XK_Control_R: return VK_CONTROL;
    case XK_Alt_L:
    case XK_Alt_R: return VK_MENU;
    case XK_Pause: return VK_PAUSE;
    case XK_Caps_Lock: return VK_CAPITAL;
    case XK_Escape: return VK_ESCAPE;
    case XK_space: return VK_SPACE;
    case XK_Prior:
    case XK_KP_Prior: return VK_PRIOR;
    case XK_Next:
    case XK_KP_Next: return VK_NEXT;
    case XK_End:
    case XK_KP_End: return VK_END;
    case XK_Home:
    case XK_KP_Home: return VK_HOME;
    case XK_Left:
    case XK_KP_Left: return VK_LEFT;
    case XK_Up:
    case XK_KP_Up: return VK_UP;
    case XK_Right:
    case XK_KP_Right: return VK_RIGHT;
    case XK_Down:
    case XK_KP_Down: return VK_DOWN;
    case XK_KP_Begin: return VK_CLEAR;
    case XK_Print: return VK_SNAPSHOT;
    case XK_Insert:
    case XK_KP_Insert: return VK_INSERT;
    case XK_Delete:
    case XK_KP_Delete: return VK_DELETE;
    case XK_Super_L: return VK_LWIN;
    case XK_Super_R: return VK_RWIN;
    case XK_Menu: return VK_APPS;
    case XK_KP_Multiply: return VK_MULTIPLY;
    case XK_KP_Add: return VK_ADD;
    case XK_KP_Separator: return VK_SEPARATOR;
    case XK_KP_Subtract: return VK_SUBTRACT;
    case XK_KP_Decimal: return VK_DECIMAL;
    case XK_KP_Divide: return VK_DIVIDE;
    case XK_Num_Lock: return VK_NUMLOCK;
    case XK_Scroll_Lock: return VK_SCROLL;
    case XK_semicolon: return VK_OEM_1;
    case XK_equal: return VK_OEM_PLUS;
    case XK_comma: return VK_OEM_COMMA;
    case XK_minus: return VK_OEM_MINUS;
    case XK_period: return VK_OEM_PERIOD;
    case XK_slash: return VK_OEM_2;
    case XK_grave: return VK_OEM_3;
    case XK_bracketleft: return VK_OEM_4;
    case XK_backslash: return VK_OEM_5;
    case XK_bracketright: return VK_OEM_6;
    case XK_apostrophe: return VK_OEM_7;
    default: return 0;
  }
}

// The key's code: what its unshifted symbol names (Shift+1 is still '1'),
// except on the keypad, where Num Lock decides between digit and arrow.
UINT KeyEventToVk(XKeyEvent *key, KeySym looked) {
  const KeySym plain = XLookupKeysym(key, 0);
  return KeysymToVk(IsKeypadKey(plain) ? looked : plain);
}

WPARAM MouseKeys(unsigned state) {
  WPARAM keys = 0;
  if (state & Button1Mask) keys |= MK_LBUTTON;
  if (state & Button3Mask) keys |= MK_RBUTTON;
  if (state & Button2Mask) keys |= MK_MBUTTON;
  if (state & ShiftMask) keys |= MK_SHIFT;
  if (state & ControlMask) keys |= MK_CONTROL;
  return keys;
}

class X11Backend : public IHostBackend {
 public:
  explicit X11Backend(Display *display) : m_display(display) {}
  ~X11Backend() override {
    Destroy();
    XCloseDisplay(m_display);
  }

  bool Create(HWND hwnd, const HostCreateParams &params) override {
    const CRect &rc = params.rc;
    m_hwnd = hwnd;
    m_reader = XOpenDisplay(DisplayString(m_display));
    if (m_reader == nullptr || pipe(m_wake) != 0) return false;
    const int screen = DefaultScreen(m_display);
    // Visuals belong to a connection: the window is made on the reader's,
    // the drawing goes through the UI thread's.
    XVisualInfo argb{}, argbHere{};
    m_keepsAlpha = params.translucent && XMatchVisualInfo(m_reader, screen, 32, TrueColor, &argb) != 0 &&
                   XMatchVisualInfo(m_display, screen, 32, TrueColor, &argbHere) != 0;
    Visual *visual = m_keepsAlpha ? argbHere.visual : DefaultVisual(m_display, screen);
    XSetWindowAttributes attrs{};
    unsigned long mask = CWBorderPixel | CWBackPixel;
    attrs.border_pixel = 0;
    attrs.background_pixel = m_keepsAlpha ? 0 : WhitePixel(m_reader, screen);
    if (m_keepsAlpha) {
      // A visual other than the root's needs a colour map of its own; made on
      // the UI thread's connection, which outlives the window.
      m_colormap = XCreateColormap(m_display, RootWindow(m_display, screen), argbHere.visual, AllocNone);
      XSync(m_display, False);
      attrs.colormap = m_colormap;
      mask |= CWColormap;
    }
    m_window = XCreateWindow(m_reader, RootWindow(m_reader, screen), rc.left, rc.top,
                             static_cast<unsigned>(std::max(1, rc.Width())),
                             static_cast<unsigned>(std::max(1, rc.Height())), 0,
                             m_keepsAlpha ? 32 : DefaultDepth(m_reader, screen), InputOutput,
                             m_keepsAlpha ? argb.visual : DefaultVisual(m_reader, screen), mask, &attrs);
    RegisterX11Host(m_window, m_hwnd);
    m_deleteAtom = XInternAtom(m_reader, "WM_DELETE_WINDOW", False);
    XSetWMProtocols(m_reader, m_window, &m_deleteAtom, 1);
    m_input = std::make_unique<X11TextInput>(m_reader, m_window);
    XSelectInput(m_reader, m_window,
                 ExposureMask | StructureNotifyMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask |
                     LeaveWindowMask | KeyPressMask | KeyReleaseMask | FocusChangeMask | m_input->EventMask());
    // The window manager keeps an owned window above its owner.
    if (params.owner != 0) XSetTransientForHint(m_reader, m_window, params.owner);
    XSync(m_reader, False);
    XSizeHints hints{};
    hints.flags = PPosition | PSize;
    hints.x = rc.left;
    hints.y = rc.top;
    if (!params.resizable) {
      hints.flags |= PMinSize | PMaxSize;
      hints.min_width = hints.max_width = rc.Width();
      hints.min_height = hints.max_height = rc.Height();
    }
    XSetWMNormalHints(m_display, m_window, &hints);
    SetTitle(params.title);
    m_width = rc.Width();
    m_height = rc.Height();
    m_xsurface = cairo_xlib_surface_create(m_display, m_window, visual, m_width, m_height);
    XFlush(m_display);
    return StartReader();
  }

  void Destroy() override {
    if (m_xsurface != nullptr) {
      FreeUploadRecords();
      cairo_surface_destroy(m_xsurface);
      m_xsurface = nullptr;
    }
    if (m_window != 0) {
      XDestroyWindow(m_display, m_window);
      XSync(m_display, False);
      UnregisterX11Host(m_display, m_window);
      m_window = 0;
    }
    StopReader();
    if (m_colormap != 0) {
      XFreeColormap(m_display, m_colormap);
      m_colormap = 0;
    }
  }

  void SetTitle(const SStringW &title) override {
    if (m_window == 0) return;
    const std::string utf8 = WideToUtf8(title);
    XStoreName(m_display, m_window, utf8.c_str());
    XChangeProperty(m_display, m_window, XInternAtom(m_display, "_NET_WM_NAME", False),
                    XInternAtom(m_display, "UTF8_STRING", False), 8, PropModeReplace,
                    reinterpret_cast<const unsigned char *>(utf8.data()), static_cast<int>(utf8.size()));
    XFlush(m_display);
  }

  void SetLook(const HostLook &look) override {
    if (m_window == 0) return;
    if (look.toolWindow) {
      const Atom utility = XInternAtom(m_display, "_NET_WM_WINDOW_TYPE_UTILITY", False);
      XChangeProperty(m_display, m_window, XInternAtom(m_display, "_NET_WM_WINDOW_TYPE", False), XA_ATOM, 32,
                      PropModeReplace, reinterpret_cast<const unsigned char *>(&utility), 1);
      const Atom skip = XInternAtom(m_display, "_NET_WM_STATE_SKIP_TASKBAR", False);
      XChangeProperty(m_display, m_window, XInternAtom(m_display, "_NET_WM_STATE", False), XA_ATOM, 32,
                      PropModeReplace, reinterpret_cast<const unsigned char *>(&skip), 1);
    }
    if (look.alpha != 0xFF) {
      // The property is a 32-bit fraction of fully opaque.
      const unsigned long opacity = static_cast<unsigned long>(look.alpha) * 0x01010101UL;
      XChangeProperty(m_display, m_window, XInternAtom(m_display, "_NET_WM_WINDOW_OPACITY", False), XA_CARDINAL, 32,
                      PropModeReplace, reinterpret_cast<const unsigned char *>(&opacity), 1);
    }
    if (!look.iconPng.empty()) SetIcon(look.iconPng);
    XFlush(m_display);
  }

  void Show(bool show, bool activate) override {
    if (m_window == 0) return;
    if (show) {
      // A user time of 0: not to be focused as it maps (EWMH).
      const Atom userTime = XInternAtom(m_display, "_NET_WM_USER_TIME", False);
      const unsigned long never = 0;
      if (activate) XDeleteProperty(m_display, m_window, userTime);
      else XChangeProperty(m_display, m_window, userTime, XA_CARDINAL, 32, PropModeReplace,
                           reinterpret_cast<const unsigned char *>(&never), 1);
      XMapRaised(m_display, m_window);
    } else {
      XUnmapWindow(m_display, m_window);
    }
    XFlush(m_display);
  }

  void Iconify() override {
    if (m_window == 0) return;
    XIconifyWindow(m_display, m_window, DefaultScreen(m_display));
    XFlush(m_display);
  }

  void Move(const CRect &rc) override {
    if (m_window == 0) return;
    XMoveResizeWindow(m_display, m_window, rc.left, rc.top, static_cast<unsigned>(std::max(1, rc.Width())),
                      static_cast<unsigned>(std::max(1, rc.Height())));
    m_width = rc.Width();
    m_height = rc.Height();
    cairo_xlib_surface_set_size(m_xsurface, std::max(1, m_width), std::max(1, m_height));
    XFlush(m_display);
  }

  void Present(cairo_surface_t *picture, const CRect &rc) override {
    if (m_xsurface == nullptr) return;
    cairo_t *cr = cairo_create(m_xsurface);
    cairo_rectangle(cr, rc.left, rc.top, rc.Width(), rc.Height());
    cairo_clip(cr);
    if (!m_keepsAlpha) {
      // Without an alpha channel, what is transparent in the picture shows
      // white rather than whatever the X server had there.
      cairo_set_source_rgb(cr, 1, 1, 1);
      cairo_paint(cr);
    }
    cairo_set_operator(cr, m_keepsAlpha ? CAIRO_OPERATOR_SOURCE : CAIRO_OPERATOR_OVER);
    cairo_set_source_surface(cr, picture, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(m_xsurface);
    XFlush(m_display);
  }

  void SetCursor(const SStringW &name) override {
    if (m_window == 0) return;
    unsigned shape = XC_left_ptr;
    if (name.CompareNoCase(L"hand") == 0) shape = XC_hand2;
    else if (name.CompareNoCase(L"ibeam") == 0) shape = XC_xterm;
    else if (name.CompareNoCase(L"wait") == 0) shape = XC_watch;
    else if (name.CompareNoCase(L"cross") == 0) shape = XC_crosshair;
    else if (name.CompareNoCase(L"sizewe") == 0) shape = XC_sb_h_double_arrow;
    else if (name.CompareNoCase(L"sizens") == 0) shape = XC_sb_v_double_arrow;
    const Cursor cursor = XCreateFontCursor(m_display, shape);
    XDefineCursor(m_display, m_window, cursor);
    XFreeCursor(m_display, cursor);
    XFlush(m_display);
  }

  unsigned long NativeHandle() const override { return m_window; }

 private:
  struct PngReader {
    const std::vector<char> *bytes;
    size_t at;
  };
  static cairo_status_t ReadPng(void *closure, unsigned char *data, unsigned int length) {
    auto *r = static_cast<PngReader *>(closure);
    if (r->at + length > r->bytes->size()) return CAIRO_STATUS_READ_ERROR;
    std::memcpy(data, r->bytes->data() + r->at, length);
    r->at += length;
    return CAIRO_STATUS_SUCCESS;
  }

  // _NET_WM_ICON: width, height, then ARGB pixels, one per 32-bit item.
  void SetIcon(const std::vector<char> &png) {
    PngReader reader{&png, 0};
    cairo_surface_t *image = cairo_image_surface_create_from_png_stream(ReadPng, &reader);
    if (cairo_surface_status(image) == CAIRO_STATUS_SUCCESS) {
      cairo_surface_flush(image);
      const int w = cairo_image_surface_get_width(image), h = cairo_image_surface_get_height(image);
      const int stride = cairo_image_surface_get_stride(image);
      const unsigned char *pixels = cairo_image_surface_get_data(image);
      std::vector<unsigned long> data{static_cast<unsigned long>(w), static_cast<unsigned long>(h)};
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          uint32_t argb;
          std::memcpy(&argb, pixels + y * stride + x * 4, 4);
          // Cairo's colour is premultiplied; the property wants it straight.
          const uint32_t a = argb >> 24;
          auto straight = [a](uint32_t c) { return a == 0 ? 0u : std::min(255u, (c * 255 + a / 2) / a); };
          data.push_back((a << 24) | (straight((argb >> 16) & 0xFF) << 16) | (straight((argb >> 8) & 0xFF) << 8) |
                         straight(argb & 0xFF));
        }
      XChangeProperty(m_display, m_window, XInternAtom(m_display, "_NET_WM_ICON", False), XA_CARDINAL, 32,
                      PropModeReplace, reinterpret_cast<const unsigned char *>(data.data()),
                      static_cast<int>(data.size()));
    }
    cairo_surface_destroy(image);
  }

  // Cairo sends a picture to the server through a shared-memory image and
  // keeps a small record of it until it sees that the server has read it.
  // Records still held when the display closes are dropped unfreed (Cairo's
  // teardown frees the queue but not what is in it), and finishing the
  // device first does not help, as closing the display finishes it the same
  // way. Cairo frees every record the server has read whenever it makes its
  // next shared-memory image on the display: once the server has caught up,
  // one such image, large enough for shared memory and dropped at once,
  // frees them all.
  void FreeUploadRecords() {
    cairo_surface_flush(m_xsurface);
    XSync(m_display, False);
    cairo_surface_destroy(cairo_surface_create_similar_image(m_xsurface, CAIRO_FORMAT_ARGB32, 16, 16));
  }

  bool StartReader() {
    m_stop = false;
    m_thread = port::StartThread([this] { ReadEvents(); });
    return true;
  }

  void StopReader() {
    if (m_thread.joinable()) {
      m_stop = true;
      const char byte = 0;
      if (write(m_wake[1], &byte, 1) < 0) {
        // The reader also wakes at its next X event; the stop flag is set.
      }
      m_thread.join();
    }
    m_input.reset();
    if (m_reader != nullptr) {
      XCloseDisplay(m_reader);
      m_reader = nullptr;
    }
    for (int &fd : m_wake)
      if (fd >= 0) {
        close(fd);
        fd = -1;
      }
  }

  void ReadEvents() {
    pollfd fds[2] = {{ConnectionNumber(m_reader), POLLIN, 0}, {m_wake[0], POLLIN, 0}};
    while (!m_stop) {
      while (XPending(m_reader) > 0) {
        XEvent ev;
        XNextEvent(m_reader, &ev);
        if (!m_input->Filter(ev)) Translate(ev);
      }
      if (poll(fds, 2, -1) < 0) continue;
    }
  }

  void Post(UINT msg, WPARAM wParam, LPARAM lParam) { PostMessageW(m_hwnd, msg, wParam, lParam); }

  // WM_CHAR carries UTF-16 code units, as on Windows: a character beyond
  // the Basic Multilingual Plane comes as a surrogate pair.
  void PostText(const std::string &utf8, UINT msg, LPARAM flags) {
    const SStringW chars = Utf8ToWide(utf8.c_str());
    for (int i = 0; i < chars.GetLength(); ++i) {
      const uint32_t c = static_cast<uint32_t>(chars[i]);
      if (c < 0x10000) {
        Post(msg, c, flags);
      } else {
        Post(msg, 0xD800 + ((c - 0x10000) >> 10), flags);
        Post(msg, 0xDC00 + ((c - 0x10000) & 0x3FF), flags);
      }
    }
  }

  void Translate(XEvent &ev) {
    switch (ev.type) {
      case Expose:
        if (ev.xexpose.count == 0) Post(WM_PAINT, 1, 0);
        break;
      case ConfigureNotify:
        // The window manager may move the window (a drag on its frame, a
        // placement of its own): the host learns where it stands, so that
        // what it opens at screen points (menus) opens there. The event's
        // position is on the screen when the window sits on the root or the
        // event is the one a window manager sends after moving its frame;
        // otherwise it is within the frame, which says nothing of the screen.
        if (ev.xconfigure.send_event || !m_framed) Post(WM_MOVE, 0, MAKELPARAM(ev.xconfigure.x, ev.xconfigure.y));
        Post(WM_SIZE, SIZE_RESTORED, MAKELPARAM(ev.xconfigure.width, ev.xconfigure.height));
        break;
      case ReparentNotify:
        m_framed = ev.xreparent.parent != DefaultRootWindow(m_reader);
        break;
      case ClientMessage:
        if (static_cast<Atom>(ev.xclient.data.l[0]) == m_deleteAtom)
          Post(WM_CLOSE, 0, 0);
        break;
      case MotionNotify:
        Post(WM_MOUSEMOVE, MouseKeys(ev.xmotion.state), MAKELPARAM(ev.xmotion.x, ev.xmotion.y));
        break;
      case LeaveNotify:
        Post(WM_MOUSELEAVE, 0, 0);
        break;
      case MappingNotify:
        // The keyboard's layout changed: key codes name other symbols now.
        XRefreshKeyboardMapping(&ev.xmapping);
        break;
      case FocusIn:
      case FocusOut:
        m_input->SetFocus(ev.type == FocusIn);
        TranslateX11Focus(m_reader, m_hwnd, ev.xfocus);
        break;
      case ButtonPress:
      case ButtonRelease: {
        const XButtonEvent &b = ev.xbutton;
        const LPARAM pt = MAKELPARAM(b.x, b.y);
        const bool press = ev.type == ButtonPress;
        if (b.button == Button4 || b.button == Button5) {
          if (press) Post(WM_MOUSEWHEEL, MAKEWPARAM(MouseKeys(b.state), b.button == Button4 ? WHEEL_DELTA : -WHEEL_DELTA), pt);
          break;
        }
        UINT msg = 0;
        if (b.button == Button1) {
          msg = press ? WM_LBUTTONDOWN : WM_LBUTTONUP;
          if (press) {
            const bool dbl = b.time - m_lastPress < kDoubleClickMs && std::abs(b.x - m_lastX) <= kDoubleClickSlop &&
                             std::abs(b.y - m_lastY) <= kDoubleClickSlop;
            m_lastPress = dbl ? 0 : b.time;
            m_lastX = b.x;
            m_lastY = b.y;
            if (dbl) msg = WM_LBUTTONDBLCLK;
          }
        } else if (b.button == Button3) {
          msg = press ? WM_RBUTTONDOWN : WM_RBUTTONUP;
        } else if (b.button == Button2) {
          msg = press ? WM_MBUTTONDOWN : WM_MBUTTONUP;
        }
        if (msg != 0) Post(msg, MouseKeys(b.state), pt);
        break;
      }
      case KeyPress:
      case KeyRelease: {
        KeySym sym = NoSymbol;
        const std::string text = m_input->LookUp(ev.xkey, &sym);
        const UINT vk = KeyEventToVk(&ev.xkey, sym);
        // As on Windows: Alt, F10 and keys struck with Alt held (without
        // Ctrl) are system keys, their lParam marked with Alt.
        const bool alt = (ev.xkey.state & Mod1Mask) != 0 || vk == VK_MENU;
        const bool sys = (alt || vk == VK_F10) && (ev.xkey.state & ControlMask) == 0;
        const LPARAM flags = alt ? (static_cast<LPARAM>(KF_ALTDOWN) << 16) | 1 : 1;
        const bool press = ev.type == KeyPress;
        if (vk != 0) Post(sys ? (press ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (press ? WM_KEYDOWN : WM_KEYUP), vk, flags);
        if (press) PostText(text, sys ? WM_SYSCHAR : WM_CHAR, flags);
        break;
      }
      default:
        break;
    }
  }

  Display *m_display;
  Display *m_reader = nullptr;
  HWND m_hwnd = nullptr;
  Window m_window = 0;
  Colormap m_colormap = 0;
  bool m_keepsAlpha = false;
  Atom m_deleteAtom = 0;
  std::unique_ptr<X11TextInput> m_input;  // reader thread's, once it runs
  cairo_surface_t *m_xsurface = nullptr;
  int m_width = 0, m_height = 0;
  int m_wake[2] = {-1, -1};
  std::atomic<bool> m_stop{false};
  std::thread m_thread;
  Time m_lastPress = 0;
  int m_lastX = 0, m_lastY = 0;
  bool m_framed = false;  // reparented into a window manager's frame; reader thread
};

// The X server's screen: its size, the work area the window manager
// publishes (_NET_WORKAREA, the whole screen without one) and the pointer.
// Each query opens a connection of its own, so that a server that went away
// (tests start one per case) is never touched through a stale one.
class X11Screen : public IHostScreen {
 public:
  CRect Bounds() override {
    CRect area;
    Query([&](Display *d) { area = BoundsOf(d); });
    return area;
  }

  CRect WorkArea() override {
    CRect area;
    Query([&](Display *d) {
      area = BoundsOf(d);
      Atom type = 0;
      int format = 0;
      unsigned long count = 0, after = 0;
      unsigned char *data = nullptr;
      // Four cardinals per desktop: x, y, width, height; the first desktop's.
      if (XGetWindowProperty(d, DefaultRootWindow(d), XInternAtom(d, "_NET_WORKAREA", False), 0, 4, False,
                             XA_CARDINAL, &type, &format, &count, &after, &data) == Success &&
          type == XA_CARDINAL && format == 32 && count >= 4) {
        const auto *v = reinterpret_cast<const long *>(data);
        if (v[2] > 0 && v[3] > 0) area = CRect(v[0], v[1], v[0] + v[2], v[1] + v[3]);
      }
      if (data != nullptr) XFree(data);
    });
    return area;
  }

  POINT CursorPos() override {
    POINT pt{0, 0};
    Query([&](Display *d) {
      ::Window root, child;
      int x = 0, y = 0, wx, wy;
      unsigned mask;
      if (XQueryPointer(d, DefaultRootWindow(d), &root, &child, &x, &y, &wx, &wy, &mask)) pt = POINT{x, y};
    });
    return pt;
  }

  bool SetCursorPos(POINT pt) override {
    return Query([&](Display *d) {
      XWarpPointer(d, None, DefaultRootWindow(d), 0, 0, 0, 0, pt.x, pt.y);
      XSync(d, False);
    });
  }

  void NotePointer(POINT) override {}  // the X server knows

 private:
  static CRect BoundsOf(Display *d) {
    const int screen = DefaultScreen(d);
    return CRect(0, 0, DisplayWidth(d, screen), DisplayHeight(d, screen));
  }
  template <typename F>
  static bool Query(F &&query) {
    Display *d = XOpenDisplay(nullptr);
    if (d == nullptr) return false;
    query(d);
    XCloseDisplay(d);
    return true;
  }
};

}  // namespace

std::unique_ptr<IHostScreen> CreateX11Screen() {
  Display *display = XOpenDisplay(nullptr);
  if (display == nullptr) return nullptr;
  XCloseDisplay(display);
  return std::make_unique<X11Screen>();
}

std::unique_ptr<IHostBackend> CreateX11Backend() {
  Display *display = XOpenDisplay(nullptr);
  if (display == nullptr) return nullptr;
  return std::make_unique<X11Backend>(display);
}

}  // namespace SOUI
