#include "soui/controls/SShellNotifyIcon.h"

namespace SOUI {

SShellNotifyIcon::SShellNotifyIcon() {
  m_bVisible = FALSE;
  m_bDisplay = FALSE;
  m_dwState |= WndState_Invisible;
}

BOOL SShellNotifyIcon::ShowNotify(LPCWSTR pszTip) {
  m_strTip = pszTip;
  return TRUE;
}

HRESULT SShellNotifyIcon::SetAttribute(const SStringW &name, const SStringW &value, BOOL bLoading) {
  if (name.CompareNoCase(L"tip") == 0) m_strTip = value;
  else if (name.CompareNoCase(L"ico") == 0) m_strIcon = value;
  else if (name.CompareNoCase(L"menu") == 0) m_strMenu = value;
  else if (name.CompareNoCase(L"show") == 0 || name.CompareNoCase(L"visible") == 0) return S_OK;
  else return SWindow::SetAttribute(name, value, bLoading);
  return S_OK;
}

}  // namespace SOUI
