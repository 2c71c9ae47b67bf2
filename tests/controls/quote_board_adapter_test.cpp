// The quote board's adapter on its own layout off screen: the static texts
// of a row, the quote cells bound to the row's contract and re-bound when a
// row window is reused, the owner's double-click handler, and reading rows
// back.
#include "Window/Adapter/ContractsMcAdapter.h"

#include "Common/MarketModel.h"
#include "Common/QuoteTCPApi.h"
#include "controls/MCListView2.h"
#include "controls/QuoteText.h"
#include "quote/quote_test_support.h"
#include "res/norvik_ui_fixture.h"
#include "soui/STrace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using SOUI::SWindow;

// Sixteen names. The tests compare counts taken over this list with a literal 16, so a name added
// or removed here changes those literals too.
const wchar_t *const kQuoteCells[] = {
    L"txt_zxj", L"txt_buyprice", L"txt_sellprice", L"txt_buyvolume", L"txt_sellvolume", L"txt_zcjl",
    L"txt_ccl", L"txt_zhd",      L"txt_jsj",       L"txt_zsp",       L"txt_zjs",        L"txt_kp",
    L"txt_zgj", L"txt_zdj",      L"txt_zf",        L"txt_time",
};

// The quote session's traces while installed.
class TraceCapture {
 public:
  TraceCapture() {
    // The sink captures `this`, so the object must stay where it was built; the destructor puts
    // the previous sink back before m_lines is destroyed.
    m_previous = SOUI::SetTraceSink([this](const wchar_t *line) { m_lines.emplace_back(line); });
  }
  ~TraceCapture() { SOUI::SetTraceSink(m_previous); }
  // Whether some trace starts with `prefix`.
  bool Has(const std::wstring &prefix) const {
    // rfind from position 0 can match at the start of the line alone, which makes it a starts-with
    // test.
    for (const std::wstring &line : m_lines)
      if (line.rfind(prefix, 0) == 0) return true;
    return false;
  }

 private:
  SOUI::TraceSink m_previous;
  std::vector<std::wstring> m_lines;
};

// Window and owner in one: the adapter gets this object as its owner, and the handler counts its
// calls so that a doubled subscription shows as 2.
class BoardHost : public SOUI::SHostWnd, public CQuoteBoardOwner {
 public:
  bool OnQuoteRowDblClick(SOUI::EventArgs *) override {
    ++doubleClicks;
    return true;
  }
  int doubleClicks = 0;
};

CContractInfo Row(int64_t id, const wchar_t *code, const wchar_t *name = L"合约", double tick = 1) {
  std::wstring contractNo(code);
  // SHFE, F, rb and the code come back, joined by commas, in the subscription traces that the
  // reuse test looks for.
  CContractInfo info = ContractInfo(id, L"SHFE", 'F', L"rb", contractNo.c_str());
  // The value that txt_categoryid is expected to show.
  info.m_commodity.m_id = 7;
  info.m_commodity.m_tickSize = tick;
  info.m_contractCode = code;
  info.m_contractName = name;
  return info;
}

class QuoteBoardAdapterTest : public NorvikUiFixture {
 protected:
  // A header and ten rows of 24 pixels.
  static constexpr int kHeight = 24 + 10 * 24;

  void SetUp() override {
    NorvikUiFixture::SetUp();
    MarketTree.clear();
    m_host = std::make_unique<BoardHost>();
    ASSERT_NE(m_host->Create(nullptr, 0, 0, 1200, kHeight), nullptr);
    m_host->ShowWindow(SW_SHOW);
    ASSERT_TRUE(m_host->CreateChildren(L"<include src=\"LAYOUT:LAYOUT_COMMODITY_LIST_VIEW\"/>"));
    m_list = m_host->FindChildByName2<SOUI::SQuotesMCListView2>(L"mclv_quotation");
    ASSERT_NE(m_list, nullptr);
    m_adapter = new CContractsMcAdapter(m_host.get());
    m_list->SetAdapter(m_adapter);
    m_adapter->Release();  // the list keeps it
    m_host->UpdateChildrenPosition();
  }
  void TearDown() override {
    // Destroying the host also ends the list's hold on the adapter, so m_adapter and m_list must
    // not be used after this.
    m_host.reset();  // the cells leave their contracts before the tree goes
    MarketTree.clear();
    NorvikUiFixture::TearDown();
  }

  // Adds `info` to the board (and, with `inTree`, to the market tree).
  CContract *Add(const CContractInfo &info, bool inTree = true) {
    // The row goes to the adapter first and to the tree second; the order does not matter as long
    // as both are done before Show binds the cells.
    m_adapter->AddRow(info);
    return inTree ? AddToTree(info) : nullptr;
  }
  void Show() {
    // The notification makes the list take the adapter's rows anew; UpdateWindow alone would
    // repaint the old ones.
    m_adapter->notifyDataSetChanged();
    m_host->UpdateWindow();
  }
  // Null when the row has no window at the moment, as for row 0 once the list is scrolled a page
  // down.
  SWindow *Panel(int row) const { return m_list->GetItemPanel(row); }
  static std::wstring Text(SWindow *panel, const wchar_t *name) {
    SWindow *w = panel->FindChildByName(name);
    // A missing child yields a text that no expectation uses, so the comparison fails with a
    // readable message instead of a crash.
    return w ? w->GetWindowText().str() : L"<missing>";
  }
  static CQuoteText *Cell(SWindow *panel, const wchar_t *name) { return panel->FindChildByName2<CQuoteText>(name); }
  // The cells of `panel` among the contract's quote observers.
  static int CellsObserving(SWindow *panel, const CContract *contract) {
    int n = 0;
    for (const wchar_t *name : kQuoteCells) {
      const auto &observers = contract->m_quoteObservers;
      // Observers are kept as CQuoteNotify pointers, hence the cast before comparing. A cell
      // registered twice adds 2, so the sum would pass 16.
      n += static_cast<int>(std::count(observers.begin(), observers.end(), static_cast<CQuoteNotify *>(Cell(panel, name))));
    }
    return n;
  }

  CQuoteTCPApi m_session;  // made without a connection: subscriptions go nowhere
  std::unique_ptr<BoardHost> m_host;
  SOUI::SQuotesMCListView2 *m_list = nullptr;
  // Not owned: SetUp gives up its own reference once the list has the adapter.
  CContractsMcAdapter *m_adapter = nullptr;
};

TEST_F(QuoteBoardAdapterTest, ARowShowsItsStaticTextsAndItsCellsFollowItsContract) {
  // Tick size against the decimals expected in the cells' binding: 0.2 needs one, 1 needs none,
  // 0.01 needs two.
  struct {
    double tick;
    const wchar_t *tksize;
  } const cases[] = {{0.2, L"1"}, {1, L"0"}, {0.01, L"2"}};
  std::vector<CContract *> contracts;
  for (int i = 0; i < 3; ++i) {
    const std::wstring code = L"rb210" + std::to_wstring(i);
    contracts.push_back(Add(Row(100 + i, code.c_str(), L"螺纹钢", cases[i].tick)));
  }
  // Set before Show, because the cells take the snapshot when they are bound. Row 1 has tick 1, so
  // 3512 appears without decimals.
  contracts[1]->m_snapshot.set_qlastprice(3512);
  Show();

  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    SWindow *panel = Panel(i);
    ASSERT_NE(panel, nullptr);
    const std::wstring code = L"rb210" + std::to_wstring(i);
    EXPECT_EQ(Text(panel, L"txt_number"), std::to_wstring(i + 1));
    EXPECT_EQ(Text(panel, L"txt_categoryid"), L"7");
    EXPECT_EQ(Text(panel, L"txt_contractid"), std::to_wstring(100 + i));
    EXPECT_EQ(Text(panel, L"txt_code"), code);
    EXPECT_EQ(Text(panel, L"txt_hymc"), L"螺纹钢");
    EXPECT_EQ(Text(panel, L"txt_hydm"), code);
    EXPECT_EQ(Text(panel, L"txt_subcode"), L"");
    for (const wchar_t *name : kQuoteCells) {
      CQuoteText *cell = Cell(panel, name);
      // The number printed on failure is the length of the cell's name, a narrow stream being
      // unable to print the wide text itself.
      ASSERT_NE(cell, nullptr) << std::wstring(name).size();
      EXPECT_EQ(cell->Binding().tksize, std::stoi(cases[i].tksize));
    }
    EXPECT_EQ(CellsObserving(panel, contracts[i]), 16);
  }
  // The snapshot is shown at once, with the contract's decimals.
  EXPECT_EQ(Text(Panel(1), L"txt_zxj"), L"3512");
}

// 200 rows, ten in sight: a page down hands the row windows of rows 0 to 9
// to rows 10 to 19, and every cell moves with its window.
TEST_F(QuoteBoardAdapterTest, AReusedRowWindowMovesAllItsCellsToTheNewContract) {
  std::vector<CContract *> contracts;
  for (int i = 0; i < 200; ++i) {
    const std::wstring code = L"c" + std::to_wstring(i);
    contracts.push_back(Add(Row(i, code.c_str())));
  }
  Show();
  SWindow *first = Panel(0);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(CellsObserving(first, contracts[0]), 16);

  // Installed after the first Show, so the traces hold what scrolling causes and not the initial
  // subscriptions.
  TraceCapture traces;
  // 240 pixels are exactly ten rows of 24, so rows 10 to 19 fill the space below the header.
  m_list->SetScrollPos(TRUE, 10 * 24, TRUE);
  m_host->UpdateWindow();
  ASSERT_EQ(Panel(0), nullptr);
  // Which of the ten new rows receives the old window is the list's choice, so the test searches
  // for it.
  int reusedFor = -1;
  for (int row = 10; row < 20; ++row)
    if (Panel(row) == first) reusedFor = row;
  ASSERT_NE(reusedFor, -1) << "the first row window was not reused";
  EXPECT_EQ(Text(first, L"txt_number"), std::to_wstring(reusedFor + 1));
  EXPECT_EQ(contracts[0]->m_quoteObservers.size(), 0u);
  EXPECT_EQ(CellsObserving(first, contracts[reusedFor]), 16);
  // Together with the count above, this shows that nothing but the cells of this window observes
  // the new contract.
  EXPECT_EQ(contracts[reusedFor]->m_quoteObservers.size(), 16u);
  // The quote session follows: the row's old contract lost its last
  // observer, the new one got its first.
  EXPECT_TRUE(traces.Has(L"取消订阅信息:SHFE,F,rb,c0 "));
  // The blank after the code ends the match: without it, c10 would also be found in a trace for
  // c100.
  EXPECT_TRUE(traces.Has(L"发送订阅信息:SHFE,F,rb,c" + std::to_wstring(reusedFor) + L" "));
}

TEST_F(QuoteBoardAdapterTest, ARowWhoseContractIsNotInTheTreeUnbindsItsCells) {
  CContract *known = Add(Row(1, L"rb2101"));
  known->m_snapshot.set_qlastprice(3500);
  Show();
  EXPECT_EQ(Text(Panel(0), L"txt_zxj"), L"3500");

  // Empties the adapter but not the market tree, so `known` remains valid and its observers can
  // still be checked.
  m_adapter->Clear();
  // Left out of the tree: the row has its static texts, but there is no contract for its cells to
  // follow.
  Add(Row(2, L"xx9999"), false);
  Show();
  EXPECT_EQ(Text(Panel(0), L"txt_hydm"), L"xx9999");
  EXPECT_TRUE(known->m_quoteObservers.empty());
  for (const wchar_t *name : kQuoteCells) EXPECT_EQ(Text(Panel(0), name), L"--");
}

TEST_F(QuoteBoardAdapterTest, ARowsDoubleClickReachesTheOwnerOnce) {
  Add(Row(1, L"rb2101"));
  Add(Row(2, L"rb2102"));
  // Repeated notifications and an invalidation fill the same row several times; the handler must
  // still be subscribed once.
  for (int i = 0; i < 3; ++i) Show();
  m_adapter->notifyDataSetInvalidated();
  m_host->UpdateWindow();
  SOUI::SItemPanel *panel = m_list->GetItemPanel(0);
  ASSERT_NE(panel, nullptr);
  SOUI::EventItemPanelDbclick click(panel);
  panel->FireEvent(click);
  EXPECT_EQ(m_host->doubleClicks, 1);
}

TEST_F(QuoteBoardAdapterTest, TheListChangesOnlyWhenTheCallerNotifies) {
  Add(Row(1, L"rb2101"));
  Show();
  m_adapter->Clear();
  Add(Row(2, L"hc2105"));
  // A repaint without a notification: the adapter already holds hc2105, yet the row keeps rb2101.
  m_host->UpdateWindow();
  EXPECT_EQ(Text(Panel(0), L"txt_hydm"), L"rb2101");
  Show();
  EXPECT_EQ(Text(Panel(0), L"txt_hydm"), L"hc2105");
}

TEST_F(QuoteBoardAdapterTest, RowsAreReadBackByIndexAndByCode) {
  CContractInfo info;
  EXPECT_FALSE(m_adapter->GetRow(0, info));
  EXPECT_EQ(m_adapter->GetContractIdAt(0), -1);
  // A miss gives 0, the same as a hit in row 0, so the index alone cannot tell them apart;
  // FindByCode's result can.
  EXPECT_EQ(m_adapter->IndexOfCode(L"rb2101"), 0);

  Add(Row(-5, L"AP2110", L"苹果主连"), false);  // passed over by the code search
  Add(Row(11, L"ap2110", L"苹果主"), false);     // an alias row first in row order
  Add(Row(12, L"AP2110", L"苹果2110"), false);
  Add(Row(13, L"rb2101", L"螺纹钢2101"), false);
  EXPECT_EQ(m_adapter->GetContractIdAt(0), -5);
  EXPECT_EQ(m_adapter->GetContractIdAt(4), -1);
  ASSERT_TRUE(m_adapter->GetRow(3, info));
  EXPECT_EQ(info.m_contractId, 13);
  EXPECT_FALSE(m_adapter->GetRow(4, info));

  // Codes match in any case. Ap2110 skips row 0 with its negative id and stops at row 1, id 11,
  // although row 2 matches as well.
  struct {
    const wchar_t *code;
    bool found;
    int64_t id;
    int index;
  } const cases[] = {
      {L"Ap2110", true, 11, 1},
      {L"RB2101", true, 13, 3},
      {L"cu2101", false, 0, 0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::wstring(c.code).size());
    // Made anew for each case, so the id of an earlier hit cannot stand in for the 0 expected
    // after a miss.
    CContractInfo found;
    EXPECT_EQ(m_adapter->FindByCode(c.code, found), c.found);
    EXPECT_EQ(found.m_contractId, c.id);
    EXPECT_EQ(m_adapter->IndexOfCode(c.code), c.index);
  }

  SOUI::SHDSORTFLAG flags[19] = {};
  // Sorting is refused, and the first and last rows are then checked to be where they were.
  EXPECT_FALSE(m_adapter->OnSort(0, flags, 19));
  EXPECT_EQ(m_adapter->GetContractIdAt(0), -5);
  EXPECT_EQ(m_adapter->GetContractIdAt(3), 13);
}

}  // namespace
