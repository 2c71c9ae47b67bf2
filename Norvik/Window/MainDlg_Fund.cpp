// The account's fund figures: the fund query's reply into CUserInfo, the
// ten label-and-value pairs of the two status bars (lay_status_chart below
// the charts, lay_status in the trade pane), and the fund menu that shows
// or hides each pair.
//
// Both bars hold the same pairs: each value text sits in a small window of
// its own with its label, and that window is what is shown or hidden.
#include "Utils/Configuration.h"
#include "Utils/CurrencyRates.h"
#include "Utils/HttpResult.h"
#include "Utils/JsonDocument.h"
#include "Utils/UserConfig.h"
#include "Utils/UserInfo.h"
#include "Window/MainDlg.h"

#include <soui/SScreen.h>
#include <soui/SString.h>
#include <soui/controls/SMenuEx.h>

#include <cwchar>
#include <iterator>

namespace {

constexpr const wchar_t *kBars[] = {L"lay_status_chart", L"lay_status"};

// The ten pairs in bar order; the fund menu's item ids are 1 to 10 in the
// same order.
struct FundField {
  const wchar_t *valueText;
  bool (CUserConfig::*shown)() const;
  void (CUserConfig::*setShown)(bool);
};

constexpr FundField kFundFields[] = {
    {L"txt_kyzj", &CUserConfig::GetAvailableField, &CUserConfig::SetAvailableField},
    {L"txt_yhqy", &CUserConfig::GetEquityField, &CUserConfig::SetEquityField},
    {L"txt_dspcyk", &CUserConfig::GetMarkcloseprofitField, &CUserConfig::SetMarkcloseprofitField},
    {L"txt_sxf", &CUserConfig::GetFeeField, &CUserConfig::SetFeeField},
    {L"txt_fdyk", &CUserConfig::GetFloatprofitField, &CUserConfig::SetFloatprofitField},
    {L"txt_dsccyk", &CUserConfig::GetMarkfloatprofitField, &CUserConfig::SetMarkfloatprofitField},
    {L"txt_zybzj", &CUserConfig::GetOccupydepositField, &CUserConfig::SetOccupydepositField},
    {L"txt_djbzj", &CUserConfig::GetFrozendepositField, &CUserConfig::SetFrozendepositField},
    {L"txt_fxd", &CUserConfig::GetRiskField, &CUserConfig::SetRiskField},
    {L"txt_currency", &CUserConfig::GetCurrencyField, &CUserConfig::SetCurrencyField},
};

// The money figures of the bars, in bar order (the risk and the currency
// follow them). The fee is the only one not converted to the display
// currency, and the only one whose zero reads "0".
struct MoneyFigure {
  const wchar_t *valueText;
  double (CUserInfo::*get)() const;
  bool converted;
  const wchar_t *zeroText;
};

constexpr MoneyFigure kMoneyFigures[] = {
    {L"txt_kyzj", &CUserInfo::GetAvailable, true, L"0.00"},
    {L"txt_yhqy", &CUserInfo::GetEquity, true, L"0.00"},
    {L"txt_dspcyk", &CUserInfo::GetCloseProfit, true, L"0.00"},
    {L"txt_sxf", &CUserInfo::GetFee, false, L"0"},
    {L"txt_fdyk", &CUserInfo::GetFloatProfit, true, L"0.00"},
    {L"txt_dsccyk", &CUserInfo::GetMarkFloatProfit, true, L"0.00"},
    {L"txt_zybzj", &CUserInfo::GetOccupyDeposit, true, L"0.00"},
    {L"txt_djbzj", &CUserInfo::GetFrozenDeposit, true, L"0.00"},
};

// The members of the reply's "data" and where each is kept.
struct FundMember {
  const char *key;
  void (CUserInfo::*set)(double);
};

constexpr FundMember kFundMembers[] = {
    {"TermInitial", &CUserInfo::SetTermInitial},
    {"CloseProfit", &CUserInfo::SetCloseProfit},
    {"OccupyDeposit", &CUserInfo::SetOccupyDeposit},
    {"FrozenDeposit", &CUserInfo::SetFrozenDeposit},
    {"Fee", &CUserInfo::SetFee},
    {"CashInValue", &CUserInfo::SetCashInValue},
    {"CashOutValue", &CUserInfo::SetCashOutValue},
    {"FloatProfit", &CUserInfo::SetFloatProfit},
    {"Available", &CUserInfo::SetAvailable},
    {"Equity", &CUserInfo::SetEquity},
    {"MarkCloseProfit", &CUserInfo::SetMarkCloseProfit},
    {"MarkFloat", &CUserInfo::SetMarkFloatProfit},
};

constexpr const wchar_t *kGainColour = L"#FF204A";  // zero and above
constexpr const wchar_t *kLossColour = L"#4A902A";  // below zero

// The risk of the stored figures, in percent: the share of the equity the
// positions hold, -100 for a negative equity.
double RiskOf(double equity, double occupyDeposit) {
  if (equity < 0) return -100;
  if (equity > 0) return occupyDeposit / equity * 100;
  return 0;
}

// Sets the value text `name` in the chart bar and then in the trade bar; a
// null colour leaves the text's own.
void ShowInBars(SOUI::SWindow *root, const wchar_t *name, const SOUI::SStringW &text, const wchar_t *colour) {
  for (const wchar_t *barName : kBars) {
    SOUI::SWindow *bar = root->FindChildByName(barName);
    SOUI::SWindow *value = bar != nullptr ? bar->FindChildByName(name) : nullptr;
    if (value == nullptr) continue;
    if (colour != nullptr) value->SetAttribute(L"colorText", colour, FALSE);
    value->SetWindowText(text);
  }
}

const wchar_t *ColourOf(bool loss) { return loss ? kLossColour : kGainColour; }

// The label-and-value window of `field` in `bar`, or null.
SOUI::SWindow *PairOf(SOUI::SWindow *bar, const FundField &field) {
  SOUI::SWindow *value = bar != nullptr ? bar->FindChildByName(field.valueText) : nullptr;
  return value != nullptr ? value->GetParent() : nullptr;
}

// Whether the pair of `field` is shown within `bar`, whatever the bar's own
// containers do: a bar in the hidden trade pane still keeps its choice.
bool ShownInBar(SOUI::SWindow *bar, const FundField &field) {
  SOUI::SWindow *value = bar->FindChildByName(field.valueText);
  if (value == nullptr) return false;
  for (SOUI::SWindow *window = value; window != nullptr && window != bar; window = window->GetParent()) {
    if (!window->IsVisible(FALSE)) return false;
  }
  return true;
}

void FlipPair(SOUI::SWindow *bar, const FundField &field) {
  if (SOUI::SWindow *pair = PairOf(bar, field)) pair->SetVisible(!ShownInBar(bar, field), TRUE);
}

}  // namespace

void CMainDlg::OnFundComplete(HttpResult *, const rapidjson::Value &body) { ParseFund(body); }

void CMainDlg::ParseFund(const rapidjson::Value &reply) {
  CUserInfo *user = CUserInfo::GetInstance();
  const rapidjson::Value *data = JsonMember(reply, "data");
  if (data != nullptr && data->IsObject()) {
    for (const FundMember &member : kFundMembers) {
      const rapidjson::Value *figure = JsonMember(*data, member.key);
      // A missing, null or non-numeric member keeps the stored figure.
      if (figure == nullptr || !figure->IsNumber()) continue;
      (user->*member.set)(figure->GetDouble());
    }
  }
  user->SetRisk(RiskOf(user->GetEquity(), user->GetOccupyDeposit()));
  UpdateFundStatus();
}

void CMainDlg::UpdateFundStatus() {
  const CUserInfo *user = CUserInfo::GetInstance();
  const wchar_t *currency = CUserConfig::GetInstance()->GetCurrency();
  const double rate = CCurrencyRates::GetInstance()->GetRate(currency);
  // Without a usable rate the bars keep their last figures.
  if (!(rate > 0)) return;
  for (const MoneyFigure &figure : kMoneyFigures) {
    double value = (user->*figure.get)();
    if (figure.converted) value /= rate;
    SOUI::SStringW text;
    text.Format(L"%.2f", value);
    // A value that rounds to zero, also "-0.00", reads as zero.
    const bool zero = std::wcstod(text, nullptr) == 0;
    if (zero) text = figure.zeroText;
    ShowInBars(this, figure.valueText, text, ColourOf(!zero && value < 0));
  }
  SOUI::SStringW risk;
  risk.Format(L"%.2f%%", user->GetRisk());
  ShowInBars(this, L"txt_fxd", risk, ColourOf(user->GetEquity() < 0));
  ShowInBars(this, L"txt_currency", currency, nullptr);
}

void CMainDlg::ShowFundFields() {
  const CUserConfig *config = CUserConfig::GetInstance();
  for (const FundField &field : kFundFields) {
    for (const wchar_t *barName : {L"lay_status", L"lay_status_chart"}) {
      if (SOUI::SWindow *pair = PairOf(FindChildByName(barName), field))
        pair->SetVisible((config->*field.shown)(), FALSE);
    }
  }
}

bool CMainDlg::OnFundMenu(SOUI::EventArgs *event) {
  auto *clicked = SOUI::sobj_cast<SOUI::SWindow>(event->sender);
  auto *menuEvent = SOUI::sobj_cast<SOUI::EventCtxMenu>(event);
  if (clicked == nullptr || menuEvent == nullptr) return true;
  POINT at = menuEvent->pt;
  ClientToScreen(GetHwnd(), &at);
  SOUI::SMenuEx menu;
  int chosen = 0;
  if (menu.LoadMenu(L"SMENUEX:menu_fund")) {
    for (int id = 1; id <= static_cast<int>(std::size(kFundFields)); ++id) {
      if (SOUI::SMenuExItem *item = menu.GetMenuItem(id))
        item->SetAttribute(L"check", ShownInBar(clicked, kFundFields[id - 1]) ? L"1" : L"0", FALSE);
    }
    chosen = static_cast<int>(menu.TrackPopupMenu(TPM_RETURNCMD, at.x, at.y, GetHwnd()));
  }
  if (chosen >= 1 && chosen <= static_cast<int>(std::size(kFundFields))) {
    const FundField &field = kFundFields[chosen - 1];
    FlipPair(clicked, field);
    const bool chartBarClicked = std::wcscmp(clicked->GetName(), L"lay_status") != 0;
    if (SOUI::SWindow *other = FindChildByName(chartBarClicked ? L"lay_status" : L"lay_status_chart")) {
      FlipPair(other, field);
      (CUserConfig::GetInstance()->*field.setShown)(ShownInBar(other, field));
    }
  }
  clicked->Invalidate();
  CUserConfig::GetInstance()->Save();
  return true;
}
