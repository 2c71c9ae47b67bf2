// Host windows: a system-level window (an X11 window, or an off-screen image
// for tests) that holds a window tree built from a layout, paints it and
// routes input to it.
//
// The root element of the layout ("SOUI") sets the host: title, size
// ("w,h"), resizable, translucent (the picture starts transparent), alpha
// (the window's opacity), appWnd, toolWindow (kept off the task bar),
// bigIcon/smallIcon ("ICON_LOGO:32": the PNG resource ICON:ICON_LOGO),
// trCtx (the translator context of its texts), plus every window attribute
// (skin, margin, colorBkgnd ...) for the root.
//
// Messages reach ProcessWindowMessage (a derived class's message map first,
// BEGIN_MSG_MAP_EX ... CHAIN_MSG_MAP(SHostWnd)), then the host's own
// handling. Events of the tree that no subscriber handled reach _HandleEvent
// (the derived class's event map), then OnDefaultEvent.
//
// When the pointer rests (no move for half a second, on the window timers'
// clock) over a window of the tree, that window gets OnMouseRest, and its
// tip, if it has one, shows in a tooltip (SToolTipWnd) until the pointer
// leaves it or a button or key is pressed.
//
// The active host (GetActiveWindow) is the one last shown, pressed or made
// the foreground window, or one that WM_ACTIVATE(WA_ACTIVE) reached: on an X
// server, the host the server's input focus entered. A host losing the
// activation (WA_INACTIVE) hands it to the host named in lParam, or to none
// when the focus left the program. WM_ACTIVATEAPP tells every host of the
// program's own activation; a drop-down or menu open closes on either.
//
// Characters (WM_CHAR) reach the host as UTF-16 code units, as on Windows,
// a character beyond the Basic Multilingual Plane as a surrogate pair; the
// focused window of the tree gets it as one wide character.
//
// Everything runs on the UI thread; a host's HWND may be posted to from any
// thread. The caller owns the host object and must keep it until the window
// is destroyed.
#pragma once

#include "soui/STimeline.h"
#include "soui/SWindow.h"
#include "soui/render/IRender.h"

#include <windows.h>

#include <functional>
#include <memory>
#include <vector>

typedef struct _cairo_surface cairo_surface_t;

namespace SOUI {

class IHostBackend;
class SToolTipWnd;

// Where host windows appear.
enum SHostBackendKind {
  kHostOffscreen = 0,  // an image only: for tests and for saving pictures
  kHostX11,            // a window on the X server of $DISPLAY
};

class SHostWnd : public SWindow, public ISwndContainer, public win32::IMessageHandler {
  SOUI_CLASS_NAME(SHostWnd, L"hostwnd")

 public:
  // `pszResName` is the layout's resource path ("LAYOUT:XML_MAINWND").
  explicit SHostWnd(LPCWSTR pszResName = nullptr);
  ~SHostWnd() override;

  // The back-end of hosts created from now on. The default is X11 when
  // $DISPLAY is set, else off-screen. UI thread.
  static void SetDefaultBackend(SHostBackendKind kind);
  static SHostBackendKind GetDefaultBackend();
  // For tests: called with every message a host receives, before its
  // message map and whether or not the map handles it, so that a test sees
  // what was sent to a window whose handler shows nothing. An empty
  // function removes the hook. UI thread.
  static void SetMessageHook(std::function<void(SHostWnd *, UINT, WPARAM, LPARAM)> hook);
  // The kit host that owns `hwnd`, or null.
  static SHostWnd *FromHwnd(HWND hwnd);
  // The host GetActiveWindow names (soui/SScreen.h), or null.
  static HWND GetActiveHost();
  // Makes this host the active one (SetForegroundWindow).
  void Activate();
  // FALSE while a modal dialog owned by this host runs.
  BOOL IsInputEnabled() const { return m_nModalsOver == 0; }

  // Builds the tree from the layout and creates the window hidden. A zero
  // size takes the layout's size; `hWndParent` is the owner, above which the
  // window manager keeps this window. Returns the window handle, or null
  // when the layout is missing or unreadable, or when the X11 back-end is
  // the default and the display cannot be reached or refuses the window
  // (traced): a host never falls back to off screen.
  HWND Create(HWND hWndParent, int x = 0, int y = 0, int nWidth = 0, int nHeight = 0);
  // The same; the window styles are the X server's business here.
  HWND Create(HWND hWndParent, DWORD dwStyle, DWORD dwExStyle, int x, int y, int nWidth, int nHeight) {
    return CreateEx(hWndParent, dwStyle, dwExStyle, x, y, nWidth, nHeight);
  }
  HWND CreateEx(HWND hWndParent, DWORD dwStyle, DWORD dwExStyle, int x, int y, int nWidth, int nHeight);
  HWND GetHwnd() const { return m_hWnd; }
  HWND GetOwnerHwnd() const { return m_hOwner; }
  // Destroys the window and, after the WM_DESTROY handlers have run, every
  // window of the tree below the host: the object may be created again, and
  // its tree is then built afresh from the layout with the skins and fonts
  // of the application of that time.
  BOOL DestroyWindow();

  // ---- geometry and state (screen pixels)
  BOOL ShowWindow(int nCmdShow);
  BOOL IsWindowVisible() const { return m_bShown; }
  BOOL IsIconic() const { return m_bIconic; }
  BOOL IsZoomed() const { return m_bZoomed; }
  BOOL MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint = TRUE);
  // Centres the window over `hWndCenter` (default: its owner), or on the
  // screen's work area when there is none.
  BOOL CenterWindow(HWND hWndCenter = nullptr);
  BOOL GetWindowRect(LPRECT rc) const;
  CRect GetWindowRect() const;
  void SetWindowText(LPCWSTR title) override;
  SStringW GetTitle() const { return m_strTitle; }

  // ---- messages and timers
  LRESULT SendMessage(UINT uMsg, WPARAM wParam = 0, LPARAM lParam = 0);
  BOOL PostMessage(UINT uMsg, WPARAM wParam = 0, LPARAM lParam = 0);
  UINT_PTR SetTimer(UINT_PTR id, UINT elapseMs);
  BOOL KillTimer(UINT_PTR id);
  // The message map; TRUE when an entry handled the message.
  virtual BOOL ProcessWindowMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT &lResult,
                                    DWORD dwMsgMapID = 0);
  // The event map; FALSE when no entry handled the event.
  virtual BOOL _HandleEvent(EventArgs *pEvt);

  // ---- painting
  // Lays out and paints what is pending now instead of at the next turn
  // of the message loop.
  void UpdateWindow();
  // The host's picture (valid until the next resize); null before Create.
  IRenderTarget *GetRenderTarget() const { return m_rt.get(); }
  // Paints what is pending and writes the picture as a PNG file.
  BOOL SaveAsPng(LPCWSTR path);
  // The cursor the pointer shows now ("arrow" when no window names one).
  SStringW GetCurrentCursor() const { return m_strCursorNow; }
  // Shows the named cursor over the host (SetCursor's work).
  void ApplyCursor(const SStringW &name);
  // The host that last had mouse input (the pointer is in it), or null.
  static HWND GetPointerHost();
  // The X window id under the X11 back-end, 0 otherwise.
  unsigned long GetNativeHandle() const;
  // The host's tooltip window, null until a tip was first shown.
  SToolTipWnd *GetToolTip() const { return m_tip.get(); }

  // ---- ISwndContainer
  HWND GetHostHwnd() override { return m_hWnd; }
  void OnInvalidate(LPCRECT rc) override;
  void OnRequestRelayout() override;
  SWindow *GetCapture() override { return m_pCapture; }
  SWindow *SetCapture(SWindow *pWnd) override;
  BOOL ReleaseCapture(SWindow *pWnd) override;
  SWindow *GetFocus() override { return m_pFocus; }
  void SetFocus(SWindow *pWnd) override;
  void OnWindowGone(SWindow *pWnd) override;
  SStringW GetTranslatorContext() override { return m_strTrCtx; }
  int GetScale() override { return 100; }
  BOOL RegisterTimelineHandler(ITimelineHandler *pHandler) override;
  BOOL UnregisterTimelineHandler(ITimelineHandler *pHandler) override;

  SOUI_ATTRS_BEGIN()
    ATTR_CUSTOM(L"title", OnAttrTitle)
    ATTR_SIZE(L"size", m_szLayout, kAttrNone)
    ATTR_INT_RANGE(L"width", m_szLayout.cx, 0, INT_MAX, kAttrNone)
    ATTR_INT_RANGE(L"height", m_szLayout.cy, 0, INT_MAX, kAttrNone)
    ATTR_BOOL(L"resizable", m_bResizable, kAttrNone)
    ATTR_BOOL(L"translucent", m_bTranslucent, kAttrNone)
    // Every top-level X window is an application window on the task bar.
    ATTR_IGNORE(L"appWnd")
    ATTR_BOOL(L"toolWindow", m_bToolWindow, kAttrNone)
    ATTR_INT_RANGE(L"alpha", m_byAlpha, 0, 255, kAttrNone)
    ATTR_STRINGW(L"bigIcon", m_strBigIcon, kAttrNone)
    ATTR_STRINGW(L"smallIcon", m_strSmallIcon, kAttrNone)
    ATTR_STRINGW(L"trCtx", m_strTrCtx, kAttrNone)
  SOUI_ATTRS_END()
  BOOL OnRelayEvent(EventArgs &evt) override;

 protected:
  // Events the event map left unhandled.
  virtual void OnDefaultEvent(EventArgs &evt);
  // The host's handling of WM_CLOSE and WM_TIMER, for derived message maps
  // to pass on to: a host destroys its window on WM_CLOSE (a dialog ends
  // with IDCANCEL); the host has no timers of its own.
  void OnClose();
  void OnTimer(UINT_PTR idEvent);
  virtual void DefaultClose();
  // A key press that the focused window (or the host, with none focused)
  // left unhandled: Tab and Shift+Tab move the focus; a dialog takes Enter
  // and Esc too (SHostDialog).
  virtual void OnDialogKey(UINT nChar);
  // Input is refused while a modal dialog owned by this host runs. Dialogs
  // over one host nest (a box opened while another dialog runs), so they
  // are counted: the input comes back when the last of them ends.
  void BeginModalOver() { ++m_nModalsOver; }
  void EndModalOver() {
    if (m_nModalsOver > 0) --m_nModalsOver;
  }
  HRESULT OnAttrTitle(const SStringW &value, BOOL bLoading);

  // The layout text when the window is built from XML instead of a
  // resource (the kit's own message box).
  SStringW m_strLayoutXml;

 private:
  friend class SHostDialog;
  LRESULT HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;
  // The host's own handling after the message maps.
  LRESULT DefHostMessage(UINT uMsg, WPARAM wParam, LPARAM lParam);
  // A key or mouse message.
  static bool IsInputMessage(UINT message);
  void OnHostMouse(UINT uMsg, WPARAM wParam, LPARAM lParam);
  void OnHostMouseLeave();
  void OnHostKey(UINT uMsg, WPARAM wParam, LPARAM lParam);
  // WM_CHAR brings UTF-16 code units, the windows of the tree take whole
  // characters: a high surrogate waits for the low one that follows, and
  // the pair goes on as one character. False while there is nothing to
  // pass on (the first half, or a half without its partner).
  bool JoinSurrogates(WPARAM &wParam);
  void OnHostSize(int width, int height);
  void OnSysCommand(UINT nID);
  void UpdateHover(SWindow *pHover, POINT pt);
  // The resting pointer: the rest timer restarts on every move; when it
  // fires the window under the pointer hears of it and its tip shows.
  void ArmRest(POINT pt);
  void OnPointerRest();
  void HideToolTip();
  void OnNextFrame();
  // WM_ACTIVATE: the host becomes the active one, or on losing the
  // activation hands it to `hOther`, null when that is no host of ours.
  void OnActivate(bool active, HWND hOther);
  // Hands the activation on to the owner when this host goes or hides.
  void PassActivationOn();
  // Asks the window under the pointer, then its parents, to set the cursor.
  void UpdateCursor(SWindow *pHover, POINT pt);
  void MoveFocusByTab(bool backwards);
  void PaintPending();
  void SchedulePaint();
  void ResizeSurface(int width, int height);

  SStringW m_strResName;
  HWND m_hWnd = nullptr;
  HWND m_hOwner = nullptr;
  std::unique_ptr<IHostBackend> m_backend;
  cairo_surface_t *m_surface = nullptr;
  RefPtr<IRenderTarget> m_rt;

  // Root attributes.
  SStringW m_strTitle;
  SIZE m_szLayout{0, 0};
  bool m_bResizable = false;
  bool m_bTranslucent = false;
  bool m_bToolWindow = false;
  BYTE m_byAlpha = 0xFF;
  SStringW m_strBigIcon, m_strSmallIcon, m_strTrCtx;

  // Screen placement and state.
  CRect m_rcScreen;
  CRect m_rcRestore;  // the place to go back to from minimised/maximised
  // The root's margin while restored: the frame a shadow skin draws in. A
  // maximised window has none, so its content fills the work area.
  RECT m_rcRestoreMargin{0, 0, 0, 0};
  bool m_bShown = false;
  bool m_bIconic = false;
  bool m_bZoomed = false;

  // Input routing.
  SWindow *m_pHover = nullptr;
  SWindow *m_pCapture = nullptr;
  SWindow *m_pFocus = nullptr;
  int m_nModalsOver = 0;  // modal dialogs running over this host
  bool m_bShiftDown = false;
  WPARAM m_chHighSurrogate = 0;  // the first half of a character, until its second
  SStringW m_strCursorNow = L"arrow";
  POINT m_ptPointer{-1, -1};  // host-client pixels, of the last move
  std::unique_ptr<SToolTipWnd> m_tip;
  STimeline m_timeline;

  // Painting.
  CRect m_rcInvalid;
  bool m_bLayoutDirty = true;
  bool m_bPaintPosted = false;
};

}  // namespace SOUI
