/*
 * Keeps the order results in a list and shows one of them at a time. While the setting is on, a
 * new tip replaces whatever page the user was looking at. The page number in txt_currentpage is
 * the only record of the position: the paging buttons read it back from the control, move it by
 * one and let GoToPage find the tip.
 */
#include "Window/ContOperate/OrderTipsDlg.h"

#include "Utils/UserConfig.h"

#include <soui/SScreen.h>

#include <cwchar>
#include <iterator>
#include <string>

COrderTipsDlg *COrderTipsDlg::GetInstance() {
  static COrderTipsDlg *instance = new COrderTipsDlg();
  return instance;
}

COrderTipsDlg::COrderTipsDlg() : SOUI::SHostWnd(L"LAYOUT:XML_TIPSWND") {}

void COrderTipsDlg::AddTip(const COrderTip &tip) {
  m_tips.push_front(tip);
  // The tip is already stored, so one that arrives while the setting is off can still be paged to
  // later.
  if (!CUserConfig::GetInstance()->GetOrderTip()) return;
  ShowLatest();
  if (!m_initialised || IsWindowVisible()) return;
  RECT work{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  const SOUI::CRect rc = GetWindowRect();
  MoveWindow(work.right - rc.Width(), work.bottom - rc.Height(), rc.Width(), rc.Height(), TRUE);
  ShowWindow(SW_SHOWNORMAL);
}

void COrderTipsDlg::Hide() { ShowWindow(SW_HIDE); }

BOOL COrderTipsDlg::OnInitDialog(HWND, LPARAM) {
  m_initialised = true;
  return FALSE;
}

void COrderTipsDlg::OnNewer() { GoToPage(ShownPage() + 1); }

void COrderTipsDlg::OnOlder() { GoToPage(ShownPage() - 1); }

void COrderTipsDlg::ShowLatest() { ShowTip(m_tips.front(), static_cast<int>(m_tips.size())); }

void COrderTipsDlg::ShowTip(const COrderTip &tip, int page) {
  if (SOUI::SWindow *icon = FindChildByName(L"img_icon"))
    icon->SetAttribute(L"skin", tip.success != 0 ? L"png_success" : L"png_warning");
  SetText(L"txt_title", tip.title.c_str());
  SetText(L"txt_error", tip.errorReason.empty() ? L"" : (L"失败原因:" + tip.errorReason).c_str());
  SetText(L"txt_time", tip.time.c_str());
  SetText(L"txt_qty", tip.quantity.c_str());
  SetText(L"txt_contractno", tip.contract.c_str());
  SetText(L"txt_price", tip.price.c_str());
  SetText(L"txt_currentpage", std::to_wstring(page).c_str());
  SetText(L"txt_tottalpage", std::to_wstring(m_tips.size()).c_str());
}

void COrderTipsDlg::GoToPage(int page) {
  const int count = static_cast<int>(m_tips.size());
  if (page < 1 || page > count) return;
  // The list runs newest first but pages count from the oldest: with 5 tips, page 5 is offset 0
  // and page 1 is offset 4.
  ShowTip(*std::next(m_tips.begin(), count - page), page);
}

int COrderTipsDlg::ShownPage() const {
  SOUI::SWindow *page = FindChildByName(L"txt_currentpage");
  // A missing control or a text without a number gives 0; OnOlder then asks for page -1, which
  // GoToPage ignores.
  return page != nullptr ? std::wcstol(page->GetWindowText().c_str(), nullptr, 10) : 0;
}

void COrderTipsDlg::SetText(const wchar_t *name, const wchar_t *text) {
  if (SOUI::SWindow *control = FindChildByName(name)) control->SetWindowText(text);
}
