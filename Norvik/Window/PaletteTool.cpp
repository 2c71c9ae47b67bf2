/*
 * Remembers which radio button of a palette was checked last.
 */
#include "Window/PaletteTool.h"

#include "soui/controls/SButtonCtrls.h"

void CPaletteTool::OnStateChanged(SOUI::EventArgs *pEvt) {
  auto *change = static_cast<SOUI::EventSwndStateChanged *>(pEvt);
  if ((change->dwNewState & SOUI::WndState_Check) == 0) return;
  auto *button = SOUI::sobj_cast<SOUI::SRadioBox2>(pEvt->sender);
  if (button != nullptr) m_tool = button;
}

void CPaletteTool::Clear() {
  SOUI::SWindow *tool = m_tool;
  // Emptied before SetCheck, so that an event raised by the unchecking already finds no tool.
  m_tool = nullptr;
  if (tool != nullptr) tool->SetCheck(FALSE);
}
