// CDrawOrderDlg: the draw-order palette ("画线下单"), a hidden tool window
// of the main window for the whole run. It holds what the next click on a
// K-line chart places as a draw order: the order button checked (buy,
// sell, close; reverse exists but is hidden), the quantity and, in the
// advanced layout (100 pixels taller), the price method.
//
// The main window makes the single object's window (Create with itself as
// owner, then WM_INITDIALOG) and shows and hides it; the state lives on
// while it is hidden. UI thread only.
#pragma once

#include "Window/PaletteTool.h"
#include "soui/EventMap.h"
#include "soui/SHostWnd.h"
#include "soui/SMsgMap.h"

class CDrawOrderDlg : public SOUI::SHostWnd {
 public:
  // The single palette, made on first use (its window is not); it lives
  // until the program ends.
  static CDrawOrderDlg *GetInstance();

  // By the checked button: 1 buy, 2 sell, 3 close ("ping"), 4 reverse
  // ("fan"); 0 when none is checked.
  int GetOrderType() const;
  // By cbv_price's selection: 1 line price, 2 counter price, 3 over price,
  // 4 market; 0 with none. The selection counts while the row is hidden.
  int GetMethod() const;
  // edt_qty's text as an integer, read as every board quantity is
  // (WideToInt: 0 when it is no number, a number out of range held at the
  // int's limits, never wrapped); the caller refuses what lies outside
  // the range of DrawOrderHands.h, the limits of edt_qty's spin.
  int GetQty() const;
  // Unchecks the order button and forgets it.
  void ClearTool() { m_tool.Clear(); }

 protected:
  BOOL OnInitDialog(HWND, LPARAM) { return TRUE; }
  void OnDestroy();
  void OnBtnClose() { ShowWindow(SW_HIDE); }
  void OnChangeMode();
  void OnToolStateChanged(SOUI::EventArgs *pEvt) { m_tool.OnStateChanged(pEvt); }

  EVENT_MAP_BEGIN()
    EVENT_NAME_COMMAND(L"btn_close", OnBtnClose)
    EVENT_NAME_COMMAND(L"btn_change", OnChangeMode)
    EVENT_NAME_HANDLER(L"buy", SOUI::EventSwndStateChanged::EventID, OnToolStateChanged)
    EVENT_NAME_HANDLER(L"sell", SOUI::EventSwndStateChanged::EventID, OnToolStateChanged)
    EVENT_NAME_HANDLER(L"ping", SOUI::EventSwndStateChanged::EventID, OnToolStateChanged)
    EVENT_NAME_HANDLER(L"fan", SOUI::EventSwndStateChanged::EventID, OnToolStateChanged)
  EVENT_MAP_END()

  BEGIN_MSG_MAP_EX(CDrawOrderDlg)
    MSG_WM_INITDIALOG(OnInitDialog)
    MSG_WM_DESTROY(OnDestroy)
    CHAIN_MSG_MAP(SOUI::SHostWnd)
  END_MSG_MAP()

 private:
  CDrawOrderDlg() : SHostWnd(L"LAYOUT:XML_DRAWORDERWND") {}

  CPaletteTool m_tool;
};
