// The draw-order confirmation list on a scratch database: the condition in
// words, a contract the market tree lacks, deleting one row by its link and
// deleting all of the logged-in account's draw orders.
#include "Common/MarketModel.h"
#include "Utils/DBManager.h"
#include "Utils/UserInfo.h"
#include "Window/Adapter/DrawOrderConfirmAdapter.h"
#include "data_set_counter.h"
#include "records/row_cells.h"
#include "support/kit_driver.h"
#include "support/scratch_database.h"

#include <string>
#include <vector>

using namespace SOUI;

namespace {

// Each test stores draw orders in the scratch database, lists them in the adapter and reads single
// rows back as text from one reused row window, whose link the kit driver clicks. Store puts a
// record in both places, so a test can compare the list (getCount, Shown) with the table
// (StoredIds) and with the number of change notifications. The market tree and the logged-in user
// are shared by the whole process, so SetUp fills them and TearDown empties them again for each
// test.
const char kConfirmTemplate[] =
    "<template itemHeight='20'><text name='txt_type' pos='0,0,@40,@20'/><text name='txt_contract' pos='40,0,@60,@20'/>"
    "<text name='txt_qty' pos='100,0,@20,@20'/><text name='txt_condition' pos='120,0,@130,@20'/>"
    "<link name='lk_delete' pos='250,0,@40,@20'>删除</link></template>";

const wchar_t kKey[] = L"SHFE.F.rb.2105";
// 4294967301, an id beyond 32 bits. Cut to its low half it becomes 5, the id of kLowTwin, so any
// step that handled the account in 32 bits would mix up the two accounts' orders.
const int64_t kAccount = (int64_t{1} << 32) + 5;
const int64_t kLowTwin = 5;  // the same low 32 bits
const int64_t kOther = 77;

// The price is the same 3500 for each order, and the expected condition texts contain it. The id
// stays unset here, as Store returns the one found after the insert.
CDrawOrderRecord Order(int32_t hands, int32_t direction, int32_t method, int32_t type, const wchar_t *key = kKey) {
  CDrawOrderRecord record;
  record.m_contractKey = key;
  record.m_hands = hands;
  record.m_direction = direction;
  record.m_method = method;
  record.m_type = type;
  record.m_price = 3500.0;
  return record;
}

class DrawOrderConfirmTest : public RowCellsFixture {
 protected:
  void SetUp() override {
    RowCellsFixture::SetUp();
    ASSERT_TRUE(m_database.Opened());
    MarketTree.clear();
    CExchangeInfo exchange;
    exchange.m_exchangeNo = L"SHFE";
    CCommodityInfo commodity;
    commodity.m_exchange = exchange;
    commodity.m_commodityType = 'F';
    commodity.m_commodityNo = L"rb";
    commodity.m_tickSize = 1;
    CContractInfo contract;
    contract.m_commodity = commodity;
    contract.m_contractNo = L"2105";
    // Puts the single path SHFE, rb, 2105 into the tree. kKey leads to it; a key with another
    // exchange or contract number finds nothing.
    MarketTree.try_emplace(L"SHFE", exchange)
        .first->second.m_commodities.try_emplace(L"rb", commodity)
        .first->second.m_contracts.try_emplace(L"2105", contract);
    CUserInfo::GetInstance()->SetUserId(kAccount);
    m_adapter = new CDrawOrderConfirmAdapter();
    m_counter = new DataSetCounter();
    m_adapter->registerDataSetObserver(m_counter);
    m_drive = std::make_unique<KitDriver>(m_host.get());
  }
  // The driver works on the host and the host's row window is tied to the adapter, so they go in
  // that order before the adapter is released. The counter is registered with the adapter and is
  // released after it.
  void TearDown() override {
    m_drive.reset();
    m_host.reset();
    m_adapter->Release();
    m_counter->Release();
    MarketTree.clear();
    CUserInfo::GetInstance()->Reset();
    RowCellsFixture::TearDown();
  }
  // Stores the order for `account` and lists it; returns its id.
  int64_t Store(CDrawOrderRecord record, int64_t account = kAccount, bool list = true) {
    // The insert comes before AddRow because the listed row must carry the stored id: the delete
    // link finds its order by it.
    EXPECT_TRUE(DBInsertDrawOrder(account, record));
    if (list) m_adapter->AddRow(record);
    return record.m_id;
  }
  std::vector<int64_t> StoredIds(int64_t account) {
    std::vector<CDrawOrderRecord> records;
    DBSelectDrawOrdersOfAccount(account, records);
    std::vector<int64_t> ids;
    for (const CDrawOrderRecord &r : records) ids.push_back(r.m_id);
    return ids;
  }
  std::vector<std::wstring> Shown(int position) {
    Fill(m_adapter, kConfirmTemplate, position);
    // ClickDelete aims at the centre of the link's rectangle, so the filled row needs its layout
    // before a click can hit the link.
    m_host->UpdateChildrenPosition();
    return {Cell(L"txt_type"), Cell(L"txt_contract"), Cell(L"txt_qty"), Cell(L"txt_condition")};
  }
  void ClickDelete() { m_drive->ClickAt(m_row->FindChildByName(L"lk_delete")->GetWindowRect().CenterPoint()); }

  ScratchDatabase m_database;
  CDrawOrderConfirmAdapter *m_adapter = nullptr;
  DataSetCounter *m_counter = nullptr;
  std::unique_ptr<KitDriver> m_drive;
};

// The comparison reads as the trigger makes it: a line below the market
// fires at or below its price.
TEST_F(DrawOrderConfirmTest, TheConditionReadsAsTheTriggerAndTheOrder) {
  // Direction 1 gives >=, and the other values tried, 0 and 7, give <=. Method 1 writes the
  // order's own price where 2, 3 and 4 write a word. The last case has an unknown method and type:
  // both words stay empty and only the blanks around them remain.
  struct Case {
    CDrawOrderRecord order;
    const wchar_t *condition;
  } cases[] = {
      {Order(2, 1, 2, 1), L"当 最新价>=3500时以 对手价 买开"},
      {Order(2, 0, 1, 4), L"当 最新价<=3500时以 3500 卖平"},
      {Order(2, 1, 3, 2), L"当 最新价>=3500时以 超价 卖开"},
      {Order(2, 7, 4, 3), L"当 最新价<=3500时以 市价 买平"},
      {Order(2, 1, 9, 0), L"当 最新价>=3500时以  "},
  };
  for (const Case &c : cases) Store(c.order);
  // The bound equals the number of cases above and must grow with them. Rows keep the order in
  // which they were added, so row i shows case i.
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(Shown(i), (std::vector<std::wstring>{L"画线下单", kKey, L"2", cases[i].condition}));
  }
  EXPECT_EQ(m_counter->changed, 0);  // adding never notifies
  EXPECT_FALSE(m_adapter->OnSort(0, nullptr, 0));
}

TEST_F(DrawOrderConfirmTest, AContractTheMarketLacksShowsNothingAndItsLinkDeletesNothing) {
  const int64_t known = Store(Order(3, 1, 2, 1));
  const int64_t unknown = Store(Order(4, 1, 2, 1, L"SHFE.F.rb.2199"));
  const int64_t malformed = Store(Order(5, 1, 2, 1, L"SHFE"));
  // Fills the window with a known contract first; otherwise the empty cells below would not prove
  // that old text is cleared.
  Shown(0);
  for (int position : {1, 2}) {
    // The window showed another row before: nothing of it stays.
    EXPECT_EQ(Shown(position), (std::vector<std::wstring>{L"", L"", L"", L""}));
    // User data 0 marks a link without an order, and the click that follows then leaves list,
    // table and notification count as they were.
    EXPECT_EQ(m_row->FindChildByName(L"lk_delete")->GetUserData(), 0u);
    ClickDelete();
  }
  EXPECT_EQ(m_adapter->getCount(), 3);
  EXPECT_EQ(StoredIds(kAccount), (std::vector<int64_t>{known, unknown, malformed}));
  EXPECT_EQ(m_counter->changed, 0);
}

TEST_F(DrawOrderConfirmTest, TheDeleteLinkRemovesItsRowAndItsStoredOrder) {
  const int64_t first = Store(Order(1, 1, 2, 1));
  Store(Order(2, 1, 2, 1));
  const int64_t last = Store(Order(3, 1, 2, 1));
  Shown(1);
  ClickDelete();
  EXPECT_EQ(m_counter->changed, 1);
  ASSERT_EQ(m_adapter->getCount(), 2);
  // The rows behind the deleted one move up, so position 1 now shows the order of 3 hands.
  EXPECT_EQ(Shown(0)[2], L"1");
  EXPECT_EQ(Shown(1)[2], L"3");
  EXPECT_EQ(StoredIds(kAccount), (std::vector<int64_t>{first, last}));
  // A window still holding an id no longer listed deletes its stored row.
  const int64_t unlisted = Store(Order(4, 1, 2, 1), kAccount, false);
  m_row->FindChildByName(L"lk_delete")->SetUserData(static_cast<ULONG_PTR>(unlisted));
  ClickDelete();
  // The change is notified although the list had no such row and keeps its two entries.
  EXPECT_EQ(m_counter->changed, 2);
  EXPECT_EQ(m_adapter->getCount(), 2);
  EXPECT_EQ(StoredIds(kAccount), (std::vector<int64_t>{first, last}));
}

TEST_F(DrawOrderConfirmTest, DeleteAllDeletesTheLoggedInAccountsOrdersOnly) {
  Store(Order(1, 1, 2, 1));
  Store(Order(2, 1, 2, 1));
  // Stored but not listed, as are the other account's orders: only the table can show whether
  // DeleteAll reached too far.
  const int64_t twin = Store(Order(3, 1, 2, 1), kLowTwin, false);
  const int64_t other = Store(Order(4, 1, 2, 1), kOther, false);
  m_adapter->DeleteAll();
  EXPECT_EQ(m_adapter->getCount(), 0);
  EXPECT_EQ(m_counter->changed, 1);
  EXPECT_TRUE(StoredIds(kAccount).empty());
  EXPECT_EQ(StoredIds(kLowTwin), std::vector<int64_t>{twin});
  EXPECT_EQ(StoredIds(kOther), std::vector<int64_t>{other});
  // With nothing listed, every stored order of the account still goes.
  Store(Order(5, 1, 2, 1), kAccount, false);
  // Its key is not in the market tree. The order still has to go, since deletion follows the
  // account and not the contract.
  Store(Order(6, 1, 2, 1, L"DCE.F.m.2109"), kAccount, false);
  m_adapter->DeleteAll();
  EXPECT_EQ(m_counter->changed, 2);
  EXPECT_TRUE(StoredIds(kAccount).empty());
  EXPECT_EQ(StoredIds(kLowTwin), std::vector<int64_t>{twin});
}

}  // namespace
