// The REST reply dispatcher: every request id with an empty reply, a
// refusal and a success, the draw-order clean-up of request 13, the bodies
// that are no reply, and replies that arrive while a box is open. Replies
// are freed on every path (the sanitizer run checks).
#include "Utils/DBManager.h"
#include "Utils/Encoding.h"
#include "Utils/HttpRequestId.h"

#include "http/LogCapture.h"
#include "support/main_window_fixture.h"

#include <glog/logging.h>
#include <soui/controls/SButtonCtrls.h>

#include <map>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr char kRefused[] = R"({"code":1,"msg":"错误","data":null})";
constexpr char kAccepted[] = R"({"code":0,"msg":"","data":[]})";

// The time-out text of every id that shows one.
const std::map<int, std::wstring> kTimeoutTexts = {
    {9, L"下单超时，请检查网络是否正常"},
    {13, L"画线下单超时，请检查网络是否正常"},
    {14, L"获取我的委托超时，请检查网络是否正常"},
    {15, L"获取我的可撤超时，请检查网络是否正常"},
    {16, L"获取我的持仓超时，请检查网络是否正常"},
    {17, L"获取我的自选超时，请检查网络是否正常"},
    {18, L"加入自选超时，请检查网络是否正常"},
    {20, L"删除自选超时，请检查网络是否正常"},
    {21, L"获取资金超时，请检查网络是否正常"},
    {22, L"全部平仓超时，请检查网络是否正常"},
    {23, L"快捷平仓超时，请检查网络是否正常"},
    {24, L"快捷反手超时，请检查网络是否正常"},
    {25, L"快捷锁仓超时，请检查网络是否正常"},
    {26, L"全部撤单超时，请检查网络是否正常"},
    {27, L"撤单超时，请检查网络是否正常"},
    {28, L"获取我的成交超时，请检查网络是否正常"},
    {29, L"获取分时图超时，请检查网络是否正常"},
    {30, L"获取k线超时，请检查网络是否正常"},
    {31, L"获取更多k线超时，请检查网络是否正常"},
    {32, L"获取自定义k线超时，请检查网络是否正常"},
    {33, L"获取更多自定义k线超时，请检查网络是否正常"},
    {34, L"获取止盈止损超时，请检查网络是否正常"},
    {39, L"获取历史资金超时，请检查网络是否正常"},
    {40, L"获取历史成交超时，请检查网络是否正常"},
    {41, L"获取出入金超时，请检查网络是否正常"},
    {42, L"获取结算单资超时，请检查网络是否正常"},
    {43, L"获取结算单成交记录超时，请检查网络是否正常"},
    {44, L"获取结算单平仓明细超时，请检查网络是否正常"},
    {45, L"获取结算单持仓明细超时，请检查网络是否正常"},
    {46, L"获取初始保证金超时，请检查网络是否正常"},
    {49, L"条件单添加超时，请检查网络是否正常"},
    {51, L"删除条件单超时，请检查网络是否正常"},
    {52, L"条件单查询超时，请检查网络是否正常"},
};

class ReplyDispatcherTest : public MainWindowFixture {
 protected:
  static constexpr int64_t kAccount = 7;

  void SetUp() override {
    MainWindowFixture::SetUp();
    OpenMainWindow();
  }

  // Every box shown holds the product title and the warning icon; their
  // texts, in order.
  std::vector<std::wstring> ShownTexts() {
    std::vector<std::wstring> texts;
    for (const ShownMessageBox &box : m_boxes.Take()) {
      EXPECT_EQ(box.title, kProductTitle);
      EXPECT_EQ(box.flags, 0x30);
      texts.push_back(box.text);
    }
    return texts;
  }

  // A stored, armed draw order; its row id.
  int64_t StoreDrawOrder() {
    CDrawOrderRecord record;
    record.m_contractKey = L"SHFE.F.cu.2501";
    record.m_type = 1;
    record.m_method = 1;
    record.m_price = 70000;
    EXPECT_TRUE(DBInsertDrawOrder(kAccount, record));
    DrawOrderManager::GetInstance()->AddOrder(record);
    return record.m_id;
  }
  bool DrawOrderKnown(int64_t id) {
    std::vector<CDrawOrderRecord> rows;
    DBSelectDrawOrdersOfAccount(kAccount, rows);
    bool stored = false, held = false;
    for (const CDrawOrderRecord &r : rows) stored = stored || r.m_id == id;
    for (const CDrawOrderRecord &r : DrawOrderManager::GetInstance()->GetOrders()) held = held || r.m_id == id;
    EXPECT_EQ(stored, held);
    return stored && held;
  }
};

TEST_F(ReplyDispatcherTest, EveryIdWithAnEmptyReplyARefusalAndASuccess) {
  for (int id = -1; id <= 100; ++id) {
    SCOPED_TRACE(id);
    const auto timeout = kTimeoutTexts.find(id);
    std::vector<std::wstring> empty, refused, accepted;
    if (timeout != kTimeoutTexts.end()) {
      empty = {timeout->second};
      refused = {id == 9 ? L"下单异常:错误" : L"错误"};
    }
    if (id == 46) refused.clear();
    if (id == 18) accepted = {L"加入自选成功"};
    if (id == 20) accepted = {L"删除自选成功"};

    PostReply(id, "");
    EXPECT_EQ(ShownTexts(), empty);
    PostReply(id, kRefused);
    EXPECT_EQ(ShownTexts(), refused);
    PostReply(id, kAccepted);
    EXPECT_EQ(ShownTexts(), accepted);
    // Only an added or deleted conditional order has its list queried again.
    EXPECT_EQ(m_requests.TakeIds(), id == 49 || id == 51 ? std::vector<int>{52} : std::vector<int>{});
  }
}

TEST_F(ReplyDispatcherTest, TheContractListReplyReenablesRefreshWithoutReadingTheBody) {
  SOUI::SWindow *refresh = Find(L"btn_refresh");
  for (const char *body : {"", kRefused, kAccepted, "not json"}) {
    refresh->EnableWindow(FALSE);
    PostReply(ExchangeContract, body);
    EXPECT_FALSE(refresh->IsDisabled(TRUE)) << body;
  }
  EXPECT_TRUE(m_boxes.Take().empty());
}

TEST_F(ReplyDispatcherTest, AFiredDrawOrderIsRemovedOnceTheBackEndAnswered) {
  struct Case {
    const char *body;
    std::vector<std::wstring> texts;
    bool removed;
  } cases[] = {
      {"", {L"画线下单超时，请检查网络是否正常"}, false},
      {kRefused, {L"错误"}, true},
      {kAccepted, {}, true},
      {"[1,2]", {L"画线下单超时，请检查网络是否正常"}, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.body);
    const int64_t id = StoreDrawOrder();
    const int64_t other = StoreDrawOrder();
    PostReply(DrawOrderNew, c.body, std::to_wstring(id).c_str());
    EXPECT_EQ(ShownTexts(), c.texts);
    EXPECT_EQ(DrawOrderKnown(id), !c.removed);
    EXPECT_TRUE(DrawOrderKnown(other));
  }
}

TEST_F(ReplyDispatcherTest, ABodyThatIsNoReplyCountsAsAFailedCall) {
  LogCapture log;
  const char *const kNoReplies[] = {"not json", "[0]", R"({"msg":"x"})", R"({"code":"0"})", R"({"code":0.5})",
                                    "{", "null", "7"};
  for (const char *body : kNoReplies) {
    PostReply(OrderNew, body);
    EXPECT_EQ(ShownTexts(), std::vector<std::wstring>{L"下单超时，请检查网络是否正常"}) << body;
  }
  // The line is in the system code page, its fixed text included.
  int lines = 0;
  for (const LogCapture::Line &line : log.Lines())
    if (AnsiToWide(line.text).find(L"下单超时") != std::wstring::npos) ++lines;
  EXPECT_EQ(lines, static_cast<int>(std::size(kNoReplies)));

  // A refusal whose msg is missing or no text shows an empty text.
  for (const char *body : {R"({"code":3})", R"({"code":3,"msg":5})", R"({"code":3,"msg":null})"}) {
    PostReply(CancelAll, body);
    EXPECT_EQ(ShownTexts(), std::vector<std::wstring>{L""}) << body;
  }
}

TEST_F(ReplyDispatcherTest, ANullReplyObjectDoesNothing) {
  PostReply(OrderNew, nullptr);
  PostReply(DrawOrderNew, nullptr);
  PostReply(ExchangeContract, nullptr);
  EXPECT_TRUE(m_boxes.Take().empty());
}

TEST_F(ReplyDispatcherTest, AReplyArrivingWhileABoxIsOpenIsHandledInsideItsLoop) {
  bool posted = false;
  m_boxes.WhileOpen([&](const ShownMessageBox &) {
    if (posted) return;
    posted = true;
    // Posted by another thread, as the REST worker posts.
    std::thread worker([hwnd = m_window->GetHwnd()] {
      PostMessageW(hwnd, UM_HTTP_RESPONSE, OrderCancel, reinterpret_cast<LPARAM>(new HttpResult("")));
    });
    worker.join();
    SOUI::SMessageLoop::PumpMessages();
  });
  PostReply(OrderNew, kRefused);
  EXPECT_EQ(ShownTexts(), (std::vector<std::wstring>{L"下单异常:错误", L"撤单超时，请检查网络是否正常"}));
  SOUI::SMessageLoop::PumpMessages();
  EXPECT_TRUE(m_boxes.Take().empty());
}

}  // namespace
