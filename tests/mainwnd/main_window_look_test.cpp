// The real main window as a trader sees it at 1366x768 and maximised at
// 1920x1080, read through the look check (tests/res/look_check.h): the
// exchange tabs, the quote board's columns and the conditional-order board.
// The market holds the longest names a trader meets (the first exchange's
// full name, a long contract name), and the states are reached by clicks.
#include "Utils/Encoding.h"
#include "Utils/HttpRequestId.h"
#include "Utils/UserConfig.h"
#include "Utils/UserInfo.h"
#include "chart/ActiveQuoteView.h"
#include "chart/QuoteView.h"
#include "controls/ChartWindowRegistry.h"

#include "mainwnd/condition_orders_json.h"
#include "mainwnd/key_presses.h"
#include "mainwnd/trade_session_fixture.h"
#include "res/look_check.h"

#include <soui/controls/SComboBase.h>
#include <soui/controls/SDateTimePicker.h>
#include <soui/controls/SListView.h>
#include <soui/controls/SMenuEx.h>
#include <soui/controls/STabCtrl.h>

#include <algorithm>
#include <cwchar>
#include <functional>
#include <memory>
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
    ASSERT_TRUE(DBInsertContract(ContractRow(301, 30, L"2705", L"沪深3002705", L"IF2705")));
    ASSERT_TRUE(DBInsertExchange(ExchangeRow(2, L"ZCE", 5, L"郑州商品交易所")));
    ASSERT_TRUE(DBInsertCategory(CategoryRow(20, L"ZCE", L"TA", 0, 1, L"精对苯二甲酸")));
    ASSERT_TRUE(DBInsertContract(ContractRow(201, 20, L"709", L"精对苯二甲酸709", L"TA709")));
    OpenMainWindowForAGoodTradeLogin(L"10086", L"pa55");
    m_drive = std::make_unique<KitDriver>(m_window.get());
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

// The texts of `w`'s subtree that show (visible, of some width).
void ShownTexts(SOUI::SWindow *w, std::vector<SOUI::SWindow *> &texts) {
  for (SOUI::SWindow *c = w->GetWindow(SOUI::GSW_FIRSTCHILD); c != nullptr; c = c->GetWindow(SOUI::GSW_NEXTSIBLING)) {
    if (!c->IsVisible(TRUE) || c->GetWindowRect().IsRectEmpty()) continue;
    if (c->IsClass(L"text") && !c->GetWindowText().IsEmpty()) texts.push_back(c);
    ShownTexts(c, texts);
  }
}

// On a screen narrower than 1366 the fund bars give up their last figures
// rather than write them under 刷新 and 锁定; the first, 可用资金, stays.
TEST_F(MainWindowLookTest, TheFundBarsTextsKeepClearOfItsButtonsOnANarrowScreen) {
  constexpr ScreenSize kNarrow[] = {{1024, 768}, {1280, 720}, {1366, 768}};
  LogIn();
  for (const wchar_t *bar : {L"lay_status", L"lay_status_chart"}) {
    if (std::wcscmp(bar, L"lay_status_chart") == 0) Click(L"btn_min_jy");
    for (const ScreenSize &s : kNarrow) {
      SCOPED_TRACE(std::to_string(s.width) + (std::wcscmp(bar, L"lay_status") == 0 ? " trade pane" : " charts"));
      Size(s);
      SOUI::SWindow *status = Find(bar);
      ASSERT_TRUE(status->IsVisible(TRUE));
      const SOUI::CRect refresh = status->FindChildByName(L"btn_refresh_jy")->GetWindowRect();
      std::vector<SOUI::SWindow *> texts;
      ShownTexts(status, texts);
      bool available = false;
      for (SOUI::SWindow *text : texts) {
        const SOUI::CRect rc = text->GetWindowRect();
        EXPECT_LE(rc.right, refresh.left) << WideToUtf8(text->GetWindowText().c_str()) << " runs into 刷新";
        if (text->GetName() != nullptr && std::wcscmp(text->GetName(), L"txt_kyzj") == 0) available = true;
      }
      EXPECT_TRUE(available);
      EXPECT_EQ(FaultsAbout(s, "lay_"), std::vector<std::string>{});
    }
  }
}

// Rows for every trade list: a position, an order, a fill, a conditional
// order and the fund figures, a loss among them (the fall colour).
std::string Reply(const std::string &elements) { return R"({"code":0,"msg":"","data":[)" + elements + "]}"; }
constexpr char kPosition[] =
    R"({"PositionNo":"P1","ExchangeNo":"ZCE","CommodityType":70,"CommodityNo":"TA","ContractNo":"709","MatchSide":83,)"
    R"("CommodityTickSize":2.0,"ContractSize":5,"ContractName":"精对苯二甲酸709","ContractCode":"TA709",)"
    R"("PositionPrice":5012.0,"PositionQty":12,"PositionEffect":79,"PreClose":5000.0,"TradeCurrency":"CNY",)"
    R"("MarginValue":3008.0,"FeeValue":1.0,"PositionProfit":-1440.0,"TradeTime":"2026-12-16 9:00:00",)"
    R"("CreateTime":"2026-12-16 9:00:00"})";
constexpr char kOrder[] =
    R"({"OrderId":"O-12345678","ExchangeNo":"ZCE","CommodityType":70,"CommodityNo":"TA","ContractNo":"709",)"
    R"("ContractName":"精对苯二甲酸709","OrderType":50,"TimeInForce":48,"ExpireTime":"","OrderSide":83,)"
    R"("PositionEffect":79,"OrderPrice":5012.0,"StopPrice":0,"OrderQty":12,"MatchQty":0,"OrderState":49,)"
    R"("ErrorCode":0,"OrderOpType":49,"ErrorText":"","CreateTime":"2026-12-16 9:00:00","TradeCurrency":"CNY",)"
    R"("CommodityTickSize":2.0})";
constexpr char kFill[] =
    R"({"MatchTime":"2026-12-16 9:00:00","ContractNo":"709","CommodityNo":"TA","MatchSide":83,"PositionEffect":79,)"
    R"("MatchPrice":5012.0,"MatchQty":12,"ContractName":"精对苯二甲酸709","MatchNo":"M-12345678",)"
    R"("OrderId":"O-12345678","FeeValue":12.5})";
constexpr char kFund[] =
    R"({"code":0,"msg":"","data":{"TermInitial":1000000,"Fee":12.5,"CashInValue":0,"CashOutValue":0,)"
    R"("Available":964118.25,"Equity":998560.5,"CloseProfit":0,"MarkCloseProfit":0,"FloatProfit":-1440,)"
    R"("MarkFloat":-1440,"OccupyDeposit":36096,"FrozenDeposit":0}})";

// The main window in each state a trader meets, at 1366x768 and at
// 1920x1080, passes the look check: logged out; logged in with the trade
// pane on each order board and each list page, the lists holding rows; the
// time-sharing and K-line charts; a split screen.
TEST_F(MainWindowLookTest, EveryStateOfTheWindowReadsAtBothScreenSizes) {
  std::vector<std::string> faults;
  auto check = [&](const std::string &state) {
    for (const ScreenSize &s : kScreens) {
      Size(s);
      const std::string where = state + "@" + std::to_string(s.width);
      for (const std::string &fault : CheckLook(*m_window, NorvikLookRules("XML_MAINWND " + where)))
        faults.push_back(where + ": " + fault);
    }
    Size(kScreens[0]);
  };
  auto tab = [&](const wchar_t *name, int page) {
    auto *pages = static_cast<SOUI::STabCtrl *>(Find(name));
    ASSERT_NE(pages, nullptr);
    m_drive->ClickAt(pages->GetItemRect(page).CenterPoint());
    ASSERT_EQ(pages->GetCurSel(), page);
  };
  auto *board = Find(L"quote_view")->FindChildByName2<SOUI::SMCListView>(L"mclv_quotation");
  ASSERT_NE(board, nullptr);
  SOUI::SWindow *zce = Find(L"scr_exchange")->FindChildByName(L"ZCE");
  ASSERT_NE(zce, nullptr);
  m_drive->ClickAt(zce->GetWindowRect().CenterPoint());
  board->SetSel(0, TRUE);
  check("logged out");

  LogIn();
  PostReply(FundQuery, kFund);
  PostReply(UserPosition, Reply(kPosition).c_str());
  PostReply(TodayOrder, Reply(kOrder).c_str());
  PostReply(TodayCancel, Reply(kOrder).c_str());
  PostReply(TodayFill, Reply(kFill).c_str());
  PostReply(ConditionQry, ConditionReply({ConditionOrderJson(1, "TJ-12345678", 1, "2026-12-16 09:00:00.000")}).c_str());
  for (int page : {0, 1, 2}) {
    tab(L"tab_ordertype", page);
    check("order board " + std::to_string(page));
  }
  tab(L"tab_ordertype", 0);
  // 自动 ticked: the open and close radios greyed, the chosen one still
  // showing its dot.
  Click(L"chk_quick_cpauto");
  ASSERT_TRUE(Find(L"rdo_quick_open")->IsDisabled(TRUE));
  check("automatic close");
  Click(L"chk_quick_cpauto");
  for (const wchar_t *radio : {L"rdo_tjd", L"rdo_drwt", L"rdo_drcj", L"rdo_chic", L"rdo_jysz", L"rdo_chax"}) {
    Click(radio);
    check(WideToUtf8(radio));
  }
  for (int page : {1, 2, 3}) {
    tab(L"tab_search_opt", page);
    check("rdo_chax " + std::to_string(page));
  }
  Click(L"rdo_jy");

  // The charts with the trade pane hidden, over the chart status bar.
  Click(L"btn_min_jy");
  board->SetSel(0, TRUE);
  Click(L"btn_k_day");
  auto *kline = Find(L"quote_view")->FindChildByName(L"spr_klview");
  ASSERT_TRUE(kline != nullptr && kline->IsVisible(TRUE));
  auto *bars = new HttpResult(
      R"({"code":0,"msg":"","data":[)"
      R"({"date":"2026-12-16","time":"09:01:00","open":"5010","high":"5030","low":"5002","close":"5024","volume":"58","amount":"7"},)"
      R"({"date":"2026-12-16","time":"09:00:00","open":"5000","high":"5016","low":"4998","close":"5010","volume":"45","amount":"7"}]})");
  bars->Value = ChartWindowIdOf(kline);
  PostMessageW(m_window->GetHwnd(), UM_HTTP_RESPONSE, static_cast<WPARAM>(KlineData), reinterpret_cast<LPARAM>(bars));
  SOUI::SMessageLoop::PumpMessages();
  check("K-line");
  Click(L"btn_fsview");
  SOUI::SWindow *timeShare = Find(L"quote_view")->FindChildByName(L"spr_fsview");
  ASSERT_TRUE(timeShare != nullptr && timeShare->IsVisible(TRUE));
  check("time-sharing");
  // Split from the board's menu, back on the board.
  m_drive->ClickAt(Find(L"scr_exchange")->FindChildByName(L"ZCE")->GetWindowRect().CenterPoint());
  ASSERT_TRUE(board->IsVisible(TRUE));
  const SOUI::CRect rows = board->GetWindowRect();
  SOUI::CPoint onRow(-1, -1);
  for (int y = rows.top; y < rows.bottom && onRow.y < 0; ++y)
    if (board->HitTestItem(SOUI::CPoint(rows.CenterPoint().x, y)) == 0) onRow = SOUI::CPoint(rows.CenterPoint().x, y + 4);
  ASSERT_GE(onRow.y, 0);
  SOUI::SMenuEx::SetTrackHook([](SOUI::SMenuEx *) { return 900; });  // split into rows
  m_drive->RightClickAt(onRow.x, onRow.y);
  SOUI::SMenuEx::SetTrackHook(nullptr);
  ASSERT_NE(Find(L"new_split_wind"), nullptr);
  check("split");

  std::string list;
  for (const std::string &f : faults) list += f + "\n";
  EXPECT_TRUE(faults.empty()) << faults.size() << " faults:\n" << list;
}

// The pop-ups a trader opens from the window read as the window does, at
// 1366x768 and at 1920x1080: the query page's calendar, a price board's
// dropped list with its current item marked, and the intelligent keyboard
// holding what was typed in the charts. Each is opened by clicks and keys.
TEST_F(MainWindowLookTest, ThePopUpsReadAtBothScreenSizes) {
  LogIn();
  std::vector<std::string> faults;
  auto check = [&](SOUI::SHostWnd &host, const std::string &where) {
    host.UpdateWindow();
    for (const std::string &fault : CheckLook(host, NorvikLookRules(where))) faults.push_back(where + ": " + fault);
  };
  for (const ScreenSize &s : kScreens) {
    Size(s);
    const std::string at = "@" + std::to_string(s.width);
    Click(L"rdo_chax");
    auto *picker = SOUI::sobj_cast<SOUI::SDateTimePicker>(Find(L"date_search_fund_begin"));
    ASSERT_NE(picker, nullptr);
    m_drive->ClickAt(picker->GetDropBtnRect().CenterPoint());
    ASSERT_TRUE(picker->IsDropdown());
    check(*picker->GetDropDownWnd(), "calendar" + at);
    m_drive->Key(VK_ESCAPE);
    ASSERT_FALSE(picker->IsDropdown());

    Click(L"rdo_jy");
    auto *price = SOUI::sobj_cast<SOUI::SComboBase>(Find(L"cbv_quick_price"));
    ASSERT_NE(price, nullptr);
    m_drive->ClickAt(price->GetDropBtnRect().CenterPoint());
    ASSERT_TRUE(price->IsDropdown());
    check(*price->GetDropDownWnd(), "dropped list" + at);
    m_drive->Key(VK_ESCAPE);
    ASSERT_FALSE(price->IsDropdown());

    // A click on the quote board, then "rb" typed.
    Click(L"mclv_quotation");
    PressKey(*m_drive, 'R', L'r');
    PressKey(*m_drive, 'B', L'b');
    ASSERT_TRUE(Find(L"lay_intel_keyboard")->IsVisible(TRUE));
    const std::wstring typed = Find(L"edt_contract")->GetWindowText().c_str();
    ASSERT_EQ(typed.substr(typed.size() - std::min<size_t>(typed.size(), 2)), L"rb");
    check(*m_window, "XML_MAINWND intelligent keyboard" + at);
    Click(L"btn_keyboard_close");
    ASSERT_FALSE(Find(L"lay_intel_keyboard")->IsVisible(TRUE));
  }
  std::string list;
  for (const std::string &f : faults) list += f + "\n";
  EXPECT_TRUE(faults.empty()) << faults.size() << " faults:\n" << list;
}

}  // namespace
