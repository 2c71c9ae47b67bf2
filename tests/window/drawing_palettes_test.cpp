// The drawing and draw-order palettes as the main window uses them: both
// made once as hidden windows owned by the main window, one shown at a
// time, asked by the chart for their tool and cleared after use.
#include "Window/DrawDlg.h"
#include "Window/DrawOrderDlg.h"
#include "Window/LineAttDlg.h"
#include "controls/LineBox.h"
#include "soui/SMessageLoop.h"
#include "soui/SToolTipWnd.h"
#include "soui/controls/BasicEvents.h"
#include "soui/controls/SButtonCtrls.h"
#include "soui/controls/SComboBox.h"
#include "soui/controls/STabCtrl.h"
#include "support/timer_clock.h"
#include "support/ui_fixture.h"
#include "window/dialog_fixture.h"

#include <climits>
#include <memory>
#include <string>
#include <vector>

using SOUI::CRect;
using SOUI::SHostDialog;
using SOUI::SHostWnd;
using SOUI::SWindow;

namespace {

// The main window's part: it owns both palettes, creates them at its own
// start and shows one at a time from its tool bar.
class PaletteHarness {
 public:
  PaletteHarness() {
    m_main.Create(nullptr, 100, 100, 800, 600);
    m_main.ShowWindow(SW_SHOW);
    for (SHostWnd *palette : Palettes()) {
      palette->Create(m_main.GetHwnd(), 0, 0, 0, 0);
      palette->SendMessage(WM_INITDIALOG);
    }
  }
  ~PaletteHarness() {
    for (SHostWnd *palette : Palettes()) palette->DestroyWindow();
  }
  // The tool bar's "btn_draw".
  void OnDrawTools() {
    if (CDrawOrderDlg::GetInstance()->IsWindowVisible()) CDrawOrderDlg::GetInstance()->ShowWindow(SW_HIDE);
    CDrawDlg::GetInstance()->ShowWindow(SW_SHOW);
  }
  // The tool bar's "btn_draworder"; false where the main window tells the
  // user to log in first.
  bool OnDrawOrder(bool loggedIn) {
    if (CDrawDlg::GetInstance()->IsWindowVisible()) CDrawDlg::GetInstance()->ShowWindow(SW_HIDE);
    if (!loggedIn) return false;
    CDrawOrderDlg::GetInstance()->ShowWindow(SW_SHOW);
    return true;
  }
  HWND Main() const { return m_main.GetHwnd(); }

 private:
  static std::vector<SHostWnd *> Palettes() { return {CDrawDlg::GetInstance(), CDrawOrderDlg::GetInstance()}; }
  SHostWnd m_main;
};

struct ToolRow {
  int id;
  const wchar_t *tip;
};
const ToolRow kTools[] = {
    {10002, L"趋势线"}, {10005, L"射线"},     {10003, L"水平线"}, {10004, L"竖线"},       {10001, L"线段"},
    {10009, L"通道线"}, {10008, L"平行线"},   {10011, L"矩形"},   {10010, L"三角形"},     {10014, L"圆弧"},
    {10015, L"甘氏线"}, {10016, L"阻速线"},   {10017, L"对称角度线"}, {10012, L"圆"},     {10013, L"椭圆"},
    {10006, L"上45度"}, {10007, L"下45度"},   {10018, L"多圆弧"},
};

class PaletteTest : public DialogTest {
 protected:
  void SetUp() override {
    // The palettes are singletons whose windows belong to one application
    // for the whole run, as in the program; so each case needs a process
    // of its own (ctest runs them so).
    static bool paletteCaseRan = false;
    if (paletteCaseRan) GTEST_SKIP() << "one palette case per process: run the cases one by one, as ctest does";
    paletteCaseRan = true;
    DialogTest::SetUp();
    m_harness = std::make_unique<PaletteHarness>();
  }
  void TearDown() override {
    m_harness.reset();
    DialogTest::TearDown();
  }
  static CDrawDlg *Draw() { return CDrawDlg::GetInstance(); }
  static CDrawOrderDlg *Order() { return CDrawOrderDlg::GetInstance(); }
  static SWindow *Tool(int id) { return Draw()->FindChildByID(id); }
  // Raises a check-state change from `sender` as the kit does.
  static void StateChange(SHostWnd *palette, SWindow *sender, bool checked) {
    SOUI::EventSwndStateChanged evt(sender);
    evt.dwOldState = checked ? 0 : SOUI::WndState_Check;
    evt.dwNewState = checked ? SOUI::WndState_Check : 0;
    palette->_HandleEvent(&evt);
  }
  // Chooses row `row` of the line box `name` of `host` as the user does.
  static void ChooseLine(SHostWnd *host, const wchar_t *name, int row) {
    auto *box = host->FindChildByName2<SLineBox>(name);
    ASSERT_NE(box, nullptr);
    KitDriver(host).ClickAt(box->GetDropBtnRect().CenterPoint());
    ASSERT_TRUE(box->IsDropdown());
    KitDriver(box->GetDropDownWnd()).ClickAt(20, row * 25 + 12);
  }
  static COLORREF PixelAt(SHostWnd *host, const wchar_t *name) {
    host->UpdateWindow();
    const SOUI::CPoint pt = host->FindChildByName(name)->GetWindowRect().CenterPoint();
    return Rgb(host->GetRenderTarget()->GetPixel(pt.x, pt.y));
  }
  // Answers the next colour dialog with `script`.
  void AnswerColorDialog(const std::function<void(KitDriver &, SHostDialog *)> &script) {
    SHostDialog::SetModalHook([script](SHostDialog *shown) {
      if (shown->FindChildByName(L"cc_ok") == nullptr) return;
      KitDriver drive(shown);
      script(drive, shown);
    });
  }

  std::unique_ptr<PaletteHarness> m_harness;
};

TEST_F(PaletteTest, TheMainWindowShowsOnePaletteAtATime) {
  EXPECT_FALSE(Draw()->IsWindowVisible());
  EXPECT_FALSE(Order()->IsWindowVisible());
  EXPECT_EQ(Draw()->GetOwnerHwnd(), m_harness->Main());
  EXPECT_EQ(Order()->GetOwnerHwnd(), m_harness->Main());
  m_harness->OnDrawTools();
  EXPECT_TRUE(Draw()->IsWindowVisible());
  EXPECT_FALSE(m_harness->OnDrawOrder(false));
  EXPECT_FALSE(Draw()->IsWindowVisible());
  EXPECT_FALSE(Order()->IsWindowVisible());
  EXPECT_TRUE(m_harness->OnDrawOrder(true));
  EXPECT_TRUE(Order()->IsWindowVisible());
  m_harness->OnDrawTools();
  EXPECT_TRUE(Draw()->IsWindowVisible());
  EXPECT_FALSE(Order()->IsWindowVisible());
}

TEST_F(PaletteTest, TheDrawingPaletteStartsWithItsDefaultsAndTheToolTable) {
  m_harness->OnDrawTools();
  EXPECT_EQ(Draw()->GetWindowRect().Size(), SOUI::CSize(150, 350));
  EXPECT_EQ(Draw()->GetCurrentTool(), 0);
  const CDrawLineAttRecord first = Draw()->GetAttributes();
  EXPECT_EQ(first.m_color, 0xffc9d1d5u);
  EXPECT_EQ(first.m_selectColor, 0xff901effu);
  EXPECT_EQ(first.m_size, 2);
  EXPECT_EQ(first.m_style, 3);
  EXPECT_EQ(Draw()->FindChildByName2<SLineBox>(L"ld_style")->GetLineStyle(), PS_DASHDOT);
  EXPECT_EQ(PixelAt(Draw(), L"wd_color"), RGB(0xD5, 0xD1, 0xC9));

  // The eighteen buttons, all "draw_tool", in the table's order.
  std::vector<int> ids;
  SWindow *first_tool = Tool(kTools[0].id);
  ASSERT_NE(first_tool, nullptr);
  for (SWindow *w = first_tool; w != nullptr; w = w->GetWindow(SOUI::GSW_NEXTSIBLING)) {
    if (SOUI::sobj_cast<SOUI::SRadioBox2>(w) == nullptr) continue;
    EXPECT_STREQ(w->GetName(), L"draw_tool");
    EXPECT_TRUE(w->GetWindowText().IsEmpty());
    ids.push_back(w->GetID());
  }
  std::vector<int> expected;
  for (const ToolRow &row : kTools) expected.push_back(row.id);
  EXPECT_EQ(ids, expected);
  ExpectLooksLikeReference(*Draw(), "drawing_palette");
}

TEST_F(PaletteTest, ACheckedToolButtonBecomesTheToolUntilCleared) {
  m_harness->OnDrawTools();
  KitDriver drive(Draw());
  drive.ClickAt(Tool(10015)->GetWindowRect().CenterPoint());
  EXPECT_EQ(Draw()->GetCurrentTool(), 10015);
  drive.ClickAt(Tool(10002)->GetWindowRect().CenterPoint());  // across the headings: one group
  EXPECT_EQ(Draw()->GetCurrentTool(), 10002);
  EXPECT_FALSE(Tool(10015)->IsChecked());

  // A change that clears a button, or one from a control that is no tool
  // button, leaves the tool alone.
  StateChange(Draw(), Tool(10001), false);
  EXPECT_EQ(Draw()->GetCurrentTool(), 10002);
  SWindow *swatch = Draw()->FindChildByName(L"wd_color");
  swatch->SetID(10003);
  StateChange(Draw(), swatch, true);
  EXPECT_EQ(Draw()->GetCurrentTool(), 10002);
  // A tool button outside the id range is not taken either.
  Tool(10004)->SetID(100101);
  StateChange(Draw(), Draw()->FindChildByID(100101), true);
  EXPECT_EQ(Draw()->GetCurrentTool(), 10002);

  Draw()->ClearTool();
  EXPECT_EQ(Draw()->GetCurrentTool(), 0);
  EXPECT_FALSE(Tool(10002)->IsChecked());
  Draw()->ClearTool();  // nothing left to clear
  EXPECT_EQ(Draw()->GetCurrentTool(), 0);
}

TEST_F(PaletteTest, TheCloseButtonHidesAndTheStateStays) {
  m_harness->OnDrawTools();
  KitDriver drive(Draw());
  drive.ClickAt(Tool(10013)->GetWindowRect().CenterPoint());
  ChooseLine(Draw(), L"ld_size", 1);
  drive.Click(L"btn_close");
  EXPECT_FALSE(Draw()->IsWindowVisible());
  EXPECT_EQ(Draw()->GetCurrentTool(), 10013);
  m_harness->OnDrawTools();
  EXPECT_TRUE(Tool(10013)->IsChecked());
  EXPECT_EQ(Draw()->GetAttributes().m_size, 4);
}

TEST_F(PaletteTest, ARestingPointerShowsTheToolsTip) {
  FakeTimerClock clock;
  m_harness->OnDrawTools();
  KitDriver drive(Draw());
  for (const ToolRow &row : {kTools[0], kTools[12], kTools[17]}) {
    const SOUI::CPoint pt = Tool(row.id)->GetWindowRect().CenterPoint();
    drive.MoveTo(pt.x, pt.y);
    clock.Advance(500);
    SOUI::SMessageLoop::PumpMessages();
    ASSERT_NE(Draw()->GetToolTip(), nullptr);
    EXPECT_TRUE(Draw()->GetToolTip()->IsWindowVisible());
    EXPECT_EQ(Draw()->GetToolTip()->GetTipText(), row.tip);
  }
}

TEST_F(PaletteTest, LineBoxesSetSizeAndStyle) {
  m_harness->OnDrawTools();
  ChooseLine(Draw(), L"ld_size", 1);
  ChooseLine(Draw(), L"ld_style", 1);
  EXPECT_EQ(Draw()->GetAttributes().m_size, 4);
  EXPECT_EQ(Draw()->GetAttributes().m_style, PS_DASH);
  ChooseLine(Draw(), L"ld_size", 2);
  EXPECT_EQ(Draw()->GetAttributes().m_size, 6);
}

TEST_F(PaletteTest, TheColourDialogSetsTheSwatchAndKeepsItsCustomColours) {
  m_harness->OnDrawTools();
  HWND owner = nullptr;
  AnswerColorDialog([&](KitDriver &drive, SHostDialog *shown) {
    owner = shown->GetOwnerHwnd();
    EXPECT_TRUE(drive.Find(L"cc_red")->IsVisible(TRUE));  // fully open
    EXPECT_EQ(drive.Find(L"cc_red")->GetWindowText(), L"213");  // the current colour
    drive.Click(L"cc_basic9");  // pure red
    drive.Click(L"cc_add");
    drive.Click(L"cc_ok");
  });
  KitDriver(Draw()).Click(L"wd_color");
  EXPECT_EQ(owner, Draw()->GetHwnd());
  EXPECT_EQ(Draw()->GetAttributes().m_color, 0xff0000ffu);
  EXPECT_EQ(PixelAt(Draw(), L"wd_color"), RGB(255, 0, 0));

  // Cancelled: the colour stays; the custom colour added before is offered.
  COLORREF offered = 0;
  AnswerColorDialog([&](KitDriver &drive, SHostDialog *shown) {
    drive.Click(L"cc_custom0");
    shown->UpdateWindow();
    const SOUI::CPoint pt = drive.CenterOf(L"cc_preview");
    offered = Rgb(shown->GetRenderTarget()->GetPixel(pt.x, pt.y));
    drive.Click(L"cc_basic12");
    drive.Click(L"cc_cancel");
  });
  KitDriver(Draw()).Click(L"wd_color");
  EXPECT_EQ(offered, RGB(255, 0, 0));
  EXPECT_EQ(Draw()->GetAttributes().m_color, 0xff0000ffu);
  EXPECT_EQ(PixelAt(Draw(), L"wd_color"), RGB(255, 0, 0));

  // The line attribute dialog has a table of its own.
  COLORREF lineAttOffered = 1;
  CDrawLineAttRecord attributes;
  attributes.m_color = 0xff00ff00;
  CLineAttDlg dialog(attributes, {}, L"%.2f");
  m_nestedScript = [&](KitDriver &colours, SHostDialog &shown) {
    colours.Click(L"cc_custom0");
    shown.UpdateWindow();
    const SOUI::CPoint pt = colours.CenterOf(L"cc_preview");
    lineAttOffered = Rgb(shown.GetRenderTarget()->GetPixel(pt.x, pt.y));
    colours.Click(L"cc_cancel");
  };
  RunModal(dialog, [&](KitDriver &drive, SHostDialog &) {
    drive.Find<SOUI::STabCtrl>(L"tab_lineatt")->SetCurSel(1);
    drive.Click(L"wd_color");
  });
  EXPECT_EQ(lineAttOffered, RGB(0, 0, 0));
}

TEST_F(PaletteTest, TheDrawOrderPaletteGivesTypeQuantityAndMethod) {
  ASSERT_TRUE(m_harness->OnDrawOrder(true));
  KitDriver drive(Order());
  EXPECT_EQ(Order()->GetWindowRect().Size(), SOUI::CSize(300, 85));
  EXPECT_EQ(Order()->GetOrderType(), 0);
  EXPECT_FALSE(drive.Find(L"fan")->IsVisible(TRUE));
  const struct {
    const wchar_t *button;
    int type;
  } buttons[] = {{L"buy", 1}, {L"sell", 2}, {L"ping", 3}};
  for (const auto &b : buttons) {
    drive.Click(b.button);
    EXPECT_EQ(Order()->GetOrderType(), b.type) << SOUI::SStringW(b.button).c_str();
  }
  // The hidden reverse button, checked by the program.
  drive.Find<SOUI::SRadioBox2>(L"fan")->SetCheckState(TRUE);
  EXPECT_EQ(Order()->GetOrderType(), 4);
  EXPECT_FALSE(drive.Find(L"ping")->IsChecked());
  Order()->ClearTool();
  EXPECT_EQ(Order()->GetOrderType(), 0);
  EXPECT_FALSE(drive.Find(L"fan")->IsChecked());

  EXPECT_EQ(Order()->GetQty(), 1);
  const struct {
    const wchar_t *text;
    int qty;
  } quantities[] = {{L"12", 12},
                    {L"abc", 0},
                    {L"", 0},
                    // Held at the limits, never wrapped: 2^32 + 1 is no single lot.
                    {L"4294967297", INT_MAX},
                    {L"-4294967297", INT_MIN},
                    {L"99999999999999999999", INT_MAX},
                    {L"10000000", 10000000}};
  for (const auto &q : quantities) {
    drive.Find(L"edt_qty")->SetWindowText(q.text);
    EXPECT_EQ(Order()->GetQty(), q.qty) << SOUI::SStringW(q.text).c_str();
  }

  EXPECT_EQ(Order()->GetMethod(), 4);  // the row is hidden, its selection counts
  auto *price = drive.Find<SOUI::SComboBox>(L"cbv_price");
  for (int sel = 0; sel < 4; ++sel) {
    price->SetCurSel(sel);
    EXPECT_EQ(Order()->GetMethod(), sel + 1);
  }
  ExpectLooksLikeReference(*Order(), "draw_order_palette");

  // Closed, it keeps its order button, quantity and method.
  drive.Click(L"sell");
  drive.Click(L"btn_close");
  EXPECT_FALSE(Order()->IsWindowVisible());
  EXPECT_EQ(Order()->GetOrderType(), 2);
  EXPECT_EQ(Order()->GetQty(), 10000000);
  EXPECT_EQ(Order()->GetMethod(), 4);
}

TEST_F(PaletteTest, TheAdvancedButtonGrowsAndShrinksTheWindowInPlace) {
  ASSERT_TRUE(m_harness->OnDrawOrder(true));
  Order()->MoveWindow(300, 200, 300, 85);
  KitDriver drive(Order());
  EXPECT_GE(drive.Find(L"cbv_price")->GetWindowRect().top, 85);
  drive.Click(L"btn_change");
  EXPECT_EQ(drive.Find(L"btn_change")->GetWindowText(), L"简化");
  EXPECT_EQ(Order()->GetWindowRect(), CRect(300, 200, 600, 385));
  EXPECT_LE(drive.Find(L"cbv_price")->GetWindowRect().bottom, 185);
  ExpectLooksLikeReference(*Order(), "draw_order_palette_advanced");
  drive.Click(L"btn_change");
  EXPECT_EQ(drive.Find(L"btn_change")->GetWindowText(), L"高级");
  EXPECT_EQ(Order()->GetWindowRect(), CRect(300, 200, 600, 285));
}

}  // namespace
