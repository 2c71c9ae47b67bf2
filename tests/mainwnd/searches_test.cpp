// The query page on the main window: the tab strip, the four search
// buttons and what they post, the settlement sheet's header, the replies
// 39 to 45 as they reach their lists through the dispatcher, and requests
// made without a login as the back-end receives them.
#include "Utils/HttpEntity.h"
#include "Utils/HttpRequestId.h"
#include "Utils/UserInfo.h"
#include "Window/Adapter/DealsMcAdapter.h"
#include "Window/Adapter/FundMcAdapter.h"
#include "Window/Adapter/SettlementAdapters.h"

#include "support/main_window_fixture.h"
#include "trading_back_end.h"

#include <soui/controls/SDateTimePicker.h>
#include <soui/controls/SListView.h>
#include <soui/controls/STabCtrl.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using SOUI::SMCListView;

// Drives the query page of a real CMainDlg from both ends. Going out, a test sets the date
// pickers, fires a button and takes the posted requests from m_requests; coming in, it passes JSON
// text to PostReply under a request id and then reads the lists' adapters and m_boxes. Take
// empties its recorder, so a check sees only what happened since the last one. The session lives
// in the CUserInfo singleton, which outlasts each window and so has to be set and cleared around
// every test. The last test sends its requests to a recording back-end instead.
constexpr int kInformationIcon = 0x40;

// Rows and Cell ask a list's adapter directly, so they work without any row window on screen.
class SearchesTest : public MainWindowFixture {
 protected:
  // The token and the account are in place before the window opens, so it starts with a session.
  void SetUp() override {
    MainWindowFixture::SetUp();
    CUserInfo::GetInstance()->SetToken(L"tok-1");
    CUserInfo::GetInstance()->SetAccount(L"8001");
    OpenMainWindow();
  }
  // CUserInfo outlives the test. The nick is cleared although SetUp never sets it, because one
  // test does, and a leftover nick would break the check that the account stands in for it.
  void TearDown() override {
    CUserInfo::GetInstance()->SetToken(L"");
    CUserInfo::GetInstance()->SetAccount(L"");
    CUserInfo::GetInstance()->SetNick(L"");
    MainWindowFixture::TearDown();
  }

  // A failed ASSERT leaves only this helper; the calling test runs on with the picker's old date.
  void SetDay(const wchar_t *picker, WORD year, WORD month, WORD day) {
    auto *date = m_window->FindChildByName2<SOUI::SDateTimePicker>(picker);
    ASSERT_NE(date, nullptr) << "no picker";
    ASSERT_TRUE(date->SetTime(year, month, day));
  }
  // The text of `column` in row `row` of the list, as its adapter fills a
  // row window (the query page is hidden, so the list has no rows shown).
  std::wstring Cell(const wchar_t *list, int row, const wchar_t *column) {
    pugi::xml_document templ;
    templ.load_string(
        "<template><text name='txt_sl'/><text name='txt_kcjj'/><text name='txt_ccyk'/><text name='txt_cjbh'/>"
        "<text name='txt_hy'/></template>");
    // The probe is made on the first call and reused for every later row and list of the test. The
    // window owns it, and m_probe only points to it.
    if (m_probe == nullptr) {
      m_window->CreateChildren(L"<window name='probe_row' pos='0,0,300,20'/>");
      m_probe = Find(L"probe_row");
    }
    m_window->FindChildByName2<SMCListView>(list)->GetMcAdapter()->getView(row, m_probe, templ.document_element());
    SOUI::SWindow *text = m_probe->FindChildByName(column);
    return text != nullptr ? std::wstring(text->GetWindowText().c_str()) : L"<none>";
  }
  // Counts the adapter's rows, whether or not the list shows them.
  int Rows(const wchar_t *list) { return m_window->FindChildByName2<SMCListView>(list)->GetMcAdapter()->getCount(); }
  // A row for the list, so that a reply must empty it.
  void Prefill(const wchar_t *list) {
    // Each cast succeeds only for its own adapter type, so one branch adds the row. The closing
    // check fails for a list with an unknown adapter and for one that was not empty before.
    SOUI::IMcAdapter *adapter = m_window->FindChildByName2<SMCListView>(list)->GetMcAdapter();
    if (auto *fund = dynamic_cast<CFundMcAdapter *>(adapter)) fund->AddRow(CFundRow{});
    if (auto *deals = dynamic_cast<CDealsMcAdapter *>(adapter)) deals->AddRow(CDealsRow{});
    if (auto *closes = dynamic_cast<CCloseDetailMcAdapter *>(adapter)) closes->AddRow(CCloseDetailRow{});
    if (auto *holds = dynamic_cast<CHoldDetailMcAdapter *>(adapter)) holds->AddRow(CHoldDetailRow{});
    if (auto *counts = dynamic_cast<CHoldCounterMcAdapter *>(adapter)) counts->AddOrMerge(CHoldCounterRow{});
    ASSERT_EQ(adapter->getCount(), 1);
  }

  SOUI::SWindow *m_probe = nullptr;
};

// The search buttons, their pickers and what each posts.
struct Search {
  const wchar_t *button;
  const wchar_t *begin;
  const wchar_t *end;
  // In the order they are posted; the test compares the sequence, not just the set.
  std::vector<int> requests;
};
// Clicking all four buttons posts 1 + 1 + 4 + 1 = 7 requests. The order of the entries matters,
// because the handler table in a later test is indexed alongside this one.
const Search kSearches[] = {
    {L"btn_search_fund", L"date_search_fund_begin", L"date_search_fund_end", {FundStatement}},
    {L"btn_search_deal", L"date_search_deal_start", L"date_search_deal_end", {HistoryFill}},
    {L"btn_search_settle", L"date_search_settle_begin", L"date_search_settle_end",
     {SettleFundStatement, SettleHistoryFill, HistoryClose, HistoryPosition}},
    {L"btn_search_churujin", L"date_search_crj_start", L"date_search_crj_end", {CashQuery}},
};

TEST_F(SearchesTest, EachButtonPostsItsRequestsWithTheTokenAndBothPickersTexts) {
  for (const Search &search : kSearches) {
    SCOPED_TRACE(std::wstring(search.button));
    // An end before the start goes as it is.
    SetDay(search.begin, 2026, 12, 31);
    SetDay(search.end, 2026, 12, 1);
    SOUI::SWindow *button = Find(search.button);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->GetWindowText().str(), L"查询");
    // The requests are looked for as soon as FireCommand returns, so the handler must post them
    // before it does.
    button->FireCommand();
    std::vector<int> ids;
    // Taking the requests here also clears them, so the next button is judged on its own.
    for (const PostedRequest &request : m_requests.Take()) {
      ids.push_back(request.requestId);
      // Every request names the main window as the target of its reply.
      EXPECT_EQ(request.target, m_window->GetHwnd());
      auto *entity = dynamic_cast<CTemplateHttpEntity *>(request.entity.get());
      ASSERT_NE(entity, nullptr);
      EXPECT_STREQ(entity->GetToken(), L"tok-1");
      // The dates travel as text with month and day in two digits: 1 December is "2026-12-01".
      EXPECT_STREQ(entity->GetParam1(), L"2026-12-31");
      EXPECT_STREQ(entity->GetParam2(), L"2026-12-01");
      EXPECT_STREQ(entity->GetParam3(), L"");
    }
    EXPECT_EQ(ids, search.requests);
  }
}

TEST_F(SearchesTest, ASearchWithoutOneOfItsPickersPostsNothingAndAnswersFalse) {
  // Plain functions, not member pointers: GCC 12's bounds sanitizer misreads
  // a call through an indexed table of member pointers on a polymorphic class.
  using Handler = bool (*)(CMainDlg &, SOUI::EventArgs *);
  // Has to keep the order of kSearches, since both are read with the same index.
  const Handler handlers[] = {[](CMainDlg &w, SOUI::EventArgs *e) { return w.OnSearchHistoryFund(e); },
                              [](CMainDlg &w, SOUI::EventArgs *e) { return w.OnSearchHistoryFills(e); },
                              [](CMainDlg &w, SOUI::EventArgs *e) { return w.OnSearchSettlement(e); },
                              [](CMainDlg &w, SOUI::EventArgs *e) { return w.OnSearchCashFlow(e); }};
  for (size_t i = 0; i < std::size(kSearches); ++i) {
    SCOPED_TRACE(std::wstring(kSearches[i].button));
    // Even entries lose their begin picker and odd ones their end picker, so both kinds of gap are
    // tried across the four buttons.
    SOUI::SWindow *picker = Find(i % 2 == 0 ? kSearches[i].begin : kSearches[i].end);
    ASSERT_TRUE(picker->GetParent()->DestroyChild(picker));
    SOUI::EventCmd click(Find(kSearches[i].button));
    // The handler is called directly because the test needs its return value.
    EXPECT_FALSE(handlers[i](*m_window, &click));
    EXPECT_TRUE(m_requests.Take().empty());
  }
  // The settlement search has to look for its pickers before it writes the header, or the account
  // would already stand here.
  EXPECT_TRUE(Find(L"txt_jsd_account")->GetWindowText().IsEmpty());
}

TEST_F(SearchesTest, TheSettlementSearchWritesTheSheetsHeaderFirst) {
  SetDay(L"date_search_settle_begin", 2026, 11, 1);
  SetDay(L"date_search_settle_end", 2026, 11, 30);
  Find(L"btn_search_settle")->FireCommand();
  EXPECT_EQ(Find(L"txt_jsd_account")->GetWindowText().str(), L"8001");
  EXPECT_EQ(Find(L"txt_jsd_name")->GetWindowText().str(), L"8001");  // no nick: the account
  // Both dates are joined by one more hyphen, with no spaces.
  EXPECT_EQ(Find(L"txt_jsd_date")->GetWindowText().str(), L"2026-11-01-2026-11-30");

  CUserInfo::GetInstance()->SetNick(L"张三");
  Find(L"btn_search_settle")->FireCommand();
  EXPECT_EQ(Find(L"txt_jsd_name")->GetWindowText().str(), L"张三");
  // Nothing was taken between the two clicks, so both sets of four requests are still waiting.
  EXPECT_EQ(m_requests.Take().size(), 8u);
}

TEST_F(SearchesTest, ChoosingASearchShowsItsResultPage) {
  auto *searches = m_window->FindChildByName2<SOUI::STabCtrl>(L"tab_search_opt");
  auto *results = m_window->FindChildByName2<SOUI::STabCtrl>(L"tab_search_list");
  ASSERT_NE(searches, nullptr);
  ASSERT_NE(results, nullptr);
  EXPECT_EQ(searches->GetItemCount(), 4);
  // Each step asks for a page other than the one before, so a handler that does nothing cannot
  // pass.
  for (UINT page : {2u, 3u, 0u, 1u}) {
    // Only the event is raised, with uNewSel filled in by hand; the strip itself is not told to
    // switch. The result page therefore has to follow the event.
    SOUI::EventTabSelChanged changed(searches);
    changed.uNewSel = page;
    searches->FireEvent(changed);
    EXPECT_EQ(results->GetCurSel(), static_cast<int>(page));
  }
  // An event of another type is refused, even though it comes from the same control.
  SOUI::EventCmd other(searches);
  EXPECT_FALSE(m_window->OnSearchTabChanged(&other));
}

// The data is pasted in unquoted, so a text value has to bring its own quotes, as R"("x")" does.
std::string Reply(const std::string &data) { return R"({"code":0,"msg":"","data":)" + data + "}"; }

TEST_F(SearchesTest, AFundStatementOfZerosIsShownAndOnlyTheFundsSearchSaysSo) {
  // Three ways to arrive at zeros: numbers that are 0, an empty object and no data at all.
  const std::string zeros[] = {Reply(R"({"TermInitial":0,"Equity":0.0})"), Reply("{}"), R"({"code":0,"msg":""})"};
  for (const std::string &reply : zeros) {
    SCOPED_TRACE(reply);
    PostReply(FundStatement, reply.c_str());
    // The count stays at 1 on every pass, so each statement replaces the one before instead of
    // adding to it.
    EXPECT_EQ(Rows(L"mclv_fund"), 1);
    EXPECT_EQ(m_boxes.Take(),
              (std::vector<ShownMessageBox>{{kProductTitle, L"所选时间段无有效数据", kInformationIcon}}));
    // The same reply under the settlement's id fills the sheet's own list and raises no message
    // box.
    PostReply(SettleFundStatement, reply.c_str());
    EXPECT_EQ(Rows(L"mclv_jsd_fund"), 1);
    EXPECT_TRUE(m_boxes.Take().empty());
  }
  PostReply(FundStatement, Reply(R"({"Equity":100.5})").c_str());
  EXPECT_EQ(Rows(L"mclv_fund"), 1);
  EXPECT_TRUE(m_boxes.Take().empty());
}

TEST_F(SearchesTest, EveryReplyEmptiesItsListAndAListThatIsNotAnArrayLeavesItEmpty) {
  struct Case {
    int request;
    // A vector because the held positions feed two lists, the detail and the summary.
    std::vector<const wchar_t *> lists;
    std::string reply;  // an object whose list is not an array
  };
  const Case cases[] = {
      {CashQuery, {L"mclv_crj"}, Reply(R"({"Params":{}})")},
      {HistoryFill, {L"mclv_hisdeal"}, Reply("{}")},
      {SettleHistoryFill, {L"mclv_jsd_hisdeal"}, Reply(R"("x")")},
      {HistoryClose, {L"mclv_jsd_close"}, Reply("7")},
      {HistoryPosition, {L"mclv_jsd_hold", L"mclv_jsd_holdcount"}, R"({"code":0,"msg":""})"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.request);
    // Starts each list with one row, so a count of 0 afterwards proves the reply cleared it and
    // did not merely add nothing.
    for (const wchar_t *list : c.lists) Prefill(list);
    PostReply(c.request, c.reply.c_str());
    for (const wchar_t *list : c.lists) EXPECT_EQ(Rows(list), 0);
    // An empty list is silent here, unlike an empty result of the funds search.
    EXPECT_TRUE(m_boxes.Take().empty());
  }
}

// Side and effect are taken as int so that to_string writes the character's code, 66 for 'B'.
// Doubles come out with six decimals, 100 as 100.000000, which is still a JSON number.
std::string Position(const char *no, int side, int effect, double price, double qty, double profit) {
  return std::string(R"({"PositionNo":")") + no + R"(","ExchangeNo":"SHFE","CommodityType":70,"CommodityNo":"cu",)" +
         R"("ContractNo":"2501","MatchSide":)" + std::to_string(side) + R"(,"PositionEffect":)" +
         std::to_string(effect) + R"(,"PositionPrice":)" + std::to_string(price) + R"(,"PositionQty":)" +
         std::to_string(qty) + R"(,"PositionProfit":)" + std::to_string(profit) + "}";
}

// The summary merges positions only when contract, side and effect all agree; the average price is
// weighted by quantity.
TEST_F(SearchesTest, HeldPositionsAreListedOneByOneAndSummedPerContractSideAndEffect) {
  PostReply(HistoryPosition,
            Reply("[" + Position("P1", 'B', 'O', 100, 1, 10) + "," + Position("P2", 'B', 'O', 200, 3, 5) + "]").c_str());
  EXPECT_EQ(Rows(L"mclv_jsd_hold"), 2);
  ASSERT_EQ(Rows(L"mclv_jsd_holdcount"), 1);
  // The quantities 1 and 3 are added and shown without decimals.
  EXPECT_EQ(Cell(L"mclv_jsd_holdcount", 0, L"txt_sl"), L"4");
  EXPECT_EQ(Cell(L"mclv_jsd_holdcount", 0, L"txt_kcjj"), L"175");  // (100 * 1 + 200 * 3) / 4
  // The profits 10 and 5 are added and shown with two decimals.
  EXPECT_EQ(Cell(L"mclv_jsd_holdcount", 0, L"txt_ccyk"), L"15.00");

  // Only the effect of P2 changes, from 'O' to 'T', and that alone splits the summary into two
  // rows. The detail holds 2 rows and not 4, so the earlier reply was replaced.
  PostReply(HistoryPosition,
            Reply("[" + Position("P1", 'B', 'O', 100, 1, 10) + "," + Position("P2", 'B', 'T', 200, 3, 5) + "]").c_str());
  EXPECT_EQ(Rows(L"mclv_jsd_hold"), 2);
  EXPECT_EQ(Rows(L"mclv_jsd_holdcount"), 2);

  // Without the summary list the detail is still filled.
  SMCListView *summary = m_window->FindChildByName2<SMCListView>(L"mclv_jsd_holdcount");
  // Removed through its parent, so that looking the list up by name finds nothing when the next
  // reply arrives.
  ASSERT_TRUE(summary->GetParent()->DestroyChild(summary));
  PostReply(HistoryPosition, Reply("[" + Position("P3", 'S', 'O', 100, 1, 10) + "]").c_str());
  EXPECT_EQ(Rows(L"mclv_jsd_hold"), 1);
}

TEST_F(SearchesTest, FillsAreShownNewestFirstAndClosesInTheirOrder) {
  // The older fill is sent first, so the order checked below can only come from sorting.
  PostReply(HistoryFill, Reply(R"([{"MatchTime":"2026-12-01 9:00:00","MatchNo":"M1"},)"
                               R"({"MatchTime":"2026-12-02 9:00:00","MatchNo":"M2","CommodityNo":"cu"}])")
                             .c_str());
  ASSERT_EQ(Rows(L"mclv_hisdeal"), 2);
  EXPECT_EQ(Cell(L"mclv_hisdeal", 0, L"txt_cjbh"), L"M2");
  EXPECT_EQ(Cell(L"mclv_hisdeal", 0, L"txt_hy"), L"");  // no ContractNo
  EXPECT_EQ(Cell(L"mclv_hisdeal", 1, L"txt_cjbh"), L"M1");

  PostReply(HistoryClose, Reply(R"([{"CloseMatchTime":"2026-12-01 9:00:00"},{"CloseMatchTime":"2026-12-02 9:00:00"}])")
                              .c_str());
  EXPECT_EQ(Rows(L"mclv_jsd_close"), 2);
}

// Without a session the token is empty and the REST service leaves the
// "Authorization" line out: the back-end (a peer on 127.0.0.1) sees none.
TEST_F(SearchesTest, WithoutALoginTheSearchesAndTheWatchListQueryCarryNoAuthorizationLine) {
  // From here the requests go out to a server that records them, so the test can look at the
  // header lines themselves.
  TradingBackEnd backEnd(m_window.get(), "NorvikSearchesApp");
  ASSERT_TRUE(backEnd.Started());
  // SetUp stored a token, which has to go before the first request is made.
  CUserInfo::GetInstance()->SetToken(L"");
  m_window->QueryFavourites();
  for (const Search &search : kSearches) Find(search.button)->FireCommand();
  // One watch-list query and the seven requests of the four buttons make 8.
  EXPECT_TRUE(backEnd.WaitForReplies(8)) << backEnd.Replies() << " replies";

  std::vector<std::string> paths;
  for (const peers::RecordedRequest &request : backEnd.Requests()) {
    paths.push_back(request.path);
    // Starts as true, so the check passes only if Header itself reports the line as absent.
    bool found = true;
    request.Header("Authorization", &found);
    EXPECT_FALSE(found) << request.path;
  }
  EXPECT_EQ(paths.size(), 8u);
  // The order of arrival is left open: two of the paths are searched for anywhere among the eight.
  EXPECT_NE(std::find(paths.begin(), paths.end(), "/v1/user/option/query"), paths.end());
  EXPECT_NE(std::find(paths.begin(), paths.end(), "/v1/fee/cash/qry"), paths.end());
  // Discards any message boxes the replies raised, as this test makes no claim about them.
  m_boxes.Take();
}

}  // namespace
