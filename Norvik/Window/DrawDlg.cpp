/*
 * Keeps the checked drawing tool and the attributes for new drawings. Widget events update both as
 * they arrive, so the getters answer from members without reading the controls.
 */
#include "Window/DrawDlg.h"

#include "Window/ColorPick.h"
#include "controls/LineBox.h"

namespace {

// The ids the palette takes tool buttons from: the drawing type codes, with
// room for more tools.
constexpr int kFirstToolId = 10001;
constexpr int kLastToolId = 100100;

}  // namespace

CDrawDlg *CDrawDlg::GetInstance() {
  static CDrawDlg *palette = new CDrawDlg;
  return palette;
}

CDrawDlg::CDrawDlg() : SHostWnd(L"LAYOUT:XML_DRAWWND") {
  m_attributes.m_selectColor = 0xff901eff;
  m_attributes.m_color = 0xffc9d1d5;
  m_attributes.m_size = 2;
  m_attributes.m_style = 3;  // dash-dot, the entry ld_style starts on
}

int CDrawDlg::GetCurrentTool() const {
  return m_tool.Get() != nullptr ? m_tool.Get()->GetID() : 0;
}

// The buttons go with the window, so the tool is forgotten first. SetMsgHandled(FALSE) lets
// WM_DESTROY travel on to SHostWnd through the message map's chain.
void CDrawDlg::OnDestroy() {
  m_tool.Forget();
  SetMsgHandled(FALSE);
}

// The event map sends state changes here without a name filter, so those from ids outside 10001 to
// 100100 are bubbled up for other handlers.
void CDrawDlg::OnToolStateChanged(SOUI::EventArgs *pEvt) {
  if (pEvt->idFrom < kFirstToolId || pEvt->idFrom > kLastToolId) {
    pEvt->bubbleUp = true;
    return;
  }
  m_tool.OnStateChanged(pEvt);
}

void CDrawDlg::OnColor() {
  m_attributes.m_color = PickOpaqueColor(GetHwnd(), m_attributes.m_color, m_customColors);
  ShowSwatchColor(FindChildByName(L"wd_color"), m_attributes.m_color);
}

void CDrawDlg::OnSizeChanged(SOUI::EventArgs *pEvt) {
  m_attributes.m_size = SOUI::sobj_cast<SLineBox>(pEvt->sender)->GetLineSize();
}

void CDrawDlg::OnStyleChanged(SOUI::EventArgs *pEvt) {
  m_attributes.m_style = SOUI::sobj_cast<SLineBox>(pEvt->sender)->GetLineStyle();
}
