// The chart history through the main window: the charts' data events become
// requests 29 to 33 naming their window by its registry id, and the replies
// reach that window, or are dropped when it is gone.
#include "Common/AppEvents.h"
#include "Utils/HttpEntity.h"
#include "Utils/HttpRequestId.h"
#include "Window/Adapter/KlineListMcAdapter.h"
#include "Window/ChartHistory.h"
#include "chart/ActiveQuoteView.h"
#include "chart/CurrentPeriod.h"
#include "chart/NewSplitWind.h"
#include "chart/QuoteView.h"
#include "controls/ChartWindowRegistry.h"
#include "controls/FSViewWnd.h"
#include "controls/KlViewWnd.h"
#include "http/LogCapture.h"

#include "support/fixed_time_zone.h"
#include "support/main_window_fixture.h"
#include "support/reply_document.h"

#include <soui/controls/SListView.h>
#include <soui/controls/SMenuEx.h>
#include <soui/controls/SSplitWnd.h>

#include <string>

namespace {

// The newest bar comes first, so a test that finds 09:00 at the front of the series shows that the
// order was turned round.
constexpr char kTwoBars[] =
    R"({"code":0,"msg":"","data":[)"
    R"({"date":"2026-12-16","time":"09:01:00","open":"1","high":"2","low":"1","close":"2","volume":"5","amount":"7"},)"
    R"({"date":"2026-12-16","time":"09:00:00","open":"1","high":"2","low":"1","close":"1","volume":"5","amount":"7"}]})";

// Each test makes a chart ask, by setting a contract, firing an event or pressing refresh, then
// takes the recorded request from m_requests and checks its entity. It answers with
// PostHistoryReply, giving the window id that the request carried, and looks at what the chart
// holds afterwards.
class ChartHistoryTest : public MainWindowFixture {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    // These two are globals that outlive a test. They are cleared before the window opens and
    // again in TearDown; otherwise a count of 7 set by one test would change the request of the
    // next.
    CurrentKlinePeriod = 0;
    CurrentPeriodCount = 0;
    OpenMainWindow();
    ASSERT_NE(ActiveQuoteView, nullptr);
    m_kl = ActiveQuoteView->FindChildByName2<SOUI::SKlViewWnd>(L"spr_klview");
    m_fs = ActiveQuoteView->FindChildByName2<SOUI::SFSViewWnd>(L"spr_fsview");
    ASSERT_NE(m_kl, nullptr);
    ASSERT_NE(m_fs, nullptr);
    m_contract = FindExchange(L"SHFE")->FindCommodity(L"cu")->FindContract(kFixtureContract);
    ASSERT_NE(m_contract, nullptr);
    // The fixture's contract is its commodity's main contract; most cases
    // ask for it by its own number.
    m_plain = m_contract->m_info;
    // While the flag is set the key ends in 0000 and not in 2501.
    m_plain.m_isMain = false;
    // Discards what opening the window posted, so that TakeOne counts only the test's own
    // requests.
    m_requests.Take();
  }
  void TearDown() override {
    MainWindowFixture::TearDown();
    CurrentKlinePeriod = 0;
    CurrentPeriodCount = 0;
  }

  // Posts a history reply as the REST worker does: `target` in Value (K-line
  // replies) or as text in slot 0 (time-sharing).
  void PostHistoryReply(int requestId, const char *body, int target) {
    // The reply travels as a raw pointer in the message and is not deleted here; it belongs to the
    // receiver once posted.
    auto *reply = new HttpResult(body);
    reply->Value = target;
    reply->SetText(0, std::to_wstring(target).c_str());
    PostMessageW(m_window->GetHwnd(), UM_HTTP_RESPONSE, static_cast<WPARAM>(requestId),
                 reinterpret_cast<LPARAM>(reply));
    // Handles the posted message before returning, so callers can check the chart at once.
    SOUI::SMessageLoop::PumpMessages();
  }
  // The one request posted since the last look.
  PostedRequest TakeOne() {
    // Taking also empties the record. ASSERT cannot be used in a function that returns a value, so
    // a wrong count is only noted as a failure and the test goes on with the first request or an
    // empty one.
    std::vector<PostedRequest> posted = m_requests.Take();
    EXPECT_EQ(posted.size(), 1u);
    return posted.empty() ? PostedRequest{} : std::move(posted.front());
  }
  // Gives a reference into the request, which must outlive it. An entity of another type makes the
  // cast throw.
  static const CTemplateHttpEntity &Entity(const PostedRequest &request) {
    return dynamic_cast<const CTemplateHttpEntity &>(*request.entity);
  }
  std::wstring Key() const {
    return L"SHFE," + std::wstring(1, static_cast<wchar_t>(m_plain.m_commodity.m_commodityType)) + L",cu,2501";
  }
  // Fires the chart's scroll event directly. Callers take the request right afterwards, without
  // pumping messages.
  void ScrollBack() {
    EventHorScrollBegin scroll(m_kl);
    m_kl->FireEvent(scroll);
  }
  size_t BarCount() const { return m_kl->GetBarSeries().Bars().size(); }

  SOUI::SKlViewWnd *m_kl = nullptr;
  SOUI::SFSViewWnd *m_fs = nullptr;
  CContract *m_contract = nullptr;
  CContractInfo m_plain;
  FixedTimeZone m_zone{"CST-8"};  // the replies' times are local
};

TEST_F(ChartHistoryTest, AKlineWindowAsksForItsFirstPageAndTakesTheBars) {
  m_kl->SetContract(m_plain, 1);
  const PostedRequest request = TakeOne();
  ASSERT_EQ(request.requestId, KlineData);
  EXPECT_EQ(request.target, m_window->GetHwnd());
  const CTemplateHttpEntity &entity = Entity(request);
  EXPECT_EQ(std::wstring(entity.GetParam1()), Key());
  EXPECT_EQ(std::wstring(entity.GetParam2()), L"1");
  // A first page sends 0 here; a request for older bars sends the time of the oldest bar held.
  EXPECT_EQ(std::wstring(entity.GetParam3()), L"0");
  EXPECT_EQ(std::wstring(entity.GetParam4()), L"500");
  EXPECT_EQ(std::wstring(entity.GetParam5()), L"");
  EXPECT_EQ(entity.Tag, ChartWindowIdOf(m_kl));
  // Without this check an unregistered window would pass the line above with 0 on both sides.
  EXPECT_NE(entity.Tag, 0);

  PostHistoryReply(KlineData, kTwoBars, entity.Tag);
  ASSERT_EQ(BarCount(), 2u);
  EXPECT_EQ(m_kl->GetBarSeries().Bars().front().time.GetTime(), CTime(2026, 12, 16, 9, 0, 0).GetTime());

  // A refusal that reaches the parser writes its line and keeps the bars;
  // an empty "data" clears them.
  LogCapture log;
  // The reply is handed straight to the handler and not posted, so it can live on the stack.
  HttpResult refused(R"({"code":7,"msg":"无数据"})");
  refused.Value = entity.Tag;
  m_window->OnKlineComplete(&refused, ReplyDocument(refused.Body));
  EXPECT_EQ(
      log.CountErrors(WideToAnsi(L"K线数据获取异常 错误码:") + "7" + WideToAnsi(L" 错误信息:") + Utf8ToAnsi("无数据")),
      1);
  EXPECT_EQ(BarCount(), 2u);
  // The chart asked with KlineData, yet a KlineCustom reply replaces its bars too: the id in Value
  // picks the window.
  PostHistoryReply(KlineCustom, R"({"code":0,"msg":"","data":[]})", entity.Tag);
  EXPECT_EQ(BarCount(), 0u);
}

TEST_F(ChartHistoryTest, CustomPeriodsAskWithTheMainWindowsCountAndTheMainContractKey) {
  // Seven is not an ordinary count, so period 9 goes out as a custom request with flag 1.
  CurrentPeriodCount = 7;
  m_kl->SetCustomCount(5);  // the window's own count is not what asks
  m_kl->SetContract(m_plain, 9);
  PostedRequest request = TakeOne();
  ASSERT_EQ(request.requestId, KlineCustom);
  EXPECT_EQ(std::wstring(Entity(request).GetParam2()), L"7");
  EXPECT_EQ(std::wstring(Entity(request).GetParam5()), L"1");

  CContractInfo main = m_plain;
  main.m_isMain = true;
  m_kl->SetContract(main, 10);
  request = TakeOne();
  ASSERT_EQ(request.requestId, KlineCustom);
  // Comparing the comma as well proves that the whole last part is 0000, not just a number ending
  // in zeros.
  EXPECT_EQ(SOUI::SStringW(Entity(request).GetParam1()).Right(5), SOUI::SStringW(L",0000"));
  EXPECT_EQ(std::wstring(Entity(request).GetParam5()), L"4");

  m_kl->SetContract(m_plain, 20);  // no such period: nothing
  EXPECT_TRUE(m_requests.Take().empty());
}

TEST_F(ChartHistoryTest, ScrollingBackAsksOnceUntilTheOlderBarsArrive) {
  CContractInfo main = m_plain;
  main.m_isMain = true;
  m_kl->SetContract(main, 2);
  // The request is a temporary that dies at the end of this statement, so the tag is copied out of
  // it here.
  const int target = Entity(TakeOne()).Tag;
  PostHistoryReply(KlineData, kTwoBars, target);
  ASSERT_TRUE(m_kl->CanRequestMore());

  ScrollBack();
  // The second scroll must post nothing, or TakeOne below would count two requests.
  ScrollBack();
  const PostedRequest request = TakeOne();
  ASSERT_EQ(request.requestId, KlineDataMore);
  const CTemplateHttpEntity &entity = Entity(request);
  EXPECT_EQ(SOUI::SStringW(entity.GetParam1()).Right(5), SOUI::SStringW(L",0000"));
  EXPECT_EQ(std::wstring(entity.GetParam2()), L"2");
  // The time of the oldest bar, 09:00 and not 09:01, in seconds.
  EXPECT_EQ(std::wstring(entity.GetParam3()), std::to_wstring(CTime(2026, 12, 16, 9, 0, 0).GetTime()));
  EXPECT_EQ(std::wstring(entity.GetParam4()), L"500");
  EXPECT_EQ(entity.Tag, target);
  EXPECT_FALSE(m_kl->CanRequestMore());

  // An empty page prepends nothing and lets the next scroll ask.
  PostHistoryReply(KlineDataMore, R"({"code":0,"msg":"","data":[]})", target);
  EXPECT_EQ(BarCount(), 2u);
  ASSERT_TRUE(m_kl->CanRequestMore());
  ScrollBack();
  EXPECT_EQ(TakeOne().requestId, KlineDataMore);
  // Older bars go in front.
  PostHistoryReply(KlineDataMore, R"({"code":0,"msg":"","data":[{"date":"2026-12-15","time":"15:00:00","close":"3"}]})",
                   target);
  EXPECT_EQ(BarCount(), 3u);
  EXPECT_EQ(m_kl->GetBarSeries().Bars().front().close, 3);

  // A failed one leaves the flag clear: no more asking.
  ScrollBack();
  EXPECT_EQ(TakeOne().requestId, KlineDataMore);
  LogCapture log;
  // An array is valid JSON but not the object a reply must be.
  PostHistoryReply(KlineDataMore, "[1]", target);
  EXPECT_FALSE(m_kl->CanRequestMore());
  m_boxes.Take();
  // Calls the handler directly to reach the log line. The capture also spans the reply posted
  // above, so the count of one shows that only this call writes it.
  HttpResult notAnObject("[1]");
  notAnObject.Value = target;
  m_window->OnMoreKlineComplete(&notAnObject, ReplyDocument(notAnObject.Body));
  EXPECT_EQ(log.CountErrors(WideToAnsi(L"接收到返回的k线数据不是json形式:")), 1);
  ScrollBack();
  EXPECT_TRUE(m_requests.Take().empty());
}

TEST_F(ChartHistoryTest, AWindowOfACustomPeriodScrollsBackWithItsOwnCount) {
  CurrentPeriodCount = 5;
  m_kl->SetContract(m_plain, 9);
  const PostedRequest first = TakeOne();
  EXPECT_EQ(first.requestId, KlineData);  // five minutes, the ordinary way
  PostHistoryReply(KlineData, kTwoBars, Entity(first).Tag);
  // The first page used the global count; scrolling back uses the window's own. Although five is
  // an ordinary count, the older bars are asked for the custom way, with type 5 and flag 1.
  m_kl->SetCustomCount(5);
  ScrollBack();
  const PostedRequest request = TakeOne();
  ASSERT_EQ(request.requestId, KlineCustomMore);
  EXPECT_EQ(std::wstring(Entity(request).GetParam2()), L"5");
  EXPECT_EQ(std::wstring(Entity(request).GetParam5()), L"1");
}

TEST_F(ChartHistoryTest, TheTimeSharingWindowAsksWithItsIdAsTextAndTakesThePoints) {
  m_fs->SetContract(m_plain);
  // Drops anything SetContract posted, so the one request counted comes from the event.
  m_requests.Take();
  EventFsWndGetData ask(m_fs);
  m_fs->FireEvent(ask);
  const PostedRequest request = TakeOne();
  ASSERT_EQ(request.requestId, KlineTime);
  EXPECT_EQ(std::wstring(Entity(request).GetParam1()), Key());
  const int target = ChartWindowIdOf(m_fs);
  // The time-sharing request names its window as text in the second parameter, where the K-line
  // requests use Tag.
  EXPECT_EQ(std::wstring(Entity(request).GetParam2()), std::to_wstring(target));

  PostHistoryReply(KlineTime,
                   R"({"code":0,"msg":"","data":[{"date":"2026-12-16","time":"09:00:00","close":"10","volume":"1"},)"
                   R"({"date":"2026-12-16","time":"09:01:00","close":"11","volume":"2"}]})",
                   target);
  ASSERT_EQ(m_fs->GetPoints().size(), 2u);
  // Points are ordered by time, so the last one is 09:01 with price 11.
  EXPECT_EQ(m_fs->GetPoints().rbegin()->price, 11);
}

TEST_F(ChartHistoryTest, TheKlineDataListGetsItsFirstPage) {
  m_kl->SetContract(m_plain, 1);  // the view shows a contract
  ActiveQuoteView->FindChildByName2<SOUI::SMCListView>(L"mclv_quotation")->SetSel(0, TRUE);
  // The chart is shown first and its requests are discarded, so the single request after the next
  // switch belongs to the list.
  ActiveQuoteView->ShowView(SOUI::SQuoteView::kModeKline);
  m_requests.Take();
  ActiveQuoteView->ShowView(SOUI::SQuoteView::kModeKlineList);
  auto *list = ActiveQuoteView->FindChildByName2<SOUI::SMCListView>(L"mclv_kllist");
  ASSERT_NE(list, nullptr);
  const PostedRequest request = TakeOne();
  ASSERT_EQ(request.requestId, KlineData);
  // The list is registered under an id of its own, which is how its reply avoids the chart of the
  // same view.
  EXPECT_EQ(Entity(request).Tag, ChartWindowIdOf(list));
  PostHistoryReply(KlineData, kTwoBars, Entity(request).Tag);
  EXPECT_EQ(list->GetMcAdapter()->getCount(), 2);
  EXPECT_EQ(BarCount(), 0u);  // not the chart's
}

TEST_F(ChartHistoryTest, RepliesForAWindowSinceDestroyedAreDropped) {
  // These windows are never put into the main window, so Release destroys them. Their ids are read
  // beforehand because the pointers are dead afterwards.
  auto *kl = new SOUI::SKlViewWnd();
  auto *fs = new SOUI::SFSViewWnd();
  const int klId = ChartWindowIdOf(kl);
  const int fsId = ChartWindowIdOf(fs);
  ASSERT_NE(klId, 0);
  ASSERT_NE(fsId, 0);
  kl->Release();
  fs->Release();
  EXPECT_EQ(FindChartWindow(klId), nullptr);
  PostHistoryReply(KlineData, kTwoBars, klId);
  PostHistoryReply(KlineDataMore, kTwoBars, klId);
  PostHistoryReply(KlineTime, kTwoBars, fsId);
  EXPECT_TRUE(m_boxes.Take().empty());
  // Ids are never given twice.
  auto *next = new SOUI::SKlViewWnd();
  // The new id must be above the last one given out, even though both earlier windows are gone.
  // Reusing an id would let a late reply land in the wrong window.
  EXPECT_GT(ChartWindowIdOf(next), fsId);
  next->Release();
}

}  // namespace

// The refresh command on a chart page asks again for the shown chart's data,
// naming that window by its registry id; a reply that comes back after the
// window is gone finds nothing.
TEST_F(ChartHistoryTest, TheRefreshAsksForTheShownChartByItsRegistryId) {
  ActiveQuoteView->FindChildByName2<SOUI::SMCListView>(L"mclv_quotation")->SetSel(0, TRUE);
  SOUI::SWindow *refresh = Find(L"btn_refresh");
  ASSERT_NE(refresh, nullptr);

  ActiveQuoteView->ShowView(SOUI::SQuoteView::kModeTimeShare);
  // Switching the view may itself post requests; they are dropped so that only the refresh is
  // counted.
  m_requests.Take();
  refresh->FireCommand();
  const PostedRequest points = TakeOne();
  ASSERT_EQ(points.requestId, KlineTime);
  const int fsId = ChartWindowIdOf(m_fs);
  ASSERT_NE(fsId, 0);
  EXPECT_EQ(std::wstring(Entity(points).GetParam2()), std::to_wstring(fsId));
  PostHistoryReply(KlineTime,
                   R"({"code":0,"msg":"","data":[{"date":"2026-12-16","time":"09:00:00","close":"10","volume":"1"}]})",
                   fsId);
  EXPECT_EQ(m_fs->GetPoints().size(), 1u);

  ActiveQuoteView->ShowView(SOUI::SQuoteView::kModeKline);
  m_requests.Take();
  refresh->FireCommand();
  const PostedRequest bars = TakeOne();
  ASSERT_EQ(bars.requestId, KlineData);
  const int klId = ChartWindowIdOf(m_kl);
  ASSERT_NE(klId, 0);
  EXPECT_EQ(Entity(bars).Tag, klId);
  EXPECT_EQ(std::wstring(Entity(bars).GetParam2()), std::to_wstring(m_kl->GetPeriod()));
  // Both charts ask for the same contract, so switching the view does not change the key.
  EXPECT_EQ(std::wstring(Entity(bars).GetParam1()), std::wstring(Entity(points).GetParam1()));
  EXPECT_FALSE(refresh->IsDisabled());  // only the exchange's contracts disable it

  // The K-line window goes before its reply arrives.
  m_kl->GetParent()->DestroyChild(m_kl);
  // The window is destroyed, so the pointer must not be used again; klId was saved before that.
  m_kl = nullptr;
  EXPECT_EQ(FindChartWindow(klId), nullptr);
  PostHistoryReply(KlineData, kTwoBars, klId);
  EXPECT_TRUE(m_boxes.Take().empty());
  // Only the destroyed window has left the registry.
  EXPECT_EQ(FindChartWindow(fsId), m_fs);
}

// With the screen split, the refresh asks for the chart the active view
// shows, whatever the other view shows, and names the active view's window.
TEST_F(ChartHistoryTest, TheRefreshAsksForTheActiveViewsChartWhenTheScreenIsSplit) {
  // Kept because ActiveQuoteView points to another view once the new pane is filled.
  SOUI::SQuoteView *first = ActiveQuoteView;
  first->SplitPane(true);
  SOUI::SMessageLoop::PumpMessages();
  auto *split = SOUI::sobj_cast<SOUI::SSplitWnd>(first->GetParent()->GetParent());
  ASSERT_NE(split, nullptr);
  auto *placeholder = split->GetPane(1)->FindChildByName2<CNewSplitWind>(L"new_split_wind");
  ASSERT_NE(placeholder, nullptr);
  // The hook answers the menu with this item in place of a user. It has to be set before the menu
  // is fired and is removed right after, so later menus are not answered by it.
  SOUI::SMenuEx::SetTrackHook([](SOUI::SMenuEx *) { return 1001; });  // "报价画面"
  placeholder->FireCtxMenu(placeholder->GetWindowRect().CenterPoint());
  SOUI::SMenuEx::SetTrackHook(nullptr);
  SOUI::SQuoteView *second = ActiveQuoteView;
  ASSERT_NE(second, first);
  ASSERT_NE(second, nullptr);
  SOUI::SWindow *refresh = Find(L"btn_refresh");

  // Two views times two chart kinds. The views always show different kinds, so a refresh that
  // looked at the wrong view would give the wrong request id.
  struct Case {
    SOUI::SQuoteView *active;
    uint32_t activeShows;  // the other view shows the other chart
  } cases[] = {
      {second, SOUI::SQuoteView::kModeKline},
      {second, SOUI::SQuoteView::kModeTimeShare},
      {first, SOUI::SQuoteView::kModeKline},
      {first, SOUI::SQuoteView::kModeTimeShare},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << (c.active == first ? "first" : "second") << " active, mode " << c.activeShows);
    SOUI::SQuoteView *other = c.active == first ? second : first;
    const uint32_t otherShows =
        c.activeShows == SOUI::SQuoteView::kModeKline ? SOUI::SQuoteView::kModeTimeShare : SOUI::SQuoteView::kModeKline;
    for (SOUI::SQuoteView *view : {first, second})
      view->FindChildByName2<SOUI::SMCListView>(L"mclv_quotation")->SetSel(0, TRUE);
    c.active->ShowView(c.activeShows);
    other->ShowView(otherShows);
    // Set after both views have been switched, so the case's view is the active one when refresh
    // fires.
    ActiveQuoteView = c.active;
    m_requests.Take();

    refresh->FireCommand();
    // Taking exactly one request also proves that the other view's chart was not asked for.
    const PostedRequest request = TakeOne();
    if (c.activeShows == SOUI::SQuoteView::kModeKline) {
      auto *chart = c.active->FindChildByName2<SOUI::SKlViewWnd>(L"spr_klview");
      EXPECT_EQ(request.requestId, KlineData);
      EXPECT_EQ(Entity(request).Tag, ChartWindowIdOf(chart));
      EXPECT_EQ(std::wstring(Entity(request).GetParam2()), std::to_wstring(chart->GetPeriod()));
    } else {
      EXPECT_EQ(request.requestId, KlineTime);
      EXPECT_EQ(std::wstring(Entity(request).GetParam2()),
                std::to_wstring(ChartWindowIdOf(c.active->FindChildByName(L"spr_fsview"))));
    }
    EXPECT_EQ(Entity(request).GetParam1(), ContractKey(m_contract->m_info));  // the board row: the main contract
  }
}
