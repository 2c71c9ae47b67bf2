// The order actions of the quick, three-key and traditional boards, pushed
// as the user pushes them (the areas' and button's commands): what each
// refuses and says, how it reads its quantity and price, the quick board's
// automatic close-then-open and the orders that reach the REST service.
// Typed prices are also keyed in and clicked through the message loop.
#include "Common/AppEvents.h"
#include "Common/TradeTCPApi.h"
#include "Utils/Encoding.h"
#include "Utils/HttpEntity.h"
#include "Utils/HttpRequestId.h"
#include "Utils/UserConfig.h"
#include "Utils/UserInfo.h"
#include "Window/Adapter/PositionList.h"
#include "Window/SubmitOrderDlg.h"

#include "http/LogCapture.h"
#include "mainwnd/board_fixture.h"
#include "mainwnd/positions_reply.h"
#include "mainwnd/trading_board.h"
#include "support/kit_driver.h"

#include <soui/controls/SComboBox.h>
#include <soui/controls/SListView.h>

#include <functional>
#include <string>
#include <tuple>
#include <vector>

namespace {

using BoardOrdersTest = BoardFixture;

// ---- the failure table, one fresh window per row

struct FailureCase {
  const char *what;
  std::function<void(BoardFixture &)> arrange;
  const wchar_t *pushed;
  std::vector<std::wstring> shown;
  bool errorLine = false;
};

class BoardFailureTest : public BoardFixture, public testing::WithParamInterface<FailureCase> {};

TEST_P(BoardFailureTest, StopsWithItsMessageAndSendsNothing) {
  const FailureCase &c = GetParam();
  LogCapture log;
  c.arrange(*this);
  Push(c.pushed);
  EXPECT_EQ(m_boxes.TakeTexts(), c.shown);
  EXPECT_TRUE(Orders().empty());
  EXPECT_EQ(log.CountErrors(WideToAnsi(L"数据库没有查到该合约信息:9999")), c.errorLine ? 1 : 0);
}

void NoSession(BoardFixture &f) { f.LogOut(); }
void QuantityZero(BoardFixture &f) {
  for (const wchar_t *edit : {L"edt_quick_quantity", L"edt_three_quantity", L"edt_tradition_quantity"})
    f.SetText(edit, L"0");
}
void NoQuote(BoardFixture &f) {
  f.m_contract->m_snapshot.Clear();
  f.SelectMode(L"cbv_quick_price", 0);
  f.SelectMode(L"cbv_three_price", 0);
}

const FailureCase kFailures[] = {
    {"quick, not logged in", NoSession, L"lay_quick_mairu", {L"交易服务器未连接，请稍后重试！"}},
    {"three close, not logged in", NoSession, L"lay_three_pingcang", {L"交易服务器未连接，请稍后重试！"}},
    {"traditional, not logged in", NoSession, L"btn_tradition_order", {L"交易服务器未连接，请稍后重试！"}},
    {"contract missing from the database",
     [](BoardFixture &f) { f.Find(L"edt_quick_contract")->SetUserData(9999); },
     L"lay_quick_maichu",
     {},
     true},
    {"three-key contract missing from the database",
     [](BoardFixture &f) { f.Find(L"edt_three_contract")->SetUserData(9999); },
     L"lay_three_mairu",
     {},
     true},
    {"quick quantity 0", QuantityZero, L"lay_quick_mairu", {L"下单数量不能小于1"}},
    {"three-key quantity 0", QuantityZero, L"lay_three_maichu", {L"下单数量不能小于1"}},
    {"traditional quantity 0", QuantityZero, L"btn_tradition_order", {L"下单数量不能小于1"}},
    {"three-key close without a selected position",
     [](BoardFixture &) {},
     L"lay_three_pingcang",
     {L"请选中要平掉的持仓"}},
    {"missing quote", NoQuote, L"lay_quick_mairu", {}},
    {"declined confirmation",
     [](BoardFixture &) { CUserConfig::GetInstance()->SetOrderVerify(true); },  // the script cancels dialogs
     L"lay_three_mairu",
     {}},
    {"quantity edit missing",
     [](BoardFixture &f) {
       SOUI::SWindow *edit = f.Find(L"edt_quick_quantity");
       edit->GetParent()->DestroyChild(edit);
     },
     L"lay_quick_mairu",
     {}},
    {"price combo missing",
     [](BoardFixture &f) {
       SOUI::SWindow *combo = f.Find(L"cbv_tradition_price");
       combo->GetParent()->DestroyChild(combo);
     },
     L"btn_tradition_order",
     {}},
    // Price first on the three-key board, quantity first on the quick one.
    {"three-key, quantity 0 and no quote",
     [](BoardFixture &f) {
       QuantityZero(f);
       NoQuote(f);
     },
     L"lay_three_mairu",
     {}},
    {"quick, quantity 0 and no quote",
     [](BoardFixture &f) {
       QuantityZero(f);
       NoQuote(f);
     },
     L"lay_quick_mairu",
     {L"下单数量不能小于1"}},
};

INSTANTIATE_TEST_SUITE_P(Rows, BoardFailureTest, testing::ValuesIn(kFailures),
                         [](const testing::TestParamInfo<FailureCase> &info) {
                           std::string name;
                           for (const char *p = info.param.what; *p != '\0'; ++p)
                             if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
                           return name;
                         });

// ---- quantities, prices and sides

TEST_F(BoardOrdersTest, QuantityIsReadAsWtoiReadsIt) {
  struct QuantityCase {
    const wchar_t *text;
    int quantity;  // 0: refused
  };
  const QuantityCase cases[] = {{L"5", 5},      {L"+3", 3}, {L" 4", 4},  {L"2.7", 2},
                                {L"12abc", 12}, {L"-2", 0}, {L"abc", 0}, {L"", 0}};
  for (const QuantityCase &c : cases) {
    SCOPED_TRACE(WideToUtf8(c.text));
    SetText(L"edt_quick_quantity", c.text);
    Push(L"lay_quick_mairu");
    const std::vector<SentOrder> sent = Orders();
    if (c.quantity == 0) {
      EXPECT_TRUE(sent.empty());
      EXPECT_EQ(m_boxes.TakeTexts(), std::vector<std::wstring>{L"下单数量不能小于1"});
    } else {
      ASSERT_EQ(sent.size(), 1u);
      EXPECT_EQ(sent[0].quantity, c.quantity);
      EXPECT_TRUE(m_boxes.Take().empty());
    }
  }
}

TEST_F(BoardOrdersTest, EachBoardPricesItsSideByItsMode) {
  // bid 100.5, ask 101, last 100.5, tick 0.5
  struct PriceCase {
    const wchar_t *combo;
    int item;
    const wchar_t *pushed;
    SentOrder order;
  };
  const PriceCase cases[] = {
      {L"cbv_quick_price", 4, L"lay_quick_maichu", {'S', 'O', '2', 1, 100.0}},
      {L"cbv_quick_price", 0, L"lay_quick_maichu", {'S', 'O', '2', 1, 100.5}},
      {L"cbv_quick_price", 1, L"lay_quick_maichu", {'S', 'O', '2', 1, 101}},
      {L"cbv_quick_price", 4, L"lay_quick_mairu", {'B', 'O', '2', 1, 101.5}},
      {L"cbv_quick_price", 2, L"lay_quick_mairu", {'B', 'O', '1', 1, 0}},
      {L"cbv_three_price", 0, L"lay_three_mairu", {'B', 'O', '2', 1, 101}},
      {L"cbv_three_price", 1, L"lay_three_maichu", {'S', 'O', '2', 1, 101}},
      {L"cbv_tradition_price", 3, L"btn_tradition_order", {'B', 'O', '2', 1, 100.5}},
  };
  for (const PriceCase &c : cases) {
    SCOPED_TRACE(testing::Message() << "item " << c.item << " of " << WideToUtf8(c.pushed));
    SelectMode(c.combo, c.item);
    Push(c.pushed);
    EXPECT_EQ(Orders(), std::vector<SentOrder>{c.order});
  }
  // A typed price goes out as typed.
  SetText(L"cbv_tradition_price", L"99.5");
  CheckRadio(L"rdo_tradition_sell");
  CheckRadio(L"rdo_tradition_close");
  Push(L"btn_tradition_order");
  EXPECT_EQ(Orders(), (std::vector<SentOrder>{{'S', 'C', '2', 1, 99.5}}));
}

// What the trader typed is what is sent, or nothing is, before any
// confirmation: a price between two ticks (al's is 0.5) went out rounded to
// the tick's decimals, a text with a number in front as that number, and
// one with no number at 0.
TEST_F(BoardOrdersTest, ATypedPriceThatIsNoNumberOrOffTheTickIsRefusedOnEveryBoard) {
  ASSERT_NO_FATAL_FAILURE(HoldPositions({PositionJson("P1", "SHFE", "2502", 'B', 3, "al")}));
  Get<SOUI::SMCListView>(L"mclv_hold")->SetSel(0);
  CUserConfig::GetInstance()->SetOrderVerify(true);
  const struct {
    const wchar_t *combo;
    const wchar_t *pushed;
  } boards[] = {{L"cbv_quick_price", L"lay_quick_mairu"},
                {L"cbv_three_price", L"lay_three_maichu"},
                {L"cbv_three_price", L"lay_three_pingcang"},
                {L"cbv_tradition_price", L"btn_tradition_order"}};
  const struct {
    const wchar_t *typed;
    const wchar_t *message;
  } prices[] = {{L"abc", L"下单价格不正确"},
                {L"100.5abc", L"下单价格不正确"},
                {L"100.3", L"下单价格须为最小变动价位0.5的整数倍"},
                {L"100.26", L"下单价格须为最小变动价位0.5的整数倍"}};
  for (const auto &board : boards) {
    for (const auto &price : prices) {
      SCOPED_TRACE(WideToUtf8(std::wstring(board.pushed) + L" " + price.typed));
      SetText(board.combo, price.typed);
      Push(board.pushed);
      EXPECT_EQ(m_boxes.TakeTexts(), std::vector<std::wstring>{price.message});
      EXPECT_TRUE(m_boxes.OtherDialogs().empty()) << "no confirmation";
      EXPECT_TRUE(Orders().empty());
    }
  }
}

TEST_F(BoardOrdersTest, ThreeKeyCloseTakesTheSelectedPositionsContractAndTheOppositeSide) {
  ASSERT_NO_FATAL_FAILURE(HoldPositions(
      {PositionJson("P1", "SHFE", "2502", 'B', 3, "al"), PositionJson("P2", "SHFE", "2502", 'S', 4, "al")}));
  // The board shows another contract; the close does not read it.
  m_window->SelectBoardContract(OtherContract());
  m_requests.Take();  // its margin query
  SetText(L"edt_three_quantity", L"2");
  auto *holds = Get<SOUI::SMCListView>(L"mclv_hold");
  holds->SetSel(0);  // the long
  SelectMode(L"cbv_three_price", 0);
  Push(L"lay_three_pingcang");
  std::vector<PostedRequest> posted = m_requests.Take();
  ASSERT_EQ(posted.size(), 1u);
  auto *order = dynamic_cast<COrderHttpEntity *>(posted[0].entity.get());
  ASSERT_NE(order, nullptr);
  EXPECT_EQ(std::wstring(order->GetCommodityNo()), L"al");
  EXPECT_EQ(std::wstring(order->GetContractNo()), L"2502");
  EXPECT_EQ(SentOrder::Of(*order), (SentOrder{'S', 'C', '2', 2, 100.5}));  // sold at the best bid

  holds->SetSel(1);  // the short
  SelectMode(L"cbv_three_price", 1);
  Push(L"lay_three_pingcang");
  EXPECT_EQ(Orders(), (std::vector<SentOrder>{{'B', 'C', '2', 2, 100.5}}));  // bought at the best bid
}

TEST_F(BoardOrdersTest, TraditionalBoardAsksForAMissingSideOrEffectBeforeThePrice) {
  SetText(L"cbv_tradition_price", L"abc");  // a price it would refuse
  for (const wchar_t *radio : {L"rdo_tradition_buy", L"rdo_tradition_sell"}) Find(radio)->SetCheck(FALSE);
  Push(L"btn_tradition_order");
  EXPECT_EQ(m_boxes.TakeTexts(), std::vector<std::wstring>{L"请选择买卖方向"});
  CheckRadio(L"rdo_tradition_sell");
  for (const wchar_t *radio : {L"rdo_tradition_open", L"rdo_tradition_close"}) Find(radio)->SetCheck(FALSE);
  Push(L"btn_tradition_order");
  EXPECT_EQ(m_boxes.TakeTexts(), std::vector<std::wstring>{L"请选择开平方向"});
  EXPECT_TRUE(Orders().empty());
}

// ---- the quick board's automatic close-then-open

TEST_F(BoardOrdersTest, AutomaticCloseClosesOppositePositionsInListOrderThenOpensTheRest) {
  struct AutoCase {
    const char *what;
    std::vector<std::string> positions;
    std::vector<SentOrder> sent;
    bool automatic;  // the confirmation says "自动"
  };
  const AutoCase cases[] = {
      {"shorts of 2 then 4",
       {PositionJson("P1", "SHFE", "2502", 'S', 2, "al"), PositionJson("P2", "SHFE", "2502", 'S', 4, "al")},
       {{'B', 'C', '2', 2, 100.5}, {'B', 'C', '2', 3, 100.5}},
       true},
      {"shorts of 2 and 1 around a long",
       {PositionJson("P1", "SHFE", "2502", 'S', 2, "al"), PositionJson("P2", "SHFE", "2502", 'B', 7, "al"),
        PositionJson("P3", "SHFE", "2502", 'S', 1, "al")},
       {{'B', 'C', '2', 2, 100.5}, {'B', 'C', '2', 1, 100.5}, {'B', 'O', '2', 2, 100.5}},
       true},
      {"only longs", {PositionJson("P1", "SHFE", "2502", 'B', 2, "al")}, {{'B', 'O', '2', 5, 100.5}}, true},
      {"positions of another contract only",
       {PositionJson("P1", "SHFE", "2501", 'S', 2, "cu")},
       {{'B', 'O', '2', 5, 100.5}},
       false},
  };
  CUserConfig::GetInstance()->SetOrderVerify(true);
  std::vector<std::wstring> confirmed;
  m_boxes.AnswerDialogs([&](SOUI::SHostDialog *dialog) {
    confirmed.push_back(DialogText(dialog));
    return 1;
  });
  Find(L"chk_quick_cpauto")->SetCheck(TRUE);
  SelectMode(L"cbv_quick_price", 3);
  SetText(L"edt_quick_quantity", L"5");
  for (const AutoCase &c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NO_FATAL_FAILURE(HoldPositions(c.positions));
    confirmed.clear();
    Push(L"lay_quick_mairu");
    EXPECT_EQ(Orders(), c.sent);
    ASSERT_EQ(confirmed.size(), 1u);  // one confirmation for the whole action
    EXPECT_EQ(confirmed[0].find(L"自动") != std::wstring::npos, c.automatic);
  }
}

// The closes are sized from the positions as they are once the user has
// confirmed: a push handled inside the confirmation's loop may have closed
// one meanwhile, and a close of a position that is gone would be refused by
// the back-end (and copied to the followers) while fewer lots open.
TEST_F(BoardOrdersTest, AutomaticCloseReadsThePositionsAfterTheConfirmation) {
  CUserConfig::GetInstance()->SetOrderVerify(true);
  Find(L"chk_quick_cpauto")->SetCheck(TRUE);
  SelectMode(L"cbv_quick_price", 3);
  SetText(L"edt_quick_quantity", L"5");
  ASSERT_NO_FATAL_FAILURE(HoldPositions({PositionJson("P1", "SHFE", "2502", 'S', 2, "al")}));
  // Declared as start-up declares the trade session's events.
  SOUI::SNotifyCenter::getSingleton().addEvent(EventPositionUpdate::EventID, EventPositionUpdate::GetClassName());
  m_boxes.AnswerDialogs([](SOUI::SHostDialog *) {
    // The short is closed elsewhere while the confirmation is open.
    auto *push = new EventPositionUpdate(nullptr);
    push->m_position.PositionNo = L"P1";
    push->m_position.ExchangeNo = L"SHFE";
    push->m_position.CommodityType = 'F';
    push->m_position.CommodityNo = L"al";
    push->m_position.ContractNo = L"2502";
    push->m_position.Side = 'S';
    push->m_position.PositionQty = 0;
    SOUI::SNotifyCenter::getSingleton().FireEventAsync(push);
    push->Release();
    SOUI::SMessageLoop::PumpMessages();
    return 1;
  });
  Push(L"lay_quick_mairu");
  EXPECT_EQ(Orders(), (std::vector<SentOrder>{{'B', 'O', '2', 5, 100.5}}));
}

}  // namespace

// ---- typed prices, keyed in and clicked as the trader does

// rb ticks 1 and 6E of CME 0.00005, beside al's 0.5; wr's tick is not known
// (0).
class TypedPriceTest : public BoardFixture {
 protected:
  void StoreMoreContracts() override {
    ASSERT_TRUE(DBInsertExchange(ExchangeRow(3, L"CME", 3, L"芝加哥商业交易所")));
    for (const auto &[id, exchange, commodity, tick] :
         {std::tuple{30, L"SHFE", L"rb", 1.0}, std::tuple{60, L"CME", L"6E", 0.00005},
          std::tuple{70, L"SHFE", L"wr", 0.0}}) {
      CCategoryRecord row = CategoryRow(id, exchange, commodity, id * 10 + 1, id, commodity);
      row.m_tickSize = tick;
      ASSERT_TRUE(DBInsertCategory(row));
      ASSERT_TRUE(DBInsertContract(ContractRow(id * 10 + 1, id, L"2705")));
    }
  }
  void SetUp() override {
    BoardFixture::SetUp();
    CUserConfig::GetInstance()->SetOrderVerify(true);
    m_boxes.AnswerDialogs([this](SOUI::SHostDialog *dialog) {
      if (dynamic_cast<CSubmitOrderDlg *>(dialog) == nullptr) return IDCANCEL;
      m_confirmations.push_back(DialogText(dialog));
      return IDOK;
    });
  }

  // Clicks into the price field of the board shown, empties it and types
  // `price` key by key.
  void TypePrice(KitDriver &drive, const wchar_t *combo, const wchar_t *price) {
    SOUI::SWindow *edit = Get<SOUI::SComboBox>(combo)->GetEditCtrl();
    const SOUI::CPoint at = edit->GetWindowRect().CenterPoint();
    drive.ClickAt(at.x - 10, at.y);
    ASSERT_TRUE(edit->IsFocused());
    edit->SetWindowText(L"");
    for (const wchar_t *c = price; *c != L'\0'; ++c) drive.Char(*c);
  }

  std::vector<std::wstring> m_confirmations;
};

// What the trader typed is what is sent, or the field says why not before
// any confirmation: 3700.5 on rb's tick of 1 went out as 3701 while the
// board kept showing 3700.5. Without a tick nothing can be checked, and
// nothing is rounded either: 3700.5 on wr is confirmed and sent as 3700.5.
TEST_F(TypedPriceTest, APriceOffTheTickIsRefusedBeforeTheConfirmationAndAWholeTickOneIsSentAsTyped) {
  struct Case {
    const wchar_t *exchange, *commodity, *contract;
    int board;  // 0 quick, 1 three-key, 2 traditional
    const wchar_t *combo, *pushed, *typed;
    const wchar_t *refusal;  // null: confirmed and sent
    SentOrder sent;
  };
  const Case cases[] = {
      {L"SHFE", L"rb", L"2705", 0, L"cbv_quick_price", L"lay_quick_mairu", L"3700.5",
       L"下单价格须为最小变动价位1的整数倍", {}},
      {L"SHFE", L"rb", L"2705", 0, L"cbv_quick_price", L"lay_quick_mairu", L"3700", nullptr, {'B', 'O', '2', 1, 3700}},
      {L"SHFE", L"al", L"2502", 1, L"cbv_three_price", L"lay_three_maichu", L"100.3",
       L"下单价格须为最小变动价位0.5的整数倍", {}},
      {L"SHFE", L"al", L"2502", 1, L"cbv_three_price", L"lay_three_maichu", L"100.5", nullptr, {'S', 'O', '2', 1, 100.5}},
      {L"CME", L"6E", L"2705", 2, L"cbv_tradition_price", L"btn_tradition_order", L"1.08412",
       L"下单价格须为最小变动价位0.00005的整数倍", {}},
      {L"CME", L"6E", L"2705", 2, L"cbv_tradition_price", L"btn_tradition_order", L"1.08415", nullptr,
       {'B', 'O', '2', 1, 1.08415}},
      {L"SHFE", L"wr", L"2705", 0, L"cbv_quick_price", L"lay_quick_mairu", L"3700.5", nullptr,
       {'B', 'O', '2', 1, 3700.5}},
  };
  KitDriver drive(m_window.get());
  for (const Case &c : cases) {
    SCOPED_TRACE(WideToUtf8(std::wstring(c.commodity) + L" " + c.typed));
    CContract *contract = FindContract(c.exchange, c.commodity, c.contract);
    ASSERT_NE(contract, nullptr);
    m_window->SelectBoardContract(contract);
    ShowTradingBoard(*m_window, c.board);
    if (c.board == 2) {
      drive.Click(L"rdo_tradition_buy");
      drive.Click(L"rdo_tradition_open");
    }
    m_requests.Take();
    m_confirmations.clear();
    ASSERT_NO_FATAL_FAILURE(TypePrice(drive, c.combo, c.typed));
    drive.Click(c.pushed);
    EXPECT_EQ(std::wstring(Get<SOUI::SComboBox>(c.combo)->GetWindowText().c_str()), c.typed);
    if (c.refusal != nullptr) {
      EXPECT_EQ(m_boxes.TakeTexts(), std::vector<std::wstring>{c.refusal});
      EXPECT_TRUE(m_confirmations.empty());
      EXPECT_TRUE(Orders().empty());
    } else {
      EXPECT_TRUE(m_boxes.TakeTexts().empty());
      ASSERT_EQ(m_confirmations.size(), 1u);
      EXPECT_NE(m_confirmations[0].find(std::wstring(L"下单价格:") + c.typed), std::wstring::npos);
      EXPECT_EQ(Orders(), std::vector<SentOrder>{c.sent});
    }
  }
}
