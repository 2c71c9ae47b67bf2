#include "Window/ContOperate/ChangePwdDlg.h"

#include "Utils/Configuration.h"
#include "Utils/HttpEntity.h"
#include "Utils/HttpRequestId.h"
#include "Utils/HttpResult.h"
#include "Utils/SavedLogin.h"
#include "Utils/UserInfo.h"
#include "Window/ContOperate/ChangeReply.h"

#include <memory>

namespace {

// A request parameter keeps at most this many characters; a longer password
// would be set cut, unlike the one typed, so it is refused instead.
constexpr size_t kMaxPasswordLength = CTemplateHttpEntity::kParamCapacity - 1;

std::wstring TrimBlanks(const std::wstring &text) {
  const size_t first = text.find_first_not_of(L' ');
  if (first == std::wstring::npos) return {};
  return text.substr(first, text.find_last_not_of(L' ') - first + 1);
}

}  // namespace

CChangePwdDlg::CChangePwdDlg() : SOUI::SHostDialog(L"LAYOUT:XML_CHGPWD") {}

CChangePwdDlg::~CChangePwdDlg() {
  // The host's own destructor would skip this class's WM_DESTROY handling,
  // leaving the replies queued for the window behind.
  if (GetHwnd() != nullptr) DestroyWindow();
}

BOOL CChangePwdDlg::OnInitDialog(HWND, LPARAM) {
  const CUserInfo *user = CUserInfo::GetInstance();
  if (user->GetLoginState() != 0) {
    if (SOUI::SWindow *account = FindChildByName(L"txt_account")) account->SetWindowText(user->GetAccount());
  }
  return TRUE;
}

LRESULT CChangePwdDlg::OnHttpResponse(UINT, WPARAM wParam, LPARAM lParam) {
  std::unique_ptr<HttpResult> reply(reinterpret_cast<HttpResult *>(lParam));
  if (reply && static_cast<int>(wParam) == UserPassUpdate) OnChangeReply(reply->Body);
  return 0;
}

void CChangePwdDlg::OnTimer(UINT_PTR id) {
  if (id != kSuccessTimerId) {
    SetMsgHandled(FALSE);
    return;
  }
  KillTimer(kSuccessTimerId);
  EndDialog(IDOK);
}

void CChangePwdDlg::OnDestroy() {
  // DestroyWindow drops what is still queued for the window; the replies
  // among it own memory.
  DiscardQueuedHttpReplies(GetHwnd());
  SetMsgHandled(FALSE);
}

void CChangePwdDlg::OnBtnClose() { DefaultClose(); }

void CChangePwdDlg::DefaultClose() {
  // Once the change is accepted the result is 1, whatever closes the dialog
  // in the wait before it: the caller must restart with the new password.
  EndDialog(m_changed ? IDOK : IDCANCEL);
}

void CChangePwdDlg::OnBtnSure() {
  const CUserInfo *user = CUserInfo::GetInstance();
  if (user->GetLoginState() == 0 || m_changed) return;
  if (TextOf(L"edt_oldpasswd") != user->GetPassword()) {
    ShowError(L"输入的原始密码错误");
    return;
  }
  const std::wstring newPassword = TrimBlanks(TextOf(L"edt_newpasswd"));
  if (newPassword.empty()) {
    ShowError(L"输入的新密码不能为空");
    return;
  }
  const std::wstring confirmation = TrimBlanks(TextOf(L"edt_repasswd"));
  if (confirmation.empty()) {
    ShowError(L"输入的确认密码不能为空");
    return;
  }
  if (newPassword != confirmation) {
    ShowError(L"新密码和确认密码不一致");
    return;
  }
  if (newPassword.size() > kMaxPasswordLength) {
    ShowError(L"新密码不能超过63个字符");
    return;
  }

  auto *entity = new CTemplateHttpEntity();
  entity->SetToken(user->GetToken());
  entity->SetParam1(user->GetAccount());
  entity->SetParam2(user->GetPassword());
  entity->SetParam3(newPassword.c_str());
  entity->SetParam4(confirmation.c_str());
  PostHttpRequest(UserPassUpdate, GetHwnd(), entity);
  m_newPassword = newPassword;
  ShowError(L"");
  EnableSure(false);
}

void CChangePwdDlg::ShowError(const wchar_t *text) {
  if (SOUI::SWindow *error = FindChildByName(L"txt_error")) error->SetWindowText(text);
}

void CChangePwdDlg::OnChangeReply(const char *body) {
  const ChangeReply reply = ReadChangeReply(body);
  switch (reply.kind) {
    case ChangeReplyKind::kNoReply:
      EnableSure(true);
      ShowError(L"请求超时，请检查网络是否正常");
      return;
    case ChangeReplyKind::kRefused:
      EnableSure(true);
      ShowError(reply.message.c_str());
      return;
    case ChangeReplyKind::kAccepted:
      // The button stays disabled: the password it would send again is no
      // longer the account's.
      m_changed = true;
      KeepNewPassword();
      ShowError(L"修改成功，请重新登录");
      SetTimer(kSuccessTimerId, kSuccessWaitMs);
      return;
  }
}

void CChangePwdDlg::KeepNewPassword() {
  CUserInfo *user = CUserInfo::GetInstance();
  user->SetPassword(m_newPassword);
  // A remembered password must be the new one, or the first login after the
  // restart fails with the old one.
  const std::wstring folder = std::wstring(CConfiguration::GetInstance()->GetUserDir()) + user->GetAccount();
  CSavedLogin saved;
  if (ReadAccountFile(folder, saved) && saved.passwordState == SavedPasswordState::kRemembered)
    user->SaveAccountFile(true);
}

void CChangePwdDlg::EnableSure(bool enable) {
  if (SOUI::SWindow *sure = FindChildByName(L"btn_sure")) sure->EnableWindow(enable ? TRUE : FALSE, TRUE);
}

std::wstring CChangePwdDlg::TextOf(const wchar_t *name) const {
  SOUI::SWindow *control = FindChildByName(name);
  return control != nullptr ? control->GetWindowText().c_str() : L"";
}
