// The order confirmation: a caption and the order's details, which the
// caller gives as layout XML of child elements (label and value texts, one
// pair a line) and the dialog builds into "lay_order". "下单" gives 1,
// "取消" and the close button 2.
//
// Content that is not well-formed XML builds nothing; the dialog still
// answers. Callers escape the values they put into the XML.
// UI thread only.
#pragma once

#include "Window/ConfirmDialog.h"

#include <string>

class CSubmitOrderDlg : public CConfirmDialog {
 public:
  CSubmitOrderDlg(const wchar_t *caption, const wchar_t *content);

 protected:
  BOOL OnInitDialog(HWND, LPARAM) override;

 private:
  std::wstring m_caption;
  std::wstring m_content;
};

// Runs a CSubmitOrderDlg over `parent`; 1 when the user pressed "下单".
int ShowSubmitOrderDlg(HWND parent, const wchar_t *caption, const wchar_t *content);
