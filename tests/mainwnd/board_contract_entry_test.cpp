// A code typed into an order board's contract edit, driven with keys and
// clicks through the main window's message loop: the code loads as the
// market tree holds it (lower-case exchanges' codes too), and no board ever
// sends an order for a contract other than the one its edit shows.
#include "Utils/HttpEntity.h"
#include "Utils/HttpRequestId.h"

#include "mainwnd/board_fixture.h"
#include "mainwnd/key_presses.h"
#include "mainwnd/trading_board.h"
#include "support/kit_driver.h"

#include <cwctype>
#include <memory>
#include <string>
#include <vector>

namespace {

// rb of SHFE is written in lower case, IF of CFFEX in upper case.
constexpr int64_t kRebarId = 301;
constexpr int64_t kIndexId = 401;

// Where an order went.
struct OrderContract {
  std::wstring commodityNo;
  std::wstring contractNo;
  bool operator==(const OrderContract &other) const {
    return commodityNo == other.commodityNo && contractNo == other.contractNo;
  }
};
void PrintTo(const OrderContract &order, std::ostream *os) {
  *os << WideToAnsi(order.commodityNo) << " " << WideToAnsi(order.contractNo);
}

class BoardContractEntryTest : public BoardFixture {
 protected:
  void StoreMoreContracts() override {
    ASSERT_TRUE(DBInsertExchange(ExchangeRow(2, L"CFFEX", 2, L"中国金融期货交易所")));
    AddContract(30, L"SHFE", L"rb", kRebarId, L"2705", L"rb2705");
    AddContract(40, L"CFFEX", L"IF", kIndexId, L"2705", L"IF2705");
  }
  void SetUp() override {
    BoardFixture::SetUp();
    for (const wchar_t *code : {L"rb", L"IF"}) {
      CContract *contract = FindContract(code[0] == L'r' ? L"SHFE" : L"CFFEX", code, L"2705");
      ASSERT_NE(contract, nullptr);
      contract->m_snapshot.set_qlastprice(3600);
      contract->m_snapshot.add_applebuy()->set_price(3600);
      contract->m_snapshot.add_applesell()->set_price(3601);
    }
    ShowTradingBoard(*m_window, 0);
    m_drive = std::make_unique<KitDriver>(m_window.get());
    m_requests.Take();
  }
  void TearDown() override {
    m_drive.reset();
    BoardFixture::TearDown();
  }

  static void AddContract(int64_t commodityId, const wchar_t *exchange, const wchar_t *commodity, int64_t id,
                          const wchar_t *no, const wchar_t *code) {
    CCategoryRecord row = CategoryRow(commodityId, exchange, commodity, id, 1, commodity);
    row.m_tickSize = 1;
    ASSERT_TRUE(DBInsertCategory(row));
    CContractRecord contract = ContractRow(id, commodityId, no, code);
    contract.m_contractCode = code;
    ASSERT_TRUE(DBInsertContract(contract));
  }

  // Types `code` into the quick board's contract edit as the user does and
  // presses Enter there.
  void EnterCode(const wchar_t *code) {
    SOUI::SWindow *edit = Find(L"edt_quick_contract");
    m_drive->Click(L"edt_quick_contract");
    ASSERT_TRUE(edit->IsFocused());
    edit->SetWindowText(code);
    PressKey(*m_drive, VK_RETURN);
  }
  // Types `code` key by key into the emptied contract edit `name`, as the
  // trader does, and presses Enter there.
  void TypeCodeAndEnter(const wchar_t *name, const wchar_t *code) {
    SOUI::SWindow *edit = Find(name);
    m_drive->Click(name);
    ASSERT_TRUE(edit->IsFocused());
    edit->SetWindowText(L"");
    for (const wchar_t *c = code; *c != L'\0'; ++c) PressKey(*m_drive, static_cast<UINT>(std::towupper(*c)), *c);
    ASSERT_EQ(Text(name), code);
    PressKey(*m_drive, VK_RETURN, L'\r');
  }
  std::wstring Text(const wchar_t *name) { return Find(name)->GetWindowText().c_str(); }
  int64_t LoadedId(const wchar_t *edit) { return static_cast<int64_t>(Find(edit)->GetUserData()); }

  // The contracts of the orders posted since the last call.
  std::vector<OrderContract> OrderContracts() {
    std::vector<OrderContract> orders;
    for (const PostedRequest &request : m_requests.Take()) {
      if (auto *order = dynamic_cast<COrderHttpEntity *>(request.entity.get()))
        orders.push_back({order->GetCommodityNo(), order->GetContractNo()});
      else if (request.requestId == ConditionAdd)
        orders.push_back({L"conditional", L""});
    }
    return orders;
  }

  std::unique_ptr<KitDriver> m_drive;
};

TEST_F(BoardContractEntryTest, EnterLoadsTheCodeAsTheMarketTreeHoldsIt) {
  struct Case {
    const wchar_t *typed;
    int64_t loaded;
    const wchar_t *shown;
    OrderContract ordered;
  };
  const Case cases[] = {
      {L"IF2705", kIndexId, L"IF2705", {L"IF", L"2705"}},
      {L"rb2705", kRebarId, L"rb2705", {L"rb", L"2705"}},
      {L" RB2705 ", kRebarId, L"rb2705", {L"rb", L"2705"}},  // the one code of that spelling
      {L"if2705", kIndexId, L"IF2705", {L"IF", L"2705"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(WideToAnsi(c.typed));
    m_window->SelectBoardContract(m_contract);
    EnterCode(c.typed);
    EXPECT_TRUE(m_boxes.TakeTexts().empty());
    EXPECT_EQ(LoadedId(L"edt_quick_contract"), c.loaded);
    EXPECT_EQ(Text(L"edt_quick_contract"), c.shown);
    m_requests.Take();
    m_drive->Click(L"lay_quick_mairu");
    EXPECT_EQ(OrderContracts(), std::vector<OrderContract>{c.ordered});
  }
}

// A code that does not load is refused and the loaded code put back, so the
// buttons' prices and the code in view belong to one contract.
TEST_F(BoardContractEntryTest, EnterWithAnUnknownCodePutsTheLoadedCodeBack) {
  EnterCode(L"IF2705");
  ASSERT_EQ(LoadedId(L"edt_quick_contract"), kIndexId);
  EnterCode(L"ZZ9999");
  EXPECT_EQ(m_boxes.TakeTexts(), std::vector<std::wstring>{L"合约不存在:ZZ9999"});
  EXPECT_EQ(Text(L"edt_quick_contract"), L"IF2705");
  EXPECT_EQ(LoadedId(L"edt_quick_contract"), kIndexId);
  m_requests.Take();
  m_drive->Click(L"lay_quick_mairu");
  EXPECT_EQ(OrderContracts(), (std::vector<OrderContract>{{L"IF", L"2705"}}));
}

// The conditional board looks a typed code up on Enter as the other boards
// do: a code it cannot find is refused and the loaded code put back.
TEST_F(BoardContractEntryTest, EnterOnTheConditionalBoardLoadsOrRefusesTheCode) {
  m_drive->Click(L"rdo_tjd");
  TypeCodeAndEnter(L"edt_tjd_contract", L"IF2705");
  EXPECT_TRUE(m_boxes.TakeTexts().empty());
  EXPECT_EQ(LoadedId(L"edt_tjd_contract"), kIndexId);
  EXPECT_EQ(Text(L"edt_tjd_contract"), L"IF2705");

  TypeCodeAndEnter(L"edt_tjd_contract", L"XX9999");
  EXPECT_EQ(m_boxes.TakeTexts(), std::vector<std::wstring>{L"合约不存在:XX9999"});
  EXPECT_EQ(Text(L"edt_tjd_contract"), L"IF2705");
  EXPECT_EQ(LoadedId(L"edt_tjd_contract"), kIndexId);
}

// A code typed but never loaded (no Enter, or a board without a look-up)
// sends nothing: every board refuses the order and shows its contract's
// code again.
TEST_F(BoardContractEntryTest, NoBoardOrdersAContractItsEditDoesNotShow) {
  struct Case {
    const wchar_t *edit;
    const wchar_t *order;
  };
  const Case cases[] = {
      {L"edt_quick_contract", L"lay_quick_mairu"},
      {L"edt_three_contract", L"lay_three_maichu"},
      {L"edt_tradition_contract", L"btn_tradition_order"},
      {L"edt_tjd_contract", L"lay_tjd_mairu"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(WideToAnsi(c.edit));
    m_window->SelectBoardContract(m_contract);
    const std::wstring loaded = Text(c.edit);
    Find(c.edit)->SetWindowText(L"rb2705");
    m_requests.Take();
    Push(c.order);
    EXPECT_TRUE(OrderContracts().empty());
    EXPECT_EQ(m_boxes.TakeTexts(), std::vector<std::wstring>{L"合约rb2705未加载，请输入合约代码后按回车键确认"});
    EXPECT_EQ(Text(c.edit), loaded);

    // The code in view again: the board orders its contract.
    m_boxes.AnswerDialogs([](SOUI::SHostDialog *) { return 1; });  // the conditional board always asks
    Push(c.order);
    EXPECT_TRUE(m_boxes.TakeTexts().empty());
    const std::vector<OrderContract> sent = OrderContracts();
    ASSERT_EQ(sent.size(), 1u);
    if (sent[0].commodityNo != L"conditional") {
      EXPECT_EQ(sent[0], (OrderContract{L"al", L"2502"}));
    }
  }
}

}  // namespace
