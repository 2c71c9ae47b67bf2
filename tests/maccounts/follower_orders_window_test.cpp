// Follow trading as a user sees it, against the simulated broker's CTP
// front: an account added in 多账号设置 after the main window was made
// follows the main account's order, and 多账号下单界面 then lists the
// account and, once it is chosen, its position, order and fill as the
// account's own server reports them.
#include <gtest/gtest.h>

#include <soui/SMessageLoop.h>
#include <soui/controls/SListView.h>
#include <soui/controls/SMenuEx.h>
#include <soui/controls/STabCtrl.h>

#include <cwchar>
#include <functional>
#include <string>

#include "Utils/DBManager.h"
#include "Utils/Encoding.h"
#include "Utils/UserInfo.h"
#include "Window/MAccounts/AccountDlg.h"
#include "Window/MAccounts/AccountNodifyManager.h"
#include "Window/MAccounts/OrderDlg.h"
#include "maccounts/follow_front.h"
#include "simbroker/start_broker.h"
#include "support/kit_driver.h"
#include "support/main_window_fixture.h"
#include "support/scratch_folder.h"

namespace {

// Item ids of the main window's system menu, handed back by the track hook in ChooseSystemMenu.
constexpr int kFollowerAccounts = 104;  // 多账号设置
constexpr int kFollowerOrders = 105;    // 多账号下单界面
constexpr int kFollowSwitch = 106;      // 多账号下单启用

// One broker serves all tests of the suite, while the main window is set up for each test. The
// tests therefore sign in different accounts, sim002 and sim001, so that the positions and fills
// of one do not show up in the other's lists.
class FollowerOrdersWindowTest : public MainWindowFixture {
 protected:
  static void SetUpTestSuite() {
    SetUpFollowTestProcess();
    // The folder comes first because the broker is given a path inside it; teardown deletes the
    // two in the opposite order.
    s_state = new ScratchFolder("norvik-follower-orders-window");
    s_broker = StartBroker(s_state->Path() + "keys", 5, 1);
  }
  static void TearDownTestSuite() {
    delete s_broker;
    delete s_state;
  }
  void SetUp() override {
    ASSERT_NE(s_broker, nullptr);
    MainWindowFixture::SetUp();
  }
  // The follow switch, the connections and the login state are reached through free functions and
  // a singleton, so they outlive the window and must be reset for the next test. The stored
  // accounts are read before the base teardown, as their ids are the keys for removing the
  // connections.
  void TearDown() override {
    AccountNodifySetFollow(false);
    std::vector<CAccountRecord> stored;
    DBSelectAccounts(stored);
    for (const CAccountRecord &account : stored) AccountNodifyRemove(account.m_id);
    CUserInfo::GetInstance()->SetLoginState(0);
    MainWindowFixture::TearDown();
  }

  // Chooses `item` of the main window's system menu.
  void ChooseSystemMenu(int item) {
    // The hook answers in place of a user picking from the menu. It is needed only during the
    // click and is taken away at once, so that a menu opened later is not answered with this item.
    SOUI::SMenuEx::SetTrackHook([item](SOUI::SMenuEx *) { return item; });
    KitDriver(m_window.get()).Click(L"btn_sys");
    SOUI::SMenuEx::SetTrackHook(nullptr);
  }
  // Gives -1 when the list or its adapter is missing, which keeps a window that was not built
  // apart from a list with no rows.
  static int Rows(SOUI::SMCListView *list) {
    return list != nullptr && list->GetAdapter() != nullptr ? list->GetAdapter()->getCount() : -1;
  }
  // Paints first, because the text is read from the row's panel and the row must have been drawn.
  // A missing row or cell gives an empty text, so the caller's comparison fails instead of the
  // test crashing.
  static std::wstring Cell(SOUI::SHostWnd &host, SOUI::SMCListView *list, int row, const wchar_t *name) {
    host.UpdateWindow();
    SOUI::SItemPanel *panel = list->GetItemPanel(row);
    SOUI::SWindow *cell = panel != nullptr ? panel->FindChildByName(name) : nullptr;
    return cell != nullptr ? std::wstring(cell->GetWindowText().c_str()) : std::wstring();
  }
  static bool PumpUntil(const std::function<bool()> &done) { return SOUI::SMessageLoop::PumpUntil(done, 20000); }

  static ScratchFolder *s_state;
  static simbroker::Broker *s_broker;
};

ScratchFolder *FollowerOrdersWindowTest::s_state = nullptr;
simbroker::Broker *FollowerOrdersWindowTest::s_broker = nullptr;

TEST_F(FollowerOrdersWindowTest, AnAddedFollowerIsListedWithItsPositionOrderAndFill) {
  CMainDlg &main = OpenMainWindow();
  main.ShowWindow(SW_SHOW);
  CUserInfo::GetInstance()->SetLoginState(2);

  // 多账号设置: the user adds sim002, which signs in at once.
  ChooseSystemMenu(kFollowerAccounts);
  CAccountDlg *accounts = CAccountDlg::GetInstance();
  ASSERT_TRUE(accounts->IsWindowVisible());
  const std::string ctp = s_broker->CtpAddress();
  KitDriver settings(accounts);
  settings.Find(L"edt_address")->SetWindowText(L"127.0.0.1");
  // The port is what follows the last colon: an address ending in ":41205" gives "41205".
  settings.Find(L"edt_port")->SetWindowText(AnsiToWide(ctp.substr(ctp.rfind(':') + 1)).c_str());
  settings.Find(L"edt_account")->SetWindowText(L"sim002");
  settings.Find(L"edt_passwd")->SetWindowText(L"123456");
  settings.Find(L"edt_nickname")->SetWindowText(L"二号");
  settings.Click(L"btn_add");
  std::vector<CAccountRecord> stored;
  DBSelectAccounts(stored);
  // Must stop here on any other count, since the id of the first row is used from now on to find
  // the connection.
  ASSERT_EQ(stored.size(), 1u);
  const int64_t follower = stored[0].m_id;
  // Signing in goes on while the loop runs. The order below must wait for it, or there would be no
  // signed-in follower to send it.
  ASSERT_TRUE(PumpUntil([&] { return AccountNodifyFind(follower)->IsLoggedIn(); }));
  accounts->ShowWindow(SW_HIDE);

  // 多账号下单启用, then the main account's order: the follower buys one lot too.
  ChooseSystemMenu(kFollowSwitch);
  ASSERT_TRUE(AccountNodifyGetFollow());
  const simbroker::Market &market = s_broker->GetMarket();
  // Taken from the broker's own market, so the order names a contract that the follower's front
  // knows.
  const simbroker::Contract &contract = market.Contracts().front();
  const simbroker::Commodity &commodity = market.CommodityOf(contract);
  // A market order ('1') to buy ('B') one lot, with price 0 and the opening effect 'O'.
  main.FollowPlaceOrder(AnsiToWide(commodity.exchangeNo).c_str(), AnsiToWide(commodity.no).c_str(),
                        AnsiToWide(contract.no).c_str(), commodity.type, '1', 'B', 0, 1, 'O');

  // 多账号下单界面 lists the account; choosing it lists what it holds.
  ChooseSystemMenu(kFollowerOrders);
  // The window is shown only after the order went out, so its pages have to bring in what already
  // happened once the account is chosen.
  COrderDlg *orders = COrderDlg::GetInstance();
  ASSERT_TRUE(orders->IsWindowVisible());
  orders->UpdateWindow();
  auto *accountList = orders->FindChildByName2<SOUI::SMCListView>(L"mc_account");
  ASSERT_EQ(Rows(accountList), 1);
  EXPECT_EQ(Cell(*orders, accountList, 0, L"txt_account"), L"sim002");
  KitDriver(orders).ClickAt(accountList->GetItemRect(0).CenterPoint());
  ASSERT_EQ(accountList->GetSel(), 0);

  const std::wstring code = AnsiToWide(contract.code);
  struct Page {
    const wchar_t *list;
    int tab;
  };
  // Position, order and fill are three views of the same single buy, so each page must come to
  // exactly one row with the same account, contract and side.
  for (const Page &page : {Page{L"mc_position", 0}, Page{L"mc_order", 1}, Page{L"mc_trade", 2}}) {
    auto *list = orders->FindChildByName2<SOUI::SMCListView>(page.list);
    // Walks up from the list to the tab control around it and turns to the list's page, because
    // the cells of a hidden page would not be drawn and could not be read.
    for (SOUI::SWindow *w = list; w != nullptr; w = w->GetParent())
      if (auto *tabs = SOUI::sobj_cast<SOUI::STabCtrl>(w)) tabs->SetCurSel(page.tab);
    EXPECT_TRUE(PumpUntil([&] { return Rows(list) == 1; })) << WideToAnsi(page.list) << ": " << Rows(list);
    // Without its row there is nothing to read, but the other pages are still checked.
    if (Rows(list) != 1) continue;
    EXPECT_EQ(Cell(*orders, list, 0, L"txt_account"), L"sim002") << WideToAnsi(page.list);
    EXPECT_EQ(Cell(*orders, list, 0, L"txt_contract"), code) << WideToAnsi(page.list);
    EXPECT_EQ(Cell(*orders, list, 0, L"txt_side"), L"买入") << WideToAnsi(page.list);
  }
}

// The main account opens a short, then buys it back (买入 平仓), both at the
// market: the follower's fills page shows the follower's own fills, the
// close as a close, each at the price it was filled at.
TEST_F(FollowerOrdersWindowTest, FillsShowTheFollowersOwnOpenOrCloseAndTheirPrice) {
  CMainDlg &main = OpenMainWindow();
  main.ShowWindow(SW_SHOW);
  CUserInfo::GetInstance()->SetLoginState(2);
  const std::string ctp = s_broker->CtpAddress();
  CAccountRecord record;
  record.m_address = L"127.0.0.1";
  record.m_port = static_cast<uint16_t>(std::stoi(ctp.substr(ctp.rfind(':') + 1)));
  record.m_account = L"sim001";
  record.m_password = L"123456";
  // The id from the table has to be in the record before the connection is added: the lookup below
  // goes by it, and so does the removal in TearDown.
  record.m_id = DBInsertAccount(record);
  ASSERT_GT(record.m_id, 0);
  AccountNodifyAdd(record);
  ASSERT_TRUE(PumpUntil([&] { return AccountNodifyFind(record.m_id)->IsLoggedIn(); }));
  ChooseSystemMenu(kFollowSwitch);
  ASSERT_TRUE(AccountNodifyGetFollow());

  ChooseSystemMenu(kFollowerOrders);
  COrderDlg *orders = COrderDlg::GetInstance();
  orders->UpdateWindow();
  auto *accountList = orders->FindChildByName2<SOUI::SMCListView>(L"mc_account");
  ASSERT_EQ(Rows(accountList), 1);
  KitDriver(orders).ClickAt(accountList->GetItemRect(0).CenterPoint());
  auto *fills = orders->FindChildByName2<SOUI::SMCListView>(L"mc_trade");
  // Tab 2 is the fills page. It is clicked here before any order is sent, so both fills have to
  // appear on a page that is already open.
  for (SOUI::SWindow *w = fills; w != nullptr; w = w->GetParent())
    if (auto *tabs = SOUI::sobj_cast<SOUI::STabCtrl>(w)) KitDriver(orders).ClickAt(tabs->GetItemRect(2).CenterPoint());
  ASSERT_TRUE(fills->IsVisible(TRUE));

  const simbroker::Market &market = s_broker->GetMarket();
  const simbroker::Contract &contract = market.Contracts().front();
  const simbroker::Commodity &commodity = market.CommodityOf(contract);
  // Both orders differ only in side and effect; each is one lot at the market with price 0.
  auto follow = [&](int side, int effect) {
    main.FollowPlaceOrder(AnsiToWide(commodity.exchangeNo).c_str(), AnsiToWide(commodity.no).c_str(),
                          AnsiToWide(contract.no).c_str(), commodity.type, '1', side, 0, 1, effect);
  };
  follow('S', 'O');
  // The short must be filled before the buy that closes it is sent, or there would be no position
  // to close. Waiting also settles the order of the rows.
  ASSERT_TRUE(PumpUntil([&] { return Rows(fills) == 1; })) << Rows(fills);
  follow('B', 'C');
  ASSERT_TRUE(PumpUntil([&] { return Rows(fills) == 2; })) << Rows(fills);

  struct Fill {
    const wchar_t *side, *offset;
  };
  // In order of filling: row 0 is the opening sell, row 1 the closing buy.
  const Fill expected[] = {{L"卖出", L"开仓"}, {L"买入", L"平仓"}};
  for (int row = 0; row < 2; ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(Cell(*orders, fills, row, L"txt_account"), L"sim001");
    EXPECT_EQ(Cell(*orders, fills, row, L"txt_side"), expected[row].side);
    EXPECT_EQ(Cell(*orders, fills, row, L"txt_offsetflag"), expected[row].offset);
    const std::wstring price = Cell(*orders, fills, row, L"txt_price");
    // The orders carried price 0, so a positive number can't be an echo of the order's price. An
    // empty or unreadable text converts to 0 and fails as well.
    EXPECT_GT(std::wcstod(price.c_str(), nullptr), 0) << WideToAnsi(price);
  }
}

}  // namespace
