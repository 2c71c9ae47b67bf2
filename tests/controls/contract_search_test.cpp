// The contract search combos on a scratch database: what a click and
// typing list, choosing a commodity then a contract, and the ways a search
// finds nothing. Commodity rows carry ids (10, 20, 30) other than their
// COMMODITYID (110, 120, 130), and commodity 110 has a contract of its
// own, so taking one id for the other shows.
#include "controls/ComboBox2.h"
#include "controls/ComboView2.h"
#include "controls/ContractSearch.h"
#include "controls/ContractsCbvAdapter.h"
#include "soui/controls/SRichEdit.h"
#include "support/kit_driver.h"
#include "support/scratch_database.h"
#include "widget_host_fixture.h"

#include <string>
#include <vector>

using namespace SOUI;

namespace {

// The tests rely on details here: the edits report changes, "cb_plain" has no edit at all, and the
// rows of the view are 20 high. The text of "txt_id" is also what a click on a row reads its id
// from.
const wchar_t kSearchXml[] =
    L"<combobox2 name='cb_search' pos='10,10,@150,@24' notifyChange='1' dropHeight='200'>"
    L"  <editstyle name='edt_cb'/>"
    L"</combobox2>"
    L"<combobox2 name='cb_plain' pos='200,10,@150,@24' dropDown='1'/>"
    L"<comboview2 name='cbv_search' pos='10,50,@150,@24' dropHeight='200'>"
    L"  <editstyle name='edt_cbv' notifyChange='1'/>"
    L"  <liststyle>"
    L"    <template itemHeight='20'>"
    L"      <text name='txt_id' pos='0,0,@40,-0'/><text name='txt_code' pos='[0,0,@50,-0'/>"
    L"      <text name='txt_name' pos='[0,0,-0,-0'/>"
    L"    </template>"
    L"  </liststyle>"
    L"</comboview2>";

// The two ids differ by 100, so CU has the row id 10 and the COMMODITYID 110.
CCategoryRecord Commodity(int64_t id, const wchar_t *no, const wchar_t *name) {
  CCategoryRecord c;
  c.m_id = id;
  c.m_commodityId = id + 100;
  c.m_exchangeNo = L"SHFE";
  c.m_commodityNo = no;
  c.m_commodityName = name;
  return c;
}

// The commodity is the row id of a category, not its COMMODITYID.
CContractRecord Contract(int64_t id, int64_t commodity, const wchar_t *code, const wchar_t *name) {
  CContractRecord c;
  c.m_id = id;
  c.m_commodity = commodity;
  c.m_contractCode = code;
  c.m_contractName = name;
  return c;
}

class ContractSearchTest : public WidgetHostFixture {
 protected:
  // The rows are committed before the controls are built. An ASSERT that fails here leaves SetUp
  // at once, and the test body does not run.
  void SetUp() override {
    WidgetHostFixture::SetUp();
    ASSERT_TRUE(m_db.Opened());
    DBBegin();
    ASSERT_TRUE(DBInsertCategory(Commodity(10, L"CU", L"沪铜")));
    ASSERT_TRUE(DBInsertCategory(Commodity(20, L"CF", L"棉花")));
    ASSERT_TRUE(DBInsertCategory(Commodity(30, L"AU", L"黄金")));  // no contracts
    ASSERT_TRUE(DBInsertContract(Contract(1001, 10, L"cu2401", L"沪铜2401")));
    ASSERT_TRUE(DBInsertContract(Contract(1002, 10, L"cu2402", L"沪铜2402")));
    ASSERT_TRUE(DBInsertContract(Contract(2001, 20, L"CF405", L"棉花405")));
    ASSERT_TRUE(DBInsertContract(Contract(9001, 110, L"wrong01", L"by COMMODITYID")));
    // Belongs to no commodity; it appears only when a search is made with the id 0.
    ASSERT_TRUE(DBInsertContract(Contract(5, 0, L"zero01", L"commodity 0")));
    DBCommit();
    Build(kSearchXml);
    box = Find<SComboBox2>(L"cb_search");
    view = Find<SComboView2>(L"cbv_search");
    ASSERT_TRUE(box != nullptr && view != nullptr);
    drive = KitDriver(m_host.get());
  }
  std::vector<std::wstring> Items() const {
    std::vector<std::wstring> items;
    for (int i = 0; i < box->GetCount(); ++i) items.push_back(box->GetLBText(i).str());
    return items;
  }
  // The ids behind the items: of commodities at the first level, of contracts at the second.
  std::vector<LPARAM> Data() const {
    std::vector<LPARAM> data;
    for (int i = 0; i < box->GetCount(); ++i) data.push_back(box->GetItemData(i));
    return data;
  }
  // Null once the list view holds an adapter of another class, so Rows may be used only with the
  // search adapter in place.
  CContractsCbvAdapter *Adapter() const { return dynamic_cast<CContractsCbvAdapter *>(view->GetListView()->GetAdapter()); }
  // "code name id" of each row of the view.
  std::vector<std::wstring> Rows() const {
    std::vector<std::wstring> rows;
    for (int i = 0; i < Adapter()->getCount(); ++i) {
      const CContractsCbvAdapter::Row *r = Adapter()->GetRow(i);
      rows.push_back(r->code + L" " + r->name + L" " + std::to_wstring(r->id));
    }
    return rows;
  }
  // Five pixels inside the right edge lies on the drop button.
  void ClickButtonOf(SWindow *w) {
    const CRect rc = w->GetWindowRect();
    drive.ClickAt(rc.right - 5, rc.CenterPoint().y);
  }
  // Replaces the whole text in one step; the edit reports the change as it does for a typed key,
  // so one search runs.
  void Type(SComboBox2 *combo, const wchar_t *text) { combo->GetEditCtrl()->SetWindowText(text); }
  void Type(SComboView2 *combo, const wchar_t *text) { combo->GetEditWindow()->SetWindowText(text); }
  // Clicks item `i` of the combo box's open list (items 22 high).
  void ChooseItem(int i) {
    ASSERT_TRUE(box->IsDropdown());
    // One pixel of border, then the middle of the item: item 1 is clicked at y = 34. The list is a
    // window of its own, so it gets its own driver and coordinates.
    KitDriver(box->GetDropDownWnd()).ClickAt(20, 1 + i * 22 + 11);
  }
  // Clicks row `i` of the combo view's open list (rows 20 high).
  void ClickRow(int i) {
    ASSERT_TRUE(view->IsDropdown());
    // Row 1 is clicked at y = 30; x = 60 falls into the code column, which spans 40 to 90.
    KitDriver(view->GetDropDownHost()).ClickAt(60, i * 20 + 10);
  }

  ScratchDatabase m_db;
  SComboBox2 *box = nullptr;
  SComboView2 *view = nullptr;
  // Stays without a window until SetUp has built the host.
  KitDriver drive{nullptr};
};

TEST(ContractSearchTextTest, UpperCaseWithoutSurroundingBlanks) {
  const struct {
    // Blanks and tabs go from both ends only, one inside the text stays, and the wildcards are not
    // escaped.
    const wchar_t *typed, *text;
  } cases[] = {{L" cu ", L"CU"}, {L"cu", L"CU"}, {L"\tc u\t", L"C U"}, {L"   ", L""}, {L"", L""}, {L"%_", L"%_"}};
  for (const auto &c : cases) EXPECT_EQ(ContractSearchText(c.typed), c.text);
}

TEST_F(ContractSearchTest, AClickOnTheComboBoxListsEveryCommodity) {
  ClickButtonOf(box);
  EXPECT_TRUE(box->IsDropdown());
  // AU is listed although it has no contracts; that shows only after choosing it.
  EXPECT_EQ(Items(), (std::vector<std::wstring>{L"CU  沪铜", L"CF  棉花", L"AU  黄金"}));
  EXPECT_EQ(Data(), (std::vector<LPARAM>{10, 20, 30}));
  EXPECT_EQ(box->GetLevel(), SComboBox2::kCommodities);
}

TEST_F(ContractSearchTest, TypingInTheComboBoxSearchesTheTrimmedUpperCaseText) {
  Type(box, L" cu ");
  EXPECT_EQ(Items(), (std::vector<std::wstring>{L"CU  沪铜"}));
  EXPECT_TRUE(box->IsDropdown());
  // Typed one character at a time, each change searches.
  box->GetEditCtrl()->SetWindowText(L"");
  // The character goes to the focused window, so the edit needs the focus first.
  box->GetEditCtrl()->SetFocus();
  drive.Char(L'a');
  EXPECT_EQ(Items(), (std::vector<std::wstring>{L"AU  黄金"}));
  // Nothing matches: the list drops down empty.
  Type(box, L"zz");
  EXPECT_EQ(box->GetCount(), 0);
  EXPECT_TRUE(box->IsDropdown());
  // The database's wildcards are the user's to type; the text is bound.
  Type(box, L"%");
  EXPECT_EQ(box->GetCount(), 3);
  // One character followed by U: CU and AU fit, CF does not.
  Type(box, L"_U");
  EXPECT_EQ(Items(), (std::vector<std::wstring>{L"CU  沪铜", L"AU  黄金"}));
  // Searched for as plain text. Read as part of the statement, the condition would be true for
  // every row and list all three.
  Type(box, L"' or 1=1 --");
  EXPECT_EQ(box->GetCount(), 0);
}

TEST_F(ContractSearchTest, ChoosingACommodityListsItsContractsAndAContractStays) {
  ClickButtonOf(box);
  // Choosing CU searches contracts with its item data, 10, and refills the same list, which stays
  // open for the second choice.
  ChooseItem(0);
  EXPECT_EQ(box->GetLevel(), SComboBox2::kContracts);
  EXPECT_EQ(Items(), (std::vector<std::wstring>{L"cu2401", L"cu2402"}));
  EXPECT_EQ(Data(), (std::vector<LPARAM>{1001, 1002}));
  EXPECT_TRUE(box->IsDropdown());
  ChooseItem(1);
  EXPECT_FALSE(box->IsDropdown());
  // Choosing puts "cu2402" into the edit, yet this change starts no search; otherwise the list
  // would be back at the commodities and the selection lost.
  EXPECT_EQ(Items(), (std::vector<std::wstring>{L"cu2401", L"cu2402"}));
  EXPECT_EQ(box->GetCurSel(), 1);
  EXPECT_EQ(box->GetEditCtrl()->GetWindowText(), SStringW(L"cu2402"));
  EXPECT_EQ(box->GetLevel(), SComboBox2::kContracts);
  // A click starts over at the commodities.
  ClickButtonOf(box);
  EXPECT_EQ(box->GetLevel(), SComboBox2::kCommodities);
  EXPECT_EQ(box->GetCount(), 3);
}

TEST_F(ContractSearchTest, TheComboBoxIgnoresOtherEditNotificationsAndWorksWithoutAnEdit) {
  EventRENotify other(box->GetEditCtrl());
  // A code other than the one for changed text, so no search may follow.
  other.iNotify = 0x400;
  box->GetEditCtrl()->FireEvent(other);
  EXPECT_EQ(box->GetCount(), 0);
  EXPECT_FALSE(box->IsDropdown());
  auto *plain = Find<SComboBox2>(L"cb_plain");
  EXPECT_EQ(plain->GetEditCtrl(), nullptr);
  // Without an edit the button still lists the commodities; only searching by text is unavailable.
  ClickButtonOf(plain);
  EXPECT_EQ(plain->GetCount(), 3);
  plain->CloseUp();
}

TEST_F(ContractSearchTest, AFailingDatabaseGivesEmptyLists) {
  // Closed only after SetUp has filled it, so the empty lists come from failing queries and not
  // from missing rows.
  DBClose();
  ClickButtonOf(box);
  EXPECT_EQ(box->GetCount(), 0);
  EXPECT_TRUE(box->IsDropdown());  // the combo box drops down empty
  // Closes the first list so that the next click reaches the combo view and does not merely
  // dismiss a list.
  box->CloseUp();
  ClickButtonOf(view);
  EXPECT_EQ(Adapter()->getCount(), 0);
  EXPECT_FALSE(view->IsDropdown());  // the combo view stays closed
}

TEST_F(ContractSearchTest, TheComboViewListsCommoditiesThenContracts) {
  ClickButtonOf(view);
  ASSERT_TRUE(view->IsDropdown());
  EXPECT_EQ(Adapter()->GetMode(), CContractsCbvAdapter::kCommodities);
  EXPECT_EQ(Rows(), (std::vector<std::wstring>{L"CU 沪铜 10", L"CF 棉花 20", L"AU 黄金 30"}));
  SItemPanel *row = view->GetListView()->GetItemPanel(1);
  ASSERT_NE(row, nullptr);
  // The row shows the row id 20, not the COMMODITYID 120.
  EXPECT_EQ(row->FindChildByName(L"txt_id")->GetWindowText(), SStringW(L"20"));
  EXPECT_EQ(row->FindChildByName(L"txt_code")->GetWindowText(), SStringW(L"CF"));
  EXPECT_EQ(row->FindChildByName(L"txt_name")->GetWindowText(), SStringW(L"棉花"));
  EXPECT_TRUE(view->GetLBText(1).IsEmpty());  // a commodity has no text of its own

  ClickRow(0);
  ASSERT_TRUE(view->IsDropdown());
  EXPECT_EQ(Adapter()->GetMode(), CContractsCbvAdapter::kContracts);
  EXPECT_EQ(Rows(), (std::vector<std::wstring>{L"cu2401 沪铜2401 1001", L"cu2402 沪铜2402 1002"}));
  // Unlike the combo box, the view selects the first contract by itself and shows its code while
  // the list is still open.
  EXPECT_EQ(view->GetCurSel(), 0);
  EXPECT_EQ(view->GetWindowText(), SStringW(L"cu2401"));

  ClickRow(1);
  EXPECT_FALSE(view->IsDropdown());
  EXPECT_EQ(view->GetCurSel(), 1);
  EXPECT_EQ(view->GetWindowText(), SStringW(L"cu2402"));
  // Showing the chosen code does not start a new search here either: mode and rows stay.
  EXPECT_EQ(Adapter()->GetMode(), CContractsCbvAdapter::kContracts);
  EXPECT_EQ(Adapter()->getCount(), 2);
}

TEST_F(ContractSearchTest, TheComboViewStaysClosedWhenNothingIsFound) {
  Type(view, L" c ");
  // Trimmed and in upper case the text is "C", which finds CU and CF but not AU.
  EXPECT_EQ(Rows(), (std::vector<std::wstring>{L"CU 沪铜 10", L"CF 棉花 20"}));
  EXPECT_TRUE(view->IsDropdown());
  Type(view, L"zz");
  EXPECT_EQ(Adapter()->getCount(), 0);
  EXPECT_FALSE(view->IsDropdown());
  // A commodity without contracts leaves it closed, at the contracts.
  ClickButtonOf(view);
  // The click listed all commodities although "zz" is still in the edit, so row 2 is AU.
  ClickRow(2);
  EXPECT_FALSE(view->IsDropdown());
  EXPECT_EQ(Adapter()->getCount(), 0);
  EXPECT_EQ(Adapter()->GetMode(), CContractsCbvAdapter::kContracts);
}

TEST_F(ContractSearchTest, ARowIdThatIsNoNumberReadsZero) {
  ClickButtonOf(view);
  SItemPanel *row = view->GetListView()->GetItemPanel(0);
  ASSERT_NE(row, nullptr);
  // The id is taken from this text and not from the adapter's row. "CU" converts to 0, so the
  // contract stored under commodity 0 is listed.
  row->FindChildByName(L"txt_id")->SetWindowText(L"CU");
  // Fired at the panel directly, so the test does not depend on where the row is drawn.
  EventItemPanelClick click(row);
  row->FireEvent(click);
  EXPECT_EQ(Rows(), (std::vector<std::wstring>{L"zero01 commodity 0 5"}));
}

TEST_F(ContractSearchTest, TheComboViewIgnoresWhatItCannotSearchWith) {
  EventRENotify other(view->GetEditWindow());
  other.iNotify = 0x400;
  view->GetEditWindow()->FireEvent(other);
  EXPECT_EQ(Adapter()->getCount(), 0);
  // Another adapter in the list view: clicks and typing change nothing.
  class OtherAdapter : public SAdapterBase {
   public:
    int getCount() override { return 1; }
    void getView(int, SWindow *pItem, pugi::xml_node xmlTemplate) override {
      // Row windows are reused, so the template is applied only to an empty one; otherwise its
      // controls would be added again.
      if (pItem->GetChildrenCount() == 0) pItem->InitFromXml(xmlTemplate);
    }
  };
  auto *other2 = new OtherAdapter();
  view->GetListView()->SetAdapter(other2);
  // The list view holds its own reference after SetAdapter, so the one from new is given up here,
  // not earlier.
  other2->Release();
  ClickButtonOf(view);
  // The foreign adapter has one row, so the list stays closed because of the adapter's class and
  // not because it is empty.
  EXPECT_FALSE(view->IsDropdown());
  Type(view, L"cu");
  EXPECT_FALSE(view->IsDropdown());
  // Still the foreign adapter's single row: neither the click nor the typing replaced it.
  EXPECT_EQ(view->GetCount(), 1);
}

}  // namespace
