// The main window's menus and palettes: the help and system menus under
// their caption buttons, the order lists' context menu, the drawing and
// draw-order palettes, the trade pane's maximise and minimise, refresh,
// and the hidden split-screen command.
#include "Utils/Encoding.h"
#include "Utils/HttpEntity.h"
#include "Utils/HttpRequestId.h"
#include "Utils/UserConfig.h"
#include "Utils/UserInfo.h"
#include "Window/AboutDlg.h"
#include "Window/Adapter/OrdersMcAdapter.h"
#include "Window/ContOperate/ChangePwdDlg.h"
#include "Window/ContOperate/OrderUpdateDlg.h"
#include "Window/CurrencyDlg.h"
#include "Window/DrawDlg.h"
#include "Window/DrawOrderDlg.h"
#include "Window/HotKeyDlg.h"
#include "Window/MAccounts/AccountNodifyManager.h"
#include "chart/ActiveQuoteView.h"
#include "chart/QuoteView.h"

#include "support/main_window_fixture.h"

#include <soui/SScreen.h>
#include <soui/controls/SListView.h>
#include <soui/controls/SMenuEx.h>
#include <soui/controls/SSplitWnd.h>
#include <win32/process.h>

#include <functional>
#include <string>
#include <vector>

namespace {

constexpr wchar_t kNotLoggedIn[] = L"当前用户未登录，请登录后重试";

class MenusTest : public MainWindowFixture {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    OpenMainWindow();
    m_window->ShowWindow(SW_SHOW);
    m_boxes.AnswerDialogs([this](SOUI::SHostDialog *dialog) {
      m_dialogs.push_back(DialogName(dialog));
      m_lastDialogPlace = dialog->GetWindowRect();
      return m_dialogResult;
    });
  }
  void TearDown() override {
    SOUI::SMenuEx::SetTrackHook(nullptr);
    AccountNodifySetFollow(false);
    CUserInfo::GetInstance()->SetLoginState(0);
    CUserInfo::GetInstance()->SetToken(L"");
    MainWindowFixture::TearDown();
  }

  static std::wstring DialogName(SOUI::SHostDialog *dialog) {
    if (dynamic_cast<CAboutDlg *>(dialog)) return L"about";
    if (dynamic_cast<CHotKeyDlg *>(dialog)) return L"hot keys";
    if (dynamic_cast<CCurrencyDlg *>(dialog)) return L"currency";
    if (dynamic_cast<CChangePwdDlg *>(dialog)) return L"password";
    if (dynamic_cast<COrderUpdateDlg *>(dialog)) return L"order update";
    return L"other";
  }

  // Presses `button` and answers its menu with `choice`; the menu as shown
  // goes to `look` first.
  void ChooseInMenu(const wchar_t *button, int choice, std::function<void(SOUI::SMenuEx &)> look = nullptr) {
    SOUI::SMenuEx::SetTrackHook([&](SOUI::SMenuEx *menu) {
      ++m_menusShown;
      m_trackPoint = menu->GetTrackPoint();
      if (look) look(*menu);
      return choice;
    });
    KitDriver(m_window.get()).Click(button);
    SOUI::SMenuEx::SetTrackHook(nullptr);
  }
  bool Visible(SOUI::SHostWnd *window) const { return window->IsWindowVisible() != FALSE; }
  // How far the chart area stops above the bottom of its pane.
  int QuotationGap() {
    m_window->UpdateWindow();
    SOUI::SWindow *quotation = Find(L"lay_quotation");
    return quotation->GetParent()->GetClientRect().bottom - quotation->GetWindowRect().bottom;
  }

  // The order list with `row` as its one order, on the lists' pane shown.
  SOUI::SMCListView *ListOneOrder(const COrderRow &row) {
    auto *list = m_window->FindChildByName2<SOUI::SMCListView>(L"mclv_myorder");
    auto *orders = list != nullptr ? dynamic_cast<COrdersMcAdapter *>(list->GetMcAdapter()) : nullptr;
    EXPECT_NE(orders, nullptr);
    if (orders == nullptr) return nullptr;
    orders->AddRow({row});
    orders->notifyDataSetChanged();
    m_window->FindChildByName2<SOUI::SSplitWnd>(L"spr_main")->ShowPane(1);  // the lists' pane
    m_window->UpdateWindow();
    return list;
  }

  // A widget's place on the screen.
  SOUI::CRect ScreenRect(SOUI::SWindow *widget) {
    SOUI::CRect rect = widget->GetWindowRect();
    rect.OffsetRect(m_window->GetWindowRect().TopLeft());
    return rect;
  }
  // A point on the quote board's first row, client pixels.
  SOUI::CPoint BoardRow() {
    auto *board = Find(L"quote_view")->FindChildByName2<SOUI::SMCListView>(L"mclv_quotation");
    EXPECT_NE(board, nullptr);
    if (board == nullptr) return SOUI::CPoint(-1, -1);
    const SOUI::CRect rows = board->GetWindowRect();
    for (int y = rows.top; y < rows.bottom; ++y)
      if (board->HitTestItem(SOUI::CPoint(rows.CenterPoint().x, y)) == 0) return SOUI::CPoint(rows.CenterPoint().x, y + 4);
    ADD_FAILURE() << "no row on the board";
    return SOUI::CPoint(-1, -1);
  }
  // Right-clicks `at` (client pixels); the menu pops up as it does for a
  // person and is closed with nothing chosen. Where it stood on the screen.
  SOUI::CRect MenuShownAt(SOUI::CPoint at) {
    m_lastDialogPlace = SOUI::CRect();
    KitDriver(m_window.get()).RightClickAt(at.x, at.y);
    return m_lastDialogPlace;
  }

  std::vector<std::wstring> m_dialogs;
  SOUI::CRect m_lastDialogPlace;  // screen pixels
  int m_dialogResult = IDCANCEL;
  int m_menusShown = 0;
  POINT m_trackPoint{0, 0};
};

TEST_F(MenusTest, TheHelpMenuPopsUpUnderItsButtonAndOpensTheAboutBoxOrTheDrawingPalette) {
  ChooseInMenu(L"btn_help", 100);
  const SOUI::CRect button = Find(L"btn_help")->GetClientRect();
  POINT corner{button.left, button.bottom};
  ClientToScreen(m_window->GetHwnd(), &corner);
  EXPECT_EQ(m_trackPoint.x, corner.x);
  EXPECT_EQ(m_trackPoint.y, corner.y);
  EXPECT_EQ(m_dialogs, std::vector<std::wstring>{L"about"});

  CDrawOrderDlg::GetInstance()->ShowWindow(SW_SHOW);
  ChooseInMenu(L"btn_help", 101);
  EXPECT_TRUE(Visible(CDrawDlg::GetInstance()));
  EXPECT_FALSE(Visible(CDrawOrderDlg::GetInstance()));
}

TEST_F(MenusTest, TheSystemMenuNeedsATokenForItsSettingsAndShowsTheFollowSwitch) {
  std::vector<bool> enabled;
  bool followChecked = false;
  const auto look = [&](SOUI::SMenuEx &menu) {
    enabled.clear();
    for (int id = 100; id <= 106; ++id) enabled.push_back(menu.IsChoosable(id));
    followChecked = menu.GetMenuItem(106)->IsChecked() != FALSE;
  };
  ChooseInMenu(L"btn_sys", 0, look);
  EXPECT_EQ(enabled, (std::vector<bool>{false, false, true, false, true, true, true}));
  EXPECT_FALSE(followChecked);

  CUserInfo::GetInstance()->SetToken(L"token");
  AccountNodifySetFollow(true);
  ChooseInMenu(L"btn_sys", 0, look);
  EXPECT_EQ(enabled, std::vector<bool>(7, true));
  EXPECT_TRUE(followChecked);
}

TEST_F(MenusTest, TheSystemMenusCommands) {
  CUserInfo::GetInstance()->SetToken(L"token");
  ChooseInMenu(L"btn_sys", 100);
  ChooseInMenu(L"btn_sys", 101);
  EXPECT_EQ(m_dialogs, (std::vector<std::wstring>{L"hot keys", L"currency"}));

  // 102 presses the refresh button: the board's exchange is asked for.
  m_requests.Take();
  ChooseInMenu(L"btn_sys", 102);
  EXPECT_EQ(m_requests.TakeIds(), std::vector<int>{ExchangeContract});

  // The follower items and the switch need a trade login.
  for (int item : {104, 105, 106}) {
    ChooseInMenu(L"btn_sys", item);
    EXPECT_EQ(m_boxes.TakeTexts(), std::vector<std::wstring>{kNotLoggedIn}) << item;
  }
  EXPECT_FALSE(AccountNodifyGetFollow());
  CUserInfo::GetInstance()->SetLoginState(2);
  ChooseInMenu(L"btn_sys", 106);
  EXPECT_TRUE(AccountNodifyGetFollow());
  ChooseInMenu(L"btn_sys", 106);
  EXPECT_FALSE(AccountNodifyGetFollow());

  // A cancelled password change changes nothing; a changed one restarts.
  m_dialogs.clear();
  ChooseInMenu(L"btn_sys", 103);
  EXPECT_TRUE(m_boxes.Take().empty());
  std::vector<win32::LaunchRequest> launches;
  win32::SetLaunchRecorder([&](const win32::LaunchRequest &request) { launches.push_back(request); });
  m_dialogResult = 1;
  ChooseInMenu(L"btn_sys", 103);
  win32::SetLaunchRecorder(nullptr);
  EXPECT_EQ(m_dialogs, (std::vector<std::wstring>{L"password", L"password"}));
  EXPECT_EQ(m_boxes.Take(), (std::vector<ShownMessageBox>{{L"修改密码提示", L"密码修改成功，请重启软件", 0x30}}));
  EXPECT_EQ(launches.size(), 1u);
  EXPECT_EQ(m_window->GetHwnd(), nullptr);
}

TEST_F(MenusTest, TheDrawOrderPaletteNeedsATradeLogin) {
  CDrawDlg::GetInstance()->ShowWindow(SW_SHOW);
  KitDriver(m_window.get()).Click(L"btn_draworder");
  EXPECT_EQ(m_boxes.TakeTexts(), std::vector<std::wstring>{kNotLoggedIn});
  EXPECT_FALSE(Visible(CDrawDlg::GetInstance()));
  EXPECT_FALSE(Visible(CDrawOrderDlg::GetInstance()));

  CUserInfo::GetInstance()->SetLoginState(2);
  KitDriver(m_window.get()).Click(L"btn_draworder");
  EXPECT_TRUE(Visible(CDrawOrderDlg::GetInstance()));
  KitDriver(m_window.get()).Click(L"btn_draw");
  EXPECT_TRUE(Visible(CDrawDlg::GetInstance()));
  EXPECT_FALSE(Visible(CDrawOrderDlg::GetInstance()));
}

// The board's menu opened where a trader clicks: beside the pointer, or
// above or left of it where the screen ends below or right of it, and
// always wholly on the screen.
TEST_F(MenusTest, AMenuOpenedNearTheScreensEdgeOpensUpwardOrLeftwardOnTheScreen) {
  RECT area{};
  ASSERT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0));
  const SOUI::CRect work(area);
  const SOUI::CPoint row = BoardRow();
  ASSERT_GE(row.y, 0);
  const SOUI::CRect main = m_window->GetWindowRect();
  struct Case {
    const char *name;
    SOUI::CPoint pointer;  // screen pixels
    bool upward, leftward;
  };
  const Case cases[] = {
      {"open space", {work.left + 300, work.top + 200}, false, false},
      {"near the bottom", {work.left + 300, work.bottom - 20}, true, false},
      {"near the right", {work.right - 20, work.top + 200}, false, true},
      {"near the bottom right corner", {work.right - 20, work.bottom - 20}, true, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // The window stands so that the row lies under the pointer.
    m_window->MoveWindow(c.pointer.x - row.x, c.pointer.y - row.y, main.Width(), main.Height());
    const SOUI::CRect menu = MenuShownAt(row);
    ASSERT_FALSE(menu.IsRectEmpty()) << "no menu";
    EXPECT_GE(menu.left, work.left);
    EXPECT_GE(menu.top, work.top);
    EXPECT_LE(menu.right, work.right);
    EXPECT_LE(menu.bottom, work.bottom);
    EXPECT_EQ(c.upward ? menu.bottom : menu.top, c.pointer.y);
    EXPECT_EQ(c.leftward ? menu.right : menu.left, c.pointer.x);
  }
}

// The drawing and draw-order palettes open over the charts, from the
// toolbar and from the chart's menu, wherever the main window stands: never
// at the screen's corner nor over the window's menu and tool bars, and on a
// K-line never over the chart's titles (the contract's, the indicators').
TEST_F(MenusTest, ThePalettesOpenOverTheCharts) {
  CUserInfo::GetInstance()->SetLoginState(2);
  const SOUI::CRect main = m_window->GetWindowRect();
  m_window->MoveWindow(300, 200, main.Width(), main.Height());
  m_window->UpdateWindow();
  const auto over = [&](SOUI::SHostWnd *palette) {
    const SOUI::CRect charts = ScreenRect(Find(L"lay_quotation"));
    const SOUI::CRect placed = palette->GetWindowRect();
    SOUI::CRect inside;
    return Visible(palette) && inside.IntersectRect(placed, charts) && inside == placed;
  };
  const auto describe = [](SOUI::SHostWnd *palette) {
    const SOUI::CRect r = palette->GetWindowRect();
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
  };
  KitDriver(m_window.get()).Click(L"btn_draw");
  EXPECT_TRUE(over(CDrawDlg::GetInstance())) << describe(CDrawDlg::GetInstance());
  KitDriver(m_window.get()).Click(L"btn_draworder");
  EXPECT_TRUE(over(CDrawOrderDlg::GetInstance())) << describe(CDrawOrderDlg::GetInstance());

  // From the K-line chart's menu, after the window moved again.
  CDrawOrderDlg::GetInstance()->ShowWindow(SW_HIDE);
  m_window->MoveWindow(40, 90, main.Width(), main.Height());
  ActiveQuoteView->FindChildByName2<SOUI::SMCListView>(L"mclv_quotation")->SetSel(0, TRUE);
  KitDriver(m_window.get()).Click(L"btn_k_day");
  const SOUI::CPoint chart = Find(L"spr_klview")->GetWindowRect().CenterPoint();
  SOUI::SMenuEx::SetTrackHook([](SOUI::SMenuEx *) { return 1300; });  // "画线下单"
  KitDriver(m_window.get()).RightClickAt(chart.x, chart.y);
  SOUI::SMenuEx::SetTrackHook(nullptr);
  EXPECT_TRUE(over(CDrawOrderDlg::GetInstance())) << describe(CDrawOrderDlg::GetInstance());
  const auto clearOfTheTitles = [&](SOUI::SHostWnd *palette) {
    const SOUI::CRect placed = palette->GetWindowRect();
    SOUI::CRect both;
    for (SOUI::SWindow *title : {Find(L"txt_contractdesc"), Find(L"txt_kl_name")->GetParent()})
      if (both.IntersectRect(placed, ScreenRect(title))) return false;
    return true;
  };
  EXPECT_TRUE(clearOfTheTitles(CDrawOrderDlg::GetInstance())) << describe(CDrawOrderDlg::GetInstance());
  CDrawOrderDlg::GetInstance()->ShowWindow(SW_HIDE);
  KitDriver(m_window.get()).Click(L"btn_draw");
  EXPECT_TRUE(over(CDrawDlg::GetInstance())) << describe(CDrawDlg::GetInstance());
  EXPECT_TRUE(clearOfTheTitles(CDrawDlg::GetInstance())) << describe(CDrawDlg::GetInstance());
}

TEST_F(MenusTest, TheOrderListMenuModifiesTheOrderUnderThePoint) {
  COrderRow row;
  row.OrderId = L"A1";
  row.CommodityNo = L"cu";
  row.ContractNo = L"2501";
  row.OrderQty = 3;
  row.OrderPrice = 70010;
  row.CommodityTickSize = 10;
  SOUI::SMCListView *list = ListOneOrder(row);
  ASSERT_NE(list, nullptr);
  // Off the rows nothing shows.
  SOUI::EventCtxMenu nowhere(list);
  nowhere.pt = {list->GetWindowRect().left + 2, list->GetWindowRect().bottom - 2};
  SOUI::SMenuEx::SetTrackHook([&](SOUI::SMenuEx *) {
    ++m_menusShown;
    return 100;
  });
  list->FireEvent(nowhere);
  EXPECT_EQ(m_menusShown, 0);
  SOUI::EventCtxMenu onRow(list);
  const SOUI::CRect first = list->GetItemRect(0);
  onRow.pt = {first.left + 4, first.top + 4};
  list->FireEvent(onRow);
  SOUI::SMenuEx::SetTrackHook(nullptr);
  EXPECT_EQ(m_menusShown, 1);
  EXPECT_EQ(m_dialogs, std::vector<std::wstring>{L"order update"});
}

// 修改 sends what the trader typed or nothing: 3738.5 on a tick of 1 went
// out as 3738. The dialog's message layer says why and the dialog stays.
TEST_F(MenusTest, TheOrderUpdateDialogSendsThePriceAsTypedOrSaysWhyNot) {
  COrderRow row;
  row.OrderId = L"A1";
  row.CommodityNo = L"rb";
  row.ContractNo = L"2705";
  row.OrderQty = 1;
  row.OrderPrice = 3738;
  row.CommodityTickSize = 1;
  SOUI::SMCListView *list = ListOneOrder(row);
  ASSERT_NE(list, nullptr);
  struct Case {
    const wchar_t *typed;
    const wchar_t *shown;  // in the message layer; null: hidden
    const wchar_t *sent;   // NewPrice; null: nothing sent
  };
  const Case cases[] = {{L"3738.5", L"价格须为最小变动价位1的整数倍", nullptr},
                        {L"3738abc", L"价格不正确", nullptr},
                        {L"3739", nullptr, L"3739"}};
  for (const Case &c : cases) {
    SCOPED_TRACE(WideToUtf8(c.typed));
    std::wstring shown;
    m_boxes.AnswerDialogs([&](SOUI::SHostDialog *dialog) {
      KitDriver drive(dialog);
      dialog->UpdateWindow();  // laid out, as shown
      SOUI::SWindow *price = drive.Find(L"edt_price");
      drive.Click(L"edt_price");
      price->SetWindowText(L"");
      for (const wchar_t *ch = c.typed; *ch != L'\0'; ++ch) drive.Char(*ch);
      drive.Click(L"btn_ok");
      SOUI::SWindow *error = drive.Find(L"txt_error");
      if (error->GetParent()->IsVisible(TRUE)) shown = error->GetWindowText().c_str();
      return IDCANCEL;
    });
    SOUI::SMenuEx::SetTrackHook([](SOUI::SMenuEx *) { return 100; });
    SOUI::EventCtxMenu onRow(list);  // the list's right click on its row
    const SOUI::CRect first = list->GetItemRect(0);
    onRow.pt = {first.left + 4, first.top + 4};
    list->FireEvent(onRow);
    SOUI::SMenuEx::SetTrackHook(nullptr);
    EXPECT_EQ(shown, c.shown != nullptr ? c.shown : L"");
    std::vector<std::wstring> sent;
    for (const PostedRequest &request : m_requests.Take()) {
      if (auto *update = dynamic_cast<CTemplateHttpEntity *>(request.entity.get());
          update != nullptr && request.requestId == OrderUpdate)
        sent.emplace_back(update->GetParam2());
    }
    EXPECT_EQ(sent, c.sent != nullptr ? std::vector<std::wstring>{c.sent} : std::vector<std::wstring>{});
  }
}

TEST_F(MenusTest, TheTradePaneIsMaximisedAndMinimisedUnlessStreamlined) {
  auto *split = m_window->FindChildByName2<SOUI::SSplitWnd>(L"spr_main");
  ASSERT_NE(split, nullptr);
  // The chart status bar, with btn_max_jy, shows once the pane is hidden.
  Find(L"btn_min_jy")->FireCommand();
  KitDriver(m_window.get()).Click(L"btn_max_jy");
  EXPECT_TRUE(split->IsPaneVisible(1));
  EXPECT_EQ(QuotationGap(), 0);

  CUserConfig::GetInstance()->SetStreamline(true);
  Find(L"btn_min_jy")->FireCommand();
  EXPECT_TRUE(split->IsPaneVisible(1));
  CUserConfig::GetInstance()->SetStreamline(false);
  Find(L"btn_min_jy")->FireCommand();
  EXPECT_FALSE(split->IsPaneVisible(1));
  EXPECT_EQ(QuotationGap(), 32);
}

TEST_F(MenusTest, RefreshDisablesTheButtonOnlyForTheExchangesContracts) {
  SOUI::SWindow *refresh = Find(L"btn_refresh");
  m_requests.Take();
  KitDriver(m_window.get()).Click(L"btn_refresh");
  const std::vector<PostedRequest> posted = m_requests.Take();
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(posted[0].requestId, ExchangeContract);
  const SOUI::SWindow *tab = ActiveQuoteView->FindChildByName(L"scr_exchange")->GetWindow(SOUI::GSW_FIRSTCHILD);
  EXPECT_EQ(std::wstring(dynamic_cast<const CTemplateHttpEntity &>(*posted[0].entity).GetParam1()),
            std::to_wstring(tab->GetUserData()));
  EXPECT_TRUE(refresh->IsDisabled());
  PostReply(ExchangeContract, R"({"code":0,"msg":"","data":[]})");
  EXPECT_FALSE(refresh->IsDisabled());

  // The watch list without a token posts nothing and keeps the button.
  Find(L"rdo_custom")->SetCheck(TRUE);
  refresh->FireCommand();
  EXPECT_TRUE(m_requests.Take().empty());
  EXPECT_FALSE(refresh->IsDisabled());
  CUserInfo::GetInstance()->SetToken(L"token");
  refresh->FireCommand();
  EXPECT_EQ(m_requests.TakeIds(), std::vector<int>{OptionQuery});
  EXPECT_FALSE(refresh->IsDisabled());
}

TEST_F(MenusTest, TheSplitScreenCommandChangesNothing) {
  SOUI::EventCmd pressed(Find(L"btn_page"));
  EXPECT_TRUE(Find(L"btn_page")->FireEvent(pressed));
  EXPECT_EQ(m_menusShown, 0);
}

}  // namespace
