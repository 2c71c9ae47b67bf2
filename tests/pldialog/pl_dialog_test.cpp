// The stop-profit/stop-loss dialog off screen against the trading back-end
// peer: it is initialised once, queries its position's rules and lists
// them with a blank row for what no rule covers, shows failures on its
// message layer for three seconds, and ends only by its close buttons.
#include "Utils/HttpService.h"
#include "Utils/UserInfo.h"
#include "Window/Adapter/ProAndLossMcAdapter.h"
#include "Window/SetProfitAndLossDlg.h"
#include "dialog_fixture.h"
#include "support/http_peer_test.h"
#include "support/timer_clock.h"

#include <nlohmann/json.hpp>
#include <soui/SMessageLoop.h>
#include <soui/controls/SListView.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace SOUI;

namespace {

constexpr char kAppId[] = "NorvikPLDialogApp";
constexpr char kQueryPath[] = "/v1/order/query/stopWinLoss";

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
  p.ExchangeNo = L"SHFE";
  p.CommodityType = 'F';
  p.CommodityNo = L"cu";
  p.ContractNo = L"2101";
  return p;
}

struct RowView {
  int id, quantity, closeType, state;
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
  }
  void TearDown() override {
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
    EXPECT_EQ(nlohmann::json::parse(requests[0].envelope.body, nullptr, false),
              (nlohmann::json{{"ExchangeNo", "SHFE"}, {"CommodityType", 'F'}, {"CommodityNo", "cu"},
                              {"ContractNo", "2101"}, {"MatchSide", side}}));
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

}  // namespace
