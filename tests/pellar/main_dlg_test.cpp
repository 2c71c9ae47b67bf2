// Pellar's bridge window in this process, off screen: its layout and named
// ids, its version text, the follower windows it makes on their first show,
// over Pellar's own database, and how each window reads.
#include <soui/SMessageLoop.h>
#include <soui/SLayoutFaults.h>
#include <soui/SNotifyCenter.h>
#include <soui/controls/BasicControls.h>
#include <soui/controls/ListControlsReg.h>
#include <soui/controls/SListView.h>
#include <soui/controls/STabCtrl.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Common/FollowEvents.h"
#include "MainDlg.h"
#include "QXDatabase.h"
#include "Utils/Encoding.h"
#include "Utils/ProgramPath.h"
#include "Window/MAccounts/AccountNodifyManager.h"
#include "Window/MAccounts/AccountDlg.h"
#include "Window/MAccounts/OrderDlg.h"
#include "bridge_windows.h"
#include "pellarNamedID.h"
#include "res/look_check.h"
#include "support/kit_driver.h"
#include "support/scratch_folder.h"
#include "support/timer_clock.h"
#include "support/ui_fixture.h"

namespace {

// Runs Pellar's bridge window, CMainDlg, in the test process, with a recording window as its
// caller and a database in a scratch folder. Most tests post a show message to the bridge, pump
// the queue, and then examine the account or orders window that appears and the rows it lists.
// Accounts reach those windows through the database, while positions, orders and fills reach them
// as events fired through the notify centre. SetUp must register controls and named ids before a
// layout is loaded, and the notify centre must exist before the bridge and outlast it. The check
// of the named-id table needs none of this.
class BridgeWindowTest : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    // Layouts can only build controls whose classes are registered and resolve names the
    // application knows, so all three registrations precede Create.
    SOUI::RegisterBasicControls(*m_app);
    SOUI::RegisterListControls(*m_app);
    m_app->InitXmlNamedID(pellarNamedID, pellarNamedID_COUNT, TRUE);
    // Must come before Open, so that the database lands in the scratch folder and not beside the
    // test program.
    OverrideProgramFilePath(m_folder.WidePath() + L"Pellar");
    ASSERT_TRUE(CQXDatabase::GetInstance()->Open(L"7001"));
    m_center = std::make_unique<SOUI::SNotifyCenter>();
    m_bridge = std::make_unique<CMainDlg>(m_caller.window.Handle());
    ASSERT_NE(m_bridge->Create(m_caller.window.Handle()), nullptr);
    // Sent and not posted, so its handler has finished when SetUp returns and tests need not pump
    // first.
    m_bridge->SendMessage(WM_INITDIALOG);
  }
  void TearDown() override {
    // The reverse of SetUp: the window goes while the notify centre still exists. The program path
    // is shared by the whole process, so its override is cleared as well.
    m_bridge.reset();
    m_center.reset();
    OverrideProgramFilePath(L"");
    UiFixture::TearDown();
  }

  // Returns the new row's id, which callers require to be above 0. It writes to the database only:
  // no connection is started, and a window lists the account once it reloads.
  static int StoreAccount(const std::wstring &account) {
    CAccountRecord record;
    record.m_address = L"127.0.0.1";
    record.m_port = 1;  // nothing listens: the accounts only need listing here
    record.m_account = account;
    record.m_password = L"pw";
    return CQXDatabase::GetInstance()->InsertAccount(record);
  }
  // Returns -1 when the list or its adapter is missing, which keeps a broken window distinct from
  // an empty list with 0 rows.
  static int Rows(SOUI::SHostWnd &window) {
    auto *list = SOUI::sobj_cast<SOUI::SMCListView>(window.FindChildByName(L"mc_account"));
    return list != nullptr && list->GetAdapter() != nullptr ? list->GetAdapter()->getCount() : -1;
  }

  // Lets a test reach a timer's tick with Advance instead of waiting. Declared ahead of m_bridge,
  // it is still there when the windows are destroyed.
  FakeTimerClock m_timers;
  ScratchFolder m_folder{"pellar-bridge-window"};
  TestCaller m_caller;
  std::unique_ptr<SOUI::SNotifyCenter> m_center;
  std::unique_ptr<CMainDlg> m_bridge;
};

TEST_F(BridgeWindowTest, GreetsTheCallerAndShowsTheVersionBlock) {
  // The greeting was received during SetUp, without any pumping; exactly one is expected.
  ASSERT_EQ(m_caller.received.size(), 1u);
  EXPECT_EQ(m_caller.received[0].dwData, reinterpret_cast<ULONG_PTR>(m_bridge->GetHwnd()));
  SOUI::SWindow *version = m_bridge->FindChildByName(L"txt_version");
  ASSERT_NE(version, nullptr);
  EXPECT_EQ(std::wstring(version->GetWindowText().c_str()), L"9.8.7.6");
  // The element must have the id its name resolves to, which ties the loaded layout to the table
  // registered in SetUp.
  EXPECT_EQ(version->GetID(), m_app->GetNamedID().Name2Value(L"txt_version"));
  // The follower events are declared before any connection starts.
  for (DWORD id : {10000001u, 10000002u, 10000003u, 10000004u}) EXPECT_TRUE(m_center->isEventPresent(id)) << id;
}

// The named-id table made from Pellar's layouts: these names, in this order.
TEST(PellarNamedIdTest, HoldsTheNamesOfItsLayoutsInOrder) {
  // Sorted character by character, which puts col10 between col1 and col2. The comparison is by
  // index, so a name added to a layout belongs at its sorted place here, not at the end.
  const wchar_t *names[] = {
      L"_name_start", L"btn_account", L"btn_add", L"btn_close", L"btn_del", L"btn_order", L"btn_update",
      L"col1", L"col10", L"col2", L"col3", L"col4", L"col5", L"col6", L"col7", L"col8", L"col9",
      L"edt_account", L"edt_address", L"edt_nickname", L"edt_passwd", L"edt_port", L"lc_log", L"mc_account",
      L"mc_order", L"mc_position", L"mc_trade", L"txt_account", L"txt_address", L"txt_contract", L"txt_error",
      L"txt_margin", L"txt_nickname", L"txt_number", L"txt_offsetflag", L"txt_orderid", L"txt_port", L"txt_price",
      L"txt_profit", L"txt_qty", L"txt_side", L"txt_status", L"txt_time", L"txt_tradeid", L"txt_version",
  };
  // Stops the test on a mismatch, because the loop below runs to the table's count and would read
  // past the end of a shorter list.
  ASSERT_EQ(pellarNamedID_COUNT, static_cast<int>(std::size(names)));
  for (int i = 0; i < pellarNamedID_COUNT; ++i) EXPECT_STREQ(pellarNamedID[i].strName, names[i]) << i;
}

TEST_F(BridgeWindowTest, AccountWindowIsMadeOnceAndReloadedAtEveryShow) {
  ASSERT_GT(StoreAccount(L"8001"), 0);
  EXPECT_EQ(CAccountDlg::GetInstance(), nullptr) << "made on its first show, not before";
  m_bridge->PostMessage(UM_SHOW_ACCOUNTS);
  SOUI::SMessageLoop::PumpMessages();
  CAccountDlg *accounts = CAccountDlg::GetInstance();
  ASSERT_NE(accounts, nullptr);
  EXPECT_TRUE(accounts->IsWindowVisible());
  EXPECT_EQ(accounts->GetOwnerHwnd(), m_bridge->GetHwnd());
  EXPECT_EQ(Rows(*accounts), 1);

  // The second account is stored while the window already exists, so finding 2 rows later shows
  // that a repeated show reads the database again.
  ASSERT_GT(StoreAccount(L"8002"), 0);
  // Minimised first, so that the next show has to restore the window and not merely leave it
  // visible.
  accounts->SendMessage(WM_SYSCOMMAND, SC_MINIMIZE);
  ASSERT_TRUE(accounts->IsIconic());
  m_bridge->PostMessage(UM_SHOW_ACCOUNTS);
  SOUI::SMessageLoop::PumpMessages();
  EXPECT_EQ(CAccountDlg::GetInstance(), accounts) << "the same window";
  EXPECT_FALSE(accounts->IsIconic());
  EXPECT_TRUE(accounts->IsWindowVisible());
  EXPECT_EQ(Rows(*accounts), 2);
}

TEST_F(BridgeWindowTest, OrdersWindowRefreshesOnTimerTwoWhileAnAccountIsChosen) {
  ASSERT_GT(StoreAccount(L"8001"), 0);
  m_bridge->PostMessage(UM_SHOW_ORDERS);
  SOUI::SMessageLoop::PumpMessages();
  COrderDlg *orders = COrderDlg::GetInstance();
  ASSERT_NE(orders, nullptr);
  EXPECT_TRUE(orders->IsWindowVisible());
  EXPECT_EQ(Rows(*orders), 1);
  // Norvik's timer 7 is not Pellar's; timer 2 runs after each show and
  // stops at its first tick without a chosen account.
  EXPECT_FALSE(KillTimer(orders->GetHwnd(), COrderDlg::kRefreshTimerId));
  m_timers.Advance(COrderDlg::kRefreshMs);
  SOUI::SMessageLoop::PumpMessages();
  // KillTimer serves as a probe: it fails when no such timer exists. One period has passed with no
  // account chosen, so the timer must have stopped itself.
  EXPECT_FALSE(KillTimer(orders->GetHwnd(), CMainDlg::kOrdersRefreshTimerId));

  // Showing the window again must start the timer again. The probe that follows succeeds only on a
  // running timer, and also stops it.
  m_bridge->ShowOrderDlg();
  EXPECT_TRUE(KillTimer(orders->GetHwnd(), CMainDlg::kOrdersRefreshTimerId));
}

TEST_F(BridgeWindowTest, CloseButtonDestroysTheBridgeWindow) {
  SOUI::SWindow *close = m_bridge->FindChildByName(L"btn_close");
  ASSERT_NE(close, nullptr);
  // Raises the button's command directly, without mouse input. Only the window goes; the CMainDlg
  // object stays with the fixture, so its handle can still be asked for.
  close->FireCommand();
  EXPECT_FALSE(IsWindow(m_bridge->GetHwnd()));
}

// Each of Pellar's windows passes the look check (res/look_check.h) at its
// own size with a row in every list: a follower whose front refuses it (the
// longest state text) chosen in both account lists, and an order, a
// position and a fill of it; and every colour, skin and picture their
// layouts name is among Pellar's resources.
TEST_F(BridgeWindowTest, EveryWindowReadsWithItsRowsAndFindsItsResources) {
  // Gathers markup faults from the hook and look faults from check, and is judged once at the end,
  // so a single run reports every window.
  std::vector<std::string> faults;
  SOUI::SetLayoutFaultHook([&](const SOUI::SStringW &element, const SOUI::SStringW &attribute,
                               const SOUI::SStringW &value) {
    faults.push_back("markup: " + WideToUtf8(element.c_str()) + " " + WideToUtf8(attribute.c_str()) + "=\"" +
                     WideToUtf8(value.c_str()) + "\"");
  });
  // The name selects the rules and labels the faults: XML_MAINWND is checked by the rules for
  // PELLAR_XML_MAINWND, and its faults begin with "XML_MAINWND: ".
  auto check = [&](SOUI::SHostWnd &host, const std::string &name) {
    for (const std::string &fault : CheckLook(host, NorvikLookRules("PELLAR_" + name))) faults.push_back(name + ": " + fault);
  };

  // The fixture's own bridge loaded this layout in SetUp, before the hook was set; loading it
  // again in a plain host lets the hook see its markup.
  SOUI::SHostWnd bridge(L"LAYOUT:XML_MAINWND");
  ASSERT_NE(bridge.Create(nullptr), nullptr);
  check(bridge, "XML_MAINWND");
  bridge.DestroyWindow();

  CAccountRecord refused;
  refused.m_id = StoreAccount(L"88001234");
  ASSERT_GT(refused.m_id, 0);
  // StoreAccount filled in a record of its own, so the same values are repeated here for the
  // connection; the id ties it to the stored row.
  refused.m_address = L"127.0.0.1";
  refused.m_port = 1;
  refused.m_account = L"88001234";
  refused.m_password = L"pw";
  AccountNodifyAdd(refused);
  // The refusal arrives asynchronously. Waiting for it puts the long state text in place before
  // the lists are checked.
  ASSERT_TRUE(SOUI::SMessageLoop::PumpUntil(
      [&] { return AccountNodifyFind(refused.m_id)->GetStatus() == SOUI::SStringW(L"连接服务器失败"); }, 30000));

  m_bridge->PostMessage(UM_SHOW_ACCOUNTS);
  SOUI::SMessageLoop::PumpMessages();
  CAccountDlg *accounts = CAccountDlg::GetInstance();
  ASSERT_NE(accounts, nullptr);
  auto *accountList = accounts->FindChildByName2<SOUI::SMCListView>(L"mc_account");
  // Selects by a click in the middle of row 0, so the choice passes through the list's own input
  // handling; GetSel confirms that it landed.
  KitDriver(accounts).ClickAt(accountList->GetItemRect(0).CenterPoint());
  ASSERT_EQ(accountList->GetSel(), 0);
  check(*accounts, "XML_ACCOUNTWND");

  m_bridge->PostMessage(UM_SHOW_ORDERS);
  SOUI::SMessageLoop::PumpMessages();
  COrderDlg *orders = COrderDlg::GetInstance();
  ASSERT_NE(orders, nullptr);
  accountList = orders->FindChildByName2<SOUI::SMCListView>(L"mc_account");
  KitDriver(orders).ClickAt(accountList->GetItemRect(0).CenterPoint());
  ASSERT_EQ(accountList->GetSel(), 0);
  // The rows as the follower's connection fires them.
  auto *position = new EventPosition(nullptr);
  // All three events carry 88001234, the account just chosen in the orders window.
  position->m_rows = {{L"88001234", L"rb2305", '2', 12, 3512.5, -1280.5, 42150.0, 1}};
  auto *order = new EventOrder(nullptr);
  order->m_rows = {{L"88001234", L"rb2305", '0', L"0", 12, 3512, 1, '0', L"12345678", 1700000000}};
  auto *trade = new EventTrade(nullptr);
  trade->m_rows = {{L"88001234", L"rb2305", L"87654321", L"12345678", '0', L"0", 12, 3512, 1, 1700000000}};
  for (SOUI::EventArgs *e : std::initializer_list<SOUI::EventArgs *>{position, order, trade}) {
    // The event is only queued here and is handled in the pump below; the reference held since new
    // is given up at once.
    m_center->FireEventAsync(e);
    e->Release();
  }
  SOUI::SMessageLoop::PumpMessages();
  auto *tabs = orders->FindChildByName2<SOUI::SWindow>(L"mc_position");
  // Climbs from the position list to the nearest ancestor that is a tab control, ending with null
  // if there is none.
  for (; tabs != nullptr && SOUI::sobj_cast<SOUI::STabCtrl>(tabs) == nullptr;) tabs = tabs->GetParent();
  ASSERT_NE(tabs, nullptr);
  const char *const kPages[] = {"PAGE_ORDER_POSITION", "PAGE_ORDER_ORDER", "PAGE_ORDER_TRADE"};
  // Each page is made current before its check, so kPages must follow the order of the tabs; a
  // fault on the first is labelled XML_ORDERWND+PAGE_ORDER_POSITION.
  for (int page = 0; page < 3; ++page) {
    SOUI::sobj_cast<SOUI::STabCtrl>(tabs)->SetCurSel(page);
    check(*orders, std::string("XML_ORDERWND+") + kPages[page]);
  }
  SOUI::SetLayoutFaultHook(nullptr);
  // The followed accounts are not part of the fixture, so the refused one is removed here and does
  // not carry over into another test.
  AccountNodifyRemoveAll();

  std::string list;
  for (const std::string &f : faults) list += f + "\n";
  EXPECT_TRUE(faults.empty()) << faults.size() << " faults:\n" << list;
}

}  // namespace
