// The order hot keys end to end: a key press in the trade pane runs the
// shown board's own order and cancel handlers, so the order request goes
// out (or the handler's own message appears), and the navigation keys run
// the page commands.
#include "Utils/HttpRequestId.h"
#include "Utils/UserConfig.h"
#include "Window/SubmitOrderDlg.h"
#include "chart/ActiveQuoteView.h"
#include "chart/QuoteView.h"

#include "mainwnd/board_fixture.h"
#include "mainwnd/key_presses.h"
#include "mainwnd/trading_board.h"
#include "mainwnd/trading_back_end.h"

#include <nlohmann/json.hpp>

#include <soui/controls/SComboBase.h>
#include <soui/controls/SHeaderCtrl.h>
#include <soui/controls/SListView.h>
#include <soui/controls/SSplitWnd.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class HotKeyOrdersTest : public BoardFixture {
 protected:
  void SetUp() override {
    BoardFixture::SetUp();
    m_drive = std::make_unique<KitDriver>(m_window.get());
  }
  void TearDown() override {
    m_drive.reset();
    BoardFixture::TearDown();
  }
  // The board shown, the last click in the trade pane, then the key.
  void PressOnBoard(int board, UINT vk) {
    ShowTradingBoard(*m_window, board);
    ClickTradePane(*m_drive);
    m_boxes.Take();
    PressKey(*m_drive, vk);
  }

  std::unique_ptr<KitDriver> m_drive;
};

TEST_F(HotKeyOrdersTest, BuyAndSellKeysSendMarketOrdersFromEachBoard) {
  struct Case {
    const char *name;
    int board;
    UINT vk;
    int side;
    int effect;
  };
  const Case cases[] = {
      {"quick buy", 0, '1', 'B', 'O'},
      {"quick sell", 0, '3', 'S', 'O'},
      {"three-key buy", 1, '1', 'B', 'O'},
      {"traditional sell", 2, '3', 'S', 'O'},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    PressOnBoard(c.board, c.vk);
    EXPECT_EQ(Orders(), (std::vector<SentOrder>{{c.side, c.effect, '1', 1, 0}}));
    EXPECT_TRUE(m_boxes.Take().empty());
  }
}

TEST_F(HotKeyOrdersTest, SuperKeysSendLimitOrdersTicksAwayFromTheBestPrice) {
  CUserConfig::GetInstance()->SetBuySuperPoint(3);
  CUserConfig::GetInstance()->SetSellSuperPoint(-2);
  for (int board : {0, 1, 2}) {
    SCOPED_TRACE(board);
    PressOnBoard(board, '4');
    EXPECT_EQ(Orders(), (std::vector<SentOrder>{{'B', 'O', '2', 1, 102.5}}));
    PressOnBoard(board, '6');
    EXPECT_EQ(Orders(), (std::vector<SentOrder>{{'S', 'O', '2', 1, 99.5}}));
  }
}

TEST_F(HotKeyOrdersTest, NoHotKeyActsWhileTheBoardsAreHidden) {
  ShowTradingBoard(*m_window, 0);
  ClickTradePane(*m_drive);
  m_window->FindChildByName2<SOUI::SSplitWnd>(L"spr_main")->HidePane(1);
  PressKey(*m_drive, '1');
  EXPECT_TRUE(Orders().empty());
}

TEST_F(HotKeyOrdersTest, CancelKeysReachTheCancelHandlers) {
  PressOnBoard(0, VK_RETURN);  // cancel last, on an empty list
  EXPECT_EQ(m_boxes.TakeTexts(), std::vector<std::wstring>{L"请选择一笔可撤订单"});
  m_boxes.AnswerNext({2});
  PressKey(*m_drive, 0x6E);  // cancel all asks first
  EXPECT_EQ(m_boxes.TakeTexts(), std::vector<std::wstring>{L"确认要撤销所有的订单吗？"});
}

// While the order confirmation is open, the main window may show a box of
// its own and the trader close it (a refused reply arrives meanwhile). The
// main window still takes no input until the confirmation ends: Enter
// there is no cancel-last key and a click on 买入 asks for no second order.
TEST_F(HotKeyOrdersTest, NoKeyOrClickActsUnderTheConfirmationAfterABoxOverTheWindowCloses) {
  CUserConfig::GetInstance()->SetOrderVerify(true);
  ShowTradingBoard(*m_window, 0);
  ClickTradePane(*m_drive);
  int confirmations = 0;
  m_boxes.AnswerDialogs([&](SOUI::SHostDialog *dialog) {
    if (dynamic_cast<CSubmitOrderDlg *>(dialog) == nullptr || ++confirmations > 1) return IDCANCEL;
    PostReply(OrderNew, R"({"code":1,"msg":"资金不足","data":null})");
    PressKey(*m_drive, VK_RETURN);
    m_drive->Click(L"lay_quick_mairu");
    return IDCANCEL;
  });
  m_drive->Click(L"lay_quick_mairu");
  EXPECT_EQ(confirmations, 1);
  EXPECT_EQ(m_boxes.TakeTexts(), std::vector<std::wstring>{L"下单异常:资金不足"});
  EXPECT_TRUE(Orders().empty());
  // Once the confirmation ends, the window's keys work again.
  PressKey(*m_drive, VK_RETURN);
  EXPECT_EQ(m_boxes.TakeTexts(), std::vector<std::wstring>{L"请选择一笔可撤订单"});
}

// An order of the cancellable list as the back-end lists it.
std::string CancellableOrder(const char *orderId, const char *created) {
  return std::string(R"({"OrderId":")") + orderId +
         R"(","ExchangeNo":"SHFE","CommodityType":70,"CommodityNo":"al","ContractNo":"2502","ContractName":"沪铝2502",)"
         R"("OrderType":50,"TimeInForce":48,"ExpireTime":"","OrderSide":66,"PositionEffect":79,"OrderPrice":100.0,)"
         R"("StopPrice":0,"OrderQty":1,"MatchQty":0,"OrderState":49,"ErrorCode":0,"OrderOpType":49,"ErrorText":"",)"
         R"("CreateTime":")" + created + R"(","TradeCurrency":"CNY","CommodityTickSize":0.5})";
}

// Against a back-end on 127.0.0.1: the list filled from its reply (newest
// first), the cancel-last key cancels the order of the list's last row,
// after the cancel handler's question.
TEST_F(HotKeyOrdersTest, CancelLastCancelsTheOrderOfTheCancellableListsLastRow) {
  TradingBackEnd backEnd(m_window.get(), "NorvikHotKeysApp");
  ASSERT_TRUE(backEnd.Started());
  backEnd.Script("/v1/order/today/cancel", R"({"code":0,"msg":"","data":[)" +
                                               CancellableOrder("O-9:01", "2026-12-16 9:01:00") + "," +
                                               CancellableOrder("O-9:05", "2026-12-16 9:05:00") + "," +
                                               CancellableOrder("O-9:03", "2026-12-16 9:03:00") + "]}");
  m_window->QueryCancellableOrders();
  ASSERT_TRUE(backEnd.WaitForReplies(1));
  auto *list = Get<SOUI::SMCListView>(L"mclv_mycancelorder");
  ASSERT_EQ(list->GetMcAdapter()->getCount(), 3);

  m_boxes.AnswerNext({1});
  PressOnBoard(0, VK_RETURN);
  EXPECT_EQ(m_boxes.TakeTexts(), std::vector<std::wstring>{L"确认要撤销O-9:01的订单吗？"});
  EXPECT_EQ(list->GetSel(), 2);
  ASSERT_TRUE(backEnd.WaitForReplies(2));
  const std::vector<peers::RecordedRequest> requests = backEnd.Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[1].path, "/v1/order/cancel");
  EXPECT_EQ(nlohmann::json::parse(requests[1].envelope.body), (nlohmann::json{{"OrderId", "O-9:01"}}));
  EXPECT_FALSE(requests[1].Header("Authorization").empty());
}

// The trader's road to the price field: a board row's chart opened by a
// double-click, the price drop-down opened by its arrow and closed by Esc,
// a click into the price field, a price typed. Every key reaches the
// field; no hot key fires and Esc only closes the drop-down.
TEST_F(HotKeyOrdersTest, APriceTypedAfterThePriceDropDownGoesIntoTheFieldAndSendsNothing) {
  ShowTradingBoard(*m_window, 0);
  ASSERT_NE(ActiveQuoteView, nullptr);
  auto *board = ActiveQuoteView->FindChildByName2<SOUI::SMCListView>(L"mclv_quotation");
  ASSERT_NE(board, nullptr);
  ASSERT_GT(board->GetMcAdapter()->getCount(), 0);
  const SOUI::CRect rows = board->GetWindowRect();
  m_drive->DoubleClickAt(rows.left + 40, board->GetHeaderCtrl()->GetWindowRect().bottom + 8);
  ASSERT_EQ(ActiveQuoteView->GetViewTab(), 1) << "the row's chart opens";

  auto *combo = Get<SOUI::SComboBase>(L"cbv_quick_price");
  m_drive->ClickAt(combo->GetDropBtnRect().CenterPoint());
  ASSERT_TRUE(combo->IsDropdown());
  PressKey(*m_drive, VK_ESCAPE);
  EXPECT_FALSE(combo->IsDropdown());
  EXPECT_EQ(ActiveQuoteView->GetViewTab(), 1) << "Esc went on to the page keys";

  SOUI::SWindow *price = Find(L"edt_quick_price");
  m_drive->ClickAt(price->GetWindowRect().left + 10, price->GetWindowRect().CenterPoint().y);
  EXPECT_TRUE(price->IsFocused());
  price->SetWindowText(L"");
  for (wchar_t c : std::wstring(L"3700.5")) PressKey(*m_drive, c == L'.' ? VK_OEM_PERIOD : c, c);
  EXPECT_EQ(std::wstring(price->GetWindowText().c_str()), L"3700.5");
  EXPECT_TRUE(Orders().empty()) << "a digit typed into the price field sent an order";
  EXPECT_TRUE(m_boxes.Take().empty());
}

// A buy or sell key typed while an edit of the boards has the focus is the control's key: no order goes out.
TEST_F(HotKeyOrdersTest, NoHotKeyFiresWhileABoardControlHasTheFocus) {
  struct Case {
    int board;
    const wchar_t *control;
  };
  const Case cases[] = {
      {0, L"edt_quick_contract"}, {0, L"edt_quick_price"},     {1, L"edt_three_price"},
      {1, L"edt_three_contract"}, {2, L"edt_tradition_price"}, {2, L"edt_tradition_quantity"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.control, c.control + std::wcslen(c.control)));
    ShowTradingBoard(*m_window, c.board);
    ClickTradePane(*m_drive);
    SOUI::SWindow *control = Find(c.control);
    m_drive->ClickAt(control->GetWindowRect().left + 4, control->GetWindowRect().CenterPoint().y);
    ASSERT_TRUE(control->IsFocused());
    PressKey(*m_drive, '1', L'1');
    PressKey(*m_drive, '3', L'3');
    EXPECT_TRUE(Orders().empty());
    EXPECT_TRUE(m_boxes.Take().empty());
  }
}

TEST_F(HotKeyOrdersTest, EscGoesBackAPage) {
  ASSERT_NE(ActiveQuoteView, nullptr);
  ActiveQuoteView->ShowView(SOUI::SQuoteView::kModeTimeShare);
  ASSERT_EQ(ActiveQuoteView->GetViewTab(), 1);
  PressKey(*m_drive, VK_ESCAPE);
  EXPECT_EQ(ActiveQuoteView->GetViewTab(), 0);
}

}  // namespace
