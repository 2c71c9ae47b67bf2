// The real main window as a trader sees it at 1366x768 and maximised at
// 1920x1080, read through the look check (tests/res/look_check.h): the
// exchange tabs, the quote board's columns and the conditional-order board.
// The market holds the longest names a trader meets (the first exchange's
// full name, a long contract name), and the states are reached by clicks.
#include "Utils/UserConfig.h"
#include "Utils/UserInfo.h"
#include "Window/ContOperate/TransLoginDlg.h"
#include "chart/ActiveQuoteView.h"
#include "chart/QuoteView.h"

#include "mainwnd/trade_session_fixture.h"
#include "res/look_check.h"

#include <soui/controls/SListView.h>

#include <memory>
#include <cwchar>
#include <string>
#include <vector>

namespace {

struct ScreenSize {
  int width, height;
};
constexpr ScreenSize kScreens[] = {{1366, 768}, {1920, 1080}};

class MainWindowLookTest : public TradeSessionFixture {
 protected:
  void SetUp() override {
    TradeSessionFixture::SetUp();
    ASSERT_TRUE(DBInsertExchange(ExchangeRow(3, L"CFFEX", 9, L"中国金融期货交易所")));
    ASSERT_TRUE(DBInsertCategory(CategoryRow(30, L"CFFEX", L"IF", 0, 1, L"沪深300")));
    CContractRecord index = ContractRow(301, 30, L"2705", L"沪深3002705");
    index.m_contractCode = L"IF2705";
    ASSERT_TRUE(DBInsertContract(index));
    ASSERT_TRUE(DBInsertExchange(ExchangeRow(2, L"ZCE", 5, L"郑州商品交易所")));
    ASSERT_TRUE(DBInsertCategory(CategoryRow(20, L"ZCE", L"TA", 0, 1, L"精对苯二甲酸")));
    CContractRecord pta = ContractRow(201, 20, L"709", L"精对苯二甲酸709");
    pta.m_contractCode = L"TA709";
    ASSERT_TRUE(DBInsertContract(pta));
    CUserInfo *user = CUserInfo::GetInstance();
    user->SetAccount(L"10086");
    user->SetPassword(L"pa55");
    user->SetBrokerId(L"8888");
    user->SetToken(L"tok");
    CUserConfig::GetInstance()->SetRiskDisclosureTime(1);
    OpenMainWindow();
    m_drive = std::make_unique<KitDriver>(m_window.get());
    m_boxes.AnswerDialogs([](SOUI::SHostDialog *dialog) {
      return dynamic_cast<CTransLoginDlg *>(dialog) != nullptr ? IDOK : IDCANCEL;
    });
  }
  void TearDown() override {
    m_drive.reset();
    TradeSessionFixture::TearDown();
  }

  void Size(const ScreenSize &s) {
    m_window->MoveWindow(0, 0, s.width, s.height);
    m_window->UpdateWindow();
  }
  void Click(const wchar_t *name) {
    SOUI::SWindow *w = Find(name);
    ASSERT_NE(w, nullptr) << std::string(name, name + wcslen(name));
    m_drive->ClickAt(w->GetWindowRect().CenterPoint());
  }
  void LogIn() {
    Click(L"btn_trade");
    ASSERT_EQ(CUserInfo::GetInstance()->GetLoginState(), 2);
  }
  std::vector<std::string> FaultsAbout(const ScreenSize &s, const std::string &what);

  std::unique_ptr<KitDriver> m_drive;
};

// The faults of the window as it shows now at screen size `s` that mention
// `what`.
std::vector<std::string> MainWindowLookTest::FaultsAbout(const ScreenSize &s, const std::string &what) {
  std::vector<std::string> found;
  for (const std::string &fault : CheckLook(*m_window, NorvikLookRules("MAIN@" + std::to_string(s.width))))
    if (fault.find(what) != std::string::npos) found.push_back(fault);
  return found;
}

// Each exchange tab is as wide as its exchange's name, the first one's
// "中国金融期货交易所" included, and the strip still scrolls to its last tab.
TEST_F(MainWindowLookTest, EveryExchangeTabShowsItsWholeName) {
  for (const ScreenSize &s : kScreens) {
    Size(s);
    EXPECT_EQ(FaultsAbout(s, "中国金融期货交易所\": text"), std::vector<std::string>{}) << s.width;
    EXPECT_EQ(FaultsAbout(s, "郑州商品交易所\": text"), std::vector<std::string>{}) << s.width;
  }
}

// At 1366x768, with the trade pane open on the conditional-order page, the
// board's buy and sell areas lie inside the window.
TEST_F(MainWindowLookTest, TheConditionalBoardsBuyAndSellAreasAreInsideTheWindow) {
  LogIn();
  Size(kScreens[0]);
  Click(L"rdo_tjd");
  for (const char *area : {"lay_tjd_mairu", "lay_tjd_maichu", "txt_tjd_mairu", "txt_tjd_maichu"})
    EXPECT_EQ(FaultsAbout(kScreens[0], area), std::vector<std::string>{}) << area;
  SOUI::SWindow *buy = Find(L"lay_tjd_mairu");
  ASSERT_NE(buy, nullptr);
  EXPECT_LE(buy->GetWindowRect().bottom, m_window->GetClientRect().bottom);
}

// The quote board's columns share out the width the window gives it, so a
// maximised board has no empty band at its right, and a long contract name
// shows whole.
TEST_F(MainWindowLookTest, TheQuoteBoardsColumnsFillItsWidth) {
  auto *board = Find(L"quote_view")->FindChildByName2<SOUI::SMCListView>(L"mclv_quotation");
  ASSERT_NE(board, nullptr);
  SOUI::SWindow *zce = Find(L"scr_exchange")->FindChildByName(L"ZCE");
  ASSERT_NE(zce, nullptr);
  m_drive->ClickAt(zce->GetWindowRect().CenterPoint());
  for (const ScreenSize &s : kScreens) {
    Size(s);
    SOUI::SHeaderCtrl *header = board->GetHeaderCtrl();
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->GetTotalWidth(), board->GetClientRect().Width()) << s.width;
    EXPECT_EQ(FaultsAbout(s, "精对苯二甲酸"), std::vector<std::string>{}) << s.width;
  }
}

}  // namespace
