// The program's two multi-column lists: the scroll event they announce
// before moving, and the quote board's scroll of a row to the top.
#include "controls/MCListView2.h"
#include "widget_host_fixture.h"

#include <string>
#include <vector>

using namespace SOUI;

namespace {

// Rows of one column, "row <n>", each 20 pixels high.
class CountAdapter : public SMcAdapterBase {
 public:
  explicit CountAdapter(int count) : m_count(count) {}
  int getCount() override { return m_count; }
  void getView(int position, SWindow *pItem, pugi::xml_node xmlTemplate) override {
    if (pItem->GetChildrenCount() == 0) pItem->InitFromXml(xmlTemplate);
    SStringW text;
    text.Format(L"row %d", position);
    pItem->FindChildByName(L"col0")->SetWindowText(text);
  }

 private:
  int m_count;
};

// Rows area: 200 pixels under a 24-pixel header, so a page is ten rows.
const wchar_t kLists[] =
    L"<mclistview2 name='mclv_deal' pos='0,0,190,224' headerHeight='24'>"
    L"  <header><items><item width='150'>成交</item></items></header>"
    L"  <template itemHeight='20'><text name='col0' pos='0,0,-0,-0'/></template>"
    L"</mclistview2>"
    L"<quotesmclistview name='mclv_quotation' pos='200,0,390,224' headerHeight='24'>"
    L"  <header><items><item width='150'>代码</item></items></header>"
    L"  <template itemHeight='20'><text name='col0' pos='0,0,-0,-0'/></template>"
    L"</quotesmclistview>";

class ListViewsTest : public WidgetHostFixture {
 protected:
  void SetUp() override {
    WidgetHostFixture::SetUp();
    Build(kLists);
    deals = Find<SMCListView2>(L"mclv_deal");
    quotes = Find<SQuotesMCListView2>(L"mclv_quotation");
    ASSERT_NE(deals, nullptr);
    ASSERT_NE(quotes, nullptr);
  }
  void Fill(SMCListView *list, int rows) {
    auto *adapter = new CountAdapter(rows);
    list->SetAdapter(adapter);
    adapter->Release();
    m_host->UpdateWindow();
  }

 public:
  // What a subscriber by name saw of each scroll event: "code pos vertical
  // | where the list stood then".
  bool OnScroll(EventScroll *e) {
    auto *list = static_cast<SPanel *>(e->sender);
    seen.push_back(std::to_wstring(e->nSbCode) + L" " + std::to_wstring(e->nPos) + L" " +
                   (e->bVertical ? L"v" : L"h") + L" | at " + std::to_wstring(list->GetScrollPos(TRUE)));
    return true;
  }

 protected:
  SMCListView2 *deals = nullptr;
  SQuotesMCListView2 *quotes = nullptr;
  std::vector<std::wstring> seen;
};

TEST_F(ListViewsTest, ScrollIsAnnouncedOnceAsAskedBeforeTheListMoves) {
  for (SMCListView *list : {static_cast<SMCListView *>(deals), static_cast<SMCListView *>(quotes)}) {
    SCOPED_TRACE(std::wstring(list->GetObjectClass()));
    Fill(list, 200);
    SWindow *byName = m_host->FindChildByName(list->GetName());
    ASSERT_TRUE(byName->GetEventSet()->subscribeEvent(EventScroll::EventID, &ListViewsTest::OnScroll, this));
    seen.clear();
    EXPECT_TRUE(list->OnScroll(TRUE, SB_THUMBTRACK, 333));
    EXPECT_TRUE(list->OnScroll(TRUE, SB_LINEDOWN, 7));
    EXPECT_EQ(list->GetScrollPos(TRUE), 353);
    // A scroll that cannot move is still announced; the result is the kit's.
    EXPECT_FALSE(list->OnScroll(TRUE, SB_THUMBPOSITION, 353));
    EXPECT_EQ(seen, (std::vector<std::wstring>{L"5 333 v | at 0", L"1 7 v | at 333", L"4 353 v | at 353"}));
  }
}

TEST_F(ListViewsTest, ScrollItemToTopKeepsTheLastPageFullAndDoesNotRepaint) {
  struct Case {
    int rows, item, top;
  } cases[] = {
      {200, 50, 1000},   // a row in the middle goes to the top
      {200, 195, 3800},  // near the end the last page stays full
      {200, 199, 3800},
      {200, 250, 3800},  // beyond the list: the range clamps
      {5, 3, 0},         // shorter than a page: the list stays at its start
  };
  for (const Case &c : cases) {
    SCOPED_TRACE("rows " + std::to_string(c.rows) + " item " + std::to_string(c.item));
    Fill(quotes, c.rows);
    quotes->SetScrollPos(TRUE, 0, FALSE);
    m_host->UpdateWindow();
    m_host->invalidations = 0;
    quotes->ScrollItemToTop(c.item);
    EXPECT_EQ(quotes->GetScrollPos(TRUE), c.top);
    EXPECT_EQ(m_host->invalidations, 0);
    // The next paint shows the rows there; the last row of a long list
    // rests on the bottom edge.
    quotes->Invalidate();
    m_host->UpdateWindow();
    if (c.rows == 200 && c.item >= 195) {
      EXPECT_EQ(quotes->GetItemRect(199).bottom, 224);
      EXPECT_NE(quotes->GetItemPanel(199), nullptr);
    } else if (c.rows == 200) {
      EXPECT_NE(quotes->GetItemPanel(c.item), nullptr);
    }
  }
}

TEST_F(ListViewsTest, BothListsAreRegisteredOverTheKitsMultiColumnList) {
  for (const wchar_t *element : {L"mclistview2", L"quotesmclistview"}) {
    ASSERT_TRUE(m_app->HasFactory(element));
    EXPECT_EQ(std::wstring(m_app->BaseClassNameOf(element)), L"mclistview");
  }
  EXPECT_TRUE(quotes->IsClass(L"quotesmclistview"));
  EXPECT_TRUE(quotes->IsClass(L"mclistview"));
  EXPECT_FALSE(quotes->IsClass(L"mclistview2"));
}

}  // namespace
