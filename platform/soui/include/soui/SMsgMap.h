// Message maps of host windows and of windows inside them, as the program's
// classes write them:
//
//   BEGIN_MSG_MAP_EX(CMyDlg)                 // host window (SHostWnd)
//     MSG_WM_INITDIALOG(OnInitDialog)
//     MSG_WM_TIMER(OnTimer)
//     MESSAGE_HANDLER_EX(UM_HTTP_RESPONSE, OnHttpResponse)
//     CHAIN_MSG_MAP(SHostDialog)
//   END_MSG_MAP()
//
//   SOUI_MSG_MAP_BEGIN()                     // window in a host (SWindow)
//     MSG_WM_PAINT_EX(OnPaint)
//     MSG_WM_LBUTTONDOWN(OnLButtonDown)
//   SOUI_MSG_MAP_END()                       // falls through to the base class
//
// Entries are tried in order. Before a handler runs the message is marked
// handled; a handler that calls SetMsgHandled(FALSE) lets the message go on
// to the next entries, the chained map and finally the window's own default
// handling. Points are in host-client pixels.
#pragma once

#include "soui/render/geometry.h"

#include <windows.h>

namespace SOUI {

// Keeps the handled flag of an outer message while a nested one is handled.
class SMsgHandledScope {
 public:
  explicit SMsgHandledScope(BOOL &flag) : m_flag(flag), m_saved(flag) {}
  ~SMsgHandledScope() { m_flag = m_saved; }
  SMsgHandledScope(const SMsgHandledScope &) = delete;
  SMsgHandledScope &operator=(const SMsgHandledScope &) = delete;

 private:
  BOOL &m_flag;
  BOOL m_saved;
};

}  // namespace SOUI

#define BEGIN_MSG_MAP_EX(theClass)                                                                    \
 public:                                                                                              \
  BOOL ProcessWindowMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT &lResult,     \
                            DWORD dwMsgMapID = 0) override {                                         \
    (void)hWnd;                                                                                       \
    (void)dwMsgMapID;                                                                                 \
    SOUI::SMsgHandledScope msgHandledScope__(m_bMsgHandled);

#define END_MSG_MAP() \
  return FALSE;       \
  }

#define SOUI_MSG_MAP_BEGIN()                                                                       \
 public:                                                                                           \
  BOOL ProcessSwndMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT &lResult) override {  \
    SOUI::SMsgHandledScope msgHandledScope__(m_bMsgHandled);

#define SOUI_MSG_MAP_END()                                              \
  return __socls_base::ProcessSwndMessage(uMsg, wParam, lParam, lResult); \
  }

#define SOUI_MSG_CALL_(call, result) \
  {                                  \
    SetMsgHandled(TRUE);             \
    call;                            \
    lResult = (result);              \
    if (IsMsgHandled()) return TRUE; \
  }

#define CHAIN_MSG_MAP(theChainClass)                                                        \
  if (theChainClass::ProcessWindowMessage(hWnd, uMsg, wParam, lParam, lResult, dwMsgMapID)) \
    return TRUE;

#define MESSAGE_HANDLER_EX(msg, func) \
  if (uMsg == (msg)) {                \
    SetMsgHandled(TRUE);              \
    lResult = func(uMsg, wParam, lParam); \
    if (IsMsgHandled()) return TRUE;  \
  }

#define MESSAGE_RANGE_HANDLER_EX(msgFirst, msgLast, func) \
  if (uMsg >= (msgFirst) && uMsg <= (msgLast)) {          \
    SetMsgHandled(TRUE);                                  \
    lResult = func(uMsg, wParam, lParam);                 \
    if (IsMsgHandled()) return TRUE;                      \
  }

// BOOL OnInitDialog(HWND wndFocus, LPARAM lInitParam)
#define MSG_WM_INITDIALOG(func) \
  if (uMsg == WM_INITDIALOG) SOUI_MSG_CALL_(lResult = func(reinterpret_cast<HWND>(wParam), lParam), lResult)
// void OnTimer(UINT_PTR idEvent)
#define MSG_WM_TIMER(func) \
  if (uMsg == WM_TIMER) SOUI_MSG_CALL_(func(static_cast<UINT_PTR>(wParam)), 0)
// void OnClose()
#define MSG_WM_CLOSE(func) \
  if (uMsg == WM_CLOSE) SOUI_MSG_CALL_(func(), 0)
// int OnCreate(LPCREATESTRUCT lpCreateStruct): -1 makes Create fail
#define MSG_WM_CREATE(func) \
  if (uMsg == WM_CREATE) SOUI_MSG_CALL_(lResult = func(reinterpret_cast<LPCREATESTRUCT>(lParam)), lResult)
// void OnDestroy()
#define MSG_WM_DESTROY(func) \
  if (uMsg == WM_DESTROY) SOUI_MSG_CALL_(func(), 0)
// void OnShowWindow(BOOL bShow, UINT nStatus)
#define MSG_WM_SHOWWINDOW(func) \
  if (uMsg == WM_SHOWWINDOW) SOUI_MSG_CALL_(func(static_cast<BOOL>(wParam), static_cast<UINT>(lParam)), 0)
// void OnSize(UINT nType, SOUI::CSize size)
#define MSG_WM_SIZE(func) \
  if (uMsg == WM_SIZE) SOUI_MSG_CALL_(func(static_cast<UINT>(wParam), SOUI::CSize(LOWORD(lParam), HIWORD(lParam))), 0)
// void OnSysCommand(UINT nID, SOUI::CPoint pt)
#define MSG_WM_SYSCOMMAND(func) \
  if (uMsg == WM_SYSCOMMAND)    \
  SOUI_MSG_CALL_(func(static_cast<UINT>(wParam), SOUI::CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam))), 0)
// void OnCommand(UINT uNotifyCode, int nID, HWND wndCtl)
#define MSG_WM_COMMAND(func) \
  if (uMsg == WM_COMMAND)    \
  SOUI_MSG_CALL_(func(HIWORD(wParam), LOWORD(wParam), reinterpret_cast<HWND>(lParam)), 0)

// Mouse: void OnX(UINT nFlags, SOUI::CPoint point)
#define SOUI_MOUSE_MSG_(msg, func) \
  if (uMsg == (msg))               \
  SOUI_MSG_CALL_(func(static_cast<UINT>(wParam), SOUI::CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam))), 0)
#define MSG_WM_MOUSEMOVE(func) SOUI_MOUSE_MSG_(WM_MOUSEMOVE, func)
#define MSG_WM_LBUTTONDOWN(func) SOUI_MOUSE_MSG_(WM_LBUTTONDOWN, func)
#define MSG_WM_LBUTTONUP(func) SOUI_MOUSE_MSG_(WM_LBUTTONUP, func)
#define MSG_WM_LBUTTONDBLCLK(func) SOUI_MOUSE_MSG_(WM_LBUTTONDBLCLK, func)
#define MSG_WM_RBUTTONDOWN(func) SOUI_MOUSE_MSG_(WM_RBUTTONDOWN, func)
#define MSG_WM_RBUTTONUP(func) SOUI_MOUSE_MSG_(WM_RBUTTONUP, func)
#define MSG_WM_MOUSEHOVER(func) SOUI_MOUSE_MSG_(WM_MOUSEHOVER, func)
// void OnMouseLeave()
#define MSG_WM_MOUSELEAVE(func) \
  if (uMsg == WM_MOUSELEAVE) SOUI_MSG_CALL_(func(), 0)
// BOOL OnMouseWheel(UINT nFlags, short zDelta, SOUI::CPoint pt)
#define MSG_WM_MOUSEWHEEL(func)                                                                        \
  if (uMsg == WM_MOUSEWHEEL)                                                                           \
  SOUI_MSG_CALL_(lResult = func(LOWORD(wParam), GET_WHEEL_DELTA_WPARAM(wParam),                        \
                                SOUI::CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam))),             \
                 lResult)
// Keys: void OnX(UINT nChar, UINT nRepCnt, UINT nFlags)
#define SOUI_KEY_MSG_(msg, func) \
  if (uMsg == (msg))             \
  SOUI_MSG_CALL_(func(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam)), 0)
#define MSG_WM_KEYDOWN(func) SOUI_KEY_MSG_(WM_KEYDOWN, func)
#define MSG_WM_KEYUP(func) SOUI_KEY_MSG_(WM_KEYUP, func)
#define MSG_WM_CHAR(func) SOUI_KEY_MSG_(WM_CHAR, func)
#define MSG_WM_SYSKEYDOWN(func) SOUI_KEY_MSG_(WM_SYSKEYDOWN, func)
#define MSG_WM_SYSKEYUP(func) SOUI_KEY_MSG_(WM_SYSKEYUP, func)

// Windows inside a host:
// void OnPaint(SOUI::IRenderTarget *pRT)
#define MSG_WM_PAINT_EX(func) \
  if (uMsg == WM_PAINT) SOUI_MSG_CALL_(func(reinterpret_cast<SOUI::IRenderTarget *>(wParam)), 0)
// BOOL OnEraseBkgnd(SOUI::IRenderTarget *pRT)
#define MSG_WM_ERASEBKGND_EX(func) \
  if (uMsg == WM_ERASEBKGND)       \
  SOUI_MSG_CALL_(lResult = func(reinterpret_cast<SOUI::IRenderTarget *>(wParam)), lResult)
// UINT OnGetDlgCode(): the SC_WANT* keys the window takes for itself
#define MSG_WM_GETDLGCODE(func) \
  if (uMsg == WM_GETDLGCODE) SOUI_MSG_CALL_(lResult = func(), lResult)
// BOOL OnSetCursor(const SOUI::CPoint &pt): TRUE when it set the cursor
#define MSG_WM_SETCURSOR_EX(func) \
  if (uMsg == WM_SETCURSOR)       \
  SOUI_MSG_CALL_(lResult = func(SOUI::CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam))), lResult)
// void OnSetFocus(SOUI::SWindow *pOldFocus) / OnKillFocus(SOUI::SWindow *pNewFocus)
#define MSG_WM_SETFOCUS_EX(func) \
  if (uMsg == WM_SETFOCUS) SOUI_MSG_CALL_(func(reinterpret_cast<SOUI::SWindow *>(wParam)), 0)
#define MSG_WM_KILLFOCUS_EX(func) \
  if (uMsg == WM_KILLFOCUS) SOUI_MSG_CALL_(func(reinterpret_cast<SOUI::SWindow *>(wParam)), 0)
