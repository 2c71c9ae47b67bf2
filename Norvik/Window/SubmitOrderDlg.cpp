/*
 * Shows an order for confirmation. The caption and content are copied at construction because
 * OnInitDialog needs them later, when DoModal has made the window.
 */
#include "Window/SubmitOrderDlg.h"

CSubmitOrderDlg::CSubmitOrderDlg(const wchar_t *caption, const wchar_t *content)
    : CConfirmDialog(L"LAYOUT:XML_SUBORDERWND"),
      m_caption(caption != nullptr ? caption : L""),
      m_content(content != nullptr ? content : L"") {}

BOOL CSubmitOrderDlg::OnInitDialog(HWND, LPARAM) {
  if (SOUI::SWindow *caption = FindChildByName(L"txt_caption")) caption->SetWindowText(m_caption.c_str());
  // Empty content leaves "lay_order" as the layout defines it.
  if (SOUI::SWindow *order = FindChildByName(L"lay_order"); order != nullptr && !m_content.empty())
    order->CreateChildren(m_content.c_str());
  return TRUE;
}

int ShowSubmitOrderDlg(HWND parent, const wchar_t *caption, const wchar_t *content) {
  CSubmitOrderDlg dialog(caption, content);
  return static_cast<int>(dialog.DoModal(parent));
}
