// The stop-profit/stop-loss dialog off screen against the trading back-end
// peer: it is initialised once, queries its position's rules and lists
// them with a blank row for what no rule covers, checks and sends the rows
// it saves, deletes rules, offers its context menu, logs every request and
// outcome, shows failures on its message layer for three seconds, and ends
// only by its close buttons.
#include "Common/MarketModel.h"
#include "Utils/Configuration.h"
#include "Utils/Encoding.h"
#include "Utils/HttpRequestId.h"
#include "Utils/HttpService.h"
#include "Utils/UserInfo.h"
#include "Window/Adapter/ProAndLossMcAdapter.h"
#include "Window/SetProfitAndLossDlg.h"
#include "dialog_fixture.h"
#include "http/LogCapture.h"
#include "support/http_peer_test.h"
#include "support/market_contract.h"
#include "support/timer_clock.h"

#include <soui/SMessageLoop.h>
#include <soui/controls/SIconWnd.h>
#include <soui/controls/SItemPanel.h>
#include <soui/controls/SListView.h>
#include <soui/controls/SMenuEx.h>
#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

using namespace SOUI;

namespace {

constexpr char kAppId[] = "NorvikPLDialogApp";
constexpr char kQueryPath[] = "/v1/order/query/stopWinLoss";
constexpr char kSetPath[] = "/v1/order/set/stopWinLoss";
constexpr char kChangePath[] = "/v1/order/mod/stopWinLoss";
constexpr char kDeletePath[] = "/v1/order/del/stopWinLoss";
// Above 2^32, and sharing its low 32 bits with kLowTwin.
constexpr int64_t kBigId = (int64_t{1} << 32) + 7;
constexpr int64_t kLowTwin = 7;

// Counts the dialog's WM_INITDIALOG.
class CountingDlg : public CSetProfitAndLossDlg {
 public:
  BOOL ProcessWindowMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT &lResult,
                            DWORD dwMsgMapID) override {
    if (uMsg == WM_INITDIALOG) ++inits;
    return CSetProfitAndLossDlg::ProcessWindowMessage(hWnd, uMsg, wParam, lParam, lResult, dwMsgMapID);
  }
  int inits = 0;
};

CPLPositionInfo Position(int side, int quantity) {
  CPLPositionInfo p;
  p.LatestPrice = 100;
  p.TickSize = 0.5;
  p.ContractName = L"沪铜2101";
  p.ContractCode = L"cu2101";
  p.Side = side;
  p.Quantity = quantity;
  p.Closable = quantity;
  p.ExchangeNo = L"SHFE";
  p.CommodityType = 'F';
  p.CommodityNo = L"cu";
  p.ContractNo = L"2101";
  return p;
}

// Notes, for each reply it handles, the request id, the rows and the
// message shown before it, and whether the save and delete buttons are
// enabled after it: what a reply found, however quickly it came.
class RecordingDlg : public CSetProfitAndLossDlg {
 public:
  struct Reply {
    int id;
    int rowsBefore;
    std::wstring messageBefore;  // empty: none shown
    bool saveEnabled, deleteEnabled;
  };
  BOOL ProcessWindowMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT &lResult,
                            DWORD dwMsgMapID) override {
    if (uMsg != UM_HTTP_RESPONSE)
      return CSetProfitAndLossDlg::ProcessWindowMessage(hWnd, uMsg, wParam, lParam, lResult, dwMsgMapID);
    Reply reply{static_cast<int>(wParam), RowCount(), Message(), false, false};
    const BOOL handled = CSetProfitAndLossDlg::ProcessWindowMessage(hWnd, uMsg, wParam, lParam, lResult, dwMsgMapID);
    reply.saveEnabled = Enabled(L"btn_ok");
    reply.deleteEnabled = Enabled(L"btn_delete");
    replies.push_back(reply);
    return handled;
  }
  bool Enabled(const wchar_t *name) {
    SOUI::SWindow *w = FindChildByName(name);
    return w != nullptr && !w->IsDisabled(TRUE);
  }
  int RowCount() {
    auto *list = FindChildByName2<SOUI::SMCListView>(L"mclv_pal");
    return list != nullptr && list->GetAdapter() != nullptr ? list->GetAdapter()->getCount() : 0;
  }
  std::wstring Message() {
    SOUI::SWindow *error = FindChildByName(L"txt_error");
    return error != nullptr && error->GetParent()->IsVisible(TRUE) ? error->GetWindowText().c_str() : L"";
  }
  std::vector<int> ReplyIds() const {
    std::vector<int> ids;
    for (const Reply &r : replies) ids.push_back(r.id);
    return ids;
  }
  std::vector<Reply> replies;
};

// Stop rules as the trading back-end keeps them, for a save followed by its
// re-query: a change's "State" is read inverted (0 switches a rule on).
class RuleStore {
 public:
  explicit RuleStore(peers::HttpPeer &peer) {
    peer.Respond(kQueryPath, [this](const peers::RecordedRequest &) {
      std::lock_guard<std::mutex> lock(m_mutex);
      return peers::PeerReply{200, nlohmann::json{{"code", 0}, {"msg", "ok"}, {"data", m_rules}}.dump()};
    });
    peer.Respond(kChangePath, [this](const peers::RecordedRequest &request) {
      const nlohmann::json body = nlohmann::json::parse(request.envelope.body);
      std::lock_guard<std::mutex> lock(m_mutex);
      for (nlohmann::json &rule : m_rules) {
        if (rule["Id"] != body["RecordId"]) continue;
        for (const char *key : {"StopWin", "StopLoss", "FloatLoss", "CloseType"}) rule[key] = body[key];
        rule["RealQty"] = body["OrderQty"];
        rule["State"] = body["State"] == 0 ? 1 : 0;
        return peers::PeerReply{200, R"({"code":0,"msg":"ok"})"};
      }
      return peers::PeerReply{200, R"({"code":4,"msg":"止盈止损记录不存在"})"};
    });
  }
  void Add(nlohmann::json rule) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_rules.push_back(std::move(rule));
  }

 private:
  std::mutex m_mutex;
  nlohmann::json m_rules = nlohmann::json::array();
};

// The position's key and side, as every rule request carries them.
nlohmann::json KeyOf(int side) {
  return {{"ExchangeNo", "SHFE"},
          {"CommodityType", 'F'},
          {"CommodityNo", "cu"},
          {"ContractNo", "2101"},
          {"MatchSide", side}};
}
// `key` with `more` added.
nlohmann::json With(nlohmann::json key, const nlohmann::json &more) {
  key.update(more);
  return key;
}

struct RowView {
  int64_t id;
  int quantity, closeType, state;
  bool operator==(const RowView &o) const {
    return id == o.id && quantity == o.quantity && closeType == o.closeType && state == o.state;
  }
};
std::ostream &operator<<(std::ostream &os, const RowView &r) {
  return os << "{" << r.id << ", " << r.quantity << ", " << r.closeType << ", " << r.state << "}";
}

class PLDialogTest : public DialogTest {
 protected:
  static void SetUpTestSuite() { ASSERT_EQ(StartHttpService(), 1); }
  static void TearDownTestSuite() { StopHttpService(); }

  void SetUp() override {
    DialogTest::SetUp();
    HttpPeerTest::UseServices({"", m_trade.BaseUrl(), "", ""}, kAppId);
    CUserInfo::GetInstance()->SetToken(L"token-9");
    CUserInfo::GetInstance()->SetAccount(L"acc01");
    AddMarketContract(L"SHFE", 'F', L"cu", L"2101", 0.5).m_snapshot.set_qlastprice(100);
  }
  void TearDown() override {
    SMenuEx::SetTrackHook(nullptr);
    MarketTree.clear();
    SetWebAddressSource(nullptr);
    SetTradeUrlSource(nullptr);
    DialogTest::TearDown();
  }

  static bool Enabled(SHostWnd &dlg, const wchar_t *name) {
    SWindow *w = dlg.FindChildByName(name);
    return w != nullptr && !w->IsDisabled(TRUE);
  }
  static std::wstring TextOf(SHostWnd &dlg, const wchar_t *name) {
    SWindow *w = dlg.FindChildByName(name);
    return w != nullptr ? w->GetWindowText().c_str() : L"";
  }
  static bool MessageShown(SHostWnd &dlg) {
    SWindow *error = dlg.FindChildByName(L"txt_error");
    return error != nullptr && error->GetParent()->IsVisible(TRUE);
  }
  // Waits for the query's reply: it enables the save button.
  static void AwaitQueryReply(SHostWnd &dlg) {
    ASSERT_TRUE(SMessageLoop::PumpUntil([&] { return Enabled(dlg, L"btn_ok"); }, 10000));
  }
  static std::vector<RowView> Rows(SHostWnd &dlg) {
    auto *list = dlg.FindChildByName2<SMCListView>(L"mclv_pal");
    auto *adapter = list != nullptr ? dynamic_cast<CProAndLossMcAdapter *>(list->GetAdapter()) : nullptr;
    std::vector<RowView> rows;
    if (adapter == nullptr) return rows;
    for (int i = 0; i < adapter->getCount(); ++i) {
      const CPLRow *row = adapter->GetRow(i);
      rows.push_back({row->Id, row->RealQty, row->CloseType, row->State});
    }
    return rows;
  }
  static CProAndLossMcAdapter *AdapterOf(SHostWnd &dlg) {
    auto *list = dlg.FindChildByName2<SMCListView>(L"mclv_pal");
    return list != nullptr ? dynamic_cast<CProAndLossMcAdapter *>(list->GetAdapter()) : nullptr;
  }
  // Replaces the listed rows with `rows` as if the user had edited them.
  static void SetRows(SHostWnd &dlg, const std::vector<CPLRow> &rows) {
    CProAndLossMcAdapter *adapter = AdapterOf(dlg);
    ASSERT_NE(adapter, nullptr);
    adapter->Clear();
    for (const CPLRow &row : rows) adapter->AddRow(row);
    adapter->notifyDataSetChanged();
  }
  // Opens the dialog on a position and waits for the query's reply.
  static void Open(RecordingDlg &dlg, int side, int quantity) {
    dlg.SetPosition(Position(side, quantity));
    AwaitQueryReply(dlg);
    dlg.ShowWindow(SW_SHOW);
    dlg.UpdateWindow();
  }
  static void Click(SHostWnd &dlg, const wchar_t *name) { KitDriver(&dlg).Click(name); }
  // A point of control `name` of list row `row`, at the fractions `fx`, `fy`
  // of its width and height, in host-client pixels.
  static CPoint RowPoint(SHostWnd &dlg, int row, const wchar_t *name, double fx, double fy) {
    SWindow *w = RowControl(dlg, row, name);
    const CRect rc = w != nullptr ? w->GetWindowRect() : CRect();
    EXPECT_FALSE(rc.IsRectEmpty()) << SStringW(name).c_str();
    const CRect item = dlg.FindChildByName2<SMCListView>(L"mclv_pal")->GetItemRect(row);
    return CPoint(item.left + rc.left + static_cast<int>(rc.Width() * fx),
                  item.top + rc.top + static_cast<int>(rc.Height() * fy));
  }
  // Control `name` of the window of list row `row`.
  static SWindow *RowControl(SHostWnd &dlg, int row, const wchar_t *name) {
    auto *list = dlg.FindChildByName2<SMCListView>(L"mclv_pal");
    SItemPanel *panel = list != nullptr ? list->GetItemPanel(row) : nullptr;
    SWindow *w = panel != nullptr ? panel->FindChildByName(name) : nullptr;
    EXPECT_NE(w, nullptr) << SStringW(name).c_str();
    return w;
  }
  // Waits until the dialog has handled `count` replies in all.
  static void AwaitReplies(RecordingDlg &dlg, size_t count) {
    ASSERT_TRUE(SMessageLoop::PumpUntil([&] { return dlg.replies.size() >= count; }, 10000))
        << dlg.replies.size() << " replies";
  }
  // The decrypted bodies of the requests sent to `path`.
  std::vector<nlohmann::json> Bodies(const std::string &path) const {
    std::vector<nlohmann::json> bodies;
    for (const peers::RecordedRequest &r : m_trade.Requests()) {
      if (r.path != path) continue;
      EXPECT_EQ(r.Header("Authorization"), "token-9") << path;
      bodies.push_back(nlohmann::json::parse(r.envelope.body, nullptr, false));
    }
    return bodies;
  }
  // Chooses `command` in every context menu and right-clicks row `row` of
  // the list (-1: below the last row).
  static void MenuOnRow(SHostWnd &dlg, int row, int command) {
    SMenuEx::SetTrackHook([command](SMenuEx *menu) {
      EXPECT_NE(menu->GetMenuItem(CSetProfitAndLossDlg::kMenuAdd), nullptr);
      EXPECT_NE(menu->GetMenuItem(CSetProfitAndLossDlg::kMenuDelete), nullptr);
      return command;
    });
    auto *list = dlg.FindChildByName2<SMCListView>(L"mclv_pal");
    ASSERT_NE(list, nullptr);
    const int last = AdapterOf(dlg)->getCount() - 1;
    CPoint at = row >= 0 ? list->GetItemRect(row).CenterPoint()
                         : CPoint(list->GetWindowRect().CenterPoint().x, list->GetWindowRect().bottom - 5);
    if (row < 0 && last >= 0) {
      ASSERT_GT(at.y, list->GetItemRect(last).bottom);
    }
    KitDriver(&dlg).RightClickAt(at.x, at.y);
  }
  static CPLRow Rule(int64_t id, int quantity, double stopWin, double stopLoss, double floatLoss, int state = 1) {
    CPLRow row;
    row.Id = id;
    row.RealQty = quantity;
    row.StopWin = stopWin;
    row.StopLoss = stopLoss;
    row.FloatLoss = floatLoss;
    row.CloseType = 'T';
    row.State = state;
    row.TickSize = 0.5;
    return row;
  }

  void Wait(ULONGLONG ms) {
    clock.Advance(ms);
    SMessageLoop::PumpMessages();
  }

  FakeTimerClock clock;
  peers::HttpPeer m_trade{HttpPeerTest::EnvelopeOptions(kAppId)};
};

TEST_F(PLDialogTest, InitialisedOnceAndEndedOnlyByItsCloseButtons) {
  for (const wchar_t *button : {L"btn_cancel", L"btn_close"}) {
    CountingDlg dlg;
    // The constructor sent WM_INITDIALOG before the counter existed: the
    // message layer's click is subscribed already.
    ASSERT_NE(dlg.GetHwnd(), nullptr);
    dlg.SetPosition(Position('B', 5));
    AwaitQueryReply(dlg);
    const INT_PTR result = RunModal(dlg, [&](KitDriver &drive, SHostDialog &shown) {
      drive.Click(L"btn_ok");
      EXPECT_TRUE(shown.IsWindowVisible());
      drive.Click(button);
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_FALSE(m_stillOpen);
    EXPECT_EQ(dlg.inits, 0) << "DoModal initialised the dialog again";
  }
}

TEST_F(PLDialogTest, TheQueryAsksForThePositionAndItsTitleNamesIt) {
  for (int side : {'B', 'S', 'X'}) {
    m_trade.ClearRequests();
    CSetProfitAndLossDlg dlg;
    dlg.SetPosition(Position(side, 5));
    EXPECT_EQ(TextOf(dlg, L"txt_title"), side == 'B' ? L"沪铜2101[cu2101] 买入" : L"沪铜2101[cu2101] 卖出");
    EXPECT_FALSE(Enabled(dlg, L"btn_ok"));
    EXPECT_FALSE(Enabled(dlg, L"btn_delete"));
    AwaitQueryReply(dlg);
    EXPECT_TRUE(Enabled(dlg, L"btn_delete"));
    const std::vector<peers::RecordedRequest> requests = m_trade.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].path, kQueryPath);
    EXPECT_EQ(requests[0].Header("Authorization"), "token-9");
    EXPECT_EQ(nlohmann::json::parse(requests[0].envelope.body, nullptr, false), KeyOf(side));
  }
}

TEST_F(PLDialogTest, StoredRulesBecomeRowsAndABlankRowCoversTheRest) {
  const struct {
    const char *reply;
    std::vector<RowView> rows;
  } cases[] = {
      {R"({"code":0,"data":[{"Id":11,"RealQty":2,"CloseType":65,"State":1},{"Id":12,"RealQty":3,"CloseType":84,"State":0}]})",
       {{11, 2, 'A', 1}, {12, 3, 'T', 0}}},
      {R"({"code":0,"data":[{"Id":11,"RealQty":2,"CloseType":65,"State":0}]})", {{11, 2, 'A', 0}, {0, 3, 'T', 1}}},
      {R"({"code":0})", {{0, 5, 'T', 1}}},
      {R"({"code":0,"data":{"Id":11,"RealQty":2}})", {{0, 5, 'T', 1}}},
      {R"({"code":0,"data":[1,"x",{"Id":11,"RealQty":6}]})", {{11, 6, 0, 0}}},
  };
  for (const auto &c : cases) {
    m_trade.Script(kQueryPath, {200, c.reply});
    CSetProfitAndLossDlg dlg;
    dlg.SetPosition(Position('B', 5));
    AwaitQueryReply(dlg);
    EXPECT_EQ(Rows(dlg), c.rows) << c.reply;
    EXPECT_FALSE(MessageShown(dlg)) << c.reply;
  }
}

TEST_F(PLDialogTest, AFailedQueryShowsWhyOnTheMessageLayer) {
  const struct {
    int status;
    const char *reply;
    const wchar_t *shown;
  } cases[] = {
      {200, "not json", L"请求超时，请检查网络是否正常"},
      // A failed call reaches the dialog as an object without "code".
      {500, "", L""},
      {200, R"({"code":3,"msg":"持仓不存在"})", L"持仓不存在"},
      {200, R"({"code":3,"msg":7})", L""},
      {200, R"({"msg":"无代码"})", L"无代码"},
  };
  for (const auto &c : cases) {
    m_trade.Script(kQueryPath, {c.status, c.reply});
    CSetProfitAndLossDlg dlg;
    dlg.SetPosition(Position('B', 5));
    AwaitQueryReply(dlg);
    EXPECT_TRUE(MessageShown(dlg)) << c.reply;
    EXPECT_EQ(TextOf(dlg, L"txt_error"), c.shown) << c.reply;
    EXPECT_TRUE(Rows(dlg).empty()) << c.reply;
  }
}

TEST_F(PLDialogTest, TheMessageLayerHidesAfterThreeSecondsOrOnAClick) {
  m_trade.Script(kQueryPath, {200, R"({"code":3,"msg":"忙"})"});
  CSetProfitAndLossDlg dlg;
  dlg.SetPosition(Position('B', 5));
  AwaitQueryReply(dlg);
  ASSERT_TRUE(MessageShown(dlg));
  Wait(CSetProfitAndLossDlg::kMessageShowMs - 1);
  EXPECT_TRUE(MessageShown(dlg));
  // A new text restarts the time.
  dlg.SetPosition(Position('B', 5));
  AwaitQueryReply(dlg);
  Wait(CSetProfitAndLossDlg::kMessageShowMs - 1);
  EXPECT_TRUE(MessageShown(dlg));
  Wait(1);
  EXPECT_FALSE(MessageShown(dlg));

  dlg.SetPosition(Position('B', 5));
  AwaitQueryReply(dlg);
  ASSERT_TRUE(MessageShown(dlg));
  dlg.ShowWindow(SW_SHOW);
  dlg.UpdateWindow();
  KitDriver(&dlg).Click(L"txt_error");
  EXPECT_FALSE(MessageShown(dlg));
}

TEST_F(PLDialogTest, AReplyStillQueuedWhenTheDialogClosesIsFreed) {
  // Run under LeakSanitizer.
  CSetProfitAndLossDlg dlg;
  dlg.SetPosition(Position('B', 5));
  MSG msg;
  ASSERT_TRUE(SMessageLoop::PumpUntil(
      [&] { return PeekMessageW(&msg, dlg.GetHwnd(), UM_HTTP_RESPONSE, UM_HTTP_RESPONSE, PM_NOREMOVE) != FALSE; },
      10000));
  dlg.DestroyWindow();
}

TEST_F(PLDialogTest, SavingChecksEachRowAgainstTheLastPrice) {
  enum Sent { kNothing, kSet, kChange };
  const struct {
    int side;
    double lastPrice;
    CPLRow row;
    const wchar_t *message;  // null: none shown
    Sent sent;
  } cases[] = {
      {'B', 100, Rule(0, 1, 99, 0, 0), L"止盈价必须大于最新价", kNothing},
      {'B', 100, Rule(0, 1, 100, 0, 0), nullptr, kSet},
      {'B', 100, Rule(0, 1, 0, 101, 0), L"止损价必须小于最新价", kNothing},
      {'B', 100, Rule(0, 1, 0, 101, 2), nullptr, kSet},  // a floating loss: the stop-loss price is not checked
      {'B', 100, Rule(0, 1, 0, 100, 0), nullptr, kSet},
      {'S', 100, Rule(0, 1, 101, 0, 0), L"止盈价必须小于最新价", kNothing},
      {'S', 100, Rule(0, 1, 0, 99, 0), L"止损价必须大于最新价", kNothing},
      {'S', 100, Rule(0, 1, 99, 101, 0), nullptr, kSet},
      {'X', 100, Rule(0, 1, 101, 0, 0), L"止盈价必须小于最新价", kNothing},  // any side but 'B' sells
      {'B', 100, Rule(0, 1, 0, 0, 0), nullptr, kNothing},                    // a new row without prices
      {'B', 100, Rule(9, 1, 0, 0, 0), nullptr, kChange},                     // a stored one is changed
      {'B', 0, Rule(9, 1, 0, 0, 0), nullptr, kNothing},                      // no last price, no stop-win
      {'B', 0, Rule(0, 1, 0, 50, 0), nullptr, kNothing},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<char>(c.side) << " last " << c.lastPrice << " id " << c.row.Id << " "
                                    << c.row.StopWin << "/" << c.row.StopLoss << "/" << c.row.FloatLoss);
    MarketTree.at(L"SHFE").m_commodities.at(L"cu").m_contracts.at(L"2101").m_snapshot.set_qlastprice(c.lastPrice);
    m_trade.ClearRequests();
    RecordingDlg dlg;
    Open(dlg, c.side, 5);
    SetRows(dlg, {c.row});
    Click(dlg, L"btn_ok");
    if (c.sent == kNothing) {
      EXPECT_EQ(dlg.Message(), c.message != nullptr ? c.message : L"");
      // Nothing posted leaves the save button enabled.
      EXPECT_TRUE(dlg.Enabled(L"btn_ok"));
      continue;
    }
    AwaitReplies(dlg, 3);  // query, the rule, the query that follows
    EXPECT_EQ(dlg.replies[1].messageBefore, c.message != nullptr ? c.message : L"");
    EXPECT_EQ(dlg.replies[1].id, c.sent == kSet ? StopWinLossSet : StopWinLossMod);
    EXPECT_EQ(Bodies(kSetPath).size(), c.sent == kSet ? 1u : 0u);
    EXPECT_EQ(Bodies(kChangePath).size(), c.sent == kChange ? 1u : 0u);
  }
}

TEST_F(PLDialogTest, AFailedRowIsSkippedAndTheRowsAfterItAreStillSent) {
  RecordingDlg dlg;
  Open(dlg, 'B', 5);
  // Two new rows of 5 lots for a 5-lot position: quantities are not checked.
  SetRows(dlg, {Rule(0, 5, 99, 0, 0), Rule(0, 5, 120, 0, 0), Rule(0, 1, 0, 101, 0), Rule(0, 5, 0, 80, 0)});
  Click(dlg, L"btn_ok");
  // Pending 70: the save button comes back with the second reply, and
  // each success queries again.
  AwaitReplies(dlg, 5);
  EXPECT_EQ(dlg.ReplyIds(),
            (std::vector<int>{StopWinLossQuery, StopWinLossSet, StopWinLossSet, StopWinLossQuery, StopWinLossQuery}));
  EXPECT_EQ(TextOf(dlg, L"txt_error"), L"设置成功");
  const std::vector<nlohmann::json> sets = Bodies(kSetPath);
  ASSERT_EQ(sets.size(), 2u);
  EXPECT_EQ(sets[0],
            With(KeyOf('B'),
                 {{"OrderQty", 5}, {"CloseType", 'T'}, {"StopWin", 120.0}, {"StopLoss", 0.0}, {"FloatLoss", 0.0}}));
  EXPECT_EQ(sets[1]["StopLoss"], 80.0);
  EXPECT_EQ(sets[1]["OrderQty"], 5);

  // Two failed rows: the later message replaces the earlier one.
  SetRows(dlg, {Rule(0, 5, 99, 0, 0), Rule(0, 1, 0, 101, 0)});
  Click(dlg, L"txt_error");  // the message layer covers the buttons
  ASSERT_FALSE(MessageShown(dlg));
  Click(dlg, L"btn_ok");
  EXPECT_EQ(TextOf(dlg, L"txt_error"), L"止损价必须小于最新价");
  EXPECT_TRUE(dlg.Enabled(L"btn_ok"));
}

TEST_F(PLDialogTest, TheSaveButtonComesBackWhenEveryRequestIsAnswered) {
  // Refusals query nothing, so the button shows the pending total alone.
  m_trade.Script(kSetPath, {200, R"({"code":3,"msg":"拒绝"})"});
  RecordingDlg dlg;
  Open(dlg, 'B', 5);
  SetRows(dlg, {Rule(0, 2, 120, 0, 0), Rule(0, 3, 130, 0, 0)});
  Click(dlg, L"btn_ok");
  AwaitReplies(dlg, 3);
  EXPECT_EQ(dlg.ReplyIds(), (std::vector<int>{StopWinLossQuery, StopWinLossSet, StopWinLossSet}));
  EXPECT_FALSE(dlg.replies[1].saveEnabled);
  EXPECT_TRUE(dlg.replies[2].saveEnabled);
  EXPECT_EQ(TextOf(dlg, L"txt_error"), L"拒绝");
}

TEST_F(PLDialogTest, AContractMissingFromTheMarketTreeMakesSavingDoNothing) {
  RecordingDlg dlg;
  Open(dlg, 'B', 5);
  MarketTree.clear();
  SetRows(dlg, {Rule(0, 5, 99, 0, 0), Rule(0, 5, 120, 0, 0)});
  Click(dlg, L"btn_ok");
  EXPECT_TRUE(dlg.Enabled(L"btn_ok"));
  EXPECT_FALSE(MessageShown(dlg));
}

TEST_F(PLDialogTest, ChangesSendTheSwitchInvertedAndQueryOnceAllAreAnswered) {
  m_trade.Script(kQueryPath, {200, R"({"code":0,"data":[
      {"Id":4294967303,"RealQty":2,"StopWin":120,"CloseType":65,"State":1},
      {"Id":7,"RealQty":3,"StopLoss":90,"FloatLoss":0,"CloseType":84,"State":0}]})"});
  RecordingDlg dlg;
  Open(dlg, 'S', 5);
  ASSERT_EQ(Rows(dlg), (std::vector<RowView>{{kBigId, 2, 'A', 1}, {kLowTwin, 3, 'T', 0}}));
  // For a sell position the stop-win must lie below the last price.
  AdapterOf(dlg)->GetRow(0)->StopWin = 80;
  AdapterOf(dlg)->GetRow(1)->StopLoss = 110;
  Click(dlg, L"btn_ok");
  AwaitReplies(dlg, 4);
  // No query after the first change: the total was not back at 0.
  EXPECT_EQ(dlg.ReplyIds(), (std::vector<int>{StopWinLossQuery, StopWinLossMod, StopWinLossMod, StopWinLossQuery}));
  EXPECT_FALSE(dlg.replies[1].saveEnabled);
  EXPECT_TRUE(dlg.replies[3].saveEnabled);
  EXPECT_EQ(TextOf(dlg, L"txt_error"), L"修改成功");
  const std::vector<nlohmann::json> changes = Bodies(kChangePath);
  ASSERT_EQ(changes.size(), 2u);
  EXPECT_EQ(changes[0], With(KeyOf('S'), {{"RecordId", kBigId},
                                          {"OrderQty", 2},
                                          {"CloseType", 'A'},
                                          {"StopWin", 80.0},
                                          {"StopLoss", 0.0},
                                          {"FloatLoss", 0.0},
                                          {"State", 0}}));
  EXPECT_EQ(changes[1]["RecordId"], kLowTwin);
  EXPECT_EQ(changes[1]["State"], 1);
  EXPECT_EQ(changes[1]["StopLoss"], 110.0);
  EXPECT_EQ(Bodies(kQueryPath).size(), 2u);
}

TEST_F(PLDialogTest, AfterSavingTheReQueryShowsEverySwitchAsTheUserLeftIt) {
  RuleStore store(m_trade);
  store.Add({{"Id", kBigId}, {"RealQty", 2}, {"StopWin", 120}, {"CloseType", 'T'}, {"State", 1}});
  store.Add({{"Id", 12}, {"RealQty", 3}, {"StopWin", 130}, {"CloseType", 'A'}, {"State", 0}});
  RecordingDlg dlg;
  Open(dlg, 'B', 5);
  ASSERT_EQ(Rows(dlg), (std::vector<RowView>{{kBigId, 2, 'T', 1}, {12, 3, 'A', 0}}));
  // The user flips both switches.
  AdapterOf(dlg)->GetRow(0)->State = 0;
  AdapterOf(dlg)->GetRow(1)->State = 1;
  Click(dlg, L"btn_ok");
  AwaitReplies(dlg, 4);
  EXPECT_EQ(Rows(dlg), (std::vector<RowView>{{kBigId, 2, 'T', 0}, {12, 3, 'A', 1}}));
}

TEST_F(PLDialogTest, ARuleReplyThatCannotBeReadShowsTheTimeOutText) {
  const struct {
    int status;
    const char *reply;
    const wchar_t *shown;
  } cases[] = {
      {500, "", L"请求超时，请检查网络是否正常"},
      {200, "not json", L"请求超时，请检查网络是否正常"},
      {200, "[0]", L"请求超时，请检查网络是否正常"},
      {200, R"({"msg":"无代码"})", L"请求超时，请检查网络是否正常"},
      {200, R"({"code":"0","msg":"ok"})", L"请求超时，请检查网络是否正常"},
      {200, R"({"code":3})", L"请求超时，请检查网络是否正常"},
      {200, R"({"code":3,"msg":"持仓不足"})", L"持仓不足"},
      {200, R"({"code":0})", L"设置成功"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.reply);
    m_trade.Script(kSetPath, {c.status, c.reply});
    RecordingDlg dlg;
    Open(dlg, 'B', 5);
    SetRows(dlg, {Rule(0, 5, 120, 0, 0)});
    Click(dlg, L"btn_ok");
    AwaitReplies(dlg, 2);
    EXPECT_EQ(TextOf(dlg, L"txt_error"), c.shown);
  }
  for (const char *path : {kChangePath, kDeletePath}) {
    SCOPED_TRACE(path);
    m_trade.Script(kQueryPath, {200, R"({"code":0,"data":[{"Id":9,"RealQty":5,"StopWin":120,"State":1}]})"});
    m_trade.Script(path, {500, ""});
    RecordingDlg dlg;
    Open(dlg, 'B', 5);
    Click(dlg, path == kChangePath ? L"btn_ok" : L"btn_delete");
    AwaitReplies(dlg, 2);
    EXPECT_EQ(TextOf(dlg, L"txt_error"), L"请求超时，请检查网络是否正常");
    EXPECT_EQ(Rows(dlg).size(), 1u);
  }
}

TEST_F(PLDialogTest, DeleteAllDropsUnsavedRowsAtOnceAndStoredOnesWithTheirReplies) {
  // Only unsaved rows: removed, nothing posted, the button stays enabled.
  {
    RecordingDlg dlg;
    Open(dlg, 'B', 5);
    SetRows(dlg, {Rule(0, 2, 120, 0, 0), Rule(0, 3, 0, 0, 0)});
    Click(dlg, L"btn_delete");
    EXPECT_TRUE(Rows(dlg).empty());
    EXPECT_TRUE(dlg.Enabled(L"btn_delete"));
  }
  m_trade.Script(kQueryPath, {200, R"({"code":0,"data":[{"Id":4294967303,"RealQty":2,"State":1},
                                                        {"Id":7,"RealQty":2,"State":0}]})"});
  m_trade.ClearRequests();
  RecordingDlg dlg;
  Open(dlg, 'B', 5);
  ASSERT_EQ(Rows(dlg), (std::vector<RowView>{{kBigId, 2, 0, 1}, {kLowTwin, 2, 0, 0}, {0, 1, 'T', 1}}));
  // The second delete is refused: its row stays.
  m_trade.Respond(kDeletePath, [](const peers::RecordedRequest &request) {
    return nlohmann::json::parse(request.envelope.body)["RecordId"] == kBigId
               ? peers::PeerReply{200, R"({"code":0,"msg":"ok"})"}
               : peers::PeerReply{200, R"({"code":5,"msg":"不能删除"})"};
  });
  Click(dlg, L"btn_delete");
  AwaitReplies(dlg, 3);
  // The unsaved row went at once, the stored ones waited for their replies.
  EXPECT_EQ(dlg.replies[1].rowsBefore, 2);
  EXPECT_EQ(dlg.replies[2].rowsBefore, 1);
  EXPECT_FALSE(dlg.replies[1].deleteEnabled);
  EXPECT_TRUE(dlg.replies[2].deleteEnabled);
  EXPECT_EQ(Rows(dlg), (std::vector<RowView>{{kLowTwin, 2, 0, 0}}));  // the whole id matched, not its low bits
  EXPECT_EQ(TextOf(dlg, L"txt_error"), L"不能删除");
  const std::vector<nlohmann::json> deletes = Bodies(kDeletePath);
  ASSERT_EQ(deletes.size(), 2u);
  EXPECT_EQ(deletes[0], With(KeyOf('B'), {{"RecordId", kBigId}}));
  EXPECT_EQ(deletes[1]["RecordId"], kLowTwin);
  // A delete queries nothing.
  EXPECT_EQ(Bodies(kQueryPath).size(), 1u);
}

TEST_F(PLDialogTest, TheContextMenuAddsAndDeletesRows) {
  m_trade.Script(kQueryPath, {200, R"({"code":0,"data":[{"Id":4294967303,"RealQty":2,"CloseType":65,"State":0}]})"});
  RecordingDlg dlg;
  Open(dlg, 'B', 5);
  ASSERT_EQ(Rows(dlg), (std::vector<RowView>{{kBigId, 2, 'A', 0}, {0, 3, 'T', 1}}));

  MenuOnRow(dlg, 0, CSetProfitAndLossDlg::kMenuAdd);
  ASSERT_EQ(Rows(dlg), (std::vector<RowView>{{kBigId, 2, 'A', 0}, {0, 3, 'T', 1}, {0, 1, 'T', 1}}));
  EXPECT_EQ(AdapterOf(dlg)->GetRow(2)->TickSize, 0.5);

  // An unsaved row goes at once, posting nothing.
  MenuOnRow(dlg, 1, CSetProfitAndLossDlg::kMenuDelete);
  EXPECT_EQ(Rows(dlg), (std::vector<RowView>{{kBigId, 2, 'A', 0}, {0, 1, 'T', 1}}));
  EXPECT_EQ(dlg.replies.size(), 1u);

  // No row under the pointer: a warning box.
  int boxes = 0;
  SHostDialog::SetModalHook([&](SHostDialog *box) {
    ++boxes;
    KitDriver drive(box);
    EXPECT_EQ(std::wstring(drive.Find(L"txt_caption")->GetWindowText().c_str()),
              CConfiguration::GetInstance()->GetDescription());
    EXPECT_EQ(std::wstring(drive.Find(L"txt_msg")->GetWindowText().c_str()), L"请选择要删除的止盈止损");
    auto *icon = drive.Find<SIconWnd>(L"msgicon");
    EXPECT_TRUE(icon != nullptr && icon->IsVisible() && icon->GetIcon() == LoadIconW(nullptr, IDI_WARNING));
    box->EndDialog(IDOK);
  });
  MenuOnRow(dlg, -1, CSetProfitAndLossDlg::kMenuDelete);
  SHostDialog::SetModalHook(nullptr);
  EXPECT_EQ(boxes, 1);
  EXPECT_EQ(Rows(dlg).size(), 2u);

  // A stored row stays until the reply to its delete.
  MenuOnRow(dlg, 0, CSetProfitAndLossDlg::kMenuDelete);
  AwaitReplies(dlg, 2);
  EXPECT_EQ(dlg.replies[1].id, StopWinLossDel);
  EXPECT_EQ(dlg.replies[1].rowsBefore, 2);
  EXPECT_EQ(Rows(dlg), (std::vector<RowView>{{0, 1, 'T', 1}}));
  ASSERT_EQ(Bodies(kDeletePath).size(), 1u);
  EXPECT_EQ(Bodies(kDeletePath)[0]["RecordId"], kBigId);

  // A dismissed menu does nothing.
  MenuOnRow(dlg, 0, 0);
  EXPECT_EQ(Rows(dlg), (std::vector<RowView>{{0, 1, 'T', 1}}));
}

TEST_F(PLDialogTest, EveryRequestAndOutcomeIsLoggedWithoutTheToken) {
  m_trade.Script(kQueryPath,
                 {200, R"({"code":0,"data":[{"Id":4294967303,"RealQty":2,"StopWin":120,"CloseType":65,"State":1}]})"});
  m_trade.Script(kChangePath, {200, R"({"code":6,"msg":"价格错误"})"});
  LogCapture logs;
  RecordingDlg dlg;
  Open(dlg, 'B', 5);
  ASSERT_EQ(Rows(dlg), (std::vector<RowView>{{kBigId, 2, 'A', 1}, {0, 3, 'T', 1}}));
  AdapterOf(dlg)->GetRow(1)->FloatLoss = 4;
  Click(dlg, L"btn_ok");
  AwaitReplies(dlg, 4);      // change, set, the set's query
  Click(dlg, L"txt_error");  // the message layer covers the list
  MenuOnRow(dlg, 0, CSetProfitAndLossDlg::kMenuDelete);
  AwaitReplies(dlg, 5);

  std::vector<std::wstring> info, errors;
  for (const LogCapture::Line &line : logs.Lines()) {
    EXPECT_EQ(line.text.find("token-9"), std::string::npos) << line.text;
    const std::wstring text = AnsiToWide(line.text);
    if (text.find(L"止盈止损") == std::wstring::npos) continue;
    (line.severity == google::GLOG_INFO ? info : errors).push_back(text);
  }
  // Requests and successes are information, refusals errors.
  const std::wstring key = L"合约:SHFE.F.cu.2101 MatchSide:66";
  ASSERT_EQ(info.size(), 5u);
  EXPECT_EQ(info[0].rfind(L"修改止盈止损 操作账号:acc01 RecordId:4294967303 " + key +
                              L" OrderQty:2 CloseType:A StopWin:120 StopLoss:0 FloatLoss:0 State:0 HTTP请求id:",
                          0),
            0u)
      << WideToUtf8(info[0]);
  EXPECT_EQ(info[1].rfind(L"添加止盈止损 操作账号:acc01 " + key +
                              L" OrderQty:3 CloseType:T StopWin:0 StopLoss:0 FloatLoss:4 HTTP请求id:",
                          0),
            0u)
      << WideToUtf8(info[1]);
  EXPECT_EQ(info[2].rfind(L"设置止盈止损成功:HTTP 请求id:", 0), 0u) << WideToUtf8(info[2]);
  EXPECT_EQ(info[3].rfind(L"删除止盈止损 操作账号:acc01 RecordId:4294967303 " + key + L" HTTP请求id:", 0), 0u)
      << WideToUtf8(info[3]);
  EXPECT_EQ(info[4], L"删除止盈止损成功 RecordId:4294967303");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].rfind(L"修改止盈止损失败:HTTP 请求id:", 0), 0u) << WideToUtf8(errors[0]);
  EXPECT_NE(errors[0].find(L"RecordId:4294967303 SHFE.F.cu.2101"), std::wstring::npos);
  EXPECT_NE(errors[0].find(L" code:6 msg:价格错误"), std::wstring::npos);
}

// The row is edited as a trader types: a click into a price edit and the
// keys that follow change that price (BackSpace included); the quantity's
// arrows step the quantity.
TEST_F(PLDialogTest, ARowTakesTypedPricesAndItsQuantityArrowsStep) {
  m_trade.Script(kQueryPath, {200, R"({"code":0})"});  // one blank row for the whole position
  RecordingDlg dlg;
  dlg.SetPosition(Position('B', 5));
  AwaitQueryReply(dlg);
  RunModal(dlg, [&](KitDriver &drive, SHostDialog &shown) {
    auto at = [&](const wchar_t *name, double fx, double fy) { return RowPoint(shown, 0, name, fx, fy); };
    CPLRow &typed = *AdapterOf(dlg)->GetRow(0);

    drive.ClickAt(at(L"edt_profit_price", 0.5, 0.5));
    for (wchar_t c : std::wstring(L"3561.5")) drive.Char(c);
    EXPECT_EQ(typed.StopWin, 3561.5);
    drive.Key(VK_BACK);
    drive.Key(VK_BACK);
    EXPECT_EQ(typed.StopWin, 3561);

    drive.ClickAt(at(L"edt_loss_price", 0.5, 0.5));
    for (wchar_t c : std::wstring(L"3490")) drive.Char(c);
    EXPECT_EQ(typed.StopLoss, 3490);
    EXPECT_EQ(typed.StopWin, 3561);

    const int quantity = typed.RealQty;
    drive.ClickAt(at(L"spn_quantity", 0.5, 0.2));
    EXPECT_EQ(typed.RealQty, quantity + 1);
    drive.ClickAt(at(L"spn_quantity", 0.5, 0.2));
    drive.ClickAt(at(L"spn_quantity", 0.5, 0.8));
    EXPECT_EQ(typed.RealQty, quantity + 1);
    shown.EndDialog(IDCANCEL);
  });
}

// A typed price is saved only as it was typed: its whole text a number and
// a whole number of the contract's ticks (0.5 here), the stop distance too;
// else the message says why and nothing is sent. "1a20" is no 1, "120.25"
// no 120.5. A cleared field is no price.
TEST_F(PLDialogTest, ATypedPriceIsSavedOnlyWhenItIsANumberOfWholeTicks) {
  m_trade.Script(kQueryPath, {200, R"({"code":0})"});  // one blank row for the whole position
  struct Case {
    const wchar_t *profit, *loss;
    bool distance;           // rdo_spread chosen before the loss is typed
    const wchar_t *refusal;  // null: saved
    double stopWin, stopLoss, floatLoss;
  };
  const Case cases[] = {
      {L"120.25", L"", false, L"止盈价格须为最小变动价位0.5的整数倍", 0, 0, 0},
      {L"120x", L"", false, L"止盈价格不正确", 0, 0, 0},
      {L"1a20", L"", false, L"止盈价格不正确", 0, 0, 0},
      {L"", L"90.3", false, L"止损价格须为最小变动价位0.5的整数倍", 0, 0, 0},
      {L"", L"9o", false, L"止损价格不正确", 0, 0, 0},
      {L"", L"1.2", true, L"止损价格须为最小变动价位0.5的整数倍", 0, 0, 0},
      {L"120.5", L"90", false, nullptr, 120.5, 90, 0},
      {L"", L"1.5", true, nullptr, 0, 0, 1.5},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(WideToUtf8(std::wstring(c.profit) + L" / " + c.loss));
    m_trade.ClearRequests();
    RecordingDlg dlg;
    Open(dlg, 'B', 5);
    KitDriver drive(&dlg);
    if (c.distance) drive.ClickAt(RowPoint(dlg, 0, L"rdo_spread", 0.1, 0.5));
    for (const auto &[name, text] : {std::pair{L"edt_profit_price", c.profit}, std::pair{L"edt_loss_price", c.loss}}) {
      SWindow *edit = RowControl(dlg, 0, name);
      ASSERT_NE(edit, nullptr);
      drive.ClickAt(RowPoint(dlg, 0, name, 0.5, 0.5));
      edit->SetWindowText(L"");  // the trader empties the field
      for (const wchar_t *ch = text; *ch != L'\0'; ++ch) drive.Char(*ch);
      EXPECT_EQ(std::wstring(edit->GetWindowText().c_str()), text);
    }
    Click(dlg, L"btn_ok");
    if (c.refusal != nullptr) {
      EXPECT_EQ(dlg.Message(), c.refusal);
      EXPECT_TRUE(dlg.Enabled(L"btn_ok"));  // nothing posted
      continue;
    }
    AwaitReplies(dlg, 3);  // query, the rule, the query that follows
    const std::vector<nlohmann::json> sets = Bodies(kSetPath);
    ASSERT_EQ(sets.size(), 1u);
    EXPECT_EQ(sets[0]["StopWin"], c.stopWin);
    EXPECT_EQ(sets[0]["StopLoss"], c.stopLoss);
    EXPECT_EQ(sets[0]["FloatLoss"], c.floatLoss);
  }
}

// Each row's edits show their figures whole and in the middle of their
// cell: as much room above the painted digits as below them.
TEST_F(PLDialogTest, TheRowsFiguresSitInTheMiddleOfTheirEdits) {
  m_trade.Script(kQueryPath, {200, R"({"code":0,"data":[
      {"Id":11,"CreateAt":"2026-12-16 09:30:00","RealQty":2,"StopWin":120,"StopLoss":90,"CloseType":65,"State":1}]})"});
  CSetProfitAndLossDlg dlg;
  dlg.SetPosition(Position('B', 5));
  AwaitQueryReply(dlg);
  RunModal(dlg, [&](KitDriver &drive, SHostDialog &shown) {
    auto *list = shown.FindChildByName2<SMCListView>(L"mclv_pal");
    ASSERT_NE(list, nullptr);
    SItemPanel *panel = list->GetItemPanel(0);
    ASSERT_NE(panel, nullptr);
    // The row's controls are placed in the row; the row in the dialog.
    const CPoint row = list->GetItemRect(0).TopLeft();
    for (const wchar_t *name : {L"edt_quantity", L"edt_profit_price", L"edt_loss_price"}) {
      SCOPED_TRACE(WideToUtf8(name));
      SWindow *edit = panel->FindChildByName(name);
      ASSERT_NE(edit, nullptr);
      ASSERT_FALSE(edit->GetWindowText().IsEmpty());
      // The dark text on the edit's white, row by row.
      CRect rc = edit->GetWindowRect();
      rc.OffsetRect(row);
      auto inked = [&](int y) {
        for (int x = rc.left; x < rc.right; ++x)
          if (GetRValue(drive.Pixel(x, y)) < 0xC0) return true;
        return false;
      };
      int first = -1, last = -1;
      for (int y = rc.top; y < rc.bottom; ++y) {
        if (!inked(y)) continue;
        if (first < 0) first = y;
        last = y;
      }
      ASSERT_GE(first, 0) << "no text painted";
      EXPECT_GT(first, rc.top) << "cut at the top";
      EXPECT_LT(last, rc.bottom - 1) << "cut at the bottom";
      const int above = first - rc.top, below = rc.bottom - 1 - last;
      EXPECT_LE(std::abs(above - below), 1) << above << " pixels above the text, " << below << " below";
    }
    shown.EndDialog(IDCANCEL);
  });
}

TEST_F(PLDialogTest, LooksLikeItsReferencePicture) {
  m_trade.Script(kQueryPath, {200, R"({"code":0,"data":[
      {"Id":11,"CreateAt":"2026-12-16 09:30:00","RealQty":2,"StopWin":120,"StopLoss":90,"CloseType":65,"State":1},
      {"Id":12,"CreateAt":"2026-12-16 10:05:00","RealQty":1,"FloatLoss":3,"CloseType":84,"State":0}]})"});
  CSetProfitAndLossDlg dlg;
  dlg.SetPosition(Position('B', 5));
  AwaitQueryReply(dlg);
  RunModal(dlg, [&](KitDriver &, SHostDialog &shown) {
    ExpectLooksLikeReference(shown, "pl_dialog");
    shown.EndDialog(IDCANCEL);
  });

  // The message layer over it.
  m_trade.Script(kQueryPath, {200, R"({"code":3,"msg":"持仓不存在"})"});
  CSetProfitAndLossDlg refused;
  refused.SetPosition(Position('S', 5));
  AwaitQueryReply(refused);
  RunModal(refused, [&](KitDriver &, SHostDialog &shown) {
    ExpectLooksLikeReference(shown, "pl_dialog_message");
    shown.EndDialog(IDCANCEL);
  });
}

}  // namespace
