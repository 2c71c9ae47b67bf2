// CDrawDlg: the drawing palette ("画线工具箱"), a hidden tool window of the
// main window for the whole run. It holds the tool that the next click on a
// K-line chart draws with (the checked button's id, a drawing type code)
// and the colour, width and style new drawings get; the chart overlay asks
// for them and clears the tool once it has used it.
//
// The main window makes the single object's window (Create with itself as
// owner, then WM_INITDIALOG) and shows and hides it; the state lives on
// while it is hidden. UI thread only.
#pragma once

#include "Utils/DBRecords.h"
#include "Window/PaletteTool.h"
#include "soui/EventMap.h"
#include "soui/SHostWnd.h"
#include "soui/SMsgMap.h"
#include "soui/controls/BasicEvents.h"

class CDrawDlg : public SOUI::SHostWnd {
 public:
  // The single palette, made on first use (its window is not); it lives
  // until the program ends.
  static CDrawDlg *GetInstance();

  // The checked tool's id, a drawing type code (10001 to 10018); 0 when
  // none is checked.
  int GetCurrentTool() const;
  // Unchecks the tool and forgets it.
  void ClearTool() { m_tool.Clear(); }
  // What a new drawing gets: select colour, colour, size and style are set,
  // every other field is zero.
  CDrawLineAttRecord GetAttributes() const { return m_attributes; }

 protected:
  BOOL OnInitDialog(HWND, LPARAM) { return TRUE; }
  void OnDestroy();
  void OnBtnClose() { ShowWindow(SW_HIDE); }
  void OnToolStateChanged(SOUI::EventArgs *pEvt);
  void OnColor();
  void OnSizeChanged(SOUI::EventArgs *pEvt);
  void OnStyleChanged(SOUI::EventArgs *pEvt);

  EVENT_MAP_BEGIN()
    EVENT_NAME_COMMAND(L"btn_close", OnBtnClose)
    EVENT_HANDLER(SOUI::EventSwndStateChanged::EventID, OnToolStateChanged)
    EVENT_NAME_COMMAND(L"wd_color", OnColor)
    EVENT_NAME_HANDLER(L"ld_size", SOUI::EventCBSelChange::EventID, OnSizeChanged)
    EVENT_NAME_HANDLER(L"ld_style", SOUI::EventCBSelChange::EventID, OnStyleChanged)
  EVENT_MAP_END()

  BEGIN_MSG_MAP_EX(CDrawDlg)
    MSG_WM_INITDIALOG(OnInitDialog)
    MSG_WM_DESTROY(OnDestroy)
    CHAIN_MSG_MAP(SOUI::SHostWnd)
  END_MSG_MAP()

 private:
  CDrawDlg();

  CPaletteTool m_tool;
  CDrawLineAttRecord m_attributes;
  // The colour dialog's custom colours, kept for the whole run.
  COLORREF m_customColors[16] = {};
};
