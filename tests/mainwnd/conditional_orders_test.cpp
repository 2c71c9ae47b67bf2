// The conditional orders of the main window: the board's checks,
// confirmation and request 49, its reset and price spins, the list's fill
// from request 52, delete (51) and edit (the dialog CTjdDlg), and the edit
// dialog itself with its list, editors, request 50, replies and error line.
#include "Common/AppEvents.h"
#include "Common/TradeTCPApi.h"
#include "Common/proto.pb.h"
#include "Utils/HttpEntity.h"
#include "Utils/HttpRequestId.h"
#include "Utils/UserConfig.h"
#include "Utils/UserInfo.h"
#include "Window/Adapter/TjdAdapter.h"
#include "Window/SubmitOrderDlg.h"
#include "Window/TjdDlg.h"
#include "peers/FramePeer.h"

#include "http/LogCapture.h"
#include "mainwnd/condition_orders_json.h"
#include "support/host_picture.h"
#include "support/http_peer_test.h"
#include "support/main_window_fixture.h"
#include "support/timer_clock.h"

#include <soui/controls/SComboBox.h>
#include <soui/controls/SListView.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using nlohmann::json;

// Cut to 32 bits this id would come out as 7, so the tests that compare a sent id with the whole
// value notice any narrowing on the way from the list to the request.
constexpr int64_t kBigId = (int64_t{1} << 32) + 7;  // the back-end's ids outgrow 32 bits
// Expected in two places: as the text of txt_caption in the order confirmation and as the title of
// the message box that asks before a delete.
constexpr wchar_t kConditionTitle[] = L"云条件单提示";

// Drives the conditional-order page of a real main window. Input goes in through Type, Combo,
// Click and Spin; results come out through m_boxes (message boxes and dialogs), m_requests (posted
// requests) and the list's adapter. The Take calls empty what they read, so each check sees only
// what happened since the last one.
class ConditionalOrdersTest : public MainWindowFixture {
 protected:
  // The order matters: the rows must be in the database before OpenMainWindow, because the window
  // builds its market tree when it is made. The session is created last and stays unconnected
  // until a test calls LogIn.
  void SetUp() override {
    MainWindowFixture::SetUp();
    // al ticks 0.2 and rb 0.5; they are found in the local database, cu
    // (the fixture's) not: it leaves the database once the market tree
    // holds it.
    for (const auto &[id, no, tick] : {std::tuple{20, L"al", 0.2}, std::tuple{30, L"rb", 0.5}}) {
      // The fourth argument is the id of the commodity's contract row inserted below: 20 * 10 + 1
      // = 201 for al and 30 * 10 + 1 = 301 for rb. A new commodity in this loop needs a contract
      // row numbered the same way.
      CCategoryRecord commodity = CategoryRow(id, L"SHFE", no, id * 10 + 1, id, no);
      commodity.m_tickSize = tick;
      ASSERT_TRUE(DBInsertCategory(commodity));
    }
    ASSERT_TRUE(DBInsertContract(ContractRow(201, 20, L"2502", L"沪铝2502")));
    ASSERT_TRUE(DBInsertContract(ContractRow(301, 30, L"2410", L"螺纹钢2410")));
    // TA of CZCE ticks 2.
    ASSERT_TRUE(DBInsertExchange(ExchangeRow(5, L"CZCE", 5, L"郑州商品交易所")));
    CCategoryRecord pta = CategoryRow(50, L"CZCE", L"TA", 501, 50, L"PTA");
    pta.m_tickSize = 2;
    ASSERT_TRUE(DBInsertCategory(pta));
    ASSERT_TRUE(DBInsertContract(ContractRow(501, 50, L"2705", L"PTA2705")));
    // Requests are later expected to carry exactly this token.
    CUserInfo::GetInstance()->SetToken(L"tok-1");
    OpenMainWindow();
    DropFixtureContractFromDatabase();
    m_session.CreateApi();
  }
  // The token and the user configuration live in singletons that outlast the fixture. Without
  // these two resets a following test would start with "tok-1", or with the order confirmation
  // still switched off by the test that does so.
  void TearDown() override {
    MainWindowFixture::TearDown();
    CUserInfo::GetInstance()->SetToken(L"");
    CUserConfig::GetInstance()->SetDefaults();
  }

  // The trade session authenticated by the trade push peer.
  void LogIn() {
    // A failed ASSERT here leaves LogIn alone, not the test that called it, which is why callers
    // wrap the call in ASSERT_NO_FATAL_FAILURE.
    m_session.Connect(SOUI::SStringW(AnsiToWide(m_push.Address())));
    // The reply may not go out before the session has asked, so wait until the peer has recorded
    // the authentication request.
    ASSERT_TRUE(m_push.WaitFrames([](const std::vector<peers::RecordedFrame> &frames) {
      for (const auto &frame : frames) {
        if (frame.type == QX_TRADE_SDK::REQ_OPT_AUTH) return true;
      }
      return false;
    }));
    QX_TRADE_SDK::CZELRspUserAuthField reply;
    reply.set_msg("ok");
    ASSERT_TRUE(m_push.SendFrame(QX_TRADE_SDK::RSP_OPT_AUTH, 0, reply.SerializeAsString(), 0));
    // Sending the frame does not mean the session has handled it. Keep the message loop turning
    // until it reports the login, or give up at the limit.
    ASSERT_TRUE(SOUI::SMessageLoop::PumpUntil([this] { return m_session.IsLoggedIn(); }, 10000));
  }

  // Loads the contract into the boards as a choice of the user does.
  void Load(const wchar_t *commodityNo, const wchar_t *contractNo, const wchar_t *exchangeNo = L"SHFE") {
    // The contract is looked up as an object, so this works for contracts FindContract knows. A
    // null result ends Load but not the test, whose later checks then run against the contract
    // loaded before.
    CContract *contract = FindContract(exchangeNo, commodityNo, contractNo);
    ASSERT_NE(contract, nullptr);
    m_window->SelectBoardContract(contract);
  }
  // GetWindowText returns a temporary; the conversion to std::wstring copies the characters before
  // it goes.
  std::wstring TextOf(const wchar_t *name) const { return Find(name)->GetWindowText().c_str(); }
  void Type(const wchar_t *name, const wchar_t *text) const { Find(name)->SetWindowText(text); }
  SOUI::SComboBox *Combo(const wchar_t *name) const { return m_window->FindChildByName2<SOUI::SComboBox>(name); }
  // Fires the command event directly instead of simulating a mouse press, so it works although the
  // page is hidden.
  void Click(const wchar_t *name) const { Find(name)->FireCommand(); }
  // A spin press on behalf of its buddy, as the spin fires it.
  template <class Event>
  void Spin(const wchar_t *spin, const wchar_t *buddy) const {
    // Forwards to the static overload, which the edit dialog's tests use with their own host
    // window.
    Spin<Event>(*m_window, spin, buddy);
  }
  template <class Event>
  static void Spin(SOUI::SHostWnd &host, const wchar_t *spin, const wchar_t *buddy) {
    // The edit field is the sender inside the event while the spin button is the window that fires
    // it. Both names are needed, and swapping them would describe a press on the wrong control.
    Event event(host.FindChildByName(buddy));
    host.FindChildByName(spin)->FireEvent(event);
  }

  // Answers the conditional-order confirmation with `result`, keeping its
  // caption and the texts of its body.
  void AnswerConfirmation(int result) {
    // The callback stays installed after this method returns, so it holds `result` by value. Any
    // dialog that is not the order confirmation is cancelled and leaves no caption, which makes
    // the size of m_captions the number of confirmations shown.
    m_boxes.AnswerDialogs([this, result](SOUI::SHostDialog *dialog) {
      if (dynamic_cast<CSubmitOrderDlg *>(dialog) == nullptr) return IDCANCEL;
      m_captions.emplace_back(dialog->FindChildByName(L"txt_caption")->GetWindowText().c_str());
      return result;
    });
  }
  // The conditional orders posted since the last Take (loading a contract
  // also asks for its margin).
  std::vector<PostedRequest> TakeConditionAdds() {
    // Take empties the recorder, so requests of other kinds are dropped here and cannot turn up in
    // a later check.
    std::vector<PostedRequest> adds;
    for (PostedRequest &request : m_requests.Take()) {
      if (request.requestId == ConditionAdd) adds.push_back(std::move(request));
    }
    return adds;
  }
  // The order numbers of a window's mclv_tjd, top to bottom.
  static std::vector<std::wstring> Listed(SOUI::SHostWnd &host) {
    // Reads the adapter rather than row windows, so it needs no visible list. GetRow returning
    // false past the last row ends the loop, and an empty list gives an empty vector.
    auto *list = host.FindChildByName2<SOUI::SMCListView>(L"mclv_tjd");
    auto *adapter = dynamic_cast<CTjdAdapter *>(list->GetMcAdapter());
    std::vector<std::wstring> numbers;
    CConditionOrderRow row;
    for (int i = 0; adapter->GetRow(i, row); ++i) numbers.push_back(row.ConditionOrderNo.c_str());
    return numbers;
  }
  std::vector<std::wstring> ListNumbers() const { return Listed(*m_window); }
  // The text of `column` in row `row` of the page's list, as its adapter
  // fills a row window (the page is hidden, so the list shows no rows).
  std::wstring Cell(int row, const wchar_t *column) {
    // Holds just the three columns the tests ask for. Another column has to be added here before
    // Cell can read it.
    pugi::xml_document templ;
    templ.load_string("<template><text name='txt_ordertype'/><text name='txt_orderprice'/>"
                      "<text name='txt_updatetime'/></template>");
    // The probe is made on the first call and used again for later rows, so each fill has to
    // overwrite the one before. An empty trigger time read after a row that had one shows that the
    // adapter clears the cell too.
    if (m_probe == nullptr) {
      m_window->CreateChildren(L"<window name='probe_row' pos='0,0,300,20'/>");
      m_probe = Find(L"probe_row");
    }
    m_window->FindChildByName2<SOUI::SMCListView>(L"mclv_tjd")->GetMcAdapter()->getView(row, m_probe,
                                                                                       templ.document_element());
    SOUI::SWindow *text = m_probe->FindChildByName(column);
    return text != nullptr ? std::wstring(text->GetWindowText().c_str()) : L"<none>";
  }

  // Declared before m_session and therefore destroyed after it: the session goes while the peer it
  // is connected to still exists.
  peers::FramePeer m_push{peers::Protocol::kTrade};
  CTradeTCPApi m_session;
  // One entry for each confirmation AnswerConfirmation has seen. Tests that loop over cases clear
  // it before each one.
  std::vector<std::wstring> m_captions;
  // Null until Cell is first called. The window belongs to the main window's tree, so the fixture
  // does not free it.
  SOUI::SWindow *m_probe = nullptr;
};

// Starts without a login to meet the connection check, then logs in and breaks one input at a time
// in an order that is otherwise complete. The last case passes the input checks and is turned down
// at the confirmation instead. A contract missing from the database closes the test.
TEST_F(ConditionalOrdersTest, ASubmitStopsAtTheFirstFailingCheckWithoutSending) {
  LogCapture log;
  Load(L"al", L"2502");
  const ShownMessageBox notLoggedIn{kProductTitle, L"交易服务器未连接，请稍后重试！", 0x30};
  Click(L"lay_tjd_mairu");
  EXPECT_EQ(m_boxes.Take(), std::vector<ShownMessageBox>{notLoggedIn});
  // Done after the first click on purpose, since that click is about the missing connection.
  ASSERT_NO_FATAL_FAILURE(LogIn());

  struct Case {
    const char *what;
    std::function<void()> change;
    const wchar_t *message;  // null: none shown
    int confirmation;        // the answer when it is asked; 0 when it must not be
  };
  // The off-tick prices lie between two ticks: 3500.1 / 0.2 = 17500.5, 3512.3 / 0.2 = 17561.5 and
  // 6701 / 2 = 3350.5. The message names the tick of the loaded commodity, so al's cases read 0.2
  // and TA's reads 2.
  const std::vector<Case> cases = {
      {"quantity 0", [this] { Type(L"edt_tjd_quantity", L"0"); }, L"下单数量不能小于1", 0},
      {"quantity empty", [this] { Type(L"edt_tjd_quantity", L""); }, L"下单数量不能小于1", 0},
      {"quantity no number", [this] { Type(L"edt_tjd_quantity", L"x2"); }, L"下单数量不能小于1", 0},
      {"trigger price no number", [this] { Type(L"edt_tjd_conditionPrice", L"abc"); }, L"触发价格不正确", 0},
      {"trigger price empty", [this] { Type(L"edt_tjd_conditionPrice", L""); }, L"触发价格不正确", 0},
      // Between two of al's 0.2 ticks: the back end would refuse it after the
      // confirmation.
      {"trigger price off the tick", [this] { Type(L"edt_tjd_conditionPrice", L"3500.1"); },
       L"触发价格须为最小变动价位0.2的整数倍", 0},
      // TA ticks 2: 6701 passed the confirmation and the back end refused it
      // as "触发条件错误".
      {"trigger price off TA's tick",
       [this] {
         // Loading a contract replaces the prices in the editors, so the trigger price has to be
         // typed after it.
         Load(L"TA", L"2705", L"CZCE");
         Type(L"edt_tjd_conditionPrice", L"6701");
       },
       L"触发价格须为最小变动价位2的整数倍", 0},
      {"trigger price with more than a number", [this] { Type(L"edt_tjd_conditionPrice", L"3500x"); },
       L"触发价格不正确", 0},
      {"limit price off the tick",
       [this] {
         // Item 1 is the limit order. The price of a market order is not refused, as the test of
         // confirmed orders shows with "abc", so the case would prove nothing with item 0.
         Combo(L"cbv_tjd_ordertype")->SetCurSel(1);
         Type(L"edt_orderprice", L"3512.3");
       },
       L"委托价格须为最小变动价位0.2的整数倍", 0},
      {"limit price no number",
       [this] {
         Combo(L"cbv_tjd_ordertype")->SetCurSel(1);
         Type(L"edt_orderprice", L"--");
       },
       L"委托价格不正确", 0},
      {"confirmation declined", [] {}, nullptr, IDCANCEL},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // Each case begins with a fresh load and two prices on al's tick, 3512 being 17560 ticks of
    // 0.2 and 3500 being 17500. What the case then changes is the one thing wrong.
    Load(L"al", L"2502");
    Type(L"edt_orderprice", L"3512");
    Type(L"edt_tjd_conditionPrice", L"3500");
    c.change();
    m_captions.clear();
    AnswerConfirmation(c.confirmation);
    Click(L"lay_tjd_maichu");
    const std::vector<ShownMessageBox> shown = m_boxes.Take();
    if (c.message != nullptr) {
      EXPECT_EQ(shown, (std::vector<ShownMessageBox>{{kProductTitle, c.message, 0x30}}));
    } else {
      EXPECT_TRUE(shown.empty());
    }
    // With an expected answer of 0 a dialog that opens all the same still records its caption, so
    // the count would be 1 and the case would fail.
    EXPECT_EQ(m_captions.size(), c.confirmation != 0 ? 1u : 0u);
    EXPECT_TRUE(TakeConditionAdds().empty());
  }

  // A contract the local database does not hold: an error line alone.
  Load(L"cu", kFixtureContract);
  Click(L"lay_tjd_mairu");
  EXPECT_TRUE(m_boxes.Take().empty());
  EXPECT_TRUE(TakeConditionAdds().empty());
  // The capture has been running since the top of the test, so a count of 1 also says that none of
  // the earlier clicks logged this line.
  EXPECT_EQ(log.CountErrors(WideToAnsi(L"数据库没有查到该合约信息:") + "101"), 1);
}

// Each case fills the whole board, confirms, and compares every field of the one request posted.
// Combo boxes are set by item index and the request is checked by code, so the mapping between the
// two is covered as well. The last part repeats this for a commodity without a known tick.
TEST_F(ConditionalOrdersTest, AConfirmedOrderIsSentAsTheBoardHoldsItRounded) {
  ASSERT_NO_FATAL_FAILURE(LogIn());
  // TearDown puts the configuration back to its defaults.
  CUserConfig::GetInstance()->SetOrderVerify(false);  // asked all the same
  struct Case {
    const char *what;
    const wchar_t *commodity, *contract;
    int orderTypeItem;
    const wchar_t *orderPrice, *conditionPrice, *quantity;
    bool sell, close;
    int priceTypeItem, conditionTypeItem, timeInForceItem;
    double sentOrderPrice, sentConditionPrice;
    int sentQuantity;
  };
  // In the second case a quantity of 2.7 goes out as 2, the unreadable price of a market order as
  // 0, and a negative trigger price is accepted. In the third, 3512.26 becomes 3512.3: it is
  // rounded to the one decimal that rb's tick has, not to the nearest multiple of 0.5, which would
  // be 3512.5.
  const Case cases[] = {
      {"limit buy, tick 0.2", L"al", L"2502", 1, L"3512.2", L"3500.0", L"3", false, false, 0, 0, 0, 3512.2, 3500.0, 3},
      {"market sell to close", L"al", L"2502", 0, L"abc", L"-0.4", L"2.7", true, true, 2, 1, 1, 0, -0.4, 2},
      {"market order keeps its typed price", L"rb", L"2410", 0, L"3512.26", L"0", L"1", false, false, 1, 0, 0, 3512.3,
       0, 1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Load(c.commodity, c.contract);
    Combo(L"cbv_tjd_ordertype")->SetCurSel(c.orderTypeItem);
    Type(L"edt_orderprice", c.orderPrice);
    Type(L"edt_tjd_conditionPrice", c.conditionPrice);
    Type(L"edt_tjd_quantity", c.quantity);
    // Set only for closing orders. The others rely on Load having brought back the opening choice,
    // as in the third case, which follows a closing one.
    if (c.close) Find(L"rdo_tjd_close")->SetCheck(TRUE);
    Combo(L"cbv_tjd_priceType")->SetCurSel(c.priceTypeItem);
    Combo(L"cbv_tjd_conditionType")->SetCurSel(c.conditionTypeItem);
    Combo(L"cbv_tjd_timeInForce")->SetCurSel(c.timeInForceItem);
    m_captions.clear();
    AnswerConfirmation(IDOK);
    Click(c.sell ? L"lay_tjd_maichu" : L"lay_tjd_mairu");
    EXPECT_EQ(m_captions, std::vector<std::wstring>{kConditionTitle});
    std::vector<PostedRequest> requests = TakeConditionAdds();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].target, m_window->GetHwnd());
    auto *sent = dynamic_cast<CTJDHttpEntity *>(requests[0].entity.get());
    ASSERT_NE(sent, nullptr);
    EXPECT_STREQ(sent->GetToken(), L"tok-1");
    EXPECT_EQ(sent->GetConditionId(), 0);
    EXPECT_EQ(sent->GetExchangeNo(), L"SHFE");
    EXPECT_EQ(sent->GetCommodityType(), 'F');
    EXPECT_EQ(sent->GetCommodityNo(), c.commodity);
    EXPECT_EQ(sent->GetContractNo(), c.contract);
    // 49 and 50 are the character codes of '1' and '2', the form in which the edit dialog's tests
    // write the same field.
    EXPECT_EQ(sent->GetOrderType(), c.orderTypeItem == 0 ? 49 : 50);
    // Items count from 0 and codes from 1, here and for the price type and condition type: price
    // type item 2 is sent as 3.
    EXPECT_EQ(sent->GetTimeInForce(), c.timeInForceItem + 1);
    EXPECT_EQ(sent->GetOrderSide(), c.sell ? 'S' : 'B');
    EXPECT_DOUBLE_EQ(sent->GetOrderPrice(), c.sentOrderPrice);
    EXPECT_EQ(sent->GetOrderQty(), c.sentQuantity);
    EXPECT_EQ(sent->GetPositionEffect(), c.close ? 'C' : 'O');
    EXPECT_EQ(sent->GetPriceType(), c.priceTypeItem + 1);
    EXPECT_EQ(sent->GetConditionType(), c.conditionTypeItem + 1);
    EXPECT_DOUBLE_EQ(sent->GetConditionPrice(), c.sentConditionPrice);
    // The board keeps what the user typed.
    EXPECT_EQ(TextOf(L"edt_orderprice"), c.orderPrice);
    EXPECT_EQ(TextOf(L"edt_tjd_quantity"), c.quantity);
  }

  // A contract of the local database whose commodity the market tree (read
  // when the window was made) lacks: no tick to check or round by, so the
  // prices go as typed.
  ASSERT_TRUE(DBInsertExchange(ExchangeRow(4, L"INE", 4)));
  CCategoryRecord crude = CategoryRow(40, L"INE", L"sc", 401, 40, L"原油");
  crude.m_tickSize = 0.1;
  ASSERT_TRUE(DBInsertCategory(crude));
  ASSERT_TRUE(DBInsertContract(ContractRow(401, 40, L"2501", L"原油2501")));
  // Loaded as the boards load a contract: its id and its code.
  Find(L"edt_tjd_contract")->SetUserData(401);
  Find(L"edt_tjd_contract")->SetWindowText(L"code2501");
  Type(L"edt_orderprice", L"512.6");
  Type(L"edt_tjd_conditionPrice", L"500.4");
  AnswerConfirmation(IDOK);
  Click(L"lay_tjd_mairu");
  std::vector<PostedRequest> requests = TakeConditionAdds();
  ASSERT_EQ(requests.size(), 1u);
  auto *sent = dynamic_cast<CTJDHttpEntity *>(requests[0].entity.get());
  EXPECT_EQ(sent->GetExchangeNo(), L"INE");
  // An exact comparison is right here: a price that is parsed and passed on without rounding is
  // the same double as the literal.
  EXPECT_EQ(sent->GetOrderPrice(), 512.6);
  EXPECT_EQ(sent->GetConditionPrice(), 500.4);
}

// What the confirmation's body shows, row by row: each text and where it lies.
struct ShownText {
  // A copy, because the dialog and its child windows are gone by the time the test compares the
  // texts.
  std::wstring text;
  SOUI::CRect rect;
};

// The dialog can only be looked at while it is up, so the callback collects texts and rectangles
// and then cancels. The checks run after Click has returned.
TEST_F(ConditionalOrdersTest, TheConfirmationShowsTheWholeOrderInsideItsBody) {
  ASSERT_NO_FATAL_FAILURE(LogIn());
  Load(L"rb", L"2410");
  Combo(L"cbv_tjd_ordertype")->SetCurSel(0);  // market
  Type(L"edt_orderprice", L"3512");
  // A wide number, to strain the layout, that still passes the tick check: 123456.5 is 246913
  // ticks of 0.5.
  Type(L"edt_tjd_conditionPrice", L"123456.5");
  Type(L"edt_tjd_quantity", L"12");
  Find(L"rdo_tjd_close")->SetCheck(TRUE);
  Combo(L"cbv_tjd_conditionType")->SetCurSel(1);
  SOUI::CRect body;
  std::vector<ShownText> shown;
  m_boxes.AnswerDialogs([&](SOUI::SHostDialog *dialog) {
    // Handles the pending paint first, so that the rectangles read next are those the dialog is
    // shown with.
    dialog->UpdateWindow();
    SOUI::SWindow *order = dialog->FindChildByName(L"lay_order");
    body = order->GetWindowRect();
    // Visits the direct children in sibling order. The lookup below depends on that order, since
    // it takes the text that follows a label as its value.
    for (SOUI::SWindow *child = order->GetWindow(SOUI::GSW_FIRSTCHILD); child != nullptr;
         child = child->GetWindow(SOUI::GSW_NEXTSIBLING))
      shown.push_back({child->GetWindowText().c_str(), child->GetWindowRect()});
    return IDCANCEL;
  });
  Click(L"lay_tjd_maichu");
  // Without this an unopened dialog would pass the position checks, as the loop below would have
  // nothing to look at.
  ASSERT_FALSE(shown.empty());
  std::vector<std::wstring> texts;
  for (const ShownText &text : shown) {
    texts.push_back(text.text);
    EXPECT_TRUE(text.rect.left >= body.left && text.rect.right <= body.right && text.rect.top >= body.top &&
                text.rect.bottom <= body.bottom)
        << "outside the body: " << WideToUtf8(text.text);
  }
  // A market order names no price of its own; side, effect and quantity are read.
  const auto after = [&texts](const wchar_t *label) {
    // A label that is missing or comes last gives an empty string instead of a read past the end,
    // and the comparison then fails plainly.
    const auto at = std::find(texts.begin(), texts.end(), label);
    return at != texts.end() && at + 1 != texts.end() ? at[1] : std::wstring();
  };
  EXPECT_EQ(after(L"下单价格:"), L"市价");
  EXPECT_EQ(after(L"委托价格:"), L"市价");
  for (const wchar_t *value : {L"平仓", L"卖出"}) EXPECT_NE(std::find(texts.begin(), texts.end(), value), texts.end());
  // The quantity is part of a longer text, so it is searched for inside each one rather than
  // compared whole.
  EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](const std::wstring &t) { return t.find(L"12手") != t.npos; }));
  EXPECT_TRUE(TakeConditionAdds().empty());
}

// Compares two ways back to the defaults. The reset button leaves the contract and both prices
// alone, while loading another contract replaces the prices too. `change` first moves every field
// that `defaults` checks, so a reset that did nothing could not pass.
TEST_F(ConditionalOrdersTest, ResetAndANewContractBringBackTheDefaults) {
  Load(L"al", L"2502");
  const auto defaults = [this] {
    EXPECT_EQ(Combo(L"cbv_tjd_ordertype")->GetCurSel(), 0);
    EXPECT_EQ(TextOf(L"edt_tjd_quantity"), L"1");
    EXPECT_EQ(Combo(L"cbv_tjd_priceType")->GetCurSel(), 0);
    EXPECT_EQ(Combo(L"cbv_tjd_conditionType")->GetCurSel(), 0);
    EXPECT_TRUE(Find(L"rdo_tjd_open")->IsChecked());
    EXPECT_FALSE(Find(L"rdo_tjd_close")->IsChecked());
    EXPECT_EQ(Combo(L"cbv_tjd_timeInForce")->GetCurSel(), 0);
  };
  const auto change = [this] {
    Combo(L"cbv_tjd_ordertype")->SetCurSel(1);
    Type(L"edt_tjd_quantity", L"9");
    Combo(L"cbv_tjd_priceType")->SetCurSel(2);
    Combo(L"cbv_tjd_conditionType")->SetCurSel(1);
    Find(L"rdo_tjd_close")->SetCheck(TRUE);
    Find(L"rdo_tjd_open")->SetCheck(FALSE);
    Combo(L"cbv_tjd_timeInForce")->SetCurSel(1);
    Type(L"edt_orderprice", L"11.2");
    Type(L"edt_tjd_conditionPrice", L"12.4");
  };
  change();
  Click(L"btn_tjd_reset");
  defaults();
  EXPECT_EQ(TextOf(L"edt_orderprice"), L"11.2");
  EXPECT_EQ(TextOf(L"edt_tjd_conditionPrice"), L"12.4");
  // 201 is the id of al's contract row: the reset kept the loaded contract.
  EXPECT_EQ(Find(L"edt_tjd_contract")->GetUserData(), 201u);

  change();
  Load(L"rb", L"2410");
  defaults();
  // No quote yet: the last price is 0, in rb's decimals.
  EXPECT_EQ(TextOf(L"edt_orderprice"), L"0.0");
  EXPECT_EQ(TextOf(L"edt_tjd_conditionPrice"), L"0.0");
}

TEST_F(ConditionalOrdersTest, TheSpinsStepByTheDatabaseTickWithoutALowerBound) {
  Load(L"al", L"2502");
  Type(L"edt_orderprice", L"3512.26");
  // The tick is added to the typed value and the sum printed in the tick's decimals. It is not
  // moved onto the tick: 3512.5 is 17562.5 steps of 0.2.
  Spin<EventSpinButtonUp>(L"spn_tjd_orderprice", L"edt_orderprice");
  EXPECT_EQ(TextOf(L"edt_orderprice"), L"3512.5");  // 3512.46, one decimal
  Type(L"edt_tjd_conditionPrice", L"0.2");
  Spin<EventSpinButtonDown>(L"spn_tjd_conditionPrice", L"edt_tjd_conditionPrice");
  EXPECT_EQ(TextOf(L"edt_tjd_conditionPrice"), L"0.0");
  Spin<EventSpinButtonDown>(L"spn_tjd_conditionPrice", L"edt_tjd_conditionPrice");
  EXPECT_EQ(TextOf(L"edt_tjd_conditionPrice"), L"-0.2");
  Type(L"edt_tjd_conditionPrice", L"x");
  // Text that is no number counts as 0, so one step up gives the tick itself.
  Spin<EventSpinButtonUp>(L"spn_tjd_conditionPrice", L"edt_tjd_conditionPrice");
  EXPECT_EQ(TextOf(L"edt_tjd_conditionPrice"), L"0.2");

  // Without the contract's record the spins do nothing.
  Load(L"cu", kFixtureContract);
  Type(L"edt_orderprice", L"70000");
  Spin<EventSpinButtonUp>(L"spn_tjd_orderprice", L"edt_orderprice");
  // The missing ".0" shows that the text was not even formatted again.
  EXPECT_EQ(TextOf(L"edt_orderprice"), L"70000");
}

TEST_F(ConditionalOrdersTest, TheListShowsEveryStatusNewestFirst) {
  // The rows cover four statuses, a creation time that cannot be read and an element with nothing
  // but its id. The times are deliberately out of order, so the list has to sort them.
  const json data = {ConditionOrderJson(1, "TJ-1", 1, "2026-12-16 09:00:01.900"),
                     ConditionOrderJson(2, "TJ-2", 4, "2026-12-16 09:00:03.000"),
                     ConditionOrderJson(3, "TJ-3", 2, "bad time"), ConditionOrderJson(4, "TJ-4", 5, "2026-12-16 09:00:02.000"),
                     json{{"Id", 5}}};
  PostReply(ConditionQry, ConditionReply(data).c_str());
  // Sorted by creation time, seconds 03, 02 and 01.9, with the unreadable time last. The element
  // without the other keys gets no row.
  EXPECT_EQ(ListNumbers(), (std::vector<std::wstring>{L"TJ-2", L"TJ-4", L"TJ-1", L"TJ-3"}));
  // Refused, failed: a message and the rows stay.
  PostReply(ConditionQry, R"({"code":3,"msg":"无权限"})");
  PostReply(ConditionQry, "");
  EXPECT_EQ(m_boxes.TakeTexts(), (std::vector<std::wstring>{L"无权限", L"条件单查询超时，请检查网络是否正常"}));
  EXPECT_EQ(ListNumbers().size(), 4u);
  // Code 0 with an empty array is a valid answer and clears the list, unlike the two failures
  // before it.
  PostReply(ConditionQry, ConditionReply(json::array()).c_str());
  EXPECT_TRUE(ListNumbers().empty());
}

// A price of a commodity whose tick is not known (the market tree lacks it)
// is printed as it is, not as a whole number.
TEST_F(ConditionalOrdersTest, TheListPrintsAPriceOfNoKnownTickAsItIs) {
  json order = ConditionOrderJson(1, "TJ-1", 1, "2026-12-16 09:00:01.000");
  order["ExchangeNo"] = "INE";
  order["CommodityNo"] = "sc";
  order["OrderPrice"] = 512.6;
  PostReply(ConditionQry, ConditionReply(json::array({order})).c_str());
  ASSERT_EQ(ListNumbers(), std::vector<std::wstring>{L"TJ-1"});
  // As a whole number the price would read 513, so the decimal makes the difference visible.
  EXPECT_EQ(Cell(0, L"txt_orderprice"), L"512.6");
}

// The page reads what happened: a trigger time only for an order that
// triggered (the back-end's last change of the others is their creation or
// their deletion), and no order price for a market order.
TEST_F(ConditionalOrdersTest, TheListShowsATriggerTimeOnlyWhenTheOrderTriggered) {
  json data = {ConditionOrderJson(1, "TJ-WAIT", 1, "2026-12-16 09:00:01.000"),
               ConditionOrderJson(2, "TJ-DEL", 2, "2026-12-16 09:00:02.000"),
               ConditionOrderJson(3, "TJ-FIRED", 4, "2026-12-16 09:00:03.000"),
               ConditionOrderJson(4, "TJ-FAILED", 5, "2026-12-16 09:00:04.000")};
  // All four orders get the same change time, so whether a row shows it can depend on its status
  // alone.
  for (json &order : data) order["UpdateAt"] = "2026-12-16 09:30:00.000";
  // data[0] is TJ-WAIT. It is the oldest, so after sorting it becomes row 3, where the
  // market-order cells are read below.
  data[0]["OrderType"] = '1';
  data[0]["OrderPrice"] = 3732.0;
  PostReply(ConditionQry, ConditionReply(data).c_str());
  ASSERT_EQ(ListNumbers(), (std::vector<std::wstring>{L"TJ-FAILED", L"TJ-FIRED", L"TJ-DEL", L"TJ-WAIT"}));
  // In list order, newest first: statuses 5 and 4 show the time, 2 and 1 do not. An order that
  // failed after its trigger thus counts as triggered.
  const std::vector<std::wstring> triggered = {L"2026-12-16 09:30:00.000", L"2026-12-16 09:30:00.000", L"", L""};
  for (int row = 0; row < 4; ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(Cell(row, L"txt_updatetime"), triggered[static_cast<size_t>(row)]);
  }
  EXPECT_EQ(Cell(3, L"txt_ordertype"), L"市价");
  EXPECT_EQ(Cell(3, L"txt_orderprice"), L"");
  // One decimal, from rb's tick of 0.5.
  EXPECT_EQ(Cell(2, L"txt_orderprice"), L"3512.0");
}

TEST_F(ConditionalOrdersTest, AddedOrDeletedOrdersAreQueriedAgainOnlyOnSuccess) {
  struct Case {
    int id;
    const char *body;
    const wchar_t *message;
    bool queried;
  };
  // Success needs code 0, and a missing "msg" does not spoil it. A body that is empty or not JSON
  // is reported as a timeout, with a text of its own for adding and for deleting.
  const Case cases[] = {
      {ConditionAdd, R"({"code":0,"msg":""})", nullptr, true},
      {ConditionDel, R"({"code":0})", nullptr, true},
      {ConditionAdd, R"({"code":7,"msg":"价格无效"})", L"价格无效", false},
      {ConditionAdd, "", L"条件单添加超时，请检查网络是否正常", false},
      {ConditionDel, "<html>", L"删除条件单超时，请检查网络是否正常", false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.body);
    PostReply(c.id, c.body);
    EXPECT_EQ(m_boxes.TakeTexts(), c.message != nullptr ? std::vector<std::wstring>{c.message} : std::vector<std::wstring>{});
    // A good reply changes no row by itself; the list is refreshed by the query that follows it.
    EXPECT_EQ(m_requests.TakeIds(), c.queried ? std::vector<int>{ConditionQry} : std::vector<int>{});
  }
}

TEST_F(ConditionalOrdersTest, DeleteAsksAndSendsTheSelectedOrdersIdAlone) {
  Click(L"btn_tjd_del");  // nothing listed
  EXPECT_TRUE(m_boxes.Take().empty());
  PostReply(ConditionQry,
            ConditionReply({ConditionOrderJson(kBigId, "TJ-9", 1, "2026-12-16 09:00:00.000")}).c_str());
  Click(L"btn_tjd_del");  // nothing selected
  EXPECT_TRUE(m_boxes.Take().empty());

  m_window->FindChildByName2<SOUI::SMCListView>(L"mclv_tjd")->SetSel(0);
  // Answers the two questions in turn: after 2 nothing is sent, after 1 the delete goes out.
  m_boxes.AnswerNext({2, 1});
  Click(L"btn_tjd_del");
  EXPECT_TRUE(m_requests.Take().empty());
  Click(L"btn_tjd_del");
  const ShownMessageBox question{kConditionTitle, L"确认要删除 TJ-9 的条件单吗?", 0x30};
  // Both clicks asked the same question, so declining once left the selection in place.
  EXPECT_EQ(m_boxes.Take(), (std::vector<ShownMessageBox>{question, question}));
  std::vector<PostedRequest> requests = m_requests.Take();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].requestId, ConditionDel);
  auto *sent = dynamic_cast<CTJDHttpEntity *>(requests[0].entity.get());
  ASSERT_NE(sent, nullptr);
  EXPECT_EQ(sent->GetConditionId(), kBigId);
  EXPECT_STREQ(sent->GetToken(), L"tok-1");
  EXPECT_EQ(requests[0].target, m_window->GetHwnd());
}

// The edit button opens the dialog for the selected order and queries the
// list once it has closed, whatever its result.
TEST_F(ConditionalOrdersTest, EditOpensTheDialogForTheSelectedOrder) {
  const json orders = {ConditionOrderJson(kBigId, "TJ-OLD", 1, "2026-12-16 09:00:00.000"),
                       ConditionOrderJson(8, "TJ-NEW", 1, "2026-12-16 10:00:00.000")};
  PostReply(ConditionQry, ConditionReply(orders).c_str());
  std::vector<std::wstring> shown;  // the caption number the dialog loaded
  int mainQueries = 0;
  // Sorts the recorded queries by the window that is to get the reply. Those of the main window
  // add up over the calls, and the number meant for the dialog is returned.
  const auto countMainQueries = [&](std::vector<PostedRequest> requests, HWND dialog) {
    int dialogQueries = 0;
    for (const PostedRequest &request : requests) {
      EXPECT_EQ(request.requestId, ConditionQry);
      mainQueries += request.target == m_window->GetHwnd();
      dialogQueries += request.target == dialog;
    }
    return dialogQueries;
  };
  m_boxes.AnswerDialogs([&](SOUI::SHostDialog *dialog) {
    // At the second opening this also picks up the main window's query from the first close.
    // Counting by target keeps the two apart: mainQueries is 0 after the first opening, 1 after
    // the second and 2 after the Take at the end.
    EXPECT_EQ(countMainQueries(m_requests.Take(), dialog->GetHwnd()), 1);
    // Posted straight to the dialog's handle, as PostReply serves the main window. The receiver
    // takes over the HttpResult.
    PostMessageW(dialog->GetHwnd(), UM_HTTP_RESPONSE, ConditionQry,
                 reinterpret_cast<LPARAM>(new HttpResult(ConditionReply(orders).c_str())));
    SOUI::SMessageLoop::PumpMessages();
    shown.emplace_back(dialog->FindChildByName(L"txt_conditionorderno")->GetWindowText().c_str());
    return IDOK;
  });
  Click(L"btn_tjd_update");  // no selection: the newest
  // Row 1 is TJ-OLD, as the list puts the newest order first.
  m_window->FindChildByName2<SOUI::SMCListView>(L"mclv_tjd")->SetSel(1);
  Click(L"btn_tjd_update");
  EXPECT_EQ(countMainQueries(m_requests.Take(), nullptr), 0);
  EXPECT_EQ(shown, (std::vector<std::wstring>{L"TJ-NEW", L"TJ-OLD"}));
  EXPECT_EQ(m_boxes.OtherDialogs().size(), 2u);
  EXPECT_EQ(mainQueries, 2);
}

}  // namespace

namespace {

// The edit dialog, created over the main window and initialised as DoModal
// does it, without its loop; replies reach it as the REST worker posts them.
class TjdDlgTest : public ConditionalOrdersTest {
 protected:
  static void Open(CTjdDlg &dlg, HWND owner) {
    // Once Open is through, the dialog's first query sits in m_requests. Tests that look at later
    // requests call Take first to get rid of it.
    ASSERT_NE(dlg.Create(owner), nullptr);
    dlg.SendMessage(WM_INITDIALOG, reinterpret_cast<WPARAM>(dlg.GetHwnd()), 0);
    dlg.UpdateWindow();
  }
  // Posts a reply to the dialog (null: no reply object) and handles it.
  static void Reply(CTjdDlg &dlg, int requestId, const char *body) {
    // The dialog becomes the owner of the HttpResult. The pump afterwards handles the message, so
    // the effects can be checked as soon as Reply returns.
    PostMessageW(dlg.GetHwnd(), UM_HTTP_RESPONSE, static_cast<WPARAM>(requestId),
                 reinterpret_cast<LPARAM>(body != nullptr ? new HttpResult(body) : nullptr));
    SOUI::SMessageLoop::PumpMessages();
  }
  // Runs every message ready now, timers that fell due included.
  static void Drain() {
    // Advancing m_clock only makes timers due; this loop delivers them. It stops when the queue
    // has nothing left and does not wait.
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
  }
  static std::wstring TextIn(CTjdDlg &dlg, const wchar_t *name) {
    return dlg.FindChildByName(name)->GetWindowText().c_str();
  }
  // Returns the code attached to the selected item, not its index, so a test can compare it with
  // the value in the order. An item must be selected.
  static int DataOf(CTjdDlg &dlg, const wchar_t *name) {
    auto *combo = dlg.FindChildByName2<SOUI::SComboBox>(name);
    return static_cast<int>(combo->GetItemData(combo->GetCurSel()));
  }
  static SOUI::SMCListView *List(CTjdDlg &dlg) { return dlg.FindChildByName2<SOUI::SMCListView>(L"mclv_tjd"); }

  // Four untriggered orders and one triggered, oldest first.
  static json Orders() {
    // TJ-13 has status 4, which the dialog leaves out. The rest are listed newest first as TJ-14,
    // TJ-BIG and TJ-11, so kBigId is row 1 of the list as well as of this array.
    json rows = {ConditionOrderJson(11, "TJ-11", 1, "2026-12-16 09:00:01.000"),
                 ConditionOrderJson(kBigId, "TJ-BIG", 1, "2026-12-16 09:00:02.000"),
                 ConditionOrderJson(13, "TJ-13", 4, "2026-12-16 09:00:03.000"),
                 ConditionOrderJson(14, "TJ-14", 1, "2026-12-16 09:00:04.000")};
    // TJ-BIG differs from its neighbours in each field set here, so editors filled from the wrong
    // row are noticed. The empty short name makes the dialog fall back on the contract's name.
    rows[1]["ContractShortName"] = "";
    rows[1]["PriceType"] = 3;
    rows[1]["ConditionType"] = 2;
    rows[1]["ConditionPrice"] = 3498.5;
    rows[1]["OrderType"] = '1';
    rows[1]["TimeInForce"] = 2;
    rows[1]["OrderSide"] = 'S';
    rows[1]["PositionEffect"] = 'C';
    rows[1]["OrderPrice"] = 3490.0;
    rows[1]["OrderQty"] = 12;
    return rows;
  }

  // Stands in for the time that timers see, so tests can step over the error line's five seconds
  // without waiting.
  FakeTimerClock m_clock;
};

TEST_F(TjdDlgTest, ItListsTheUntriggeredOrdersAndLoadsTheOneItWasOpenedFor) {
  CTjdDlg dlg(kBigId);
  Open(dlg, m_window->GetHwnd());
  std::vector<PostedRequest> requests = m_requests.Take();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].requestId, ConditionQry);
  EXPECT_EQ(requests[0].target, dlg.GetHwnd());
  EXPECT_STREQ(requests[0].entity->GetToken(), L"tok-1");

  Reply(dlg, ConditionQry, ConditionReply(Orders()).c_str());
  EXPECT_EQ(Listed(dlg), (std::vector<std::wstring>{L"TJ-14", L"TJ-BIG", L"TJ-11"}));
  // The opened order is selected although it is not the newest, and the values checked below are
  // its own.
  EXPECT_EQ(List(dlg)->GetSel(), 1);
  EXPECT_EQ(TextIn(dlg, L"txt_conditionorderno"), L"TJ-BIG");
  EXPECT_EQ(TextIn(dlg, L"txt_contract"), L"螺纹钢2410 rb2410");  // no short name: the name
  EXPECT_EQ(DataOf(dlg, L"cbv_tjd_priceType"), 3);
  EXPECT_EQ(DataOf(dlg, L"cbv_tjd_conditionType"), 2);
  EXPECT_EQ(TextIn(dlg, L"edt_tjd_conditionPrice"), L"3498.5");
  EXPECT_EQ(DataOf(dlg, L"cbv_tjd_orderSide"), 'S');
  EXPECT_EQ(DataOf(dlg, L"cbv_tjd_positionEffect"), 'C');
  EXPECT_EQ(DataOf(dlg, L"cbv_tjd_ordertype"), '1');
  EXPECT_EQ(TextIn(dlg, L"edt_orderprice"), L"3490.0");  // rb's tick 0.5: one decimal
  EXPECT_EQ(TextIn(dlg, L"edt_tjd_quantity"), L"12");
  EXPECT_EQ(DataOf(dlg, L"cbv_tjd_timeInForce"), 2);
  // Has to come before the next reply, as the picture shows the dialog with TJ-BIG loaded.
  ExpectHostLooksLike(dlg, m_app->GetRenderFactory(), std::string(NORVIK_MAINWND_FIXTURES) + "/tjd_dialog.png");

  // The user picks another row: its values; a code no item carries leaves
  // that combo box as it was.
  json orders = Orders();
  // orders[3] is TJ-14, the newest and so row 0, which is picked below. The refill itself selects
  // TJ-BIG again and leaves the price type at 3.
  orders[3]["PriceType"] = 9;
  Reply(dlg, ConditionQry, ConditionReply(orders).c_str());
  // TRUE makes the list notify the dialog as a user's click does; that notification is what loads
  // the editors.
  List(dlg)->SetSel(0, TRUE);
  EXPECT_EQ(TextIn(dlg, L"txt_contract"), L"螺纹钢 rb2410");
  EXPECT_EQ(DataOf(dlg, L"cbv_tjd_priceType"), 3);
  // A quantity of 3 proves that the new row was loaded, so the price type of 3 above is what
  // TJ-BIG left behind.
  EXPECT_EQ(TextIn(dlg, L"edt_tjd_quantity"), L"3");
}

// The caption reads "条件单修改[TJ-BIG]": the brackets close round the
// number, whatever its length.
TEST_F(TjdDlgTest, TheCaptionsBracketsHoldTheNumberTightly) {
  CTjdDlg dlg(kBigId);
  Open(dlg, m_window->GetHwnd());
  Reply(dlg, ConditionQry, ConditionReply(Orders()).c_str());
  // The number has just changed its length, so the layout has to be brought up to date before
  // edges are compared.
  dlg.UpdateWindow();
  SOUI::SWindow *number = dlg.FindChildByName(L"txt_conditionorderno");
  SOUI::SWindow *open = number->GetWindow(SOUI::GSW_PREVSIBLING);
  SOUI::SWindow *close = number->GetWindow(SOUI::GSW_NEXTSIBLING);
  ASSERT_EQ(std::wstring(open->GetWindowText().c_str()), L"[");
  ASSERT_EQ(std::wstring(close->GetWindowText().c_str()), L"]");
  // Touching edges alone would also hold for windows that are too wide; the width limits below
  // rule that out, with 4 pixels to spare.
  EXPECT_EQ(number->GetWindowRect().left, open->GetWindowRect().right);
  EXPECT_EQ(close->GetWindowRect().left, number->GetWindowRect().right);
  EXPECT_LE(number->GetWindowRect().Width(), number->MeasureText(number->GetWindowText()).cx + 4);
  EXPECT_LE(open->GetWindowRect().Width(), open->MeasureText(L"[").cx + 4);
}

TEST_F(TjdDlgTest, WithoutTheOpenedOrderTheNewestIsSelected) {
  // Three ways of having no such row: no order given, an order that has already triggered and is
  // filtered out, and an id the reply does not contain.
  for (const int64_t id : {int64_t{0}, int64_t{13}, int64_t{99}}) {
    SCOPED_TRACE(id);
    CTjdDlg dlg(id);
    Open(dlg, m_window->GetHwnd());
    Reply(dlg, ConditionQry, ConditionReply(Orders()).c_str());
    EXPECT_EQ(List(dlg)->GetSel(), 0);
    EXPECT_EQ(TextIn(dlg, L"txt_conditionorderno"), L"TJ-14");
  }
}

TEST_F(TjdDlgTest, AnEmptyListLeavesTheDefaultsAndNothingActs) {
  CTjdDlg dlg(kBigId);
  Open(dlg, m_window->GetHwnd());
  // The one order has triggered, so the reply is good and the list still ends up empty.
  Reply(dlg, ConditionQry, ConditionReply({ConditionOrderJson(13, "TJ-13", 4, "2026-12-16 09:00:03.000")}).c_str());
  EXPECT_TRUE(Listed(dlg).empty());
  EXPECT_EQ(TextIn(dlg, L"edt_tjd_quantity"), L"1");
  EXPECT_EQ(TextIn(dlg, L"txt_conditionorderno"), L"");
  m_requests.Take();
  // With no order selected there is nothing to send, restore or take a tick from, so the three
  // controls must leave requests and editors alone.
  dlg.FindChildByName(L"btn_update")->FireCommand();
  dlg.FindChildByName(L"btn_reset")->FireCommand();
  Spin<EventSpinButtonUp>(dlg, L"spn_orderprice", L"edt_orderprice");
  EXPECT_TRUE(m_requests.Take().empty());
  EXPECT_EQ(TextIn(dlg, L"edt_orderprice"), L"");
}

// Changes every editor away from TJ-BIG's values, sends them, tries four refused prices and then
// resets. The expected codes follow from the chosen items, for example order type item 1 as '2'
// and price type item 1 as 2.
TEST_F(TjdDlgTest, UpdateSendsTheEditorsAndResetBringsBackTheQuery) {
  CTjdDlg dlg(kBigId);
  Open(dlg, m_window->GetHwnd());
  Reply(dlg, ConditionQry, ConditionReply(Orders()).c_str());
  m_requests.Take();
  const auto set = [&](const wchar_t *name, const wchar_t *text) { dlg.FindChildByName(name)->SetWindowText(text); };
  const auto select = [&](const wchar_t *name, int item) { dlg.FindChildByName2<SOUI::SComboBox>(name)->SetCurSel(item); };
  select(L"cbv_tjd_ordertype", 1);
  select(L"cbv_tjd_timeInForce", 0);
  select(L"cbv_tjd_orderSide", 0);
  set(L"edt_orderprice", L"3512.5");
  set(L"edt_tjd_quantity", L"0");
  select(L"cbv_tjd_positionEffect", 0);
  select(L"cbv_tjd_priceType", 1);
  select(L"cbv_tjd_conditionType", 0);
  set(L"edt_tjd_conditionPrice", L"0");
  dlg.FindChildByName(L"btn_update")->FireCommand();
  std::vector<PostedRequest> requests = m_requests.Take();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].requestId, ConditionUpdate);
  EXPECT_EQ(requests[0].target, dlg.GetHwnd());
  auto *sent = dynamic_cast<CTJDHttpEntity *>(requests[0].entity.get());
  ASSERT_NE(sent, nullptr);
  EXPECT_STREQ(sent->GetToken(), L"tok-1");
  EXPECT_EQ(sent->GetConditionId(), kBigId);
  EXPECT_EQ(sent->GetOrderType(), '2');
  EXPECT_EQ(sent->GetTimeInForce(), 1);
  EXPECT_EQ(sent->GetOrderSide(), 'B');
  EXPECT_DOUBLE_EQ(sent->GetOrderPrice(), 3512.5);
  // The dialog sends a quantity of 0, which the board refuses.
  EXPECT_EQ(sent->GetOrderQty(), 0);
  EXPECT_EQ(sent->GetPositionEffect(), 'O');
  EXPECT_EQ(sent->GetPriceType(), 2);
  EXPECT_EQ(sent->GetConditionType(), 1);
  EXPECT_EQ(sent->GetConditionPrice(), 0.0);

  // A price editor without a number, or off the tick, is not sent; the
  // line says which.
  struct Refused {
    const wchar_t *editor, *typed, *text;
  };
  // Both prices are put back to 1, which is two ticks of 0.5, before each case, so only the named
  // editor is wrong. 3500.1 is 7000.2 ticks and 3512.2 is 7024.4.
  for (const Refused &refused :
       {Refused{L"edt_tjd_conditionPrice", L"abc", L"更新条件单异常:触发价格不正确"},
        Refused{L"edt_orderprice", L"abc", L"更新条件单异常:委托价格不正确"},
        Refused{L"edt_tjd_conditionPrice", L"3500.1", L"更新条件单异常:触发价格须为最小变动价位0.5的整数倍"},
        Refused{L"edt_orderprice", L"3512.2", L"更新条件单异常:委托价格须为最小变动价位0.5的整数倍"}}) {
    const wchar_t *editor = refused.editor;
    const wchar_t *text = refused.text;
    set(L"edt_tjd_conditionPrice", L"1");
    set(L"edt_orderprice", L"1");
    set(editor, refused.typed);
    dlg.FindChildByName(L"btn_update")->FireCommand();
    EXPECT_TRUE(m_requests.Take().empty());
    EXPECT_EQ(TextIn(dlg, L"txt_error"), text);
  }

  // Brings back what the last query delivered, not the values sent with the update above.
  dlg.FindChildByName(L"btn_reset")->FireCommand();
  EXPECT_EQ(DataOf(dlg, L"cbv_tjd_ordertype"), '1');
  EXPECT_EQ(DataOf(dlg, L"cbv_tjd_orderSide"), 'S');
  EXPECT_EQ(TextIn(dlg, L"edt_orderprice"), L"3490.0");
  EXPECT_EQ(TextIn(dlg, L"edt_tjd_conditionPrice"), L"3498.5");
  EXPECT_EQ(TextIn(dlg, L"edt_tjd_quantity"), L"12");
  EXPECT_EQ(DataOf(dlg, L"cbv_tjd_priceType"), 3);
}

TEST_F(TjdDlgTest, TheSpinsStepTheSelectedOrdersTick) {
  CTjdDlg dlg(kBigId);
  Open(dlg, m_window->GetHwnd());
  Reply(dlg, ConditionQry, ConditionReply(Orders()).c_str());
  Spin<EventSpinButtonUp>(dlg, L"spn_orderprice", L"edt_orderprice");
  EXPECT_EQ(TextIn(dlg, L"edt_orderprice"), L"3490.5");
  dlg.FindChildByName(L"edt_tjd_conditionPrice")->SetWindowText(L"0.4");
  Spin<EventSpinButtonDown>(dlg, L"spn_tjd_conditionPrice", L"edt_tjd_conditionPrice");
  // Two steps from 0.4 lead over -0.1 to -0.6: the price may go below zero and is not moved onto
  // the tick.
  Spin<EventSpinButtonDown>(dlg, L"spn_tjd_conditionPrice", L"edt_tjd_conditionPrice");
  EXPECT_EQ(TextIn(dlg, L"edt_tjd_conditionPrice"), L"-0.6");

  // A commodity the market tree lacks: the spins do nothing.
  json orders = Orders();
  // orders[1] is TJ-BIG, the order the refill selects. The market tree has rb under SHFE only, so
  // no tick is found for it under INE.
  orders[1]["ExchangeNo"] = "INE";
  Reply(dlg, ConditionQry, ConditionReply(orders).c_str());
  EXPECT_EQ(TextIn(dlg, L"edt_orderprice"), L"3490");  // and whole numbers
  Spin<EventSpinButtonUp>(dlg, L"spn_orderprice", L"edt_orderprice");
  EXPECT_EQ(TextIn(dlg, L"edt_orderprice"), L"3490");
}

TEST_F(TjdDlgTest, AGoodUpdateQueriesAgainAndTheRefillSelectsTheOpenedOrder) {
  CTjdDlg dlg(kBigId);
  Open(dlg, m_window->GetHwnd());
  Reply(dlg, ConditionQry, ConditionReply(Orders()).c_str());
  // Moves the selection to TJ-14, so that the refill at the end has something to undo.
  List(dlg)->SetSel(0, TRUE);
  dlg.FindChildByName(L"btn_update")->FireCommand();
  m_requests.Take();
  Reply(dlg, ConditionUpdate, R"({"code":0,"msg":"ok"})");
  EXPECT_EQ(m_requests.TakeIds(), std::vector<int>{ConditionQry});
  Reply(dlg, ConditionQry, ConditionReply(Orders()).c_str());
  // The refill goes by the id the dialog was opened with, not by the row the user chose last.
  EXPECT_EQ(List(dlg)->GetSel(), 1);
  EXPECT_EQ(TextIn(dlg, L"txt_conditionorderno"), L"TJ-BIG");
  EXPECT_EQ(TextIn(dlg, L"txt_error"), L"");
}

TEST_F(TjdDlgTest, ErrorsShowForFiveSecondsFromTheLastOne) {
  CTjdDlg dlg(kBigId);
  Open(dlg, m_window->GetHwnd());
  Reply(dlg, ConditionQry, ConditionReply(Orders()).c_str());
  struct Case {
    int id;
    const char *body;  // null: no reply object
    const wchar_t *text;
  };
  // Success takes the number 0: a "0" in quotes or no code at all is an error too. A "msg" that is
  // not a string leaves the part after the colon empty.
  const Case cases[] = {
      {ConditionUpdate, "", L"更新条件单异常:请求超时，请检查网络是否正常"},
      {ConditionQry, "<html>", L"我的条件单异常:请求超时，请检查网络是否正常"},
      {ConditionUpdate, R"({"code":3,"msg":"条件单不存在"})", L"更新条件单异常:条件单不存在"},
      {ConditionQry, R"({"code":"0","msg":"x"})", L"我的条件单异常:x"},
      {ConditionQry, R"({"msg":"无权限"})", L"我的条件单异常:无权限"},
      {ConditionUpdate, R"({"code":3,"msg":7})", L"更新条件单异常:"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.body);
    Reply(dlg, c.id, c.body);
    EXPECT_EQ(TextIn(dlg, L"txt_error"), c.text);
    EXPECT_EQ(Listed(dlg).size(), 3u);  // the list keeps its rows
    // Stops one millisecond short of the limit, where the text must still stand; the single step
    // after it must clear it. Together they pin the duration exactly.
    m_clock.Advance(CTjdDlg::kErrorShowMs - 1);
    Drain();
    EXPECT_EQ(TextIn(dlg, L"txt_error"), c.text);
    m_clock.Advance(1);
    Drain();
    EXPECT_EQ(TextIn(dlg, L"txt_error"), L"");
  }
  // A second error restarts the five seconds; other replies are only freed.
  Reply(dlg, ConditionUpdate, "");
  // Had the second error not restarted the timer, the line would be cleared 2000 ms after it. It
  // is checked at kErrorShowMs - 1 instead and still stands.
  m_clock.Advance(3000);
  Drain();
  Reply(dlg, ConditionUpdate, R"({"code":1,"msg":"second"})");
  // A reply to a request the dialog never makes, and below it a message without a reply object:
  // neither may replace the text of the second error.
  Reply(dlg, ConditionAdd, R"({"code":1,"msg":"not mine"})");
  Reply(dlg, ConditionUpdate, nullptr);
  m_clock.Advance(CTjdDlg::kErrorShowMs - 1);
  Drain();
  EXPECT_EQ(TextIn(dlg, L"txt_error"), L"更新条件单异常:second");
  m_clock.Advance(1);
  Drain();
  EXPECT_EQ(TextIn(dlg, L"txt_error"), L"");
}

TEST_F(TjdDlgTest, TheCloseButtonEndsWithTwoAndLateRepliesAreFreed) {
  HWND closed = nullptr;
  {
    CTjdDlg dlg(0);
    // DoModal does not return until the dialog ends, so the hook has to do the closing from
    // inside.
    SOUI::SHostDialog::SetModalHook([&](SOUI::SHostDialog *shown) {
      closed = shown->GetHwnd();
      // A reply still queued when the window goes: freed with the window.
      PostMessageW(closed, UM_HTTP_RESPONSE, ConditionQry,
                   reinterpret_cast<LPARAM>(new HttpResult(ConditionReply(Orders()).c_str())));
      shown->FindChildByName(L"btn_close")->FireCommand();
    });
    EXPECT_EQ(dlg.DoModal(m_window->GetHwnd()), 2);
    // The hook is static and holds references to this test's locals, so it must not stay for later
    // dialogs.
    SOUI::SHostDialog::SetModalHook(nullptr);
  }
  // A later reply cannot be posted to the closed dialog (the REST worker
  // then frees it), and no new window takes its handle.
  auto *late = new HttpResult(R"({"code":0})");
  // The failed post leaves the reply with the sender, so the test frees it itself.
  EXPECT_FALSE(PostMessageW(closed, UM_HTTP_RESPONSE, ConditionUpdate, reinterpret_cast<LPARAM>(late)));
  delete late;
  CTjdDlg next(0);
  Open(next, m_window->GetHwnd());
  EXPECT_NE(next.GetHwnd(), closed);
  // Lets the new dialog handle whatever is still queued, with nothing of the closed one to reach
  // it.
  SOUI::SMessageLoop::PumpMessages();
}

}  // namespace

namespace {

// Records what the dialog's event map made of each notify-centre event.
class RecordingTjdDlg : public CTjdDlg {
 public:
  using CTjdDlg::CTjdDlg;
  // Runs the dialog's own handling first and notes its result without changing it. Just the delay
  // events are kept, as other events come through here as well.
  BOOL _HandleEvent(SOUI::EventArgs *event) override {
    const BOOL handled = CTjdDlg::_HandleEvent(event);
    if (event->GetID() == EventQuoteDelay::EventID) results.push_back(handled);
    return handled;
  }
  std::vector<BOOL> results;
};

TEST_F(TjdDlgTest, SessionEventsPassTheDialogByToTheMainWindow) {
  // The notify centre has to know the event before it can be fired.
  SOUI::SNotifyCenter::getSingleton().addEvent(EventQuoteDelay::EventID, EventQuoteDelay::GetClassName());
  RecordingTjdDlg dlg(0);
  Open(dlg, m_window->GetHwnd());
  // Handed over to FireEvent; the test does not delete it.
  auto *delay = new EventQuoteDelay(nullptr);
  delay->m_text = L"q:PING 8ms";
  FireEvent(delay);
  // FALSE means the dialog left the event unhandled. The tool tip checked next shows that the main
  // window behind it still got it.
  EXPECT_EQ(dlg.results, std::vector<BOOL>{FALSE});
  EXPECT_EQ(std::wstring(Find(L"img_quote")->GetToolTipText().c_str()), L"q:PING 8ms");
}

}  // namespace

namespace {

// Used for the client's service settings and for the peer's envelope options. Both sides need the
// same value, or the peer could not open the requests.
constexpr char kRoadAppId[] = "NorvikConditionalOrders";

// The board's order through the REST service to the trading back-end peer,
// which opens the request's envelope, and the list's query that its good
// reply starts.
class ConditionRoadTest : public ConditionalOrdersTest {
 protected:
  // The REST service is started once for the whole suite, while each test gets its own peer and
  // main window.
  static void SetUpTestSuite() { ASSERT_EQ(StartHttpService(), 1); }
  static void TearDownTestSuite() { StopHttpService(); }
  void SetUp() override {
    ConditionalOrdersTest::SetUp();
    // Only the trading address is set, to the peer of this test; the other entries stay empty.
    HttpPeerTest::UseServices({"", m_trade.BaseUrl(), "", ""}, kRoadAppId);
    // Must follow the base SetUp, which has the requests recorded. From here on they really go
    // out, so m_requests is of no use in this suite and the peer's record takes its place.
    SetHttpRequestRecorder(nullptr);  // sent, not recorded
  }
  void TearDown() override {
    // The address sources are cleared while m_trade still exists, so nothing is directed to a peer
    // that has gone with its fixture.
    SetWebAddressSource(nullptr);
    SetTradeUrlSource(nullptr);
    ConditionalOrdersTest::TearDown();
  }
  // Gives the first request with that path, or null. The pointer leads into m_requestsSeen and is
  // good until that vector is assigned again.
  const peers::RecordedRequest *RequestAt(const std::string &path) const {
    for (const peers::RecordedRequest &request : m_requestsSeen) {
      if (request.path == path) return &request;
    }
    return nullptr;
  }

  peers::HttpPeer m_trade{HttpPeerTest::EnvelopeOptions(kRoadAppId)};
  std::vector<peers::RecordedRequest> m_requestsSeen;
};

TEST_F(ConditionRoadTest, TheBackEndReadsTheOrderInItsKeyOrderAndTheListFollows) {
  ASSERT_NO_FATAL_FAILURE(LogIn());
  // Both answers are in place before the click, since the query follows the add reply without the
  // test taking part.
  m_trade.Script("/v1/order/condition/add", {200, R"({"code":0,"msg":"ok"})", {}});
  m_trade.Script("/v1/order/condition/qry",
                 {200, ConditionReply({ConditionOrderJson(kBigId, "TJ-NEW", 1, "2026-12-16 09:00:00.000")}), {}});
  Load(L"al", L"2502");
  Combo(L"cbv_tjd_ordertype")->SetCurSel(1);
  Type(L"edt_orderprice", L"3512.2");
  Type(L"edt_tjd_conditionPrice", L"3500");
  Type(L"edt_tjd_quantity", L"3");
  AnswerConfirmation(IDOK);
  Click(L"lay_tjd_mairu");
  // The row can appear only at the end of the chain: add sent, good reply, query sent, list
  // filled. Waiting for it therefore covers both requests, and the peer's record is read
  // afterwards.
  ASSERT_TRUE(SOUI::SMessageLoop::PumpUntil([this] { return ListNumbers().size() == 1; }, 10000));
  m_requestsSeen = m_trade.Requests();
  const peers::RecordedRequest *add = RequestAt("/v1/order/condition/add");
  ASSERT_NE(add, nullptr);
  ASSERT_TRUE(add->envelope.ok);
  EXPECT_EQ(add->Header("Authorization"), "tok-1");
  // ordered_json keeps the keys as they were sent. The plain json type sorts them, and the
  // comparison below would then say nothing about their order.
  const nlohmann::ordered_json body = nlohmann::ordered_json::parse(add->envelope.body);
  std::vector<std::string> keys;
  for (const auto &item : body.items()) keys.push_back(item.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"ExchangeNo", "CommodityType", "CommodityNo", "ContractNo", "OrderType",
                                            "TimeInForce", "OrderSide", "OrderPrice", "OrderQty", "PositionEffect",
                                            "PriceType", "ConditionType", "ConditionPrice"}));
  EXPECT_EQ(body["ContractNo"], "2502");
  // The character fields travel as numbers: 50 is '2', 66 is 'B' and 79 is 'O'.
  EXPECT_EQ(body["OrderType"], 50);
  EXPECT_EQ(body["OrderSide"], 66);
  EXPECT_EQ(body["OrderPrice"], 3512.2);
  EXPECT_EQ(body["OrderQty"], 3);
  EXPECT_EQ(body["PositionEffect"], 79);
  EXPECT_EQ(body["ConditionPrice"], 3500.0);
  EXPECT_NE(RequestAt("/v1/order/condition/qry"), nullptr);
  EXPECT_EQ(ListNumbers(), std::vector<std::wstring>{L"TJ-NEW"});
}

}  // namespace
