/*
 * Hosts a tree of windows inside one top-level window, drawn on a cairo surface and shown by an
 * X11 or off-screen back-end. CreateEx builds the tree from XML, then makes the back-end and the
 * surface; WM_DESTROY takes the tree and back-end down again, after which the object can create a
 * new window. Messages pass through HandleMessage to a derived map and, if unhandled, to
 * DefHostMessage, which routes input to the captured, hovered or focused window. Invalidations
 * gather in one rectangle that a single posted WM_PAINT draws. The globals belong to the UI
 * thread.
 */
#include "soui/SHostWnd.h"

#include "HostBackend.h"
#include "render/Utf8.h"
#include "soui/SApplication.h"
#include "soui/STrace.h"
#include "soui/SToolTipWnd.h"
#include "soui/render/render_cairo.h"

#include <cairo.h>

#include <algorithm>
#include <cstdlib>
#include <map>

namespace SOUI {
namespace {

SHostBackendKind DefaultKind() {
  const char *display = std::getenv("DISPLAY");
  return display != nullptr && *display != 0 ? kHostX11 : kHostOffscreen;
}

// Read once at start-up. SetDefaultBackend counts only for windows created afterwards, since
// CreateEx picks the back-end.
SHostBackendKind g_backendKind = DefaultKind();

// The kit hosts by handle; UI thread only.
std::map<HWND, SHostWnd *> &Hosts() {
  static std::map<HWND, SHostWnd *> hosts;
  return hosts;
}

// The host GetActiveWindow names, and the one the pointer is in; UI thread only.
HWND g_activeHost = nullptr;
HWND g_pointerHost = nullptr;

// The window timer of the resting pointer; an id no program picks.
constexpr UINT_PTR kRestTimer = 0x50F7E57;
constexpr UINT kRestMs = 500;

// The animation frame timer.
constexpr UINT_PTR kFrameTimer = 0x50F7E58;
// 10 ms between ticks gives at most about 100 frames a second.
constexpr UINT kFrameMs = 10;

constexpr int kDefaultWidth = 400;
constexpr int kDefaultHeight = 300;

std::function<void(SHostWnd *, UINT, WPARAM, LPARAM)> &MessageHook() {
  static std::function<void(SHostWnd *, UINT, WPARAM, LPARAM)> hook;
  return hook;
}

}  // namespace

SHostWnd::SHostWnd(LPCWSTR pszResName) : m_strResName(pszResName) {}

SHostWnd::~SHostWnd() {
  DestroyWindow();
  SetContainer(nullptr);
  m_pHover = m_pCapture = m_pFocus = nullptr;
  // The render target draws on m_surface, so it is let go before the surface is destroyed.
  m_rt = RefPtr<IRenderTarget>();
  if (m_surface != nullptr) cairo_surface_destroy(m_surface);
}

void SHostWnd::SetDefaultBackend(SHostBackendKind kind) { g_backendKind = kind; }
SHostBackendKind SHostWnd::GetDefaultBackend() { return g_backendKind; }

void SHostWnd::SetMessageHook(std::function<void(SHostWnd *, UINT, WPARAM, LPARAM)> hook) {
  MessageHook() = std::move(hook);
}

// WM_DESTROY takes the handle out of the map, so a null result also tells that a host has gone;
// owners and activation are checked this way.
SHostWnd *SHostWnd::FromHwnd(HWND hwnd) {
  auto it = Hosts().find(hwnd);
  return it == Hosts().end() ? nullptr : it->second;
}

HWND SHostWnd::GetActiveHost() { return g_activeHost; }

HWND SHostWnd::GetPointerHost() { return g_pointerHost; }

void SHostWnd::Activate() { g_activeHost = m_hWnd; }

// On deactivation the global is changed only if it still names this host; another host may have
// claimed it already, and a late message must not undo that. It moves to hOther only if that is a
// host of the kit.
void SHostWnd::OnActivate(bool active, HWND hOther) {
  if (active) g_activeHost = m_hWnd;
  else if (g_activeHost == m_hWnd) g_activeHost = FromHwnd(hOther) != nullptr ? hOther : nullptr;
}

// Run when the host is hidden or destroyed. The owner may have gone earlier, hence the lookup;
// then no host is active.
void SHostWnd::PassActivationOn() {
  if (g_activeHost == m_hWnd) g_activeHost = FromHwnd(m_hOwner) != nullptr ? m_hOwner : nullptr;
}

HWND SHostWnd::Create(HWND hWndParent, int x, int y, int nWidth, int nHeight) {
  return CreateEx(hWndParent, 0, 0, x, y, nWidth, nHeight);
}

HWND SHostWnd::CreateEx(HWND hWndParent, DWORD, DWORD, int x, int y, int nWidth, int nHeight) {
  // A second call while the window exists returns the same handle and ignores the new arguments.
  if (m_hWnd != nullptr) return m_hWnd;
  SApplication *app = SApplication::getSingletonPtr();
  pugi::xml_document doc;
  // Layout text set on the host wins over the resource name. With neither, the window is made
  // without a tree; with either, a missing SOUI root is a failure.
  if (!m_strLayoutXml.IsEmpty()) {
    const std::string utf8 = WideToUtf8(m_strLayoutXml);
    if (!doc.load_buffer(utf8.data(), utf8.size())) return nullptr;
  } else if (!m_strResName.IsEmpty()) {
    if (app == nullptr || !app->LoadXmlDocment(doc, m_strResName)) return nullptr;
  }
  pugi::xml_node root = doc.child("SOUI");
  if (!m_strResName.IsEmpty() || !m_strLayoutXml.IsEmpty()) {
    if (!root) return nullptr;
  }
  // A window for a person that cannot be shown on the display is not made,
  // rather than drawn off screen where nobody sees it (a modal dialog would
  // wait there for ever).
  std::unique_ptr<IHostBackend> backend =
      g_backendKind == kHostX11 ? CreateX11Backend() : CreateOffscreenBackend();
  if (!backend) {
    STraceW(L"host window not made: the display cannot be reached\n");
    return nullptr;
  }

  m_hWnd = win32::CreateMessageWindow(this);
  m_hOwner = hWndParent;
  // A window made afresh takes input: dialogs that ran over an earlier
  // window of this host do not hand that one's input back.
  m_nModalsOver = 0;
  Hosts()[m_hWnd] = this;
  SetContainer(this);
  // The tree is read before the size and the back-end parameters are worked out, because the
  // root's attributes can set the title, size and flags used below.
  if (root) InitFromXml(root);

  // The caller's size comes first, then the layout's, then the default: a width of 0 with a layout
  // 360 wide gives 360, and with no layout width 400.
  const int w = nWidth > 0 ? nWidth : (m_szLayout.cx > 0 ? m_szLayout.cx : kDefaultWidth);
  const int h = nHeight > 0 ? nHeight : (m_szLayout.cy > 0 ? m_szLayout.cy : kDefaultHeight);
  m_rcScreen = CRect(x, y, x + w, y + h);
  m_rcRestore = m_rcScreen;
  HostCreateParams params;
  params.rc = m_rcScreen;
  params.title = m_strTitle;
  params.resizable = m_bResizable;
  params.translucent = m_bTranslucent;
  if (SHostWnd *owner = FromHwnd(hWndParent)) params.owner = owner->GetNativeHandle();
  m_backend = std::move(backend);
  if (!m_backend->Create(m_hWnd, params)) {
    STraceW(L"host window not made: the display refused it\n");
    // From here on a failure has to go through DestroyWindow, as the handle is already registered
    // and the tree built.
    DestroyWindow();
    return nullptr;
  }
  HostLook look;
  look.toolWindow = m_bToolWindow;
  look.alpha = m_byAlpha;
  const SStringW icon = !m_strBigIcon.IsEmpty() ? m_strBigIcon : m_strSmallIcon;
  if (!icon.IsEmpty() && app != nullptr) {
    // "NAME:size": the size picks among an icon group's images, one here.
    const int colon = icon.Find(L':');
    // For "APP:32" the colon is at 3 and the resource asked for is "APP"; without a colon the
    // whole text is the name.
    const SStringW name = colon < 0 ? icon : icon.Left(colon);
    app->GetRawBuffer(L"ICON", name, &look.iconPng);
  }
  m_backend->SetLook(look);
  ResizeSurface(w, h);
  // Held in a local so that the class name pointer in cs stays valid while WM_CREATE is handled.
  const SStringW hostClass = app != nullptr ? app->GetHostClassName() : SStringW(L"SOUIHOST");
  CREATESTRUCTW cs{};
  cs.hInstance = app != nullptr ? app->GetInstance() : nullptr;
  cs.hwndParent = hWndParent;
  cs.x = x;
  cs.y = y;
  cs.cx = w;
  cs.cy = h;
  cs.lpszName = m_strTitle.c_str();
  cs.lpszClass = hostClass.c_str();
  // As on Windows, a handler refuses the window by answering -1 to WM_CREATE.
  if (SendMessage(WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
    DestroyWindow();
    return nullptr;
  }
  return m_hWnd;
}

BOOL SHostWnd::DestroyWindow() {
  if (m_hWnd == nullptr) return FALSE;
  return ::DestroyWindow(m_hWnd);
}

// ---- geometry

BOOL SHostWnd::ShowWindow(int nCmdShow) {
  const BOOL wasVisible = m_bShown;
  if (m_hWnd == nullptr) return FALSE;
  const BOOL show = nCmdShow != SW_HIDE;
  // Sent only when the visibility changes, and before m_bShown does, so a handler still finds the
  // old state.
  if (show != wasVisible) SendMessage(WM_SHOWWINDOW, show, 0);
  if (m_hWnd == nullptr) return wasVisible;  // a handler destroyed it
  switch (nCmdShow) {
    case SW_HIDE:
      HideToolTip();
      m_bShown = false;
      m_backend->Show(false, false);
      PassActivationOn();
      break;
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
      m_bShown = true;
      m_bIconic = true;
      m_backend->Show(true, true);
      m_backend->Iconify();
      SendMessage(WM_SIZE, SIZE_MINIMIZED, MAKELPARAM(m_rcScreen.Width(), m_rcScreen.Height()));
      break;
    case SW_MAXIMIZE: {
      m_bShown = true;
      m_bIconic = false;
      // Only the first maximise saves the rectangle and margin; a repeated one would overwrite
      // them with the maximised state and leave nothing to restore.
      if (!m_bZoomed) {
        m_rcRestore = m_rcScreen;
        m_rcRestoreMargin = m_rcMargin;
        m_rcMargin = RECT{0, 0, 0, 0};
        m_bLayoutDirty = true;
      }
      // Set before MoveWindow, which reads it to report SIZE_MAXIMIZED.
      m_bZoomed = true;
      m_backend->Show(true, true);
      const CRect work = CurrentScreen().WorkArea();
      MoveWindow(work.left, work.top, work.Width(), work.Height());
      break;
    }
    case SW_RESTORE:
    case SW_SHOWNORMAL:
      m_bShown = true;
      m_backend->Show(true, true);
      // Minimised is undone before maximised: a host that was maximised and then minimised comes
      // back maximised, and a second restore returns it to m_rcRestore.
      if (m_bIconic) {
        // Cleared before the message, since HandleMessage turns SIZE_RESTORED into SIZE_MAXIMIZED
        // only for a zoomed host that is not iconic.
        m_bIconic = false;
        SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(m_rcScreen.Width(), m_rcScreen.Height()));
      } else if (m_bZoomed) {
        m_bZoomed = false;
        m_rcMargin = m_rcRestoreMargin;
        m_bLayoutDirty = true;
        MoveWindow(m_rcRestore.left, m_rcRestore.top, m_rcRestore.Width(), m_rcRestore.Height());
      }
      break;
    default:  // SW_SHOW, SW_SHOWNOACTIVATE
      m_bShown = true;
      m_backend->Show(true, nCmdShow != SW_SHOWNOACTIVATE);
      break;
  }
  if (m_bShown && nCmdShow != SW_SHOWNOACTIVATE) Activate();
  if (m_bShown) {
    // Painting while hidden reaches the surface but not the back-end, so showing presents the
    // whole client area again.
    OnInvalidate(CRect(0, 0, m_rcScreen.Width(), m_rcScreen.Height()));
    PaintPending();
  }
  return wasVisible;
}

BOOL SHostWnd::MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint) {
  if (m_hWnd == nullptr || nWidth < 0 || nHeight < 0) return FALSE;
  // Stored before the messages go out, so handlers of WM_MOVE and WM_SIZE already read the new
  // rectangle.
  m_rcScreen = CRect(x, y, x + nWidth, y + nHeight);
  m_backend->Move(m_rcScreen);
  SendMessage(WM_MOVE, 0, MAKELPARAM(x, y));
  SendMessage(WM_SIZE, m_bZoomed ? SIZE_MAXIMIZED : SIZE_RESTORED, MAKELPARAM(nWidth, nHeight));
  if (bRepaint) PaintPending();
  return TRUE;
}

BOOL SHostWnd::CenterWindow(HWND hWndCenter) {
  if (m_hWnd == nullptr) return FALSE;
  SHostWnd *ref = FromHwnd(hWndCenter != nullptr ? hWndCenter : m_hOwner);
  const CRect area = ref != nullptr ? ref->m_rcScreen : CurrentScreen().WorkArea();
  const int w = m_rcScreen.Width(), h = m_rcScreen.Height();
  // A window 360 wide over an owner from 100 to 900 gets left = 100 + (800 - 360) / 2 = 320. One
  // wider than the area sticks out equally on both sides.
  return MoveWindow(area.left + (area.Width() - w) / 2, area.top + (area.Height() - h) / 2, w, h);
}

// The rectangle is filled in even without a window; the result tells whether there is one.
BOOL SHostWnd::GetWindowRect(LPRECT rc) const {
  *rc = m_rcScreen;
  return m_hWnd != nullptr;
}

CRect SHostWnd::GetWindowRect() const { return m_rcScreen; }

void SHostWnd::SetWindowText(LPCWSTR title) {
  m_strTitle = title;
  // While the tree is being loaded there is no back-end yet; the stored title then reaches it
  // through the creation parameters.
  if (m_backend) m_backend->SetTitle(m_strTitle);
}

unsigned long SHostWnd::GetNativeHandle() const { return m_backend ? m_backend->NativeHandle() : 0; }

// ---- messages

LRESULT SHostWnd::SendMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) {
  return m_hWnd ? ::SendMessageW(m_hWnd, uMsg, wParam, lParam) : 0;
}

BOOL SHostWnd::PostMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) {
  return m_hWnd ? ::PostMessageW(m_hWnd, uMsg, wParam, lParam) : FALSE;
}

UINT_PTR SHostWnd::SetTimer(UINT_PTR id, UINT elapseMs) { return m_hWnd ? ::SetTimer(m_hWnd, id, elapseMs, nullptr) : 0; }

BOOL SHostWnd::KillTimer(UINT_PTR id) { return m_hWnd ? ::KillTimer(m_hWnd, id) : FALSE; }

BOOL SHostWnd::ProcessWindowMessage(HWND, UINT, WPARAM, LPARAM, LRESULT &, DWORD) { return FALSE; }

BOOL SHostWnd::_HandleEvent(EventArgs *) { return FALSE; }

LRESULT SHostWnd::HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // The hook comes first and sees each message as it arrived, before timers are taken out, sizes
  // rewritten or input withheld.
  if (MessageHook()) MessageHook()(this, message, wParam, lParam);
  // The host's own timer, kept from derived maps that take every WM_TIMER.
  if (message == WM_TIMER && wParam == kRestTimer) {
    OnPointerRest();
    return 0;
  }
  if (message == WM_TIMER && wParam == kFrameTimer) {
    OnNextFrame();
    return 0;
  }
  // The activation is followed whatever a derived map does with the
  // message, and before it, so that its handler sees GetActiveWindow moved.
  if (message == WM_ACTIVATE) OnActivate(LOWORD(wParam) != WA_INACTIVE, reinterpret_cast<HWND>(lParam));
  // The X server knows no maximised state of ours and reports every new
  // size as restored; while maximised, a size report says so.
  if (message == WM_SIZE && wParam == SIZE_RESTORED && m_bZoomed && !m_bIconic) wParam = SIZE_MAXIMIZED;
  // While a modal dialog runs over this host, its input is the dialog's: as
  // on Windows, where the owner is disabled, no derived map sees a key or a
  // click (the X server gives keys to the window under the pointer when no
  // window manager sets the focus).
  if (!IsInputEnabled() && IsInputMessage(message)) return DefHostMessage(message, wParam, lParam);
  LRESULT lResult = 0;
  const BOOL handled = ProcessWindowMessage(hwnd, message, wParam, lParam, lResult, 0);
  // The window goes whether or not a derived map handled its WM_DESTROY.
  if (message == WM_DESTROY) return DefHostMessage(message, wParam, lParam);
  // A message the derived map claims gets no default handling. A map that only watches WM_SIZE,
  // for instance, must report it unhandled for the surface to follow the new size.
  return handled ? lResult : DefHostMessage(message, wParam, lParam);
}

bool SHostWnd::IsInputMessage(UINT message) {
  // WM_MOUSELEAVE lies outside both ranges, so it still reaches derived maps while a modal dialog
  // runs over the host.
  return (message >= WM_KEYFIRST && message <= WM_KEYLAST) || (message >= WM_MOUSEMOVE && message <= WM_MOUSEWHEEL);
}

LRESULT SHostWnd::DefHostMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) {
  switch (uMsg) {
    case WM_PAINT:
      // wParam 1: the back-end lost the window's picture (exposed).
      if (wParam == 1) OnInvalidate(CRect(0, 0, m_rcScreen.Width(), m_rcScreen.Height()));
      // Cleared before painting, so that an invalidation made by a paint handler can post the next
      // WM_PAINT.
      m_bPaintPosted = false;
      PaintPending();
      return 0;
    case WM_SIZE:
      // A minimised host keeps its rectangle and surface, ready for when it is restored.
      if (wParam != SIZE_MINIMIZED) OnHostSize(LOWORD(lParam), HIWORD(lParam));
      return 0;
    case WM_MOVE:
      m_rcScreen.MoveToXY(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
      return 0;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MOUSEWHEEL:
      OnHostMouse(uMsg, wParam, lParam);
      return 0;
    case WM_MOUSELEAVE:
      OnHostMouseLeave();
      return 0;
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
    case WM_SYSCHAR:
      OnHostKey(uMsg, wParam, lParam);
      return 0;
    case WM_SYSCOMMAND:
      // Windows keeps the low four bits of the command for itself, so they are masked off: 0xF032
      // becomes 0xF030, SC_MAXIMIZE.
      OnSysCommand(static_cast<UINT>(wParam & 0xFFF0));
      return 0;
    case WM_CLOSE:
      DefaultClose();
      return 0;
    case WM_TIMER:
      SHostWnd::OnTimer(static_cast<UINT_PTR>(wParam));
      return 0;
    case WM_DESTROY:
      // The globals, the activation and the host map are all matched by m_hWnd, so these steps
      // must come before it is set to null.
      if (g_pointerHost == m_hWnd) g_pointerHost = nullptr;
      m_timeline.Clear();
      m_tip.reset();
      // The tree goes while the window and the application it was built
      // with are still there; a later Create would otherwise add a second
      // tree beside one holding that application's skins.
      while (SWindow *child = GetWindow(GSW_FIRSTCHILD)) DestroyChild(child);
      PassActivationOn();
      // The back-end goes with the window, its display connection too: a
      // host object that outlives its window (a pop-up made again later)
      // keeps no connection to a server that may be gone by then.
      m_backend.reset();
      Hosts().erase(m_hWnd);
      m_hWnd = nullptr;
      m_bShown = false;
      return 0;
    default:
      return 0;
  }
}

void SHostWnd::OnClose() { DefaultClose(); }

// The default answer to WM_CLOSE. SHostDialog ends its modal run here instead, so that DoModal can
// return a result before the window goes.
void SHostWnd::DefaultClose() { DestroyWindow(); }

void SHostWnd::OnTimer(UINT_PTR) {}

void SHostWnd::OnSysCommand(UINT nID) {
  switch (nID) {
    case SC_MINIMIZE: ShowWindow(SW_MINIMIZE); break;
    case SC_MAXIMIZE: ShowWindow(SW_MAXIMIZE); break;
    case SC_RESTORE: ShowWindow(SW_RESTORE); break;
    // Goes out as a message rather than a direct destroy, so a derived map can handle the close
    // itself.
    case SC_CLOSE: SendMessage(WM_CLOSE); break;
    default: break;
  }
}

// ---- events

BOOL SHostWnd::OnRelayEvent(EventArgs &evt) {
  // The event map has first say; OnDefaultEvent sees only what it left unhandled, which is how
  // SHostDialog gets its OK and Cancel commands.
  if (_HandleEvent(&evt)) return TRUE;
  OnDefaultEvent(evt);
  return FALSE;
}

void SHostWnd::OnDefaultEvent(EventArgs &) {}

// ---- attributes of the root element

HRESULT SHostWnd::OnAttrTitle(const SStringW &value, BOOL bLoading) {
  SApplication *app = SApplication::getSingletonPtr();
  // Only a title from the layout is translated; one set later is taken as it stands.
  SetWindowText(bLoading && app != nullptr ? app->tr(value, m_strTrCtx) : value);
  return S_OK;
}

// ---- painting

void SHostWnd::ResizeSurface(int width, int height) {
  m_rt = RefPtr<IRenderTarget>();
  if (m_surface != nullptr) cairo_surface_destroy(m_surface);
  m_surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  CreateRenderTargetOnSurface(m_surface, width, height, m_rt.Receive());
  // A new surface has no content, so all of it must be drawn, and the tree laid out to the new
  // size first.
  m_rcInvalid = CRect(0, 0, width, height);
  m_bLayoutDirty = true;
  SchedulePaint();
}

void SHostWnd::OnHostSize(int width, int height) {
  m_rcScreen.right = m_rcScreen.left + width;
  m_rcScreen.bottom = m_rcScreen.top + height;
  // Compared with the surface and not with m_rcScreen, because MoveWindow has already put the new
  // size there. An equal size keeps the surface and its picture.
  if (m_surface != nullptr && cairo_image_surface_get_width(m_surface) == width &&
      cairo_image_surface_get_height(m_surface) == height)
    return;
  ResizeSurface(width, height);
}

void SHostWnd::SchedulePaint() {
  if (m_bPaintPosted || m_hWnd == nullptr) return;
  // If the post fails the flag stays false, and the next invalidation tries again.
  m_bPaintPosted = ::PostMessageW(m_hWnd, WM_PAINT, 0, 0) != FALSE;
}

void SHostWnd::OnInvalidate(LPCRECT rc) {
  CRect r;
  const CRect client(0, 0, m_rcScreen.Width(), m_rcScreen.Height());
  if (!::IntersectRect(&r, rc, &client)) return;
  // One bounding box is kept, not a list: (0,0,10,10) and then (90,90,100,100) repaint
  // (0,0,100,100).
  if (m_rcInvalid.IsRectEmpty()) m_rcInvalid = r;
  else ::UnionRect(&m_rcInvalid, &m_rcInvalid, &r);
  SchedulePaint();
}

void SHostWnd::OnRequestRelayout() {
  m_bLayoutDirty = true;
  OnInvalidate(CRect(0, 0, m_rcScreen.Width(), m_rcScreen.Height()));
}

void SHostWnd::UpdateWindow() { PaintPending(); }

void SHostWnd::PaintPending() {
  if (!m_rt || m_surface == nullptr) return;
  // Layout comes before the invalid rectangle is read, as it may invalidate more. The flag is
  // cleared first so that a relayout asked for during the layout is kept for the next paint.
  if (m_bLayoutDirty) {
    m_bLayoutDirty = false;
    SetWindowRect(CRect(0, 0, m_rcScreen.Width(), m_rcScreen.Height()));
  }
  if (m_rcInvalid.IsRectEmpty()) return;
  const CRect rc = m_rcInvalid;
  // Emptied before drawing, so that what handlers invalidate while painting is gathered for the
  // next round instead of being wiped afterwards.
  m_rcInvalid.SetRectEmpty();
  // The part is painted afresh: transparent for a translucent host, white
  // under an opaque one.
  cairo_t *cr = cairo_create(m_surface);
  cairo_rectangle(cr, rc.left, rc.top, rc.Width(), rc.Height());
  if (m_bTranslucent) {
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
  } else {
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgba(cr, 1, 1, 1, 1);
  }
  cairo_fill(cr);
  cairo_destroy(cr);
  cairo_surface_mark_dirty(m_surface);
  RedrawRegion(m_rt.get(), &rc);
  // Cairo may hold drawing back; the flush completes it before the back-end reads the surface.
  cairo_surface_flush(m_surface);
  if (m_bShown && m_backend) m_backend->Present(m_surface, rc);
}

BOOL SHostWnd::SaveAsPng(LPCWSTR path) {
  // Pending changes are drawn first, so the picture is current even for a host that was never
  // shown.
  PaintPending();
  return m_rt && m_rt->SaveAsPng(path) ? TRUE : FALSE;
}

// ---- input routing

SWindow *SHostWnd::SetCapture(SWindow *pWnd) {
  SWindow *old = m_pCapture;
  m_pCapture = pWnd;
  return old;
}

BOOL SHostWnd::ReleaseCapture(SWindow *pWnd) {
  // Only the present holder can release, so a window that has lost the capture cannot take it from
  // its successor.
  if (m_pCapture != pWnd) return FALSE;
  m_pCapture = nullptr;
  return TRUE;
}

void SHostWnd::SetFocus(SWindow *pWnd) {
  if (pWnd == m_pFocus) return;
  SWindow *old = m_pFocus;
  m_pFocus = pWnd;
  if (old != nullptr) old->SSendMessage(WM_KILLFOCUS, reinterpret_cast<WPARAM>(pWnd));
  // The handler of WM_KILLFOCUS may itself move the focus; then pWnd no longer holds it and must
  // not be told that it does.
  if (pWnd != nullptr && m_pFocus == pWnd) pWnd->SSendMessage(WM_SETFOCUS, reinterpret_cast<WPARAM>(old));
}

// Drops the pointers without sending messages. The test climbs parent links, so those below pWnd
// must still be intact when this is called.
void SHostWnd::OnWindowGone(SWindow *pWnd) {
  // The window and its subtree leave the tree.
  auto inside = [pWnd](SWindow *w) {
    for (; w != nullptr; w = w->GetParent())
      if (w == pWnd) return true;
    return false;
  };
  if (inside(m_pHover)) m_pHover = nullptr;
  if (inside(m_pCapture)) m_pCapture = nullptr;
  if (inside(m_pFocus)) m_pFocus = nullptr;
}

void SHostWnd::UpdateHover(SWindow *pHover, POINT pt) {
  if (pHover != nullptr && pHover->IsDisabled(TRUE)) pHover = nullptr;
  if (pHover == m_pHover) return;
  SWindow *old = m_pHover;
  m_pHover = pHover;
  HideToolTip();
  if (old != nullptr) old->SSendMessage(WM_MOUSELEAVE);
  // The leave handler may have changed the hover or removed the new window, which clears m_pHover;
  // the comparison catches both before pHover is used.
  if (pHover != nullptr && m_pHover == pHover) pHover->SSendMessage(WM_MOUSEHOVER, 0, MAKELPARAM(pt.x, pt.y));
}

void SHostWnd::ArmRest(POINT pt) {
  if (pt.x == m_ptPointer.x && pt.y == m_ptPointer.y) return;  // no move: the rest goes on
  m_ptPointer = pt;
  // Setting the same timer id again restarts its 500 ms, so only a pointer that stays put gets a
  // rest. During a capture there is none.
  if (m_pHover != nullptr && m_pCapture == nullptr) ::SetTimer(m_hWnd, kRestTimer, kRestMs, nullptr);
  else ::KillTimer(m_hWnd, kRestTimer);
}

// Runs once per rest: the timer is stopped at once, and only a further move arms it again.
void SHostWnd::OnPointerRest() {
  ::KillTimer(m_hWnd, kRestTimer);
  SWindow *hover = m_pHover;
  if (hover == nullptr || !IsInputEnabled()) return;
  hover->AddRef();  // a handler may destroy it
  hover->OnMouseRest(m_ptPointer);
  SStringW tip;
  // OnMouseRest may have moved the hover or hidden the host, so both are checked before asking for
  // a tip.
  if (hover == m_pHover && m_bShown && hover->OnUpdateToolTip(m_ptPointer, tip) && !tip.IsEmpty()) {
    if (!m_tip) m_tip = std::make_unique<SToolTipWnd>();
    // The tip takes screen coordinates: a host at (200,100) with the pointer at (30,40) gives
    // (230,140).
    m_tip->ShowTip(m_hWnd, tip, POINT{m_rcScreen.left + m_ptPointer.x, m_rcScreen.top + m_ptPointer.y});
  } else {
    HideToolTip();
  }
  hover->Release();
}

void SHostWnd::HideToolTip() {
  if (m_tip) m_tip->HideTip();
}

BOOL SHostWnd::RegisterTimelineHandler(ITimelineHandler *pHandler) {
  if (m_hWnd == nullptr) return FALSE;
  // Read before the handler is added: the first one in starts the frame timer, and later ones
  // share it.
  const bool first = m_timeline.IsEmpty();
  if (!m_timeline.Add(pHandler)) return FALSE;
  if (first) ::SetTimer(m_hWnd, kFrameTimer, kFrameMs, nullptr);
  return TRUE;
}

BOOL SHostWnd::UnregisterTimelineHandler(ITimelineHandler *pHandler) {
  // Leave is not tied to this host's timeline, so the handler may be registered with another one.
  // That host stops its own timer in its next OnNextFrame.
  const bool left = STimeline::Leave(pHandler);
  if (m_timeline.IsEmpty() && m_hWnd != nullptr) ::KillTimer(m_hWnd, kFrameTimer);
  return left;
}

void SHostWnd::OnNextFrame() {
  // The last handler may have left through another host or by its end.
  if (!m_timeline.IsEmpty()) m_timeline.Tick();
  if (m_timeline.IsEmpty() && m_hWnd != nullptr) ::KillTimer(m_hWnd, kFrameTimer);
}

void SHostWnd::UpdateCursor(SWindow *pHover, POINT pt) {
  g_pointerHost = m_hWnd;
  // The innermost window is asked first, and the first nonzero answer settles the cursor; if none
  // answers it becomes the arrow.
  for (SWindow *w = pHover; w != nullptr; w = w->GetParent())
    if (w->SSendMessage(WM_SETCURSOR, 0, MAKELPARAM(pt.x, pt.y)) != 0) return;
  ApplyCursor(L"arrow");
}

void SHostWnd::ApplyCursor(const SStringW &name) {
  if (name == m_strCursorNow) return;
  m_strCursorNow = name;
  if (m_backend) m_backend->SetCursor(name);
}

void SHostWnd::OnHostMouse(UINT uMsg, WPARAM wParam, LPARAM lParam) {
  const POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  // The pointer position is noted even while a modal dialog holds back this host's input.
  CurrentScreen().NotePointer(POINT{m_rcScreen.left + pt.x, m_rcScreen.top + pt.y});
  if (!IsInputEnabled()) return;
  const bool press = uMsg == WM_LBUTTONDOWN || uMsg == WM_RBUTTONDOWN || uMsg == WM_MBUTTONDOWN ||
                     uMsg == WM_LBUTTONDBLCLK || uMsg == WM_RBUTTONDBLCLK;
  if (press) {
    Activate();
    HideToolTip();
    ::KillTimer(m_hWnd, kRestTimer);
  }
  SWindow *hit = SwndFromPoint(pt);
  if (uMsg == WM_MOUSEWHEEL) {
    // The window under the pointer first, then its parents.
    for (SWindow *w = hit; w != nullptr; w = w->GetParent()) {
      // A disabled window swallows the wheel; its parents are not tried.
      if (w->IsDisabled(TRUE)) break;
      BOOL handled = FALSE;
      w->SSendMessage(uMsg, wParam, lParam, &handled);
      if (handled) break;
    }
    return;
  }
  // During a capture only the capturing window can be hovered, and only while the pointer is over
  // it. A pressed button thus loses its hover when dragged off but still gets the moves.
  SWindow *hover = m_pCapture != nullptr ? (m_pCapture->IsContainPoint(pt, FALSE) ? m_pCapture : nullptr) : hit;
  UpdateHover(hover, pt);
  if (uMsg == WM_MOUSEMOVE) ArmRest(pt);
  UpdateCursor(m_pHover, pt);
  SWindow *target = m_pCapture != nullptr ? m_pCapture : hit;
  // The holder of the capture gets its messages even if it has been disabled meanwhile, so it can
  // still see the button come up.
  if (target != nullptr && (m_pCapture != nullptr || !target->IsDisabled(TRUE))) {
    target->AddRef();  // a handler may destroy it
    target->SSendMessage(uMsg, wParam, lParam);
    if (uMsg == WM_MOUSEMOVE) {
      EventSwndMouseMove evt(target);
      evt.pt = pt;
      evt.uFlags = static_cast<UINT>(wParam);
      target->GetEventSet()->FireEvent(evt);
    }
    target->Release();
  }
}

void SHostWnd::OnHostMouseLeave() {
  ::KillTimer(m_hWnd, kRestTimer);
  // A point outside the client area, so that a pointer coming back to its old place counts as a
  // move and arms the rest timer.
  m_ptPointer = POINT{-1, -1};
  if (m_pCapture == nullptr) UpdateHover(nullptr, POINT{-1, -1});
}

void SHostWnd::OnHostKey(UINT uMsg, WPARAM wParam, LPARAM lParam) {
  if (!IsInputEnabled()) return;
  if ((uMsg == WM_CHAR || uMsg == WM_SYSCHAR) && !JoinSurrogates(wParam)) return;
  if (uMsg == WM_KEYDOWN || uMsg == WM_SYSKEYDOWN) HideToolTip();
  // Followed here, ahead of any focused window, because OnDialogKey needs it to tell Shift+Tab
  // from Tab.
  if (wParam == VK_SHIFT && (uMsg == WM_KEYDOWN || uMsg == WM_KEYUP)) m_bShiftDown = uMsg == WM_KEYDOWN;
  SWindow *target = m_pFocus != nullptr ? m_pFocus : this;
  const UINT wants = static_cast<UINT>(target->SSendMessage(WM_GETDLGCODE));
  const bool sysKey = uMsg == WM_SYSKEYDOWN || uMsg == WM_SYSKEYUP || uMsg == WM_SYSCHAR;
  if (sysKey && !(wants & SC_WANTSYSKEY)) return;  // the host's message map had its turn
  const bool tab = wParam == VK_TAB && (uMsg == WM_KEYDOWN || uMsg == WM_KEYUP || uMsg == WM_CHAR);
  BOOL handled = FALSE;
  // Tab is withheld from a window that does not ask for it. handled then stays FALSE, so the key
  // press goes to OnDialogKey and moves the focus.
  if (!tab || (wants & SC_WANTTAB)) target->SSendMessage(uMsg, wParam, lParam, &handled);
  if (!handled && uMsg == WM_KEYDOWN) OnDialogKey(static_cast<UINT>(wParam));
}

void SHostWnd::OnDialogKey(UINT nChar) {
  if (nChar == VK_TAB) MoveFocusByTab(m_bShiftDown);
}

// Joins two UTF-16 units into one character and returns false while there is nothing to deliver:
// 0xD83D is kept, then 0xDE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. A low half without
// its partner is dropped, and so is a high half followed by something else, which itself passes.
bool SHostWnd::JoinSurrogates(WPARAM &wParam) {
  const WPARAM unit = wParam;
  const WPARAM high = m_chHighSurrogate;
  m_chHighSurrogate = 0;
  if (unit >= 0xD800 && unit <= 0xDBFF) {
    m_chHighSurrogate = unit;
    return false;
  }
  if (unit >= 0xDC00 && unit <= 0xDFFF) {
    if (high == 0) return false;
    wParam = 0x10000 + ((high - 0xD800) << 10) + (unit - 0xDC00);
  }
  return true;
}

void SHostWnd::MoveFocusByTab(bool backwards) {
  std::vector<SWindow *> order;
  std::vector<SWindow *> stack{this};
  while (!stack.empty()) {
    SWindow *w = stack.back();
    stack.pop_back();
    // A hidden or disabled window takes its whole subtree out of the tab order, as its children
    // are never pushed.
    if (!w->IsVisible(FALSE) || w->IsDisabled(FALSE)) continue;
    if (w != this && w->IsFocusable()) order.push_back(w);
    // Pushed last to first, so the stack yields the first child next and the order follows the
    // tree from top to bottom.
    for (SWindow *c = w->GetWindow(GSW_LASTCHILD); c != nullptr; c = c->GetWindow(GSW_PREVSIBLING)) stack.push_back(c);
  }
  if (order.empty()) return;
  auto it = std::find(order.begin(), order.end(), m_pFocus);
  size_t next;
  if (it == order.end()) next = backwards ? order.size() - 1 : 0;
  else {
    const size_t at = static_cast<size_t>(it - order.begin());
    // Adding the size keeps the unsigned value from going below zero: with three windows, back
    // from 0 is (0 + 3 - 1) % 3 = 2, and forward from 2 is 3 % 3 = 0.
    next = backwards ? (at + order.size() - 1) % order.size() : (at + 1) % order.size();
  }
  SetFocus(order[next]);
}

}  // namespace SOUI
