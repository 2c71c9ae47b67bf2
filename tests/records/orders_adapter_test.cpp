// The orders lists' adapter: the cells of both lists' templates, the row
// operations and their notifications, the order-time header sort and the
// double click that asks to cancel an order.
#include "Common/AppEvents.h"
#include "Window/Adapter/OrdersMcAdapter.h"
#include "controls/MCListView2.h"
#include "soui/SNotifyCenter.h"
#include "soui/render/color.h"
#include "support/kit_driver.h"
#include "row_cells.h"
#include "sample_records.h"

#include <string>
#include <vector>

using namespace SOUI;

namespace {

// Checks the orders adapter at two levels: directly, through its cells, row operations,
// notifications and header sort, and inside real list views, where a double click must reach a
// subscriber as an event. The direct tests share one adapter and one counting observer, and read
// the row order back as ids through GetRow. An index that GetRow refuses is skipped, so a list
// that is too short gives fewer ids and fails the comparison.
std::vector<std::wstring> Ids(const COrdersMcAdapter &adapter, int count) {
  std::vector<std::wstring> ids;
  COrderRow row;
  for (int i = 0; i < count; ++i) {
    if (adapter.GetRow(i, row)) ids.push_back(row.OrderId.c_str());
  }
  return ids;
}

// Counts the two notifications separately, because the adapter sends onChanged when a row is added
// or removed and onInvalidated when a known order is replaced. The counts run on through a whole
// test and are never reset.
class CountingObserver : public TObjRefImpl<ILvDataSetObserver> {
 public:
  void onChanged() override { ++changed; }
  void onInvalidated() override { ++invalidated; }
  int changed = 0, invalidated = 0;
};

// The all-orders template holds every column; the cancellable one only some.
const char kAllOrders[] =
    "<template itemHeight='20'>"
    "<text name='txt_wtsj'/><text name='txt_hydm'/><text name='txt_mmai'/><text name='txt_kping'/>"
    "<text name='txt_jge'/><text name='txt_wtsl'/><text name='txt_cjsl'/><text name='txt_bzhong'/>"
    "<text name='txt_ddly'/><text name='txt_ztai'/><text name='txt_error'/><text name='txt_wth'/>"
    "<text name='txt_hymc'/></template>";
// Has four of the columns above, so the adapter has to cope with controls that are not there.
const char kCancellable[] =
    "<template itemHeight='20'><text name='txt_wtsj'/><text name='txt_hydm'/><text name='txt_jge'/>"
    "<text name='txt_ztai'/></template>";

class OrdersAdapterTest : public RowCellsFixture {
 protected:
  void SetUp() override {
    RowCellsFixture::SetUp();
    m_adapter = new COrdersMcAdapter(nullptr);
    m_observer = new CountingObserver();
    m_adapter->registerDataSetObserver(m_observer);
  }
  void TearDown() override {
    // The adapter's reference goes first, so the observer registered with it is still alive at
    // that point.
    m_adapter->Release();
    m_observer->Release();
    RowCellsFixture::TearDown();
  }
  // Shows `order` alone and fills the row window from `templ`.
  SWindow *Show(const char *templ, const COrderRow &order) {
    // AddRow replaces the whole list, so the order shown is row 0 whatever an earlier call left
    // behind.
    m_adapter->AddRow({order});
    return Fill(m_adapter, templ);
  }

  COrdersMcAdapter *m_adapter = nullptr;
  CountingObserver *m_observer = nullptr;
};

TEST_F(OrdersAdapterTest, CellsOfTheAllOrdersTemplate) {
  COrderRow order = Order(L"W1", L"2026-12-16 09:30:05");
  // The pointer is used again after the later Show calls, which relies on Fill reusing the row
  // window for the same template.
  SWindow *row = Show(kAllOrders, order);
  EXPECT_EQ(Cell(L"txt_wtsj"), L"2026-12-16 09:30:05");
  EXPECT_EQ(Cell(L"txt_hydm"), L"cu2101");
  EXPECT_EQ(Cell(L"txt_mmai"), L"买入");
  EXPECT_EQ(row->FindChildByName(L"txt_mmai")->GetTextColor(), RGBA(0xFF, 0x20, 0x4A, 0xFF));
  EXPECT_EQ(Cell(L"txt_kping"), L"开仓");
  EXPECT_EQ(Cell(L"txt_jge"), L"3560");
  EXPECT_EQ(Cell(L"txt_wtsl"), L"3");
  EXPECT_EQ(Cell(L"txt_cjsl"), L"1");
  EXPECT_EQ(Cell(L"txt_bzhong"), L"CNY");
  EXPECT_EQ(Cell(L"txt_ddly"), L"正常操作");
  EXPECT_EQ(Cell(L"txt_ztai"), L"已受理");
  EXPECT_EQ(Cell(L"txt_error"), L"");
  EXPECT_EQ(Cell(L"txt_wth"), L"W1");
  EXPECT_EQ(Cell(L"txt_hymc"), L"沪铜2101");

  // The same row window reused for another order shows only that order.
  order.OrderSide = '0';
  order.OrderPrice = 3560.5;
  order.PositionEffect = 'X';
  order.ErrorText = L"资金不足";
  Show(kAllOrders, order);
  EXPECT_EQ(Cell(L"txt_mmai"), L"卖出");
  EXPECT_EQ(row->FindChildByName(L"txt_mmai")->GetTextColor(), RGBA(0x4A, 0x90, 0x2A, 0xFF));
  EXPECT_EQ(Cell(L"txt_jge"), L"3560.5");
  EXPECT_EQ(Cell(L"txt_kping"), L"");
  // The error cell is code:text as soon as either part is set. A text with code 0 gives 0:资金不足,
  // code 5 without a text gives 5:, and with neither the cell is empty.
  EXPECT_EQ(Cell(L"txt_error"), L"0:资金不足");
  order.ErrorCode = 5;
  order.ErrorText = L"";
  Show(kAllOrders, order);
  EXPECT_EQ(Cell(L"txt_error"), L"5:");
}

TEST_F(OrdersAdapterTest, MarketOrdersErrorsAndTheCancellableTemplate) {
  COrderRow order = Order(L"W1", L"2026-12-16 09:30:05");
  order.OrderType = '1';
  // A market order shows 市价 in place of its price; the price is not zero, so the order type alone
  // must decide this.
  order.OrderPrice = 3560.5;
  order.ErrorCode = 5;
  SWindow *row = Show(kCancellable, order);
  EXPECT_EQ(Cell(L"txt_jge"), L"市价");
  EXPECT_EQ(Cell(L"txt_hydm"), L"cu2101");
  EXPECT_EQ(Cell(L"txt_ztai"), L"已受理");
  EXPECT_EQ(Cell(L"txt_error"), L"<none>");
  // The adapter must not create the missing error cell, although the order carries error code 5.
  EXPECT_EQ(row->GetChildrenCount(), 4u);
}

TEST_F(OrdersAdapterTest, RowOperationsAndTheirNotifications) {
  m_adapter->AddRow({Order(L"A", L"2026-12-16 09:00:00"), Order(L"B", L"2026-12-16 10:00:00")});
  EXPECT_EQ(Ids(*m_adapter, 2), (std::vector<std::wstring>{L"A", L"B"}));  // kept in the given order
  m_adapter->AddRow({Order(L"C", L"2026-12-16 08:00:00")});
  EXPECT_EQ(m_adapter->getCount(), 1);
  // AddRow sends neither notification, so the counts checked below come from the single-order
  // calls alone.
  EXPECT_EQ(m_observer->changed + m_observer->invalidated, 0);

  // For an index outside the list GetRow returns false and leaves the caller's record untouched.
  COrderRow untouched = Order(L"keep", L"");
  EXPECT_FALSE(m_adapter->GetRow(1, untouched));
  EXPECT_FALSE(m_adapter->GetRow(-1, untouched));
  EXPECT_EQ(untouched.OrderId, L"keep");

  // C at 08:00 is already in the list; D at 09:00 goes above it and E at 07:00 below it.
  m_adapter->UpsertOrder(Order(L"D", L"2026-12-16 09:00:00"));  // new: at its place
  m_adapter->UpsertOrder(Order(L"E", L"2026-12-16 07:00:00"));
  EXPECT_EQ(Ids(*m_adapter, 3), (std::vector<std::wstring>{L"D", L"C", L"E"}));
  EXPECT_EQ(m_observer->changed, 2);

  // The new time moves E from the bottom to the top, and the new state shows that the whole record
  // was replaced, not just its place.
  COrderRow later = Order(L"E", L"2026-12-16 11:00:00");
  later.OrderState = '3';
  m_adapter->UpsertOrder(later);  // known: replaced and moved
  m_adapter->UpsertOrder(Order(L"e", L"2026-12-16 06:00:00"));  // ids are case-sensitive
  EXPECT_EQ(Ids(*m_adapter, 4), (std::vector<std::wstring>{L"E", L"D", L"C", L"e"}));
  COrderRow first;
  ASSERT_TRUE(m_adapter->GetRow(0, first));
  EXPECT_EQ(first.OrderState, '3');
  EXPECT_EQ(m_observer->invalidated, 1);
  EXPECT_EQ(m_observer->changed, 3);

  // Removing an unknown id changes no row and sends no notification.
  m_adapter->RemoveByOrderId(L"X");
  EXPECT_EQ(m_adapter->getCount(), 4);
  EXPECT_EQ(m_observer->changed, 3);
  m_adapter->RemoveByOrderId(L"D");
  EXPECT_EQ(Ids(*m_adapter, 3), (std::vector<std::wstring>{L"E", L"C", L"e"}));
  EXPECT_EQ(m_observer->changed, 4);
}

TEST_F(OrdersAdapterTest, OnlyTheOrderTimeHeaderSorts) {
  // Month 13 is not a valid date, so "bad" counts as older than both others: last when newest is
  // first, first when oldest is first.
  m_adapter->AddRow({Order(L"old", L"2026-12-16 09:00:00"), Order(L"bad", L"2026-13-16 09:00:00"),
                     Order(L"new", L"2026-12-16 10:00:00")});
  SHDSORTFLAG flags[3] = {ST_NULL, ST_DOWN, ST_UP};
  EXPECT_TRUE(m_adapter->OnSort(1, flags, 3));  // another column: nothing changes
  EXPECT_EQ(Ids(*m_adapter, 3), (std::vector<std::wstring>{L"old", L"bad", L"new"}));
  EXPECT_EQ(flags[1], ST_DOWN);

  // The first click on an unset flag gives ST_UP, newest first; later clicks flip it, and each one
  // clears the other two flags.
  const SHDSORTFLAG steps[] = {ST_UP, ST_DOWN, ST_UP};
  for (SHDSORTFLAG expected : steps) {
    EXPECT_TRUE(m_adapter->OnSort(0, flags, 3));
    EXPECT_EQ(flags[0], expected);
    EXPECT_EQ(flags[1], ST_NULL);
    EXPECT_EQ(flags[2], ST_NULL);
    EXPECT_EQ(Ids(*m_adapter, 3), expected == ST_UP ? (std::vector<std::wstring>{L"new", L"old", L"bad"})
                                                    : (std::vector<std::wstring>{L"bad", L"old", L"new"}));
  }
}

// Two real lists; a double click on a row of each fires one event whose
// sender is that list, and its subscriber has run by then.
class OrdersDoubleClickTest : public WidgetHostFixture {
 protected:
  void SetUp() override {
    WidgetHostFixture::SetUp();
    // The event is registered with the centre before anything subscribes to it.
    m_center.addEvent(EventOrderDbClick::EventID, EventOrderDbClick::GetClassName());
    m_center.subscribeEvent(EventOrderDbClick::EventID, &OrdersDoubleClickTest::OnOrderDbClick, this);
    Build(L"<mclistview2 name='mclv_myorder' pos='0,0,190,224' headerHeight='24'>"
          L"<header sortHeader='1'><items><item width='150'>委托时间</item></items></header>"
          L"<template itemHeight='20'><text name='txt_wtsj' pos='0,0,-0,-0'/></template></mclistview2>"
          L"<mclistview2 name='mclv_mycancelorder' pos='200,0,390,224' headerHeight='24'>"
          L"<header sortHeader='1'><items><item width='150'>委托时间</item></items></header>"
          L"<template itemHeight='20'><text name='txt_wtsj' pos='0,0,-0,-0'/></template></mclistview2>");
    for (const wchar_t *name : {L"mclv_myorder", L"mclv_mycancelorder"}) {
      auto *adapter = new COrdersMcAdapter(nullptr);
      adapter->AddRow({Order(L"A", L"2026-12-16 09:00:00")});
      Find<SMCListView2>(name)->SetAdapter(adapter);
      // The list keeps its own reference after SetAdapter, so the test's can go.
      adapter->Release();
    }
    // Painting lays the rows out, so the clicks have row windows to hit.
    Paint();
  }
  bool OnOrderDbClick(EventOrderDbClick *e) {
    // The name is copied because the list of senders outlives the event; a missing name is
    // recorded as an empty string.
    senders.push_back(e->nameFrom ? e->nameFrom : L"");
    return true;
  }

  SNotifyCenter m_center;
  std::vector<std::wstring> senders;
};

TEST_F(OrdersDoubleClickTest, ADoubleClickFiresOneEventFromItsList) {
  KitDriver drive(m_host.get());
  // The header takes 24 pixels and a row 20, so y = 34 is the middle of the first row. x = 50
  // falls in the first list (0 to 190) and x = 250 in the second (200 to 390).
  drive.DoubleClickAt(50, 34);
  EXPECT_EQ(senders, (std::vector<std::wstring>{L"mclv_myorder"}));
  drive.DoubleClickAt(250, 34);
  // The list of senders is cumulative, so a double click that fired twice would show as an extra
  // entry.
  EXPECT_EQ(senders, (std::vector<std::wstring>{L"mclv_myorder", L"mclv_mycancelorder"}));
}

}  // namespace
