// The agreement dialog: consent enables "确认", which stores the consent
// time in the account's settings file; closing stores nothing.
#include "Window/ContOperate/PactDlg.h"

#include "window/trade_dialog_fixture.h"

#include <fstream>
#include <iterator>

namespace {

using SOUI::SHostDialog;

constexpr int64_t kNowSeconds = 1765000000;  // what the test's wall clock says

class PactDlgTest : public TradeDialogTest {
 protected:
  void SetUp() override {
    TradeDialogTest::SetUp();
    win32::SetWallClock([] { return kNowSeconds * 1000 + 250; });
  }
  std::string SettingsFile() const { return m_folder.Path() + "ACC01/Config.json"; }
};

TEST_F(PactDlgTest, ConsentEnablesConfirmWhichStoresTheConsentTime) {
  CPactDlg dialog;
  const INT_PTR result = RunModal(dialog, [&](KitDriver &drive, SHostDialog &shown) {
    EXPECT_FALSE(Enabled(shown, L"btn_ok"));
    drive.Click(L"btn_ok");  // disabled: nothing happens
    EXPECT_TRUE(shown.IsWindowVisible());
    drive.Click(L"ck_agree");
    EXPECT_TRUE(Enabled(shown, L"btn_ok"));
    drive.Click(L"ck_agree");
    EXPECT_FALSE(Enabled(shown, L"btn_ok"));
    drive.Click(L"ck_agree");
    drive.Click(L"btn_ok");
  });
  EXPECT_EQ(result, IDOK);

  std::ifstream in(SettingsFile(), std::ios::binary);
  const std::string file((std::istreambuf_iterator<char>(in)), {});
  EXPECT_NE(file.find("\"riskdisclosurebook\""), std::string::npos) << file;
  CUserConfig::GetInstance()->SetDefaults();
  ASSERT_EQ(CUserConfig::GetInstance()->Load(m_folder.WidePath() + kAccount), 1);
  EXPECT_EQ(CUserConfig::GetInstance()->GetRiskDisclosureTime(), kNowSeconds);
}

TEST_F(PactDlgTest, ClosingStoresNothing) {
  for (bool agreed : {false, true}) {
    CPactDlg dialog;
    const INT_PTR result = RunModal(dialog, [&](KitDriver &drive, SHostDialog &) {
      if (agreed) drive.Click(L"ck_agree");
      drive.Click(L"btn_close");
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_FALSE(std::filesystem::exists(SettingsFile()));
    EXPECT_EQ(CUserConfig::GetInstance()->GetRiskDisclosureTime(), 0);
  }
}

TEST_F(PactDlgTest, WithoutAWebViewThePageIsNotShownAndTheDialogStillWorks) {
  CPactDlg dialog;
  RunModal(dialog, [&](KitDriver &, SHostDialog &shown) {
    EXPECT_EQ(shown.FindChildByName(L"wke_test"), nullptr);  // no engine on this system
    ExpectLooksLikeReference(shown, "pact");
  });
}

}  // namespace
