// The watch list on the main window: local adds and removes without a
// login, the board built from the local table (and the lookup that keeps
// rows whose code the market still knows), the requests with a login, the
// server's list (request 17) and the quote board's two tabs.
#include "Common/AppEvents.h"
#include "Utils/DBManager.h"
#include "Utils/DBStatement.h"
#include "Utils/HttpEntity.h"
#include "Utils/HttpRequestId.h"
#include "Utils/UserInfo.h"
#include "Window/Adapter/ContractsMcAdapter.h"
#include "chart/ActiveQuoteView.h"
#include "chart/QuoteView.h"
#include "controls/QuoteText.h"

#include "support/main_window_fixture.h"
#include "trading_back_end.h"

#include <nlohmann/json.hpp>
#include <soui/controls/SButtonCtrls.h>
#include <soui/controls/SListView.h>
#include <soui/controls/STabCtrl.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using SOUI::SMCListView;

constexpr int kWarningIcon = 0x30;

// The commodity type is fixed to 'F', the same as in FireChoice, so a row and an event built from
// the same strings name the same contract. No account is set: a test that needs one passes it to
// DBInsertOptionalWithAccount beside the row.
COptionalRecord Row(const wchar_t *exchange, const wchar_t *commodity, const wchar_t *code, int isMain) {
  COptionalRecord row;
  row.m_exchangeNo = exchange;
  row.m_commodityNo = commodity;
  row.m_commodityType = 'F';
  row.m_contractNo = code;
  row.m_isMain = isMain;
  return row;
}

// What a table row holds, account included, in the table's order.
struct StoredRow {
  // The order of the members matters, since Stored() and the expected lists fill them by position,
  // in the order of the select's columns. The defaulted comparison covers each of them, so a row
  // with the right contract but the wrong account or main flag does not match.
  std::wstring exchange, commodity, code, account;
  int isMain;
  bool operator==(const StoredRow &) const = default;
};

// Opens the main window on a market of two exchanges with the watch-list tab checked. A test acts
// through FireChoice, ClickTab, PostReply or LoadFavourites and then compares the table (Stored),
// the board (Shown), the message boxes and the posted requests. SetUp sets no token, so a test
// runs without a login unless it sets one itself.
class FavouritesTest : public MainWindowFixture {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    // SHFE cu 2501 ("code2501", the main contract) comes with the fixture;
    // cu 2502 and a contract whose month has three digits join it.
    ASSERT_TRUE(DBInsertContract(ContractRow(102, 10, L"2502", L"沪铜2502", L"cu2502")));
    // The numbers link the rows: contract 201 names category 20, and both the category and the
    // exchange row carry the code ZCE. The contract number "405" and the code "SR405" differ on
    // purpose, as the lookup tests depend on it.
    ASSERT_TRUE(DBInsertExchange(ExchangeRow(2, L"ZCE", 2, L"郑州商品交易所")));
    ASSERT_TRUE(DBInsertCategory(CategoryRow(20, L"ZCE", L"SR", 0, 1, L"白糖")));
    ASSERT_TRUE(DBInsertContract(ContractRow(201, 20, L"405", L"白糖405", L"SR405")));
    // The market rows are all inserted before the window opens, and no test here adds a contract
    // later, so the window works on exactly these contracts and those of the base fixture.
    OpenMainWindow();
    m_list = m_window->FindChildByName2<SMCListView>(L"mclv_quotation");
    ASSERT_NE(m_list, nullptr);
    // LoadFavourites and the server's list take effect only while this tab is checked. It is
    // checked without a click, because a click would also run the tab's handler before the test
    // has prepared its table or token.
    CheckRadio(L"rdo_custom");
  }
  // CUserInfo is a singleton that outlives the test. A token left in it would turn the next test's
  // local adds and removals into server requests.
  void TearDown() override {
    CUserInfo::GetInstance()->SetToken(L"");
    CUserInfo::GetInstance()->SetAccount(L"");
    MainWindowFixture::TearDown();
  }

  void CheckRadio(const wchar_t *name) { SOUI::sobj_cast<SOUI::SCheckableBase>(Find(name))->SetCheckState(TRUE); }
  // Checks the tab and clicks it, as the user does.
  void ClickTab(const wchar_t *name) {
    CheckRadio(name);
    // The check has to come first: what the handler loads depends on which tab is checked at that
    // moment.
    Find(name)->FireCommand();
  }
  CContractsMcAdapter *Board() const { return dynamic_cast<CContractsMcAdapter *>(m_list->GetMcAdapter()); }
  // The board's rows as "code name".
  std::vector<std::wstring> Shown() const {
    std::vector<std::wstring> shown;
    CContractInfo info;
    // GetRow returns false for the first index past the end, which is what stops the loop; an
    // empty board gives an empty vector.
    for (unsigned i = 0; Board()->GetRow(i, info); ++i)
      shown.push_back(info.m_contractCode.str() + L" " + info.m_contractName.str());
    return shown;
  }
  static std::vector<StoredRow> Stored() {
    std::vector<StoredRow> rows;
    // A null account reads as an empty string, so rows stored without an account compare equal to
    // L"". Within one commodity the main entry comes first: code2501 with flag 1 precedes cu2999
    // with flag 0. Rows equal in exchange, commodity and flag have no fixed order, so expected
    // lists of several rows should not contain such pairs.
    DBStatement query(
        L"select EXCHANGENO, COMMODITYNO, CONTRACTNO, ifnull(ACCOUNT, ''), ISMAIN from optional "
        L"order by exchangeno, commodityno, ismain desc;");
    while (query.NextRow())
      rows.push_back({query.ColumnText(0), query.ColumnText(1), query.ColumnText(2), query.ColumnText(3),
                      query.ColumnInt(4)});
    return rows;
  }
  // The add and the removal event carry the same fields, so one body serves both. No argument
  // mentions the event type, so the caller has to name it in angle brackets.
  template <class Event>
  void FireChoice(const wchar_t *exchange, const wchar_t *commodity, const wchar_t *code, int isMain) {
    SOUI::SWindow *view = Find(L"quote_view");
    Event event(view);
    event.m_exchangeNo = exchange;
    event.m_commodityNo = commodity;
    event.m_commodityType = 'F';
    event.m_contractCode = code;
    event.m_isMain = isMain;
    view->FireEvent(event);
    // Runs the messages still queued, so that a test can read the table, the board and the boxes
    // as soon as this returns.
    SOUI::SMessageLoop::PumpMessages();
  }
  static ShownMessageBox Box(const wchar_t *text) { return {kProductTitle, text, kWarningIcon}; }


 public:
  // Public because a TEST_F body is a class derived from this one, and C++ does not let it form
  // the pointer &FavouritesTest::OnExchangeTabClicked to a protected member. Returning false
  // leaves the click unhandled, so the window's own handling still runs and fills the board.
  bool OnExchangeTabClicked(SOUI::EventArgs *e) {
    m_clickedTabs.push_back(std::wstring(SOUI::sobj_cast<SOUI::SWindow>(e->sender)->GetName()));
    return false;
  }

  // Not owned: it is a child of the main window and must not be used after the base TearDown.
  SMCListView *m_list = nullptr;
  std::vector<std::wstring> m_clickedTabs;
};

TEST_F(FavouritesTest, WithoutALoginAddsAndRemovesWorkOnTheLocalTable) {
  FireChoice<EventAddToChoice>(L"SHFE", L"cu", L"cu2502", 0);
  EXPECT_EQ(m_boxes.Take(), std::vector<ShownMessageBox>{Box(L"添加自选成功")});
  EXPECT_EQ(Stored(), (std::vector<StoredRow>{{L"SHFE", L"cu", L"cu2502", L"", 0}}));
  EXPECT_EQ(Shown(), std::vector<std::wstring>{L"cu2502 沪铜2502"});

  // A repeated add with the same contract and the same main flag is answered with a warning, and
  // neither the table nor the board gains a row.
  FireChoice<EventAddToChoice>(L"SHFE", L"cu", L"cu2502", 0);
  EXPECT_EQ(m_boxes.Take(), std::vector<ShownMessageBox>{Box(L"当前合约已添加，请勿重复添加")});
  EXPECT_EQ(Stored().size(), 1u);
  EXPECT_EQ(Shown().size(), 1u);

  // The same contract as the main-contract entry is another entry.
  FireChoice<EventAddToChoice>(L"SHFE", L"cu", L"cu2502", 1);
  // The main flag is part of an entry's identity: cu2502 is now stored once with 0 and once with
  // 1, and the removal below must take only the one with 0.
  EXPECT_EQ(Stored().size(), 2u);
  m_boxes.Take();

  FireChoice<EventDelToChoice>(L"SHFE", L"cu", L"cu2502", 0);
  EXPECT_EQ(m_boxes.Take(), std::vector<ShownMessageBox>{Box(L"移除自选成功")});
  EXPECT_EQ(Stored(), (std::vector<StoredRow>{{L"SHFE", L"cu", L"cu2502", L"", 1}}));
  // The remaining entry still has the code cu2502, but its flag 1 makes the board show the
  // commodity's name followed by 主 instead of the contract's own name 沪铜2502.
  EXPECT_EQ(Shown(), std::vector<std::wstring>{L"cu2502 沪铜主"});

  // Removing what is not there shows nothing; the board is reloaded all the same.
  Board()->Clear();
  FireChoice<EventDelToChoice>(L"SHFE", L"cu", L"cu2502", 0);
  EXPECT_TRUE(m_boxes.Take().empty());
  EXPECT_EQ(Stored().size(), 1u);
  // The board was cleared just before the event, so this row can only come from a reload.
  EXPECT_EQ(Shown().size(), 1u);
  // None of the five events above posted a request, because no token is set.
  EXPECT_TRUE(m_requests.Take().empty());
}

TEST_F(FavouritesTest, TheBoardListsTheTableInItsOrderWithMainEntriesNamedAfterTheirCommodity) {
  // The rows go in in exactly the reverse of the expected order, so a board that merely followed
  // insertion order would fail. The main entry leads its commodity, and SHFE comes before ZCE.
  for (const COptionalRecord &row : {Row(L"ZCE", L"SR", L"SR405", 0), Row(L"SHFE", L"cu", L"cu2502", 0),
                                     Row(L"SHFE", L"cu", L"code2501", 1)})
    ASSERT_TRUE(DBInsertOptional(row));
  m_window->LoadFavourites();
  EXPECT_EQ(Shown(), (std::vector<std::wstring>{L"code2501 沪铜主", L"cu2502 沪铜2502", L"SR405 白糖405"}));
}

// A row names its contract by code; the code's last four characters are
// tried only when no contract of the commodity has that code. A row found
// neither way is gone from the market and is deleted.
TEST_F(FavouritesTest, LoadingKeepsEveryRowWhoseContractTheMarketStillHolds) {
  struct Case {
    COptionalRecord row;
    const wchar_t *shown;  // null: deleted
  };
  // SR405 shows why the code is tried first: its last four characters are "R405", which is no
  // contract number, while the number is "405". For old2501 no copper contract has that code, but
  // "2501" matches a number, so the board shows code2501. For cu2999 both the code and "2999"
  // fail, and the row goes.
  const Case cases[] = {
      {Row(L"ZCE", L"SR", L"SR405", 0), L"SR405 白糖405"},       // a three-digit month, found by its code
      {Row(L"SHFE", L"cu", L"cu2502", 0), L"cu2502 沪铜2502"},   // by its code
      {Row(L"SHFE", L"cu", L"old2501", 0), L"code2501 沪铜2501"},  // by its last four characters
      {Row(L"SHFE", L"cu", L"cu2999", 0), nullptr},              // the contract left the market
      {Row(L"SHFE", L"al", L"al2501", 0), nullptr},              // so did the commodity
      {Row(L"DCE", L"m", L"m2501", 0), nullptr},                 // and the exchange
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.row.m_contractNo);
    // Each case starts from an empty table, so the counts below speak of its own row alone.
    DBDeleteAllOptional();
    ASSERT_TRUE(DBInsertOptional(c.row));
    m_window->LoadFavourites();
    if (c.shown != nullptr) {
      EXPECT_EQ(Shown(), std::vector<std::wstring>{c.shown});
      EXPECT_EQ(Stored().size(), 1u);
    } else {
      EXPECT_TRUE(Shown().empty());
      EXPECT_TRUE(Stored().empty());
    }
  }
}

TEST_F(FavouritesTest, LoadingDoesNothingWhileTheExchangesTabIsShown) {
  // cu2999 is a row that loading would delete if it ran, so finding it still stored shows that
  // LoadFavourites stopped before it touched the table.
  ASSERT_TRUE(DBInsertOptional(Row(L"SHFE", L"cu", L"cu2999", 0)));
  CheckRadio(L"rdo_international");
  Board()->Clear();
  m_window->LoadFavourites();
  EXPECT_TRUE(Shown().empty());
  EXPECT_EQ(Stored().size(), 1u);
}

TEST_F(FavouritesTest, WithALoginAddsAndRemovesGoToTheServerOnly) {
  CUserInfo::GetInstance()->SetToken(L"tok-1");
  FireChoice<EventAddToChoice>(L"ZCE", L"SR", L"SR405", 1);
  FireChoice<EventDelToChoice>(L"SHFE", L"cu", L"cu2502", 0);
  const std::vector<PostedRequest> posted = m_requests.Take();
  ASSERT_EQ(posted.size(), 2u);
  struct Expected {
    int id;
    const wchar_t *params[5];
  };
  // The parameters are exchange, commodity, commodity type, code and main flag, all as text. The
  // type travels as a number: 'F' has the character code 70.
  const Expected expected[] = {{OptionAdd, {L"ZCE", L"SR", L"70", L"SR405", L"1"}},
                               {OptionDel, {L"SHFE", L"cu", L"70", L"cu2502", L"0"}}};
  for (size_t i = 0; i < posted.size(); ++i) {
    EXPECT_EQ(posted[i].requestId, expected[i].id);
    EXPECT_EQ(posted[i].target, m_window->GetHwnd());
    auto *entity = dynamic_cast<CTemplateHttpEntity *>(posted[i].entity.get());
    ASSERT_NE(entity, nullptr);
    EXPECT_STREQ(entity->GetToken(), L"tok-1");
    const wchar_t *params[] = {entity->GetParam1(), entity->GetParam2(), entity->GetParam3(), entity->GetParam4(),
                               entity->GetParam5()};
    for (int p = 0; p < 5; ++p) EXPECT_STREQ(params[p], expected[i].params[p]) << "param " << p + 1;
  }
  // Posting alone changes nothing locally. The success box belongs to the server's reply, as the
  // next test shows, and the row is not written to the table.
  EXPECT_TRUE(Stored().empty());
  EXPECT_TRUE(m_boxes.Take().empty());
}

// What the back-end receives: the add as one object, the removal as the
// only element of "Options", each with the session's authorisation.
TEST_F(FavouritesTest, TheBackEndReceivesTheAddAsAnObjectAndTheRemovalInAnOptionsArray) {
  TradingBackEnd backEnd(m_window.get(), "NorvikFavouritesApp");
  ASSERT_TRUE(backEnd.Started());
  CUserInfo::GetInstance()->SetToken(L"tok-1");
  FireChoice<EventAddToChoice>(L"ZCE", L"SR", L"SR405", 1);
  // Waiting here fixes the order of the recorded requests, so that index 0 is the add. The
  // argument is the total number of replies so far, hence 2 after the second event.
  ASSERT_TRUE(backEnd.WaitForReplies(1));
  FireChoice<EventDelToChoice>(L"SHFE", L"cu", L"cu2502", 0);
  ASSERT_TRUE(backEnd.WaitForReplies(2));
  const std::vector<peers::RecordedRequest> requests = backEnd.Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].path, "/v1/user/option/add");
  // Both sides are compared as parsed JSON, so key order and spacing do not matter, but types do:
  // the parameters "70" and "1" have to arrive as the number 70 and the boolean true.
  EXPECT_EQ(nlohmann::json::parse(requests[0].envelope.body),
            (nlohmann::json{{"ExchangeNo", "ZCE"}, {"CommodityNo", "SR"}, {"CommodityType", 70},
                            {"ContractNo", "SR405"}, {"IsMain", true}}));
  EXPECT_EQ(requests[1].path, "/v1/user/option/del");
  // The additional pair of braces is what makes "Options" an array. The innermost list consists of
  // name and value pairs and becomes an object, and the list around it, holding just that object,
  // becomes an array of one element.
  EXPECT_EQ(nlohmann::json::parse(requests[1].envelope.body),
            (nlohmann::json{{"Options", {{{"ExchangeNo", "SHFE"}, {"CommodityNo", "cu"}, {"CommodityType", 70},
                                          {"ContractNo", "cu2502"}, {"IsMain", false}}}}}));
  for (const peers::RecordedRequest &request : requests) EXPECT_FALSE(request.Header("Authorization").empty());
  // These texts come with the server's replies and differ from the ones for local changes, 添加自选成功
  // and 移除自选成功, so they also tell which path was taken.
  EXPECT_EQ(m_boxes.TakeTexts(), (std::vector<std::wstring>{L"加入自选成功", L"删除自选成功"}));
  EXPECT_TRUE(Stored().empty());
}

// Builds one element of the server's list. The contract's number and code sit in a nested
// "Contracts" object, while the main flag stays outside it. The arguments are inserted without
// escaping, so they must contain no quotes or backslashes.
std::string Entry(const char *exchange, const char *commodity, const char *contractNo, const char *code, bool isMain) {
  return std::string(R"({"ExchangeNo":")") + exchange + R"(","CommodityType":70,"CommodityNo":")" + commodity +
         R"(","IsMain":)" + (isMain ? "true" : "false") + R"(,"Contracts":{"ContractNo":")" + contractNo +
         R"(","ContractCode":")" + code + R"("}})";
}

// Takes elements already joined by commas. An empty string gives "data":[], a valid list without
// entries, which is not the same as a reply without a list.
std::string FavouritesReply(const std::string &elements) {
  return R"({"code":0,"msg":"","data":[)" + elements + "]}";
}

// The watch list with a login, account 8001, and a table that already holds two rows, so that a
// test can tell replaced contents from untouched ones. Selection changes of the board are recorded
// from the end of SetUp on.
class ServerFavouritesTest : public FavouritesTest {
 protected:
  void SetUp() override {
    FavouritesTest::SetUp();
    CUserInfo::GetInstance()->SetToken(L"tok-1");
    CUserInfo::GetInstance()->SetAccount(L"8001");
    // What the table held before: another account's row and a local one.
    ASSERT_TRUE(DBInsertOptional(Row(L"SHFE", L"cu", L"cu2502", 0)));
    DBInsertOptionalWithAccount(Row(L"ZCE", L"SR", L"SR405", 0), L"7001");
    m_list->GetEventSet()->subscribeEvent(SOUI::EventLVSelChanged::EventID, &ServerFavouritesTest::OnSelChanged,
                                          this);
  }
 public:
  bool OnSelChanged(SOUI::EventLVSelChanged *changed) {
    // The list's own selection is read during the event, beside the indices the event reports, so
    // a test can see that the list had already moved when the notification came.
    m_selections.push_back({changed->iOldSel, changed->iNewSel, m_list->GetSel()});
    return false;
  }
  // Sets the contract the window looks for in a newly arrived list to decide which row to select.
  // An empty code means that there is none to find.
  void ShowOnQuickBoard(const wchar_t *code) {
    m_window->FindChildByName2<SOUI::STabCtrl>(L"tab_ordertype")->SetCurSel(0);
    Find(L"edt_quick_contract")->SetWindowText(code);
  }

  struct Selection {
    int oldSel, newSel, listSel;
    bool operator==(const Selection &) const = default;
  };
  std::vector<Selection> m_selections;
};

TEST_F(ServerFavouritesTest, TheServersListReplacesTheTableAndTheBoardShowsWhatTheMarketHolds) {
  // SR405 is the third entry of the reply but the second row of the board, since cu2999 gets no
  // row. The index expected below is therefore 1.
  ShowOnQuickBoard(L"SR405");
  // The last element has no commodity and no contract, and it reaches neither the table nor the
  // board. cu2999 is complete but unknown to the market: unlike in LoadFavourites, it stays in the
  // table and is only left off the board. Both rows stored by SetUp are gone afterwards, whatever
  // their account.
  PostReply(OptionQuery, FavouritesReply(Entry("SHFE", "cu", "2501", "code2501", true) + "," +
                                         Entry("SHFE", "cu", "2999", "cu2999", false) + "," +
                                         Entry("ZCE", "SR", "405", "SR405", false) + "," +
                                         R"({"ExchangeNo":"SHFE","IsMain":false})")
                                         .c_str());
  EXPECT_EQ(Shown(), (std::vector<std::wstring>{L"code2501 沪铜主", L"SR405 白糖405"}));
  // Every entry with its account, also the one the market does not hold.
  EXPECT_EQ(Stored(), (std::vector<StoredRow>{{L"SHFE", L"cu", L"code2501", L"8001", 1},
                                              {L"SHFE", L"cu", L"cu2999", L"8001", 0},
                                              {L"ZCE", L"SR", L"SR405", L"8001", 0}}));
  // The board's contract is selected without notification, then the
  // list's selection change is fired once.
  EXPECT_EQ(m_selections, (std::vector<Selection>{{-1, 1, 1}}));
  EXPECT_TRUE(m_boxes.Take().empty());
}

TEST_F(ServerFavouritesTest, TheFirstRowIsSelectedWhenTheBoardsContractIsNotListed) {
  // cu2502 is a contract the market holds but the reply does not list; the empty string is a board
  // without a contract. Both fall back to row 0.
  for (const wchar_t *code : {L"cu2502", L""}) {
    SCOPED_TRACE(std::wstring(code));
    m_selections.clear();
    ShowOnQuickBoard(code);
    PostReply(OptionQuery, FavouritesReply(Entry("ZCE", "SR", "405", "SR405", false) + "," +
                                           Entry("SHFE", "cu", "2501", "code2501", false))
                               .c_str());
    // The old index is -1 in the second pass too, although the first pass left row 0 selected:
    // refilling the board drops the selection before the new one is made.
    EXPECT_EQ(m_selections, (std::vector<Selection>{{-1, 0, 0}}));
  }
}

TEST_F(ServerFavouritesTest, AnEmptyListEmptiesBoardAndTable) {
  // Checking the tab in SetUp did not load the table, so the board is filled here first; otherwise
  // its emptiness after the reply would prove nothing.
  m_window->LoadFavourites();
  ASSERT_FALSE(Shown().empty());
  PostReply(OptionQuery, FavouritesReply("").c_str());
  EXPECT_TRUE(Shown().empty());
  EXPECT_TRUE(Stored().empty());
}

TEST_F(ServerFavouritesTest, AReplyIsDroppedOnceTheUserLeftTheTabOrWhenItCarriesNoList) {
  const std::vector<StoredRow> before = Stored();
  CheckRadio(L"rdo_international");
  PostReply(OptionQuery, FavouritesReply(Entry("SHFE", "cu", "2501", "code2501", true)).c_str());
  EXPECT_EQ(Stored(), before);
  EXPECT_TRUE(m_selections.empty());

  CheckRadio(L"rdo_custom");
  // One reply has no "data", the other has an object where the array should be. Neither counts as
  // an empty list, so the stored rows survive, whereas "data":[] would remove them.
  for (const char *reply : {R"({"code":0,"msg":""})", R"({"code":0,"msg":"","data":{"ExchangeNo":"SHFE"}})"}) {
    PostReply(OptionQuery, reply);
    EXPECT_EQ(Stored(), before) << reply;
  }
}

TEST_F(FavouritesTest, TheFavouritesTabAsksTheServerWithALoginAndReadsTheTableWithout) {
  ASSERT_TRUE(DBInsertOptional(Row(L"SHFE", L"cu", L"cu2502", 0)));
  CUserInfo::GetInstance()->SetToken(L"tok-1");
  ClickTab(L"rdo_custom");
  // The table holds a row, so an empty board shows that with a login the click does not fall back
  // on local data but leaves the board to the reply.
  EXPECT_TRUE(Shown().empty());
  const std::vector<PostedRequest> posted = m_requests.Take();
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(posted[0].requestId, OptionQuery);
  auto *entity = dynamic_cast<CTemplateHttpEntity *>(posted[0].entity.get());
  ASSERT_NE(entity, nullptr);
  EXPECT_STREQ(entity->GetToken(), L"tok-1");
  EXPECT_STREQ(entity->GetParam1(), L"");

  // Only the token has changed, and the same click now reads the table and posts nothing.
  CUserInfo::GetInstance()->SetToken(L"");
  ClickTab(L"rdo_custom");
  EXPECT_EQ(Shown(), std::vector<std::wstring>{L"cu2502 沪铜2502"});
  EXPECT_TRUE(m_requests.Take().empty());
}

TEST_F(FavouritesTest, TheExchangesTabClicksTheCheckedExchangeTabsOrTheFirst) {
  SOUI::SWindow *strip = Find(L"scr_exchange");
  ASSERT_NE(strip, nullptr);
  std::vector<SOUI::SWindow *> tabs;
  for (SOUI::SWindow *tab = strip->GetWindow(SOUI::GSW_FIRSTCHILD); tab != nullptr;
       tab = tab->GetWindow(SOUI::GSW_NEXTSIBLING)) {
    tabs.push_back(tab);
    // Records which exchange tab receives a command, whether from a user or passed on by the
    // window when the exchanges tab is clicked.
    tab->GetEventSet()->subscribeEvent(SOUI::EventCmd::EventID, &FavouritesTest::OnExchangeTabClicked, this);
  }
  std::vector<std::wstring> &clicked = m_clickedTabs;
  ASSERT_EQ(tabs.size(), 2u);

  // With no exchange tab checked, the window has to choose the first one, check it and click it
  // once; the exact one-element list below would also reveal a second click.
  for (SOUI::SWindow *tab : tabs) tab->SetCheck(FALSE);
  ClickTab(L"rdo_international");
  EXPECT_EQ(clicked, std::vector<std::wstring>{std::wstring(tabs[0]->GetName())});
  EXPECT_TRUE(tabs[0]->IsChecked());
  EXPECT_FALSE(Shown().empty());  // the first exchange's contracts

  clicked.clear();
  // Now the second tab is the checked one, so it must be clicked and the first must stay
  // unchecked.
  tabs[0]->SetCheck(FALSE);
  tabs[1]->SetCheck(TRUE);
  ClickTab(L"rdo_international");
  EXPECT_EQ(clicked, std::vector<std::wstring>{std::wstring(tabs[1]->GetName())});
  EXPECT_FALSE(tabs[0]->IsChecked());
}

// A board refilled with fewer rows keeps the row windows it no longer shows
// for later: their quote cells follow no contract meanwhile, so the quote
// session can withdraw the contracts no row shows.
TEST_F(FavouritesTest, RowWindowsLeftOverByAShorterBoardFollowNoQuotes) {
  // Counts only the quote cells among a contract's observers. Other kinds of observer may follow
  // the same contract, and they say nothing about the board's rows.
  auto cellsFollowing = [](CContract *contract) {
    return std::count_if(contract->m_quoteObservers.begin(), contract->m_quoteObservers.end(),
                         [](CQuoteNotify *o) { return dynamic_cast<CQuoteText *>(o) != nullptr; });
  };
  CContract *cu2501 = FindContract(L"SHFE", L"cu", L"2501");
  CContract *cu2502 = FindContract(L"SHFE", L"cu", L"2502");
  CContract *sr405 = FindContract(L"ZCE", L"SR", L"405");
  ASSERT_TRUE(cu2501 != nullptr && cu2502 != nullptr && sr405 != nullptr);
  SOUI::SWindow *strip = Find(L"scr_exchange");
  std::vector<SOUI::SWindow *> tabs;
  for (SOUI::SWindow *tab = strip->GetWindow(SOUI::GSW_FIRSTCHILD); tab != nullptr;
       tab = tab->GetWindow(SOUI::GSW_NEXTSIBLING))
    tabs.push_back(tab);
  ASSERT_EQ(tabs.size(), 2u);

  // Shows the board of exchange tab `i`.
  auto showExchange = [&](size_t i) {
    // Exactly one tab is left checked, because a click on the exchanges tab passes the command to
    // the checked exchange tab.
    for (SOUI::SWindow *tab : tabs) tab->SetCheck(tab == tabs[i]);
    ClickTab(L"rdo_international");
    // Pending drawing is carried out now, so that the counts taken right after the call see the
    // rows of the new board.
    m_window->UpdateWindow();
  };
  // SHFE's board: a row for each copper month (and the main contract's).
  const size_t shfe = std::wstring(tabs[0]->GetWindowText().c_str()).find(L"上海") == 0 ? 0 : 1;
  // The index was found from the tab's caption, so the test does not depend on the order of the
  // tabs. With exactly two tabs, 1 - shfe is the other one.
  showExchange(shfe);
  ASSERT_GE(Shown().size(), 2u);
  EXPECT_GT(cellsFollowing(cu2501), 0);
  EXPECT_GT(cellsFollowing(cu2502), 0);

  // ZCE's board has one row: the windows of the others are kept unshown.
  showExchange(1 - shfe);
  ASSERT_EQ(Shown(), std::vector<std::wstring>{L"SR405 白糖405"});
  EXPECT_GT(cellsFollowing(sr405), 0);
  // The larger board had cells on both copper contracts a moment ago. A count above 0 here would
  // mean that a kept row window still observes its former contract.
  EXPECT_EQ(cellsFollowing(cu2501), 0);
  EXPECT_EQ(cellsFollowing(cu2502), 0);
}

TEST_F(FavouritesTest, BothTabsGoHomeResetThePeriodAndAnEventWithoutASenderWindowIsRefused) {
  auto *view = SOUI::sobj_cast<SOUI::SQuoteView>(Find(L"quote_view"));
  ASSERT_EQ(ActiveQuoteView, view);
  for (const wchar_t *tab : {L"rdo_custom", L"rdo_international"}) {
    SCOPED_TRACE(std::wstring(tab));
    // Each pass first moves the view away from its home state and checks a period, so the click
    // has something to reset; the assertions confirm that the starting state was really reached.
    view->SetChartTab(1);
    view->ShowView(SOUI::SQuoteView::kModeKline);
    ASSERT_EQ(view->GetViewTab(), 1);
    m_window->CheckKlPeriodRadio(L"rdo_kl_5");
    ASSERT_TRUE(Find(L"rdo_kl_5")->IsChecked());
    ClickTab(tab);
    EXPECT_EQ(view->GetViewTab(), 0);
    EXPECT_FALSE(Find(L"rdo_kl_5")->IsChecked());
  }
  // The handler takes the clicked tab from the event's sender, so with a null sender it has
  // nothing to act on and reports the event as not handled.
  SOUI::EventCmd noSender(nullptr);
  EXPECT_FALSE(m_window->OnQuoteListTab(&noSender));
}

// The quote board's two tabs as a trader meets them at 1366x768: the
// exchanges tab is the chosen one whenever an exchange's contracts show,
// from the start and after a click on an exchange tab under the watch list.
class QuoteBoardTabsTest : public MainWindowFixture {
 protected:
  // Does not build on FavouritesTest, whose SetUp checks the watch-list tab: the tab chosen at
  // start-up is itself under test here. ZCE is added to provide a second exchange tab to click.
  void SetUp() override {
    MainWindowFixture::SetUp();
    ASSERT_TRUE(DBInsertExchange(ExchangeRow(2, L"ZCE", 2, L"郑州商品交易所")));
    ASSERT_TRUE(DBInsertCategory(CategoryRow(20, L"ZCE", L"SR", 0, 1, L"白糖")));
    ASSERT_TRUE(DBInsertContract(ContractRow(201, 20, L"405", L"白糖405", L"SR405")));
    OpenMainWindow();
    // The clicks below go to positions in the window, so its size and layout have to be settled
    // before the driver is used.
    m_window->MoveWindow(0, 0, 1366, 768);
    m_window->UpdateWindow();
    m_drive = std::make_unique<KitDriver>(m_window.get());
  }
  void TearDown() override {
    // The driver works on the window, so it is released before the base TearDown runs.
    m_drive.reset();
    MainWindowFixture::TearDown();
  }
  bool Checked(const wchar_t *name) const { return Find(name)->IsChecked() != FALSE; }
  std::unique_ptr<KitDriver> m_drive;
};

TEST_F(QuoteBoardTabsTest, TheExchangesTabIsChosenWheneverAnExchangesBoardShows) {
  auto *board = Find(L"quote_view")->FindChildByName2<SMCListView>(L"mclv_quotation");
  ASSERT_NE(board, nullptr);
  auto *contracts = dynamic_cast<CContractsMcAdapter *>(board->GetMcAdapter());
  ASSERT_NE(contracts, nullptr);
  SOUI::SWindow *strip = Find(L"scr_exchange");
  ASSERT_NE(strip, nullptr);
  SOUI::SWindow *zce = strip->FindChildByName(L"ZCE");  // the tabs are named after their exchanges
  ASSERT_NE(zce, nullptr);

  EXPECT_GT(contracts->getCount(), 0);  // the first exchange's board
  EXPECT_TRUE(Checked(L"rdo_international"));
  EXPECT_FALSE(Checked(L"rdo_custom"));

  m_drive->Click(L"rdo_custom");
  EXPECT_TRUE(Checked(L"rdo_custom"));
  EXPECT_FALSE(Checked(L"rdo_international"));

  // The click is aimed at the tab's place in the window instead of firing its command, so it also
  // requires that the exchange tab can be reached while the watch list is shown.
  m_drive->ClickAt(zce->GetWindowRect().CenterPoint());
  EXPECT_TRUE(zce->IsChecked());
  CContractInfo shown;
  // SR405 is the only contract of ZCE, so finding it in row 0 shows that the board has changed to
  // that exchange.
  ASSERT_TRUE(contracts->GetRow(0, shown));
  EXPECT_EQ(shown.m_contractCode.str(), L"SR405");
  EXPECT_TRUE(Checked(L"rdo_international"));
  EXPECT_FALSE(Checked(L"rdo_custom"));
}

}  // namespace
