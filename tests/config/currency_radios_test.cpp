// The currency dialog's radio buttons, built in a window of the kit with its
// basic controls registered as start-up registers them.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "soui/controls/BasicControls.h"
#include "soui/controls/SButtonCtrls.h"
#include "Utils/CurrencyRates.h"
#include "Utils/UserConfig.h"
#include "support/ui_fixture.h"

namespace {

// Gives each test an empty window as the parent of the radios. The rates and the user settings are
// process-wide, so both are reset before and after a test; otherwise one test's rates would appear
// as radios in the next.
class CurrencyRadiosTest : public UiFixture {
 protected:
  void SetUp() override {
    // Has to come first: the registration below uses the base fixture's m_app.
    UiFixture::SetUp();
    SOUI::RegisterBasicControls(*m_app);
    CCurrencyRates::GetInstance()->Clear();
    CUserConfig::GetInstance()->SetDefaults();
    m_dialog->Move(0, 0, 240, 300);
  }
  void TearDown() override {
    CCurrencyRates::GetInstance()->Clear();
    CUserConfig::GetInstance()->SetDefaults();
    m_dialog.reset();  // before the application
    UiFixture::TearDown();
  }

  std::vector<SOUI::SWindow *> Children() {
    std::vector<SOUI::SWindow *> children;
    // Follows the sibling chain, so the result has the windows' own order, which the tests compare
    // with the order of the rates.
    for (SOUI::SWindow *w = m_dialog->GetWindow(SOUI::GSW_FIRSTCHILD); w; w = w->GetWindow(SOUI::GSW_NEXTSIBLING))
      children.push_back(w);
    return children;
  }

  std::unique_ptr<SOUI::SWindow> m_dialog = std::make_unique<SOUI::SWindow>();
};

}  // namespace

TEST_F(CurrencyRadiosTest, OneRadioPerRateInOrderWithTheDisplayCurrencyChecked) {
  // Lower case on purpose: the rate is added as USD, and its radio must be checked all the same.
  CUserConfig::GetInstance()->SetCurrency(L"usd");
  CCurrencyRates *rates = CCurrencyRates::GetInstance();
  rates->Add(L"CNY", 1);
  rates->Add(L"USD", 7.1);
  rates->Add(L"HKD", 0.9);
  rates->Add(L"A\"<&", 2);  // XML's own characters stay text
  rates->CreateRadios(m_dialog.get());
  // The rectangles read below are only meaningful once the children have been laid out.
  m_dialog->UpdateChildrenPosition();

  const wchar_t *names[] = {L"CNY", L"USD", L"HKD", L"A\"<&"};
  std::vector<SOUI::SWindow *> children = Children();
  ASSERT_EQ(children.size(), 4u);
  for (size_t i = 0; i < children.size(); ++i) {
    SCOPED_TRACE(i);
    SOUI::SWindow *radio = children[i];
    EXPECT_NE(SOUI::sobj_cast<SOUI::SRadioBox>(radio), nullptr);
    EXPECT_STREQ(radio->GetName(), names[i]);
    EXPECT_EQ(std::wstring(radio->GetWindowText()), names[i]);
    EXPECT_EQ(radio->IsChecked() != FALSE, i == 1);
    SOUI::CRect rc = radio->GetWindowRect();
    EXPECT_EQ(rc.left, 10);
    EXPECT_GT(rc.Height(), 0);
    // The first radio starts at 5 and each later one 5 below the bottom of the one before.
    EXPECT_EQ(rc.top, i == 0 ? 5 : children[i - 1]->GetWindowRect().bottom + 5);
  }
}

TEST_F(CurrencyRadiosTest, RadiosFollowTheWindowsOwnChildren) {
  ASSERT_TRUE(m_dialog->CreateChildren(L"<text name=\"title\" pos=\"0,0,@100,@20\" text=\"currency\"/>"));
  CCurrencyRates::GetInstance()->Add(L"EUR", 7.8);
  CCurrencyRates::GetInstance()->CreateRadios(m_dialog.get());
  m_dialog->UpdateChildrenPosition();

  std::vector<SOUI::SWindow *> children = Children();
  ASSERT_EQ(children.size(), 2u);
  EXPECT_STREQ(children[1]->GetName(), L"EUR");
  EXPECT_FALSE(children[1]->IsChecked());  // the display currency is not among the rates
  // The text window ends at 20, and the usual gap of 5 puts the radio at 25.
  EXPECT_EQ(children[1]->GetWindowRect().top, 25);
}

TEST_F(CurrencyRadiosTest, NoRatesNoRadios) {
  CUserConfig::GetInstance()->SetCurrency(L"USD");
  CCurrencyRates::GetInstance()->CreateRadios(m_dialog.get());
  EXPECT_EQ(m_dialog->GetChildrenCount(), 0u);
  // Without a window the call only has to return; there is nothing to compare.
  CCurrencyRates::GetInstance()->CreateRadios(nullptr);
}
