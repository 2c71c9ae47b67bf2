/*
 * Implements the platform's screen, window position and cursor calls on top of SHostWnd and a host
 * screen. Window calls turn the handle into its host and fail when there is none. Screen queries
 * go to CurrentScreen, which picks the X11 or the offscreen screen. Cursor handles are addresses
 * in a fixed table, which lets SetCursor turn a handle back into the name the host needs.
 */
#include "soui/SScreen.h"

#include "HostBackend.h"
#include "soui/SHostWnd.h"

#include <memory>

namespace SOUI {

IHostScreen &CurrentScreen() {
  static std::unique_ptr<IHostScreen> offscreen = CreateOffscreenScreen();
  static std::unique_ptr<IHostScreen> x11;
  if (SHostWnd::GetDefaultBackend() == kHostX11) {
    // Creation is tried again on each call until it succeeds; meanwhile the offscreen screen
    // answers.
    if (!x11) x11 = CreateX11Screen();
    if (x11) return *x11;
  }
  return *offscreen;
}

namespace {

struct SharedCursor {
  ULONG_PTR id;
  const wchar_t *name;
};

const SharedCursor kCursors[] = {
    {32512, L"arrow"},   {32513, L"ibeam"},    {32514, L"wait"},    {32515, L"cross"},
    {32642, L"sizenwse"}, {32643, L"sizenesw"}, {32644, L"sizewe"}, {32645, L"sizens"},
    {32646, L"sizeall"}, {32648, L"no"},       {32649, L"hand"},
};

// The const is cast away only to fit the handle type; the table is never written through it.
HCURSOR HandleOf(const SharedCursor &c) { return reinterpret_cast<HCURSOR>(const_cast<SharedCursor *>(&c)); }

}  // namespace

}  // namespace SOUI

using SOUI::CRect;
using SOUI::SHostWnd;

BOOL ClientToScreen(HWND hwnd, LPPOINT pt) {
  SHostWnd *host = SHostWnd::FromHwnd(hwnd);
  if (host == nullptr || pt == nullptr) return FALSE;
  const CRect rc = host->GetWindowRect();
  // The client origin is the window's top-left corner: with the window at (100, 50), client point
  // (10, 20) becomes (110, 70).
  pt->x += rc.left;
  pt->y += rc.top;
  return TRUE;
}

BOOL ScreenToClient(HWND hwnd, LPPOINT pt) {
  SHostWnd *host = SHostWnd::FromHwnd(hwnd);
  if (host == nullptr || pt == nullptr) return FALSE;
  const CRect rc = host->GetWindowRect();
  pt->x -= rc.left;
  pt->y -= rc.top;
  return TRUE;
}

BOOL GetCursorPos(LPPOINT pt) {
  if (pt == nullptr) return FALSE;
  *pt = SOUI::CurrentScreen().CursorPos();
  return TRUE;
}

BOOL SetCursorPos(int x, int y) { return SOUI::CurrentScreen().SetCursorPos(POINT{x, y}) ? TRUE : FALSE; }

HWND GetActiveWindow() { return SHostWnd::GetActiveHost(); }

HWND GetForegroundWindow() { return SHostWnd::GetActiveHost(); }

BOOL SetForegroundWindow(HWND hwnd) {
  SHostWnd *host = SHostWnd::FromHwnd(hwnd);
  if (host == nullptr) return FALSE;
  host->Activate();
  return TRUE;
}

BOOL SetWindowPos(HWND hwnd, HWND, int x, int y, int cx, int cy, UINT flags) {
  SHostWnd *host = SHostWnd::FromHwnd(hwnd);
  if (host == nullptr) return FALSE;
  const CRect rc = host->GetWindowRect();
  // Values the flags tell us to ignore are taken from the current rectangle, because MoveWindow
  // sets position and size together.
  if (flags & SWP_NOMOVE) {
    x = rc.left;
    y = rc.top;
  }
  if (flags & SWP_NOSIZE) {
    cx = rc.Width();
    cy = rc.Height();
  }
  // With both flags set the window is not moved at all. A failed move returns before visibility
  // changes.
  if ((flags & (SWP_NOMOVE | SWP_NOSIZE)) != (SWP_NOMOVE | SWP_NOSIZE) && !host->MoveWindow(x, y, cx, cy))
    return FALSE;
  if (flags & SWP_HIDEWINDOW) host->ShowWindow(SW_HIDE);
  // Runs after the hide, so with both flags set the window ends up shown.
  if (flags & SWP_SHOWWINDOW) host->ShowWindow((flags & SWP_NOACTIVATE) ? SW_SHOWNOACTIVATE : SW_SHOW);
  return TRUE;
}

BOOL SystemParametersInfoW(UINT action, UINT, LPVOID param, UINT) {
  if (action != SPI_GETWORKAREA || param == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *static_cast<RECT *>(param) = SOUI::CurrentScreen().WorkArea();
  return TRUE;
}

int GetSystemMetrics(int index) {
  const CRect bounds = SOUI::CurrentScreen().Bounds();
  switch (index) {
    case SM_CXSCREEN: return bounds.Width();
    case SM_CYSCREEN: return bounds.Height();
    default: return 0;
  }
}

HCURSOR LoadCursorW(HINSTANCE hInstance, LPCWSTR lpCursorName) {
  if (hInstance != nullptr || lpCursorName == nullptr) return nullptr;
  const ULONG_PTR value = reinterpret_cast<ULONG_PTR>(lpCursorName);
  for (const SOUI::SharedCursor &c : SOUI::kCursors) {
    // A value up to 0xFFFF is a numeric id, not a pointer, and must not be read as text: 32513
    // matches "ibeam" by id. Anything larger is a name, compared without case.
    const bool match = value <= 0xFFFF ? value == c.id : SOUI::SStringW(lpCursorName).CompareNoCase(c.name) == 0;
    if (match) return SOUI::HandleOf(c);
  }
  return nullptr;
}

HCURSOR SetCursor(HCURSOR cursor) {
  // Read before ApplyCursor, so that the result is the earlier cursor.
  const HCURSOR before = GetCursor();
  // The handle must come from LoadCursorW, since it is read as a table entry; null gives the
  // arrow.
  const auto *shape = reinterpret_cast<const SOUI::SharedCursor *>(cursor);
  if (SHostWnd *host = SHostWnd::FromHwnd(SHostWnd::GetPointerHost()))
    host->ApplyCursor(shape != nullptr ? shape->name : L"arrow");
  return before;
}

HCURSOR GetCursor() {
  SHostWnd *host = SHostWnd::FromHwnd(SHostWnd::GetPointerHost());
  // Going through LoadCursorW yields the same handle for the same shape. A cursor name outside the
  // table gives null.
  return LoadCursorW(nullptr, host != nullptr ? host->GetCurrentCursor().c_str() : L"arrow");
}
