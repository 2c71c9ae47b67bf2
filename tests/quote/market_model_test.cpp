// The market tree loaded from the local database, and the contracts' observer
// lists.
#include <gtest/gtest.h>

#include "Common/QuoteTCPApi.h"
#include "Common/MarketModel.h"
#include "market_fixture.h"
#include "recording_view.h"

namespace {

// Checks how rows of the local database become the global tree of exchanges, commodities and
// contracts, and how one contract passes pushes to its observers. The fixture fills a scratch
// database before each test and loads the tree from it; the tree outlives a test, so tear-down
// empties it. The order and observer tests need no rows: they build nodes and contracts directly.
// The observer tests register views, push messages and compare what the views recorded with the
// lists and the snapshot the contract holds.
class MarketTreeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in set-up makes gtest skip the test body, so no test runs on a half-filled
    // database.
    ASSERT_TRUE(db.Opened());
    // Exchanges: SHFE twice (the first row stays), DCE, and "shfe" in lower case.
    ASSERT_TRUE(DBInsertExchange(ExchangeRow(1, L"SHFE", 2, L"上海期货交易所")));
    ASSERT_TRUE(DBInsertExchange(ExchangeRow(2, L"DCE", 1)));
    ASSERT_TRUE(DBInsertExchange(ExchangeRow(3, L"SHFE", 9, L"second SHFE row")));
    // Commodities of SHFE: cu twice (the first row stays), al; one of DCE.
    ASSERT_TRUE(DBInsertCategory(CategoryRow(10, L"SHFE", L"cu", 101, 3, L"沪铜")));
    ASSERT_TRUE(DBInsertCategory(CategoryRow(11, L"SHFE", L"cu", 0, 3, L"second cu row")));
    ASSERT_TRUE(DBInsertCategory(CategoryRow(12, L"SHFE", L"al", 0, 3)));
    // The fourth argument is the main contract id: the first cu row names 101 and m names 201,
    // while 0 matches no contract row.
    ASSERT_TRUE(DBInsertCategory(CategoryRow(20, L"DCE", L"m", 201, 1)));
    // Contracts of cu: 2101 twice (the first row stays), 2102; one of the dropped cu row.
    ASSERT_TRUE(DBInsertContract(ContractRow(101, 10, L"2101", L"沪铜2101")));
    ASSERT_TRUE(DBInsertContract(ContractRow(102, 10, L"2102")));
    ASSERT_TRUE(DBInsertContract(ContractRow(103, 10, L"2101", L"second 2101 row")));
    // Hangs on commodity id 11, the second cu row, so it loses its parent when that row is
    // dropped.
    ASSERT_TRUE(DBInsertContract(ContractRow(111, 11, L"2105")));
    ASSERT_TRUE(DBInsertContract(ContractRow(201, 20, L"2105")));
    // Must come after all inserts, because the tree is built from the rows present at this moment.
    LoadMarketTree();
  }
  void TearDown() override { MarketTree.clear(); }

  // Constructed with the fixture object, so it is already open in SetUp; gtest makes a new
  // fixture, and with it a new database object, for each test.
  ScratchDatabase db;
};

TEST_F(MarketTreeTest, LoadsThreeLevelsKeepingTheFirstRowOfEqualKeys) {
  ASSERT_EQ(MarketTree.size(), 2u);
  CExchangeNode *shfe = FindExchange(L"SHFE");
  ASSERT_NE(shfe, nullptr);
  // Id 1 and order number 2 come from the first SHFE row; the later one would show 3 and 9.
  EXPECT_EQ(shfe->m_info.m_id, 1);
  EXPECT_EQ(shfe->m_info.m_exchangeName, L"上海期货交易所");
  EXPECT_EQ(shfe->m_info.m_orderNum, 2);
  // Rows 10, 11 and 12 give two nodes, since 10 and 11 share the number cu.
  ASSERT_EQ(shfe->m_commodities.size(), 2u);

  CCommodityNode *cu = shfe->FindCommodity(L"cu");
  ASSERT_NE(cu, nullptr);
  EXPECT_EQ(cu->m_info.m_id, 10);
  EXPECT_EQ(cu->m_info.m_commodityName, L"沪铜");
  EXPECT_EQ(cu->m_info.m_exchange.m_exchangeNo, L"SHFE");
  EXPECT_EQ(cu->m_info.m_commodityType, 'F');
  EXPECT_EQ(cu->m_info.m_tickSize, 10);
  ASSERT_EQ(cu->m_contracts.size(), 2u);  // 2105 of the dropped cu row is not there
  EXPECT_EQ(cu->FindContract(L"2105"), nullptr);

  CContract *c2101 = cu->FindContract(L"2101");
  ASSERT_NE(c2101, nullptr);
  // Row 103 has the same number 2101; id 101 shows that it did not replace the first row.
  EXPECT_EQ(c2101->m_info.m_contractId, 101);
  EXPECT_EQ(c2101->m_info.m_contractName, L"沪铜2101");
  EXPECT_EQ(c2101->m_info.m_contractCode, L"code2101");
  EXPECT_EQ(c2101->m_info.m_commodity.m_commodityNo, L"cu");
  // A contract's info carries its commodity's info, which carries the exchange's, so the names are
  // reached without walking up the tree.
  EXPECT_EQ(c2101->m_info.m_commodity.m_exchange.m_exchangeName, L"上海期货交易所");
  // A protobuf message with no field set encodes to zero bytes, so size 0 means that no quote has
  // been stored yet.
  EXPECT_EQ(c2101->m_snapshot.ByteSizeLong(), 0u);
  EXPECT_TRUE(c2101->m_quoteObservers.empty());

  CContract *m2105 = FindExchange(L"DCE")->FindCommodity(L"m")->FindContract(L"2105");
  ASSERT_NE(m2105, nullptr);
  // Row 111 has the number 2105 too; id 201 shows that contracts are attached by their commodity
  // id and not by number alone.
  EXPECT_EQ(m2105->m_info.m_contractId, 201);
}

TEST_F(MarketTreeTest, IsMainOnlyForTheCommoditysMainContractId) {
  CCommodityNode *cu = FindExchange(L"SHFE")->FindCommodity(L"cu");
  EXPECT_TRUE(cu->FindContract(L"2101")->m_info.m_isMain);
  EXPECT_FALSE(cu->FindContract(L"2102")->m_info.m_isMain);
  EXPECT_TRUE(FindExchange(L"DCE")->FindCommodity(L"m")->FindContract(L"2105")->m_info.m_isMain);
}

TEST_F(MarketTreeTest, LookupsAreCaseSensitiveAndNeverInsert) {
  EXPECT_EQ(FindExchange(L"shfe"), nullptr);
  EXPECT_EQ(FindExchange(L"CZCE"), nullptr);
  EXPECT_EQ(FindExchange(L""), nullptr);
  EXPECT_EQ(FindExchange(L"SHFE")->FindCommodity(L"CU"), nullptr);
  EXPECT_EQ(FindExchange(L"SHFE")->FindCommodity(L"zn"), nullptr);
  EXPECT_EQ(FindExchange(L"SHFE")->FindCommodity(L"cu")->FindContract(L"9999"), nullptr);
  // Sizes are compared after the misses because a lookup through a map's operator[] would add an
  // empty node for each absent key.
  EXPECT_EQ(MarketTree.size(), 2u);
  EXPECT_EQ(FindExchange(L"SHFE")->m_commodities.size(), 2u);
  EXPECT_EQ(FindExchange(L"SHFE")->FindCommodity(L"cu")->m_contracts.size(), 2u);
}

TEST_F(MarketTreeTest, CopiesAreWholeAndIndependent) {
  // Taken before the quote: its snapshot has to stay empty while the live contract's changes.
  CExchangeMap copy = GetExchangeMap();
  FindExchange(L"SHFE")->FindCommodity(L"cu")->FindContract(L"2101")->NotifyQuote(Quote(71000));
  EXPECT_EQ(copy.at(L"SHFE").m_commodities.at(L"cu").m_contracts.at(L"2101").m_snapshot.ByteSizeLong(), 0u);
  // These copies are made after the quote, so they must bring the stored price 71000 along through
  // both levels.
  EXPECT_EQ(FindExchange(L"SHFE")->GetCommodityMap().at(L"cu").GetContractMap().at(L"2101").m_snapshot.qlastprice(),
            71000);
}

TEST_F(MarketTreeTest, ReloadingStartsFromAnEmptyTree) {
  ASSERT_EQ(DBClearCodeTable(), 0);
  ASSERT_TRUE(DBInsertExchange(ExchangeRow(5, L"INE", 1)));
  LoadMarketTree();
  // A load that added to the old tree would leave three exchanges here: SHFE, DCE and INE.
  EXPECT_EQ(MarketTree.size(), 1u);
  EXPECT_EQ(FindExchange(L"SHFE"), nullptr);
  ASSERT_NE(FindExchange(L"INE"), nullptr);
  // An exchange without commodity rows still gets its node, with an empty map.
  EXPECT_TRUE(FindExchange(L"INE")->m_commodities.empty());
}

TEST(MarketNodeOrderTest, ExchangesByOrderNumberCommoditiesThenByNumber) {
  CExchangeInfo a, b;
  a.m_orderNum = 1;
  b.m_orderNum = 2;
  EXPECT_TRUE(CExchangeNode(a) < CExchangeNode(b));
  EXPECT_FALSE(CExchangeNode(b) < CExchangeNode(a));
  b.m_orderNum = 1;
  b.m_exchangeNo = L"AAA";  // ties: the number plays no part
  EXPECT_FALSE(CExchangeNode(a) < CExchangeNode(b));
  EXPECT_FALSE(CExchangeNode(b) < CExchangeNode(a));

  CCommodityInfo cu, al, zn;
  cu.m_orderNum = 1;
  cu.m_commodityNo = L"cu";
  al.m_orderNum = 1;
  al.m_commodityNo = L"al";
  zn.m_orderNum = 0;
  zn.m_commodityNo = L"zn";
  // Equal order numbers, so the commodity number decides; zn with order 0 then precedes al
  // although its number sorts later.
  EXPECT_TRUE(CCommodityNode(al) < CCommodityNode(cu));
  EXPECT_FALSE(CCommodityNode(cu) < CCommodityNode(al));
  EXPECT_TRUE(CCommodityNode(zn) < CCommodityNode(al));
  // A node is not less than itself, as sorting and ordered containers require.
  EXPECT_FALSE(CCommodityNode(cu) < CCommodityNode(cu));
  CCommodityInfo upper = cu;
  upper.m_commodityNo = L"CU";  // ordinal: upper case first
  EXPECT_TRUE(CCommodityNode(upper) < CCommodityNode(cu));
}

TEST(ContractInfoOrderTest, ComparesTheContractIdAlone) {
  CContractInfo a, b;
  a.m_contractId = 1;
  // The numbers run against the ids, so a comparison that looked at them would give the opposite
  // result.
  a.m_contractNo = L"zzz";
  b.m_contractId = 2;
  b.m_contractNo = L"aaa";
  EXPECT_TRUE(a < b);
  EXPECT_FALSE(b < a);
  b.m_contractId = 1;
  EXPECT_FALSE(a < b);
  EXPECT_FALSE(b < a);
}

// ---- Observers on one contract ----

CContractInfo Info(int64_t id, const wchar_t *no) {
  CContractInfo info;
  info.m_contractId = id;
  info.m_contractNo = no;
  info.m_commodity.m_exchange.m_exchangeNo = L"SHFE";
  info.m_commodity.m_commodityNo = L"cu";
  info.m_commodity.m_commodityType = 'F';
  return info;
}

TEST(ContractObserverTest, ANewObserverGetsTheStoredSnapshotAtOnce) {
  CContract contract(Info(1, L"2101"));
  RecordingView first;
  contract.AddQuoteSubscriber(&first);
  // Registration itself makes one call, here with the empty snapshot because nothing was pushed
  // before.
  ASSERT_EQ(first.quotes.size(), 1u);
  EXPECT_TRUE(first.quotes[0].empty);

  contract.NotifyQuote(Quote(100));
  RecordingView later;
  contract.AddQuoteSubscriber(&later);
  ASSERT_EQ(later.quotes.size(), 1u);
  EXPECT_EQ(later.quotes[0].last, 100);
  // On registration the stored snapshot is passed as both the new and the previous quote.
  EXPECT_EQ(later.quotes[0].previous, 100);
  // The contract's list holds plain pointers, so the views are taken off while they are still
  // alive.
  contract.RemoveQuoteSubscriber(&first);
  contract.RemoveQuoteSubscriber(&later);
}

TEST(ContractObserverTest, NotifyQuoteGivesNewAndPreviousAndOnlyThenStoresTheNewOne) {
  CContract contract(Info(1, L"2101"));
  RecordingView a, b;
  contract.AddQuoteSubscriber(&a);
  contract.AddQuoteSubscriber(&b);
  std::vector<double> storedDuringCallback;
  // Set after registration, so it samples the stored price only during the two pushes.
  b.onQuote = [&] { storedDuringCallback.push_back(contract.m_snapshot.qlastprice()); };

  contract.NotifyQuote(Quote(100));
  contract.NotifyQuote(Quote(101));
  // One call from registration and one from each push. The first push has the empty message as its
  // previous quote, whose price reads 0.
  ASSERT_EQ(a.quotes.size(), 3u);
  EXPECT_EQ(a.quotes[1].last, 100);
  EXPECT_EQ(a.quotes[1].previous, 0);
  EXPECT_EQ(a.quotes[2].last, 101);
  EXPECT_EQ(a.quotes[2].previous, 100);
  // b runs after a: the snapshot is still the old one while b is notified.
  EXPECT_EQ(storedDuringCallback, (std::vector<double>{0, 100}));
  EXPECT_EQ(contract.m_snapshot.qlastprice(), 101);
  contract.RemoveQuoteSubscriber(&a);
  contract.RemoveQuoteSubscriber(&b);
}

TEST(ContractObserverTest, ListsKeepOrderAndDuplicatesAndEraseOneAtATime) {
  CContract contract(Info(1, L"2101"));
  RecordingView a, b;
  contract.AddQuoteSubscriber(&a);
  contract.AddQuoteSubscriber(&b);
  contract.AddQuoteSubscriber(&a);
  // Removes the first match only: a, b, a becomes b, a, and the next removal leaves b.
  contract.RemoveQuoteSubscriber(&a);
  EXPECT_EQ(contract.m_quoteObservers, (std::vector<CQuoteNotify *>{&b, &a}));
  contract.RemoveQuoteSubscriber(&a);
  contract.RemoveQuoteSubscriber(&a);  // absent: nothing
  EXPECT_EQ(contract.m_quoteObservers, (std::vector<CQuoteNotify *>{&b}));
  contract.RemoveQuoteSubscriber(&b);
}

TEST(ContractObserverTest, KlinesReachOnlyTheirPeriodAndAnEmptiedListCallsNobody) {
  CContract contract(Info(1, L"2101"));
  RecordingView five, day;
  contract.AddKlineSubscriber(&five, 5);
  contract.AddKlineSubscriber(&day, 8);
  EXPECT_TRUE(five.quotes.empty());  // no immediate call

  KlinePush bar;
  bar.m_period = 5;
  bar.m_close = 3;
  contract.NotifyKline(bar);
  ASSERT_EQ(five.klines.size(), 1u);
  EXPECT_EQ(five.klines[0].m_close, 3);
  EXPECT_TRUE(day.klines.empty());

  contract.RemoveKlineSubscriber(&five, 5);
  contract.RemoveKlineSubscriber(&five, 7);  // a period without a list: nothing
  EXPECT_EQ(contract.m_klineObservers.count(5), 1u);  // the emptied list stays
  EXPECT_EQ(contract.m_klineObservers.count(7), 0u);
  // Period 5 now finds an emptied list and period 6 finds none; neither may call a view, so the
  // count stays at 1.
  contract.NotifyKline(bar);
  bar.m_period = 6;
  contract.NotifyKline(bar);
  EXPECT_EQ(five.klines.size(), 1u);
  EXPECT_TRUE(day.klines.empty());
  contract.RemoveKlineSubscriber(&day, 8);
}

TEST(ContractObserverTest, DetailsReachTheDetailObservers) {
  CContract contract(Info(1, L"2101"));
  RecordingView view;
  contract.AddDetailSubscriber(&view);
  quote::QuoteFilledData fill;
  fill.set_lastprice(7.5);
  contract.NotifyDetail(fill);
  // One entry after registration and one push: unlike for quotes, registering delivers nothing by
  // itself.
  ASSERT_EQ(view.details.size(), 1u);
  EXPECT_EQ(view.details[0].lastprice(), 7.5);
  contract.RemoveDetailSubscriber(&view);
  contract.NotifyDetail(fill);
  EXPECT_EQ(view.details.size(), 1u);
}

// Views that change contracts inside their notification (a session without a
// client: the subscription messages go nowhere).
class ObserverChangeTest : public ::testing::Test {
 protected:
  // Declared before the contracts, so it is constructed first and destroyed last.
  CQuoteTCPApi session;
  CContract a{Info(1, L"2101")};
  CContract b{Info(2, L"2102")};
};

TEST_F(ObserverChangeTest, AViewMayMoveToAnotherContractInsideItsCallback) {
  RecordingView mover, stayer;
  mover.SetQuoteContract(&a);
  stayer.SetQuoteContract(&a);
  bool moved = false;
  mover.onQuote = [&] {
    // True only inside the walk over a's list for the first push: the new price is 100 while a's
    // stored snapshot is still empty.
    if (!moved && a.m_snapshot.ByteSizeLong() == 0 && mover.quotes.back().last == 100) {
      // Set before the move, because registering on b calls this view at once and enters the
      // lambda again.
      moved = true;
      mover.SetQuoteContract(&b);
    }
  };
  a.NotifyQuote(Quote(100));
  EXPECT_TRUE(moved);
  EXPECT_EQ(mover.QuoteContract(), &b);
  EXPECT_EQ(a.m_quoteObservers, (std::vector<CQuoteNotify *>{&stayer}));
  EXPECT_EQ(b.m_quoteObservers, (std::vector<CQuoteNotify *>{&mover}));
  // Registration and the push make two. With mover erased from position 0, stayer slides into its
  // place, and a walk that simply stepped to the next index would skip it.
  ASSERT_EQ(stayer.quotes.size(), 2u);  // the walk went on to the next view
  EXPECT_EQ(stayer.quotes[1].last, 100);
  // The push is stored after the walk even though the list changed on the way.
  EXPECT_EQ(a.m_snapshot.qlastprice(), 100);
}

TEST_F(ObserverChangeTest, AViewThatLeftDuringTheWalkIsNotCalled) {
  RecordingView first, second;
  first.SetQuoteContract(&a);
  second.SetQuoteContract(&a);
  // second stands behind first in the list, so it leaves before its turn. A walk over a mere copy
  // of the list would still call it, hence the walk has to heed the current list.
  first.onQuote = [&] { second.ClearQuoteContract(); };
  a.NotifyQuote(Quote(100));
  EXPECT_EQ(first.quotes.size(), 2u);
  EXPECT_EQ(second.quotes.size(), 1u);  // only the call of its registration
}

}  // namespace
