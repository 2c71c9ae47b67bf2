// The program's message box, drawn in the program's style: a caption, a
// message and an icon chosen by the Win32 message-box style, with the
// buttons "确认" (1) and "取消" (2); the close button also gives 2. Only the
// icon bits (0xF0) of the style count: 0x10 error, 0x20 question,
// 0x30 warning, 0x40 information, anything else no icon, the message then
// taking the icon's room. Both buttons always show.
//
// UI thread only.
#pragma once

#include "Window/ConfirmDialog.h"

#include <string>

class CNMessageBox : public CConfirmDialog {
 public:
  // Keeps copies of both texts: the caller's may go before the box closes.
  CNMessageBox(const wchar_t *caption, const wchar_t *text, int style);

  // What the box was made with, for whoever answers it in place of a person.
  const std::wstring &GetCaption() const { return m_caption; }
  const std::wstring &GetText() const { return m_text; }
  int GetStyle() const { return m_style; }

 protected:
  BOOL OnInitDialog(HWND, LPARAM) override;

 private:
  void SetCaption();
  void SetText();
  void SetIconByStyle();

  std::wstring m_caption;
  std::wstring m_text;
  int m_style;
};

// Runs a CNMessageBox over `parent` and returns its result: 1 for "确认",
// 2 for "取消" or the close button. Null texts count as empty.
int ShowMessageBox(HWND parent, const wchar_t *caption, const wchar_t *text, int style);
