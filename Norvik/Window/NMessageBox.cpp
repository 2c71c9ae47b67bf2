/*
 * Runs a modal box whose texts and icon are filled in once its layout exists. The constructor only
 * stores copies; OnInitDialog then passes them to controls found by name, skipping those the
 * layout lacks. ShowMessageBox keeps the box on its stack while DoModal runs.
 */
#include "Window/NMessageBox.h"

#include "soui/controls/SIconWnd.h"

namespace {

// A std::wstring must not be built from a null pointer, so null is replaced before the members are
// initialised.
const wchar_t *OrEmpty(const wchar_t *text) { return text != nullptr ? text : L""; }

}  // namespace

CNMessageBox::CNMessageBox(const wchar_t *caption, const wchar_t *text, int style)
    : CConfirmDialog(L"LAYOUT:XML_MESSAGEBOX"), m_caption(OrEmpty(caption)), m_text(OrEmpty(text)), m_style(style) {}

BOOL CNMessageBox::OnInitDialog(HWND, LPARAM) {
  SetCaption();
  SetText();
  SetIconByStyle();
  return TRUE;
}

void CNMessageBox::SetCaption() {
  if (SOUI::SWindow *caption = FindChildByName(L"txt_caption")) caption->SetWindowText(m_caption.c_str());
}

void CNMessageBox::SetText() {
  if (SOUI::SWindow *message = FindChildByName(L"txt_msg")) message->SetWindowText(m_text.c_str());
}

void CNMessageBox::SetIconByStyle() {
  auto *icon = FindChildByName2<SOUI::SIconWnd>(L"msgicon");
  if (icon == nullptr) return;
  LPCWSTR systemIcon = nullptr;
  // MB_YESNO | MB_ICONWARNING is 0x34; the mask leaves 0x30, so the button bits do not affect the
  // choice.
  switch (m_style & 0xF0) {
    case MB_ICONERROR: systemIcon = IDI_ERROR; break;
    case MB_ICONQUESTION: systemIcon = IDI_QUESTION; break;
    case MB_ICONWARNING: systemIcon = IDI_WARNING; break;
    case MB_ICONINFORMATION: systemIcon = IDI_INFORMATION; break;
  }
  if (systemIcon == nullptr) {
    icon->SetVisible(FALSE, TRUE);
    return;
  }
  icon->SetIcon(LoadIconW(nullptr, systemIcon));
}

int ShowMessageBox(HWND parent, const wchar_t *caption, const wchar_t *text, int style) {
  CNMessageBox box(caption, text, style);
  return static_cast<int>(box.DoModal(parent));
}
