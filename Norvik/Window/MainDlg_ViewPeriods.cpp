// The K-line period commands: the tool bar's fourteen period buttons
// (checked like radio buttons), the period items of a quote view's chart
// menu, the hidden period radios and the indicator parameter dialog. Each
// sets the main window's current period (CurrentKlinePeriod, with its
// custom count CurrentPeriodCount) and shows a quote view's K-line chart in
// it.
#include "Window/MainDlg.h"

#include "Common/AppEvents.h"
#include "Window/AnyPeriodDlg.h"
#include "Window/IdxDlg.h"
#include "chart/ActiveQuoteView.h"
#include "chart/CurrentPeriod.h"
#include "chart/QuoteView.h"
#include "controls/KlViewWnd.h"

#include <cwchar>
#include <iterator>

namespace {

// A period's custom count: kept, or asked for with the N-day or N-minute
// dialog.
constexpr int kCountKept = -1;
constexpr int kCountAsked = -2;

struct PeriodButton {
  const wchar_t *name;
  int period;  // K-line period code
  int count;   // its custom count, or kCountKept / kCountAsked
};

// The fourteen period buttons, in the tool bar's order.
constexpr PeriodButton kPeriodButtons[] = {
    {L"btn_k_day", 6, kCountKept},
    {L"btn_k_week", 10, 1},
    {L"btn_k_month", 11, 1},
    {L"btn_k_year", 12, 1},
    {L"btn_k_anyday", 13, kCountAsked},
    {L"btn_k_1", 0, kCountKept},
    {L"btn_k_3", 7, kCountKept},
    {L"btn_k_5", 1, kCountKept},
    {L"btn_k_10", 2, kCountKept},
    {L"btn_k_15", 3, kCountKept},
    {L"btn_k_30", 4, kCountKept},
    {L"btn_k_60", 5, kCountKept},
    {L"btn_k_120", 8, 120},
    {L"btn_k_anymin", 9, kCountAsked},
};

// The hidden period radios with their periods, in the order the radio
// command tests them: the last checked one wins.
struct PeriodRadio {
  const wchar_t *name;
  int period;
};
constexpr PeriodRadio kPeriodRadios[] = {
    {L"rdo_kl_day", 6}, {L"rdo_kl_1", 0},  {L"rdo_kl_5", 1},  {L"rdo_kl_10", 2},
    {L"rdo_kl_15", 3},  {L"rdo_kl_30", 4}, {L"rdo_kl_60", 5},
};

// The radios a chart menu's period code checks, by code 0 to 6.
constexpr const wchar_t *kCycleRadios[] = {L"rdo_kl_1",  L"rdo_kl_5",  L"rdo_kl_10", L"rdo_kl_15",
                                           L"rdo_kl_30", L"rdo_kl_60", L"rdo_kl_day"};

constexpr int kAnyMinutes = 9;
constexpr int kAnyDays = 13;

// Runs the N-day (period 13) or N-minute dialog over `owner`; the number
// typed, or 0 when the dialog was cancelled or the number is 0.
int AskCustomCount(int period, HWND owner) {
  CAnyDayDlg days;
  CAnyMinuteDlg minutes;
  CAnyPeriodDlg &dialog = period == kAnyDays ? static_cast<CAnyPeriodDlg &>(days) : minutes;
  if (dialog.DoModal(owner) != 1) return 0;
  return dialog.GetNumber();
}

// Shows the K-line data list again in the view's period when it is shown,
// else the K-line chart.
void ShowKlinePage(SOUI::SQuoteView &view) {
  view.ShowView(view.GetChartTab() == 3 ? SOUI::SQuoteView::kModeKlineList : SOUI::SQuoteView::kModeKline);
}

}  // namespace

bool CMainDlg::OnKPeriodButton(SOUI::EventArgs *event) {
  auto *pressed = SOUI::sobj_cast<SOUI::SWindow>(event->sender);
  const PeriodButton *button = nullptr;
  for (const PeriodButton &row : kPeriodButtons)
    if (pressed != nullptr && std::wcscmp(pressed->GetName(), row.name) == 0) button = &row;
  if (button == nullptr) return false;
  const SelectedContract taken = TakeSelectedContract();
  if (taken == SelectedContract::kNoList) return false;
  if (taken == SelectedContract::kNone) return true;

  if (pressed->IsChecked() && button->count != kCountAsked) return false;
  int count = button->count;
  if (count == kCountAsked) {
    // Cancelled: the period in force keeps its button.
    count = AskCustomCount(button->period, GetHwnd());
    if (count == 0) return true;
  }
  pressed->SetCheck(TRUE);
  CurrentKlinePeriod = button->period;
  if (count != kCountKept) CurrentPeriodCount = count;
  for (const PeriodButton &row : kPeriodButtons)
    if (SOUI::SWindow *other = FindChildByName(row.name); other != nullptr && other != pressed) other->SetCheck(FALSE);

  ActiveQuoteView->SetPeriod(CurrentKlinePeriod);
  ActiveQuoteView->SetCustomPeriodCount(CurrentPeriodCount);
  ShowKlinePage(*ActiveQuoteView);
  return true;
}

void CMainDlg::OnAnyPeriod(SOUI::EventArgs *event) {
  auto *view = SOUI::sobj_cast<SOUI::SQuoteView>(event->sender);
  if (view == nullptr) return;
  const int period = static_cast<EventAnyPeriod *>(event)->m_period;
  int count = 0;
  switch (period) {
    case 7:
      count = 3;
      break;
    case 8:
      count = 120;
      break;
    case 10:
    case 11:
    case 12:
      count = 1;
      break;
    case kAnyMinutes:
    case kAnyDays:
      count = AskCustomCount(period, GetHwnd());
      if (count == 0) return;
      break;
    default:
      break;
  }
  if (count != 0) {
    CurrentKlinePeriod = period;
    CurrentPeriodCount = count;
    view->SetPeriod(period);
    view->SetCustomPeriodCount(count);
  }
  view->ShowView(SOUI::SQuoteView::kModeKline);
}

void CMainDlg::OnKPeriodReset() {
  for (const PeriodButton &row : kPeriodButtons)
    if (SOUI::SWindow *button = FindChildByName(row.name)) button->SetCheck(FALSE);
}

void CMainDlg::OnKCycle(SOUI::EventArgs *event) {
  const int code = static_cast<EventKCycle *>(event)->m_period;
  if (code < 0 || code >= static_cast<int>(std::size(kCycleRadios))) return;
  if (SOUI::SWindow *radio = FindChildByName(kCycleRadios[code])) radio->SetCheck(TRUE);
}

bool CMainDlg::OnKlPeriodRadio(SOUI::EventArgs *) {
  const SelectedContract taken = TakeSelectedContract();
  if (taken != SelectedContract::kTaken) return false;
  int period = 0;
  for (const PeriodRadio &row : kPeriodRadios)
    if (SOUI::SWindow *radio = FindChildByName(row.name); radio != nullptr && radio->IsChecked()) period = row.period;
  CurrentKlinePeriod = period;
  ActiveQuoteView->SetPeriod(period);
  ShowKlinePage(*ActiveQuoteView);
  return true;
}

void CMainDlg::OnIdxUpdate(SOUI::EventArgs *event) {
  auto *sender = SOUI::sobj_cast<SOUI::SWindow>(event->sender);
  CIdxDlg dialog(static_cast<EventIdxUpdate *>(event)->m_idxName.c_str());
  if (dialog.DoModal(GetHwnd()) != 1 || sender == nullptr) return;
  // A quote view fires it for the K-line window of its chart page.
  auto *chart = SOUI::sobj_cast<SOUI::SKlViewWnd>(sender);
  if (chart == nullptr) chart = sender->FindChildByName2<SOUI::SKlViewWnd>(L"spr_klview");
  if (chart != nullptr) chart->RefreshSubIndicatorTitles();
}
