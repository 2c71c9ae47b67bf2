/*
 * Shows a control's drop-down content in a top-level window of its own and closes it when the user
 * turns elsewhere. Create makes the window once and later only moves it, installs the message
 * filter, lets the owner fill it in OnCreateDropDown and shows it without activating it. Outside
 * presses, deactivation, Escape and WM_CLOSE all lead to EndDropDown, where m_bOpen makes sure one
 * opening is ended once. The window is then hidden, not destroyed, so its content is there for the
 * next opening.
 */
#include "soui/controls/SDropDownWnd.h"

#include "Utf8Text.h"
#include "soui/SScreen.h"

#include <algorithm>
#include <string>

namespace SOUI {

SDropDownWnd::SDropDownWnd(ISDropDownOwner *pOwner) : m_pOwner(pOwner) {}

SDropDownWnd::~SDropDownWnd() {
  // The filter goes first, so the message loop keeps no pointer to an object that is gone.
  SMessageLoop::RemoveMessageFilter(this);
  DestroyWindow();
}

BOOL SDropDownWnd::Create(const CRect &rcScreen, pugi::xml_node xmlStyle) {
  m_hOwnerHost = m_pOwner->GetDropDownOwner()->GetHostHwnd();
  if (m_hOwnerHost == nullptr) return FALSE;
  // The style counts only when the window is first made; later calls ignore xmlStyle.
  if (GetHwnd() == nullptr) {
    // The style element's attributes go to the root, over a white page.
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("SOUI");
    root.append_attribute("toolWindow") = "1";
    root.append_attribute("colorBkgnd") = "#FFFFFF";
    for (pugi::xml_attribute a : xmlStyle.attributes()) {
      // A style attribute replaces a default of the same name, so the style can change the white
      // page.
      pugi::xml_attribute own = root.attribute(a.name());
      (own ? own : root.append_attribute(a.name())) = a.value();
    }
    struct Writer : pugi::xml_writer {
      std::string text;
      void write(const void *data, size_t size) override { text.append(static_cast<const char *>(data), size); }
    } writer;
    doc.save(writer, "", pugi::format_raw);
    m_strLayoutXml = Utf8ToWide(writer.text.c_str());
    if (CreateEx(m_hOwnerHost, 0, 0, rcScreen.left, rcScreen.top, rcScreen.Width(), rcScreen.Height()) == nullptr)
      return FALSE;
  } else {
    MoveWindow(rcScreen.left, rcScreen.top, rcScreen.Width(), rcScreen.Height(), FALSE);
  }
  m_bOpen = true;
  m_uExitCode = IDCANCEL;
  SMessageLoop::AddMessageFilter(this);
  // The owner fills the window before it is shown, so the content is there for the first paint.
  m_pOwner->OnCreateDropDown(this);
  ShowWindow(SW_SHOWNOACTIVATE);
  UpdateWindow();
  return TRUE;
}

// Opens below the owner, and above it only when the bottom doesn't fit and there is more room
// above. With a work area from 0 to 1040, an owner from 1000 to 1024 and a height of 176, the
// bottom would be 1200; 1000 pixels above beat 16 below, so the top moves to 824.
CRect SDropDownWnd::PlaceUnder(SWindow *pOwner, int width, int height) {
  SHostWnd *host = SHostWnd::FromHwnd(pOwner->GetHostHwnd());
  if (host == nullptr) return CRect();
  const CRect rcHost = host->GetWindowRect();
  const CRect rc = pOwner->GetWindowRect();
  height = std::max(1, height);
  CRect rcPopup(rcHost.left + rc.left, rcHost.top + rc.bottom, rcHost.left + rc.left + width,
                rcHost.top + rc.bottom + height);
  RECT work{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  const int ownerTop = rcHost.top + rc.top;
  if (rcPopup.bottom > work.bottom && ownerTop - work.top > work.bottom - rcPopup.top)
    rcPopup.MoveToY(ownerTop - height);
  return rcPopup;
}

void SDropDownWnd::InsertContent(SWindow *pContent) {
  InsertChild(pContent);
  const CRect rc = GetWindowRect();
  const CRect rcContent(0, 0, rc.Width(), rc.Height());
  pContent->Move(&rcContent);
}

void SDropDownWnd::EndDropDown(UINT uCode) {
  if (!m_bOpen) return;
  // Cleared before the owner is called, so a further EndDropDown from its handler returns at once.
  m_bOpen = false;
  m_uExitCode = uCode;
  SMessageLoop::RemoveMessageFilter(this);
  m_pOwner->OnDestroyDropDown(this);
  ShowWindow(SW_HIDE);
}

BOOL SDropDownWnd::PreTranslateMessage(MSG *pMsg) {
  const UINT msg = pMsg->message;
  const bool press =
      msg == WM_LBUTTONDOWN || msg == WM_LBUTTONDBLCLK || msg == WM_RBUTTONDOWN || msg == WM_MBUTTONDOWN;
  if (press && pMsg->hwnd != GetHwnd()) {
    EndDropDown(IDCANCEL);
    // The press that closes the drop-down is swallowed, so a click on the owner's button doesn't
    // open it again.
    return TRUE;
  }
  // Activation passing from the owner's host to this very window does not count as leaving.
  const bool deactivated = (msg == WM_ACTIVATE && LOWORD(pMsg->wParam) == WA_INACTIVE &&
                            pMsg->hwnd == m_hOwnerHost && reinterpret_cast<HWND>(pMsg->lParam) != GetHwnd()) ||
                           (msg == WM_ACTIVATEAPP && pMsg->wParam == FALSE);
  if (deactivated) EndDropDown(IDCANCEL);
  return FALSE;
}

BOOL SDropDownWnd::ProcessWindowMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT &lResult,
                                        DWORD dwMsgMapID) {
  // The window closed by the X server or by code closes the drop-down.
  if (uMsg == WM_CLOSE) {
    EndDropDown(IDCANCEL);
    return TRUE;
  }
  if (uMsg == WM_KEYDOWN && wParam == VK_ESCAPE) {
    EndDropDown(IDCANCEL);
    return TRUE;
  }
  return SHostWnd::ProcessWindowMessage(hWnd, uMsg, wParam, lParam, lResult, dwMsgMapID);
}

}  // namespace SOUI
