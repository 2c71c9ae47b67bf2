// The bridge between Pellar and its caller, a window of another program that
// trades the main account.
//
// The caller drives Pellar with WM_COPYDATA commands sent to the bridge
// window (wParam: the command's code, lParam: a COPYDATASTRUCT); Pellar
// greets the caller with a Hello of its own; a second start of Pellar for
// the same key hands its caller over with the registered message
// "qxbroadcast" (wParam HandOver or Exit).
//
//   code  command        COPYDATASTRUCT                effect
//   ----  -------------  ----------------------------  -------------------------------
//      1  Hello          dwData: the bridge window     (Pellar to caller) greeting
//      3  FollowOrder    59-byte follow-order record   posted as UM_FOLLOW_ORDER
//      4  FollowReverse  59-byte follow-order record   posted as UM_FOLLOW_REVERSE
//      5  FollowCancel   59-byte follow-order record   posted as UM_FOLLOW_CANCEL
//      6  ShowOrders     not read                      posted as UM_SHOW_ORDERS
//      7  ShowAccounts   not read                      posted as UM_SHOW_ACCOUNTS
//      8  SetFollow      dwData 1: on, else off        posted as UM_SET_FOLLOW
//    998  Exit           not read                      the bridge window is destroyed
//
// The answer to a command is 1 when lParam is null, else 0. The follow work
// is posted so that it runs after the caller's send has returned, in the
// order the commands came; the switch is posted with it, so that a switch
// sent after an order never overtakes it. The record is copied out of the
// caller's buffer before the send returns.
//
// Checks: a command is acted on only when it comes from the process that
// owns the accepted caller window (another user's process never reaches the
// window; another process of the same user is ignored with a WARNING line),
// and a follow command only when cbData is exactly the record's 59 bytes.
// Hand-overs are honoured only while the current caller window is gone, so a
// second start cannot take a living caller's place.
//
// UI thread only, like the bridge window that owns it.
#pragma once

#include <win32/window.h>

enum class BridgeCommand : WPARAM {
  Hello = 1,
  HandOver = 2,
  FollowOrder = 3,
  FollowReverse = 4,
  FollowCancel = 5,
  ShowOrders = 6,
  ShowAccounts = 7,
  SetFollow = 8,
  Exit = 998,
};

// The messages the bridge window posts to itself. The three follow messages
// carry a heap CFollowOrderRecord in lParam, owned by the message: OnFollow
// frees it. Private messages never cross processes, so no other process can
// make the window use a pointer of its own.
constexpr UINT UM_FOLLOW_ORDER = WM_USER + 100;
constexpr UINT UM_FOLLOW_REVERSE = WM_USER + 101;
constexpr UINT UM_FOLLOW_CANCEL = WM_USER + 102;
constexpr UINT UM_SHOW_ORDERS = WM_USER + 103;
constexpr UINT UM_SHOW_ACCOUNTS = WM_USER + 104;
// wParam 1: following on, 0: off.
constexpr UINT UM_SET_FOLLOW = WM_USER + 105;

// The hand-over message's name.
constexpr const wchar_t kBroadcastMessageName[] = L"qxbroadcast";

class CBridgeProtocol {
 public:
  // `caller` is accepted as it is (start-up has checked it is a window); its
  // process is recorded for the sender check.
  explicit CBridgeProtocol(HWND caller);

  // The bridge window: posts go to it, Hello names it, Exit destroys it.
  void Attach(HWND bridge) { m_bridge = bridge; }
  HWND Caller() const { return m_hCaller; }

  // Sends Hello (code 1, dwData the bridge window, no data) when the caller
  // is still a window; nothing otherwise.
  void SendHello();

  // WM_COPYDATA sent by process `sender` (win32::GetMessageSenderProcessId).
  LRESULT OnCopyData(DWORD sender, WPARAM code, const COPYDATASTRUCT *data);

  // UM_FOLLOW_ORDER, UM_FOLLOW_REVERSE or UM_FOLLOW_CANCEL: hands the record
  // to the follow manager and frees it. A null record does nothing.
  void OnFollow(UINT message, LPARAM record);
  // UM_SET_FOLLOW: switches following on or off.
  void OnSetFollow(WPARAM on);

  // Pellar runs without its account database: no follower can sign in, and
  // each follow command says in the log that it reached no one.
  void SetWithoutAccountDatabase() { m_withoutAccountDatabase = true; }

  // The "qxbroadcast" message.
  void OnBroadcast(WPARAM code, LPARAM lParam);

  // WM_DESTROY of the bridge window: the follow commands and switches still
  // queued for it are run now, in order, so that an Exit (or the close
  // button) right behind an order neither drops the order nor leaks its
  // record; a show request goes with the window.
  void OnDestroy();

 private:
  void Accept(HWND caller);
  void PostFollow(UINT message, const COPYDATASTRUCT &data);

  HWND m_bridge = nullptr;
  HWND m_hCaller = nullptr;
  DWORD m_callerProcess = 0;
  bool m_withoutAccountDatabase = false;
};
