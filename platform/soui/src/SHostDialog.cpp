#include "soui/SHostDialog.h"

#include "soui/SMessageLoop.h"

namespace SOUI {
namespace {

std::function<void(SHostDialog *)> &ModalHook() {
  static std::function<void(SHostDialog *)> hook;
  return hook;
}

// The first window below `root`, in tree order, with id `id` that the user
// could click: shown and enabled. Null when there is none.
SWindow *ClickableWithId(SWindow *root, int id) {
  for (SWindow *c = root->GetWindow(GSW_FIRSTCHILD); c != nullptr; c = c->GetWindow(GSW_NEXTSIBLING)) {
    if (!c->IsVisible(FALSE) || c->IsDisabled(FALSE)) continue;
    if (c->GetID() == id) return c;
    if (SWindow *found = ClickableWithId(c, id)) return found;
  }
  return nullptr;
}

}  // namespace

SHostDialog::SHostDialog(LPCWSTR pszXmlName) : SHostWnd(pszXmlName) {}

SHostDialog::~SHostDialog() = default;

void SHostDialog::SetModalHook(std::function<void(SHostDialog *)> hook) { ModalHook() = std::move(hook); }

INT_PTR SHostDialog::DoModal(HWND hParent) {
  if (m_bRunning) return -1;
  if (GetHwnd() == nullptr) {
    if (Create(hParent) == nullptr) return -1;
    SendMessage(WM_INITDIALOG, reinterpret_cast<WPARAM>(GetHwnd()), 0);
    if (GetHwnd() == nullptr) return m_nRetCode;  // ended or destroyed while initialising
  }
  // Over the window it runs for, also when the dialog was created earlier
  // (wherever that left it).
  if (CentresOnOwner()) CenterWindow(hParent);
  SHostWnd *owner = FromHwnd(hParent != nullptr ? hParent : GetOwnerHwnd());
  if (owner != nullptr) owner->BeginModalOver();
  m_bRunning = true;
  if (!m_bEnded) {
    ShowWindow(SW_SHOW);
    if (ModalHook()) ModalHook()(this);
    const HWND hwnd = GetHwnd();
    const bool ended = SMessageLoop::PumpUntil([&] { return m_bEnded || !::IsWindow(hwnd); }, 0xFFFFFFFFu);
    if (!ended) m_nRetCode = IDCANCEL;  // WM_QUIT: left for the outer loop
  }
  m_bRunning = false;
  m_bEnded = false;
  if (owner != nullptr && FromHwnd(hParent != nullptr ? hParent : GetOwnerHwnd()) == owner) owner->EndModalOver();
  ShowWindow(SW_HIDE);
  DestroyWindow();
  return m_nRetCode;
}

void SHostDialog::EndDialog(INT_PTR nResult) {
  m_nRetCode = nResult;
  m_bEnded = true;
  if (m_bRunning) ShowWindow(SW_HIDE);
}

void SHostDialog::OnDefaultEvent(EventArgs &evt) {
  if (evt.GetID() != EVT_CMD) return;
  if (evt.idFrom == IDOK) OnOK();
  else if (evt.idFrom == IDCANCEL) OnCancel();
}

void SHostDialog::DefaultClose() { EndDialog(IDCANCEL); }

void SHostDialog::OnDialogKey(UINT nChar) {
  if (nChar == VK_RETURN) {
    if (SWindow *ok = ClickableWithId(this, IDOK)) ok->FireCommand();
  } else if (nChar == VK_ESCAPE) {
    if (SWindow *cancel = ClickableWithId(this, IDCANCEL)) cancel->FireCommand();
    else SendMessage(WM_CLOSE);
  } else {
    SHostWnd::OnDialogKey(nChar);
  }
}

}  // namespace SOUI
