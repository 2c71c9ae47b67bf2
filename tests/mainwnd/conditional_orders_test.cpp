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
#include "support/main_window_fixture.h"
#include "support/timer_clock.h"

#include <soui/controls/SComboBox.h>
#include <soui/controls/SListView.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using nlohmann::json;

constexpr int64_t kBigId = (int64_t{1} << 32) + 7;  // the back-end's ids outgrow 32 bits
constexpr wchar_t kConditionTitle[] = L"云条件单提示";

class ConditionalOrdersTest : public MainWindowFixture {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    // al ticks 0.2 and rb 0.5; both are found in the local database by
    // their ids (commodity id equal to the row id), cu (the fixture's) not.
    for (const auto &[id, no, tick] : {std::tuple{20, L"al", 0.2}, std::tuple{30, L"rb", 0.5}}) {
      CCategoryRecord commodity = CategoryRow(id, L"SHFE", no, id * 10 + 1, id, no);
      commodity.m_commodityId = commodity.m_id;
      commodity.m_tickSize = tick;
      ASSERT_TRUE(DBInsertCategory(commodity));
    }
    ASSERT_TRUE(DBInsertContract(ContractRow(201, 20, L"2502", L"沪铝2502")));
    ASSERT_TRUE(DBInsertContract(ContractRow(301, 30, L"2410", L"螺纹钢2410")));
    CUserInfo::GetInstance()->SetToken(L"tok-1");
    OpenMainWindow();
    m_session.CreateApi();
  }
  void TearDown() override {
    MainWindowFixture::TearDown();
    CUserInfo::GetInstance()->SetToken(L"");
    CUserConfig::GetInstance()->SetDefaults();
  }

  // The trade session authenticated by the trade push peer.
  void LogIn() {
    m_session.Connect(SOUI::SStringW(AnsiToWide(m_push.Address())));
    ASSERT_TRUE(m_push.WaitFrames([](const std::vector<peers::RecordedFrame> &frames) {
      for (const auto &frame : frames) {
        if (frame.type == QX_TRADE_SDK::REQ_OPT_AUTH) return true;
      }
      return false;
    }));
    QX_TRADE_SDK::CZELRspUserAuthField reply;
    reply.set_msg("ok");
    ASSERT_TRUE(m_push.SendFrame(QX_TRADE_SDK::RSP_OPT_AUTH, 0, reply.SerializeAsString(), 0));
    ASSERT_TRUE(SOUI::SMessageLoop::PumpUntil([this] { return m_session.IsLoggedIn(); }, 10000));
  }

  // Loads the contract into the boards as a choice of the user does.
  void Load(const wchar_t *commodityNo, const wchar_t *contractNo) {
    CContract *contract = FindContract(L"SHFE", commodityNo, contractNo);
    ASSERT_NE(contract, nullptr);
    m_window->SelectBoardContract(contract);
  }
  std::wstring TextOf(const wchar_t *name) const { return Find(name)->GetWindowText().c_str(); }
  void Type(const wchar_t *name, const wchar_t *text) const { Find(name)->SetWindowText(text); }
  SOUI::SComboBox *Combo(const wchar_t *name) const { return m_window->FindChildByName2<SOUI::SComboBox>(name); }
  void Click(const wchar_t *name) const { Find(name)->FireCommand(); }
  // A spin press on behalf of its buddy, as the spin fires it.
  template <class Event>
  void Spin(const wchar_t *spin, const wchar_t *buddy) const {
    Event event(Find(buddy));
    Find(spin)->FireEvent(event);
  }

  // Answers the conditional-order confirmation with `result`, keeping its
  // caption and the texts of its body.
  void AnswerConfirmation(int result) {
    m_boxes.AnswerDialogs([this, result](SOUI::SHostDialog *dialog) {
      if (dynamic_cast<CSubmitOrderDlg *>(dialog) == nullptr) return IDCANCEL;
      m_captions.emplace_back(dialog->FindChildByName(L"txt_caption")->GetWindowText().c_str());
      return result;
    });
  }
  // The conditional orders posted since the last Take (loading a contract
  // also asks for its margin).
  std::vector<PostedRequest> TakeConditionAdds() {
    std::vector<PostedRequest> adds;
    for (PostedRequest &request : m_requests.Take()) {
      if (request.requestId == ConditionAdd) adds.push_back(std::move(request));
    }
    return adds;
  }
  std::vector<std::wstring> ListNumbers(const wchar_t *list = L"mclv_tjd") const {
    auto *adapter = dynamic_cast<CTjdAdapter *>(m_window->FindChildByName2<SOUI::SMCListView>(list)->GetMcAdapter());
    std::vector<std::wstring> numbers;
    CConditionOrderRow row;
    for (int i = 0; adapter->GetRow(i, row); ++i) numbers.push_back(row.ConditionOrderNo.c_str());
    return numbers;
  }

  peers::FramePeer m_push{peers::Protocol::kTrade};
  CTradeTCPApi m_session;
  std::vector<std::wstring> m_captions;
};

TEST_F(ConditionalOrdersTest, ASubmitStopsAtTheFirstFailingCheckWithoutSending) {
  LogCapture log;
  Load(L"al", L"2502");
  const ShownMessageBox notLoggedIn{kProductTitle, L"交易服务器未连接，请稍后重试！", 0x30};
  Click(L"lay_tjd_mairu");
  EXPECT_EQ(m_boxes.Take(), std::vector<ShownMessageBox>{notLoggedIn});
  ASSERT_NO_FATAL_FAILURE(LogIn());

  struct Case {
    const char *what;
    std::function<void()> change;
    const wchar_t *message;  // null: none shown
    int confirmation;        // the answer when it is asked; 0 when it must not be
  };
  const std::vector<Case> cases = {
      {"quantity 0", [this] { Type(L"edt_tjd_quantity", L"0"); }, L"下单数量不能小于1", 0},
      {"quantity empty", [this] { Type(L"edt_tjd_quantity", L""); }, L"下单数量不能小于1", 0},
      {"quantity no number", [this] { Type(L"edt_tjd_quantity", L"x2"); }, L"下单数量不能小于1", 0},
      {"trigger price no number", [this] { Type(L"edt_tjd_conditionPrice", L"abc"); }, L"触发价格不正确", 0},
      {"trigger price empty", [this] { Type(L"edt_tjd_conditionPrice", L""); }, L"触发价格不正确", 0},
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
    EXPECT_EQ(m_captions.size(), c.confirmation != 0 ? 1u : 0u);
    EXPECT_TRUE(TakeConditionAdds().empty());
  }

  // A contract the local database does not hold: an error line alone.
  Load(L"cu", kFixtureContract);
  Click(L"lay_tjd_mairu");
  EXPECT_TRUE(m_boxes.Take().empty());
  EXPECT_TRUE(TakeConditionAdds().empty());
  EXPECT_EQ(log.CountErrors(WideToAnsi(L"数据库没有查到该合约信息:") + "101"), 1);
}

TEST_F(ConditionalOrdersTest, AConfirmedOrderIsSentAsTheBoardHoldsItRounded) {
  ASSERT_NO_FATAL_FAILURE(LogIn());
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
  const Case cases[] = {
      {"limit buy, tick 0.2", L"al", L"2502", 1, L"3512.26", L"3500.04", L"3", false, false, 0, 0, 0, 3512.3, 3500.0, 3},
      {"market sell to close", L"al", L"2502", 0, L"abc", L"-0.46", L"2.7", true, true, 2, 1, 1, 0, -0.5, 2},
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
    EXPECT_EQ(sent->GetOrderType(), c.orderTypeItem == 0 ? 49 : 50);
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
  // when the window was made) lacks: prices in whole numbers.
  ASSERT_TRUE(DBInsertExchange(ExchangeRow(4, L"INE", 4)));
  CCategoryRecord crude = CategoryRow(40, L"INE", L"sc", 401, 40, L"原油");
  crude.m_commodityId = crude.m_id;
  crude.m_tickSize = 0.1;
  ASSERT_TRUE(DBInsertCategory(crude));
  ASSERT_TRUE(DBInsertContract(ContractRow(401, 40, L"2501", L"原油2501")));
  Find(L"edt_tjd_contract")->SetUserData(401);
  Type(L"edt_orderprice", L"512.6");
  Type(L"edt_tjd_conditionPrice", L"500.4");
  AnswerConfirmation(IDOK);
  Click(L"lay_tjd_mairu");
  std::vector<PostedRequest> requests = TakeConditionAdds();
  ASSERT_EQ(requests.size(), 1u);
  auto *sent = dynamic_cast<CTJDHttpEntity *>(requests[0].entity.get());
  EXPECT_EQ(sent->GetExchangeNo(), L"INE");
  EXPECT_EQ(sent->GetOrderPrice(), 513.0);
  EXPECT_EQ(sent->GetConditionPrice(), 500.0);
}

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
  Spin<EventSpinButtonUp>(L"spn_tjd_orderprice", L"edt_orderprice");
  EXPECT_EQ(TextOf(L"edt_orderprice"), L"3512.5");  // 3512.46, one decimal
  Type(L"edt_tjd_conditionPrice", L"0.2");
  Spin<EventSpinButtonDown>(L"spn_tjd_conditionPrice", L"edt_tjd_conditionPrice");
  EXPECT_EQ(TextOf(L"edt_tjd_conditionPrice"), L"0.0");
  Spin<EventSpinButtonDown>(L"spn_tjd_conditionPrice", L"edt_tjd_conditionPrice");
  EXPECT_EQ(TextOf(L"edt_tjd_conditionPrice"), L"-0.2");
  Type(L"edt_tjd_conditionPrice", L"x");
  Spin<EventSpinButtonUp>(L"spn_tjd_conditionPrice", L"edt_tjd_conditionPrice");
  EXPECT_EQ(TextOf(L"edt_tjd_conditionPrice"), L"0.2");

  // Without the contract's record the spins do nothing.
  Load(L"cu", kFixtureContract);
  Type(L"edt_orderprice", L"70000");
  Spin<EventSpinButtonUp>(L"spn_tjd_orderprice", L"edt_orderprice");
  EXPECT_EQ(TextOf(L"edt_orderprice"), L"70000");
}

TEST_F(ConditionalOrdersTest, TheListShowsEveryStatusNewestFirst) {
  const json data = {ConditionOrderJson(1, "TJ-1", 1, "2026-12-16 09:00:01.900"),
                     ConditionOrderJson(2, "TJ-2", 4, "2026-12-16 09:00:03.000"),
                     ConditionOrderJson(3, "TJ-3", 2, "bad time"), ConditionOrderJson(4, "TJ-4", 5, "2026-12-16 09:00:02.000"),
                     json{{"Id", 5}}};
  PostReply(ConditionQry, ConditionReply(data).c_str());
  EXPECT_EQ(ListNumbers(), (std::vector<std::wstring>{L"TJ-2", L"TJ-4", L"TJ-1", L"TJ-3"}));
  // Refused, failed: a message and the rows stay.
  PostReply(ConditionQry, R"({"code":3,"msg":"无权限"})");
  PostReply(ConditionQry, "");
  EXPECT_EQ(m_boxes.TakeTexts(), (std::vector<std::wstring>{L"无权限", L"条件单查询超时，请检查网络是否正常"}));
  EXPECT_EQ(ListNumbers().size(), 4u);
  PostReply(ConditionQry, ConditionReply(json::array()).c_str());
  EXPECT_TRUE(ListNumbers().empty());
}

TEST_F(ConditionalOrdersTest, AddedOrDeletedOrdersAreQueriedAgainOnlyOnSuccess) {
  struct Case {
    int id;
    const char *body;
    const wchar_t *message;
    bool queried;
  };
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
  m_boxes.AnswerNext({2, 1});
  Click(L"btn_tjd_del");
  EXPECT_TRUE(m_requests.Take().empty());
  Click(L"btn_tjd_del");
  const ShownMessageBox question{kConditionTitle, L"确认要删除 TJ-9 的条件单吗?", 0x30};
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
    EXPECT_EQ(countMainQueries(m_requests.Take(), dialog->GetHwnd()), 1);
    PostMessageW(dialog->GetHwnd(), UM_HTTP_RESPONSE, ConditionQry,
                 reinterpret_cast<LPARAM>(new HttpResult(ConditionReply(orders).c_str())));
    SOUI::SMessageLoop::PumpMessages();
    shown.emplace_back(dialog->FindChildByName(L"txt_conditionorderno")->GetWindowText().c_str());
    return IDOK;
  });
  Click(L"btn_tjd_update");  // no selection: the newest
  m_window->FindChildByName2<SOUI::SMCListView>(L"mclv_tjd")->SetSel(1);
  Click(L"btn_tjd_update");
  EXPECT_EQ(countMainQueries(m_requests.Take(), nullptr), 0);
  EXPECT_EQ(shown, (std::vector<std::wstring>{L"TJ-NEW", L"TJ-OLD"}));
  EXPECT_EQ(m_boxes.OtherDialogs().size(), 2u);
  EXPECT_EQ(mainQueries, 2);
}

}  // namespace
