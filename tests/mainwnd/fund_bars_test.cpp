// The fund figures of both status bars: the fund reply and the fund push
// into the bars, and the fund menu that shows or hides each pair.
#include "Utils/HttpRequestId.h"

#include "mainwnd/trade_session_fixture.h"

#include <soui/controls/SMenuEx.h>
#include <soui/render/color.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// Figures at or above zero are drawn in this red and those below zero in the green. The sign is
// taken after rounding, so -0.004 counts as zero and stays red.
constexpr COLORREF kRed = RGBA(0xFF, 0x20, 0x4A, 0xFF);
constexpr COLORREF kGreen = RGBA(0x4A, 0x90, 0x2A, 0xFF);
constexpr const wchar_t *kBars[] = {L"lay_status_chart", L"lay_status"};

class FundBarsTest : public TradeSessionFixture {
 protected:
  void SetUp() override {
    TradeSessionFixture::SetUp();
    OpenMainWindow();
  }
  // Registers the rate and selects the currency, but posts nothing: a test has to send a reply
  // afterwards before it reads the bars.
  void SetCurrency(const wchar_t *name, double rate) {
    CCurrencyRates::GetInstance()->Add(name, rate);
    CUserConfig::GetInstance()->SetCurrency(name);
  }
  // The value text as both bars show it; a mismatch fails the test.
  std::wstring Shown(const wchar_t *name) {
    // EXPECT rather than ASSERT, because a gtest ASSERT can't be used in a function that returns a
    // value.
    EXPECT_EQ(TextIn(L"lay_status_chart", name), TextIn(L"lay_status", name)) << "the bars differ";
    return TextIn(L"lay_status", name);
  }
  COLORREF Colour(const wchar_t *name) {
    EXPECT_EQ(FindIn(L"lay_status_chart", name)->GetTextColor(), FindIn(L"lay_status", name)->GetTextColor());
    return FindIn(L"lay_status", name)->GetTextColor();
  }
};

// One reply with a single figure to check. The rate divides the amount: 6500 at 6.5 is shown as
// 1000.00.
struct FigureCase {
  const char *label;
  const wchar_t *currency;
  double rate;
  const char *data;  // the reply's "data"
  const wchar_t *valueText;
  const wchar_t *text;
  COLORREF colour;
};

// Risk is the occupied deposit as a percentage of equity: 50000 / 200000 gives 25.00%. A negative
// equity gives -100.00% whatever the ratio (5 / -10 would be -50), and a zero equity gives 0.00%
// instead of dividing. The fee ignores the rate, and a zero fee reads "0" without decimals. The 99
// in the close profit row proves that the mark figure isn't the one shown.
const FigureCase kFigureCases[] = {
    {"rounded", L"CNY", 1.0, R"({"Available":123456.789})", L"txt_kyzj", L"123456.79", kRed},
    {"tiny loss reads zero", L"CNY", 1.0, R"({"FloatProfit":-0.004})", L"txt_fdyk", L"0.00", kRed},
    {"loss", L"CNY", 1.0, R"({"FloatProfit":-25.5})", L"txt_fdyk", L"-25.50", kGreen},
    {"converted", L"USD", 6.5, R"({"Available":6500})", L"txt_kyzj", L"1000.00", kRed},
    {"fee not converted", L"USD", 6.5, R"({"Fee":13})", L"txt_sxf", L"13.00", kRed},
    {"zero fee", L"CNY", 1.0, R"({"Fee":0})", L"txt_sxf", L"0", kRed},
    {"equity", L"CNY", 1.0, R"({"Equity":-7.25})", L"txt_yhqy", L"-7.25", kGreen},
    {"close profit", L"CNY", 1.0, R"({"CloseProfit":12,"MarkCloseProfit":99})", L"txt_dspcyk", L"12.00", kRed},
    {"mark float", L"CNY", 1.0, R"({"MarkFloat":3.5})", L"txt_dsccyk", L"3.50", kRed},
    {"occupied", L"CNY", 1.0, R"({"OccupyDeposit":100})", L"txt_zybzj", L"100.00", kRed},
    {"frozen", L"CNY", 1.0, R"({"FrozenDeposit":-1})", L"txt_djbzj", L"-1.00", kGreen},
    {"risk", L"CNY", 1.0, R"({"Equity":200000,"OccupyDeposit":50000})", L"txt_fxd", L"25.00%", kRed},
    {"risk of a negative equity", L"CNY", 1.0, R"({"Equity":-10,"OccupyDeposit":5})", L"txt_fxd", L"-100.00%", kGreen},
    {"risk without equity", L"CNY", 1.0, R"({"Equity":0,"OccupyDeposit":5})", L"txt_fxd", L"0.00%", kRed},
};

TEST_F(FundBarsTest, TheFundReplyShowsEachFigureInBothBars) {
  for (const FigureCase &c : kFigureCases) {
    SCOPED_TRACE(c.label);
    // A reply leaves the figures it lacks untouched, so without this reset the equity of one row
    // would leak into the risk of a later one.
    CUserInfo::GetInstance()->Reset();
    CCurrencyRates::GetInstance()->Clear();
    SetCurrency(c.currency, c.rate);
    PostReply(FundQuery, (std::string(R"({"code":0,"msg":"","data":)") + c.data + "}").c_str());
    EXPECT_EQ(Shown(c.valueText), c.text);
    EXPECT_EQ(Colour(c.valueText), c.colour);
    EXPECT_EQ(Shown(L"txt_currency"), c.currency);
  }
  EXPECT_TRUE(m_boxes.Take().empty());
}

TEST_F(FundBarsTest, TheReplyStoresEveryFigureAndKeepsThoseItLacks) {
  CUserInfo *user = CUserInfo::GetInstance();
  // A value the reply doesn't carry, so that keeping it can be told apart from resetting it to
  // zero.
  user->SetAvailable(5);
  PostReply(FundQuery,
            R"({"code":0,"data":{"TermInitial":1.006,"Fee":2.004,"CashInValue":3,"CashOutValue":4,"Available":null,)"
            R"("Equity":50,"CloseProfit":6,"MarkCloseProfit":7,"FloatProfit":8,"MarkFloat":9,"OccupyDeposit":10,)"
            R"("FrozenDeposit":11,"Risk":77}})");
  // Figures are rounded to two decimals when stored, not just when shown: 1.006 becomes 1.01 and
  // 2.004 becomes 2.00.
  EXPECT_DOUBLE_EQ(user->GetTermInitial(), 1.01);
  EXPECT_DOUBLE_EQ(user->GetFee(), 2.0);
  EXPECT_DOUBLE_EQ(user->GetCashInValue(), 3);
  EXPECT_DOUBLE_EQ(user->GetCashOutValue(), 4);
  EXPECT_DOUBLE_EQ(user->GetAvailable(), 5);  // null keeps it
  EXPECT_DOUBLE_EQ(user->GetEquity(), 50);
  EXPECT_DOUBLE_EQ(user->GetCloseProfit(), 6);
  EXPECT_DOUBLE_EQ(user->GetMarkCloseProfit(), 7);
  EXPECT_DOUBLE_EQ(user->GetFloatProfit(), 8);
  EXPECT_DOUBLE_EQ(user->GetMarkFloatProfit(), 9);
  EXPECT_DOUBLE_EQ(user->GetOccupyDeposit(), 10);
  EXPECT_DOUBLE_EQ(user->GetFrozenDeposit(), 11);
  // 10 occupied of 50 equity is 20 percent; the 77 in the reply is ignored.
  EXPECT_DOUBLE_EQ(user->GetRisk(), 20);  // computed, not read
  EXPECT_EQ(Shown(L"txt_kyzj"), L"5.00");

  // Without "data" the stored figures are shown again.
  user->SetAvailable(42);
  PostReply(FundQuery, R"({"code":0,"msg":"ok"})");
  EXPECT_EQ(Shown(L"txt_kyzj"), L"42.00");
  EXPECT_DOUBLE_EQ(user->GetEquity(), 50);
}

TEST_F(FundBarsTest, ARateThatIsNotAboveZeroFreezesBothBars) {
  SetCurrency(L"CNY", 1.0);
  // A good reply first, so that the bars hold a known 10.00 that a later update would visibly
  // replace.
  PostReply(FundQuery, R"({"code":0,"data":{"Available":10}})");
  for (double rate : {0.0, -2.0}) {
    // Both rounds use the same currency name, so the earlier rate is removed before the next one
    // is added.
    CCurrencyRates::GetInstance()->Clear();
    SetCurrency(L"XXX", rate);
    PostReply(FundQuery, R"({"code":0,"data":{"Available":99,"Fee":3}})");
    EXPECT_EQ(Shown(L"txt_kyzj"), L"10.00");
    // The fee needs no conversion, yet it is held back too, as is the currency label: a bad rate
    // stops the whole update, not just the converted figures.
    EXPECT_EQ(Shown(L"txt_sxf"), L"0");
    EXPECT_EQ(Shown(L"txt_currency"), L"CNY");
  }
}

TEST_F(FundBarsTest, TheFundPushShowsTheFiguresTheSessionStored) {
  // With this equity a fund reply would compute a risk of -100%. The 12.50% expected below shows
  // that the push path displays the stored risk as it is.
  CUserInfo::GetInstance()->SetEquity(-3);
  CUserInfo::GetInstance()->SetRisk(12.5);  // the push brings its own risk
  FireEvent(new EventFundUpdate(nullptr));
  EXPECT_EQ(Shown(L"txt_yhqy"), L"-3.00");
  EXPECT_EQ(Shown(L"txt_fxd"), L"12.50%");
  EXPECT_EQ(Colour(L"txt_fxd"), kGreen);  // the risk follows the equity's sign
}

// ---- the fund menu

class FundMenuTest : public FundBarsTest {
 protected:
  // The hook is static and its lambda captures this fixture, so it must be removed before the
  // fixture is gone.
  ~FundMenuTest() override { SOUI::SMenuEx::SetTrackHook(nullptr); }

  // Opens the fund menu of `bar` and answers it with `choice` (0 dismisses),
  // keeping the items' check marks as the menu showed them.
  void ChooseInMenu(const wchar_t *bar, int choice) {
    checks.clear();
    // Stands in for the user's pick. The lambda borrows `choice` by reference, so the menu has to
    // open and return within the FireEvent call below.
    SOUI::SMenuEx::SetTrackHook([&](SOUI::SMenuEx *menu) {
      // Item ids start at 1, so the mark of item n is at checks[n - 1].
      for (int id = 1; id <= 10; ++id) checks.push_back(menu->GetMenuItem(id)->IsChecked() ? 1 : 0);
      return choice;
    });
    SOUI::EventCtxMenu event(Find(bar));
    event.pt = {20, 10};
    Find(bar)->FireEvent(event);
  }
  // The value text's parent is the window of the whole pair. FALSE asks for that window's own flag
  // without its ancestors, so the answer holds even while the pane around the bar is hidden.
  bool PairShown(const wchar_t *bar, const wchar_t *name) { return FindIn(bar, name)->GetParent()->IsVisible(FALSE); }

  std::vector<int> checks;
};

TEST_F(FundMenuTest, TheChecksFollowTheClickedBarsPairs) {
  ChooseInMenu(L"lay_status_chart", 0);
  // Items 6, 8 and 10 start out hidden. Hiding the equity pair in the other bar then clears item 2
  // alone, and only in that bar's menu.
  EXPECT_EQ(checks, (std::vector<int>{1, 1, 1, 1, 1, 0, 1, 0, 1, 0}));
  // The trade pane's bar is hidden with the pane; its own choice counts.
  FindIn(L"lay_status", L"txt_yhqy")->GetParent()->SetVisible(FALSE);
  ChooseInMenu(L"lay_status", 0);
  EXPECT_EQ(checks, (std::vector<int>{1, 0, 1, 1, 1, 0, 1, 0, 1, 0}));
}

TEST_F(FundMenuTest, ChoosingAPairFlipsItInBothBarsAndStoresIt) {
  // Item 8 is the frozen deposit pair, hidden at first, so the first choice shows it and the
  // second, made from the other bar, hides it again.
  ChooseInMenu(L"lay_status_chart", 8);
  for (const wchar_t *bar : kBars) EXPECT_TRUE(PairShown(bar, L"txt_djbzj"));
  EXPECT_TRUE(CUserConfig::GetInstance()->GetFrozendepositField());
  EXPECT_NE(ReadBytes(SettingsFile()).find(R"("frozendeposit_field":true)"), std::string::npos);

  ChooseInMenu(L"lay_status", 8);
  for (const wchar_t *bar : kBars) EXPECT_FALSE(PairShown(bar, L"txt_djbzj"));
  EXPECT_FALSE(CUserConfig::GetInstance()->GetFrozendepositField());
  EXPECT_NE(ReadBytes(SettingsFile()).find(R"("frozendeposit_field":false)"), std::string::npos);
}

// Each bar inverts its own state instead of copying the clicked one. First the chart bar goes from
// shown to hidden and the other from hidden to shown, and the setting takes the latter, true. The
// second choice swaps them back, and the setting now follows the chart bar: true again.
TEST_F(FundMenuTest, BarsThatDisagreeBothFlipAndTheSettingFollowsTheOtherBar) {
  FindIn(L"lay_status", L"txt_kyzj")->GetParent()->SetVisible(FALSE);
  ChooseInMenu(L"lay_status_chart", 1);
  EXPECT_FALSE(PairShown(L"lay_status_chart", L"txt_kyzj"));
  EXPECT_TRUE(PairShown(L"lay_status", L"txt_kyzj"));
  EXPECT_TRUE(CUserConfig::GetInstance()->GetAvailableField());

  ChooseInMenu(L"lay_status", 1);
  EXPECT_FALSE(PairShown(L"lay_status", L"txt_kyzj"));
  EXPECT_TRUE(PairShown(L"lay_status_chart", L"txt_kyzj"));
  EXPECT_TRUE(CUserConfig::GetInstance()->GetAvailableField());
}

TEST_F(FundMenuTest, DismissingTheMenuStillSavesTheSettings) {
  // The file must not exist yet, or its content below wouldn't prove that this menu wrote it.
  ASSERT_FALSE(std::filesystem::exists(SettingsFile()));
  // Changes the setting only, not the bars. The file therefore gets false while the fee pair stays
  // visible, which shows that dismissing saves the settings without applying them.
  CUserConfig::GetInstance()->SetFeeField(false);
  ChooseInMenu(L"lay_status_chart", 0);
  EXPECT_NE(ReadBytes(SettingsFile()).find(R"("fee_field":false)"), std::string::npos);
  for (const wchar_t *bar : kBars) EXPECT_TRUE(PairShown(bar, L"txt_sxf"));  // nothing flipped
}

}  // namespace
