// The order actions as the main window runs them on its two order lists:
// cancel one order (its refusals, its question, its log lines), cancel all,
// the double click on a row, and the all/cancellable radios.
#include "Utils/HttpRequestId.h"
#include "Window/Adapter/OrdersMcAdapter.h"

#include "http/LogCapture.h"
#include "mainwnd/trade_session_fixture.h"

#include <soui/controls/SButtonCtrls.h>
#include <soui/controls/SListView.h>
#include <soui/controls/STabCtrl.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Parentheses pick the count-and-character constructor, giving 40 stars; braces would make a
// two-character string. The constants below are built from this one, so it has to be defined
// first.
const std::wstring kStarLine(40, L'*');
const std::wstring kCancelStart = L"撤单操作" + kStarLine;
const std::wstring kCancelAccount = L"操作账号:10086 执行撤单操作";
const std::wstring kCancelEnd = L"撤单操作end" + kStarLine;

// Builds an order that differs between tests only in id, state and creation time. The state is
// passed as a character code such as '1' or 'C' and stored as an int. Tests that fill several rows
// list the newest first.
COrderRow Order(const wchar_t *id, int state, const wchar_t *created) {
  COrderRow row;
  row.OrderId = id;
  row.ExchangeNo = L"SHFE";
  row.CommodityType = 'F';
  row.CommodityNo = L"cu";
  row.ContractNo = L"2501";
  row.OrderType = '2';
  row.OrderSide = 'B';
  row.OrderPrice = 71000;
  row.OrderQty = 2;
  row.PositionEffect = 'O';
  row.OrderState = state;
  row.CreateTime = created;
  return row;
}

class OrderActionsTest : public TradeSessionFixture {
 protected:
  // The account and token set here reappear in the checks: "10086" in kCancelAccount and "tok" in
  // TakeCancels. Changing one side alone breaks the tests.
  void SetUp() override {
    TradeSessionFixture::SetUp();
    CUserInfo::GetInstance()->SetAccount(L"10086");
    CUserInfo::GetInstance()->SetToken(L"tok");
    OpenMainWindow();
  }

  // The cast is unchecked, so the name has to belong to an SMCListView.
  SOUI::SMCListView *List(const wchar_t *name) { return static_cast<SOUI::SMCListView *>(Find(name)); }
  COrdersMcAdapter *Orders(const wchar_t *list) {
    return dynamic_cast<COrdersMcAdapter *>(List(list)->GetMcAdapter());
  }
  // AddRow takes the list's whole new content: a later call leaves just the rows it was given. The
  // notification then makes the list pick up the change.
  void Fill(const wchar_t *list, std::vector<COrderRow> rows) {
    Orders(list)->AddRow(std::move(rows));
    Orders(list)->notifyDataSetChanged();
  }
  // Keeps the INFO lines in logged order and widens them, so tests can compare the complete
  // sequence with wide literals. Lines of other severities are dropped.
  static std::vector<std::wstring> InfoLines(const LogCapture &log) {
    std::vector<std::wstring> lines;
    for (const LogCapture::Line &line : log.Lines())
      if (line.severity == google::GLOG_INFO) lines.push_back(AnsiToWide(line.text));
    return lines;
  }
  // The cancels posted since the last look: request id and order id.
  std::vector<std::pair<int, std::wstring>> TakeCancels() {
    std::vector<std::pair<int, std::wstring>> cancels;
    // Take empties the recorder, so a second call reports only what was posted in between. Each
    // request also has its token checked on the way.
    for (const PostedRequest &request : m_requests.Take()) {
      EXPECT_STREQ(request.entity->GetToken(), L"tok");
      auto *entity = dynamic_cast<CTemplateHttpEntity *>(request.entity.get());
      // An entity of another type yields a marker text, so the caller's comparison fails with a
      // readable value instead of dereferencing null.
      cancels.emplace_back(request.requestId, entity != nullptr ? entity->GetParam1() : L"<not a template>");
    }
    return cancels;
  }
};

// Each case presses the cancel button and expects one message box, the opening log lines and no
// request. The cases differ in how far the action gets: without a readable order it stops before
// the end line, while a readable order in a refused state still logs it.
TEST_F(OrderActionsTest, CancelRefusesWhatItCannotCancelAndLogsFromTheStart) {
  struct Row {
    const char *what;
    int rows;       // rows the list shows when the button is pressed
    int selected;   // -1: none
    int state;
    const wchar_t *message;
    // True where the closing log line follows the refusal, making three expected lines instead of
    // two.
    bool endLine;
  };
  const Row rows[] = {
      {"no selection", 1, -1, '1', L"请选择一笔可撤订单", false},
      {"unreadable row", 1, 1, '1', L"未找到该笔订单", false},
      {"filled", 1, 0, '3', L"当前订单不可撤", true},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.what);
    // Two rows are filled so that row 1 exists when it is selected below.
    Fill(L"mclv_mycancelorder", {Order(L"A-1", row.state, L"2026-12-16 09:00:01"),
                                 Order(L"A-2", row.state, L"2026-12-16 09:00:00")});
    List(L"mclv_mycancelorder")->SetSel(row.selected);
    // The rows the list holds now; a selection beyond them cannot be read.
    Orders(L"mclv_mycancelorder")->AddRow({Order(L"A-1", row.state, L"2026-12-16 09:00:01")});
    // Capturing starts after the list is prepared, so only what the button press logs is compared.
    LogCapture log;
    Find(L"btn_cancel_cancelorder")->FireCommand();
    EXPECT_EQ(m_boxes.Take(), (std::vector<ShownMessageBox>{{kProductTitle, row.message, 0x30}}));
    std::vector<std::wstring> expected = {kCancelStart, kCancelAccount};
    if (row.endLine) expected.push_back(kCancelEnd);
    EXPECT_EQ(InfoLines(log), expected);
    EXPECT_TRUE(m_requests.Take().empty());
  }
}

// Both lists have a selected order throughout, so the id in the question shows which list the
// button read. Answer 1 alone confirms; 2 and 0 both count as a refusal.
TEST_F(OrderActionsTest, CancelAsksAndCancelsOnlyOnConfirmation) {
  // Each page's button cancels from its own list.
  Fill(L"mclv_myorder", {Order(L"T-1", '1', L"2026-12-16 09:00:00")});
  Fill(L"mclv_mycancelorder", {Order(L"C-1", 'C', L"2026-12-16 09:00:00")});
  List(L"mclv_myorder")->SetSel(0);
  List(L"mclv_mycancelorder")->SetSel(0);
  struct Row {
    const wchar_t *button;
    const wchar_t *orderId;
    int answer;
  };
  for (const Row &row : {Row{L"btn_all_cancelorder", L"T-1", 2}, Row{L"btn_all_cancelorder", L"T-1", 1},
                         Row{L"btn_cancel_cancelorder", L"C-1", 0}, Row{L"btn_cancel_cancelorder", L"C-1", 1}}) {
    SCOPED_TRACE(row.answer);
    // The answer has to be queued before the command fires, because the question is asked and
    // answered inside FireCommand.
    m_boxes.AnswerNext({row.answer});
    LogCapture log;
    Find(row.button)->FireCommand();
    EXPECT_EQ(m_boxes.TakeTexts(), (std::vector<std::wstring>{L"确认要撤销" + std::wstring(row.orderId) + L"的订单吗？"}));
    // A declined question ends the action early: nothing is posted, and neither the order id nor
    // the end line is logged.
    if (row.answer != 1) {
      EXPECT_TRUE(m_requests.Take().empty());
      EXPECT_EQ(InfoLines(log), (std::vector<std::wstring>{kCancelStart, kCancelAccount}));
      continue;
    }
    EXPECT_EQ(TakeCancels(), (std::vector<std::pair<int, std::wstring>>{{OrderCancel, row.orderId}}));
    EXPECT_EQ(InfoLines(log), (std::vector<std::wstring>{kCancelStart, kCancelAccount,
                                                          L"OrderId:" + std::wstring(row.orderId), kCancelEnd}));
  }
}

// Covers three situations in turn: an empty list, a declined question and a confirmed one.
// Confirming posts one request per order, in list order, rather than a single request for the
// whole list.
TEST_F(OrderActionsTest, CancelAllAsksAlsoForAnEmptyListThenCancelsEveryCancellableOrder) {
  const std::wstring start = L"全部撤单操作" + kStarLine;
  const std::wstring account = L"操作账号:10086 执行全部撤单操作";
  const std::wstring end = L"全部撤单操作end" + kStarLine;
  {
    // The block ends this capture before the next one begins. With no orders, the log goes from
    // the account line straight to the end line.
    LogCapture log;
    m_boxes.AnswerNext({1});
    Find(L"btn_all_allcancelorder")->FireCommand();
    EXPECT_EQ(m_boxes.TakeTexts(), (std::vector<std::wstring>{L"确认要撤销所有的订单吗？"}));
    EXPECT_EQ(InfoLines(log), (std::vector<std::wstring>{start, account, end}));
  }
  // Either page's button cancels the cancellable list, never today's.
  Fill(L"mclv_myorder", {Order(L"T-9", '1', L"2026-12-16 09:00:09")});
  Fill(L"mclv_mycancelorder",
       {Order(L"C-2", '1', L"2026-12-16 09:00:02"), Order(L"C-1", '2', L"2026-12-16 09:00:01")});
  m_boxes.AnswerNext({2});
  Find(L"btn_cancel_allcancelorder")->FireCommand();
  // Taking the requests here also ensures that the two counted below come from the confirmed press
  // alone.
  EXPECT_TRUE(m_requests.Take().empty());

  LogCapture log;
  m_boxes.AnswerNext({1});
  Find(L"btn_all_allcancelorder")->FireCommand();
  std::vector<PostedRequest> posted = m_requests.Take();
  // An assertion, since the loop indexes both entries.
  ASSERT_EQ(posted.size(), 2u);
  std::vector<std::wstring> expected = {start, account};
  const wchar_t *ids[] = {L"C-2", L"C-1"};
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(posted[i].requestId, CancelAll);
    auto *entity = dynamic_cast<CTemplateHttpEntity *>(posted[i].entity.get());
    ASSERT_NE(entity, nullptr);
    EXPECT_STREQ(entity->GetParam1(), ids[i]);
    // The request id is known only at run time, so it is read from the posted entity. With two
    // orders the log has seven lines: start, account, two lines for each order, end.
    expected.push_back(L"HTTP请求id:" + std::to_wstring(entity->GetId()));
    expected.push_back(L"OrderId:" + std::wstring(ids[i]));
  }
  expected.push_back(end);
  EXPECT_EQ(InfoLines(log), expected);
}

// The order id is the server's text: a line break or another control byte
// in it is logged escaped, so the server cannot write log lines of its own.
TEST_F(OrderActionsTest, TheServersOrderIdIsLoggedEscaped) {
  const wchar_t forged[] = L"X-1\nE1218 09:00:00.000000 1 forged.cpp:1] \\ 已平仓";
  // The line feed becomes the four characters \x0a and the single backslash is doubled, while the
  // Chinese text stays as it is.
  const std::wstring logged = L"OrderId:X-1\\x0aE1218 09:00:00.000000 1 forged.cpp:1] \\\\ 已平仓";
  Fill(L"mclv_mycancelorder", {Order(forged, '1', L"2026-12-16 09:00:00")});
  // The single cancel needs this selection; cancel-all goes through the list without it.
  List(L"mclv_mycancelorder")->SetSel(0);
  for (const wchar_t *button : {L"btn_cancel_cancelorder", L"btn_all_allcancelorder"}) {
    SCOPED_TRACE(WideToAnsi(button));
    m_boxes.AnswerNext({1});
    LogCapture log;
    Find(button)->FireCommand();
    ASSERT_EQ(m_requests.Take().size(), 1u);
    const std::vector<std::wstring> lines = InfoLines(log);
    // Matches the whole line, so the escaped id has to appear exactly once and with nothing added.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), logged), 1);
    for (const std::wstring &line : lines) EXPECT_EQ(line.find(L'\n'), std::wstring::npos);
  }
}

// Both rows stay selected, so the id in the question and in the request proves that the list
// passed with the event decides which order is cancelled.
TEST_F(OrderActionsTest, DoubleClickOnARowActsAsItsPagesCancelButton) {
  Fill(L"mclv_myorder", {Order(L"T-1", '1', L"2026-12-16 09:00:00")});
  Fill(L"mclv_mycancelorder", {Order(L"C-1", '1', L"2026-12-16 09:00:00")});
  List(L"mclv_myorder")->SetSel(0);
  List(L"mclv_mycancelorder")->SetSel(0);
  for (const auto &[list, orderId] : {std::pair{L"mclv_myorder", L"T-1"}, std::pair{L"mclv_mycancelorder", L"C-1"}}) {
    m_boxes.AnswerNext({1});
    EventOrderDbClick doubleClick(Find(list));
    // The event is sent directly instead of through mouse input. Synchronous delivery means the
    // question is answered and the request posted before the checks run.
    SOUI::SNotifyCenter::getSingleton().FireEventSync(&doubleClick);
    EXPECT_EQ(m_boxes.TakeTexts(), (std::vector<std::wstring>{L"确认要撤销" + std::wstring(orderId) + L"的订单吗？"}));
    EXPECT_EQ(TakeCancels(), (std::vector<std::pair<int, std::wstring>>{{OrderCancel, orderId}}));
  }
}

// SetCheck sets the state and FireCommand then runs the handler, which acts on that state. Page 0
// belongs to rdo_all and page 1 to rdo_cancel.
TEST_F(OrderActionsTest, FilterRadiosChooseThePageOfTheirDataWhenChecked) {
  auto *pages = static_cast<SOUI::STabCtrl *>(Find(L"tab_delegate"));
  Find(L"rdo_cancel")->SetCheck(TRUE);
  Find(L"rdo_cancel")->FireCommand();
  EXPECT_EQ(pages->GetCurSel(), 1);
  // An unchecked radio changes nothing.
  Find(L"rdo_all")->SetCheck(FALSE);
  // The command arrives while the radio is unchecked, so page 1 has to stay selected.
  Find(L"rdo_all")->FireCommand();
  EXPECT_EQ(pages->GetCurSel(), 1);
  Find(L"rdo_all")->SetCheck(TRUE);
  Find(L"rdo_all")->FireCommand();
  EXPECT_EQ(pages->GetCurSel(), 0);
}

}  // namespace
