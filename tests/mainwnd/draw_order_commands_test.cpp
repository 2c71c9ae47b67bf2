// The main window's draw-line order commands: what each of the overlay's six
// events stores, asks, shows, logs and tells the draw-order manager and the
// overlays, and that the overlay of the quote view reaches them.
#include "Common/AppEvents.h"
#include "Utils/DBManager.h"
#include "Utils/DrawOrderManager.h"
#include "Utils/Encoding.h"
#include "Utils/HttpEntity.h"
#include "Utils/HttpRequestId.h"
#include "Utils/UserInfo.h"
#include "Window/Adapter/PositionList.h"
#include "chart/ActiveQuoteView.h"
#include "chart/QuoteView.h"
#include "controls/DrawingOverlay.h"

#include "http/LogCapture.h"
#include "support/main_window_fixture.h"
#include "support/market_contract.h"

#include <soui/STrace.h>
#include <sqlite3.h>

#include <climits>
#include <string>
#include <vector>

namespace {

constexpr wchar_t kKey[] = L"SHFE.F.rb.2505";
constexpr wchar_t kOtherKey[] = L"SHFE.F.rb.2510";
// An id beyond 32 bits: the rows must carry it whole.
constexpr int64_t kUserId = (int64_t{7} << 32) | 9;
constexpr wchar_t kStars[] = L"**************************************";

// Stands in for the overlay that fired an event: counts its reloads.
class OverlayProbe : public SOUI::SWindow, public IDrawingOverlay {
 public:
  int loads = 0;
  void RecomputeAll() override {}
  void LoadDrawings() override { ++loads; }
};

class ListenerProbe : public CDrawOrderNotify {
 public:
  int calls = 0;
  void OnDrawOrdersChanged() override { ++calls; }
};

std::vector<std::wstring> InfoLines(const LogCapture &log) {
  std::vector<std::wstring> lines;
  for (const LogCapture::Line &line : log.Lines())
    if (line.severity == google::GLOG_INFO) lines.push_back(AnsiToWide(line.text));
  return lines;
}

std::vector<CDrawOrderRecord> Rows(int64_t accountId) {
  std::vector<CDrawOrderRecord> rows;
  DBSelectDrawOrdersOfAccount(accountId, rows);
  return rows;
}

class DrawOrderCommandsTest : public MainWindowFixture {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    OpenMainWindow();
    m_contract = &AddMarketContract(L"SHFE", 'F', L"rb", L"2505", 0.2);
    AddMarketContract(L"SHFE", 'F', L"rb", L"2510", 0.2);
    m_contract->m_snapshot.set_qlastprice(3499);
    CUserInfo::GetInstance()->SetUserId(kUserId);
    CUserInfo::GetInstance()->SetAccount(L"8001");
    DrawOrderManager::GetInstance()->Clear();
    DrawOrderManager::GetInstance()->AddListener(kKey, &m_listener);
    m_previousSink = SOUI::SetTraceSink([this](const wchar_t *line) { m_traces.emplace_back(line); });
  }
  void TearDown() override {
    SOUI::SetTraceSink(m_previousSink);
    DrawOrderManager::GetInstance()->RemoveListener(&m_listener);
    DrawOrderManager::GetInstance()->Clear();
    PositionList.clear();
    CUserInfo::GetInstance()->Reset();
    MainWindowFixture::TearDown();
  }

  bool Create(const wchar_t *key, int hands, int type, int method, double price) {
    EventDrawOrder evt(&m_overlay);
    evt.m_contractKey = key;
    evt.m_hands = hands;
    evt.m_orderType = type;
    evt.m_priceMethod = method;
    evt.m_price = price;
    return m_window->OnDrawOrderCreate(&evt);
  }
  bool Move(int64_t id, double price) {
    EventDrawOrderUpdate evt(&m_overlay);
    evt.m_drawOrderId = id;
    evt.m_price = price;
    return m_window->OnDrawOrderUpdate(&evt);
  }
  bool Edit(int64_t id) {
    EventDrawOrderAtt evt(&m_overlay);
    evt.m_drawOrderId = id;
    return m_window->OnDrawOrderAtt(&evt);
  }
  bool Delete(int64_t id) {
    EventDrawOrderDelete evt(&m_overlay);
    evt.m_drawOrderId = id;
    return m_window->OnDrawOrderDelete(&evt);
  }
  bool DeleteAll(const wchar_t *key) {
    EventDrawOrderDeleteAll evt(&m_overlay);
    evt.m_contractKey = key;
    return m_window->OnDrawOrderDeleteAll(&evt);
  }

  // A quote tick of the fixture's contract reaching the draw-order manager.
  static void Tick(double last) {
    quote::StkDataRq quote;
    quote::CommodityInfo *commodity = quote.mutable_contract()->mutable_commodity();
    commodity->set_exchangeno("SHFE");
    commodity->set_commoditytype("F");
    commodity->set_commodityno("rb");
    quote.mutable_contract()->set_contractno1("2505");
    quote.set_qlastprice(last);
    DrawOrderManager::GetInstance()->OnQuote(quote);
  }
  // Makes every `statement` ("insert", "update", "delete") on DRAW_ORDER
  // fail from now on, as a full or locked disk does.
  void RefuseWrites(const std::string &statement) {
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(m_db.Folder().File("data.db").c_str(), &db), SQLITE_OK);
    const std::string trigger = "create trigger refuse_" + statement + " before " + statement +
                                " on DRAW_ORDER begin select raise(abort, 'full'); end;";
    ASSERT_EQ(sqlite3_exec(db, trigger.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
  }

  // A stored order of the user, listed by the manager as well.
  CDrawOrderRecord Store(const wchar_t *key, int type, double price, int direction, int64_t account = kUserId) {
    CDrawOrderRecord record;
    record.m_contractKey = key;
    record.m_hands = 2;
    record.m_type = type;
    record.m_method = 1;
    record.m_price = price;
    record.m_direction = direction;
    EXPECT_TRUE(DBInsertDrawOrder(account, record));
    DrawOrderManager::GetInstance()->AddOrder(record);
    return record;
  }
  CDrawOrderRecord Stored(int64_t id) {
    CDrawOrderRecord record;
    record.m_id = id;
    DBSelectDrawOrder(record);
    return record;
  }

  static ShownMessageBox Box(const std::wstring &text) { return {L"画线下单", text, 0x30}; }
  static std::vector<std::wstring> OperationLog(const std::wstring &name, const std::wstring &key,
                                                const std::wstring &condition, const std::wstring &order) {
    return {name + L"开始" + kStars, L"操作账号:8001", L"合约:" + key, condition, order, name + L"结束" + kStars};
  }

  CContract *m_contract = nullptr;
  OverlayProbe m_overlay;
  ListenerProbe m_listener;
  std::vector<std::wstring> m_traces;
  SOUI::TraceSink m_previousSink;
};

TEST_F(DrawOrderCommandsTest, APlacedLineIsAskedForThenStoredWholeAndLogged) {
  // Declined: nothing is written, nobody reloads.
  m_boxes.AnswerNext({2});
  EXPECT_TRUE(Create(kKey, 2, 1, 1, 3500.37));
  EXPECT_EQ(m_traces, (std::vector<std::wstring>{L"画线下单:SHFE.F.rb.2505 3500.3700000000"}));
  EXPECT_EQ(m_boxes.Take(), (std::vector<ShownMessageBox>{Box(L"当 最新价>=3500.4 时以 画线价 买开2手")}));
  EXPECT_TRUE(Rows(kUserId).empty());
  EXPECT_TRUE(DrawOrderManager::GetInstance()->GetOrders().empty());
  EXPECT_EQ(m_overlay.loads, 0);
  EXPECT_EQ(m_listener.calls, 0);

  // Confirmed.
  m_boxes.AnswerNext({1});
  LogCapture log;
  EXPECT_TRUE(Create(kKey, 2, 1, 1, 3500.37));
  const std::vector<CDrawOrderRecord> rows = Rows(kUserId);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].m_contractKey, kKey);
  EXPECT_DOUBLE_EQ(rows[0].m_price, 3500.4);
  EXPECT_EQ(rows[0].m_direction, 1);
  EXPECT_EQ(rows[0].m_hands, 2);
  EXPECT_EQ(rows[0].m_type, 1);
  EXPECT_EQ(rows[0].m_method, 1);
  EXPECT_TRUE(Rows(kUserId & 0xFFFFFFFF).empty()) << "the account id lost its high bits";
  const auto &orders = DrawOrderManager::GetInstance()->GetOrders();
  ASSERT_EQ(orders.size(), 1u);
  EXPECT_EQ(orders.front().m_id, rows[0].m_id);
  EXPECT_DOUBLE_EQ(orders.front().m_price, 3500.4);
  EXPECT_EQ(orders.front().m_direction, 1);
  EXPECT_EQ(m_overlay.loads, 1);
  EXPECT_EQ(m_listener.calls, 1);
  EXPECT_EQ(InfoLines(log),
            OperationLog(L"画线下单操作", kKey, L"当最新价>=3500.4时 以画线价", L"买开2手"));
}

// The direction follows the last price; before any quote (last price 0)
// every positive line fires on the way up.
TEST_F(DrawOrderCommandsTest, TheLineSideOfTheLastPriceGivesTheDirection) {
  struct Case {
    const char *name;
    double last;
    int type;
    int method;
    double price;
    std::wstring question;
    int direction;
  };
  const Case cases[] = {
      {"below the market", 3499, 4, 4, 3498.13, L"当 最新价<=3498.2 时以 市价 卖平2手", 0},
      {"at the market", 3499, 2, 2, 3499, L"当 最新价>=3499.0 时以 对手价 卖开2手", 1},
      {"no quote yet", 0, 3, 3, 12.02, L"当 最新价>=12.0 时以 超价 买平2手", 1},
      {"an unknown method adds nothing", 3499, 1, 9, 3600, L"当 最新价>=3600.0 时以 买开2手", 1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    m_contract->m_snapshot.set_qlastprice(c.last);
    DBDeleteDrawOrdersOfAccount(kUserId);
    m_boxes.AnswerNext({1});
    EXPECT_TRUE(Create(kKey, 2, c.type, c.method, c.price));
    EXPECT_EQ(m_boxes.TakeTexts(), std::vector<std::wstring>{c.question});
    const std::vector<CDrawOrderRecord> rows = Rows(kUserId);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].m_direction, c.direction);
  }
}

TEST_F(DrawOrderCommandsTest, ALineOfAContractOutsideTheTreeIsNotStored) {
  EXPECT_FALSE(Create(L"SHFE.F.zz.2505", 1, 1, 1, 10));
  EXPECT_FALSE(Create(L"nokey", 1, 1, 1, 10));
  EXPECT_TRUE(m_boxes.Take().empty());
  EXPECT_TRUE(Rows(kUserId).empty());
  EXPECT_TRUE(DrawOrderManager::GetInstance()->GetOrders().empty());
  EXPECT_EQ(m_overlay.loads, 0);
}

// A quantity outside the palette's range is refused before anything is
// asked or stored.
TEST_F(DrawOrderCommandsTest, AQuantityOutsideThePalettesRangeIsRefused) {
  const struct {
    int hands;
    const wchar_t *message;
  } cases[] = {{0, L"下单数量不能小于1"},
               {-1, L"下单数量不能小于1"},
               {10000001, L"下单数量不能大于10000000"},
               {INT_MAX, L"下单数量不能大于10000000"}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.hands);
    m_boxes.AnswerNext({1});
    EXPECT_TRUE(Create(kKey, c.hands, 1, 1, 3500));
    EXPECT_EQ(m_boxes.TakeTexts(), std::vector<std::wstring>{c.message});
  }
  EXPECT_TRUE(Rows(kUserId).empty());
  EXPECT_TRUE(DrawOrderManager::GetInstance()->GetOrders().empty());
  m_boxes.AnswerNext({1});
  EXPECT_TRUE(Create(kKey, 10000000, 1, 1, 3500));
  EXPECT_EQ(Rows(kUserId).size(), 1u);
}

// An order the user cannot see must never fire: when its row cannot be
// written the manager does not get it and the user is told.
TEST_F(DrawOrderCommandsTest, AnOrderWhoseRowIsNotWrittenIsNotArmed) {
  RefuseWrites("insert");
  m_boxes.AnswerNext({1});
  EXPECT_TRUE(Create(kKey, 2, 1, 1, 3500.37));
  EXPECT_EQ(m_boxes.TakeTexts(),
            (std::vector<std::wstring>{L"当 最新价>=3500.4 时以 画线价 买开2手", L"画线下单保存失败"}));
  EXPECT_TRUE(DrawOrderManager::GetInstance()->GetOrders().empty());
  EXPECT_EQ(m_listener.calls, 0);
}

TEST_F(DrawOrderCommandsTest, AMovedLineIsStoredWhenConfirmedAndRedrawnEitherWay) {
  CDrawOrderRecord order = Store(kKey, 1, 3500.4, 1);
  // Declined: the row stays and the line goes back to it.
  m_boxes.AnswerNext({2});
  EXPECT_TRUE(Move(order.m_id, 3497.87));
  EXPECT_EQ(m_boxes.Take(), (std::vector<ShownMessageBox>{Box(L"当 最新价<=3497.8 时以 画线价 买开2手")}));
  EXPECT_DOUBLE_EQ(Stored(order.m_id).m_price, 3500.4);
  EXPECT_EQ(m_overlay.loads, 1);
  EXPECT_EQ(m_listener.calls, 1);

  // Confirmed: row and manager take the rounded price and the new
  // direction.
  m_boxes.AnswerNext({1});
  LogCapture log;
  EXPECT_TRUE(Move(order.m_id, 3497.87));
  const CDrawOrderRecord stored = Stored(order.m_id);
  EXPECT_DOUBLE_EQ(stored.m_price, 3497.8);
  EXPECT_EQ(stored.m_direction, 0);
  const CDrawOrderRecord &listed = DrawOrderManager::GetInstance()->GetOrders().front();
  EXPECT_DOUBLE_EQ(listed.m_price, 3497.8);
  EXPECT_EQ(listed.m_direction, 0);
  EXPECT_EQ(m_overlay.loads, 2);
  EXPECT_EQ(m_boxes.Take().size(), 1u);
  EXPECT_EQ(InfoLines(log), OperationLog(L"画线下单位置更新操作", kKey, L"当最新价<=3497.8时 以画线价", L"买开2手"));

  // An id without a row finds no contract.
  EXPECT_FALSE(Move(order.m_id + 100, 3497));
  EXPECT_TRUE(m_boxes.Take().empty());
}

// A line that fired and whose reply has not come stays fired when it is
// moved: its order may have reached the back-end, and a second firing at the
// new price would send a second real order.
TEST_F(DrawOrderCommandsTest, AFiredLineStaysFiredWhenMoved) {
  CDrawOrderRecord order = Store(kKey, 1, 3500.4, 1);
  Tick(3500.4);
  EXPECT_EQ(m_requests.TakeIds(), std::vector<int>{DrawOrderNew});
  Tick(3500.6);
  EXPECT_TRUE(m_requests.TakeIds().empty()) << "a fired line waits for its reply";

  m_boxes.AnswerNext({1});
  ASSERT_TRUE(Move(order.m_id, 3497.87));  // below the last price 3499
  EXPECT_EQ(m_boxes.TakeTexts(), std::vector<std::wstring>{L"当 最新价<=3497.8 时以 画线价 买开2手"});
  EXPECT_DOUBLE_EQ(Stored(order.m_id).m_price, 3497.8);
  EXPECT_DOUBLE_EQ(DrawOrderManager::GetInstance()->GetOrders().front().m_price, 3497.8);
  Tick(3497.8);
  Tick(3490);
  EXPECT_TRUE(m_requests.TakeIds().empty()) << "a moved line that fired sent its order again";

  // An unfired line moved the same way fires at its new price.
  CDrawOrderRecord armed = Store(kKey, 1, 3500.4, 1);
  m_boxes.AnswerNext({1});
  ASSERT_TRUE(Move(armed.m_id, 3497.87));
  m_boxes.TakeTexts();
  Tick(3497.8);
  EXPECT_EQ(m_requests.TakeIds(), std::vector<int>{DrawOrderNew});
}

// Orders stored by older builds may hold what the back end refuses: such an
// order is not sent when its line is reached. The trader is told why, and it
// is removed as a refused order is; the others fire as ever.
TEST_F(DrawOrderCommandsTest, AStoredOrderTheBackEndWouldRefuseIsNotSentWhenReached) {
  auto stored = [this](int hands, int method, double price) {
    CDrawOrderRecord record;
    record.m_contractKey = kKey;
    record.m_hands = hands;
    record.m_type = 1;
    record.m_method = method;
    record.m_price = price;
    record.m_direction = 1;
    EXPECT_TRUE(DBInsertDrawOrder(kUserId, record));
    return record;
  };
  stored(2, 1, 3500.3);
  stored(0, 4, 3500);
  stored(10000001, 1, 3500.2);
  const CDrawOrderRecord sound = stored(2, 1, 3500.4);
  // What a trade login arms.
  CUserInfo::GetInstance()->SetLoginState(2);
  DrawOrderManager::GetInstance()->ReloadFromDb();
  ASSERT_EQ(DrawOrderManager::GetInstance()->GetOrders().size(), 4u);
  m_requests.Take();

  // The quote session's tick, declared as start-up declares it.
  m_center.addEvent(EventQuote::EventID, EventQuote::GetClassName());
  auto push = new EventQuote(nullptr);
  push->m_quote.mutable_contract()->mutable_commodity()->set_exchangeno("SHFE");
  push->m_quote.mutable_contract()->mutable_commodity()->set_commoditytype("F");
  push->m_quote.mutable_contract()->mutable_commodity()->set_commodityno("rb");
  push->m_quote.mutable_contract()->set_contractno1("2505");
  push->m_quote.set_qlastprice(3500.6);
  FireEvent(push);

  const std::vector<PostedRequest> sent = m_requests.Take();
  ASSERT_EQ(sent.size(), 1u) << "an order the back end refuses went out";
  EXPECT_EQ(sent[0].requestId, DrawOrderNew);
  EXPECT_EQ(dynamic_cast<const COrderHttpEntity &>(*sent[0].entity).GetDrawOrderId(), sound.m_id);
  EXPECT_EQ(m_boxes.TakeTexts(),
            (std::vector<std::wstring>{L"SHFE.F.rb.2505 最新价>=3500.3 买开2手 未下单:下单价格须为最小变动价位0.2的整数倍",
                                       L"SHFE.F.rb.2505 最新价>=3500.0 买开0手 未下单:下单数量不能小于1",
                                       L"SHFE.F.rb.2505 最新价>=3500.2 买开10000001手 未下单:下单数量不能大于10000000"}));
  const std::vector<CDrawOrderRecord> rows = Rows(kUserId);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].m_id, sound.m_id);
  ASSERT_EQ(DrawOrderManager::GetInstance()->GetOrders().size(), 1u);
  EXPECT_EQ(DrawOrderManager::GetInstance()->GetOrders().front().m_id, sound.m_id);
  EXPECT_GE(m_listener.calls, 1) << "the refused lines stay on the charts";
}

// The manager changes only with the table: a move, an edit or a deletion
// whose row was not written leaves the line as the table has it (the next
// trade login arms what the table holds), and the user is told.
TEST_F(DrawOrderCommandsTest, AChangeWhoseRowIsNotWrittenLeavesTheLineAsStored) {
  const CDrawOrderRecord order = Store(kKey, 1, 3500.4, 1);
  RefuseWrites("update");
  m_boxes.AnswerNext({1});
  EXPECT_TRUE(Move(order.m_id, 3497.87));
  EXPECT_EQ(m_boxes.TakeTexts(),
            (std::vector<std::wstring>{L"当 最新价<=3497.8 时以 画线价 买开2手", L"画线下单保存失败"}));
  EXPECT_DOUBLE_EQ(DrawOrderManager::GetInstance()->GetOrders().front().m_price, 3500.4);
  EXPECT_EQ(DrawOrderManager::GetInstance()->GetOrders().front().m_direction, 1);
  EXPECT_EQ(m_overlay.loads, 1) << "the line springs back to its stored price";

  m_boxes.AnswerDialogs([](SOUI::SHostDialog *dialog) {
    dialog->FindChildByName(L"edt_hands")->SetWindowText(L"7");
    dialog->FindChildByID(IDOK)->FireCommand();
    return 1;
  });
  EXPECT_TRUE(Edit(order.m_id));
  EXPECT_EQ(m_boxes.TakeTexts(), std::vector<std::wstring>{L"画线下单保存失败"});
  EXPECT_EQ(DrawOrderManager::GetInstance()->GetOrders().front().m_hands, 2);

  RefuseWrites("delete");
  EXPECT_TRUE(Delete(order.m_id));
  EXPECT_EQ(m_boxes.TakeTexts(), std::vector<std::wstring>{L"画线下单保存失败"});
  EXPECT_EQ(Stored(order.m_id).m_contractKey, kKey);
  ASSERT_EQ(DrawOrderManager::GetInstance()->GetOrders().size(), 1u) << "the line vanished while its row stays";

  EXPECT_TRUE(DeleteAll(kKey));
  EXPECT_EQ(m_boxes.TakeTexts(), std::vector<std::wstring>{L"画线下单保存失败"});
  EXPECT_EQ(DrawOrderManager::GetInstance()->GetOrders().size(), 1u);
  EXPECT_EQ(Rows(kUserId).size(), 1u);
}

TEST_F(DrawOrderCommandsTest, TheAttributeDialogEditsOnlyWhatTheUserChanged) {
  EXPECT_FALSE(Edit(0));
  EXPECT_TRUE(m_boxes.OtherDialogs().empty());

  CDrawOrderRecord order = Store(kKey, 1, 3500.4, 1);
  m_contract->m_snapshot.set_qlastprice(3600);  // the market went through the line since
  // Cancelled: nothing changes, the listeners still hear of it.
  EXPECT_TRUE(Edit(order.m_id));
  EXPECT_EQ(m_boxes.OtherDialogs().size(), 1u);
  EXPECT_EQ(m_listener.calls, 1);

  auto press = [](const wchar_t *edit, const wchar_t *text) {
    return [edit, text](SOUI::SHostDialog *dialog) {
      dialog->FindChildByName(edit)->SetWindowText(text);
      dialog->FindChildByID(IDOK)->FireCommand();
      return 1;
    };
  };
  // Only the hands: price and direction stay.
  m_boxes.AnswerDialogs(press(L"edt_hands", L"5"));
  LogCapture log;
  EXPECT_TRUE(Edit(order.m_id));
  CDrawOrderRecord stored = Stored(order.m_id);
  EXPECT_EQ(stored.m_hands, 5);
  EXPECT_DOUBLE_EQ(stored.m_price, 3500.4);
  EXPECT_EQ(stored.m_direction, 1);
  EXPECT_EQ(DrawOrderManager::GetInstance()->GetOrders().front().m_hands, 5);
  EXPECT_EQ(m_listener.calls, 2);
  EXPECT_EQ(InfoLines(log), OperationLog(L"画线属性更改操作", kKey, L"当最新价>=3500.4时 以画线价", L"买开5手"));

  // A new price is placed against the last price again.
  m_boxes.AnswerDialogs(press(L"edt_price", L"3650.2"));
  EXPECT_TRUE(Edit(order.m_id));
  stored = Stored(order.m_id);
  EXPECT_DOUBLE_EQ(stored.m_price, 3650.2);
  EXPECT_EQ(stored.m_direction, 1);
  m_boxes.AnswerDialogs(press(L"edt_price", L"3590"));
  EXPECT_TRUE(Edit(order.m_id));
  EXPECT_EQ(Stored(order.m_id).m_direction, 0);
  EXPECT_TRUE(m_boxes.Take().empty());
}

// The attribute dialog arms only what the back end takes: hands of 0 or
// beyond the palette's range, and a price that is no number or lies between
// two ticks, are refused there, and the stored order keeps its own.
TEST_F(DrawOrderCommandsTest, TheAttributeDialogRefusesWhatTheBackEndWouldRefuse) {
  const CDrawOrderRecord order = Store(kKey, 1, 3500.4, 1);
  const struct {
    const wchar_t *edit;
    const wchar_t *typed;
    const wchar_t *message;
  } cases[] = {{L"edt_hands", L"0", L"下单数量不能小于1"},
               {L"edt_hands", L"", L"下单数量不能小于1"},
               {L"edt_hands", L"2147483647", L"下单数量不能大于10000000"},
               {L"edt_hands", L"10000001", L"下单数量不能大于10000000"},
               {L"edt_price", L"3500.3", L"下单价格须为最小变动价位0.2的整数倍"},
               {L"edt_price", L"3500.45", L"下单价格须为最小变动价位0.2的整数倍"},
               {L"edt_price", L"3500.6x", L"下单价格不正确"},
               {L"edt_price", L"", L"下单价格不正确"}};
  auto type = [](const wchar_t *edit, const wchar_t *text) {
    return [edit, text](SOUI::SHostDialog *dialog) {
      dialog->FindChildByName(edit)->SetWindowText(text);
      dialog->FindChildByID(IDOK)->FireCommand();
      // Still open after a refusal: the trader gives up.
      return dialog->IsWindowVisible() ? IDCANCEL : IDOK;
    };
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(WideToAnsi(std::wstring(c.edit) + L" " + c.typed));
    m_boxes.AnswerDialogs(type(c.edit, c.typed));
    EXPECT_TRUE(Edit(order.m_id));
    EXPECT_EQ(m_boxes.Take(), (std::vector<ShownMessageBox>{Box(c.message)}));
    const CDrawOrderRecord &listed = DrawOrderManager::GetInstance()->GetOrders().front();
    for (const CDrawOrderRecord &kept : {Stored(order.m_id), listed}) {
      EXPECT_EQ(kept.m_hands, 2);
      EXPECT_DOUBLE_EQ(kept.m_price, 3500.4);
    }
  }
  // A whole number of ticks is taken.
  m_boxes.AnswerDialogs(type(L"edt_price", L"3500.6"));
  EXPECT_TRUE(Edit(order.m_id));
  EXPECT_TRUE(m_boxes.Take().empty());
  EXPECT_DOUBLE_EQ(Stored(order.m_id).m_price, 3500.6);
}

// A close order needs a position of the other side; the refusal changes
// nothing and reloads nothing.
TEST_F(DrawOrderCommandsTest, ACloseOrderWithoutTheSideItClosesIsRefused) {
  struct Case {
    const char *name;
    int type;
    int heldSide;
  };
  const Case cases[] = {{"sell close, only shorts held", 4, 'S'}, {"buy close, only longs held", 3, 'B'}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    PositionList.clear();
    CPositionRecord position;
    position.Key.ExchangeNo = L"SHFE";
    position.Key.CommodityType = 'F';
    position.Key.CommodityNo = L"rb";
    position.Key.ContractNo = L"2505";
    position.Key.MatchSide = c.heldSide;
    position.PositionQty = 3;
    PositionList.push_back(position);
    const CDrawOrderRecord order = Store(kKey, c.type, 3500.4, 1);
    m_boxes.AnswerDialogs([](SOUI::SHostDialog *dialog) {
      dialog->FindChildByName(L"edt_hands")->SetWindowText(L"9");
      dialog->FindChildByID(IDOK)->FireCommand();
      return 1;
    });
    const int heard = m_listener.calls;
    EXPECT_FALSE(Edit(order.m_id));
    EXPECT_EQ(m_boxes.Take(), (std::vector<ShownMessageBox>{Box(L"指定合约没有持仓，不能平仓")}));
    EXPECT_EQ(Stored(order.m_id).m_hands, 2);
    EXPECT_EQ(m_listener.calls, heard);
  }
}

TEST_F(DrawOrderCommandsTest, DeletionsLogAndRemoveOnlyTheirOrders) {
  const CDrawOrderRecord one = Store(kKey, 2, 3500.4, 0);
  const CDrawOrderRecord other = Store(kOtherKey, 1, 10, 1);
  const CDrawOrderRecord foreign = Store(kKey, 1, 20, 1, kUserId + 1);
  {
    LogCapture log;
    EXPECT_TRUE(Delete(one.m_id));
    EXPECT_EQ(InfoLines(log), OperationLog(L"画线下单删除操作", kKey, L"当最新价<=3500.4时 以画线价", L"卖开2手"));
  }
  EXPECT_TRUE(Stored(one.m_id).m_contractKey.empty());
  EXPECT_EQ(DrawOrderManager::GetInstance()->GetOrders().size(), 2u);
  EXPECT_EQ(m_listener.calls, 1);
  {
    // An unknown id logs empty fields and deletes nothing.
    LogCapture log;
    EXPECT_TRUE(Delete(one.m_id + 100));
    EXPECT_EQ(InfoLines(log), OperationLog(L"画线下单删除操作", L"", L"当最新价>=0时 以", L"0手"));
    EXPECT_EQ(DrawOrderManager::GetInstance()->GetOrders().size(), 2u);
  }
  {
    // Delete all: the user's rows of that contract only.
    Store(kKey, 1, 30, 1);
    LogCapture log;
    EXPECT_TRUE(DeleteAll(kKey));
    EXPECT_EQ(InfoLines(log), (std::vector<std::wstring>{std::wstring(L"画线下单全部删除操作开始") + kStars,
                                                          L"操作账号:8001", std::wstring(L"合约:") + kKey,
                                                          std::wstring(L"画线下单全部操作结束") + kStars}));
  }
  const std::vector<CDrawOrderRecord> mine = Rows(kUserId);
  ASSERT_EQ(mine.size(), 1u);
  EXPECT_EQ(mine[0].m_id, other.m_id);
  EXPECT_EQ(Rows(kUserId + 1).size(), 1u);
  EXPECT_EQ(Stored(foreign.m_id).m_contractKey, kKey);
  ASSERT_EQ(DrawOrderManager::GetInstance()->GetOrders().size(), 1u);
  EXPECT_EQ(DrawOrderManager::GetInstance()->GetOrders().front().m_contractKey, kOtherKey);
}

// The quote view's own overlay reaches the handlers through the window.
TEST_F(DrawOrderCommandsTest, TheQuoteViewsOverlayReachesTheCommands) {
  ASSERT_NE(ActiveQuoteView, nullptr);
  SOUI::SWindow *overlay = ActiveQuoteView->FindChildByName(L"test_qxline");
  ASSERT_NE(overlay, nullptr);
  EventDrawOrderFail fail(overlay);
  fail.m_message = L"指定合约没有持仓，不能平仓";
  overlay->FireEvent(fail);
  EXPECT_EQ(m_boxes.TakeTexts(), std::vector<std::wstring>{L"指定合约没有持仓，不能平仓"});

  EventDrawOrder placed(overlay);
  placed.m_contractKey = kKey;
  placed.m_hands = 1;
  placed.m_orderType = 1;
  placed.m_priceMethod = 1;
  placed.m_price = 3600;
  m_boxes.AnswerNext({1});
  overlay->FireEvent(placed);
  EXPECT_EQ(Rows(kUserId).size(), 1u);
  EXPECT_EQ(m_traces.size(), 1u) << "handled more than once";
}

}  // namespace
