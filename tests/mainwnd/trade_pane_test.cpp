// The trade pane's frame as the main window runs it: the page radios, the
// refresh of both status bars (also after a good trade login and a good
// login result), lock and unlock, and leaving the trade login, whose logout
// reaches the trade push peer.
#include "Common/TradeTCPApi.h"
#include "Common/proto.pb.h"
#include "Utils/DrawOrderManager.h"
#include "Utils/HttpRequestId.h"
#include "Window/Adapter/PositionList.h"
#include "Window/ContOperate/TransLoginDlg.h"
#include "chart/ActiveQuoteView.h"
#include "chart/QuoteView.h"
#include "controls/FSViewWnd.h"
#include "controls/PositionLine.h"

#include "http/LogCapture.h"
#include "mainwnd/key_presses.h"
#include "mainwnd/trade_session_fixture.h"
#include "peers/FramePeer.h"
#include "support/time_scale.h"

#include <soui/SMessageLoop.h>
#include <soui/controls/SListView.h>
#include <soui/controls/SRichEdit.h>
#include <soui/controls/SSplitWnd.h>
#include <soui/controls/STabCtrl.h>
#include <win32/handle.h>
#include <win32/mutex.h>
#include <win32/process.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr wchar_t kAccount[] = L"10086";
constexpr wchar_t kPassword[] = L"pa55-word";
// The six queries of a refresh, in their order.
const std::vector<int> kRefreshQueries = {UserPosition, TodayOrder, TodayCancel,
                                          TodayFill, FundQuery, ConditionQry};

// A draw-order listener that counts its notifications.
class CountingListener : public CDrawOrderNotify {
 public:
  void OnDrawOrdersChanged() override { ++calls; }
  int calls = 0;
};

class TradePaneTest : public TradeSessionFixture {
 protected:
  void SetUp() override {
    TradeSessionFixture::SetUp();
    CUserInfo *user = CUserInfo::GetInstance();
    user->SetAccount(kAccount);
    user->SetPassword(kPassword);
    user->SetBrokerId(L"8888");
    user->SetToken(L"tok");
    user->SetLoginState(2);
    OpenMainWindow();
    Split(L"spr_main")->ShowPane(1);
    Page(L"tab_login")->SetCurSel(1);
    m_window->UpdateWindow();
    m_requests.Take();
  }
  void TearDown() override {
    win32::SetLaunchRecorder(nullptr);
    DrawOrderManager::GetInstance()->Clear();
    TradeSessionFixture::TearDown();
  }

  SOUI::SSplitWnd *Split(const wchar_t *name) { return static_cast<SOUI::SSplitWnd *>(Find(name)); }
  SOUI::STabCtrl *Page(const wchar_t *name) { return static_cast<SOUI::STabCtrl *>(Find(name)); }
  int PageOf(const wchar_t *name) { return Page(name)->GetCurSel(); }
  // The left button released over `widget`, as the kit reports it.
  static void Release(SOUI::SWindow *widget) {
    SOUI::EventLButtonUp up(widget);
    widget->FireEvent(up);
  }
  void Release(const wchar_t *name) { Release(Find(name)); }
  std::wstring Text(const wchar_t *name) { return Find(name)->GetWindowText().c_str(); }
  // How far the chart area stops above the bottom of its pane.
  int QuotationGap() {
    m_window->UpdateWindow();
    SOUI::SWindow *quotation = Find(L"lay_quotation");
    return quotation->GetParent()->GetClientRect().bottom - quotation->GetWindowRect().bottom;
  }
  // Runs the trade button's login with the login dialog answered OK.
  void LogInThroughTheTradeButton() {
    CUserInfo::GetInstance()->SetLoginState(0);
    Split(L"spr_main")->HidePane(1);
    CUserConfig::GetInstance()->SetRiskDisclosureTime(1);  // accepted long ago
    m_boxes.AnswerDialogs([](SOUI::SHostDialog *dialog) {
      return dynamic_cast<CTransLoginDlg *>(dialog) != nullptr ? IDOK : IDCANCEL;
    });
    Find(L"btn_trade")->FireCommand();
  }
  // The requests posted since the last look: ids, and whether each carried
  // the session token "tok".
  std::vector<int> TakeIdsWithToken() {
    std::vector<int> ids;
    for (const PostedRequest &request : m_requests.Take()) {
      EXPECT_STREQ(request.entity->GetToken(), L"tok") << request.requestId;
      ids.push_back(request.requestId);
    }
    return ids;
  }
};

TEST_F(TradePaneTest, PageRadiosChooseThePagesAndListsTheirRowsGive) {
  struct Row {
    const wchar_t *radio;
    int transaction, search, lists;  // -1: left as it was
    int positionsShown, ordersShown;  // -1: left as it was
    std::vector<int> queries;
  };
  const Row rows[] = {
      {L"rdo_drwt", 0, 0, 0, 0, 1, {}},
      {L"rdo_jy", 0, 0, 0, 1, 1, {}},
      {L"rdo_chic", 0, 0, 0, 1, 0, {}},
      {L"rdo_tjd", 0, 1, 0, -1, -1, {ConditionQry}},
      {L"rdo_drcj", 0, 0, 1, -1, -1, {TodayFill}},
      {L"rdo_chax", 0, 2, -1, -1, -1, {}},
      {L"rdo_jysz", 1, -1, -1, -1, -1, {}},
      {L"rdo_bz", -1, -1, -1, -1, -1, {}},
  };
  std::vector<win32::LaunchRequest> launched;
  win32::SetLaunchRecorder([&](const win32::LaunchRequest &request) { launched.push_back(request); });
  SOUI::SSplitWnd *lists = Split(L"spw_trade");
  for (const Row &row : rows) {
    SCOPED_TRACE(std::string(row.radio, row.radio + std::wcslen(row.radio)));
    // Pages no radio picks, so that "left as it was" shows.
    Page(L"tab_transaction")->SetCurSel(1);
    Page(L"tab_search")->SetCurSel(2);
    Page(L"tab_transaction_list")->SetCurSel(1);
    lists->HidePane(0);
    lists->ShowPane(1);
    Release(row.radio);
    EXPECT_EQ(PageOf(L"tab_transaction"), row.transaction < 0 ? 1 : row.transaction);
    EXPECT_EQ(PageOf(L"tab_search"), row.search < 0 ? 2 : row.search);
    EXPECT_EQ(PageOf(L"tab_transaction_list"), row.lists < 0 ? 1 : row.lists);
    EXPECT_EQ(lists->IsPaneVisible(0), row.positionsShown < 0 ? FALSE : row.positionsShown);
    EXPECT_EQ(lists->IsPaneVisible(1), row.ordersShown < 0 ? TRUE : row.ordersShown);
    EXPECT_EQ(TakeIdsWithToken(), row.queries);
  }
  // The help radio opens the configured address (the web address of the
  // fixture's configuration) with the desktop's opener.
  ASSERT_EQ(launched.size(), 1u);
  EXPECT_EQ(launched[0].function, L"ShellExecuteW");
  EXPECT_EQ(launched[0].arguments, L"open");
  EXPECT_EQ(launched[0].target, L"http://unused");
}

TEST_F(TradePaneTest, PageRadiosReactToTheReleaseNotToTheCommand) {
  Page(L"tab_transaction")->SetCurSel(0);
  Find(L"rdo_jysz")->FireCommand();
  EXPECT_EQ(PageOf(L"tab_transaction"), 0);
  KitDriver driver(m_window.get());
  driver.Click(L"rdo_jysz");
  EXPECT_EQ(PageOf(L"tab_transaction"), 1);
}

TEST_F(TradePaneTest, SearchListTabHasNoPaneToShowAndDoesNotFail) {
  for (int page : {0, 1, 2, 3, 4}) {
    SOUI::EventTabSelChanged changed(Find(L"tab_search"));
    changed.uNewSel = page;
    Find(L"tab_search")->FireEvent(changed);
  }
  for (const wchar_t *pane : {L"lay_zijin", L"lay_lscj", L"lay_jsd", L"lay_crj"}) EXPECT_EQ(Find(pane), nullptr);
  EXPECT_TRUE(m_requests.Take().empty());
}

TEST_F(TradePaneTest, RefreshOfEitherBarPostsTheSixQueriesInOrder) {
  for (const wchar_t *bar : {L"lay_status_chart", L"lay_status"}) {
    SCOPED_TRACE(std::string(bar, bar + std::wcslen(bar)));
    FindIn(bar, L"btn_refresh_jy")->FireCommand();
    EXPECT_EQ(TakeIdsWithToken(), kRefreshQueries);
  }
}

// With the services down every query of a refresh fails; the boxes of their
// failures would stack, each in the loop of the one before.
TEST_F(TradePaneTest, ARefreshWhoseQueriesFailReportsOnce) {
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    FindIn(L"lay_status", L"btn_refresh_jy")->FireCommand();
    ASSERT_EQ(TakeIdsWithToken(), kRefreshQueries);
    // Nothing came back for the first queries; the fund query was refused.
    for (int id : kRefreshQueries) {
      auto *reply = new HttpResult(id == FundQuery ? R"({"code":5,"msg":"busy"})" : "");
      PostMessageW(m_window->GetHwnd(), UM_HTTP_RESPONSE, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(reply));
    }
    SOUI::SMessageLoop::PumpMessages();
    EXPECT_EQ(m_boxes.TakeTexts(), std::vector<std::wstring>{L"无法连接交易服务，请检查网络是否正常"});
  }
  // Outside a refresh each failed query still speaks for itself.
  PostReply(TodayFill, "");
  PostReply(FundQuery, "");
  EXPECT_EQ(m_boxes.TakeTexts(), (std::vector<std::wstring>{L"获取我的成交超时，请检查网络是否正常",
                                                             L"获取资金超时，请检查网络是否正常"}));
}

TEST_F(TradePaneTest, AGoodLoginResultRefreshes) {
  // The login result is the trade link's, subscribed by the trade login.
  auto *good = new EventLogin(nullptr);
  good->m_success = true;
  SOUI::SNotifyCenter::getSingleton().subscribeEvent(EventLogin::EventID, &CMainDlg::OnTradeLoginResult,
                                                     m_window.get());
  FireEvent(good);
  EXPECT_EQ(TakeIdsWithToken(), kRefreshQueries);
}

TEST_F(TradePaneTest, AGoodTradeLoginRefreshes) {
  LogInThroughTheTradeButton();
  ASSERT_EQ(CUserInfo::GetInstance()->GetLoginState(), 2);
  // The login dialog's own requests come first.
  std::vector<PostedRequest> posted = m_requests.Take();
  auto refresh = std::find_if(posted.begin(), posted.end(),
                              [](const PostedRequest &request) { return request.requestId == UserPosition; });
  ASSERT_GE(posted.end() - refresh, static_cast<std::ptrdiff_t>(kRefreshQueries.size()));
  for (int query : kRefreshQueries) {
    EXPECT_EQ(refresh->requestId, query);
    EXPECT_STREQ(refresh->entity->GetToken(), L"tok");
    ++refresh;
  }
}

TEST_F(TradePaneTest, LockShowsTheLockScreenAndKeepsTheLogin) {
  for (const wchar_t *bar : {L"lay_status_chart", L"lay_status"}) {
    SCOPED_TRACE(std::string(bar, bar + std::wcslen(bar)));
    Split(L"spr_main")->ShowPane(1);
    Page(L"tab_login")->SetCurSel(1);
    Find(L"txt_error")->SetWindowText(L"old");
    FindIn(bar, L"btn_lock_jy")->FireCommand();
    EXPECT_FALSE(Split(L"spr_main")->IsPaneVisible(1));
    EXPECT_EQ(QuotationGap(), 32);
    EXPECT_EQ(Text(L"txt_error"), L"");
    EXPECT_EQ(PageOf(L"tab_login"), 0);
    EXPECT_EQ(CUserInfo::GetInstance()->GetLoginState(), 2);
  }
}

TEST_F(TradePaneTest, UnlockTakesOnlyTheUsersPassword) {
  LogCapture log;
  Find(L"btn_lock_jy")->FireCommand();
  struct Row {
    const wchar_t *typed;
    const wchar_t *message;
  };
  for (const Row &row : {Row{L"", L"解锁密码不能为空"}, Row{L"pa55-wor", L"解锁密码错误"}}) {
    Find(L"edt_password")->SetWindowText(row.typed);
    Find(L"btn_unlock")->FireCommand();
    EXPECT_EQ(Text(L"txt_error"), row.message);
    EXPECT_EQ(PageOf(L"tab_login"), 0);
  }
  CUserInfo::GetInstance()->SetLoginState(0);  // the unlock sets it again
  Find(L"edt_password")->SetWindowText(kPassword);
  Find(L"btn_unlock")->FireCommand();
  EXPECT_EQ(PageOf(L"tab_login"), 1);
  EXPECT_EQ(CUserInfo::GetInstance()->GetLoginState(), 2);
  for (const LogCapture::Line &line : log.Lines())
    EXPECT_EQ(AnsiToWide(line.text).find(kPassword), std::wstring::npos);
}

// Enter in the password, typed as the trader types it, unlocks as the
// button does.
TEST_F(TradePaneTest, EnterInThePasswordUnlocks) {
  Find(L"btn_lock_jy")->FireCommand();
  Split(L"spr_main")->ShowPane(1);  // the lock screen in sight, as the trade button shows it
  m_window->UpdateWindow();
  KitDriver drive(m_window.get());
  drive.Click(L"edt_password");
  ASSERT_TRUE(Find(L"edt_password")->IsFocused());
  for (const wchar_t c : std::wstring(L"wrong")) PressKey(drive, 'A', c);
  PressKey(drive, VK_RETURN, L'\r');
  EXPECT_EQ(Text(L"txt_error"), L"解锁密码错误");
  EXPECT_EQ(PageOf(L"tab_login"), 0);
  Find(L"edt_password")->SetWindowText(L"");
  for (const wchar_t c : std::wstring(kPassword)) PressKey(drive, 'A', c);
  PressKey(drive, VK_RETURN, L'\r');
  EXPECT_EQ(PageOf(L"tab_login"), 1);
}

TEST_F(TradePaneTest, PasswordEditRefusesCopyAndCut) {
  Find(L"btn_lock_jy")->FireCommand();
  auto *edit = static_cast<SOUI::SRichEdit *>(Find(L"edt_password"));
  edit->SetWindowText(kPassword);
  SOUI::SetClipboardText(L"before");
  edit->SetSel(0, -1);
  edit->Copy();
  edit->Cut();
  EXPECT_EQ(Text(L"edt_password"), kPassword);
  EXPECT_EQ(std::wstring(SOUI::GetClipboardText().c_str()), L"before");
}

// Eight of the trade link's reconnection pauses (3 s each) at the tests' time
// scale.
constexpr std::chrono::milliseconds kEightPauses{static_cast<int>(8 * 3000 * kTestTimeScale)};

class TradeCloseTest : public TradePaneTest {
 protected:
  // The trade link reconnects within a fraction of its 3 seconds.
  static void SetUpTestSuite() { SetQXTradeApiTimeScale(); }

  void SetUp() override {
    TradePaneTest::SetUp();
    CUserInfo *user = CUserInfo::GetInstance();
    user->SetNick(L"小王");
    user->SetUserId(7);
    user->SetEquity(1234.5);
    user->SetRisk(12);
    // The login holds the mutex "8888-pc-wp-10086" from here on.
    LogInThroughTheTradeButton();
    ASSERT_EQ(user->GetLoginState(), 2);
    m_requests.Take();
  }

  // The authentications the peer has received, in order.
  std::vector<std::string> AuthTokens() {
    std::vector<std::string> tokens;
    for (const peers::RecordedFrame &frame : m_peer.Frames()) {
      if (frame.type != QX_TRADE_SDK::REQ_OPT_AUTH) continue;
      QX_TRADE_SDK::CZELReqUserAuthField auth;
      EXPECT_TRUE(auth.ParseFromString(frame.body));
      tokens.push_back(auth.token());
    }
    return tokens;
  }
  // Connects the trade session to the peer and completes its authentication.
  void ConnectSession() {
    m_session.CreateApi();
    m_session.Connect(SOUI::SStringW(AnsiToWide(m_peer.Address()).c_str()));
    ASSERT_TRUE(m_peer.WaitFrames([](const std::vector<peers::RecordedFrame> &frames) {
      for (const auto &frame : frames)
        if (frame.type == QX_TRADE_SDK::REQ_OPT_AUTH) return true;
      return false;
    }));
    QX_TRADE_SDK::CZELRspUserAuthField reply;
    reply.set_msg("ok");
    ASSERT_TRUE(m_peer.SendFrame(QX_TRADE_SDK::RSP_OPT_AUTH, 0, reply.SerializeAsString(), 0));
    ASSERT_TRUE(SOUI::SMessageLoop::PumpUntil([this] { return m_session.IsLoggedIn(); }, 10000));
  }

  peers::FramePeer m_peer{peers::Protocol::kTrade};
  CTradeTCPApi m_session;
};

TEST_F(TradeCloseTest, LeavesTheTradeLoginAndLetsGoOfTheMutexOnce) {
  ASSERT_NO_FATAL_FAILURE(ConnectSession());
  // Settings as the account had them; the reset must not write them back.
  CUserConfig::GetInstance()->SetOrderVerify(false);
  CUserConfig::GetInstance()->SetDealVoice(L"/x.wav");
  ASSERT_EQ(CUserConfig::GetInstance()->Save(), 1);
  const auto savedAt = std::filesystem::last_write_time(SettingsFile());
  const std::string saved = ReadBytes(SettingsFile());
  DrawOrderManager::GetInstance()->AddOrder(CDrawOrderRecord());
  CountingListener listener;
  DrawOrderManager::GetInstance()->AddListener(L"SHFE.F.cu.2501", &listener);

  const uint64_t closesBefore = win32::CloseHandleCount();
  FindIn(L"lay_status", L"btn_close_jy")->FireCommand();
  EXPECT_EQ(win32::CloseHandleCount(), closesBefore + 1);

  EXPECT_EQ(QuotationGap(), 0);
  EXPECT_EQ(Text(L"txt_error"), L"");
  const CUserInfo *user = CUserInfo::GetInstance();
  EXPECT_EQ(user->GetLoginState(), 0);
  EXPECT_EQ(user->GetUserId(), 0);
  EXPECT_STREQ(user->GetAccount(), L"");
  EXPECT_STREQ(user->GetNick(), L"");
  EXPECT_EQ(user->GetToken(), L"");
  EXPECT_EQ(user->GetEquity(), 0);
  EXPECT_EQ(user->GetRisk(), 0);
  EXPECT_TRUE(CUserConfig::GetInstance()->GetOrderVerify());
  EXPECT_STREQ(CUserConfig::GetInstance()->GetDealVoice(), L"");
  EXPECT_EQ(ReadBytes(SettingsFile()), saved);
  EXPECT_EQ(std::filesystem::last_write_time(SettingsFile()), savedAt);
  EXPECT_TRUE(DrawOrderManager::GetInstance()->GetOrders().empty());
  EXPECT_EQ(listener.calls, 1);
  DrawOrderManager::GetInstance()->RemoveListener(&listener);
  EXPECT_FALSE(Split(L"spr_main")->IsPaneVisible(1));
  EXPECT_TRUE(m_peer.WaitFrames([](const std::vector<peers::RecordedFrame> &frames) {
    for (const auto &frame : frames)
      if (frame.type == QX_TRADE_SDK::REQ_OPT_LOGOUT) return true;
    return false;
  }));
  // Another login may take the account now.
  HANDLE probe = CreateMutexW(nullptr, FALSE, L"8888-pc-wp-10086");
  EXPECT_NE(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  CloseHandle(probe);
  // The destructor does not close the mutex again.
  const uint64_t closesAfter = win32::CloseHandleCount();
  CloseMainWindow();
  EXPECT_EQ(win32::CloseHandleCount(), closesAfter);
}

// What the screen showed of the account goes with it: the greeting's name
// and the figures of both status bars, the lists and the charts' position
// lines; the next login of an account without a nick greets it by account.
TEST_F(TradeCloseTest, ForgetsTheAccountsNameFiguresListsAndPositionLines) {
  ASSERT_NE(ActiveQuoteView, nullptr);
  auto *chart = ActiveQuoteView->FindChildByName2<SOUI::SFSViewWnd>(L"spr_fsview");
  ASSERT_NE(chart, nullptr);
  CContract *shown = FindExchange(L"SHFE")->FindCommodity(L"cu")->FindContract(kFixtureContract);
  ASSERT_NE(shown, nullptr);
  // The price axis runs around 70000, where the position stands.
  shown->m_snapshot.set_qpresettleprice(70000);
  shown->m_snapshot.set_qlastprice(70000);
  chart->SetContract(shown->m_info);
  chart->SetMinuteData({{70300, 1, CTime(2026, 12, 16, 9, 1, 0)}, {69800, 1, CTime(2026, 12, 16, 9, 2, 0)}});
  PostReply(FundQuery, R"({"code":0,"msg":"","data":{"Available":5000,"Equity":8000,"Fee":3,"OccupyDeposit":800}})");
  PostReply(UserPosition,
            R"({"code":0,"msg":"","data":[{"PositionNo":"P1","ExchangeNo":"SHFE","CommodityType":70,"CommodityNo":"cu",)"
            R"("ContractNo":"2501","MatchSide":66,"CommodityTickSize":10.0,"ContractSize":5,"ContractName":"沪铜",)"
            R"("ContractCode":"cu","PositionPrice":70000.0,"PositionQty":2,"AvailableQty":2,"PositionEffect":79,)"
            R"("PreClose":70000.0,"TradeCurrency":"CNY","MarginValue":100.0,"FeeValue":1.0,"PositionProfit":0.0,)"
            R"("TradeTime":"2026-12-16 9:00:00","CreateTime":"2026-12-16 9:00:00"}]})");
  PostReply(TodayFill,
            R"({"code":0,"msg":"","data":[{"MatchTime":"2026-12-16 09:01:02","ContractNo":"2501","CommodityNo":"cu",)"
            R"("MatchSide":66,"PositionEffect":79,"MatchPrice":71230.0,"MatchQty":1,"ContractName":"沪铜2501",)"
            R"("MatchNo":"M1","OrderId":"O-1","FeeValue":2.5}]})");
  auto *buyLine = chart->FindChildByName2<SOUI::SPositionLine>(L"pl_buy");
  ASSERT_NE(buyLine, nullptr);
  const auto rows = [this](const wchar_t *list) {
    auto *view = static_cast<SOUI::SMCListView *>(Find(list));
    return view != nullptr && view->GetAdapter() != nullptr ? view->GetAdapter()->getCount() : -1;
  };
  for (const wchar_t *bar : {L"lay_status", L"lay_status_chart"}) {
    SCOPED_TRACE(bar);
    EXPECT_EQ(TextIn(bar, L"txt_name"), L"小王");
    EXPECT_EQ(TextIn(bar, L"txt_kyzj"), L"5000.00");
  }
  ASSERT_EQ(rows(L"mclv_hold"), 1);
  ASSERT_EQ(rows(L"mclv_hold_detail"), 1);
  ASSERT_EQ(rows(L"mclv_deal"), 1);
  ASSERT_TRUE(buyLine->IsVisible(FALSE));

  FindIn(L"lay_status", L"btn_close_jy")->FireCommand();

  struct Figure {
    const wchar_t *text;
    const wchar_t *shown;
  };
  for (const wchar_t *bar : {L"lay_status", L"lay_status_chart"}) {
    SCOPED_TRACE(bar);
    for (const Figure &figure : {Figure{L"txt_name", L""}, Figure{L"txt_kyzj", L"0.00"}, Figure{L"txt_yhqy", L"0.00"},
                                 Figure{L"txt_sxf", L"0"}, Figure{L"txt_zybzj", L"0.00"}, Figure{L"txt_fxd", L"0.00%"}})
      EXPECT_EQ(TextIn(bar, figure.text), figure.shown) << figure.text;
  }
  for (const wchar_t *list : {L"mclv_hold", L"mclv_hold_detail", L"mclv_myorder", L"mclv_mycancelorder", L"mclv_tjd",
                              L"mclv_deal", L"mclv_fund", L"mclv_hisdeal", L"mclv_crj", L"mclv_jsd_fund",
                              L"mclv_jsd_hisdeal", L"mclv_jsd_close", L"mclv_jsd_hold", L"mclv_jsd_holdcount"})
    EXPECT_EQ(rows(list), 0) << list;
  EXPECT_TRUE(PositionList.empty());
  EXPECT_FALSE(buyLine->IsVisible(FALSE));

  // The next account has no nick: it is greeted by its account.
  CUserInfo *user = CUserInfo::GetInstance();
  user->SetAccount(L"20010");
  user->SetBrokerId(L"8888");
  user->SetToken(L"tok");
  LogInThroughTheTradeButton();
  ASSERT_EQ(user->GetLoginState(), 2);
  for (const wchar_t *bar : {L"lay_status", L"lay_status_chart"}) EXPECT_EQ(TextIn(bar, L"txt_name"), L"20010") << bar;
}

// The server's answer to 关闭交易's logout, through the session to the
// window: a refusal or a reply that cannot be read is shown, and the program
// goes on; only a logout that took place acts on its kind. Whatever the
// answer, the link goes with it: the window shows the account closed, so the
// pushes still on their way draw nothing and nothing is logged in under it.
TEST_F(TradeCloseTest, AFailedLogoutReplyIsShownAndTheLinkEndsAllTheSame) {
  QX_TRADE_SDK::CZELRspUserLogOutField unknownKind;
  unknownKind.set_ltype(static_cast<QX_TRADE_SDK::CZELRspUserLogOutField::LogoutType>(9));
  unknownKind.set_message("?");
  QX_TRADE_SDK::CZELRspUserLogOutField initiative;
  initiative.set_ltype(QX_TRADE_SDK::CZELRspUserLogOutField::INITIATIVE);
  QX_TRADE_SDK::CZELRspOrderDetail order;
  order.set_orderid("O-1");
  order.set_exchangeno("SHFE");
  order.set_commoditytype('F');
  order.set_commodityno("cu");
  order.set_contractno(WideToUtf8(kFixtureContract));
  order.set_orderside('B');
  order.set_positioneffect('O');
  order.set_ordertype('2');
  order.set_orderprice(70000);
  order.set_orderqty(1);
  order.set_orderstate(1);
  struct Case {
    const char *name;
    int code;
    std::string body;
    std::wstring shown;  // empty: no box
  };
  const std::vector<Case> cases = {
      {"refused", 500, "服务器忙", L"退出交易失败:服务器忙"},
      {"body that does not parse", 0, std::string("\x12\x09" "x", 3), L"退出交易失败"},
      {"a kind that does not exist", 0, unknownKind.SerializeAsString(), L"退出交易失败"},
      {"logged out", 0, initiative.SerializeAsString(), L""},
  };
  std::vector<win32::LaunchRequest> launches;
  win32::SetLaunchRecorder([&](const win32::LaunchRequest &request) { launches.push_back(request); });
  size_t authentications = 0;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // Each round logs in again on a new connection.
    if (CUserInfo::GetInstance()->GetLoginState() == 0) LogInThroughTheTradeButton();
    ASSERT_EQ(CUserInfo::GetInstance()->GetLoginState(), 2);
    m_session.CreateApi();
    m_session.Connect(SOUI::SStringW(AnsiToWide(m_peer.Address()).c_str()));
    ++authentications;
    ASSERT_TRUE(m_peer.WaitFrames([&](const std::vector<peers::RecordedFrame> &frames) {
      size_t auths = 0;
      for (const auto &frame : frames) auths += frame.type == QX_TRADE_SDK::REQ_OPT_AUTH;
      return auths >= authentications;
    }));
    ASSERT_TRUE(m_peer.SendFrame(QX_TRADE_SDK::RSP_OPT_AUTH, 0, "", 0));
    ASSERT_TRUE(SOUI::SMessageLoop::PumpUntil([this] { return m_session.IsLoggedIn(); }, 10000));
    const size_t link = m_peer.Accepted() - 1;

    m_window->UpdateWindow();
    KitDriver(m_window.get()).ClickAt(FindIn(L"lay_status", L"btn_close_jy")->GetWindowRect().CenterPoint());
    ASSERT_FALSE(Split(L"spr_main")->IsPaneVisible(1)) << "the click did not close the trade";
    ASSERT_TRUE(m_peer.WaitFrames([&](const std::vector<peers::RecordedFrame> &frames) {
      size_t logouts = 0;
      for (const auto &frame : frames) logouts += frame.type == QX_TRADE_SDK::REQ_OPT_LOGOUT;
      return logouts >= authentications;
    }));
    std::vector<ShownMessageBox> boxes;
    auto tip = [this] { return std::wstring(Find(L"img_user")->GetToolTipText().c_str()); };
    ASSERT_TRUE(m_peer.SendFrame(QX_TRADE_SDK::ON_ACCOUNT_ORDER_UPDATE, 0, order.SerializeAsString(), 0));
    ASSERT_TRUE(m_peer.SendFrame(QX_TRADE_SDK::RSP_OPT_LOGOUT, c.code, c.body, 0));
    ASSERT_TRUE(SOUI::SMessageLoop::PumpUntil(
        [&] {
          for (ShownMessageBox &box : m_boxes.Take()) boxes.push_back(box);
          return !boxes.empty() || m_window->GetHwnd() == nullptr || tip() == L"交易已退出";
        },
        10000));
    ASSERT_NE(m_window->GetHwnd(), nullptr);
    if (c.shown.empty()) {
      EXPECT_TRUE(boxes.empty());
    } else {
      EXPECT_EQ(boxes, (std::vector<ShownMessageBox>{{kProductTitle, c.shown, 0x30}}));
    }
    EXPECT_EQ(tip(), L"交易已退出");
    EXPECT_TRUE(SOUI::SMessageLoop::PumpUntil([&] { return !m_peer.IsOpen(link); }, 10000)) << "the link stayed up";
    EXPECT_FALSE(m_session.IsLoggedIn());
    auto *orders = static_cast<SOUI::SMCListView *>(Find(L"mclv_myorder"));
    EXPECT_EQ(orders->GetAdapter()->getCount(), 0) << "a push of the closed account was drawn";
  }
  // Past several reconnection pauses: no link came back, and none
  // authenticated with the emptied token (whose refusal restarts).
  EXPECT_FALSE(m_peer.WaitConnections(authentications + 1, kEightPauses));
  SOUI::SMessageLoop::PumpMessages();
  EXPECT_EQ(AuthTokens().size(), authentications);
  EXPECT_TRUE(launches.empty());
  EXPECT_NE(m_window->GetHwnd(), nullptr);
}

// A link that drops as the trade closes is not made again: a reconnection
// would authenticate with the emptied token, whose refusal restarts the
// program. (The link's network thread reads the token while the close
// empties it on the UI thread: run under ThreadSanitizer.)
TEST_F(TradeCloseTest, ALinkThatDropsAsTheTradeClosesIsNotMadeAgain) {
  ASSERT_NO_FATAL_FAILURE(ConnectSession());
  std::vector<win32::LaunchRequest> launches;
  win32::SetLaunchRecorder([&](const win32::LaunchRequest &request) { launches.push_back(request); });
  m_peer.CloseClient();
  FindIn(L"lay_status_chart", L"btn_close_jy")->FireCommand();
  EXPECT_FALSE(m_peer.WaitConnections(2, kEightPauses));
  SOUI::SMessageLoop::PumpMessages();
  EXPECT_EQ(AuthTokens(), std::vector<std::string>{"tok"});
  EXPECT_TRUE(launches.empty());
  EXPECT_NE(m_window->GetHwnd(), nullptr);
}

}  // namespace
