#include "soui/SToolTipWnd.h"

#include "HostBackend.h"

#include <algorithm>

namespace SOUI {
namespace {

// A thin grey frame around a pale yellow page, as system tips look.
constexpr wchar_t kTipLayout[] =
    L"<SOUI toolWindow=\"1\" colorBkgnd=\"#767676\">"
    L"<window name=\"tiptext\" pos=\"1,1,-1,-1\" colorBkgnd=\"#FFFFE1\" colorText=\"#000000\""
    L" padding=\"4,2,4,2\" textMode=\"0\"/>"
    L"</SOUI>";

// How far below the pointer's hot spot the tip starts: a cursor's height.
constexpr int kBelowCursor = 20;

}  // namespace

SToolTipWnd::SToolTipWnd() { m_strLayoutXml = kTipLayout; }

void SToolTipWnd::ShowTip(HWND hOwner, const SStringW &text, POINT ptCursor) {
  if (GetHwnd() == nullptr && CreateEx(hOwner, 0, 0, 0, 0, 1, 1) == nullptr) return;
  m_strTip = text;
  SWindow *label = FindChildByName(L"tiptext");
  label->SetWindowText(text);
  const SIZE sz = label->MeasureText(text);
  const int w = sz.cx + 4 * 2 + 2, h = sz.cy + 2 * 2 + 2;
  const CRect work = CurrentScreen().WorkArea();
  int x = std::max<int>(work.left, std::min<int>(ptCursor.x, work.right - w));
  int y = ptCursor.y + kBelowCursor;
  if (y + h > work.bottom) y = ptCursor.y - h;
  MoveWindow(x, y, w, h, FALSE);
  ShowWindow(SW_SHOWNOACTIVATE);
}

void SToolTipWnd::HideTip() {
  if (GetHwnd() != nullptr && IsWindowVisible()) ShowWindow(SW_HIDE);
}

}  // namespace SOUI
