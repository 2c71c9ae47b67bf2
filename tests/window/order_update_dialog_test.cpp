// The order price change dialog through the REST service against the
// trading back-end peer: the price in the tick's format, the tick spin,
// request 48 as the back-end reads it, each kind of reply in the message
// layer, and the replies still queued when the window goes.
#include "Utils/Encoding.h"
#include "Utils/HttpRequestId.h"
#include "Utils/HttpResult.h"
#include "Window/ContOperate/OrderUpdateDlg.h"

#include "window/trade_dialog_fixture.h"

namespace {

using SOUI::SHostDialog;

// Used both to script the peer's reply and to read back the bodies it received, so the two cannot
// drift apart.
constexpr char kUpdatePath[] = "/v1/order/update";

class OrderUpdateDlgTest : public TradeDialogTest {
 protected:
  // The message layer is reached as the parent of its text, so visibility is judged on the
  // container. Passing TRUE to IsVisible also takes the parents' state into account.
  static SOUI::SWindow *Layer(SOUI::SHostWnd &dlg) { return Find(dlg, L"txt_error")->GetParent(); }
  // The spin is one control with two halves, so the click lands 2 pixels inside its top edge to
  // raise the price and 2 pixels inside its bottom edge to lower it.
  static void Spin(SOUI::SHostWnd &dlg, bool up) {
    const SOUI::CRect spin = Find(dlg, L"spn_price")->GetWindowRect();
    KitDriver(&dlg).ClickAt(spin.CenterPoint().x, up ? spin.top + 2 : spin.bottom - 2);
  }
  // Presses "修改" and waits until the reply is shown.
  static void Submit(SOUI::SHostWnd &dlg) {
    KitDriver(&dlg).Click(L"btn_ok");
    // Checked before any message is pumped: the click itself must disable the button, so a second
    // press cannot send the change again while the reply is pending.
    EXPECT_FALSE(Enabled(dlg, L"btn_ok"));
    // A failed ASSERT returns from this helper only, not from the calling test, so the caller goes
    // on with its own checks after a timeout.
    ASSERT_TRUE(PumpUntil([&] { return Layer(dlg)->IsVisible(TRUE); }));
  }
};

TEST_F(OrderUpdateDlgTest, TheOrderShowsWithItsPriceInTheTicksFormat) {
  struct Case {
    double price, tick;
    const wchar_t *text;
  };
  // The decimals follow the tick and not the price: 0.5 on a tick of 0.25 shows as "0.50", while
  // 3456 on a tick of 1 shows none.
  const Case cases[] = {{3456, 1, L"3456"}, {3456.4, 0.2, L"3456.4"}, {12345.25, 0.05, L"12345.25"}, {0.5, 0.25, L"0.50"}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.price);
    COrderUpdateDlg dlg(L"2041", L"CL2406 原油", 12, c.price, c.tick);
    Open(dlg);
    EXPECT_EQ(TextOf(dlg, L"txt_contract"), L"CL2406 原油");
    EXPECT_EQ(TextOf(dlg, L"txt_qty"), L"12");
    EXPECT_EQ(TextOf(dlg, L"edt_price"), c.text);
    EXPECT_FALSE(Layer(dlg)->IsVisible(TRUE));
  }
}

TEST_F(OrderUpdateDlgTest, TheSpinMovesOneTickAndNeverBelowZero) {
  COrderUpdateDlg dlg(L"2041", L"CL2406", 1, 3456.4, 0.2);
  Open(dlg);
  // From 3456.4 one step up gives 3456.6. The two steps down then pass 3456.4 and end at 3456.2,
  // so each step works on the text shown, not on the opening price.
  Spin(dlg, true);
  EXPECT_EQ(TextOf(dlg, L"edt_price"), L"3456.6");
  Spin(dlg, false);
  Spin(dlg, false);
  EXPECT_EQ(TextOf(dlg, L"edt_price"), L"3456.2");
  // 0.1 less a tick of 0.2 would be -0.1. The result is held at zero and still written with the
  // tick's one decimal.
  Type(dlg, L"edt_price", L"0.1");
  Spin(dlg, false);
  EXPECT_EQ(TextOf(dlg, L"edt_price"), L"0.0");
  // An empty text counts as 0 for the spin, so one step up gives 0.2. Text that is no number
  // counts the same, and a step down from it stays at 0.0. Confirming such texts is refused
  // instead, as APriceOffTheTickOrNoNumberIsNotSent checks.
  Type(dlg, L"edt_price", L"");
  Spin(dlg, true);
  EXPECT_EQ(TextOf(dlg, L"edt_price"), L"0.2");
  Type(dlg, L"edt_price", L"abc");
  Spin(dlg, false);
  EXPECT_EQ(TextOf(dlg, L"edt_price"), L"0.0");
}

TEST_F(OrderUpdateDlgTest, TheBackEndReadsTheOrderAndThePriceAsShown) {
  struct Case {
    double price, tick;
    const wchar_t *typed;  // null: unchanged
    double sent;
  };
  // The last case has blanks around the number: they are accepted and do not reach the request,
  // which carries 3738.
  const Case cases[] = {{3456, 1, nullptr, 3456}, {12345.25, 0.05, nullptr, 12345.25}, {3456.4, 0.2, L"3457.2", 3457.2},
                        {3456, 1, L" 3738 ", 3738}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.price);
    // Requests of the previous case are dropped, so that the count of one body and Requests()[0]
    // below both refer to this case.
    m_trade.ClearRequests();
    m_trade.Script(kUpdatePath, {200, R"({"code":9,"msg":"价格超出涨跌停"})", {}});
    COrderUpdateDlg dlg(L"2041", L"CL2406", 1, c.price, c.tick);
    Open(dlg);
    if (c.typed != nullptr) Type(dlg, L"edt_price", c.typed);
    Submit(dlg);
    const std::vector<nlohmann::json> bodies = BodiesAt(kUpdatePath);
    ASSERT_EQ(bodies.size(), 1u);
    EXPECT_EQ(bodies[0]["OrderId"], "2041");
    // The id is compared as a JSON string and the price as a JSON number. The comparison is
    // numeric, so 3456 matches whether it was written as an integer or with a fraction.
    EXPECT_EQ(bodies[0]["NewPrice"], c.sent);
    EXPECT_EQ(m_trade.Requests()[0].Header("Authorization"), "tok-secret-1");
  }
}

// What is typed is what is sent, or nothing is: 3738.5 on a tick of 1
// would go out as 3738, an empty text as 0. The message layer says why and
// "修改" stays available.
TEST_F(OrderUpdateDlgTest, APriceOffTheTickOrNoNumberIsNotSent) {
  struct Case {
    double tick;
    const wchar_t *typed;
    const wchar_t *text;
  };
  // 3457.1 divided by 0.2 is 17285.5, so it lies half a tick off although it has the right number
  // of decimals. The message quotes the tick without padding, "1" or "0.2". Text with trailing
  // letters is refused as a whole rather than read up to the first letter.
  const Case cases[] = {{1, L"3738.5", L"价格须为最小变动价位1的整数倍"},
                        {0.2, L"3457.1", L"价格须为最小变动价位0.2的整数倍"},
                        {1, L"", L"价格不正确"},
                        {1, L"3738abc", L"价格不正确"}};
  for (const Case &c : cases) {
    SCOPED_TRACE(WideToUtf8(c.typed));
    m_trade.ClearRequests();
    COrderUpdateDlg dlg(L"2041", L"CL2406", 1, 3456, c.tick);
    Open(dlg);
    Type(dlg, L"edt_price", c.typed);
    KitDriver(&dlg).Click(L"btn_ok");
    // There is no waiting here, unlike in Submit: the refusal must be shown by the time the click
    // returns, because no reply will come to trigger it.
    EXPECT_TRUE(Layer(dlg)->IsVisible(TRUE));
    EXPECT_EQ(TextOf(dlg, L"txt_error"), c.text);
    EXPECT_TRUE(Enabled(dlg, L"btn_ok"));
    // Messages the click may have left in the queue are handled before the peer's list is checked.
    SOUI::SMessageLoop::PumpMessages();
    EXPECT_TRUE(m_trade.Requests().empty());
  }
}

TEST_F(OrderUpdateDlgTest, ARefusalOrFailureShowsForThreeSecondsAndTheDialogStays) {
  struct Case {
    const char *what;
    peers::PeerReply reply;
    const wchar_t *text;
  };
  // The layer shows the back-end's own msg when there is one. A refusal without msg still opens
  // the layer, with an empty text. A reply that cannot be read as JSON gives the timeout text
  // whatever its status: 500 with no body and 200 with plain words end alike.
  const Case cases[] = {
      {"refused", {200, R"({"code":9,"msg":"价格超出涨跌停"})", {}}, L"价格超出涨跌停"},
      {"refused without a message", {200, R"({"code":9})", {}}, L""},
      {"empty reply", {500, "", {}}, kTimeOutText},
      {"not JSON", {200, "bad gateway", {}}, kTimeOutText},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    m_trade.Script(kUpdatePath, c.reply);
    COrderUpdateDlg dlg(L"2041", L"CL2406", 1, 3456, 1);
    const INT_PTR result = RunModal(dlg, [&](KitDriver &, SHostDialog &shown) {
      Submit(shown);
      EXPECT_EQ(TextOf(shown, L"txt_error"), c.text);
      EXPECT_TRUE(Enabled(shown, L"btn_ok"));
      // The test's clock stops one millisecond short of the limit, where the layer must still be
      // up. The next millisecond must hide it. Drain has to follow each advance so that the due
      // timers are handled.
      m_clock.Advance(COrderUpdateDlg::kLayerShowMs - 1);
      Drain();
      EXPECT_TRUE(Layer(shown)->IsVisible(TRUE));
      m_clock.Advance(1);
      Drain();
      EXPECT_FALSE(Layer(shown)->IsVisible(TRUE));
      EXPECT_TRUE(shown.IsWindowVisible());
    });
    // The script never ends the dialog, so RunModal reports it as still open and gives -1 rather
    // than a button's result.
    EXPECT_TRUE(m_stillOpen);
    EXPECT_EQ(result, -1);
  }
}

TEST_F(OrderUpdateDlgTest, ASuccessEndsWithOneAboutTwoSecondsLater) {
  m_trade.Script(kUpdatePath, {200, R"({"code":0,"msg":"ok"})", {}});
  COrderUpdateDlg dlg(L"2041", L"CL2406", 1, 3456, 1);
  const INT_PTR result = RunModal(dlg, [&](KitDriver &, SHostDialog &shown) {
    Submit(shown);
    // Success uses the same layer as a refusal, which is why Submit can wait for either. The
    // picture is compared before the clock moves, while the layer is certain to be up.
    EXPECT_EQ(TextOf(shown, L"txt_error"), L"修改成功");
    ExpectLooksLikeReference(shown, "order_update_changed");
    // The dialog ends by itself exactly at kSuccessWaitMs: still visible one millisecond earlier,
    // gone with IDOK after the last one, with no click in between.
    m_clock.Advance(COrderUpdateDlg::kSuccessWaitMs - 1);
    Drain();
    EXPECT_TRUE(shown.IsWindowVisible());
    m_clock.Advance(1);
    Drain();
  });
  EXPECT_FALSE(m_stillOpen);
  EXPECT_EQ(result, IDOK);
}

TEST_F(OrderUpdateDlgTest, AClickOnTheLayerHidesIt) {
  m_trade.Script(kUpdatePath, {500, "", {}});
  COrderUpdateDlg dlg(L"2041", L"CL2406", 1, 3456, 1);
  Open(dlg);
  Submit(dlg);
  // The clock is not advanced after the reply, so the layer's timer cannot be what hides it. The
  // click lands on the text inside the layer and must work there too.
  KitDriver(&dlg).Click(L"txt_error");
  EXPECT_FALSE(Layer(dlg)->IsVisible(TRUE));
}

TEST_F(OrderUpdateDlgTest, CancelAndCloseEndWithTwo) {
  for (const wchar_t *button : {L"btn_cancel", L"btn_close"}) {
    COrderUpdateDlg dlg(L"2041", L"CL2406", 1, 3456, 1);
    EXPECT_EQ(RunModal(dlg, [&](KitDriver &drive, SHostDialog &) { drive.Click(button); }), IDCANCEL);
  }
  // A further run compares the untouched dialog with its picture before cancelling.
  COrderUpdateDlg dlg(L"2041", L"CL2406", 1, 3456, 1);
  EXPECT_EQ(RunModal(dlg, [&](KitDriver &drive, SHostDialog &shown) {
              ExpectLooksLikeReference(shown, "order_update");
              drive.Click(L"btn_cancel");
            }),
            IDCANCEL);
}

TEST_F(OrderUpdateDlgTest, RepliesStillQueuedWhenTheWindowGoesAreFreed) {
  {
    COrderUpdateDlg dlg(L"2041", L"CL2406", 1, 3456, 1);
    Open(dlg);
    // The message carries a raw pointer, so whoever takes the message out of the queue has to free
    // the result. The dialog is destroyed at the end of this block without having handled it.
    dlg.PostMessage(UM_HTTP_RESPONSE, OrderUpdate, reinterpret_cast<LPARAM>(new HttpResult(R"({"code":0})")));
  }
  // There is no expectation here: the teardown and this pump must simply run through, and a leaked
  // result shows only under a memory checker.
  SOUI::SMessageLoop::PumpMessages();
}

}  // namespace
