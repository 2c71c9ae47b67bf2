// The stop-profit/stop-loss pop-up driven through the positions page, off
// screen, against the trading back-end peer: resting on a row's stop
// markers queries that position's rules through the REST service and shows
// the enabled ones beside the pointer for two seconds; leaving, Hide and
// failed or empty replies keep it hidden, and only the latest query's
// reply is shown.
#include "Utils/HttpRequestId.h"
#include "Utils/HttpResult.h"
#include "Utils/HttpService.h"
#include "Utils/UserInfo.h"
#include "Window/Adapter/HoldsMcAdapter.h"
#include "Window/PLTipsDlg.h"
#include "dialog_fixture.h"
#include "support/http_peer_test.h"
#include "support/timer_clock.h"

#include <nlohmann/json.hpp>
#include <soui/SMessageLoop.h>
#include <soui/SScreen.h>
#include <soui/controls/SListView.h>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

using namespace SOUI;

namespace {

constexpr char kAppId[] = "NorvikPLTipsApp";
constexpr char kQueryPath[] = "/v1/order/query/stopWinLoss";

CPositionRecord Position(const wchar_t *commodity, int side) {
  CPositionRecord p;
  p.PositionNo = commodity;
  p.Key.ExchangeNo = L"SHFE";
  p.Key.CommodityType = 'F';
  p.Key.CommodityNo = commodity;
  p.Key.ContractNo = L"2101";
  p.Key.MatchSide = side;
  p.Key.CommodityTickSize = 0.5;
  p.Key.ContractCode = SStringW(commodity) + L"2101";
  p.TradeCurrency = L"CNY";
  p.PositionQty = 5;
  return p;
}

// Counts the replies of requests that need no network: posted after a
// query, the marker's reply comes after the query's, so once it is here
// the pop-up has handled its reply.
class ReplyMarker : public SHostWnd {
 public:
  ReplyMarker() : SHostWnd(nullptr) {}
  BOOL ProcessWindowMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT &lResult,
                            DWORD dwMsgMapID) override {
    if (uMsg != UM_HTTP_RESPONSE) return SHostWnd::ProcessWindowMessage(hWnd, uMsg, wParam, lParam, lResult, dwMsgMapID);
    delete reinterpret_cast<HttpResult *>(lParam);
    ++replies;
    return TRUE;
  }
  int replies = 0;
};

class PLTipsTest : public DialogTest {
 protected:
  static void SetUpTestSuite() { ASSERT_EQ(StartHttpService(), 1); }
  static void TearDownTestSuite() { StopHttpService(); }

  void SetUp() override {
    DialogTest::SetUp();
    HttpPeerTest::UseServices({"", m_trade.BaseUrl(), "", ""}, kAppId);
    CUserInfo::GetInstance()->SetToken(L"token-7");
    m_host = std::make_unique<RecordingHost>(nullptr);
    ASSERT_NE(m_host->Create(nullptr, 0, 0, 904, 128), nullptr);
    m_host->ShowWindow(SW_SHOW);
    ASSERT_TRUE(m_host->CreateChildren(L"<include src='LAYOUT:LAYOUT_OPERATION_HOLD'/>"));
    m_host->UpdateChildrenPosition();
    drive = KitDriver(m_host.get());
    m_list = drive.Find<SMCListView>(L"mclv_hold");
    ASSERT_NE(m_list, nullptr);
    m_adapter = new CHoldsMcAdapter();
    m_list->SetAdapter(m_adapter);
    PositionList = {Position(L"cu", 'B'), Position(L"al", 'S')};
    m_adapter->Rebuild();
    m_adapter->notifyDataSetChanged();
    m_host->UpdateWindow();
    ASSERT_NE(m_marker.Create(nullptr, 0, 0, 10, 10), nullptr);

    // As the main window does at its start.
    ASSERT_NE(tips->Create(m_host->GetHwnd(), 0, 0, 0, 0), nullptr);
    tips->SendMessage(WM_INITDIALOG, reinterpret_cast<WPARAM>(tips->GetHwnd()), 0);
  }
  void TearDown() override {
    tips->DestroyWindow();
    m_marker.DestroyWindow();
    m_adapter->Release();
    m_host.reset();
    PositionList.clear();
    SetWebAddressSource(nullptr);
    SetTradeUrlSource(nullptr);
    DialogTest::TearDown();
  }

  // Every reply to what was posted so far has been handled.
  void Settle() {
    const int expected = m_marker.replies + 1;
    PostHttpRequest(-1, m_marker.GetHwnd(), nullptr);
    ASSERT_TRUE(SMessageLoop::PumpUntil([&] { return m_marker.replies == expected; }, 10000));
  }
  void Wait(ULONGLONG ms) {
    clock.Advance(ms);
    SMessageLoop::PumpMessages();
  }
  // Rests the pointer on row i's stop markers until the pop-up is asked.
  void RestOnMarkers(int i) {
    SItemPanel *panel = m_list->GetItemPanel(i);
    ASSERT_NE(panel, nullptr);
    const CRect row = m_list->GetItemRect(i);
    const CPoint inRow = panel->FindChildByName(L"wd_pl")->GetWindowRect().CenterPoint();
    drive.MoveTo(row.left + inRow.x, row.top + inRow.y);
    Wait(500);
  }
  // The rules the trading peer holds: answers every query with `body`.
  void Answer(const std::string &body, int status = 200) { m_trade.Script(kQueryPath, {status, body}); }
  SMCListView *TipsList() { return tips->FindChildByName2<SMCListView>(L"mclv_pal"); }
  std::vector<std::wstring> Row(int i) {
    SItemPanel *panel = TipsList()->GetItemPanel(i);
    if (panel == nullptr) return {};
    std::vector<std::wstring> cells;
    for (const wchar_t *name : {L"txt_qty", L"txt_profit", L"txt_loss", L"txt_period", L"txt_status"})
      cells.push_back(panel->FindChildByName(name)->GetWindowText().c_str());
    return cells;
  }
  std::vector<nlohmann::json> Queries() const {
    std::vector<nlohmann::json> bodies;
    for (const peers::RecordedRequest &r : m_trade.Requests()) {
      if (r.path != kQueryPath) continue;
      EXPECT_TRUE(r.envelope.ok);
      EXPECT_EQ(r.Header("Authorization"), "token-7");
      bodies.push_back(nlohmann::json::parse(r.envelope.body, nullptr, false));
    }
    return bodies;
  }

  CPLTipsDlg *tips = CPLTipsDlg::GetInstance();
  FakeTimerClock clock;
  peers::HttpPeer m_trade{HttpPeerTest::EnvelopeOptions(kAppId)};
  ReplyMarker m_marker;
  std::unique_ptr<RecordingHost> m_host;
  KitDriver drive{nullptr};
  SMCListView *m_list = nullptr;
  CHoldsMcAdapter *m_adapter = nullptr;
};

const char kThreeRules[] = R"({"code":0,"msg":"ok","data":[
  {"Id":1,"RealQty":2,"StopWin":3600,"StopLoss":3400,"FloatLoss":0,"CloseType":84,"State":1},
  {"Id":2,"RealQty":1,"StopWin":3700,"StopLoss":3300,"FloatLoss":0,"CloseType":65,"State":0},
  {"Id":3,"RealQty":3,"StopWin":3650.5,"StopLoss":0,"FloatLoss":20,"CloseType":65,"State":1}]})";

TEST_F(PLTipsTest, RestingOnMarkersShowsThePositionsEnabledRulesForTwoSeconds) {
  Answer(kThreeRules);
  RestOnMarkers(0);
  Settle();
  ASSERT_TRUE(tips->IsWindowVisible());
  const std::vector<nlohmann::json> queries = Queries();
  ASSERT_EQ(queries.size(), 1u);
  EXPECT_EQ(queries[0],
            (nlohmann::json{{"ExchangeNo", "SHFE"}, {"CommodityType", 'F'}, {"CommodityNo", "cu"},
                            {"ContractNo", "2101"}, {"MatchSide", 'B'}}));
  ASSERT_EQ(TipsList()->GetAdapter()->getCount(), 2);
  tips->UpdateWindow();
  EXPECT_EQ(Row(0), (std::vector<std::wstring>{L"2", L"3600.0", L"3400.0", L"当日有效", L"启用"}));
  EXPECT_EQ(Row(1), (std::vector<std::wstring>{L"3", L"3650.5", L"点差价20.0", L"永久有效", L"启用"}));

  // The pointer stays on the markers; the pop-up goes after two seconds.
  Wait(CPLTipsDlg::kShowMs - 1);
  EXPECT_TRUE(tips->IsWindowVisible());
  Wait(1);
  EXPECT_FALSE(tips->IsWindowVisible());
}

TEST_F(PLTipsTest, AMoveAcrossTheMarkersAsksNothing) {
  Answer(kThreeRules);
  SItemPanel *panel = m_list->GetItemPanel(1);
  ASSERT_NE(panel, nullptr);
  const CRect row = m_list->GetItemRect(1);
  const CPoint markers = panel->FindChildByName(L"wd_pl")->GetWindowRect().CenterPoint();
  drive.MoveTo(row.left + markers.x, row.top + markers.y);
  Wait(200);
  drive.MoveTo(row.left + markers.x + 300, row.top + markers.y);
  Wait(1000);
  Settle();
  EXPECT_TRUE(Queries().empty());
  EXPECT_FALSE(tips->IsWindowVisible());
}

TEST_F(PLTipsTest, ThePopUpStaysOnTheScreenBelowThePointer) {
  Answer(kThreeRules);
  ASSERT_EQ(GetSystemMetrics(SM_CXSCREEN), 1920);
  ASSERT_EQ(tips->GetWindowRect().Width(), 430);
  const struct {
    POINT cursor;
    POINT placed;
  } cases[] = {{{1600, 500}, {1490, 510}}, {{1490, 500}, {1490, 510}}, {{100, 40}, {100, 50}}};
  for (const auto &c : cases) {
    SetCursorPos(c.cursor.x, c.cursor.y);
    tips->ShowForPosition(L"SHFE", 'F', L"cu", L"2101", 'B', 0.5);
    const CRect rc = tips->GetWindowRect();
    EXPECT_EQ(rc.left, c.placed.x) << c.cursor.x;
    EXPECT_EQ(rc.top, c.placed.y) << c.cursor.x;
    EXPECT_EQ(rc.Width(), 430);
  }
  Settle();
}

TEST_F(PLTipsTest, RepliesWithoutAnEnabledRuleShowNothing) {
  const struct {
    int status;
    const char *body;
  } cases[] = {
      {200, R"({"code":0,"data":[{"RealQty":2,"StopWin":3600,"State":0}]})"},
      {200, R"({"code":0,"data":[]})"},
      {200, R"({"code":0})"},
      {200, R"({"code":0,"data":null})"},
      {200, R"({"code":0,"data":{"RealQty":2,"State":1}})"},  // not an array
      {200, R"({"code":1,"msg":"失败","data":[{"RealQty":2,"State":1}]})"},
      {200, R"({"msg":"ok","data":[{"RealQty":2,"State":1}]})"},
      {200, R"({"code":null,"data":[{"RealQty":2,"State":1}]})"},
      {200, "not json"},
      {500, ""},
  };
  for (const auto &c : cases) {
    Answer(c.body, c.status);
    RestOnMarkers(0);
    Settle();
    EXPECT_FALSE(tips->IsWindowVisible()) << c.body;
    EXPECT_EQ(TipsList()->GetAdapter()->getCount(), 0) << c.body;
    drive.MoveTo(1, 1);
  }
}

TEST_F(PLTipsTest, LeavingAndHideHideThePopUp) {
  Answer(kThreeRules);
  RestOnMarkers(0);
  Settle();
  ASSERT_TRUE(tips->IsWindowVisible());
  tips->SendMessage(WM_MOUSELEAVE);
  EXPECT_FALSE(tips->IsWindowVisible());

  drive.MoveTo(1, 1);
  RestOnMarkers(1);
  Settle();
  ASSERT_TRUE(tips->IsWindowVisible());
  // Leaving the markers: the positions list hides the pop-up.
  drive.MoveTo(1, 1);
  EXPECT_FALSE(tips->IsWindowVisible());

  // Hidden before the reply came: it stays hidden.
  RestOnMarkers(0);
  tips->Hide();
  Settle();
  EXPECT_FALSE(tips->IsWindowVisible());
}

TEST_F(PLTipsTest, OnlyTheLatestPositionsRulesAreShown) {
  // Copper has an enabled rule; aluminium two, enabled while `alEnabled`.
  std::atomic<int> alEnabled{1};
  m_trade.Respond(kQueryPath, [&alEnabled](const peers::RecordedRequest &request) {
    const nlohmann::json body = nlohmann::json::parse(request.envelope.body, nullptr, false);
    peers::PeerReply reply;
    reply.body = body.value("CommodityNo", "") == "cu"
                     ? nlohmann::json{{"code", 0}, {"data", {{{"RealQty", 1}, {"State", 1}}}}}.dump()
                     : nlohmann::json{{"code", 0},
                                      {"data", {{{"RealQty", 7}, {"State", alEnabled.load()}},
                                                {{"RealQty", 8}, {"State", alEnabled.load()}}}}}
                           .dump();
    return reply;
  });
  tips->ShowForPosition(L"SHFE", 'F', L"cu", L"2101", 'B', 0.5);
  tips->ShowForPosition(L"SHFE", 'F', L"al", L"2101", 'S', 0.5);
  Settle();
  ASSERT_TRUE(tips->IsWindowVisible());
  ASSERT_EQ(TipsList()->GetAdapter()->getCount(), 2);
  tips->UpdateWindow();
  EXPECT_EQ(Row(0)[0], L"7");
  EXPECT_EQ(Row(1)[0], L"8");

  // The pointer went on to a position without enabled rules: copper's
  // answer must not show beside it.
  tips->Hide();
  alEnabled = 0;
  tips->ShowForPosition(L"SHFE", 'F', L"cu", L"2101", 'B', 0.5);
  tips->ShowForPosition(L"SHFE", 'F', L"al", L"2101", 'S', 0.5);
  Settle();
  EXPECT_FALSE(tips->IsWindowVisible());
  EXPECT_EQ(TipsList()->GetAdapter()->getCount(), 0);
}

// A query the service drops unanswered (posted while it was down) does not
// keep later replies from showing.
TEST_F(PLTipsTest, AQueryThatNeverGetsItsReplyDoesNotSilenceThePopUp) {
  Answer(kThreeRules);
  StopHttpService();
  tips->ShowForPosition(L"SHFE", 'F', L"al", L"2101", 'S', 0.5);
  ASSERT_EQ(StartHttpService(), 1);
  tips->ShowForPosition(L"SHFE", 'F', L"cu", L"2101", 'B', 0.5);
  Settle();
  EXPECT_TRUE(tips->IsWindowVisible());
  EXPECT_EQ(TipsList()->GetAdapter()->getCount(), 2);
}

TEST_F(PLTipsTest, AReplyStillQueuedWhenThePopUpCloses) {
  // Run under LeakSanitizer: the queued reply is freed with the window.
  Answer(kThreeRules);
  tips->ShowForPosition(L"SHFE", 'F', L"cu", L"2101", 'B', 0.5);
  MSG msg;
  ASSERT_TRUE(SMessageLoop::PumpUntil(
      [&] { return PeekMessageW(&msg, tips->GetHwnd(), UM_HTTP_RESPONSE, UM_HTTP_RESPONSE, PM_NOREMOVE) != FALSE; },
      10000));
  tips->DestroyWindow();
  // Made again, it works as before.
  ASSERT_NE(tips->Create(m_host->GetHwnd(), 0, 0, 0, 0), nullptr);
  tips->SendMessage(WM_INITDIALOG, reinterpret_cast<WPARAM>(tips->GetHwnd()), 0);
  tips->ShowForPosition(L"SHFE", 'F', L"cu", L"2101", 'B', 0.5);
  Settle();
  EXPECT_TRUE(tips->IsWindowVisible());
}

}  // namespace
