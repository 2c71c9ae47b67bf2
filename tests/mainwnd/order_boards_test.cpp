// Loading a contract into the order boards (edits, price texts and their
// quote fields, spins, resets, the margin query, the conditional board's
// prices), the commodity drop-down, and the openable and closable
// quantities under the boards with the margin reply that feeds them.
#include "Common/AppEvents.h"
#include "Utils/CurrencyRates.h"
#include "Utils/HttpEntity.h"
#include "Utils/HttpRequestId.h"
#include "Utils/MarginFeeCache.h"
#include "Utils/UserConfig.h"
#include "Utils/UserInfo.h"
#include "Window/Adapter/PositionList.h"
#include "Window/BoardPrice.h"
#include "controls/FloatProfitNotify.h"
#include "controls/FloatProfitText.h"
#include "controls/QuoteText.h"
#include "controls/SpinButtonEx.h"

#include "mainwnd/positions_reply.h"
#include "support/main_window_fixture.h"

#include <soui/controls/SComboBox.h>
#include <soui/controls/SListBox.h>
#include <soui/controls/SListView.h>
#include <soui/controls/SRichEdit.h>
#include <soui/controls/SSplitWnd.h>
#include <soui/controls/STabCtrl.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// One contract edit per board. After a load the tests expect the same contract code, the
// contract's id as user data and the caret behind the last character in all four.
constexpr const wchar_t *kContractEdits[] = {L"edt_quick_contract", L"edt_three_contract", L"edt_tradition_contract",
                                             L"edt_tjd_contract"};
// The price texts that a load binds whether or not a position is selected. txt_three_pingcang is
// left out because its binding also depends on the selected row of the positions list, so it has a
// test of its own.
constexpr const wchar_t *kBoundTexts[] = {L"txt_quick_mairu", L"txt_quick_maichu", L"txt_three_mairu",
                                          L"txt_three_maichu", L"txt_tjd_mairu",    L"txt_tjd_maichu"};
// Two lists per board, one for commodities and one for contracts. They start hidden and have to
// stay hidden when a load writes the contract edits.
constexpr const wchar_t *kDropDowns[] = {L"lstb_quick_category",     L"lstb_quick_contract", L"lstb_three_category",
                                         L"lstb_three_contract",     L"lstb_tradition_category",
                                         L"lstb_tradition_contract", L"lstb_tjd_category",   L"lstb_tjd_contract"};

// Records the commands of the widgets it listens to, by sender name.
struct CommandLog {
  bool OnCommand(SOUI::EventArgs *e) {
    // A sender without a name is logged as an empty string, so the log's length still counts each
    // command and its order is kept.
    names.emplace_back(e->nameFrom != nullptr ? e->nameFrom : L"");
    return true;
  }
  bool OnNotify(SOUI::EventArgs *) {
    ++notifications;
    return true;
  }
  std::vector<std::wstring> names;
  int notifications = 0;
};

// Sets up a market of three commodity numbers on two exchanges and opens the main window over it.
// The tests then load a contract from the tree with SelectBoardContract and read the result back
// from the widgets. Positions, token, funds and currency rates live outside the window, so SetUp
// and TearDown both reset them.
class OrderBoardsTest : public MainWindowFixture {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    // cu (tick 10) comes with the fixture; al ticks 0.2, rb ticks 1. cu's
    // contract is taken out of the database once the tree holds it, so
    // that it is in the tree but not in the detail look-up.
    CCategoryRecord al = CategoryRow(20, L"SHFE", L"al", 201, 2, L"沪铝");
    // A tick with a fraction, so that prices of al need one decimal while those of rb need none.
    al.m_tickSize = 0.2;
    ASSERT_TRUE(DBInsertCategory(al));
    ASSERT_TRUE(DBInsertContract(ContractRow(201, 20, L"2502", L"沪铝2502")));
    CCategoryRecord rb = CategoryRow(30, L"SHFE", L"rb", 301, 3, L"螺纹钢");
    rb.m_tickSize = 1;
    // A foreign trade currency makes the openable quantity of rb depend on the rate stored for
    // USD.
    rb.m_tradeCurrency = L"USD";
    ASSERT_TRUE(DBInsertCategory(rb));
    ASSERT_TRUE(DBInsertContract(ContractRow(301, 30, L"2505", L"螺纹2505")));
    // rb again on another exchange: one commodity number, two margins.
    ASSERT_TRUE(DBInsertExchange(ExchangeRow(2, L"DCE", 2)));
    // The copy keeps the number rb, the tick and the currency. Row id, commodity id, exchange and
    // main contract have to differ, or the two commodities could not be told apart.
    CCategoryRecord dceRb = rb;
    dceRb.m_id = 60;
    dceRb.m_commodityId = 1060;
    dceRb.m_exchangeNo = L"DCE";
    dceRb.m_mainContractId = 601;
    ASSERT_TRUE(DBInsertCategory(dceRb));
    ASSERT_TRUE(DBInsertContract(ContractRow(601, 60, L"2505", L"螺纹2505")));
    PositionList.clear();
    CUserInfo::GetInstance()->SetToken(L"tok-1");
    CUserInfo::GetInstance()->SetAvailable(100000);
    CCurrencyRates::GetInstance()->Clear();
    // The rows above have to be inserted before this call, since the window loads its market tree
    // while it opens.
    OpenMainWindow();
    DropFixtureContractFromDatabase();
  }
  void TearDown() override {
    MainWindowFixture::TearDown();
    PositionList.clear();
    CUserInfo::GetInstance()->SetToken(L"");
    CUserInfo::GetInstance()->SetAvailable(0);
    CCurrencyRates::GetInstance()->Clear();
    CUserConfig::GetInstance()->SetDefaults();
  }

  // Searches SHFE alone and gives nullptr when the exchange, the commodity or the contract is not
  // in the tree. The rb of DCE is therefore out of its reach and has its own look-up in
  // BoardQuantitiesTest.
  static CContract *Contract(const wchar_t *commodityNo, const wchar_t *contractNo) {
    CExchangeNode *exchange = FindExchange(L"SHFE");
    CCommodityNode *commodity = exchange != nullptr ? exchange->FindCommodity(commodityNo) : nullptr;
    return commodity != nullptr ? commodity->FindContract(contractNo) : nullptr;
  }
  template <class T>
  T *Get(const wchar_t *name) {
    return m_window->FindChildByName2<T>(name);
  }
  CQuoteText *Text(const wchar_t *name) { return Get<CQuoteText>(name); }
  std::wstring TextOf(const wchar_t *name) { return Find(name)->GetWindowText().c_str(); }
  // Looks for the text's address in the contract's observer list. This shows who gets the
  // contract's quotes, which the numbers in Binding() alone do not tell.
  static bool Observes(const CContract &contract, CQuoteText *text) {
    const auto &observers = contract.m_quoteObservers;
    return std::find(observers.begin(), observers.end(), text) != observers.end();
  }
  // Sets the price mode of the quick and three boards together. An item of -1 clears the
  // selection, which stands for a typed price.
  void SelectModes(int item) {
    Get<SOUI::SComboBox>(L"cbv_quick_price")->SetCurSel(item);
    Get<SOUI::SComboBox>(L"cbv_three_price")->SetCurSel(item);
  }
  void Load(const wchar_t *commodityNo, const wchar_t *contractNo) {
    CContract *contract = Contract(commodityNo, contractNo);
    // A failed ASSERT leaves this helper but not the test that called it, so the test goes on with
    // whatever contract was loaded before.
    ASSERT_NE(contract, nullptr);
    m_window->SelectBoardContract(contract);
  }

  // Lays the quick and conditional boards out where the tests can measure
  // them: the trade pane shown on its trading page.
  void ShowBoards() {
    Get<SOUI::SSplitWnd>(L"spr_main")->ShowPane(1);
    Get<SOUI::STabCtrl>(L"tab_login")->SetCurSel(1);
    m_window->UpdateWindow();
  }

  // A fixture member because the subscriptions made in a test keep its address, and the widgets
  // live until TearDown.
  CommandLog m_log;
};

TEST_F(OrderBoardsTest, LayoutsStartWithTheirDefaults) {
  for (const wchar_t *combo : {L"cbv_quick_price", L"cbv_three_price", L"cbv_tradition_price"}) {
    auto *box = Get<SOUI::SComboBox>(combo);
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(box->GetCount(), 5);
    // The order of the items matters as well as their texts, because the binding tests pick a mode
    // by its index.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(std::wstring(box->GetLBText(i).c_str()), kPriceModeTexts[i]);
    EXPECT_EQ(box->GetCurSel(), 2);
  }
  for (const wchar_t *edit : {L"edt_quick_price", L"edt_three_price", L"edt_tradition_price"})
    EXPECT_EQ(TextOf(edit), L"市价");
  const int quantities[] = {1, 2, 3, 5, 10, 15, 20, 50, 100};
  for (const wchar_t *board : {L"quick", L"three", L"tradition"}) {
    EXPECT_EQ(TextOf((std::wstring(L"edt_") + board + L"_quantity").c_str()), L"1");
    SOUI::SWindow *panel = Find((std::wstring(L"lay_") + board + L"_hotkey").c_str());
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->IsVisible());
    // Button names count from 1 and the table from 0: btn_quick_4 has to carry quantities[3],
    // which is 5, both as user data and as its label.
    for (int i = 0; i < 9; ++i) {
      // Searched below the hotkey panel and not in the whole window, so a button placed outside
      // its panel fails here.
      SOUI::SWindow *button = panel->FindChildByName((std::wstring(L"btn_") + board + L"_" + std::to_wstring(i + 1)).c_str());
      ASSERT_NE(button, nullptr);
      EXPECT_EQ(button->GetUserData(), static_cast<ULONG_PTR>(quantities[i]));
      EXPECT_EQ(std::wstring(button->GetWindowText().c_str()), std::to_wstring(quantities[i]));
    }
    // The two opening texts have to be CFloatProfitText, the type that the notify list holds. The
    // closing texts are looked up by name alone, whatever their class.
    EXPECT_NE(Get<CFloatProfitText>((std::wstring(L"txt_") + board + L"_buyopen").c_str()), nullptr);
    EXPECT_NE(Get<CFloatProfitText>((std::wstring(L"txt_") + board + L"_sellopen").c_str()), nullptr);
    EXPECT_NE(Find((std::wstring(L"txt_") + board + L"_buyclose").c_str()), nullptr);
    EXPECT_NE(Find((std::wstring(L"txt_") + board + L"_sellclose").c_str()), nullptr);
  }
  for (const wchar_t *name : kDropDowns) EXPECT_FALSE(Find(name)->IsVisible()) << name;
  EXPECT_TRUE(Find(L"rdo_quick_open")->IsChecked());
  // Without a position there is nothing to close, so closing starts disabled here and on the three
  // board. The closable-quantity test covers how a position enables it.
  EXPECT_TRUE(Find(L"rdo_quick_close")->IsDisabled());
  EXPECT_FALSE(Find(L"chk_quick_cpauto")->IsChecked());
  EXPECT_TRUE(Find(L"lay_three_pingcang")->IsDisabled());
  EXPECT_TRUE(Find(L"rdo_tradition_buy")->IsChecked());
  EXPECT_TRUE(Find(L"rdo_tradition_open")->IsChecked());
  EXPECT_TRUE(Find(L"rdo_tjd_open")->IsChecked());
  EXPECT_EQ(TextOf(L"edt_tjd_quantity"), L"1");
  for (const wchar_t *name : {L"lay_quick_mairu", L"lay_quick_maichu", L"lay_three_mairu", L"lay_three_maichu",
                              L"lay_tjd_mairu", L"lay_tjd_maichu", L"btn_tradition_order", L"btn_tjd_reset",
                              L"spn_tjd_orderprice", L"spn_tjd_conditionPrice", L"edt_orderprice"})
    EXPECT_NE(Find(name), nullptr) << name;
  // The conditional board's spin without a buddy is there, and never shown.
  ASSERT_NE(Get<SOUI::SSpinButtonEx>(L"spn_tjd_price"), nullptr);
  EXPECT_FALSE(Find(L"spn_tjd_price")->IsVisible());
  // The item data is the order type's character, the same '2' that the order confirmation words as
  // a limit order.
  EXPECT_EQ(Get<SOUI::SComboBox>(L"cbv_tjd_ordertype")->GetItemData(1), '2');
  EXPECT_EQ(Get<SOUI::SComboBox>(L"cbv_tjd_conditionType")->GetLBText(1), SOUI::SStringW(L"<="));
}

TEST_F(OrderBoardsTest, LoadingWritesTheTickAndTheContractIntoEveryBoard) {
  struct TickCase {
    const wchar_t *commodity, *contract, *code;
    int64_t id;
    int decimals;
    const wchar_t *tickText;
  };
  // The decimals come from the tick: 0.2 needs one, 1 needs none. The spin step is written with
  // ten decimals in both cases.
  const TickCase cases[] = {{L"al", L"2502", L"code2502", 201, 1, L"0.2000000000"},
                            {L"rb", L"2505", L"code2505", 301, 0, L"1.0000000000"}};
  for (const TickCase &c : cases) {
    // The second case loads over the first without a reset, so a value left from al would show up
    // as a failure for rb.
    SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
    Load(c.commodity, c.contract);
    const CContract &contract = *Contract(c.commodity, c.contract);
    for (const wchar_t *name : kBoundTexts) {
      CQuoteText *text = Text(name);
      ASSERT_NE(text, nullptr);
      // tksize is the number of decimals, while the tick itself is kept in the tick field checked
      // next.
      EXPECT_EQ(text->Binding().tksize, c.decimals) << name;
      EXPECT_DOUBLE_EQ(text->Binding().tick, contract.m_info.m_commodity.m_tickSize) << name;
      EXPECT_EQ(text->Binding().qbindAt, 0);
      EXPECT_EQ(text->Binding().qbindAtPix, 1);
      EXPECT_TRUE(Observes(contract, text)) << name;
    }
    for (const wchar_t *spin : {L"spn_quick_price", L"spn_three_price", L"spn_tradition_price", L"spn_tjd_price"})
      EXPECT_EQ(std::wstring(Get<SOUI::SSpinButtonEx>(spin)->GetStep().c_str()), c.tickText) << spin;
    for (const wchar_t *name : kContractEdits) {
      auto *edit = Get<SOUI::SRichEdit>(name);
      EXPECT_EQ(std::wstring(edit->GetWindowText().c_str()), c.code) << name;
      // The user data is the contract's own id, 201 or 301, and not the commodity's row id of 20
      // or 30.
      EXPECT_EQ(edit->GetUserData(), static_cast<ULONG_PTR>(c.id)) << name;
      EXPECT_EQ(edit->GetCaretPos(), static_cast<long>(std::wcslen(c.code))) << name;
    }
    // The conditional board's pair is the same for both contracts and takes no price mode, unlike
    // the texts of the quick and three boards.
    EXPECT_EQ(Text(L"txt_tjd_mairu")->Binding().qbind, 23);
    EXPECT_EQ(Text(L"txt_tjd_maichu")->Binding().qbind, 24);
  }
}

TEST_F(OrderBoardsTest, BuyAndSellTextsShowThePriceOfTheirMode) {
  struct ModeCase {
    int item;  // -1: no item (a typed price)
    int buy, sell;
  };
  // Items 0 and 1 mirror each other, items 2 and 3 give both sides the same binding, and item 4
  // has a pair of its own. A typed price binds like item 1.
  const ModeCase cases[] = {{0, 24, 23}, {1, 23, 24}, {2, 9, 9}, {3, 9, 9}, {4, 101, 100}, {-1, 23, 24}};
  for (const ModeCase &c : cases) {
    SCOPED_TRACE(testing::Message() << "item " << c.item);
    // The mode has to be chosen before the load, which reads it to bind the texts. Loading the
    // same contract again must still rewrite the bindings.
    SelectModes(c.item);
    Load(L"cu", kFixtureContract);
    EXPECT_EQ(Text(L"txt_quick_mairu")->Binding().qbind, c.buy);
    EXPECT_EQ(Text(L"txt_quick_maichu")->Binding().qbind, c.sell);
    EXPECT_EQ(Text(L"txt_three_mairu")->Binding().qbind, c.buy);
    EXPECT_EQ(Text(L"txt_three_maichu")->Binding().qbind, c.sell);
  }
  // An item that is no price mode leaves the bindings as they were.
  for (const wchar_t *combo : {L"cbv_quick_price", L"cbv_three_price"})
    Get<SOUI::SComboBox>(combo)->InsertItem(-1, L"其他");
  // The combos had five items, so the appended one has index 5. The last case above left 23 and 24
  // behind, and these are the values that must survive.
  SelectModes(5);
  Load(L"al", L"2502");
  EXPECT_EQ(Text(L"txt_quick_mairu")->Binding().qbind, 23);
  EXPECT_EQ(Text(L"txt_three_maichu")->Binding().qbind, 24);
  // Even with its binding number untouched, the text has to move over to the new contract's
  // observers.
  EXPECT_TRUE(Observes(*Contract(L"al", L"2502"), Text(L"txt_quick_mairu")));
}

// The close text shows the price at which the selected position would be closed, so it needs both
// the mode and the row. SelectBoardContract reads the two when it binds the text.
TEST_F(OrderBoardsTest, CloseTextFollowsTheSelectedPositionOrShowsDashes) {
  PostReply(UserPosition, (R"({"code":0,"msg":"","data":[)" + PositionJson("P1", "SHFE", "2501", 'B', 3) + "," +
                           PositionJson("P2", "SHFE", "2501", 'S', 4) + "]}")
                              .c_str());
  auto *holds = Get<SOUI::SMCListView>(L"mclv_hold");
  // The cases below rely on this row order, so the test stops here if the reply did not give two
  // rows.
  ASSERT_EQ(holds->GetMcAdapter()->getCount(), 2);  // row 0 long, row 1 short
  struct CloseCase {
    int item, row, qbind;
  };
  // A long closes by selling and a short by buying, so row 0 takes the sell binding of its mode
  // and row 1 the buy binding. Item 4 gives 100 for the long and 101 for the short. A typed price
  // binds 9 on both rows, where the buy and sell texts take 23 and 24.
  const CloseCase cases[] = {{0, 0, 23}, {0, 1, 24}, {1, 0, 24}, {1, 1, 23}, {2, 0, 9},
                             {3, 1, 9},  {4, 0, 100}, {4, 1, 101}, {-1, 0, 9}, {-1, 1, 9}};
  CContract &contract = *Contract(L"cu", kFixtureContract);
  CQuoteText *close = Text(L"txt_three_pingcang");
  for (const CloseCase &c : cases) {
    SCOPED_TRACE(testing::Message() << "item " << c.item << " row " << c.row);
    SelectModes(c.item);
    holds->SetSel(c.row);
    m_window->SelectBoardContract(&contract);
    EXPECT_EQ(close->Binding().qbind, c.qbind);
    EXPECT_TRUE(Observes(contract, close));
  }
  // With no row selected there is no direction to close in, so the text has to leave the observers
  // as well as show dashes. Otherwise the next quote could write over them.
  holds->SetSel(-1);
  m_window->SelectBoardContract(&contract);
  EXPECT_FALSE(Observes(contract, close));
  EXPECT_EQ(std::wstring(close->GetWindowText().c_str()), L"--");
}

TEST_F(OrderBoardsTest, LoadingAnotherContractLeavesTheFirst) {
  PostReply(UserPosition, (R"({"code":0,"msg":"","data":[)" + PositionJson("P1", "SHFE", "2501", 'B', 3) + "]}").c_str());
  // The close text joins the observers only while a position is selected, so a row has to be
  // chosen before the load.
  Get<SOUI::SMCListView>(L"mclv_hold")->SetSel(0);
  Load(L"cu", kFixtureContract);
  const CContract &first = *Contract(L"cu", kFixtureContract);
  std::vector<CQuoteText *> texts;
  for (const wchar_t *name : kBoundTexts) texts.push_back(Text(name));
  texts.push_back(Text(L"txt_three_pingcang"));
  // Each text must be registered first, or the checks after the second load would pass without any
  // text having left.
  for (CQuoteText *text : texts) ASSERT_TRUE(Observes(first, text));
  Load(L"al", L"2502");
  // (The positions list's own rows still follow it.)
  for (CQuoteText *text : texts) EXPECT_FALSE(Observes(first, text));
}

// A load writes the contract edits itself, and that must not look like typing. The test makes the
// edits able to notify, counts what comes through and checks that their event mask is back
// afterwards.
TEST_F(OrderBoardsTest, LoadingFiresTheResetsAndHoldsBackTheEditsChangeNotification) {
  for (const wchar_t *reset : {L"btn_quick_reset", L"btn_three_reset", L"btn_tradition_reset", L"btn_tjd_reset"})
    Find(reset)->GetEventSet()->subscribeEvent(SOUI::EventCmd::EventID, SOUI::Subscriber(&CommandLog::OnCommand, &m_log));
  for (const wchar_t *name : kContractEdits) {
    auto *edit = Get<SOUI::SRichEdit>(name);
    // Without this mask the edits might send no change notification at all, and a count of 0 would
    // prove nothing.
    edit->SetEventMask(ENM_CHANGE);
    edit->GetEventSet()->subscribeEvent(SOUI::EventRENotify::EventID, SOUI::Subscriber(&CommandLog::OnNotify, &m_log));
  }
  Load(L"cu", kFixtureContract);
  // Each reset fires once per load, in the order quick, three, tradition, tjd. The comparison
  // fails on a double or a swapped command too.
  EXPECT_EQ(m_log.names, (std::vector<std::wstring>{L"btn_quick_reset", L"btn_three_reset", L"btn_tradition_reset",
                                                     L"btn_tjd_reset"}));
  EXPECT_EQ(m_log.notifications, 0);
  // The mask must hold exactly what was set above. An edit left silent after a load would no
  // longer report what the user types.
  for (const wchar_t *name : kContractEdits) EXPECT_EQ(Get<SOUI::SRichEdit>(name)->GetEventMask(), DWORD{ENM_CHANGE});
  for (const wchar_t *name : kDropDowns) EXPECT_FALSE(Find(name)->IsVisible()) << name;
}

TEST_F(OrderBoardsTest, MarginQueryGoesOutOnlyWithATokenAndADatabaseRow) {
  // Throws away whatever opening the window has posted, so that the count below belongs to this
  // load.
  m_requests.Take();
  Load(L"rb", L"2505");
  std::vector<PostedRequest> posted = m_requests.Take();
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(posted[0].requestId, ContractMargin);
  EXPECT_EQ(posted[0].target, m_window->GetHwnd());
  auto *entity = dynamic_cast<CTemplateHttpEntity *>(posted[0].entity.get());
  ASSERT_NE(entity, nullptr);
  EXPECT_EQ(std::wstring(entity->GetToken()), L"tok-1");
  EXPECT_EQ(std::wstring(entity->GetParam1()), L"SHFE");
  // The commodity type goes out as the decimal text of its character code: 'F' is 70.
  EXPECT_EQ(std::wstring(entity->GetParam2()), L"70");
  EXPECT_EQ(std::wstring(entity->GetParam3()), L"rb");
  // The fourth parameter is the contract's code, not its number 2505.
  EXPECT_EQ(std::wstring(entity->GetParam4()), L"code2505");

  // A contract missing from the detail look-up.
  Load(L"cu", kFixtureContract);
  // The token is still set, so the database row alone makes the difference: cu loads from the
  // tree, but SetUp has removed its contract from the database.
  EXPECT_TRUE(m_requests.Take().empty());

  CUserInfo::GetInstance()->SetToken(L"");
  // The same contract that posted a request at the start of the test now posts none, with the
  // token as the one thing changed.
  Load(L"rb", L"2505");
  EXPECT_TRUE(m_requests.Take().empty());
}

TEST_F(OrderBoardsTest, ConditionalBoardStartsFromTheLastPriceInTheTicksFormat) {
  Load(L"al", L"2502");
  // A contract that has had no quote shows zero, still with the one decimal that a tick of 0.2
  // asks for.
  EXPECT_EQ(TextOf(L"edt_orderprice"), L"0.0");
  EXPECT_EQ(TextOf(L"edt_tjd_conditionPrice"), L"0.0");
  Contract(L"al", L"2502")->m_snapshot.set_qlastprice(3500.4);
  // The price edits are filled during a load, so the new last price is read by loading the same
  // contract again.
  Load(L"al", L"2502");
  EXPECT_EQ(TextOf(L"edt_orderprice"), L"3500.4");
  EXPECT_EQ(TextOf(L"edt_tjd_conditionPrice"), L"3500.4");
  Contract(L"rb", L"2505")->m_snapshot.set_qlastprice(3712);
  Load(L"rb", L"2505");
  EXPECT_EQ(TextOf(L"edt_orderprice"), L"3712");
}

TEST_F(OrderBoardsTest, CommodityListShowsTheMatchesSizedToThem) {
  // Eight commodities whose number holds "z", one of them with "zq".
  for (int i = 0; i < 8; ++i) {
    const std::wstring no = std::wstring(L"z") + (i == 0 ? L"q" : std::to_wstring(i));
    // These rows are added after the window has loaded its tree, so the list can find them only by
    // asking the database.
    ASSERT_TRUE(DBInsertCategory(CategoryRow(40 + i, L"SHFE", no, 0, 10 + i, L"品种" + std::to_wstring(i))));
  }
  struct ListCase {
    const wchar_t *text;
    int rows;
    int height;  // 0: hidden
  };
  // The empty text matches all 12 commodities: cu, al, rb on two exchanges and the eight added
  // here. The heights agree with 20 pixels a row held between 25 and 150: one row gives 25, while
  // eight rows would need 160 and get 150.
  const ListCase cases[] = {{L"zq", 1, 25}, {L"", 12, 150}, {L"z", 8, 150}, {L"nothing", 0, 0}};
  auto *list = Get<SOUI::SListBox>(L"lstb_quick_category");
  for (const ListCase &c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
    // The test empties the list before each fill, so that the row count belongs to this case's
    // text alone.
    list->DeleteAll();
    m_window->FillCommodityList(list, c.text);
    EXPECT_EQ(list->GetCount(), c.rows);
    EXPECT_EQ(list->IsVisible(), c.height != 0);
    // A hidden list takes no part in the layout, so its height is not measured.
    if (c.height == 0) continue;
    ShowBoards();
    EXPECT_EQ(list->GetWindowRect().Height(), c.height);
  }
  list->DeleteAll();
  m_window->FillCommodityList(list, L"zq");
  ASSERT_EQ(list->GetCount(), 1);
  EXPECT_EQ(std::wstring(list->GetText(0).c_str()), L"zq  品种0");
  EXPECT_EQ(list->GetItemData(0), 40);  // the row id, not the commodity id (1040)
}

// The two new numbers hold "cu" at the start and at the end, and with the fixture's own cu that
// makes three matches. Three rows of 20 pixels lie between the smallest and the largest height.
TEST_F(OrderBoardsTest, ThreeMatchesGiveSixtyPixels) {
  for (const wchar_t *no : {L"cux", L"acu"})
    ASSERT_TRUE(DBInsertCategory(CategoryRow(no[0] == L'a' ? 50 : 51, L"SHFE", no, 0)));
  auto *list = Get<SOUI::SListBox>(L"lstb_tjd_category");
  m_window->FillCommodityList(list, L"cu");
  EXPECT_EQ(list->GetCount(), 3);
  // The list belongs to the conditional board, whose page has to be the current one before its
  // rectangle means anything.
  Get<SOUI::STabCtrl>(L"tab_search")->SetCurSel(1);
  ShowBoards();
  EXPECT_EQ(list->GetWindowRect().Height(), 60);
}

// The margin reply (46) of one commodity.
std::string MarginReply(const char *exchange, const char *commodity, double margin, int code = 0) {
  // std::to_string writes the margin with six decimals, so 3000 goes out as 3000.000000. The fee
  // is 2.5 in each reply built here.
  return R"({"code":)" + std::to_string(code) + R"(,"msg":"x","data":{"Margin":{"ExchangeCode":")" + exchange +
         R"(","CommodityType":70,"CommodityNo":")" + commodity + R"(","MarginValue":)" + std::to_string(margin) +
         R"(},"Fee":{"FeeValue":2.5}}})";
}

// The buy and sell texts of the three boards that show an openable quantity. They are expected to
// agree, since the quantity does not depend on the direction.
constexpr const wchar_t *kOpenTexts[] = {L"txt_quick_buyopen",     L"txt_quick_sellopen", L"txt_three_buyopen",
                                         L"txt_three_sellopen",    L"txt_tradition_buyopen",
                                         L"txt_tradition_sellopen"};

// Reads the quantities under the boards on top of the market that OrderBoardsTest sets up. The
// openable quantity is the available funds divided by margin times currency rate, rounded down.
// The closable ones are sums over the position list. Replies, pushes and loads each have to bring
// them up to date.
class BoardQuantitiesTest : public OrderBoardsTest {
 protected:
  // Relies on the DCE rows that SetUp inserts before the window opens, and looks up each level
  // without a check.
  CContract *DceContract() { return FindExchange(L"DCE")->FindCommodity(L"rb")->FindContract(L"2505"); }
  // The one text every openable-quantity text shows; "mixed" when they differ.
  std::wstring OpenableShown() {
    const std::wstring first = TextOf(kOpenTexts[0]);
    for (const wchar_t *name : kOpenTexts) {
      if (TextOf(name) != first) return L"mixed";
    }
    return first;
  }
  // Buy and sell alternate, board by board: quick, three, tradition. Even places therefore hold
  // what can be bought to close.
  std::vector<std::wstring> CloseShown() {
    std::vector<std::wstring> shown;
    for (const wchar_t *name : {L"txt_quick_buyclose", L"txt_quick_sellclose", L"txt_three_buyclose",
                                L"txt_three_sellclose", L"txt_tradition_buyclose", L"txt_tradition_sellclose"})
      shown.push_back(TextOf(name));
    return shown;
  }
};

TEST_F(BoardQuantitiesTest, OpenableQuantityFollowsFundsMarginAndRate) {
  Load(L"rb", L"2505");  // traded in USD
  struct OpenCase {
    double available, rate, margin;
    const wchar_t *shown;
  };
  // (A text reading "--" counts as showing 0, so the case of rate 0 comes
  // before the one of margin 0.)
  const OpenCase cases[] = {{100000, 1.0, 3000, L"33"},
                            {100000, 7.0, 2000, L"7"},
                            {50000, 1.0, 3000, L"16"},
                            {100000, 0.0, 3000, L"0"},
                            {100000, 1.0, 0, L"--"}};
  for (const OpenCase &c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
    CUserInfo::GetInstance()->SetAvailable(c.available);
    // Clearing first leaves the case's rate as the one stored for USD. Funds and rate have to be
    // in place before the reply, which is what recomputes the texts.
    CCurrencyRates::GetInstance()->Clear();
    CCurrencyRates::GetInstance()->Add(L"USD", c.rate);
    PostReply(ContractMargin, MarginReply("SHFE", "rb", c.margin).c_str());
    EXPECT_EQ(OpenableShown(), c.shown);
  }
  // A commodity without a cached margin.
  Load(L"al", L"2502");
  EXPECT_EQ(OpenableShown(), L"--");
  EXPECT_TRUE(m_boxes.Take().empty());
}

TEST_F(BoardQuantitiesTest, EveryMarginReplyRefreshesTheBoardsWithoutAWord) {
  Load(L"rb", L"2505");
  PostReply(ContractMargin, MarginReply("SHFE", "rb", 3000).c_str());
  // The test stores no rate for USD, and the result is that of a rate of 1: 100000 / 3000.
  ASSERT_EQ(OpenableShown(), L"33");
  // The entry was stored under SHFE and is found as shfe, so the case of the exchange code does
  // not matter to the look-up.
  EXPECT_DOUBLE_EQ(CMarginFeeCache::GetInstance()->Find(L"shfe", 'F', L"rb").fee, 2.5);
  // A refusal stores nothing but still refreshes.
  CUserInfo::GetInstance()->SetAvailable(60000);
  PostReply(ContractMargin, MarginReply("SHFE", "rb", 1000, 7).c_str());
  // 60000 / 3000 is 20, which shows both halves: the new funds were used, and the refused margin
  // of 1000, which would give 60, was not.
  EXPECT_EQ(OpenableShown(), L"20");
  // "Margin" null stores an entry no contract finds.
  PostReply(ContractMargin, R"({"code":0,"msg":"","data":{"Margin":null,"Fee":null}})");
  EXPECT_EQ(OpenableShown(), L"20");
  EXPECT_EQ(CMarginFeeCache::GetInstance()->Find(L"", 0, L"").margin, 0);
  EXPECT_TRUE(m_boxes.Take().empty());
  // An empty reply is a time-out: the message, nothing else.
  CUserInfo::GetInstance()->SetAvailable(30000);
  PostReply(ContractMargin, "");
  EXPECT_EQ(m_boxes.TakeTexts(), (std::vector<std::wstring>{L"获取初始保证金超时，请检查网络是否正常"}));
  // The funds are down to 30000, so a refresh would show 10. The old 20 proves that a time-out
  // leaves the texts alone.
  EXPECT_EQ(OpenableShown(), L"20");
}

TEST_F(BoardQuantitiesTest, EachOpenableTextJoinsTheListenersOnce) {
  PostReply(ContractMargin, MarginReply("SHFE", "rb", 3000).c_str());
  // Each load sets the texts up again, which is where a text could be added to the listeners a
  // second time.
  for (int i = 0; i < 3; ++i) Load(L"rb", L"2505");
  ASSERT_EQ(OpenableShown(), L"33");
  // Taken out once, a text listed once hears no more broadcasts.
  for (const wchar_t *name : kOpenTexts) CFloatProfitNotifyList::GetInstance().Remove(Get<CFloatProfitText>(name));
  CUserInfo::GetInstance()->SetAvailable(30000);
  // A text still listed after one removal would recompute here and show 30000 / 3000, which is 10.
  CFloatProfitNotifyList::GetInstance().Broadcast(0);
  EXPECT_EQ(OpenableShown(), L"33");
  // The direct update reaches the texts without the listener list, so the unchanged 33 above was
  // not due to the funds.
  m_window->UpdateBoardMarginFee();
  EXPECT_EQ(OpenableShown(), L"10");
}

TEST_F(BoardQuantitiesTest, EqualCommodityNumbersOfTwoExchangesKeepTheirOwnMargins) {
  Load(L"rb", L"2505");
  PostReply(ContractMargin, MarginReply("SHFE", "rb", 3000).c_str());
  PostReply(ContractMargin, MarginReply("DCE", "rb", 2000).c_str());
  // The DCE reply is cached under its own exchange and must not touch the SHFE contract on the
  // boards, which would otherwise show 50.
  EXPECT_EQ(OpenableShown(), L"33");
  m_window->SelectBoardContract(DceContract());
  PostReply(ContractMargin, MarginReply("DCE", "rb", 2000).c_str());
  // 100000 / 2000, the margin of DCE, although both commodities have the number rb.
  EXPECT_EQ(OpenableShown(), L"50");
}

TEST_F(BoardQuantitiesTest, ClosableQuantitiesCountThePositionsOfTheBoardsContract) {
  Load(L"rb", L"2505");
  auto *automatic = Find(L"chk_quick_cpauto");
  // Longs of the loaded contract add up to 3 + 2 = 5 and shorts to 4. P4 has another contract
  // number and P5 another exchange; counted in, they would make both sums 13.
  PostReply(UserPosition, (R"({"code":0,"msg":"","data":[)" + PositionJson("P1", "SHFE", "2505", 'B', 3, "rb") + "," +
                           PositionJson("P2", "SHFE", "2505", 'S', 4, "rb") + "," +
                           PositionJson("P3", "SHFE", "2505", 'B', 2, "rb") + "," +
                           PositionJson("P4", "SHFE", "2510", 'S', 9, "rb") + "," +
                           PositionJson("P5", "DCE", "2505", 'B', 8, "rb") + "]}")
                              .c_str());
  // Shorts close on the buy row, longs on the sell row; lots held, not
  // lots available (1 each).
  EXPECT_EQ(CloseShown(), (std::vector<std::wstring>{L"4", L"5", L"4", L"5", L"4", L"5"}));
  EXPECT_FALSE(Find(L"rdo_quick_close")->IsDisabled());
  EXPECT_FALSE(Find(L"lay_three_pingcang")->IsDisabled());
  EXPECT_FALSE(Find(L"rdo_tradition_close")->IsDisabled());
  // With the automatic box unchecked, a closable position enables the close radio but does not
  // choose it.
  EXPECT_TRUE(Find(L"rdo_quick_open")->IsChecked());

  // One radio of the pair chosen at a time, as the trader reads them.
  automatic->SetCheck(TRUE);
  // The choice between opening and closing is made in this update, so it is called directly after
  // the box is checked.
  m_window->UpdateBoardCloseQty();
  EXPECT_TRUE(Find(L"rdo_quick_close")->IsChecked());
  EXPECT_FALSE(Find(L"rdo_quick_open")->IsChecked());

  automatic->SetCheck(FALSE);
  // al has no positions. The radio has to fall back to opening even with the automatic box off,
  // because the close radio that was chosen is now disabled.
  Load(L"al", L"2502");
  EXPECT_EQ(CloseShown(), (std::vector<std::wstring>(6, L"0")));
  EXPECT_TRUE(Find(L"rdo_quick_open")->IsChecked());
  EXPECT_FALSE(Find(L"rdo_quick_close")->IsChecked());
  EXPECT_TRUE(Find(L"rdo_quick_close")->IsDisabled());
  EXPECT_TRUE(Find(L"lay_three_pingcang")->IsDisabled());
  EXPECT_TRUE(Find(L"rdo_tradition_close")->IsDisabled());
}

TEST_F(BoardQuantitiesTest, FundAndPositionPushesRefreshTheQuantities) {
  // Start-up declares the trade session's events.
  SOUI::SNotifyCenter::getSingleton().addEvent(EventFundUpdate::EventID, EventFundUpdate::GetClassName());
  SOUI::SNotifyCenter::getSingleton().addEvent(EventPositionUpdate::EventID, EventPositionUpdate::GetClassName());
  Load(L"rb", L"2505");
  PostReply(ContractMargin, MarginReply("SHFE", "rb", 3000).c_str());
  ASSERT_EQ(OpenableShown(), L"33");
  CUserInfo::GetInstance()->SetAvailable(9000);
  // The event is given no sender and no amount, so the handler has to read the funds from
  // CUserInfo, set just before. 9000 / 3000 is 3.
  FireEvent(new EventFundUpdate(nullptr));
  EXPECT_EQ(OpenableShown(), L"3");

  // The push has to be filled in before it is handed to FireEvent. It stands for a position that
  // no earlier reply has listed, so the position list must take it in as a new entry.
  auto *push = new EventPositionUpdate(nullptr);
  push->m_position.PositionNo = L"P9";
  push->m_position.ExchangeNo = L"SHFE";
  push->m_position.CommodityType = 'F';
  push->m_position.CommodityNo = L"rb";
  push->m_position.ContractNo = L"2505";
  push->m_position.Side = 'S';
  push->m_position.PositionQty = 6;
  FireEvent(push);
  // A short of 6 can be bought to close, so 6 stands in the buy places and the sell places stay at
  // 0.
  EXPECT_EQ(CloseShown(), (std::vector<std::wstring>{L"6", L"0", L"6", L"0", L"6", L"0"}));
  EXPECT_FALSE(Find(L"rdo_tradition_close")->IsDisabled());
}

}  // namespace
