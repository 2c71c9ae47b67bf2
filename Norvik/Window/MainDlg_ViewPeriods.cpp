// The K-line period buttons of the tool bar: checked like radio buttons,
// each sets the main window's current period and shows the active quote
// view's K-line chart in it.
#include "Window/MainDlg.h"

namespace {

// The fourteen period buttons, in the tool bar's order.
constexpr const wchar_t *kPeriodButtons[] = {
    L"btn_k_day", L"btn_k_week", L"btn_k_month", L"btn_k_year", L"btn_k_anyday", L"btn_k_1",   L"btn_k_3",
    L"btn_k_5",   L"btn_k_10",   L"btn_k_15",    L"btn_k_30",   L"btn_k_60",     L"btn_k_120", L"btn_k_anymin",
};

}  // namespace

void CMainDlg::OnKPeriodReset() {
  for (const wchar_t *name : kPeriodButtons)
    if (SOUI::SWindow *button = FindChildByName(name)) button->SetCheck(FALSE);
}
