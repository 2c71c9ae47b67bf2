// The drawing overlay inside the K-line window: where the mouse goes,
// creating and moving drawings, the draw-order tools, the right-button
// menu, reloads from the draw-order manager (also while a drawing's own
// handler runs), and loading a contract into the window.
#include <soui/SScreen.h>
#include <soui/SHostDialog.h>
#include <soui/STrace.h>
#include <soui/controls/SButtonCtrls.h>
#include <soui/controls/SMenuEx.h>
#include <soui/controls/STabCtrl.h>
#include <win32/systemtime.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "DrawBox/DrawOrderLine.h"
#include "Utils/DrawOrderManager.h"
#include "Utils/UserInfo.h"
#include "Window/Adapter/PositionList.h"
#include "Window/DrawDlg.h"
#include "Window/DrawOrderDlg.h"
#include "controls/LineBox.h"
#include "kline_window_fixture.h"
#include "support/scratch_database.h"

namespace {

using SOUI::CPoint;
using SOUI::SMenuEx;

// A palette button the user checks; the palette's tool until cleared. A
// button still checked when it goes is cleared first, so that the palette
// keeps no pointer to it.
template <class Palette>
class PaletteButton {
 public:
  // Hands the palette the state change directly through _HandleEvent, because m_button is a member
  // here and not a child of the palette's own window. The event describes a change from unchecked
  // (0) to WndState_Check, as a real click would.
  PaletteButton(Palette *palette, int id, const wchar_t *name) : m_palette(palette) {
    m_button.SetName(name);  // a name may bring its own id
    m_button.SetID(id);
    m_button.SetCheck(TRUE);
    SOUI::EventSwndStateChanged evt(&m_button);
    evt.dwOldState = 0;
    evt.dwNewState = SOUI::WndState_Check;
    palette->_HandleEvent(&evt);
  }
  // A tool that the overlay already cleared has unchecked this button, so the palette is left
  // alone then.
  ~PaletteButton() {
    if (IsChecked()) m_palette->ClearTool();
  }
  // The palette is told the address of m_button. A copy would hold a button the palette never
  // heard of, and its destructor could clear the tool a second time.
  PaletteButton(const PaletteButton &) = delete;
  PaletteButton &operator=(const PaletteButton &) = delete;
  bool IsChecked() const { return m_button.IsChecked() != FALSE; }

 private:
  Palette *m_palette;
  SOUI::SRadioBox2 m_button;
};

// The main window's part in the draw-order events: it records each event,
// and may reload the sending overlay and notify every overlay inside its
// handlers, as the main window does after storing a change.
class MainWindowHarness {
 public:
  // One handler takes all six kinds, so `fired` shows their order across kinds and not just a
  // count of each.
  explicit MainWindowHarness(CQXLine *overlay) : m_overlay(overlay) {
    SOUI::SEventSet *events = overlay->GetEventSet();
    events->subscribeEvent(EventDrawOrder::EventID, &MainWindowHarness::OnEvent, this);
    events->subscribeEvent(EventDrawOrderFail::EventID, &MainWindowHarness::OnEvent, this);
    events->subscribeEvent(EventDrawOrderUpdate::EventID, &MainWindowHarness::OnEvent, this);
    events->subscribeEvent(EventDrawOrderAtt::EventID, &MainWindowHarness::OnEvent, this);
    events->subscribeEvent(EventDrawOrderDelete::EventID, &MainWindowHarness::OnEvent, this);
    events->subscribeEvent(EventDrawOrderDeleteAll::EventID, &MainWindowHarness::OnEvent, this);
  }
  // Each cast that matches copies its payload out by value, and a later event of the same kind
  // overwrites it. The copies are made before the reload below, which may replace the drawing that
  // sent the event.
  bool OnEvent(SOUI::EventArgs *evt) {
    fired.push_back(evt->GetID());
    if (auto *e = dynamic_cast<EventDrawOrder *>(evt)) order = *e;
    if (auto *e = dynamic_cast<EventDrawOrderFail *>(evt)) failure = e->m_message.str();
    if (auto *e = dynamic_cast<EventDrawOrderUpdate *>(evt)) update = *e;
    if (auto *e = dynamic_cast<EventDrawOrderAtt *>(evt)) att = *e;
    if (auto *e = dynamic_cast<EventDrawOrderDelete *>(evt)) deletedId = e->m_drawOrderId;
    if (auto *e = dynamic_cast<EventDrawOrderDeleteAll *>(evt)) deletedKey = e->m_contractKey.str();
    // Two routes lead back into the overlay: a direct reload, and the manager's notice, which
    // reaches it through OnDrawOrdersChanged. Both run while the sending drawing's handler is
    // still on the stack.
    if (reloadInside) {
      m_overlay->LoadDrawings();
      DrawOrderManager::GetInstance()->NotifyAll();
    }
    return true;
  }

  bool reloadInside = false;
  // Grows until a test clears it. Tests compare the whole vector, so an unexpected extra event
  // fails them as well as a missing one.
  std::vector<DWORD> fired;
  EventDrawOrder order{nullptr};
  std::wstring failure;
  EventDrawOrderUpdate update{nullptr};
  EventDrawOrderAtt att{nullptr};
  int64_t deletedId = 0;
  std::wstring deletedKey;

 private:
  CQXLine *m_overlay;
};

class KlOverlayTest : public KlWindowFixture {
 protected:
  // The user is logged out before the contract is set, so no draw-order lines join the drawings.
  // The trace sink goes in last, which keeps the lines traced during set-up out of m_traces.
  void SetUp() override {
    ASSERT_TRUE(m_db.Opened());
    KlWindowFixture::SetUp();
    CUserInfo::GetInstance()->SetLoginState(0);
    m_wnd->SetContract(Contract(), 1);
    Load(Bars(300));
    // Pins the vertical scale after the bars are in, so that the prices the tests use, from 3990
    // to 4100, have a place on screen. A test that loads bars again sets the range again too.
    m_view->SetPriceRange(4400, 3900);
    m_harness = std::make_unique<MainWindowHarness>(QxLine());
    m_previousSink = SOUI::SetTraceSink([this](const wchar_t *line) { m_traces.push_back(line); });
  }
  // The sink, the hooks, both palettes, PositionList and the login state outlive the test and
  // would leak into the next one. The sink also captures `this`, so it must be put back before the
  // fixture goes. The harness holds a plain pointer to the overlay and is dropped before the
  // window.
  void TearDown() override {
    SOUI::SetTraceSink(m_previousSink);
    SMenuEx::SetTrackHook(nullptr);
    SOUI::SHostDialog::SetModalHook(nullptr);
    CDrawDlg::GetInstance()->ClearTool();
    CDrawOrderDlg::GetInstance()->ClearTool();
    PositionList.clear();
    CUserInfo::GetInstance()->SetLoginState(0);
    m_harness.reset();
    KlWindowFixture::TearDown();
  }

  // The four parts of the code must agree with the position keys and the quote tick that other
  // tests build: exchange SHFE, type F, commodity rb, contract 2701.
  static CContractInfo Contract(double tick = 1) {
    CContractInfo info = Info(tick);
    info.m_contractCode = L"SHFE.F.rb.2701";
    return info;
  }
  std::wstring DrawKey() const { return m_view->GetDrawKey().str(); }
  // The screen point of anchor `i` of drawing `d`.
  CPoint AnchorOf(size_t d, size_t i = 0) const {
    // Returned by value, so a test can keep the point and go on using it after a reload has
    // replaced the drawing.
    return CPoint(QxLine()->GetDrawings()[d]->GetAnchors()[i].ScreenPoint());
  }
  // A segment drawn with the mouse from bar `from` at 4000 to bar `to` at
  // 4010, stored.
  void DrawSegment(int from, int to) {
    // The button has to stay alive across both clicks, since the first makes the drawing and the
    // second places its last anchor.
    PaletteButton tool(CDrawDlg::GetInstance(), kDrawLineSegment, L"segment");
    for (const CPoint &pt : {BarPoint(from, 4000), BarPoint(to, 4010)}) m_drive->ClickAt(pt);
  }
  // Goes from bar index to time to x, and from price to y, with the view's present scale. The
  // point is out of date once the bars or the price range change, and `bar` must be below the
  // number of bars loaded.
  CPoint BarPoint(int bar, double price) const {
    int x = 0;
    m_view->TimeToX(Adapter()->GetBars()[static_cast<size_t>(bar)].time, x);
    return CPoint(x, m_view->PriceToY(price));
  }
  // Matches a whole traced line, not a part of one.
  bool Traced(const std::wstring &text) const {
    for (const std::wstring &line : m_traces)
      if (line == text) return true;
    return false;
  }
  bool HoldsCapture() const { return m_host->GetCapture() == QxLine(); }

  ScratchDatabase m_db;
  std::unique_ptr<MainWindowHarness> m_harness;
  std::vector<std::wstring> m_traces;
  SOUI::TraceSink m_previousSink;
};

// ---- where the mouse goes

TEST_F(KlOverlayTest, TheMouseReachesThePriceAreaExceptOverADrawing) {
  AddSegment(250, 290);
  const CPoint empty = InPriceArea(30);
  // The first double click turns the crosshair on and the second turns it off. Starting from off,
  // the double click on the drawing further down would turn it on if it got through to the view.
  m_drive->DoubleClickAt(empty.x, empty.y);
  EXPECT_TRUE(m_wnd->IsCrosshairOn());
  m_drive->DoubleClickAt(empty.x, empty.y);
  ASSERT_FALSE(m_wnd->IsCrosshairOn());

  const CPoint onIt = AnchorOf(0);
  // Hovering is enough: with no button down, the overlay already takes the capture and the focus
  // and shows the hand cursor.
  m_drive->MoveTo(onIt.x, onIt.y);
  EXPECT_EQ(QxLine()->GetHighlighted(), QxLine()->GetDrawings()[0].get());
  EXPECT_TRUE(QxLine()->GetDrawings()[0]->IsHighlighted());
  EXPECT_TRUE(HoldsCapture());
  EXPECT_TRUE(QxLine()->IsFocused());
  EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_HAND));
  m_drive->DoubleClickAt(onIt.x, onIt.y);
  EXPECT_FALSE(m_wnd->IsCrosshairOn());

  // Leaving has to undo the hover completely. A capture kept here would go on sending the mouse to
  // the overlay when it is no longer over a drawing.
  m_drive->Post(WM_MOUSELEAVE);
  EXPECT_EQ(QxLine()->GetHighlighted(), nullptr);
  EXPECT_FALSE(QxLine()->GetDrawings()[0]->IsHighlighted());
  EXPECT_FALSE(HoldsCapture());

  // With a tool checked the overlay takes every point.
  PaletteButton tool(CDrawDlg::GetInstance(), kDrawLineSegment, L"segment");
  EXPECT_TRUE(QxLine()->IsContainPoint(empty, FALSE));
  EXPECT_EQ(m_host->SwndFromPoint(empty), QxLine());
}

TEST_F(KlOverlayTest, OfTwoOverlappingDrawingsTheFirstIsHighlightedGrabbedAndDeleted) {
  DrawSegment(250, 290);
  DrawSegment(250, 290);
  ASSERT_EQ(QxLine()->GetDrawings().size(), 2u);
  const CDrawLine *first = QxLine()->GetDrawings()[0].get();
  // The two segments have the same anchors, so only the id tells them apart. It is also what can
  // be compared after the deletion, when `first` no longer points to a living drawing.
  const int64_t secondId = QxLine()->GetDrawings()[1]->GetAttributes().m_id;
  const CPoint at = AnchorOf(0, 1);
  m_drive->MoveTo(at.x, at.y);
  EXPECT_EQ(QxLine()->GetHighlighted(), first);

  // Press and release are posted apart, so that the grabbed drawing can be seen in between.
  // GetCurrent() is set only while the button is down.
  m_drive->Post(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
  EXPECT_EQ(QxLine()->GetCurrent(), first);
  EXPECT_TRUE(HoldsCapture());
  m_drive->Post(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
  EXPECT_EQ(QxLine()->GetCurrent(), nullptr);

  m_drive->MoveTo(at.x, at.y);
  // The hook answers in place of the user, as if item 101, which deletes the drawing under the
  // mouse, had been chosen.
  SMenuEx::SetTrackHook([](SMenuEx *) { return 101; });
  m_drive->Post(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(at.x, at.y));
  ASSERT_EQ(QxLine()->GetDrawings().size(), 1u);
  EXPECT_EQ(QxLine()->GetDrawings()[0]->GetAttributes().m_id, secondId);
}

// ---- creating

TEST_F(KlOverlayTest, AThreeAnchorToolTakesThreePressesThenTheNextPressSelects) {
  PaletteButton tool(CDrawDlg::GetInstance(), kDrawLineParallel, L"parallel");
  const CPoint a = BarPoint(250, 4000), b = BarPoint(270, 4020), c = BarPoint(260, 3990);
  m_drive->ClickAt(a);  // makes the drawing and places its first anchor
  ASSERT_EQ(QxLine()->GetDrawings().size(), 1u);
  CDrawLine *parallel = QxLine()->GetDrawings()[0].get();
  EXPECT_TRUE(QxLine()->IsCreating());
  EXPECT_TRUE(HoldsCapture());
  EXPECT_EQ(parallel->GetAnchors().size(), 1u);
  // Between presses the point still to be placed follows the mouse. It does not count as an
  // anchor, so the size stays 1 until the next press.
  m_drive->MoveTo(b.x, b.y);
  EXPECT_EQ(CPoint(parallel->GetPendingPoint()), b);

  // Another tool checked meanwhile starts nothing new.
  PaletteButton other(CDrawDlg::GetInstance(), kDrawLineCircle, L"circle");
  m_drive->ClickAt(b);
  EXPECT_EQ(parallel->GetAnchors().size(), 2u);
  EXPECT_TRUE(HoldsCapture());
  m_drive->MoveTo(c.x, c.y);
  EXPECT_EQ(CPoint(parallel->GetPendingPoint()), c);
  m_drive->MoveTo(c.x, c.y);
  // The press alone ends the creation, while the capture is held until the release. ClickAt would
  // hide the state between the two.
  m_drive->Post(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(c.x, c.y));
  EXPECT_EQ(parallel->GetAnchors().size(), 3u);
  EXPECT_FALSE(QxLine()->IsCreating());
  // The finished drawing clears whichever tool the palette has at that moment. Here that is the
  // circle, checked halfway through, although the drawing is a parallel.
  EXPECT_EQ(CDrawDlg::GetInstance()->GetCurrentTool(), 0);
  EXPECT_FALSE(other.IsChecked());
  EXPECT_TRUE(HoldsCapture());
  m_drive->Post(WM_LBUTTONUP, 0, MAKELPARAM(c.x, c.y));
  EXPECT_FALSE(HoldsCapture());
  EXPECT_EQ(QxLine()->GetCurrent(), nullptr);

  // Every press stored its anchor.
  std::vector<CDrawLinePointRecord> points;
  DBSelectDrawLinePoints(parallel->GetAttributes().m_id, points);
  EXPECT_EQ(points.size(), 3u);

  // The next press selects.
  m_drive->MoveTo(a.x, a.y);
  // No tool is checked now, so a press on the first anchor grabs the existing drawing. The count
  // staying at 1 shows that nothing new was started.
  m_drive->Post(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(a.x, a.y));
  EXPECT_EQ(QxLine()->GetDrawings().size(), 1u);
  EXPECT_EQ(QxLine()->GetCurrent(), parallel);
  m_drive->Post(WM_LBUTTONUP, 0, MAKELPARAM(a.x, a.y));
}

// ---- draw-order tools

TEST_F(KlOverlayTest, DrawOrderToolsFireTheOrderAndAreClearedAfterEachPlacement) {
  struct Case {
    const wchar_t *button;
    char side;  // of the one position, 0 for none
    int type;
  };
  // The close tool "ping" takes its type from the position: side 'B' gives 4 and side 'S' gives 3.
  // With "fan" the order goes out with type 0, so the event still has to fire.
  const Case cases[] = {{L"buy", 0, 1}, {L"sell", 0, 2}, {L"ping", 'B', 4}, {L"ping", 'S', 3}, {L"fan", 0, 0}};
  const CPoint at = InPriceArea(200);
  for (const Case &c : cases) {
    PositionList.clear();
    if (c.side != 0) {
      // Both sides are held, the side under test first. For 'B' the list is B then S and the type
      // must be 4; for 'S' it is S then B and the type must be 3. The first matching position
      // therefore decides.
      for (char side : {c.side, c.side == 'B' ? 'S' : 'B'}) {
        CPositionRecord position;
        position.Key.ExchangeNo = L"SHFE";
        position.Key.CommodityType = 'F';
        position.Key.CommodityNo = L"rb";
        position.Key.ContractNo = L"2701";
        position.Key.MatchSide = side;
        PositionList.push_back(position);
      }
    }
    m_harness->fired.clear();
    m_traces.clear();
    // The id is 0 for every button here, so the palette can tell the order tools apart only by
    // name.
    PaletteButton tool(CDrawOrderDlg::GetInstance(), 0, c.button);
    m_drive->ClickAt(at);
    ASSERT_EQ(m_harness->fired, std::vector<DWORD>{EventDrawOrder::EventID}) << c.button;
    EXPECT_EQ(m_harness->order.m_contractKey, L"SHFE.F.rb.2701");
    EXPECT_EQ(m_harness->order.m_orderType, c.type) << c.button;
    EXPECT_EQ(m_harness->order.m_hands, CDrawOrderDlg::GetInstance()->GetQty());
    EXPECT_EQ(m_harness->order.m_priceMethod, CDrawOrderDlg::GetInstance()->GetMethod());
    // The price is that of the clicked pixel row, converted by the same view function.
    EXPECT_DOUBLE_EQ(m_harness->order.m_price, m_view->YToPrice(at.y));
    EXPECT_EQ(CDrawOrderDlg::GetInstance()->GetOrderType(), 0);
    EXPECT_FALSE(tool.IsChecked());
    EXPECT_TRUE(Traced(L"画线类中获取合约:SHFE.F.rb.2701"));
    // An order tool only fires its event. A line appears when the overlay loads a stored order,
    // and the harness stores none.
    EXPECT_TRUE(QxLine()->GetDrawings().empty());
  }
}

// The palette itself, as the main window makes it: its quantity and price
// method go into the order as the trader set them.
class KlOverlayPaletteTest : public KlOverlayTest {
 protected:
  // The palette is a singleton whose window exists only during these tests. WM_INITDIALOG is sent
  // by hand because the dialog is created directly, not run modally.
  void SetUp() override {
    KlOverlayTest::SetUp();
    ASSERT_NE(m_palette->Create(nullptr), nullptr);
    m_palette->SendMessage(WM_INITDIALOG);
    m_palette->ShowWindow(SW_SHOWNOACTIVATE);
    m_palette->UpdateWindow();
  }
  // Only the window goes. The palette object lives on, and the base TearDown still calls ClearTool
  // on it.
  void TearDown() override {
    m_palette->DestroyWindow();
    KlOverlayTest::TearDown();
  }
  CDrawOrderDlg *m_palette = CDrawOrderDlg::GetInstance();
};

TEST_F(KlOverlayPaletteTest, TheOrderCarriesThePalettesQuantityAndMethod) {
  const struct {
    const wchar_t *qty;  // null: as the palette opens
    int methodRow;       // -1: as the palette opens
    int hands, method;
  } cases[] = {{nullptr, -1, 1, 4}, {L"12", 0, 12, 1}, {L"3", 2, 3, 3}};
  const CPoint at = InPriceArea(200);
  for (const auto &c : cases) {
    if (c.qty != nullptr) m_palette->FindChildByName(L"edt_qty")->SetWindowText(c.qty);
    if (c.methodRow >= 0) m_palette->FindChildByName2<SOUI::SComboBase>(L"cbv_price")->SetCurSel(c.methodRow);
    // Clicks the button in the palette's real window, unlike PaletteButton, so the palette's own
    // event path is covered. The placement unchecks it again, which lets the next case check it
    // anew.
    KitDriver(m_palette).Click(L"buy");
    ASSERT_EQ(m_palette->GetOrderType(), 1);
    m_harness->fired.clear();
    m_drive->ClickAt(at);
    ASSERT_EQ(m_harness->fired, std::vector<DWORD>{EventDrawOrder::EventID});
    EXPECT_EQ(m_harness->order.m_hands, c.hands);
    EXPECT_EQ(m_harness->order.m_priceMethod, c.method);
    EXPECT_EQ(m_harness->order.m_orderType, 1);
    EXPECT_EQ(m_palette->GetOrderType(), 0);
    EXPECT_FALSE(m_palette->FindChildByName2<SOUI::SRadioBox2>(L"buy")->IsChecked());
  }
}

// PositionList is empty here, as every TearDown clears it. The tool is still cleared after the
// failure, so the user has to choose it again for another try.
TEST_F(KlOverlayTest, TheCloseToolWithoutAPositionFiresTheFailureAlone) {
  PaletteButton tool(CDrawOrderDlg::GetInstance(), 0, L"ping");
  m_drive->ClickAt(InPriceArea(200));
  EXPECT_EQ(m_harness->fired, std::vector<DWORD>{EventDrawOrderFail::EventID});
  EXPECT_EQ(m_harness->failure, L"指定合约没有持仓，不能平仓");
  EXPECT_EQ(CDrawOrderDlg::GetInstance()->GetOrderType(), 0);
  EXPECT_TRUE(m_traces.empty());
}

// ---- draw-order lines

class KlOverlayOrdersTest : public KlOverlayTest {
 protected:
  // Logs in after the base set-up has logged out. Both orders are stored for user 77, but only
  // m_order is on the contract on show and only it is given to the manager. It is stored first,
  // since the tests identify the line by m_order.m_id.
  void SetUp() override {
    KlOverlayTest::SetUp();
    CUserInfo::GetInstance()->SetUserId(77);
    CUserInfo::GetInstance()->SetLoginState(1);
    Store(L"SHFE.F.rb.2701", 4100, m_order);
    CDrawOrderRecord other;
    // Differs from m_order only in its contract. Tests that expect a single line would count two
    // if the overlay ignored the key.
    Store(L"SHFE.F.rb.2705", 4100, other);
    DrawOrderManager::GetInstance()->AddOrder(m_order);
  }
  void TearDown() override {
    DrawOrderManager::GetInstance()->Clear();
    KlOverlayTest::TearDown();
  }
  // Must return void, because ASSERT_TRUE leaves the function with a bare return.
  static void Store(const wchar_t *key, double price, CDrawOrderRecord &row) {
    row.m_contractKey = key;
    row.m_hands = 3;
    row.m_type = 2;
    row.m_method = 4;
    row.m_price = price;
    row.m_direction = 0;
    ASSERT_TRUE(DBInsertDrawOrder(77, row));
  }

  CDrawOrderRecord m_order;
};

TEST_F(KlOverlayOrdersTest, LinesLoadAfterTheToolDrawingsOnlyWhileLoggedIn) {
  DrawSegment(250, 290);
  QxLine()->LoadDrawings();
  ASSERT_EQ(QxLine()->GetDrawings().size(), 2u);
  EXPECT_EQ(QxLine()->GetDrawings()[0]->GetType(), kDrawLineSegment);
  auto *line = dynamic_cast<CDrawOrderLine *>(QxLine()->GetDrawings()[1].get());
  ASSERT_NE(line, nullptr);
  // A line's anchor carries the id of the order row itself, which is how its events can name the
  // order.
  EXPECT_EQ(line->GetAnchors()[0].m_point.m_id, m_order.m_id);
  EXPECT_EQ(line->GetHands(), 3);
  EXPECT_EQ(line->GetOrderType(), 2);

  // The order row is still in the database. Only the login state changed, so the reload brings
  // back the segment alone.
  CUserInfo::GetInstance()->SetLoginState(0);
  QxLine()->LoadDrawings();
  EXPECT_EQ(QxLine()->GetDrawings().size(), 1u);
}

TEST_F(KlOverlayOrdersTest, APressAndReleaseOnALineReportsItsPriceAndStoresNothing) {
  QxLine()->LoadDrawings();
  const CPoint at = AnchorOf(0);
  // The mouse does not move between press and release, yet the update is still sent. Its price
  // must be the stored 4100 and not one shifted by a trip through pixels.
  m_drive->ClickAt(at);
  ASSERT_EQ(m_harness->fired, std::vector<DWORD>{EventDrawOrderUpdate::EventID});
  EXPECT_EQ(m_harness->update.m_drawOrderId, m_order.m_id);
  EXPECT_DOUBLE_EQ(m_harness->update.m_price, 4100);
  CDrawOrderRecord row;
  // Reads the row back by its id. The overlay only reports the price, and storing it is left to
  // whoever handles the event.
  row.m_id = m_order.m_id;
  DBSelectDrawOrder(row);
  EXPECT_DOUBLE_EQ(row.m_price, 4100);
  EXPECT_FALSE(HoldsCapture());
}

TEST_F(KlOverlayOrdersTest, TheLineMenuHandsEachCommandToTheMainWindow) {
  QxLine()->LoadDrawings();
  struct Case {
    int command;
    DWORD event;
  };
  // Answer 0 stands for a menu closed without a choice and must fire nothing.
  const Case cases[] = {{100, EventDrawOrderAtt::EventID},
                        {101, EventDrawOrderDelete::EventID},
                        {102, EventDrawOrderDeleteAll::EventID},
                        {0, 0}};
  const CPoint at = AnchorOf(0);
  for (const Case &c : cases) {
    m_harness->fired.clear();
    SMenuEx::SetTrackHook([&c](SMenuEx *) { return c.command; });
    // Each round hovers over the line again before the right press, because the menu belongs to
    // the drawing under the mouse.
    m_drive->MoveTo(at.x, at.y);
    m_drive->Post(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(at.x, at.y));
    m_drive->Post(WM_RBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    if (c.event == 0) {
      EXPECT_TRUE(m_harness->fired.empty());
    } else {
      EXPECT_EQ(m_harness->fired, std::vector<DWORD>{c.event}) << c.command;
    }
  }
  // These payloads were gathered over the whole loop. Clearing `fired` leaves them in place, and
  // each command fills a different one.
  EXPECT_EQ(m_harness->att.m_drawOrderId, m_order.m_id);
  EXPECT_EQ(m_harness->att.m_contractKey, L"SHFE.F.rb.2701");
  EXPECT_EQ(m_harness->att.m_hands, 3);
  EXPECT_EQ(m_harness->att.m_orderType, 2);
  EXPECT_EQ(m_harness->att.m_priceMethod, 4);
  EXPECT_DOUBLE_EQ(m_harness->att.m_price, 4100);
  EXPECT_EQ(m_harness->att.m_direction, 0);
  EXPECT_FALSE(m_harness->att.m_triggered);
  EXPECT_DOUBLE_EQ(m_harness->att.m_currentPrice, 1);  // the tick size
  EXPECT_EQ(m_harness->deletedId, m_order.m_id);
  EXPECT_EQ(m_harness->deletedKey, L"SHFE.F.rb.2701");
}

// Run clean under AddressSanitizer: every reload waits for the handler of
// the drawing that asked for it.
TEST_F(KlOverlayOrdersTest, ReloadsInsideALinesOwnHandlersLeaveNoDrawingUsedAfterItIsFreed) {
  m_harness->reloadInside = true;
  QxLine()->LoadDrawings();
  // One point serves all rounds: each reload makes a new line from the same row, at the same price
  // and so at the same place.
  const CPoint at = AnchorOf(0);
  m_drive->ClickAt(at);
  EXPECT_EQ(m_harness->fired, std::vector<DWORD>{EventDrawOrderUpdate::EventID});
  // The harness reloads but never deletes a row, so even after commands 101 and 102 the reload
  // finds the order again and one line remains.
  for (int command : {100, 101, 102}) {
    SMenuEx::SetTrackHook([command](SMenuEx *) { return command; });
    m_drive->MoveTo(at.x, at.y);
    m_drive->Post(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(at.x, at.y));
    ASSERT_EQ(QxLine()->GetDrawings().size(), 1u) << command;
    // Reloaded after the menu; the move the closed menu posts highlights
    // the new line.
    EXPECT_EQ(QxLine()->GetHighlighted(), QxLine()->GetDrawings()[0].get());
  }

  // A quote tick fires the draw order while the line's menu is open; the
  // reply's reload comes inside the menu.
  SMenuEx::SetTrackHook([this](SMenuEx *) {
    quote::StkDataRq tick;
    quote::CommodityInfo *commodity = tick.mutable_contract()->mutable_commodity();
    commodity->set_exchangeno("SHFE");
    commodity->set_commoditytype("F");
    commodity->set_commodityno("rb");
    tick.mutable_contract()->set_contractno1("2701");
    tick.set_qlastprice(4050);
    // The steps follow a triggered order: the quote reaches the manager, the order leaves the
    // manager and then the database, and only then are the overlays notified. Notifying before the
    // row is deleted would load the line again.
    DrawOrderManager::GetInstance()->OnQuote(tick);
    DrawOrderManager::GetInstance()->RemoveOrder(m_order.m_id);
    DBDeleteDrawOrder(m_order.m_id);
    DrawOrderManager::GetInstance()->NotifyAll();
    // The menu then answers "delete" for a line whose order is already gone. The drawing has to
    // survive until this handler returns, and the reload that waited for it finds no row.
    return 101;
  });
  m_drive->MoveTo(at.x, at.y);
  m_drive->Post(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(at.x, at.y));
  EXPECT_TRUE(QxLine()->GetDrawings().empty());
}

TEST_F(KlOverlayOrdersTest, OnlyAVisibleOverlayReloadsWhenTheManagerNotifies) {
  DrawOrderManager *manager = DrawOrderManager::GetInstance();
  QxLine()->LoadDrawings();
  // The line is held by the mouse during the reload below, so the reload also has to let go of the
  // current drawing and the capture.
  m_drive->Post(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(AnchorOf(0).x, AnchorOf(0).y));
  ASSERT_TRUE(HoldsCapture());
  DBDeleteDrawOrder(m_order.m_id);
  QxLine()->SetVisible(FALSE);
  manager->NotifyAll();
  // The row is already deleted, but a hidden overlay ignores the notice and keeps its old line.
  EXPECT_EQ(QxLine()->GetDrawings().size(), 1u);
  QxLine()->SetVisible(TRUE);
  manager->NotifyAll();
  EXPECT_TRUE(QxLine()->GetDrawings().empty());
  EXPECT_EQ(QxLine()->GetCurrent(), nullptr);
  EXPECT_FALSE(HoldsCapture());

  // A destroyed window's overlay is not called again.
  m_host.reset();
  m_drive.reset();
  // The overlay must have signed off from the manager when its window was destroyed. If it had
  // not, this call would run on a freed object.
  manager->NotifyAll();
}

// ---- the menu of a tool drawing

TEST_F(KlOverlayTest, TheMenuDeletesOneOrEveryToolDrawingOfThisPeriodOnly) {
  DrawSegment(250, 290);
  DrawSegment(260, 280);
  // Goes to period 5, stores one segment there, and returns to period 1. The bars and the price
  // range are set again each time, because BarPoint depends on both.
  for (int period : {5, 1}) {  // another period, another key
    m_wnd->SetContract(Contract(), period);
    Load(Bars(300));  // the period's own bars
    m_view->SetPriceRange(4400, 3900);
    if (period == 5) DrawSegment(250, 290);
  }
  QxLine()->LoadDrawings();
  // Two and not three: the segment of period 5 is stored under a different key.
  ASSERT_EQ(QxLine()->GetDrawings().size(), 2u);

  const CPoint second = AnchorOf(1);
  SMenuEx::SetTrackHook([](SMenuEx *) { return 0; });
  m_drive->MoveTo(second.x, second.y);
  m_drive->Post(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(second.x, second.y));
  EXPECT_EQ(QxLine()->GetDrawings().size(), 2u);

  SMenuEx::SetTrackHook([](SMenuEx *) { return 101; });
  m_drive->MoveTo(second.x, second.y);
  m_drive->Post(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(second.x, second.y));
  ASSERT_EQ(QxLine()->GetDrawings().size(), 1u);

  SMenuEx::SetTrackHook([](SMenuEx *) { return 102; });
  const CPoint first = AnchorOf(0);
  m_drive->MoveTo(first.x, first.y);
  m_drive->Post(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(first.x, first.y));
  EXPECT_TRUE(QxLine()->GetDrawings().empty());

  // Shows the limit of command 102: the segment drawn in period 5 is still stored after everything
  // under the period 1 key was deleted.
  m_wnd->SetContract(Contract(), 5);
  QxLine()->LoadDrawings();
  EXPECT_EQ(QxLine()->GetDrawings().size(), 1u);
}

// The line attribute dialog opened by item 100, scripted: the pen's page
// takes the thickest size, the last style and red from the colour dialog,
// the first anchor moves to 4005, then the dialog is answered. A script
// that leaves a dialog open fails the test instead of hanging it.
TEST_F(KlOverlayTest, TheAttributeDialogRewritesTheDrawingOnlyWhenConfirmed) {
  DrawSegment(250, 290);
  QxLine()->LoadDrawings();
  // A copy, because the drawing may be rewritten or replaced while these values are still needed
  // for comparison.
  const CDrawLineAttRecord before = QxLine()->GetDrawings()[0]->GetAttributes();
  // The script picks size 6. If the drawing had it from the start, the checks on the size would
  // prove nothing.
  ASSERT_NE(before.m_size, 6);
  std::vector<CDrawLinePointRecord> pointsBefore;
  DBSelectDrawLinePoints(before.m_id, pointsBefore);
  ASSERT_EQ(pointsBefore.size(), 2u);
  const CPoint anchorBefore = AnchorOf(0);
  const auto chooseLine = [](SOUI::SHostDialog *shown, const wchar_t *name, int row) {
    auto *box = shown->FindChildByName2<SLineBox>(name);
    KitDriver(shown).ClickAt(box->GetDropBtnRect().CenterPoint());
    ASSERT_TRUE(box->IsDropdown());
    // Rows are 25 pixels high and 12 reaches the middle of one: row 2 is clicked at y = 62 and row
    // 4 at y = 112.
    KitDriver(box->GetDropDownWnd()).ClickAt(20, row * 25 + 12);
    ASSERT_FALSE(box->IsDropdown());
  };
  // Cancel (2) comes before OK (1), so that the cancelled round is compared with a drawing nothing
  // has changed yet.
  for (int answer : {2, 1}) {
    // Runs once for each modal dialog, and so nests: the click on wd_color opens the colour
    // dialog, which calls this hook again inside the first call. The presence of cc_basic9 tells
    // the two apart.
    SOUI::SHostDialog::SetModalHook([&](SOUI::SHostDialog *shown) {
      KitDriver drive(shown);
      if (shown->FindChildByName(L"cc_basic9") != nullptr) {  // the colour dialog
        drive.Click(L"cc_basic9");                             // pure red
        drive.Click(L"cc_ok");
      } else {
        shown->FindChildByName(L"price0")->SetWindowText(L"4005");
        drive.Find<SOUI::STabCtrl>(L"tab_lineatt")->SetCurSel(1);  // the pen's page
        shown->UpdateWindow();
        chooseLine(shown, L"ld_size", 2);
        chooseLine(shown, L"ld_style", 4);
        drive.Click(L"wd_color");
        drive.ClickAt(shown->FindChildByID(answer)->GetWindowRect().CenterPoint());
      }
      if (shown->IsWindowVisible()) {
        ADD_FAILURE() << "the script left a dialog open";
        shown->EndDialog(IDCANCEL);
      }
    });
    SMenuEx::SetTrackHook([](SMenuEx *) { return 100; });
    const CPoint at = AnchorOf(0);
    m_drive->MoveTo(at.x, at.y);
    m_drive->Post(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(at.x, at.y));

    std::vector<CDrawLineAttRecord> rows;
    DBSelectDrawLineAtts(before.m_drawLineId, rows);
    std::vector<CDrawLinePointRecord> points;
    DBSelectDrawLinePoints(before.m_id, points);
    ASSERT_EQ(rows.size(), 1u);
    ASSERT_EQ(points.size(), 2u);
    const CDrawLine *drawing = QxLine()->GetDrawings()[0].get();
    if (answer == 2) {
      EXPECT_EQ(rows[0].m_size, before.m_size);
      EXPECT_EQ(rows[0].m_style, before.m_style);
      EXPECT_EQ(rows[0].m_color, before.m_color);
      EXPECT_DOUBLE_EQ(points[0].m_price, pointsBefore[0].m_price);
      EXPECT_EQ(CPoint(drawing->GetAnchors()[0].ScreenPoint()), anchorBefore);
    } else {
      EXPECT_EQ(rows[0].m_size, 6);
      EXPECT_EQ(rows[0].m_style, PS_DASHDOTDOT);
      // The red byte is the lowest and the top byte is ff, so pure red reads 0xff0000ff. The
      // stored row and the drawing in memory must agree on it.
      EXPECT_EQ(rows[0].m_color, 0xff0000ffu);
      EXPECT_EQ(drawing->GetAttributes().m_size, 6);
      EXPECT_EQ(drawing->GetAttributes().m_style, PS_DASHDOTDOT);
      EXPECT_EQ(drawing->GetAttributes().m_color, 0xff0000ffu);
      EXPECT_DOUBLE_EQ(points[0].m_price, 4005);
      // The other anchor stays, as the dialog showed it: to whole ticks.
      EXPECT_DOUBLE_EQ(points[1].m_price, std::round(pointsBefore[1].m_price));
      EXPECT_EQ(CPoint(drawing->GetAnchors()[0].ScreenPoint()), BarPoint(250, 4005));
      // The script touched neither of these fields, so confirming must write them back as they
      // were.
      EXPECT_EQ(rows[0].m_selectColor, before.m_selectColor);
      EXPECT_EQ(rows[0].m_show, before.m_show);
    }
  }
}

TEST_F(KlOverlayTest, LoadDrawingsSkipsARowWhoseTypeMakesNoDrawing) {
  DrawSegment(250, 290);
  CDrawLineRecord set;
  ASSERT_TRUE(DBSelectDrawLineByKey(DrawKey(), set));
  CDrawLineAttRecord odd;
  // The odd row joins the same set as the first segment and is marked as shown, which leaves its
  // type as the reason for skipping it. It lies between two good rows, so stopping at it would
  // lose the second segment.
  odd.m_drawLineId = set.m_id;
  odd.m_type = 10019;
  odd.m_show = 1;
  ASSERT_TRUE(DBInsertDrawLineAtt(odd));
  DrawSegment(260, 280);
  QxLine()->LoadDrawings();
  ASSERT_EQ(QxLine()->GetDrawings().size(), 2u);
  EXPECT_EQ(AnchorOf(0), BarPoint(250, 4000));
  EXPECT_EQ(AnchorOf(1), BarPoint(260, 4000));
}

TEST_F(KlOverlayTest, LineAttributesTakeTheirValuesAndRefuseOthers) {
  CQXLine *overlay = QxLine();
  EXPECT_EQ(overlay->SetAttribute(L"colorLine", L"#ff0000"), S_OK);
  EXPECT_EQ(overlay->SetAttribute(L"lineColor", L""), E_FAIL);
  // Sizes are read in hexadecimal as well as decimal: 0x10 is 16.
  EXPECT_EQ(overlay->SetAttribute(L"lineSize", L"0x10"), S_OK);
  EXPECT_EQ(overlay->GetLineSize(), 16);
  EXPECT_EQ(overlay->SetAttribute(L"lineSize", L"3"), S_OK);
  EXPECT_EQ(overlay->GetLineSize(), 3);
  const wchar_t *styles[] = {L"solid", L"dash", L"dot", L"dashdot", L"dashdotdot"};
  // The index in `styles` is the expected style number. Counting down ends on solid, 0, the value
  // the refused "wavy" must leave in place.
  for (int i = 4; i >= 0; --i) {
    EXPECT_EQ(overlay->SetAttribute(L"lineStyle", styles[i]), S_OK);
    EXPECT_EQ(overlay->GetLineStyle(), i);
  }
  EXPECT_EQ(overlay->SetAttribute(L"lineStyle", L"wavy"), E_FAIL);
  EXPECT_EQ(overlay->GetLineStyle(), 0);
}

// ---- loading a contract

// The layout's overlay, counting the manager's notices.
class CountingOverlay : public CQXLine {
  // Takes the element name of the real overlay, so the layout builds this class wherever it says
  // qxline.
  SOUI_CLASS_NAME(CountingOverlay, L"qxline")

 public:
  // Counts first and then passes the notice on, so the overlay behaves as usual.
  void OnDrawOrdersChanged() override {
    ++notices;
    CQXLine::OnDrawOrdersChanged();
  }
  int notices = 0;
};

TEST_F(KlOverlayTest, TheOverlayIsRegisteredOnceWhateverTheLoadsBefore) {
  // TRUE replaces the factory already registered under that name. This has to come before Build,
  // which creates the overlay from the layout.
  m_app->RegisterFactory(SOUI::TplSObjectFactory<CountingOverlay>(), TRUE);
  Build(L"<include src=\"LAYOUT:CHART_KL_VIEW\"/>");
  auto *overlay = dynamic_cast<CountingOverlay *>(QxLine());
  ASSERT_NE(overlay, nullptr);
  CContractInfo other = Contract();
  other.m_contractCode = L"DCE.F.m.2705";
  const struct {
    const CContractInfo *contract;
    int period;
  } loads[] = {{&other, 1}, {&other, 1}, {&other, 5}, {nullptr, 1}, {nullptr, 1}, {&other, 1}, {nullptr, 3}};
  const CContractInfo first = Contract();
  for (const auto &load : loads) {
    m_wnd->SetContract(load.contract != nullptr ? *load.contract : first, load.period);
    // Reset after SetContract, so that notices caused by the load itself are not counted. A result
    // of 2 would mean a load registered the overlay again, and 0 that a load lost it.
    overlay->notices = 0;
    DrawOrderManager::GetInstance()->NotifyAll();
    EXPECT_EQ(overlay->notices, 1) << m_wnd->GetContractCode().c_str();
  }
}

TEST_F(KlOverlayTest, SetContractTakesTheContractsFormatSessionsAndKey) {
  // TakeEvents empties the record, so each call counts only the data requests of spr_klview since
  // the call before. The first call below throws away those of the set-up.
  auto requests = [this] {
    int n = 0;
    for (const std::wstring &e : m_drive->TakeEvents()) n += e == std::wstring(EventFsWndGetData::GetClassName()) + L" spr_klview";
    return n;
  };
  requests();
  // Trading sessions depend on the day, so the clock is fixed before the contract is set.
  win32::SetWallClock([] { return int64_t{1797404400000}; });  // a Wednesday in December 2026
  CContractInfo info = Contract(0.5);
  // The 7 is not an object and is skipped, so three elements give two sessions. The tick of 0.5
  // needs one decimal, hence "%.1f" below; a tick of 1 gives "%.0f".
  info.m_commodity.m_tradeTime = LR"([{"Start":"9:00","End":"10:15"},7,{"Start":"13:30","End":"15:00"}])";
  m_wnd->SetContract(info, 5);
  EXPECT_EQ(m_wnd->GetPriceFormat(), L"%.1f");
  EXPECT_EQ(m_wnd->GetContractCode(), L"SHFE.F.rb.2701");
  EXPECT_EQ(m_wnd->GetPeriod(), 5);
  EXPECT_EQ(m_wnd->GetTradingTime().Templates().size(), 2u);
  EXPECT_EQ(m_wnd->GetTradingTime().DaySessions().size(), 2u);
  EXPECT_EQ(requests(), 1);

  // An empty list, text that is no JSON, an object in place of the list, and a list cut short:
  // none gives a usable session, so the two from before stay.
  for (const wchar_t *kept : {L"[]", L"not json", LR"({"Start":"9:00"})", LR"([{"Start":"9:00","End")"}) {
    info.m_commodity.m_tradeTime = kept;
    info.m_commodity.m_tickSize = 1;
    m_wnd->SetContract(info, 1);
    EXPECT_EQ(m_wnd->GetTradingTime().Templates().size(), 2u) << kept;
  }
  EXPECT_EQ(m_wnd->GetPriceFormat(), L"%.0f");
  // One request for each of the four loads above: unusable trading times do not keep the data from
  // being asked for.
  EXPECT_EQ(requests(), 4);
  // The list is readable, but each element lacks one end of its session, so again the earlier two
  // are kept.
  info.m_commodity.m_tradeTime = LR"([{"End":"10:00"},{"Start":"11:00"}])";
  m_wnd->SetContract(info, 1);
  EXPECT_EQ(m_wnd->GetTradingTime().Templates().size(), 2u);
  win32::SetWallClock({});

  // The overlay follows the contract: the manager's notice reloads it.
  QxLine()->AppendDrawing(CreateDrawLine(kDrawLineSegment, m_view, QxLine()));
  DrawOrderManager::GetInstance()->NotifyAll();
  EXPECT_TRUE(QxLine()->GetDrawings().empty());
}

}  // namespace
