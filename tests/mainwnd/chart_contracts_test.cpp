// The quote view's two charts as a trader switches contracts, with the quotes
// and bars pushed by a quote server peer through the main window's quote
// session: every pane, line and K-line subscription belongs to the contract
// on show, whatever the contract before it had, and a day that starts after
// its chart was opened goes live with its first minute.
#include "Common/MarketModel.h"
#include "Utils/HttpEntity.h"
#include "Utils/HttpRequestId.h"
#include "Window/Adapter/ContractsMcAdapter.h"
#include "Window/Adapter/PositionList.h"
#include "chart/ActiveQuoteView.h"
#include "chart/QuoteView.h"
#include "controls/ChartWindowRegistry.h"
#include "controls/FSVolView.h"
#include "controls/FSView.h"
#include "controls/FSViewWnd.h"
#include "controls/KlView.h"
#include "controls/KlViewWnd.h"
#include "controls/PositionLine.h"

#include "mainwnd/key_presses.h"
#include "mainwnd/quote_peer_link.h"
#include "mainwnd/trade_session_fixture.h"
#include "support/fixed_time_zone.h"

#include <soui/controls/SListView.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// Contracts of SHFE cu: the fixture's 2501 trades a full day, 2502 is a far
// month without a minute yet, 2503 is on the board but not in the market
// tree (the tree was loaded before it was listed).
constexpr char kFull[] = "2501";
constexpr char kEmpty[] = "2502";
constexpr char kMissing[] = "2503";
constexpr int64_t kEmptyId = 102;
constexpr int64_t kMissingId = 103;

// 2026-12-16 (local time, CST) at hh:mm.
int64_t At(int hour, int minute) { return CTime(2026, 12, 16, hour, minute, 0).GetTime(); }

constexpr char kFullDay[] =
    R"({"code":0,"msg":"","data":[)"
    R"({"date":"2026-12-16","time":"09:01:00","close":"70000","volume":"4"},)"
    R"({"date":"2026-12-16","time":"09:02:00","close":"70100","volume":"4"},)"
    R"({"date":"2026-12-16","time":"09:03:00","close":"70300","volume":"4"}]})";
constexpr char kNoData[] = R"({"code":0,"msg":"","data":[]})";
constexpr char kTwoBars[] =
    R"({"code":0,"msg":"","data":[)"
    R"({"date":"2026-12-16","time":"09:05:00","open":"70000","high":"70100","low":"69900","close":"70050",)"
    R"("volume":"5","amount":"7"},)"
    R"({"date":"2026-12-16","time":"09:00:00","open":"70000","high":"70100","low":"69900","close":"70000",)"
    R"("volume":"5","amount":"7"}]})";

// Prices of the full day's contract lie near 70000, those of the far month
// near 3500: a price tells whose it is.
bool IsFullDaysPrice(double price) { return price > 60000; }

class ChartContractsTest : public TradeSessionFixture {
 protected:
  void SetUp() override {
    TradeSessionFixture::SetUp();
    PositionList.clear();
    CContractRecord far = ContractRow(kEmptyId, 10, L"2502", L"沪铜2502");
    far.m_contractCode = L"CU2502";
    ASSERT_TRUE(DBInsertContract(far));
    OpenMainWindow();
    m_link = std::make_unique<QuotePeerLink>(m_quoteSession);
    m_drive = std::make_unique<KitDriver>(m_window.get());
    ASSERT_NE(ActiveQuoteView, nullptr);
    m_fs = ActiveQuoteView->FindChildByName2<SOUI::SFSViewWnd>(L"spr_fsview");
    m_kl = ActiveQuoteView->FindChildByName2<SOUI::SKlViewWnd>(L"spr_klview");
    m_board = ActiveQuoteView->FindChildByName2<SOUI::SMCListView>(L"mclv_quotation");
    ASSERT_NE(m_fs, nullptr);
    ASSERT_NE(m_kl, nullptr);
    ASSERT_NE(m_board, nullptr);
    // The far month's first quote is in before the trader looks at it.
    m_link->Push(QuotePeerLink::Quote(kEmpty, 3500, 3490, "2026-12-16 09:03:30"));
    m_link->Push(QuotePeerLink::Quote(kFull, 70300, 69000, "2026-12-16 09:03:30"));
  }
  void TearDown() override {
    m_drive.reset();
    m_link.reset();
    TradeSessionFixture::TearDown();
    PositionList.clear();
  }

  static CContract *Tree(const char *contract) {
    return FindContract(L"SHFE", L"cu", SOUI::SStringW(std::wstring(contract, contract + 4).c_str()));
  }
  CContractsMcAdapter *Board() const { return dynamic_cast<CContractsMcAdapter *>(m_board->GetMcAdapter()); }

  // The board row of 2503, listed as a refreshed exchange lists it; the
  // market tree was loaded without it.
  void ListTheMissingContract() {
    CContractInfo missing = Tree(kFull)->m_info;
    missing.m_contractId = kMissingId;
    missing.m_contractNo = L"2503";
    missing.m_contractName = L"沪铜2503";
    missing.m_contractCode = L"CU2503";
    missing.m_isMain = false;
    Board()->AddRow(missing);
    Board()->notifyDataSetChanged();
  }
  // Home to the board, the contract's row selected, Enter: its
  // time-sharing chart.
  void OpenFromBoard(const wchar_t *code) {
    m_drive->Click(L"btn_home");
    ASSERT_EQ(ActiveQuoteView->GetViewTab(), 0);
    if (std::wstring(code) == L"CU2503") ListTheMissingContract();
    int row = -1;
    CContractInfo info;
    for (unsigned i = 0; Board()->GetRow(i, info); ++i)
      if (info.m_contractCode == code && !info.m_isMain) row = static_cast<int>(i);
    ASSERT_GE(row, 0);
    m_board->SetSel(row, TRUE);
    m_board->SetFocus();
    PressKey(*m_drive, VK_RETURN);
    ASSERT_EQ(ActiveQuoteView->GetViewTab(), 1);
  }
  // What the search or the position list does: the quote view shows a
  // contract of the market tree on its chart page.
  void Choose(const char *contract) { ActiveQuoteView->SelectContract(Tree(contract)); }

  // The charts' requests are kept until answered.
  void Collect() {
    for (PostedRequest &request : m_requests.Take()) m_pending.push_back(std::move(request));
  }
  bool Asked(int requestId) {
    Collect();
    return std::any_of(m_pending.begin(), m_pending.end(),
                       [&](const PostedRequest &request) { return request.requestId == requestId; });
  }
  // Answers the oldest pending request `requestId` with `body`, as the REST
  // worker hands a reply over.
  void Answer(int requestId, const char *body) {
    Collect();
    auto it = std::find_if(m_pending.begin(), m_pending.end(),
                           [&](const PostedRequest &request) { return request.requestId == requestId; });
    ASSERT_NE(it, m_pending.end()) << "no request " << requestId;
    const auto &entity = dynamic_cast<const CTemplateHttpEntity &>(*it->entity);
    auto *reply = new HttpResult(body);
    reply->Value = entity.Tag;
    if (requestId == KlineTime) reply->SetText(0, entity.GetParam2());
    m_pending.erase(it);
    PostMessageW(m_window->GetHwnd(), UM_HTTP_RESPONSE, static_cast<WPARAM>(requestId),
                 reinterpret_cast<LPARAM>(reply));
    SOUI::SMessageLoop::PumpMessages();
  }
  // Pending requests whose contract key ends in `contract`.
  int RequestsFor(const char *contract) {
    Collect();
    const std::wstring number(contract, contract + 4);
    return static_cast<int>(std::count_if(m_pending.begin(), m_pending.end(), [&](const PostedRequest &request) {
      const auto *entity = dynamic_cast<const CTemplateHttpEntity *>(request.entity.get());
      return entity != nullptr && std::wstring(entity->GetParam1()).ends_with(number);
    }));
  }
  void DragTheBarsRight() {
    const SOUI::CRect rc = m_kl->GetKlView()->GetWindowRect();
    m_drive->Drag(rc.CenterPoint().x, rc.CenterPoint().y, rc.CenterPoint().x + 200, rc.CenterPoint().y);
  }

  std::vector<double> MinutePrices() const {
    std::vector<double> prices;
    for (const CFsPoint &p : m_fs->GetPoints()) prices.push_back(p.price);
    return prices;
  }
  std::vector<double> PanePrices() const {
    std::vector<double> prices;
    auto *pane = m_fs->FindChildByName2<SOUI::SFSView>(L"spr_fsview_dip");
    for (const CFsPoint &p : pane->Series().Points()) prices.push_back(p.price);
    return prices;
  }
  std::vector<double> BarCloses() const {
    std::vector<double> closes;
    for (const CKlineBar &bar : m_kl->GetBarSeries().Bars()) closes.push_back(bar.close);
    return closes;
  }

  // Checks that nothing of the chart page on show belongs to a contract
  // other than `shown`: the window's contract and the title, the minutes or
  // bars in the window and its panes, the registrations at the other
  // contracts, the position lines, and the K-lines followed on the wire
  // (`period`, or none).
  void ExpectOnlyContract(const char *shown, int period) {
    SCOPED_TRACE(std::string("showing ") + shown);
    const std::wstring number(shown, shown + 4);
    const bool timeSharing = ActiveQuoteView->GetChartTab() == 0;
    SOUI::SWindow *chart = timeSharing ? static_cast<SOUI::SWindow *>(m_fs) : static_cast<SOUI::SWindow *>(m_kl);
    auto *observer = timeSharing ? static_cast<CQuoteNotify *>(m_fs) : static_cast<CQuoteNotify *>(m_kl);
    const CContractInfo info = timeSharing ? m_fs->GetContractInfo() : m_kl->GetContractInfo();
    EXPECT_EQ(std::wstring(info.m_contractNo.c_str()), number);
    EXPECT_NE(std::wstring(Find(L"txt_contractdesc")->GetWindowText().c_str()).find(number), std::wstring::npos);
    const bool fullDay = std::string(shown) == kFull;
    if (timeSharing) {
      for (double price : MinutePrices()) EXPECT_EQ(IsFullDaysPrice(price), fullDay) << price;
      for (double price : PanePrices()) EXPECT_EQ(IsFullDaysPrice(price), fullDay) << price;
    } else {
      for (double close : BarCloses()) EXPECT_EQ(IsFullDaysPrice(close), fullDay) << close;
    }

    CContract *own = Tree(shown);
    for (const char *contract : {kFull, kEmpty}) {
      CContract *other = Tree(contract);
      if (other == own) continue;
      for (const auto &[p, observers] : other->m_klineObservers)
        for (CQuoteNotify *o : observers)
          EXPECT_TRUE(o != m_fs && o != static_cast<CQuoteNotify *>(m_kl)) << contract << " still feeds a chart";
      for (CQuoteNotify *o : other->m_quoteObservers) EXPECT_NE(o, observer) << contract << "'s quotes";
    }
    for (const wchar_t *name : {L"pl_buy", L"pl_sell"}) {
      auto *line = chart->FindChildByName2<SOUI::SPositionLine>(name);
      ASSERT_NE(line, nullptr);
      EXPECT_TRUE(line->GetQuoteContract() == nullptr || line->GetQuoteContract() == own) << "a line follows another";
      // Only the full day's contract has a position.
      if (!fullDay) {
        EXPECT_FALSE(line->IsVisible(FALSE));
      }
    }

    std::set<std::string> expected;
    if (period >= 0) expected.insert(QuotePeerLink::KlineText(shown, period));
    EXPECT_EQ(m_link->FollowedKlines(expected), expected);
  }

  FixedTimeZone m_zone{"CST-8"};
  std::unique_ptr<QuotePeerLink> m_link;
  std::unique_ptr<KitDriver> m_drive;
  std::vector<PostedRequest> m_pending;
  SOUI::SFSViewWnd *m_fs = nullptr;
  SOUI::SKlViewWnd *m_kl = nullptr;
  SOUI::SMCListView *m_board = nullptr;
};

constexpr int kNoneFollowed = -1;

TEST_F(ChartContractsTest, ThreeContractsOnBothChartPagesShowOnlyTheirOwnData) {
  PostReply(UserPosition,
            R"({"code":0,"msg":"","data":[{"PositionNo":"P1","ExchangeNo":"SHFE","CommodityType":70,)"
            R"("CommodityNo":"cu","ContractNo":"2501","MatchSide":66,"CommodityTickSize":10.0,"ContractSize":5,)"
            R"("ContractName":"沪铜","ContractCode":"cu","PositionPrice":70100.0,"PositionQty":2,"PositionEffect":79,)"
            R"("PreClose":70000.0,"TradeCurrency":"CNY","MarginValue":100.0,"FeeValue":1.0,"PositionProfit":0.0,)"
            R"("TradeTime":"2026-12-16 9:00:00","CreateTime":"2026-12-16 9:00:00"}]})");

  // The full day: its minutes, live.
  OpenFromBoard(L"code2501");
  Answer(KlineTime, kFullDay);
  m_link->Push(QuotePeerLink::Bar(kFull, 0, 70200, At(9, 4)));
  EXPECT_EQ(MinutePrices(), (std::vector<double>{70000, 70100, 70300, 70200}));
  EXPECT_TRUE(m_fs->FindChildByName(L"pl_buy")->IsVisible(FALSE));
  ExpectOnlyContract(kFull, 0);

  // The far month from the search: an empty day, and the full day's minutes
  // still traded go elsewhere; its own first minute shows.
  Choose(kEmpty);
  Answer(KlineTime, kNoData);
  m_link->Push(QuotePeerLink::Bar(kFull, 0, 70400, At(9, 5)));
  EXPECT_TRUE(MinutePrices().empty());
  ExpectOnlyContract(kEmpty, 0);
  m_link->Push(QuotePeerLink::Bar(kEmpty, 0, 3510, At(9, 5)));
  EXPECT_EQ(MinutePrices(), std::vector<double>{3510});

  // The contract the tree lacks: nothing live at all.
  OpenFromBoard(L"CU2503");
  EXPECT_EQ(RequestsFor(kMissing), 0);
  m_link->Push(QuotePeerLink::Bar(kFull, 0, 70500, At(9, 6)));
  m_link->Push(QuotePeerLink::Bar(kEmpty, 0, 3520, At(9, 6)));
  EXPECT_TRUE(MinutePrices().empty());
  ExpectOnlyContract(kMissing, kNoneFollowed);

  // The K-line page, five-minute bars (pushed as period 1).
  m_drive->Click(L"btn_k_5");
  ASSERT_EQ(ActiveQuoteView->GetChartTab(), 1);
  Answer(KlineData, kNoData);
  ExpectOnlyContract(kMissing, kNoneFollowed);
  Choose(kFull);
  Answer(KlineData, kTwoBars);
  m_link->Push(QuotePeerLink::Bar(kFull, 1, 70600, At(9, 10)));
  EXPECT_EQ(BarCloses().size(), 3u);
  ExpectOnlyContract(kFull, 1);

  // Switching to the far month forgets the full day's bars at once: a drag
  // before its first page is in asks for no older bars.
  Choose(kEmpty);
  EXPECT_TRUE(BarCloses().empty());
  DragTheBarsRight();
  EXPECT_FALSE(Asked(KlineDataMore));
  Answer(KlineData, kNoData);
  m_link->Push(QuotePeerLink::Bar(kFull, 1, 70700, At(9, 15)));
  EXPECT_TRUE(BarCloses().empty());
  ExpectOnlyContract(kEmpty, 1);

  // And the contract the tree lacks on the K-line page.
  OpenFromBoard(L"CU2503");
  m_drive->Click(L"btn_k_5");
  Answer(KlineData, kNoData);
  m_link->Push(QuotePeerLink::Bar(kEmpty, 1, 3530, At(9, 15)));
  EXPECT_TRUE(BarCloses().empty());
  ExpectOnlyContract(kMissing, kNoneFollowed);
}

TEST_F(ChartContractsTest, AChartOpenedBeforeTheSessionGoesLiveWithItsFirstMinute) {
  // 08:55 on the market clock: the day's reply has no minute yet.
  m_link->Push(QuotePeerLink::Quote(kFull, 0, 69000, "2026-12-16 08:55:00"));
  OpenFromBoard(L"code2501");
  Answer(KlineTime, kNoData);
  EXPECT_TRUE(MinutePrices().empty());
  EXPECT_EQ(m_link->FollowedKlines({QuotePeerLink::KlineText(kFull, 0)}),
            std::set<std::string>{QuotePeerLink::KlineText(kFull, 0)});

  m_link->Push(QuotePeerLink::Quote(kFull, 70000, 69000, "2026-12-16 09:00:30"));
  m_link->Push(QuotePeerLink::Bar(kFull, 0, 70000, At(9, 1)));
  m_link->Push(QuotePeerLink::Bar(kFull, 0, 70050, At(9, 2)));
  EXPECT_EQ(MinutePrices(), (std::vector<double>{70000, 70050}));
  EXPECT_EQ(PanePrices(), (std::vector<double>{70000, 70050}));
}

TEST_F(ChartContractsTest, TheSidePanelNamesTheContractByNameAndCode) {
  OpenFromBoard(L"CU2502");
  EXPECT_EQ(std::wstring(ActiveQuoteView->FindChildByName(L"chart_view_info")
                             ->FindChildByName(L"txt_contract")
                             ->GetWindowText()
                             .c_str()),
            L"沪铜2502(CU2502)");
}

TEST_F(ChartContractsTest, AMinutesVolumeBeyondAnIntIsHeldAtItsLimit) {
  OpenFromBoard(L"code2501");
  Answer(KlineTime, kFullDay);
  m_link->Push(QuotePeerLink::Bar(kFull, 0, 70200, At(9, 4), 3e9));
  auto *volumes = m_fs->FindChildByName2<SOUI::SFSVolView>(L"spr_fsview_vol");
  ASSERT_NE(volumes, nullptr);
  EXPECT_EQ(volumes->Series().GetMaxVolume(), std::numeric_limits<int32_t>::max());
}

}  // namespace
