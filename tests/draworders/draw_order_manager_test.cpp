// The draw-order manager's bookkeeping: the record's copy and assignment
// rules, adding, changing and removing draw orders, reloading the account's
// rows from a scratch database, and the overlays it tells about changes.
#include "Utils/DBManager.h"
#include "Utils/DrawOrderManager.h"
#include "Utils/UserInfo.h"

#include "support/scratch_database.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Records built in memory or inserted into a scratch database go through the process-wide manager,
// and the tests compare the ids, fields and listener calls that result. Because the manager and
// the user outlive each test, the fixtures empty the order list, reset the user and unregister
// their overlays at the end. Overlays write their names into one shared journal, so a single
// comparison shows who was called, how often and in what order.
CDrawOrderRecord Order(int64_t id, const std::wstring &key, double price) {
  CDrawOrderRecord record;
  record.m_id = id;
  record.m_contractKey = key;
  record.m_hands = 2;
  record.m_type = 1;
  record.m_method = 1;
  record.m_price = price;
  return record;
}

// The ids come in list order, so a comparison with this result checks the sequence as well as the
// content.
std::vector<int64_t> Ids() {
  std::vector<int64_t> ids;
  for (const CDrawOrderRecord &order : DrawOrderManager::GetInstance()->GetOrders()) ids.push_back(order.m_id);
  return ids;
}

class DrawOrderManagerTest : public testing::Test {
 protected:
  void TearDown() override {
    DrawOrderManager::GetInstance()->Clear();
    CUserInfo::GetInstance()->Reset();
  }
  DrawOrderManager &m_manager = *DrawOrderManager::GetInstance();
};

// Construction must carry a record whole, since lists copy their elements that way; assignment is
// the edit operation and leaves the target's identity and firing state alone.
TEST_F(DrawOrderManagerTest, CopyTakesEverythingAndAssignmentKeepsIdAndTriggered) {
  CDrawOrderRecord source = Order(7, L"SHFE.F.rb.2105", 4000.5);
  source.m_hands = 3;
  source.m_type = 4;
  source.m_method = 3;
  source.m_direction = 0;
  source.m_triggered = 1;

  const CDrawOrderRecord copy(source);
  EXPECT_EQ(copy.m_id, 7);
  EXPECT_EQ(copy.m_contractKey, L"SHFE.F.rb.2105");
  EXPECT_EQ(copy.m_hands, 3);
  EXPECT_EQ(copy.m_type, 4);
  EXPECT_EQ(copy.m_method, 3);
  EXPECT_EQ(copy.m_price, 4000.5);
  EXPECT_EQ(copy.m_direction, 0);
  EXPECT_EQ(copy.m_triggered, 1);

  CDrawOrderRecord target = Order(9, L"DCE.F.m.2109", 3000);
  // The source holds id 7 and triggered 1, the target 9 and 0, so either value slipping through
  // the assignment would show.
  target = source;
  EXPECT_EQ(target.m_id, 9);
  EXPECT_EQ(target.m_triggered, 0);
  EXPECT_EQ(target.m_contractKey, L"SHFE.F.rb.2105");
  EXPECT_EQ(target.m_hands, 3);
  EXPECT_EQ(target.m_type, 4);
  EXPECT_EQ(target.m_method, 3);
  EXPECT_EQ(target.m_price, 4000.5);
  EXPECT_EQ(target.m_direction, 0);
}

TEST_F(DrawOrderManagerTest, UpdateAndRemoveFindTheirIdOrChangeNothing) {
  CDrawOrderRecord fired = Order(1, L"SHFE.F.rb.2105", 4000);
  fired.m_triggered = 1;
  m_manager.AddOrder(fired);
  m_manager.AddOrder(Order(2, L"SHFE.F.rb.2105", 4100));
  m_manager.AddOrder(Order(3, L"DCE.F.m.2109", 3000));

  // This record's own flag is 0, so the 1 found after the update can only be the one the listed
  // record already had.
  CDrawOrderRecord edited = Order(1, L"SHFE.F.rb.2105", 4050);
  m_manager.UpdateOrder(edited);
  const CDrawOrderRecord &first = m_manager.GetOrders().front();
  EXPECT_EQ(first.m_price, 4050);
  EXPECT_EQ(first.m_triggered, 1) << "an edited draw order that fired stays fired";
  EXPECT_EQ(first.m_id, 1);

  // No record has id 42: the update must not add one, and the removal must not take a neighbour.
  m_manager.UpdateOrder(Order(42, L"SHFE.F.rb.2105", 1));
  m_manager.RemoveOrder(42);
  EXPECT_EQ(Ids(), (std::vector<int64_t>{1, 2, 3}));
  EXPECT_EQ(m_manager.GetOrders().back().m_price, 3000);

  m_manager.RemoveOrder(2);
  EXPECT_EQ(Ids(), (std::vector<int64_t>{1, 3}));

  // The contract now owns ids 1 and 4, on either side of id 3, so the removal has to go through
  // the whole list.
  m_manager.AddOrder(Order(4, L"SHFE.F.rb.2105", 4200));
  m_manager.RemoveOrdersOfContract(L"SHFE.F.rb.2105");
  EXPECT_EQ(Ids(), (std::vector<int64_t>{3}));
}

TEST_F(DrawOrderManagerTest, ReloadReadsTheFullAccountIdsRowsArmedAndReplacesTheList) {
  ScratchDatabase database;
  ASSERT_TRUE(database.Opened());
  // This is 4294967301; cut to 32 bits it becomes 5, the other account, and the reload would then
  // fetch the wrong rows.
  const int64_t account = (int64_t{1} << 32) + 5;
  const int64_t lowTwin = 5;  // shares the account's low 32 bits
  std::vector<int64_t> own;
  // The prices are neither rising nor falling, so the expected ids hold only for a list in
  // insertion order, not one sorted by price.
  for (double price : {4000.0, 3900.0, 4100.0}) {
    CDrawOrderRecord row = Order(0, L"SHFE.F.rb.2105", price);
    ASSERT_TRUE(DBInsertDrawOrder(account, row));
    // The insert writes the new row's id into the record, replacing the 0 it was made with.
    own.push_back(row.m_id);
    CDrawOrderRecord twin = Order(0, L"SHFE.F.rb.2105", price);
    ASSERT_TRUE(DBInsertDrawOrder(lowTwin, twin));
  }
  CDrawOrderRecord stale = Order(99, L"DCE.F.m.2109", 3000);
  // Already fired and on another contract, this record shows that a reload replaces the list
  // instead of merging into it.
  stale.m_triggered = 1;
  m_manager.AddOrder(stale);

  CUserInfo::GetInstance()->SetUserId(account);
  m_manager.ReloadFromDb();
  EXPECT_EQ(Ids(), own);
  for (const CDrawOrderRecord &order : m_manager.GetOrders()) EXPECT_EQ(order.m_triggered, 0);
  EXPECT_EQ(m_manager.GetOrders().back().m_price, 4100.0);

  CUserInfo::GetInstance()->SetUserId(lowTwin);
  m_manager.ReloadFromDb();
  EXPECT_EQ(Ids().size(), 3u);
  EXPECT_NE(Ids(), own);
}

// A listener that records its calls in a shared journal and then runs
// `action`, if any.
class Overlay : public CDrawOrderNotify {
 public:
  Overlay(std::string name, std::vector<std::string> &journal) : m_name(std::move(name)), m_journal(journal) {}
  void OnDrawOrdersChanged() override {
    // The name is recorded before the action runs, so a listener that removes itself still leaves
    // a trace of the call.
    m_journal.push_back(m_name);
    if (action) action();
  }
  std::function<void()> action;

 private:
  std::string m_name;
  std::vector<std::string> &m_journal;
};

class DrawOrderListenerTest : public DrawOrderManagerTest {
 protected:
  void TearDown() override {
    // The overlays die with the fixture while the manager lives on, so none may stay registered.
    // Removing one that is not registered does nothing, so all four can be passed whatever the
    // test did.
    for (Overlay *overlay : {&a, &b, &c, &d}) m_manager.RemoveListener(overlay);
    DrawOrderManagerTest::TearDown();
  }
  std::vector<std::string> m_journal;
  Overlay a{"a", m_journal}, b{"b", m_journal}, c{"c", m_journal}, d{"d", m_journal};
};

TEST_F(DrawOrderListenerTest, EveryListenerOnceByKeyThenRegistrationOrder) {
  m_manager.AddListener(L"SHFE.F.rb.2105", &a);
  m_manager.AddListener(L"DCE.F.m.2109", &b);
  m_manager.AddListener(L"SHFE.F.rb.2105", &c);
  m_manager.AddListener(L"CZCE.F.SR.109", &d);
  // A listener has one key at a time. After both moves the sorted keys give CZCE d, DCE a, rb.2105
  // c and rb.2110 b, which is the journal below.
  m_manager.AddListener(L"SHFE.F.rb.2110", &b);  // moves b
  m_manager.AddListener(L"DCE.F.m.2109", &a);    // moves a
  m_manager.NotifyAll();
  EXPECT_EQ(m_journal, (std::vector<std::string>{"d", "a", "c", "b"}));

  m_journal.clear();
  m_manager.RemoveListener(&c);
  m_manager.RemoveListener(&c);  // not registered any more: nothing
  m_manager.Clear();             // orders only
  m_manager.NotifyAll();
  EXPECT_EQ(m_journal, (std::vector<std::string>{"d", "a", "b"}));
}

TEST_F(DrawOrderListenerTest, AListenerMayRemoveItselfOrAnotherInItsCall) {
  m_manager.AddListener(L"K1", &a);
  m_manager.AddListener(L"K1", &b);
  m_manager.AddListener(L"K2", &c);
  m_manager.AddListener(L"K2", &d);
  // Removing a during its own call must not cost b its turn, and c, whose key K2 comes later, must
  // no longer be reached in this round.
  a.action = [&] {
    m_manager.RemoveListener(&a);
    m_manager.RemoveListener(&c);
  };
  // The new key K0 sorts before K1, so b is not called twice in the first round but comes first in
  // the second.
  b.action = [&] { m_manager.AddListener(L"K0", &b); };  // moving is no removal
  m_manager.NotifyAll();
  EXPECT_EQ(m_journal, (std::vector<std::string>{"a", "b", "d"}));

  m_journal.clear();
  m_manager.NotifyAll();
  EXPECT_EQ(m_journal, (std::vector<std::string>{"b", "d"}));
}

}  // namespace
