#include "soui/SMessageBox.h"

#include "HostBackend.h"
#include "render/Utf8.h"
#include "soui/SApplication.h"
#include "soui/SHostDialog.h"

#include <cstdio>
#include <string>
#include <vector>

namespace SOUI {
namespace {

std::function<int(HWND, const SStringW &, const SStringW &, UINT)> &Hook() {
  static std::function<int(HWND, const SStringW &, const SStringW &, UINT)> hook;
  return hook;
}

struct Button {
  int id;
  const wchar_t *text;
};

std::vector<Button> ButtonsOf(UINT uType) {
  switch (uType & MB_TYPEMASK) {
    case MB_OKCANCEL: return {{IDOK, L"ok"}, {IDCANCEL, L"cancel"}};
    case MB_ABORTRETRYIGNORE: return {{IDABORT, L"abort"}, {IDRETRY, L"retry"}, {IDIGNORE, L"ignore"}};
    case MB_YESNOCANCEL: return {{IDYES, L"yes"}, {IDNO, L"no"}, {IDCANCEL, L"cancel"}};
    case MB_YESNO: return {{IDYES, L"yes"}, {IDNO, L"no"}};
    case MB_RETRYCANCEL: return {{IDRETRY, L"retry"}, {IDCANCEL, L"cancel"}};
    default: return {{IDOK, L"ok"}};
  }
}

class SMessageBoxDlg : public SHostDialog {
 public:
  SMessageBoxDlg(const SStringW &text, const SStringW &caption, UINT uType)
      : m_text(text), m_caption(caption), m_type(uType) {
    m_strLayoutXml = SApplication::getSingleton().GetMsgBoxLayout();
  }

  BEGIN_MSG_MAP_EX(SMessageBoxDlg)
    MSG_WM_INITDIALOG(OnInitDialog)
    CHAIN_MSG_MAP(SHostDialog)
  END_MSG_MAP()

 protected:
  BOOL OnInitDialog(HWND, LPARAM) {
    SetWindowText(m_caption);
    if (SWindow *text = FindChildByName(L"msgtext")) text->SetWindowText(m_text);
    SWindow *row = FindChildByName(L"btnswitch");
    if (row == nullptr) row = this;
    const std::vector<Button> buttons = ButtonsOf(m_type);
    SApplication &app = SApplication::getSingleton();
    // Buttons 80 x 28, right-aligned, 10 apart.
    for (size_t i = 0; i < buttons.size(); ++i) {
      const int fromRight = 16 + static_cast<int>(buttons.size() - 1 - i) * 90;
      SWindow *btn = new SWindow();
      row->InsertChild(btn);
      btn->SetAttribute(L"id", SStringW(std::to_wstring(buttons[i].id)), TRUE);
      btn->SetAttribute(L"name", SStringW(L"msgbtn_") + buttons[i].text, TRUE);
      btn->SetAttribute(L"pos", SStringW(L"-" + std::to_wstring(fromRight + 80) + L",10,@80,@28"), TRUE);
      btn->SetAttribute(L"skin", L"_skin.sys.btn.normal", TRUE);
      btn->SetAttribute(L"colorBkgnd", L"#2C323D", TRUE);
      btn->SetAttribute(L"colorText", L"#FFFFFF", TRUE);
      btn->SetAttribute(L"textMode", L"0x25", TRUE);
      btn->SetAttribute(L"focusable", L"1", TRUE);
      btn->SetWindowText(app.tr(buttons[i].text, L"messagebox"));
    }
    return TRUE;
  }
  void OnDefaultEvent(EventArgs &evt) override {
    if (evt.GetID() == EVT_CMD && evt.idFrom >= IDOK && evt.idFrom <= IDNO) EndDialog(evt.idFrom);
  }
  // As in the platform's message box, Enter takes the first button, the
  // default one, whichever it is (是 in a yes/no box).
  void OnDialogKey(UINT nChar) override {
    if (nChar != VK_RETURN) return SHostDialog::OnDialogKey(nChar);
    if (SWindow *first = FindChildByID(ButtonsOf(m_type).front().id)) first->FireCommand();
  }

 private:
  SStringW m_text, m_caption;
  UINT m_type;
};

// A box nobody can see: its text on standard error and its first button as
// the answer.
int AnswerOnStandardError(const SStringW &text, const SStringW &caption, UINT uType) {
  std::fprintf(stderr, "%s: %s\n", WideToUtf8(caption).c_str(), WideToUtf8(text).c_str());
  std::fflush(stderr);
  return ButtonsOf(uType).front().id;
}

// The kit dialog; when its window cannot be made on the display (DoModal
// answers -1), the box goes to standard error.
int ShowDialog(HWND hWnd, const SStringW &text, const SStringW &caption, UINT uType) {
  SMessageBoxDlg dlg(text, caption, uType);
  const INT_PTR answer = dlg.DoModal(hWnd);
  return answer == -1 ? AnswerOnStandardError(text, caption, uType) : static_cast<int>(answer);
}

// A message box before the application object exists (start-up's first
// failure): a kit dialog over an application made for it alone when there is
// a display, else on standard error.
int MessageBoxWithoutApplication(HWND hWnd, const SStringW &text, const SStringW &caption, UINT uType) {
  if (SHostWnd::GetDefaultBackend() == kHostX11 && CreateX11Screen() != nullptr) {
    SApplication app;
    return ShowDialog(hWnd, text, caption, uType);
  }
  return AnswerOnStandardError(text, caption, uType);
}

}  // namespace

void SetMessageBoxHook(std::function<int(HWND, const SStringW &, const SStringW &, UINT)> hook) {
  Hook() = std::move(hook);
}

int SMessageBox(HWND hWnd, LPCWSTR lpText, LPCWSTR lpCaption, UINT uType) {
  const SStringW text(lpText), caption(lpCaption ? lpCaption : L"Error");
  if (Hook()) {
    const int answer = Hook()(hWnd, text, caption, uType);
    if (answer != 0) return answer;
  }
  if (SApplication::getSingletonPtr() == nullptr) return MessageBoxWithoutApplication(hWnd, text, caption, uType);
  return ShowDialog(hWnd, text, caption, uType);
}

}  // namespace SOUI

int MessageBoxW(HWND hWnd, LPCWSTR lpText, LPCWSTR lpCaption, UINT uType) {
  return SOUI::SMessageBox(hWnd, lpText, lpCaption, uType);
}
