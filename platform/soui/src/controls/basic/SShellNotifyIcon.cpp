/*
 * Stores the tip text and reports success; the window itself starts out invisible.
 */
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

}  // namespace SOUI
