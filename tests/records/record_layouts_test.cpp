// The record lists on their layouts, off screen: every list of the order,
// fill, conditional-order and query pages shows its header texts and, filled
// by its adapter, each cell under its header; real header clicks sort the
// lists that sort by time and leave the others as they are.
#include "Common/AppEvents.h"
#include "Common/MarketModel.h"
#include "Window/Adapter/DealsMcAdapter.h"
#include "Window/Adapter/FundMcAdapter.h"
#include "Window/Adapter/OrdersMcAdapter.h"
#include "Window/Adapter/SettlementAdapters.h"
#include "Window/Adapter/TjdAdapter.h"
#include "sample_records.h"
#include "soui/SNotifyCenter.h"
#include "soui/controls/SHeaderCtrl.h"
#include "soui/controls/SItemPanel.h"
#include "soui/controls/SListView.h"
#include "soui/controls/STabCtrl.h"
#include "support/kit_driver.h"
#include "window/dialog_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace SOUI;

namespace {

// ---- sample records besides the shared ones.

CFundRow Fund() {
  CFundRow row;
  row.TermInitial = 100000;
  row.TermEnd = 120000;
  row.Equity = 200000;
  row.Available = 150000;
  row.OccupyDeposit = 50000;
  row.CashInValue = 1000;
  row.CashOutValue = 300;
  row.Currency = L"CNY";
  row.CloseProfit = 1500;
  row.FloatProfit = -200;
  row.CreateTime = L"2026-12-16 09:00:00";
  row.Fee = 12.5f;
  return row;
}

CCloseDetailRow Close() {
  CCloseDetailRow row;
  row.CommodityNo = L"cu";
  row.ContractNo = L"2101";
  row.CloseSide = 'B';
  row.ClosePrice = 52010.5;
  row.CloseQty = 2;
  row.PositionAvgPrice = 51900;
  row.CloseProfit = 1100;
  row.TradeCurrency = L"CNY";
  row.CreateTime = L"2026-12-16 10:00:00";
  return row;
}

// ---- adapters holding records with the given times (the sample's own
// record where the list does not sort by time), in that order.

using Times = std::vector<const wchar_t *>;
using AdapterMaker = std::function<SMcAdapterBase *(const Times &)>;

SMcAdapterBase *Orders(const Times &times) {
  auto *adapter = new COrdersMcAdapter(nullptr);
  std::vector<COrderRow> rows;
  for (const wchar_t *t : times) {
    rows.push_back(Order(L"W1", t));
    rows.back().ErrorCode = 5;
    rows.back().ErrorText = L"资金不足";
  }
  adapter->AddRow(rows);
  return adapter;
}
SMcAdapterBase *Deals(const Times &times) {
  auto *adapter = new CDealsMcAdapter();
  for (const wchar_t *t : times) adapter->AddRow(Deal(L"M1", t, 3500.5));
  return adapter;
}
SMcAdapterBase *Conditions(const Times &times) {
  auto *adapter = new CTjdAdapter();
  std::vector<CConditionOrderRow> rows;
  for (const wchar_t *t : times) rows.push_back(Condition(L"T1", t));
  adapter->AddRowSorted(rows);
  return adapter;
}
SMcAdapterBase *Funds(const Times &times) {
  auto *adapter = new CFundMcAdapter();
  for (size_t i = 0; i < times.size(); ++i) adapter->AddRow(Fund());
  return adapter;
}
SMcAdapterBase *Closes(const Times &times) {
  auto *adapter = new CCloseDetailMcAdapter();
  for (size_t i = 0; i < times.size(); ++i) adapter->AddRow(Close());
  return adapter;
}
SMcAdapterBase *HeldPositions(const Times &times) {
  auto *adapter = new CHoldDetailMcAdapter();
  for (size_t i = 0; i < times.size(); ++i) adapter->AddRow(Held(3, 3506, 'O', -150));
  return adapter;
}
SMcAdapterBase *HeldSummary(const Times &times) {
  auto *adapter = new CHoldCounterMcAdapter();
  for (size_t i = 0; i < times.size(); ++i) adapter->AddOrMerge(Held(3, 3506, 'O', -150));
  return adapter;
}

// A host that notes the events that reach it, those of a row's windows
// unwrapped: the ones no handler reported handled.
class PanelEventsHost : public SHostWnd {
 public:
  BOOL _HandleEvent(EventArgs *e) override {
    const EventArgs *row = e->GetID() == EventOfPanel::EventID ? static_cast<EventOfPanel *>(e)->pOrgEvt : nullptr;
    passedOn.push_back(row != nullptr ? row->GetID() : e->GetID());
    return FALSE;
  }
  std::vector<int> passedOn;  // event ids
};

// One list of a layout built in a host off screen, its adapter set and its
// page shown; the dialogs' fixture lends its reference-picture comparison.
class RecordLayoutTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    MarketTree.clear();  // conditional orders show "%.0f" prices
  }
  void TearDown() override {
    m_host.reset();
    MarketTree.clear();
    DialogTest::TearDown();
  }

  void Open(const wchar_t *layout, const wchar_t *list, SMcAdapterBase *adapter, SIZE size = {1300, 260}) {
    m_host = std::make_unique<PanelEventsHost>();
    ASSERT_NE(m_host->Create(nullptr, 0, 0, size.cx, size.cy), nullptr);
    m_host->ShowWindow(SW_SHOW);
    const std::wstring include = std::wstring(L"<include src=\"LAYOUT:") + layout + L"\"/>";
    ASSERT_TRUE(m_host->CreateChildren(include.c_str()));
    m_list = m_host->FindChildByName2<SMCListView>(list);
    ASSERT_NE(m_list, nullptr) << "no list in its layout";
    ShowPageOf(m_list);
    m_list->SetAdapter(adapter);
    adapter->Release();  // the list keeps it
    m_host->UpdateChildrenPosition();
    m_host->UpdateWindow();
  }
  // Selects, in every tab control above `w`, the page that holds it.
  static void ShowPageOf(SWindow *w) {
    for (SWindow *page = w; page->GetParent() != nullptr; page = page->GetParent()) {
      auto *tabs = sobj_cast<STabCtrl>(page->GetParent());
      if (tabs == nullptr) continue;
      for (int i = 0; i < tabs->GetItemCount(); ++i)
        if (tabs->GetPage(i) == page) tabs->SetCurSel(i);
    }
  }

  std::vector<std::wstring> Headers() const {
    std::vector<std::wstring> texts;
    SHeaderCtrl *header = m_list->GetHeaderCtrl();
    for (int i = 0; i < header->GetItemCount(); ++i) texts.push_back(header->GetItem(i).text.c_str());
    return texts;
  }
  std::vector<int> Flags() const {
    std::vector<int> flags;
    SHeaderCtrl *header = m_list->GetHeaderCtrl();
    for (int i = 0; i < header->GetItemCount(); ++i) flags.push_back(header->GetItem(i).sort);
    return flags;
  }
  // Row `row`'s cells under the headers, left to right, each as the name
  // of the control the adapter fills and its text ("txt_hy=cu2101").
  std::vector<std::wstring> Cells(int row) const {
    std::vector<std::wstring> cells;
    SItemPanel *panel = m_list->GetItemPanel(row);
    if (panel == nullptr) return cells;
    SHeaderCtrl *header = m_list->GetHeaderCtrl();
    for (int i = 0; i < header->GetItemCount(); ++i) {
      const std::wstring columnName = L"col" + std::to_wstring(i + 1);  // header item i pairs with it
      SWindow *column = panel->FindChildByName(columnName.c_str(), 1);
      SWindow *cell = column != nullptr ? column->GetWindow(GSW_FIRSTCHILD) : nullptr;
      cells.push_back(cell == nullptr ? L"<none>" : std::wstring(cell->GetName()) + L"=" + cell->GetWindowText().c_str());
    }
    return cells;
  }
  // The text of control `name` in each row, top to bottom.
  std::vector<std::wstring> Column(const wchar_t *name) const {
    std::vector<std::wstring> texts;
    for (int row = 0; row < m_list->GetAdapter()->getCount(); ++row) {
      SItemPanel *panel = m_list->GetItemPanel(row);
      SWindow *cell = panel != nullptr ? panel->FindChildByName(name) : nullptr;
      texts.push_back(cell != nullptr ? cell->GetWindowText().c_str() : L"<not in sight>");
    }
    return texts;
  }
  CPoint HeaderCenter(int item) const { return m_list->GetHeaderCtrl()->GetItemRect(item).CenterPoint(); }

  bool PassedOn(int eventId) const {
    const std::vector<int> &ids = m_host->passedOn;
    return std::find(ids.begin(), ids.end(), eventId) != ids.end();
  }

  std::unique_ptr<PanelEventsHost> m_host;
  SMCListView *m_list = nullptr;
};

struct ListCase {
  const wchar_t *layout;
  const wchar_t *list;
  AdapterMaker adapter;
  const wchar_t *time;  // the sample record's
  std::vector<std::wstring> headers;
  std::vector<std::wstring> cells;  // of the sample record's row
};

const wchar_t kOrderTime[] = L"2026-12-16 09:30:05";
const wchar_t kFillTime[] = L"2026-12-16 09:31:00";
const wchar_t kConditionTime[] = L"2026-12-16 09:00:00.250";

const std::vector<std::wstring> kOrderHeaders = {L"委托时间", L"合约",   L"合约名称", L"买卖",   L"开平",
                                                 L"委托价",   L"委托量", L"成交量",   L"状态",   L"订单来源",
                                                 L"币种",     L"委托号", L"备注"};
const std::vector<std::wstring> kOrderCells = {
    L"txt_wtsj=2026-12-16 09:30:05", L"txt_hydm=cu2101", L"txt_hymc=沪铜2101", L"txt_mmai=买入",
    L"txt_kping=开仓",               L"txt_jge=3560",    L"txt_wtsl=3",        L"txt_cjsl=1",
    L"txt_ztai=已受理",              L"txt_ddly=正常操作", L"txt_bzhong=CNY",  L"txt_wth=W1",
    L"txt_error=5:资金不足"};
const std::vector<std::wstring> kHistoryFillHeaders = {L"成交编号", L"成交时间", L"合约",   L"合约名称", L"买卖",
                                                       L"开平",     L"成交价",   L"成交量", L"手续费",   L"委托号"};
const std::vector<std::wstring> kHistoryFillCells = {
    L"txt_cjbh=M1",   L"txt_cjsj=2026-12-16 09:31:00", L"txt_hy=cu2101", L"txt_hymc=沪铜2101", L"txt_mmai=买",
    L"txt_kping=开仓", L"txt_jge=3500.5",              L"txt_sl=2",      L"txt_sxf=5.50",      L"txt_wtbh=W1"};
const std::vector<std::wstring> kFundHeaders = {L"期初资金", L"期末资金", L"用户权益", L"可用资金", L"保证金占用",
                                                L"出入金",   L"平仓盈亏", L"浮动盈亏", L"手续费",   L"风险度"};
const std::vector<std::wstring> kFundCells = {
    L"txt_qczj=100000.00", L"txt_qmzj=120000.00", L"txt_yhqy=200000.00", L"txt_kyzj=150000.00", L"txt_bzjzy=50000.00",
    L"txt_crj=700.00",     L"txt_pcyk=1500.00",   L"txt_fdyk=-200.00",   L"txt_sxf=12.50",      L"txt_fxd=25.00%"};
const std::vector<std::wstring> kHeldHeaders = {L"合约", L"买卖", L"数量", L"开仓均价", L"持仓盈亏", L"保证金占用", L"币种"};
const std::vector<std::wstring> kHeldCells = {L"txt_hy=rb2105",     L"txt_mmai=买入",       L"txt_sl=3",  L"txt_kcjj=3506",
                                              L"txt_ccyk=-150.00", L"txt_bzjzy=3000.00", L"txt_bz=CNY"};

const ListCase kLists[] = {
    {L"LAYOUT_OPERATION_DELEGATE", L"mclv_myorder", Orders, kOrderTime, kOrderHeaders, kOrderCells},
    {L"LAYOUT_OPERATION_DELEGATE", L"mclv_mycancelorder", Orders, kOrderTime, kOrderHeaders, kOrderCells},
    {L"LAYOUT_OPERATION_DEAL",
     L"mclv_deal",
     Deals, kFillTime,
     {L"序号", L"成交时间", L"合约", L"合约名称", L"买卖", L"开平", L"成交价", L"成交量", L"手续费", L"成交编号",
      L"委托号"},
     {L"txt_xh=1", L"txt_cjsj=2026-12-16 09:31:00", L"txt_hy=cu2101", L"txt_hymc=沪铜2101", L"txt_mmai=买",
      L"txt_kping=开仓", L"txt_jge=3500.5", L"txt_sl=2", L"txt_sxf=5.50", L"txt_cjbh=M1", L"txt_wtbh=W1"}},
    {L"LAYOUT_OPERATION_TJD",
     L"mclv_tjd",
     Conditions, kConditionTime,
     {L"条件单编号", L"状态", L"条件", L"下单类型", L"下单价格", L"买卖", L"开平", L"数量", L"有效日期", L"备注",
      L"创建时间", L"触发时间"},
     {L"txt_conditionorderno=T1", L"txt_status=未触发", L"txt_condition=沪铜2101(cu2101) 最新价>=52000",
      L"txt_ordertype=限价", L"txt_orderprice=52100", L"txt_orderside=买入", L"txt_positioneffect=开仓",
      L"txt_orderqty=2", L"txt_timeinforce=当日有效", L"txt_remark=ok", L"txt_creatdate=2026-12-16 09:00:00.250",
      L"txt_updatetime="}},
    {L"LAYOUT_OPERATION_SEARCH", L"mclv_fund", Funds, kFillTime, kFundHeaders, kFundCells},
    {L"LAYOUT_OPERATION_SEARCH", L"mclv_hisdeal", Deals, kFillTime, kHistoryFillHeaders, kHistoryFillCells},
    {L"LAYOUT_OPERATION_SEARCH",
     L"mclv_crj",
     Funds, kFillTime,
     {L"时间", L"入金", L"出金"},
     {L"txt_sj=2026-12-16 09:00:00", L"txt_rj=CNY:1000.00", L"txt_cj=CNY:300.00"}},
    {L"LAYOUT_OPERATION_SEARCH", L"mclv_jsd_fund", Funds, kFillTime, kFundHeaders, kFundCells},
    {L"LAYOUT_OPERATION_SEARCH", L"mclv_jsd_hisdeal", Deals, kFillTime, kHistoryFillHeaders, kHistoryFillCells},
    {L"LAYOUT_OPERATION_SEARCH",
     L"mclv_jsd_close",
     Closes, kFillTime,
     {L"平仓时间", L"合约", L"买卖", L"成交价", L"数量", L"开仓均价", L"平仓盈亏", L"币种"},
     {L"txt_pcsj=2026-12-16 10:00:00", L"txt_hy=cu2101", L"txt_mmai=买入", L"txt_cjj=52010.50", L"txt_sl=2",
      L"txt_kcjj=51900.00", L"txt_pcyk=1100.00", L"txt_bz=CNY"}},
    {L"LAYOUT_OPERATION_SEARCH", L"mclv_jsd_hold", HeldPositions, kFillTime, kHeldHeaders, kHeldCells},
    {L"LAYOUT_OPERATION_SEARCH", L"mclv_jsd_holdcount", HeldSummary, kFillTime, kHeldHeaders, kHeldCells},
};

TEST_F(RecordLayoutTest, EveryListShowsItsHeadersAndItsAdaptersCellsUnderThem) {
  for (const ListCase &c : kLists) {
    SCOPED_TRACE(std::string(c.list, c.list + std::wcslen(c.list)));
    Open(c.layout, c.list, c.adapter({c.time}));
    EXPECT_EQ(Headers(), c.headers);
    EXPECT_EQ(Cells(0), c.cells);
    EXPECT_EQ(Flags(), std::vector<int>(c.headers.size(), ST_NULL));
  }
}

std::vector<int> Marked(size_t count, int column, int flag) {
  std::vector<int> flags(count, ST_NULL);
  if (column >= 0) flags[static_cast<size_t>(column)] = flag;
  return flags;
}

// A row of the layouts' lists answers the user: a double click on an order
// asks to cancel it (sent by its list), a click on a conditional order picks
// it (sent by the row's panel), each once, and the row's handler reports the
// kit's event handled, so it goes no further.
TEST_F(RecordLayoutTest, RowsOfTheLayoutsListsAnswerClicks) {
  struct Recorder {
    bool OnOrder(EventOrderDbClick *e) {
      orders.push_back(e->nameFrom != nullptr ? e->nameFrom : L"");
      return true;
    }
    bool OnCondition(EventConDBClick *e) {
      conditions.push_back(e->sender != nullptr ? e->sender->GetObjectClass() : L"");
      return true;
    }
    // Subscribed on the row after the adapter: what had been heard by then.
    bool AfterTheRowsHandler(EventItemPanelDbclick *) {
      heardBefore.push_back(orders.size());
      return false;
    }
    std::vector<std::wstring> orders, conditions;
    std::vector<size_t> heardBefore;
  } heard;
  SNotifyCenter center;
  center.addEvent(EventOrderDbClick::EventID, EventOrderDbClick::GetClassName());
  center.addEvent(EventConDBClick::EventID, EventConDBClick::GetClassName());
  center.subscribeEvent(EventOrderDbClick::EventID, &Recorder::OnOrder, &heard);
  center.subscribeEvent(EventConDBClick::EventID, &Recorder::OnCondition, &heard);
  const auto firstRow = [this] {
    const CRect rc = m_list->GetWindowRect();
    return CPoint(rc.left + 60, rc.top + 24 + 12);  // under the 24 px header
  };

  for (const wchar_t *list : {L"mclv_myorder", L"mclv_mycancelorder"}) {
    Open(L"LAYOUT_OPERATION_DELEGATE", list, Orders({kOrderTime}));
    m_list->GetItemPanel(0)->GetEventSet()->subscribeEvent(EventItemPanelDbclick::EventID, &Recorder::AfterTheRowsHandler,
                                                           &heard);
    KitDriver drive(m_host.get());
    drive.DoubleClickAt(firstRow().x, firstRow().y);
    EXPECT_TRUE(PassedOn(EventItemPanelClick::EventID));  // nobody takes a single click here
    EXPECT_FALSE(PassedOn(EventItemPanelDbclick::EventID));
  }
  EXPECT_EQ(heard.orders, (std::vector<std::wstring>{L"mclv_myorder", L"mclv_mycancelorder"}));
  EXPECT_EQ(heard.heardBefore, (std::vector<size_t>{1, 2}));  // fired before the row's handler returned

  Open(L"LAYOUT_OPERATION_TJD", L"mclv_tjd", Conditions({kConditionTime}));
  KitDriver drive(m_host.get());
  drive.ClickAt(firstRow());
  EXPECT_FALSE(PassedOn(EventItemPanelClick::EventID));
  EXPECT_EQ(heard.conditions, std::vector<std::wstring>{L"itempanel"});
}

// The orders list as a trader sees it: the header with the order time's
// mark, buys in red and sells in green, the row picked in the selection
// colour.
TEST_F(RecordLayoutTest, TheOrdersListLooksLikeItsReference) {
  COrderRow buy = Order(L"W1", L"2026-12-16 09:00:00"), sell = Order(L"W1", L"2026-12-16 10:00:00");
  buy.ErrorCode = 5;
  buy.ErrorText = L"资金不足";
  sell.OrderSide = 'S';
  sell.PositionEffect = 'C';
  COrderRow market = buy;
  market.OrderType = '1';
  market.CreateTime = L"2026-12-16 08:00:00";
  auto *adapter = new COrdersMcAdapter(nullptr);
  adapter->AddRow({buy, sell, market});
  Open(L"LAYOUT_OPERATION_DELEGATE", L"mclv_myorder", adapter, {1040, 104});
  KitDriver drive(m_host.get());
  drive.ClickAt(HeaderCenter(0));
  const CRect rc = m_list->GetWindowRect();
  drive.ClickAt(rc.left + 60, rc.top + 24 + 24 + 12);  // the second row
  drive.MoveTo(rc.right - 10, rc.bottom - 10);          // no row under the mouse
  ExpectLooksLikeReference(*m_host, "orders_list");
}

// A list that sorts by the time of its header `timeHeader`.
struct SortCase {
  const wchar_t *layout;
  const wchar_t *list;
  AdapterMaker adapter;
  int timeHeader;
  const wchar_t *timeCell;
  std::vector<int> otherHeaders;
};

const SortCase kSorting[] = {
    {L"LAYOUT_OPERATION_DELEGATE", L"mclv_myorder", Orders, 0, L"txt_wtsj", {1, 5, 12}},
    {L"LAYOUT_OPERATION_DELEGATE", L"mclv_mycancelorder", Orders, 0, L"txt_wtsj", {2, 8}},
    {L"LAYOUT_OPERATION_DEAL", L"mclv_deal", Deals, 1, L"txt_cjsj", {0, 2, 10}},
    {L"LAYOUT_OPERATION_SEARCH", L"mclv_hisdeal", Deals, 1, L"txt_cjsj", {0, 2}},
    {L"LAYOUT_OPERATION_SEARCH", L"mclv_jsd_hisdeal", Deals, 1, L"txt_cjsj", {0, 2}},
};

// Clicks on the time header turn the rows newest first, oldest first,
// newest first again and clear every other header's mark; clicks on any
// other header change neither the rows nor the marks.
TEST_F(RecordLayoutTest, ClicksOnTheTimeHeaderTurnTheRowsAndOtherHeadersChangeNothing) {
  const Times times = {L"2026-12-16 09:00:00", L"2026-12-16 10:00:00", L"2026-12-16 08:00:00"};
  const std::vector<std::wstring> given(times.begin(), times.end());
  const std::vector<std::wstring> newest = {times[1], times[0], times[2]}, oldest = {times[2], times[0], times[1]};
  for (const SortCase &c : kSorting) {
    SCOPED_TRACE(std::string(c.list, c.list + std::wcslen(c.list)));
    Open(c.layout, c.list, c.adapter(times));
    KitDriver drive(m_host.get());
    const size_t columns = Headers().size();
    for (int other : c.otherHeaders) drive.ClickAt(HeaderCenter(other));
    EXPECT_EQ(Column(c.timeCell), given);
    EXPECT_EQ(Flags(), Marked(columns, -1, ST_NULL));

    m_list->GetHeaderCtrl()->SetItemSort(c.otherHeaders[0], ST_DOWN);  // a mark the time header clears
    drive.ClickAt(HeaderCenter(c.timeHeader));
    EXPECT_EQ(Flags(), Marked(columns, c.timeHeader, ST_UP));
    EXPECT_EQ(Column(c.timeCell), newest);
    drive.ClickAt(HeaderCenter(c.timeHeader));
    EXPECT_EQ(Flags(), Marked(columns, c.timeHeader, ST_DOWN));
    EXPECT_EQ(Column(c.timeCell), oldest);
    drive.ClickAt(HeaderCenter(c.timeHeader));
    EXPECT_EQ(Flags(), Marked(columns, c.timeHeader, ST_UP));
    EXPECT_EQ(Column(c.timeCell), newest);

    for (int other : c.otherHeaders) drive.ClickAt(HeaderCenter(other));
    EXPECT_EQ(Flags(), Marked(columns, c.timeHeader, ST_UP));
    EXPECT_EQ(Column(c.timeCell), newest);
  }
}

// The conditional orders stay newest first by their creation time and the
// settlement sheet in reply order whichever header is clicked; no header
// takes a mark.
TEST_F(RecordLayoutTest, ListsThatDoNotSortIgnoreHeaderClicks) {
  Open(L"LAYOUT_OPERATION_TJD", L"mclv_tjd",
       Conditions({L"2026-12-16 09:00:00.000", L"2026-12-16 10:00:00.000", L"2026-12-16 08:00:00.000"}));
  KitDriver drive(m_host.get());
  for (int header : {0, 1, 10, 11}) drive.ClickAt(HeaderCenter(header));
  EXPECT_EQ(Column(L"txt_creatdate"), (std::vector<std::wstring>{L"2026-12-16 10:00:00.000", L"2026-12-16 09:00:00.000",
                                                                 L"2026-12-16 08:00:00.000"}));
  EXPECT_EQ(Flags(), Marked(12, -1, ST_NULL));

  CCloseDetailRow first = Close(), second = Close();
  second.CreateTime = L"2026-12-16 11:00:00";
  auto *closes = new CCloseDetailMcAdapter();
  closes->AddRow(first);
  closes->AddRow(second);
  Open(L"LAYOUT_OPERATION_SEARCH", L"mclv_jsd_close", closes);
  KitDriver settlement(m_host.get());
  for (int header : {0, 1}) settlement.ClickAt(HeaderCenter(header));
  EXPECT_EQ(Column(L"txt_pcsj"), (std::vector<std::wstring>{L"2026-12-16 10:00:00", L"2026-12-16 11:00:00"}));
  EXPECT_EQ(Flags(), Marked(8, -1, ST_NULL));
}

}  // namespace
