// The kit's basic controls in a gallery window off screen: each control is
// driven by injected clicks and keys, and must end in the right state and
// raise the kit's event ids with the right payload.
#include "soui/SMessageLoop.h"
#include "soui/controls/BasicControls.h"
#include "soui/controls/BasicEvents.h"
#include "soui/controls/SButtonCtrls.h"
#include "soui/controls/SComboBox.h"
#include "soui/controls/SDateTimePicker.h"
#include "soui/controls/SSpinButtonCtrl.h"
#include "soui/controls/SFreeMoveWindow.h"
#include "soui/controls/SHotKeyCtrl.h"
#include "soui/controls/SIconWnd.h"
#include "soui/controls/SLine.h"
#include "soui/SHostDialog.h"
#include "soui/SScreen.h"
#include "soui/controls/SMenuEx.h"
#include "soui/controls/SProgress.h"
#include "soui/controls/SRichEdit.h"
#include "soui/controls/SShellNotifyIcon.h"
#include "soui/controls/SStaticCtrls.h"

#include "probe_window.h"
#include "support/kit_driver.h"
#include "support/timer_clock.h"
#include "support/picture_compare.h"
#include "support/recording_render_target.h"
#include "support/ui_fixture.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

using namespace SOUI;

namespace {

// Checks the kit's controls and menus by feeding a real but off-screen host window with clicks,
// keys and timer ticks, then reading back state, recorded events and pixels. The gallery fixtures
// build a host from a layout, and a KitDriver injects the input and lists the events the host
// recorded; edit, combo, spin, calendar and line tests add helpers on top. Pop-ups are windows of
// their own, so their input is posted to them and takes effect when messages are pumped. Menu
// tests either answer for the menu through a track hook or drive the real pop-up through the modal
// hook. Those hooks are static and outlive a test unless they are cleared. Pixels are read after
// UpdateWindow, since a state change by itself does not mean a repaint.
LPARAM At(int x, int y) { return MAKELPARAM(x, y); }

class BasicGalleryTest : public UiFixture {
 public:
  // The layout the host is built from.
  virtual LPCWSTR Layout() const { return L"LAYOUT:XML_GALLERY"; }
  void SetUp() override {
    UiFixture::SetUp();
    RegisterBasicControls(*m_app);
    // Layout() is virtual and reaches the derived override here because SetUp runs on a fully
    // built fixture; from the constructor it would give the base layout.
    m_host = std::make_unique<RecordingHost>(Layout());
    ASSERT_NE(m_host->Create(nullptr), nullptr);
    m_host->ShowWindow(SW_SHOW);
    m_host->UpdateWindow();
    // The driver works on one particular host, so it is made anew with it. Some tests call
    // TearDown and SetUp in their loops, and between the two calls `drive` must not be used, as
    // its host is gone.
    drive = KitDriver(m_host.get());
  }
  void TearDown() override {
    // The host goes first, then the queue is emptied while the application still exists, so that
    // messages left over from one gallery do not turn up in the next.
    m_host.reset();
    SMessageLoop::PumpMessages();
    UiFixture::TearDown();
  }

  // The names of the events `sender` raised, among the ones the tests follow.
  std::vector<std::wstring> EventsOf(const wchar_t *sender) const {
    // Events outside this list are dropped, so tests can compare a control's whole history exactly
    // without naming things like hover events. An event missing here stays invisible to
    // ChangeCount and to the order checks, so a new event under test must be added.
    return drive.EventsOf(sender, {L"on_setfocus", L"on_killfocus", L"on_state_changed", L"on_mouse_lbutton_down",
                                   L"on_mouse_lbutton_up", L"on_command", L"on_richedit_notify",
                                   L"on_combobox_sel_change"});
  }

  std::unique_ptr<RecordingHost> m_host;
  KitDriver drive{nullptr};
};

// The order of events is part of the contract. Check boxes and radios change state between button
// down and button up, so a command handler sees the new state; the switch raises on_command first
// and on_state_changed last. The link and the image raise no on_setfocus, as they do not take the
// focus on a click.
TEST_F(BasicGalleryTest, ClicksDriveEachControlAndRaiseTheKitEvents) {
  struct Case {
    const wchar_t *name;
    std::vector<std::wstring> events;
    std::function<void(BasicGalleryTest &)> check;
  } cases[] = {
      {L"btn_ok", {L"on_setfocus", L"on_mouse_lbutton_down", L"on_mouse_lbutton_up", L"on_command"}, nullptr},
      {L"lk_forget", {L"on_mouse_lbutton_down", L"on_mouse_lbutton_up", L"on_command"}, nullptr},
      {L"img_quote", {L"on_mouse_lbutton_down", L"on_mouse_lbutton_up", L"on_command"}, nullptr},
      {L"chk_auto",
       {L"on_setfocus", L"on_mouse_lbutton_down", L"on_state_changed", L"on_mouse_lbutton_up", L"on_command"},
       [](BasicGalleryTest &t) { EXPECT_TRUE(t.drive.Find(L"chk_auto")->IsChecked()); }},
      {L"rad_b",
       {L"on_setfocus", L"on_mouse_lbutton_down", L"on_state_changed", L"on_mouse_lbutton_up", L"on_command"},
       [](BasicGalleryTest &t) {
         EXPECT_TRUE(t.drive.Find(L"rad_b")->IsChecked());
         EXPECT_FALSE(t.drive.Find(L"rad_a")->IsChecked());  // same group
         // The button that lost its check reports just that: no focus, mouse or command event,
         // since it was not the one clicked.
         EXPECT_EQ(t.EventsOf(L"rad_a"), std::vector<std::wstring>{L"on_state_changed"});
       }},
      {L"rad_c",
       {L"on_setfocus", L"on_mouse_lbutton_down", L"on_state_changed", L"on_mouse_lbutton_up", L"on_command"},
       [](BasicGalleryTest &t) {
         EXPECT_TRUE(t.drive.Find(L"rad_c")->IsChecked());
         EXPECT_TRUE(t.drive.Find(L"rad_a")->IsChecked());  // rad_c starts a group of its own
       }},
      {L"r2_b",
       {L"on_setfocus", L"on_mouse_lbutton_down", L"on_state_changed", L"on_mouse_lbutton_up", L"on_command"},
       [](BasicGalleryTest &t) {
         EXPECT_TRUE(t.drive.Find(L"r2_b")->IsChecked());
         EXPECT_FALSE(t.drive.Find(L"r2_a")->IsChecked());
       }},
      {L"sw_on",
       {L"on_setfocus", L"on_mouse_lbutton_down", L"on_mouse_lbutton_up", L"on_command", L"on_state_changed"},
       [](BasicGalleryTest &t) { EXPECT_FALSE(t.drive.Find(L"sw_on")->IsChecked()); }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::wstring(c.name));
    // The test framework has already run SetUp once, so tearing down first keeps the calls
    // balanced: the gallery of the last row is the one the framework's own TearDown removes.
    TearDown();  // a fresh gallery for each control
    SetUp();
    drive.Click(c.name);
    EXPECT_EQ(EventsOf(c.name), c.events);
    if (c.check) c.check(*this);
  }
}

// The layout starts with rad_a checked. The click still gives focus and a command, but
// on_state_changed is missing because nothing changed; a handler that counts state events must not
// expect one per click.
TEST_F(BasicGalleryTest, AClickOnACheckedRadioKeepsItCheckedWithoutAStateEvent) {
  drive.Click(L"rad_a");
  EXPECT_TRUE(drive.Find(L"rad_a")->IsChecked());
  EXPECT_EQ(EventsOf(L"rad_a"), (std::vector<std::wstring>{L"on_setfocus", L"on_mouse_lbutton_down", L"on_mouse_lbutton_up", L"on_command"}));
}

TEST_F(BasicGalleryTest, ProgrammaticChecksKeepGroupsExclusiveAndFireCommandActsAsAClick) {
  auto *radB = sobj_cast<SRadioBox>(drive.Find(L"rad_b"));
  ASSERT_NE(radB, nullptr);
  // A check set by code clears the rest of the group and raises on_state_changed, but no
  // on_command; the command in the list below comes from the explicit FireCommand.
  radB->SetCheckState(TRUE);
  EXPECT_FALSE(drive.Find(L"rad_a")->IsChecked());
  EXPECT_TRUE(radB->FireCommand() == FALSE);  // nobody handled it, but it went up
  EXPECT_EQ(EventsOf(L"rad_b"), (std::vector<std::wstring>{L"on_state_changed", L"on_command"}));
  // Setting the layout attribute does the same as SetCheckState.
  ASSERT_EQ(drive.Find(L"rad_a")->SetAttribute(L"checked", L"1"), S_OK);
  EXPECT_FALSE(radB->IsChecked());
  // A value that is not a truth value is refused with E_FAIL.
  EXPECT_EQ(drive.Find(L"chk_auto")->SetAttribute(L"checked", L"maybe"), E_FAIL);
}

TEST_F(BasicGalleryTest, ARadio2BuiltFromTextTakesThePressesOnItsChildren) {
  ASSERT_TRUE(m_host->CreateChildren(
      L"<window name=\"strip\" pos=\"0,0,@300,@30\">"
      L"<radio2 skin =\"_skin.sys.btn.normal\" focusSkin=\"_skin.sys.btn.normal\" name=\"t1\" data=\"7\" "
      L"pos=\"[0,2,@102,@21\" colorTextHover=\"#1D4AD5\" colorTextPush=\"#1D4AD5\">"
      L"<text pos=\"0,0,-0,-0\" text=\"first\" align=\"center\" valign=\"middle\"/></radio2>"
      L"<radio2 name=\"t2\" pos=\"[0,2,@102,@21\"><text name=\"t2_text\" pos=\"0,0,-0,-0\" text=\"second\"/></radio2>"
      L"</window>"));
  m_host->UpdateChildrenPosition();
  SWindow *first = drive.Find(L"t1");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetUserData(), 7u);
  // "[0" starts at the right edge of the sibling before, or at the parent's left for the first
  // child, and "@" gives a size. So t1 spans x 0 to 102 and t2 102 to 204, both from y 2 to 2 + 21
  // = 23.
  EXPECT_EQ(first->GetWindowRect(), CRect(0, 2, 102, 23));
  EXPECT_EQ(drive.Find(L"t2")->GetWindowRect(), CRect(102, 2, 204, 23));
  // Checks the first button so that the click on the second has something to clear. The click aims
  // at t2's text child, and the check, the group change and the command must still land on t2.
  sobj_cast<SRadioBox>(first)->SetCheckState(TRUE);
  drive.Click(L"t2_text");
  EXPECT_TRUE(drive.Find(L"t2")->IsChecked());
  EXPECT_FALSE(first->IsChecked());
  EXPECT_EQ(drive.EventsOf(L"t2", {L"on_command"}), std::vector<std::wstring>{L"on_command"});
}

// A vertical tab's two lines are drawn as two lines, centred, not as one
// line with a line-break mark cut at the button's sides.
TEST_F(BasicGalleryTest, ARadio2DrawsATextOfSeveralLinesAsLines) {
  ASSERT_TRUE(m_host->CreateChildren(L"<radio2 name=\"tall\" pos=\"0,0,@20,@44\">合&#10;计</radio2>"));
  m_host->UpdateChildrenPosition();
  SWindow *tall = drive.Find(L"tall");
  ASSERT_NE(tall, nullptr);
  RefPtr<IRenderTarget> target;
  ASSERT_TRUE(m_app->GetRenderFactory()->CreateRenderTarget(100, 100, target.Receive()));
  // Wraps a real target, so text is measured with real fonts while the drawing calls are noted
  // with their text, format and rectangle.
  RecordingRenderTarget recording(target.get());
  const CRect all(0, 0, 100, 100);
  tall->RedrawRegion(&recording, &all);
  // Calls with DT_CALCRECT measure and paint nothing, so they are left out before counting; one
  // painted text means that both lines went out in a single call.
  std::vector<RecordingRenderTarget::Text> painted;
  for (const RecordingRenderTarget::Text &t : recording.texts)
    if ((t.format & DT_CALCRECT) == 0) painted.push_back(t);
  ASSERT_EQ(painted.size(), 1u);
  const RecordingRenderTarget::Text &drawn = painted[0];
  EXPECT_EQ(drawn.text, L"合\n计");
  EXPECT_EQ(drawn.format & DT_SINGLELINE, 0u);
  EXPECT_TRUE(drawn.format & DT_WORDBREAK);
  RECT lines = drawn.rc;
  target->DrawText(L"合\n计", 3, &lines, DT_CENTER | DT_WORDBREAK | DT_CALCRECT);
  EXPECT_LE(lines.right - lines.left, 20);
  EXPECT_GE(drawn.rc.top, 0);
  EXPECT_LE(drawn.rc.bottom, 44);
  // The button starts at y 0 and is 44 high, so the top of the drawn rectangle is the upper margin
  // and 44 minus its bottom the lower one. A rectangle from 6 to 38 gives 6 and 6; one pixel of
  // difference is left for odd heights.
  EXPECT_NEAR(drawn.rc.top, 44 - drawn.rc.bottom, 1);  // centred
}

// A dotted text too long for its window ends in "..." inside it; without
// the attribute the line runs on and the window cuts it.
TEST_F(BasicGalleryTest, ADottedTextEndsInDotsInsideItsWindow) {
  ASSERT_TRUE(m_host->CreateChildren(L"<text name=\"dotted\" pos=\"0,0,@40,@20\" dotted=\"1\">精对苯二甲酸709</text>"
                                     L"<text name=\"plain\" pos=\"0,20,@40,@20\">精对苯二甲酸709</text>"));
  m_host->UpdateChildrenPosition();
  RefPtr<IRenderTarget> target;
  ASSERT_TRUE(m_app->GetRenderFactory()->CreateRenderTarget(100, 100, target.Receive()));
  const CRect all(0, 0, 100, 100);
  for (const wchar_t *name : {L"dotted", L"plain"}) {
    SWindow *text = drive.Find(name);
    ASSERT_NE(text, nullptr);
    RecordingRenderTarget recording(target.get());
    text->RedrawRegion(&recording, &all);
    ASSERT_FALSE(recording.texts.empty());
    const RecordingRenderTarget::Text &drawn = recording.texts.back();
    EXPECT_EQ((drawn.format & DT_END_ELLIPSIS) != 0, std::wstring(name) == L"dotted") << drawn.format;
    EXPECT_TRUE(drawn.format & DT_SINGLELINE);
    RECT line = drawn.rc;
    // Measures the line again with the very format the control used. With the ellipsis flag the
    // result must fit the 40 pixels; without it the same text must come out wider, which proves
    // that the sample is long enough to need cutting.
    target->DrawText(drawn.text.c_str(), -1, &line, drawn.format | DT_CALCRECT);
    if (std::wstring(name) == L"dotted") EXPECT_LE(line.right - line.left, 40);
    else EXPECT_GT(line.right - line.left, 40);
  }
}

TEST_F(BasicGalleryTest, SwitchCommandSeesThePositionBeforeTheClick) {
  std::vector<BOOL> seen;
  SWindow *sw = drive.Find(L"sw_on");
  sw->GetEventSet()->subscribeEvent(EventCmd::EventID, Subscriber(
                                                            +[](EventCmd *e) {
                                                              auto *s = static_cast<SSwitch *>(
                                                                  static_cast<SWindow *>(e->sender));
                                                              // The handler is turned into a plain function
                                                              // pointer and so can capture nothing; it leaves its
                                                              // finding in the sender's user data. 1 stands for
                                                              // open and 2 for closed, so both differ from 0. The
                                                              // layout starts the switch open: the first click
                                                              // stores 1 and leaves it closed, the second stores 2
                                                              // and leaves it open.
                                                              s->SetUserData(s->IsOpen() ? 1 : 2);
                                                              return false;
                                                            }));
  drive.Click(L"sw_on");
  EXPECT_EQ(sw->GetUserData(), 1u);
  EXPECT_FALSE(sobj_cast<SSwitch>(sw)->IsOpen());
  drive.Click(L"sw_on");
  EXPECT_EQ(sw->GetUserData(), 2u);
  EXPECT_TRUE(sobj_cast<SSwitch>(sw)->IsOpen());
}

TEST_F(BasicGalleryTest, KeysClickFocusedButtonsAndToggleCheckBoxes) {
  drive.Find(L"btn_ok")->SetFocus();
  // Space and Enter each give one on_command on a focused button, with no mouse events, so
  // handlers tied to the command serve both ways of pressing.
  drive.Key(VK_SPACE);
  drive.Key(VK_RETURN);
  EXPECT_EQ(EventsOf(L"btn_ok"), (std::vector<std::wstring>{L"on_setfocus", L"on_command", L"on_command"}));
  drive.Find(L"chk_auto")->SetFocus();
  drive.Key(VK_SPACE);
  EXPECT_TRUE(drive.Find(L"chk_auto")->IsChecked());
  EXPECT_EQ(EventsOf(L"chk_auto"), (std::vector<std::wstring>{L"on_setfocus", L"on_state_changed", L"on_command"}));
  // Moving the focus to the check box is what adds this last event to the button's list, after the
  // comparison above was made.
  EXPECT_EQ(EventsOf(L"btn_ok").back(), L"on_killfocus");
}

TEST_F(BasicGalleryTest, ImageWindowShowsTheChosenPictureOfItsSkin) {
  auto *img = sobj_cast<SImageWnd>(drive.Find(L"img_quote"));
  ASSERT_NE(img, nullptr);
  const CPoint c = img->GetWindowRect().CenterPoint();
  // states.png: green, yellow, magenta.
  const COLORREF expected[3] = {RGB(0, 255, 0), RGB(255, 255, 0), RGB(255, 0, 255)};
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(img->SetIcon(i));
    m_host->UpdateWindow();
    EXPECT_EQ(Rgb(m_host->GetRenderTarget()->GetPixel(c.x, c.y)), expected[i]) << i;
  }
  // The skin has three pictures, so index 3 is out of range: the call fails and the picture shown
  // before, 2, stays.
  EXPECT_FALSE(img->SetIcon(3));
  EXPECT_EQ(img->GetIcon(), 2);
}

TEST_F(BasicGalleryTest, ProgressKeepsItsValueInRangeAndShowsThePercentage) {
  auto *prog = sobj_cast<SProgress>(drive.Find(L"prog"));
  ASSERT_NE(prog, nullptr);
  EXPECT_EQ(prog->GetValue(), 50);
  const CRect rc = prog->GetWindowRect();
  m_host->UpdateWindow();
  // A quarter filled: the bar colour at 10 %, the rail at 90 %.
  auto *rt = m_host->GetRenderTarget();
  // The value 50 in a range of 0 to 200 fills a quarter of the bar, so 10 % of the width lies in
  // the filled part and 90 % well beyond it.
  EXPECT_EQ(Rgb(rt->GetPixel(rc.left + rc.Width() / 10, rc.top + 1)), RGB(0x1E, 0x6F, 0xD9));
  EXPECT_EQ(Rgb(rt->GetPixel(rc.left + rc.Width() * 9 / 10, rc.top + 1)), RGB(0xE6, 0xE6, 0xE6));
  // Values outside the range are clamped, not refused: 500 becomes 200 and -3 becomes 0. The
  // "value" attribute sets the same value.
  prog->SetValue(500);
  EXPECT_EQ(prog->GetValue(), 200);
  prog->SetValue(-3);
  EXPECT_EQ(prog->GetValue(), 0);
  ASSERT_EQ(prog->SetAttribute(L"value", L"150"), S_OK);
  EXPECT_EQ(prog->GetValue(), 150);
  int lo = -1, hi = -1;
  prog->GetRange(&lo, &hi);
  EXPECT_EQ(lo, 0);
  EXPECT_EQ(hi, 200);
}

TEST_F(BasicGalleryTest, AutoSizedTextFollowsItsText) {
  SWindow *txt = drive.Find(L"txt_auto");
  m_host->UpdateWindow();
  // Taken before the text changes, to compare widths instead of fixed numbers, which would depend
  // on the font. Both widths are read after UpdateWindow.
  const int before = txt->GetWindowRect().Width();
  EXPECT_GT(before, 20);
  txt->SetWindowText(L"自动宽度自动宽度");
  m_host->UpdateWindow();
  EXPECT_GT(txt->GetWindowRect().Width(), before + 20);
}

TEST_F(BasicGalleryTest, FreeMoveWindowIsDraggedAndStaysInsideItsParent) {
  SWindow *fmw = drive.Find(L"fmw");
  const CRect start = fmw->GetWindowRect();
  // The window is held 5,5 inside its corner. Moving the pointer to 95 left and 45 above the old
  // corner therefore shifts the window by -100,-50, not by the pointer's distance from the corner.
  drive.Post(WM_LBUTTONDOWN, MK_LBUTTON, At(start.left + 5, start.top + 5));
  drive.Post(WM_MOUSEMOVE, MK_LBUTTON, At(start.left - 95, start.top - 45));
  drive.Post(WM_LBUTTONUP, 0, At(start.left - 95, start.top - 45));
  EXPECT_TRUE(fmw->GetWindowRect().EqualRect(CRect(start.left - 100, start.top - 50, start.right - 100, start.bottom - 50)));
  // The same grip point, 5,5 inside the window at its new place. The pointer then goes far
  // outside, and the window has to stop with its right and bottom edges on the parent's.
  drive.Post(WM_LBUTTONDOWN, MK_LBUTTON, At(start.left - 95, start.top - 45));
  drive.Post(WM_MOUSEMOVE, MK_LBUTTON, At(2000, 2000));
  drive.Post(WM_LBUTTONUP, 0, At(2000, 2000));
  const CRect parent = drive.Find(L"base")->GetClientRect();
  EXPECT_EQ(fmw->GetWindowRect().right, parent.right);
  EXPECT_EQ(fmw->GetWindowRect().bottom, parent.bottom);
  // A relayout leaves it where it was dropped.
  m_host->MoveWindow(0, 0, 480, 360);
  m_host->UpdateWindow();
  EXPECT_EQ(fmw->GetWindowRect().right, parent.right);
}

TEST_F(BasicGalleryTest, CaptionDragMovesTheHost) {
  const CRect before = m_host->GetWindowRect();
  // The pointer goes from 200,10 to 230,30 in the host's own coordinates, so the host must move by
  // 30,20.
  drive.Post(WM_LBUTTONDOWN, MK_LBUTTON, At(200, 10));
  drive.Post(WM_MOUSEMOVE, MK_LBUTTON, At(230, 30));
  drive.Post(WM_LBUTTONUP, 0, At(230, 30));
  const CRect after = m_host->GetWindowRect();
  EXPECT_EQ(after.left - before.left, 30);
  EXPECT_EQ(after.top - before.top, 20);
}

TEST_F(BasicGalleryTest, TrayIconTakesNoRoomAndAnswersQuietly) {
  auto *tray = sobj_cast<SShellNotifyIcon>(drive.Find(L"tray"));
  ASSERT_NE(tray, nullptr);
  // The control holds no place in the layout, so being invisible is its normal state and does not
  // mean that the tray icon is switched off. ShowNotify replaces the tip as well.
  EXPECT_FALSE(tray->IsVisible());
  EXPECT_EQ(tray->GetTip(), L"澜岳");
  EXPECT_TRUE(tray->ShowNotify(L"新消息"));
  EXPECT_EQ(tray->GetTip(), L"新消息");
}

}  // namespace

namespace {

class EditTest : public BasicGalleryTest {
 public:
  // Goes through a typed lookup instead of the driver, because the tests need rich edit calls such
  // as SetSel and SSendMessage.
  SRichEdit *Edit(const wchar_t *name) { return FindChildByName2Edit(name); }
  SRichEdit *FindChildByName2Edit(const wchar_t *name) { return m_host->FindChildByName2<SRichEdit>(name); }
  // Types text as the keyboard would: WM_CHAR per character, keys for the
  // named virtual keys.
  void Type(const std::wstring &text) {
    for (wchar_t c : text) drive.Char(c);
  }
  // Relies on on_richedit_notify being among the events the fixture's filter lets through. A
  // comparison adds 0 or 1, so the result is the number of reports since the events were last
  // taken.
  int ChangeCount(const wchar_t *name) const {
    int n = 0;
    for (const std::wstring &id : EventsOf(name)) n += id == L"on_richedit_notify";
    return n;
  }
};

// The count of changes equals the count of edits that really altered the text. In "8a0-8x0" the
// two letters and the dash are refused without a report, which leaves 8080 and 4 changes. "abc",
// then Left and Backspace, removes the "b": 3 typed and 1 erased give 4. In the multi-line edit
// Enter counts as a character, so "ab\rcd" makes 5, and the stored break is "\n"; Up and End only
// move the caret.
TEST_F(EditTest, TypingAndKeysEditTheTextByStyle) {
  struct Case {
    const wchar_t *name;
    std::wstring typed;
    std::vector<UINT> keys;  // after typing
    std::wstring text;       // GetWindowText afterwards
    int changes;             // on_richedit_notify events
  } cases[] = {
      {L"edt_name", L"abc", {}, L"abc", 3},
      {L"edt_name", L"abc", {VK_LEFT, VK_BACK}, L"ac", 4},
      {L"edt_name", L"abc", {VK_HOME, VK_DELETE}, L"bc", 4},
      {L"edt_name", L"价格", {}, L"价格", 2},
      {L"edt_name", L"a\rb", {VK_RETURN}, L"ab", 2},  // single line: Enter is not text
      {L"edt_pwd", L"secret", {}, L"secret", 6},
      {L"edt_port", L"8a0-8x0", {}, L"8080", 4},  // digits only
      {L"edt_ro", L"xyz", {VK_BACK, VK_DELETE}, L"只读文本", 0},
      {L"edt_multi", L"ab\rcd", {VK_UP, VK_END}, L"ab\ncd", 5},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::wstring(c.name) + L" " + c.typed);
    // Each row starts from the layout's text with an empty event list; otherwise text typed by an
    // earlier row would stay in edt_name.
    TearDown();
    SetUp();
    drive.Click(c.name);
    Type(c.typed);
    for (UINT k : c.keys) drive.Key(k);
    EXPECT_EQ(drive.Find(c.name)->GetWindowText().str(), c.text);
    EXPECT_EQ(ChangeCount(c.name), c.changes);
    EXPECT_EQ(EventsOf(c.name).front(), L"on_setfocus");
  }
}

TEST_F(EditTest, EventMaskDecidesWhetherChangesAreReported) {
  SRichEdit *ro = Edit(L"edt_ro");
  SRichEdit *name = Edit(L"edt_name");
  // SetWindowText by code is reported like typing, with EN_CHANGE as the notify code, but only
  // when the text differs. Owners that write into an edit from their own change handler rely on
  // the second "2" being silent.
  name->GetEventSet()->subscribeEvent(EventRENotify::EventID,
                                      Subscriber(+[](EventRENotify *e) {
                                        static_cast<SWindow *>(e->sender)->SetUserData(e->iNotify);
                                        return false;
                                      }));
  name->SetWindowText(L"1");
  EXPECT_EQ(name->GetUserData(), static_cast<ULONG_PTR>(EN_CHANGE));
  // Through a plain window pointer, as layouts' owners do.
  static_cast<SWindow *>(name)->SetWindowText(L"2");
  EXPECT_EQ(ChangeCount(L"edt_name"), 2);
  name->SetWindowText(L"2");  // unchanged: nothing to report
  EXPECT_EQ(ChangeCount(L"edt_name"), 2);

  // The message returns the mask that was in force before. The read-only edit starts with no
  // reports, and the second call gets back the ENM_CHANGE set here.
  EXPECT_EQ(ro->SSendMessage(EM_SETEVENTMASK, 0, ENM_CHANGE), static_cast<LRESULT>(ENM_NONE));
  ro->SetWindowText(L"new");
  EXPECT_EQ(ChangeCount(L"edt_ro"), 1);
  EXPECT_EQ(ro->SSendMessage(EM_SETEVENTMASK, 0, ENM_NONE), static_cast<LRESULT>(ENM_CHANGE));
  ro->SetWindowText(L"newer");
  EXPECT_EQ(ChangeCount(L"edt_ro"), 1);
}

TEST_F(EditTest, SelectionCaretAndSetSelMinusOne) {
  SRichEdit *e = Edit(L"edt_name");
  e->SetWindowText(L"hello world");
  long a = -1, b = -1;
  // Setting the text leaves an empty selection at its end: "hello world" has 11 characters, so
  // both ends are 11.
  e->GetSel(&a, &b);
  EXPECT_EQ(a, 11);
  EXPECT_EQ(b, 11);
  e->SetSel(0L, 5L);
  e->GetSel(&a, &b);
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 5);
  e->SetSel(static_cast<DWORD>(-1));  // caret to the end
  e->GetSel(&a, &b);
  EXPECT_EQ(a, 11);
  EXPECT_EQ(b, 11);
  // The packed form carries the start in the low word and the end in the high word. An end of -1
  // means the end of the text, so 0 and -1 select all 11 characters, while a plain -1, used above,
  // just moves the caret to the end.
  e->SetSel(MAKELONG(0, -1));  // all
  e->GetSel(&a, &b);
  EXPECT_EQ(b - a, 11);
  // Shift+Left twice selects the last two characters; typing replaces them.
  e->SetFocus();
  e->SetSel(static_cast<DWORD>(-1));
  // Shift must go down before the arrows and up again before typing. The two steps select "ld",
  // and "D!" replaces it: "hello wor" + "D!" gives "hello worD!".
  m_host->PostMessage(WM_KEYDOWN, VK_SHIFT, 1);
  drive.Key(VK_LEFT);
  drive.Key(VK_LEFT);
  m_host->PostMessage(WM_KEYUP, VK_SHIFT, 1);
  Type(L"D!");
  EXPECT_EQ(e->GetWindowText(), L"hello worD!");
  // A click puts the caret before the character under the pointer.
  const CRect rc = e->GetWindowRect();
  drive.ClickAt(CPoint(rc.left + 4, rc.CenterPoint().y));
  EXPECT_EQ(e->GetCaretPos(), 0);
}

TEST_F(EditTest, ClipboardCopiesAndPastesButNeverCopiesAPassword) {
  SRichEdit *name = Edit(L"edt_name");
  SRichEdit *port = Edit(L"edt_port");
  SRichEdit *pwd = Edit(L"edt_pwd");
  name->SetWindowText(L"IF2401 3850");
  name->SetFocus();
  // Ctrl shortcuts arrive as the control characters a keyboard produces in WM_CHAR, so no modifier
  // key has to be held.
  Type(std::wstring(1, L'\x01'));  // Ctrl+A
  Type(std::wstring(1, L'\x03'));  // Ctrl+C
  EXPECT_EQ(GetClipboardText(), L"IF2401 3850");
  port->SetFocus();
  Type(std::wstring(1, L'\x16'));  // Ctrl+V: digits only
  // The paste goes through the same digit filter as typing: of "IF2401 3850" the letters and the
  // space are dropped, and 2401 and 3850 join up.
  EXPECT_EQ(port->GetWindowText(), L"24013850");
  name->SetFocus();
  Type(std::wstring(1, L'\x01'));
  Type(std::wstring(1, L'\x18'));  // Ctrl+X
  EXPECT_EQ(name->GetWindowText(), L"");
  pwd->SetWindowText(L"topsecret");
  pwd->SetFocus();
  Type(std::wstring(1, L'\x01'));
  Type(std::wstring(1, L'\x03'));
  // The cut put the same text on the clipboard again, so it must still be there now. "topsecret"
  // here would mean that the password edit had let its text out.
  EXPECT_EQ(GetClipboardText(), L"IF2401 3850");
}

TEST_F(EditTest, FocusEventsAndCueTextAndPasswordPainting) {
  SRichEdit *name = Edit(L"edt_name");
  const CRect rc = name->GetWindowRect();
  m_host->UpdateWindow();
  // The grey cue text shows while empty and unfocused.
  auto countNonBackground = [&](COLORREF background) {
    // Counts the pixels of the edit's rectangle that differ from a given ground colour. It tells
    // that something was painted, not what, so the tests below use loose bounds: more than 20 for
    // the cue text and fewer than 40 for a caret alone.
    int n = 0;
    for (int x = rc.left; x < rc.right; ++x)
      for (int y = rc.top; y < rc.bottom; ++y) n += Rgb(m_host->GetRenderTarget()->GetPixel(x, y)) != background;
    return n;
  };
  EXPECT_GT(countNonBackground(RGB(0xF0, 0xF0, 0xF0)), 20);
  drive.Click(L"edt_name");
  m_host->UpdateWindow();
  const int focusedEmpty = countNonBackground(RGB(0xF0, 0xF0, 0xF0));
  EXPECT_LT(focusedEmpty, 40);  // the caret only
  drive.Click(L"edt_pwd");
  // The full life of a focus: the click that gives it, with its mouse and command events, then
  // on_killfocus when the password edit is clicked.
  EXPECT_EQ(EventsOf(L"edt_name"), (std::vector<std::wstring>{L"on_setfocus", L"on_mouse_lbutton_down", L"on_mouse_lbutton_up", L"on_command", L"on_killfocus"}));
}

}  // namespace

namespace {

// Records the commands a menu sends to its owner.
class CommandHost : public SHostWnd {
 public:
  // The gallery layout only serves to give the owner a real window with a size; the menu tests do
  // not look at its controls.
  CommandHost() : SHostWnd(L"LAYOUT:XML_GALLERY") {}
  // WM_COMMAND is noted and ends here, its item id taken from the low word. Pointer moves and left
  // presses are noted too but go on to the base class, so the owner behaves as an ordinary host.
  // Other messages pass through unrecorded.
  BOOL ProcessWindowMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT &lResult,
                            DWORD dwMsgMapID) override {
    if (uMsg == WM_COMMAND) {
      commands.push_back(LOWORD(wParam));
      return TRUE;
    }
    if (uMsg == WM_MOUSEMOVE || uMsg == WM_LBUTTONDOWN)
      mouse.push_back((uMsg == WM_MOUSEMOVE ? L"move " : L"down ") + std::to_wstring(GET_X_LPARAM(lParam)) + L"," +
                      std::to_wstring(GET_Y_LPARAM(lParam)));
    return SHostWnd::ProcessWindowMessage(hWnd, uMsg, wParam, lParam, lResult, dwMsgMapID);
  }
  std::vector<int> commands;
  std::vector<std::wstring> mouse;  // "move x,y" and "down x,y" as the host got them
};

// Two hooks stand for the user. The track hook answers with an item id in place of a shown pop-up
// and suits tests of what TrackPopupMenu makes of a choice; the modal hook gets the real pop-up
// window and is used for clicks, pixels and activation.
class MenuTest : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    RegisterBasicControls(*m_app);
  }
  void TearDown() override {
    // Hooks in these tests capture locals by reference and live in static storage, so they must be
    // gone before the next test. Clearing both also covers a test that left early on a failed
    // ASSERT.
    SMenuEx::SetTrackHook(nullptr);
    SHostDialog::SetModalHook(nullptr);
    UiFixture::TearDown();
  }
};

// The hook's answer is only a wish. TrackPopupMenu returns it if an enabled item with that id
// exists, sub-menus included, and 0 otherwise, so the rows for 3, 999 and the deleted 100 give 0
// while 101 comes back as it is. Changes made between loading and showing count.
TEST_F(MenuTest, HookChoosesTheCommandAndAttributesSetBeforeShowingCount) {
  struct Case {
    const wchar_t *label;
    std::function<void(SMenuEx &)> prepare;
    int hookAnswer;
    UINT expected;
  } cases[] = {
      {L"plain item", nullptr, 1, 1},
      {L"dismissed", nullptr, 0, 0},
      {L"disabled in the layout", nullptr, 3, 0},
      {L"enabled before showing", [](SMenuEx &m) { m.GetMenuItem(3)->SetAttribute(L"enable", L"1"); }, 3, 3},
      {L"disabled before showing", [](SMenuEx &m) { m.GetMenuItem(1)->SetAttribute(L"enable", L"0"); }, 1, 0},
      {L"sub-menu item", nullptr, 101, 101},
      {L"no such item", nullptr, 999, 0},
      {L"deleted item", [](SMenuEx &m) { m.DeleteMenu(100, MF_BYCOMMAND); }, 100, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::wstring(c.label));
    SMenuEx menu;
    // A new menu per row, so that an item enabled, disabled or deleted by one row's `prepare` does
    // not affect the next.
    ASSERT_TRUE(menu.LoadMenu(L"SMENUEX:menu_test"));
    if (c.prepare) c.prepare(menu);
    int calls = 0;
    SMenuEx::SetTrackHook([&](SMenuEx *m) {
      ++calls;
      EXPECT_EQ(m, &menu);
      return c.hookAnswer;
    });
    EXPECT_EQ(menu.TrackPopupMenu(TPM_RETURNCMD, 10, 10, nullptr, 100), c.expected);
    // The hook is asked once even when its answer is turned down; there is no second try.
    EXPECT_EQ(calls, 1);
  }
}

TEST_F(MenuTest, HookSeesWhereTheMenuOpens) {
  SMenuEx menu;
  ASSERT_TRUE(menu.LoadMenu(L"SMENUEX:menu_test"));
  std::vector<POINT> seen;
  SMenuEx::SetTrackHook([&](SMenuEx *m) {
    seen.push_back(m->GetTrackPoint());
    return 0;
  });
  // The point is handed on as given, negative values too, since screens may lie left of the main
  // one. The hook's 0 dismisses the menu, so the result does not matter here.
  menu.TrackPopupMenu(TPM_RETURNCMD, 140, 95, nullptr, 100);
  menu.TrackPopupMenu(TPM_RETURNCMD, -3, 7, nullptr, 100);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].x, 140);
  EXPECT_EQ(seen[0].y, 95);
  EXPECT_EQ(seen[1].x, -3);
  EXPECT_EQ(seen[1].y, 7);
}

TEST_F(MenuTest, LoadingReadsItemsChecksAndRefusesSecondLoads) {
  SMenuEx menu;
  // A failed load leaves the object empty, so a real load may follow. The name works with and
  // without its type prefix, and a second load on a filled menu is refused instead of adding to
  // it.
  EXPECT_FALSE(menu.LoadMenu(L"SMENUEX:menu_missing"));
  ASSERT_TRUE(menu.LoadMenu(L"menu_test"));
  EXPECT_FALSE(menu.LoadMenu(L"menu_test"));
  // Counts entries of the top level, separators included. GetItemAt and GetSubMenu take a
  // position, while GetMenuItem takes an id and also looks into sub-menus, which is how 101 is
  // found further down.
  EXPECT_EQ(menu.GetItemCount(), 5);
  EXPECT_EQ(menu.GetMenuItem(1)->GetWindowText(), L"买入");
  EXPECT_TRUE(menu.GetMenuItem(2)->IsChecked());
  EXPECT_FALSE(menu.GetMenuItem(1)->IsChecked());
  ASSERT_EQ(menu.GetMenuItem(1)->SetAttribute(L"check", L"1"), S_OK);
  EXPECT_TRUE(menu.GetMenuItem(1)->IsChecked());
  EXPECT_TRUE(menu.GetItemAt(2)->IsSeparator());
  ASSERT_NE(menu.GetSubMenu(4), nullptr);
  EXPECT_EQ(menu.GetSubMenu(4)->GetItemCount(), 2);
  EXPECT_TRUE(menu.GetMenuItem(101)->IsRadio());

  // The root must be "menuRoot" or "menuItem".
  for (const char *xml : {"<menuItem minWidth='90'><menuItem id='5'>五</menuItem></menuItem>", "<menu><item id='5'/></menu>"}) {
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(xml));
    SMenuEx other;
    // The expected result follows from the root's tag: the "menuItem" root loads and its minWidth
    // reaches the look, while the "menu" root gives FALSE and leaves no item 5 behind.
    const bool menuItemRoot = std::string(doc.document_element().name()) == "menuItem";
    EXPECT_EQ(other.LoadMenu(doc.document_element()), menuItemRoot ? TRUE : FALSE) << xml;
    EXPECT_EQ(other.GetMenuItem(5) != nullptr, menuItemRoot) << xml;
    if (menuItemRoot) {
      EXPECT_EQ(other.GetLook().m_nMinWidth, 90);
    }
  }

  SMenu classic;
  EXPECT_FALSE(classic.LoadMenu(L"SMENU:menu_splitscreen"));  // not shipped: quietly nothing
  ASSERT_TRUE(classic.LoadMenu(L"menu_classic"));
  // Both calls of the classic interface return the state before the change, so the first gives
  // MF_UNCHECKED although the item is checked afterwards. The greyed item 10 then yields 0 when
  // chosen, and item 11 yields its id.
  EXPECT_EQ(classic.CheckMenuItem(11, MF_CHECKED), static_cast<DWORD>(MF_UNCHECKED));
  EXPECT_TRUE(classic.GetMenuItem(11)->IsChecked());
  EXPECT_EQ(classic.EnableMenuItem(10, MF_GRAYED), MF_ENABLED);
  SMenuEx::SetTrackHook([](SMenuEx *) { return 10; });
  EXPECT_EQ(classic.TrackPopupMenu(TPM_RETURNCMD, 0, 0, nullptr), 0u);
  SMenuEx::SetTrackHook([](SMenuEx *) { return 11; });
  EXPECT_EQ(classic.TrackPopupMenu(TPM_RETURNCMD, 0, 0, nullptr), 11u);
}

TEST_F(MenuTest, ASubMenuParentWithAnIdIsFoundAndDeletedWithItsSubMenu) {
  pugi::xml_document doc;
  // Item 7 is both an entry with an id and the parent of a sub-menu holding 70 and 71. Deleting by
  // id reaches into the sub-menu: 71 goes alone. Deleting 7 then takes 70 with it, which leaves
  // one item and makes a second delete of 7 fail.
  ASSERT_TRUE(doc.load_string("<menuRoot><menuItem id='1'>a</menuItem>"
                              "<menuItem id='7'>b<menuItem id='70'>c</menuItem><menuItem id='71'>d</menuItem></menuItem>"
                              "</menuRoot>"));
  SMenuEx menu;
  ASSERT_TRUE(menu.LoadMenu(doc.document_element()));
  ASSERT_NE(menu.GetMenuItem(7), nullptr);
  EXPECT_NE(menu.GetMenuItem(7)->GetSubMenu(), nullptr);
  EXPECT_TRUE(menu.DeleteMenu(71, MF_BYCOMMAND));
  EXPECT_EQ(menu.GetMenuItem(71), nullptr);
  EXPECT_NE(menu.GetMenuItem(70), nullptr);
  EXPECT_TRUE(menu.DeleteMenu(7, MF_BYCOMMAND));
  EXPECT_EQ(menu.GetMenuItem(7), nullptr);
  EXPECT_EQ(menu.GetMenuItem(70), nullptr);
  EXPECT_EQ(menu.GetItemCount(), 1);
  EXPECT_FALSE(menu.DeleteMenu(7, MF_BYCOMMAND));
}

TEST_F(MenuTest, WithoutReturnCmdTheChoiceGoesToTheOwnerAsACommand) {
  CommandHost owner;
  ASSERT_NE(owner.Create(nullptr), nullptr);
  SMenuEx menu;
  ASSERT_TRUE(menu.LoadMenu(L"menu_test"));
  SMenuEx::SetTrackHook([](SMenuEx *) { return 2; });
  // Without TPM_RETURNCMD the return value is TRUE whether or not something was chosen, and the
  // choice arrives as a WM_COMMAND. Of the two runs only the first adds a command, so the owner
  // ends with the single id 2.
  EXPECT_EQ(menu.TrackPopupMenu(0, 0, 0, owner.GetHwnd()), static_cast<UINT>(TRUE));
  SMenuEx::SetTrackHook([](SMenuEx *) { return 0; });
  EXPECT_EQ(menu.TrackPopupMenu(0, 0, 0, owner.GetHwnd()), static_cast<UINT>(TRUE));
  EXPECT_EQ(owner.commands, std::vector<int>{2});
}

TEST_F(MenuTest, ThePopUpIsChosenFromByClicksAndDismissedByEscape) {
  CommandHost owner;
  ASSERT_NE(owner.Create(nullptr, 100, 100), nullptr);
  owner.ShowWindow(SW_SHOW);
  SMenuEx menu;
  ASSERT_TRUE(menu.LoadMenu(L"menu_test"));
  // Finds the item by id, or by its text when the id is 0, as for the entry that opens the
  // sub-menu. The messages are posted and not sent, so they are handled by the pop-up's own loop
  // once the hook has returned.
  auto clickItem = [](SHostDialog *d, int id, const wchar_t *text) {
    d->UpdateWindow();
    SWindow *item = id ? d->FindChildByID(id) : nullptr;
    for (SWindow *w = d->FindChildByName(L"menu_frame")->GetWindow(GSW_FIRSTCHILD); !item && w;
         w = w->GetWindow(GSW_NEXTSIBLING))
      if (w->GetWindowText() == text) item = w;
    ASSERT_NE(item, nullptr);
    const CPoint c = item->GetWindowRect().CenterPoint();
    d->PostMessage(WM_MOUSEMOVE, 0, MAKELPARAM(c.x, c.y));
    d->PostMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(c.x, c.y));
    d->PostMessage(WM_LBUTTONUP, 0, MAKELPARAM(c.x, c.y));
  };
  CRect placed;
  SHostDialog::SetModalHook([&](SHostDialog *d) {
    // The window already stands at its final place when the hook runs, so the rectangle can be
    // compared with the requested point after the menu has closed.
    placed = d->GetWindowRect();
    clickItem(d, 1, nullptr);
  });
  EXPECT_EQ(menu.TrackPopupMenu(TPM_RETURNCMD, 300, 200, owner.GetHwnd()), 1u);
  EXPECT_EQ(placed.TopLeft(), CPoint(300, 200));

  // A disabled item takes no click; Escape then dismisses.
  SHostDialog::SetModalHook([&](SHostDialog *d) {
    clickItem(d, 3, nullptr);
    d->PostMessage(WM_KEYDOWN, VK_ESCAPE, 1);
  });
  EXPECT_EQ(menu.TrackPopupMenu(TPM_RETURNCMD, 300, 200, owner.GetHwnd()), 0u);

  // Into the sub-menu and its second item.
  int popups = 0;
  SHostDialog::SetModalHook([&](SHostDialog *d) {
    // The hook is called again for the sub-menu's own window, and the counter tells the two apart:
    // the first call opens the sub-menu, the second picks 101 in it. The id comes back through
    // both levels as the result of the one call.
    if (popups++ == 0) clickItem(d, 0, L"更多");
    else clickItem(d, 101, nullptr);
  });
  EXPECT_EQ(menu.TrackPopupMenu(TPM_RETURNCMD, 300, 200, owner.GetHwnd()), 101u);
  EXPECT_EQ(popups, 2);
  // The items are the menu's again, ready for the next showing.
  EXPECT_EQ(menu.GetMenuItem(1)->GetParent(), nullptr);
}

// The expected heights add up the parts: 2 + 26 + 26 + 2 = 56 for the framed menu and 1 + 24 + 7 +
// 24 + 1 = 57 for the classic one, where 7 is the separator. Border colours are words with blue in
// the high byte, so 0x0000FF is red.
TEST_F(MenuTest, TheRootsLookShapesThePopUp) {
  struct Case {
    std::function<BOOL(SMenuEx &)> load;
    int width, height;   // of the pop-up
    COLORREF border;     // its corner pixel
  } cases[] = {
      // Clamped to maxWidth; a red 2-pixel frame round two 26-pixel items.
      {[](SMenuEx &m) { return m.LoadMenu(L"menu_look"); }, 150, 2 + 26 + 26 + 2, 0x0000FF},
      // The classic root's itemHeight is every item's; the default frame.
      {[](SMenuEx &m) { return static_cast<SMenu &>(m).LoadMenu(L"menu_classic"); }, 120, 1 + 24 + 7 + 24 + 1, 0xB1B1B1},
  };
  for (const Case &c : cases) {
    SMenu menu;
    ASSERT_TRUE(c.load(menu));
    CRect rc;
    COLORREF corner = 0, inside = 0;
    SHostDialog::SetModalHook([&](SHostDialog *d) {
      d->UpdateWindow();
      rc = d->GetWindowRect();
      corner = d->GetRenderTarget()->GetPixel(0, 0) & 0xFFFFFF;
      // Three pixels above the bottom edge is just inside a frame of 2: with a height of 56 that
      // is row 53, and the frame takes 54 and 55. It must not have the border's colour, so a
      // window filled with that colour would fail.
      inside = d->GetRenderTarget()->GetPixel(rc.Width() / 2, rc.Height() - 3) & 0xFFFFFF;
      // Ends the pop-up from within the hook, which counts as a dismissal and returns 0. Without
      // it nothing would end the modal run.
      d->EndDialog(0);
    });
    EXPECT_EQ(menu.TrackPopupMenu(TPM_RETURNCMD, 0, 0, nullptr), 0u);
    EXPECT_EQ(rc.Width(), c.width);
    EXPECT_EQ(rc.Height(), c.height);
    EXPECT_EQ(corner, c.border);
    EXPECT_NE(inside, c.border);
  }
  SMenuEx look;
  ASSERT_TRUE(look.LoadMenu(L"menu_look"));
  EXPECT_EQ(look.GetMenuItem(1)->GetHotKeyText(), L"F");
  EXPECT_EQ(look.GetLook().m_nMaxWidth, 150);
  EXPECT_EQ(look.GetLook().m_ptIcon.x, 5);
  EXPECT_EQ(look.GetLook().m_ptIcon.y, 9);
}

// An item skin of the three usual states (normal, hover, pushed) has none
// for a disabled item: it shows the normal ground, not a pushed one, so
// that it never reads as the item under the pointer.
TEST_F(MenuTest, ADisabledItemShowsTheNormalGroundOfAThreeStateSkin) {
  SMenuEx menu;
  ASSERT_TRUE(menu.LoadMenu(L"menu_skinned"));
  COLORREF enabled = 0, disabled = 0;
  SHostDialog::SetModalHook([&](SHostDialog *d) {
    d->UpdateWindow();
    // Samples near the item's right edge at half height, away from the caption, so that the colour
    // read is the ground and not a letter.
    const auto ground = [d](int id) {
      const CRect rc = d->FindChildByID(id)->GetWindowRect();
      return d->GetRenderTarget()->GetPixel(rc.right - 2, rc.CenterPoint().y) & 0xFFFFFF;
    };
    enabled = ground(1);
    disabled = ground(2);
    d->EndDialog(0);
  });
  menu.TrackPopupMenu(TPM_RETURNCMD, 0, 0, nullptr);
  // Compared with the enabled item and not with a fixed colour, so the test holds for whatever
  // colour the skin's normal state has.
  EXPECT_EQ(disabled, enabled);
}

TEST_F(MenuTest, PressesOutsideDismissAndLosingTheActivationEndsWithMinusOne) {
  CommandHost owner;
  ASSERT_NE(owner.Create(nullptr, 100, 100), nullptr);
  owner.ShowWindow(SW_SHOW);
  const HWND hOwner = owner.GetHwnd();
  // Clicks the centre of the item with `text` in pop-up `d`.
  auto click = [](SHostDialog *d, const wchar_t *text) {
    d->UpdateWindow();
    // Walks the direct children of the menu frame and clicks the first with a matching text. No
    // pointer move is posted before the press, so an item must take a click without having been
    // hovered over.
    for (SWindow *w = d->FindChildByName(L"menu_frame")->GetWindow(GSW_FIRSTCHILD); w; w = w->GetWindow(GSW_NEXTSIBLING))
      if (w->GetWindowText() == text) {
        const CPoint c = w->GetWindowRect().CenterPoint();
        d->PostMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(c.x, c.y));
        d->PostMessage(WM_LBUTTONUP, 0, MAKELPARAM(c.x, c.y));
        return;
      }
    ADD_FAILURE() << "no item";
  };
  struct Case {
    const wchar_t *label;
    // Acts on pop-up number `n` (0: the menu, 1: its sub-menu) once shown.
    std::function<void(SHostDialog *d, int n, HWND top)> script;
    UINT expected;
    int popups;
  } cases[] = {
      {L"press on the owner", [&](SHostDialog *, int, HWND) { PostMessageW(hOwner, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 20)); }, 0, 1},
      {L"right press on the owner", [&](SHostDialog *, int, HWND) { PostMessageW(hOwner, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(10, 20)); }, 0, 1},
      {L"press on the owner from a sub-menu",
       [&](SHostDialog *d, int n, HWND) {
         if (n == 0) click(d, L"更多");
         else PostMessageW(hOwner, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 20));
       },
       0, 2},
      {L"press on the parent closes the sub-menu only",
       [&](SHostDialog *d, int n, HWND top) {
         // In the first pop-up this opens the sub-menu. In the second, a press at 1,1 of the
         // parent closes the sub-menu but keeps the parent, whose item "买入" is clicked next; the
         // run ends with id 1 after two pop-ups.
         if (n == 0) return click(d, L"更多");
         PostMessageW(top, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, 1));
         click(static_cast<SHostDialog *>(SHostWnd::FromHwnd(top)), L"买入");
       },
       1, 2},
      {L"owner deactivated", [&](SHostDialog *, int, HWND) { PostMessageW(hOwner, WM_ACTIVATE, WA_INACTIVE, 0); }, static_cast<UINT>(-1), 1},
      {L"sub-menu deactivated",
       [&](SHostDialog *d, int n, HWND) {
         // Losing the activation in the sub-menu ends the whole run with -1, which callers can
         // tell from the 0 of a dismissal.
         if (n == 0) click(d, L"更多");
         else d->PostMessage(WM_ACTIVATE, WA_INACTIVE, 0);
       },
       static_cast<UINT>(-1), 2},
      {L"application deactivated", [&](SHostDialog *, int, HWND) { PostMessageW(hOwner, WM_ACTIVATEAPP, FALSE, 0); }, static_cast<UINT>(-1), 1},
      {L"activation moving into the menu",
       [&](SHostDialog *d, int, HWND) {
         // WM_ACTIVATE names in lParam the window that takes over. As that is the pop-up itself,
         // the menu must stay open, and the click on "卖出" still returns 2; the row without that
         // handle ends with -1.
         PostMessageW(hOwner, WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(d->GetHwnd()));
         click(d, L"卖出");
       },
       2, 1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::wstring(c.label));
    SMenuEx menu;
    ASSERT_TRUE(menu.LoadMenu(L"menu_test"));
    int popups = 0;
    HWND top = nullptr;
    SHostDialog::SetModalHook([&](SHostDialog *d) {
      // Remembers the first window only. A sub-menu's script needs it to press on the parent, and
      // after the run it must no longer be a window.
      if (popups == 0) top = d->GetHwnd();
      // Passes the number of this pop-up and then raises the count, so the scripts see 0 for the
      // menu and 1 for its sub-menu.
      c.script(d, popups++, top);
    });
    owner.mouse.clear();
    EXPECT_EQ(menu.TrackPopupMenu(TPM_RETURNCMD, 150, 170, hOwner), c.expected);
    EXPECT_EQ(popups, c.popups);
    EXPECT_FALSE(IsWindow(top));
    // The dismissing press went nowhere; the owner then hears where the
    // pointer is (it last pressed the owner at 10,20, or is where the menu
    // was opened, 50,70 in the owner).
    SMessageLoop::PumpMessages();
    // At least one pointer move must have reached the owner, and the loop below allows nothing
    // else: a "down" entry would mean that the press which closed the menu also acted on the
    // window beneath.
    ASSERT_FALSE(owner.mouse.empty());
    EXPECT_EQ(owner.mouse.back().substr(0, 5), L"move ");
    for (const std::wstring &m : owner.mouse) EXPECT_EQ(m.substr(0, 5), L"move ");
  }
  // A menu that failed to load has no window to show.
  SMenuEx missing;
  EXPECT_FALSE(missing.LoadMenu(L"menu_missing"));
  EXPECT_EQ(missing.TrackPopupMenu(TPM_RETURNCMD, 0, 0, hOwner), static_cast<UINT>(-1));
}

TEST_F(MenuTest, TheOwnerHearsThePointerWhereItWasLastSeen) {
  CommandHost owner;
  ASSERT_NE(owner.Create(nullptr, 100, 100), nullptr);
  SMenuEx menu;
  ASSERT_TRUE(menu.LoadMenu(L"menu_test"));
  SHostDialog::SetModalHook([&](SHostDialog *d) {
    // Over the menu, 5,6 from its corner at 150,170: 55,76 in the owner.
    d->PostMessage(WM_MOUSEMOVE, 0, MAKELPARAM(5, 6));
    d->PostMessage(WM_KEYDOWN, VK_ESCAPE, 1);
  });
  EXPECT_EQ(menu.TrackPopupMenu(TPM_RETURNCMD, 150, 170, owner.GetHwnd()), 0u);
  // The pointer move for the owner is posted, not sent, so it is not there when TrackPopupMenu
  // returns; pumping delivers it.
  SMessageLoop::PumpMessages();
  EXPECT_EQ(owner.mouse, std::vector<std::wstring>{L"move 55,76"});

  // Scripted menus post it too: the pointer is where the menu opened.
  owner.mouse.clear();
  SMenuEx::SetTrackHook([](SMenuEx *) { return 1; });
  EXPECT_EQ(menu.TrackPopupMenu(TPM_RETURNCMD, 130, 140, owner.GetHwnd()), 1u);
  SMessageLoop::PumpMessages();
  // The owner's corner is at 100,100 and the menu opened at 130,140, so the owner hears 30,40. The
  // list is compared whole: there is one move and no more.
  EXPECT_EQ(owner.mouse, std::vector<std::wstring>{L"move 30,40"});
}

// An item's child elements are its parts: laid out in it, named for code
// to change before showing, never taking a click from their item.
TEST_F(MenuTest, ItemPartsAreBuiltFoundByNameAndLeaveTheClickToTheItem) {
  // Parts are changed on the loaded menu, before a pop-up exists, and must show up in it: the
  // caption reads "还原" and the check mark is set when the hook looks them up by name in the
  // pop-up's window.
  CommandHost owner;
  ASSERT_NE(owner.Create(nullptr, 100, 100), nullptr);
  owner.ShowWindow(SW_SHOW);
  SMenuEx menu;
  ASSERT_TRUE(menu.LoadMenu(L"menu_parts"));
  SMenuExItem *item = menu.GetMenuItem(7);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->GetChildrenCount(), 3u);
  SWindow *caption = item->FindChildByName(L"item_caption");
  ASSERT_NE(caption, nullptr);
  EXPECT_EQ(caption->GetWindowText(), L"最大化");
  caption->SetWindowText(L"还原");
  ASSERT_NE(item->FindChildByName(L"item_check"), nullptr);
  item->FindChildByName(L"item_check")->SetCheck(TRUE);
  // Disables the item, not its parts. The hook then checks that the part inside reports itself
  // disabled and takes the grey text colour.
  menu.GetMenuItem(8)->EnableWindow(FALSE);

  CRect rcCaption;
  SStringW shown;
  SHostDialog::SetModalHook([&](SHostDialog *d) {
    d->UpdateWindow();
    SWindow *part = d->FindChildByName(L"item_caption");
    ASSERT_NE(part, nullptr);
    shown = part->GetWindowText();
    // Kept for the position checks after the run, when the pop-up is gone. Its centre is also
    // where the press goes, so the returned 7 shows that the press on the part counted for the
    // item.
    rcCaption = part->GetWindowRect();
    EXPECT_TRUE(d->FindChildByName(L"item_check")->IsChecked());
    // A disabled item's parts are drawn disabled, in the item's colour.
    SWindow *closeText = menu.GetMenuItem(8)->GetWindow(GSW_FIRSTCHILD);
    EXPECT_TRUE(closeText->IsDisabled(FALSE));
    EXPECT_EQ(closeText->GetTextColor(), RGBA(0x80, 0x80, 0x80, 0xFF));
    // A press on the caption is a press on the item.
    const CPoint c = rcCaption.CenterPoint();
    d->PostMessage(WM_MOUSEMOVE, 0, MAKELPARAM(c.x, c.y));
    d->PostMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(c.x, c.y));
    d->PostMessage(WM_LBUTTONUP, 0, MAKELPARAM(c.x, c.y));
  });
  EXPECT_EQ(menu.TrackPopupMenu(TPM_RETURNCMD, 200, 200, owner.GetHwnd()), 7u);
  EXPECT_EQ(shown, L"还原");
  // Laid out by its pos inside the item (26 from the item's left, which is
  // 1 in from the frame).
  EXPECT_EQ(rcCaption.left, 1 + 26);
  EXPECT_EQ(rcCaption.Height(), 24);
}

// The menu belongs to the window the user works in; it ends with -1 when
// that window loses the activation, and a WM_QUIT met while it runs closes
// it and is posted again.
TEST_F(MenuTest, TheOwnerIsBroughtForwardAndLosingItOrAQuitEndsTheRun) {
  CommandHost owner, other;
  ASSERT_NE(owner.Create(nullptr, 100, 100), nullptr);
  ASSERT_NE(other.Create(nullptr, 100, 100), nullptr);
  // Makes the other window the active one, so that the owner is not active already when the menu
  // is opened and the check in the hook means something.
  other.ShowWindow(SW_SHOW);
  SMenuEx menu;
  ASSERT_TRUE(menu.LoadMenu(L"menu_test"));
  HWND activeInHook = nullptr;
  SMenuEx::SetTrackHook([&](SMenuEx *) {
    activeInHook = GetActiveWindow();
    return 1;
  });
  EXPECT_EQ(menu.TrackPopupMenu(TPM_RETURNCMD, 0, 0, owner.GetHwnd()), 1u);
  EXPECT_EQ(activeInHook, owner.GetHwnd());

  // No owner: the active window stands in and must keep the activation.
  SMenuEx::SetTrackHook([&](SMenuEx *) {
    activeInHook = GetActiveWindow();
    // The answer 1 names an enabled item, yet the call gives -1: the activation is looked at again
    // after the hook, and a lost one outweighs the choice.
    SetForegroundWindow(other.GetHwnd());  // the script takes it away
    return 1;
  });
  EXPECT_EQ(menu.TrackPopupMenu(TPM_RETURNCMD, 0, 0, nullptr), static_cast<UINT>(-1));
  EXPECT_EQ(activeInHook, owner.GetHwnd());
  SMenuEx::SetTrackHook([](SMenuEx *) { return -1; });
  EXPECT_EQ(menu.TrackPopupMenu(TPM_RETURNCMD, 0, 0, owner.GetHwnd()), static_cast<UINT>(-1));
  // From here on the real pop-up has to run. A track hook left in place would answer first, and
  // the modal hook below would not be reached.
  SMenuEx::SetTrackHook(nullptr);

  // A window shown while the pop-up runs takes the activation: -1.
  SHostDialog::SetModalHook([&](SHostDialog *d) {
    other.ShowWindow(SW_SHOW);
    d->PostMessage(WM_MOUSEMOVE, 0, MAKELPARAM(2, 2));
  });
  EXPECT_EQ(menu.TrackPopupMenu(TPM_RETURNCMD, 0, 0, owner.GetHwnd()), static_cast<UINT>(-1));

  // WM_QUIT: nothing chosen, and the quit is there for the outer loop.
  SHostDialog::SetModalHook([&](SHostDialog *) { PostQuitMessage(3); });
  EXPECT_EQ(menu.TrackPopupMenu(TPM_RETURNCMD, 0, 0, owner.GetHwnd()), 0u);
  MSG msg{};
  bool quit = false;
  // Drains the queue to its end instead of stopping at the first message, because other messages
  // may lie before the quit. The exit code 3 must have survived being taken out and posted again.
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
    if (msg.message == WM_QUIT) quit = msg.wParam == 3;
  EXPECT_TRUE(quit);
}

}  // namespace

namespace {

class ChooserTest : public EditTest {
 public:
  SComboBox *Combo(const wchar_t *name) { return m_host->FindChildByName2<SComboBox>(name); }
  // A click on item `i` of the combo's open drop-down (items 22 pixels high).
  void ClickListItem(SComboBox *cb, int i) {
    ASSERT_TRUE(cb->IsDropdown());
    SHostWnd *drop = cb->GetDropDownWnd();
    // One pixel of frame, then rows of 22, and 11 to reach the middle of the row: item 2 is hit at
    // y 1 + 44 + 11 = 56. The coordinates belong to the drop-down's own window, so the messages go
    // there and not to the host.
    const LPARAM at = At(20, 1 + i * 22 + 11);
    drop->PostMessage(WM_MOUSEMOVE, 0, at);
    drop->PostMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
    drop->PostMessage(WM_LBUTTONUP, 0, at);
    SMessageLoop::PumpMessages();
  }
  // Aims 5 pixels in from the right edge, where the drop button is, because a click further left
  // on a combo with an edit part lands in the edit.
  void ClickButtonOf(SWindow *w) {
    const CRect rc = w->GetWindowRect();
    drive.ClickAt(CPoint(rc.right - 5, rc.CenterPoint().y));
  }
};

TEST_F(ChooserTest, ComboItemsFromTheLayoutWithDataAndANamedEditPart) {
  SComboBox *cb = Combo(L"cbv_price");
  ASSERT_NE(cb, nullptr);
  EXPECT_EQ(cb->GetCount(), 5);
  EXPECT_EQ(cb->GetCurSel(), 1);
  EXPECT_EQ(cb->GetWindowText(), L"排队价");
  SWindow *edit = drive.Find(L"edt_price");
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit, cb->GetEditCtrl());
  EXPECT_EQ(edit->GetWindowText(), L"排队价");
  // Data and index are separate: item 4 carries the data 5.
  EXPECT_EQ(cb->GetItemData(4), 5);
  EXPECT_EQ(cb->FindString(L"市价"), 2);
  // The search begins after the given index and does not start over from the top, so the match at
  // 2 is not found when 2 is given. A caller that wants the whole list must use the default start.
  EXPECT_EQ(cb->FindString(L"市价", 2), -1);
  EXPECT_EQ(cb->GetLBText(0), L"对手价");
  EXPECT_EQ(Combo(L"cbv_type")->GetEditCtrl(), nullptr);
  EXPECT_TRUE(m_host->events.empty() || EventsOf(L"cbv_price").empty());  // loading raised nothing
}

TEST_F(ChooserTest, ChoosingFromTheDropDownListRaisesSelChangeOnly) {
  SComboBox *cb = Combo(L"cbv_price");
  std::vector<int> selections;
  cb->GetEventSet()->subscribeEvent(EventCBSelChange::EventID, Subscriber(+[](EventCBSelChange *e) {
                                      // The handler cannot capture, so the new index travels in
                                      // the user data. The 100 added keeps a reported index 0
                                      // apart from a handler that was not called; choosing item 2
                                      // gives 102.
                                      static_cast<SWindow *>(e->sender)->SetUserData(
                                          static_cast<ULONG_PTR>(e->nCurSel + 100));
                                      return false;
                                    }));
  ClickButtonOf(cb);
  ASSERT_TRUE(cb->IsDropdown());
  // The list is a window of its own right under the combo, the combo's
  // width, reaching past the bottom of the gallery window.
  const CRect rcDrop = cb->GetDropDownWnd()->GetWindowRect();
  const CRect rcHost = m_host->GetWindowRect();
  // The combo's rectangle counts from the host's corner and the drop-down's from the screen's, so
  // the host's position has to be added before the two can be compared.
  EXPECT_EQ(rcDrop.TopLeft(), CPoint(rcHost.left + cb->GetWindowRect().left, rcHost.top + cb->GetWindowRect().bottom));
  EXPECT_EQ(rcDrop.Width(), cb->GetWindowRect().Width());
  EXPECT_GT(rcDrop.bottom, rcHost.bottom);
  ClickListItem(cb, 2);
  EXPECT_FALSE(cb->IsDropdown());
  EXPECT_EQ(cb->GetCurSel(), 2);
  EXPECT_EQ(cb->GetUserData(), 102u);
  EXPECT_EQ(cb->GetWindowText(), L"市价");
  EXPECT_EQ(drive.Find(L"edt_price")->GetWindowText(), L"市价");
  // Showing the chosen item writes into the edit part, but the owner must hear of it once, as a
  // selection change, and not a second time as typing.
  EXPECT_EQ(ChangeCount(L"edt_price"), 0);  // an item shown is no typed change
  int selChanges = 0;
  for (const std::wstring &id : EventsOf(L"cbv_price")) selChanges += id == L"on_combobox_sel_change";
  EXPECT_EQ(selChanges, 1);

  // Opened and closed by a click elsewhere: nothing chosen.
  ClickButtonOf(cb);
  ASSERT_TRUE(cb->IsDropdown());
  drive.ClickAt(CPoint(450, 20));
  EXPECT_FALSE(cb->IsDropdown());
  EXPECT_FALSE(cb->GetDropDownWnd()->IsWindowVisible());
  EXPECT_EQ(cb->GetCurSel(), 2);
  // A second click on the combo closes it; the list is no taller than
  // dropHeight.
  ClickButtonOf(cb);
  ASSERT_TRUE(cb->IsDropdown());
  // Five rows of 22 and the frame would need 112 pixels, so the limit of 80 is what shapes this
  // window.
  EXPECT_EQ(cb->GetDropDownWnd()->GetWindowRect().Height(), 80);
  ClickButtonOf(cb);
  EXPECT_FALSE(cb->IsDropdown());
  EXPECT_EQ(cb->GetCurSel(), 2);
}

// Windows inside the edit style are built inside the edit part.
TEST_F(ChooserTest, ComboEditStyleChildrenStandInTheEditPart) {
  // New combos are added to the parent of an existing one, so that they are laid out in the
  // gallery's own area and need no layout file.
  SWindow *base = m_host->FindChildByName(L"cbv_price")->GetParent();
  ASSERT_TRUE(base->CreateChildren(
      L"<combobox name=\"cb_spun\" pos=\"10,330,@150,@24\"><editstyle name=\"edt_spun\">"
      L"<window name=\"inner\" pos=\"-16,0,-0,-0\"/></editstyle></combobox>"));
  m_host->UpdateWindow();
  SComboBox *cb = Combo(L"cb_spun");
  ASSERT_NE(cb, nullptr);
  SWindow *inner = drive.Find(L"inner");
  ASSERT_NE(inner, nullptr);
  EXPECT_EQ(inner->GetParent(), cb->GetEditCtrl());
  EXPECT_EQ(inner->GetContainer(), cb->GetContainer());
  // Laid out in the edit part, at its right.
  const CRect rcEdit = cb->GetEditCtrl()->GetWindowRect();
  const CRect rc = inner->GetWindowRect();
  // The position "-16 to -0" counts from the right edge of the parent. If the edit part is that
  // parent, the window is 16 wide and ends inside the edit, as checked below.
  EXPECT_EQ(rc.Width(), 16);
  EXPECT_TRUE(rc.left > rcEdit.CenterPoint().x && rc.right <= rcEdit.right && rc.top >= rcEdit.top &&
              rc.bottom <= rcEdit.bottom);
}

// The edit part's cue text and change notice, given on the combo box.
TEST_F(ChooserTest, ComboCueTextAndNotifyChangeReachTheEditPart) {
  SWindow *base = m_host->FindChildByName(L"cbv_price")->GetParent();
  ASSERT_TRUE(base->CreateChildren(
      L"<combobox name=\"cb_cue\" pos=\"10,330,@150,@24\" cueText=\"输入合约\" notifyChange=\"1\" "
      L"colorBkgnd=\"#FFFFFF\"><editstyle name=\"edt_cue\"/></combobox>"));
  m_host->UpdateWindow();
  SComboBox *cb = Combo(L"cb_cue");
  ASSERT_NE(cb, nullptr);
  // The empty edit part shows the cue.
  const CRect rcEdit = cb->GetEditCtrl()->GetWindowRect();
  // Counted before the edit gets the focus, as the cue shows in an empty edit without it. On the
  // white ground the combo was given, any other pixel in the edit's rectangle is part of the cue.
  int marked = 0;
  for (int x = rcEdit.left; x < rcEdit.right; ++x)
    for (int y = rcEdit.top; y < rcEdit.bottom; ++y) marked += drive.Pixel(x, y) != 0xFFFFFF;
  EXPECT_GT(marked, 20);
  cb->GetEditCtrl()->SetFocus();
  // Empties the record, so the count below covers the two typed letters and nothing from the
  // layout or the focus change.
  drive.TakeEvents();
  Type(L"au");
  EXPECT_EQ(ChangeCount(L"edt_cue"), 2);
}

// A combo's edit part reports each change without being asked; one without
// a name of its own reports under the combo's name. notifyChange="0" turns
// the reports off.
TEST_F(ChooserTest, ComboEditChangesReachTheOwnerUnderTheCombosName) {
  SWindow *base = m_host->FindChildByName(L"cbv_price")->GetParent();
  ASSERT_TRUE(base->CreateChildren(
      L"<combobox name=\"cb_plain\" pos=\"10,330,@150,@24\"/>"
      L"<combobox name=\"cb_quiet\" pos=\"10,360,@150,@24\" notifyChange=\"0\"/>"));
  m_host->UpdateWindow();
  for (const wchar_t *name : {L"cb_plain", L"cb_quiet"}) {
    SCOPED_TRACE(name);
    SWindow *combo = drive.Find(name);
    ASSERT_NE(combo, nullptr);
    // The edit part is the combo's first child. It has no name to look it up by, so it is reached
    // through the window tree.
    SWindow *edit = combo->GetWindow(GSW_FIRSTCHILD);
    ASSERT_NE(edit, nullptr);
    edit->SetFocus();
    drive.TakeEvents();
    Type(L"ag");
    EXPECT_EQ(ChangeCount(name), std::wcscmp(name, L"cb_quiet") == 0 ? 0 : 2);
    EXPECT_EQ(ChangeCount(L""), 0);
  }
}

// colorBorder frames the combo's face, from the layout or set later.
TEST_F(ChooserTest, ComboFramesItsFaceInColorBorder) {
  SWindow *base = m_host->FindChildByName(L"cbv_price")->GetParent();
  ASSERT_TRUE(base->CreateChildren(
      L"<combobox name=\"cb_framed\" pos=\"10,330,@100,@24\" dropDown=\"1\" colorBorder=\"#FF0000\"/>"));
  m_host->UpdateWindow();
  SComboBox *cb = Combo(L"cb_framed");
  ASSERT_NE(cb, nullptr);
  const CRect rc = cb->GetWindowRect();
  EXPECT_EQ(drive.Pixel(rc.left, rc.CenterPoint().y), RGB(0xFF, 0, 0));
  EXPECT_EQ(drive.Pixel(rc.CenterPoint().x, rc.top), RGB(0xFF, 0, 0));
  // No repaint is asked for explicitly; setting the attribute has to mark the combo as dirty
  // itself, or UpdateWindow would leave the old red frame.
  cb->SetAttribute(L"colorBorder", L"#0000FF");
  m_host->UpdateWindow();
  EXPECT_EQ(drive.Pixel(rc.left, rc.CenterPoint().y), RGB(0, 0, 0xFF));
}

// The list style's selection colours mark the current row in the drop-down.
TEST_F(ChooserTest, TheDropDownMarksTheCurrentRowInTheListStylesColours) {
  SWindow *base = m_host->FindChildByName(L"cbv_price")->GetParent();
  ASSERT_TRUE(base->CreateChildren(
      L"<combobox name=\"cb_styled\" pos=\"10,330,@100,@24\" dropDown=\"1\" itemHeight=\"22\" curSel=\"1\">"
      L"<liststyle colorSelText=\"#FFFFFF\" colorItemSelBkgnd=\"#1F65D0\"/>"
      L"<items><item text=\"限价\"/><item text=\"市价市价\"/></items></combobox>"));
  m_host->UpdateWindow();
  SComboBox *cb = Combo(L"cb_styled");
  ASSERT_NE(cb, nullptr);
  ClickButtonOf(cb);
  ASSERT_TRUE(cb->IsDropdown());
  SHostWnd *drop = cb->GetDropDownWnd();
  drop->UpdateWindow();
  // Pixels of each colour in row `row` (1 pixel of frame above the rows).
  auto count = [&](int row, COLORREF colour) {
    // Skips 2 pixels on either side to stay clear of the frame. Of a window 100 wide that leaves
    // 96 columns of 22 pixels, 2112 in a row, so the bound 22 * 40 = 880 asks for a ground that is
    // mostly blue and leaves room for the text.
    int n = 0;
    for (int x = 2; x < drop->GetWindowRect().Width() - 2; ++x)
      for (int y = 1 + row * 22; y < 1 + (row + 1) * 22; ++y)
        n += (drop->GetRenderTarget()->GetPixel(x, y) & 0xFFFFFF) == colour;
    return n;
  };
  EXPECT_GT(count(1, RGB(0x1F, 0x65, 0xD0)), 22 * 40);
  EXPECT_GT(count(1, RGB(0xFF, 0xFF, 0xFF)), 0);  // the text
  EXPECT_EQ(count(0, RGB(0x1F, 0x65, 0xD0)), 0);
  // Closes the drop-down before the test ends, so that its window is not left open when the host
  // is taken down.
  cb->CloseUp();
}

// Near the bottom of the work area the list opens above its combo box.
TEST_F(ChooserTest, TheDropDownOpensAboveNearTheBottomOfTheWorkArea) {
  SComboBox *cb = Combo(L"cbv_price");
  const CRect face = cb->GetWindowRect();
  // Puts the combo's lower edge at 1080 - 10 = 1070 on a work area 1080 high. Ten pixels are too
  // few for the 80 of the list, so it has to open upwards, with its bottom on the combo's top
  // edge.
  m_host->MoveWindow(100, 1080 - face.bottom - 10, m_host->GetWindowRect().Width(), m_host->GetWindowRect().Height());
  ClickButtonOf(cb);
  ASSERT_TRUE(cb->IsDropdown());
  const CRect drop = cb->GetDropDownWnd()->GetWindowRect();
  const CRect host = m_host->GetWindowRect();
  EXPECT_EQ(drop.bottom, host.top + face.top);
  EXPECT_EQ(drop.Height(), 80);  // its dropHeight, whole
  cb->CloseUp();
  // Higher up, it opens below again.
  m_host->MoveWindow(100, 100, host.Width(), host.Height());
  ClickButtonOf(cb);
  ASSERT_TRUE(cb->IsDropdown());
  EXPECT_EQ(cb->GetDropDownWnd()->GetWindowRect().top, 100 + face.bottom);
  cb->CloseUp();
}

TEST_F(ChooserTest, TheDropDownOpensBeyondASmallDialog) {
  SHostDialog dialog(L"LAYOUT:XML_SMALL_DIALOG");
  SComboBox *cb = nullptr;
  CRect rcDialog, rcDrop;
  COLORREF rowPixel = 0;
  SHostDialog::SetModalHook([&](SHostDialog *d) {
    cb = d->FindChildByName2<SComboBox>(L"cb_small");
    ASSERT_NE(cb, nullptr);
    rcDialog = d->GetWindowRect();
    const CRect rc = cb->GetWindowRect();
    d->PostMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(rc.right - 5, rc.CenterPoint().y));
    d->PostMessage(WM_LBUTTONUP, 0, At(rc.right - 5, rc.CenterPoint().y));
    // The click is posted to the dialog from inside its hook, before the dialog's loop runs, so it
    // has to be pumped here for the list to be open on the next line.
    SMessageLoop::PumpMessages();
    ASSERT_TRUE(cb->IsDropdown());
    SHostWnd *drop = cb->GetDropDownWnd();
    rcDrop = drop->GetWindowRect();
    // The whole list is painted in the pop-up: the sixth row's text shows.
    drop->UpdateWindow();
    // Looks for one pixel that is not white in the sixth row, y 111 to 132, and stops at the first
    // column that has one. The row lies outside the dialog's own height, so a list clipped to the
    // dialog would leave it blank.
    for (int x = 4; x < 40 && rowPixel == 0; ++x)
      for (int y = 1 + 5 * 22; y < 1 + 6 * 22; ++y)
        if ((drop->GetRenderTarget()->GetPixel(x, y) & 0xFFFFFF) != 0xFFFFFF) rowPixel = 1;
    ClickListItem(cb, 5);
    EXPECT_EQ(cb->GetCurSel(), 5);
    EXPECT_FALSE(cb->IsDropdown());
    d->EndDialog(IDOK);
  });
  EXPECT_EQ(dialog.DoModal(m_host->GetHwnd()), IDOK);
  // This fixture's TearDown does not clear the modal hook, and the lambda refers to locals of this
  // test, so it must be removed here.
  SHostDialog::SetModalHook(nullptr);
  EXPECT_EQ(rcDialog.Size(), CSize(300, 85));
  EXPECT_EQ(rcDrop.top, rcDialog.top + 74);
  EXPECT_EQ(rcDrop.Height(), 6 * 22 + 2);
  // The combo's lower edge is at 74 of the dialog's 85 pixels. The list of 134 ends at 208, which
  // is 123 below the dialog.
  EXPECT_GT(rcDrop.bottom, rcDialog.bottom + 100);
  EXPECT_EQ(rowPixel, 1u);
  ASSERT_NE(cb, nullptr);
}

TEST_F(ChooserTest, SetCurSelActsAsAChoiceAndTypingClearsIt) {
  SComboBox *cb = Combo(L"cbv_price");
  // selEvents is a running total. Choosing the current item again, or an index past the end, adds
  // nothing and keeps the selection; -1 clears it and counts as a change. So the total goes 1, 1,
  // 1, 2, 3.
  struct Step {
    int sel;
    BOOL ok;
    int curSel;
    int selEvents;  // on_combobox_sel_change so far
  } steps[] = {{0, TRUE, 0, 1}, {0, TRUE, 0, 1}, {9, FALSE, 0, 1}, {-1, TRUE, -1, 2}, {4, TRUE, 4, 3}};
  for (const Step &s : steps) {
    EXPECT_EQ(cb->SetCurSel(s.sel), s.ok) << s.sel;
    EXPECT_EQ(cb->GetCurSel(), s.curSel) << s.sel;
    int n = 0;
    for (const std::wstring &id : EventsOf(L"cbv_price")) n += id == L"on_combobox_sel_change";
    EXPECT_EQ(n, s.selEvents) << s.sel;
  }
  EXPECT_EQ(cb->GetWindowText(), L"超价");
  // A price typed into the edit part: on_richedit_notify from the edit part, no item.
  drive.Click(L"edt_price");
  Type(L"1");
  // Typing drops the selection, because the text no longer stands for an item, while text set by
  // code further down leaves it in place. Callers that read the index after SetWindowText still
  // get the old item.
  EXPECT_EQ(cb->GetCurSel(), -1);
  EXPECT_EQ(cb->GetWindowText(), L"超价1");
  EXPECT_EQ(ChangeCount(L"edt_price"), 1);
  // Text set by code keeps the current item.
  cb->SetCurSel(2);
  cb->SetWindowText(L"3850");
  EXPECT_EQ(cb->GetCurSel(), 2);
  EXPECT_EQ(drive.Find(L"edt_price")->GetWindowText(), L"3850");
  // Selecting by data, as the order windows do.
  SComboBox *type = Combo(L"cbv_type");
  // The data value, not the position, identifies an item to its owner, so the list is searched for
  // 9 and the index found is then selected.
  for (int i = 0; i < type->GetCount(); ++i)
    if (type->GetItemData(i) == 9) type->SetCurSel(i);
  EXPECT_EQ(type->GetCurSel(), 1);
  EXPECT_EQ(type->GetWindowText(), L"市价");
}

TEST_F(ChooserTest, SpinStepsItsBuddyWithinItsRange) {
  SWindow *spin = drive.Find(L"spin_qty");
  SWindow *buddy = drive.Find(L"edt_qty");
  const CRect rc = spin->GetWindowRect();
  const CPoint up(rc.CenterPoint().x, rc.top + 3), down(rc.CenterPoint().x, rc.bottom - 3);
  // Traced from the layout's 5 with a step of 2 and a range of 1 to 10: up to 7, down to 5, 3 and
  // 1, then held at 1. "9" typed and stepped up would be 11 and is held at 10. An emptied buddy
  // gives no number, so the step starts from the last value: 10 - 2 = 8.
  struct Case {
    const wchar_t *typed;  // buddy text before the click (null: leave)
    bool up;
    const wchar_t *text;
  } cases[] = {{nullptr, true, L"7"},  {nullptr, false, L"5"}, {nullptr, false, L"3"}, {nullptr, false, L"1"},
               {nullptr, false, L"1"}, {L"9", true, L"10"},    {L"", false, L"8"}};
  for (const Case &c : cases) {
    if (c.typed) buddy->SetWindowText(c.typed);
    drive.ClickAt(c.up ? up : down);
    EXPECT_EQ(buddy->GetWindowText(), c.text);
  }
  EXPECT_EQ(sobj_cast<SSpinButtonCtrl>(spin)->GetValue(), 8);
}

// Held down, an arrow repeats after a pause and speeds up; the owner may
// write the text each value shows as.
TEST_F(ChooserTest, AHeldSpinRepeatsFasterAndItsTextComesFromTheEvent) {
  // Time moves only when the test advances this clock, so the repeat delays can be checked to the
  // frame whatever the speed of the machine.
  FakeTimerClock clock;
  auto *spin = drive.Find<SSpinButtonCtrl>(L"spin_qty");
  SWindow *buddy = drive.Find(L"edt_qty");
  spin->SetRange(0, 1000);
  spin->SetAttribute(L"step", L"1");
  buddy->SetWindowText(L"0");
  // Static because the handler is a plain function pointer and can reach no locals. It keeps its
  // content between runs in one process, hence the clear on the next line.
  static std::vector<int> shown;
  shown.clear();
  ASSERT_TRUE(spin->GetEventSet()->subscribeEvent(EventSpinValue2String::EventID,
                                                  Subscriber(+[](EventSpinValue2String *e) {
                                                    shown.push_back(e->nValue);
                                                    // Text written here is what the buddy shows in place
                                                    // of the bare number, so the press that takes the
                                                    // value from 0 to 1 must display "1 lots".
                                                    e->strValue.Format(L"%d lots", e->nValue);
                                                    return true;
                                                  })));
  const CRect rc = spin->GetWindowRect();
  const CPoint up(rc.CenterPoint().x, rc.top + 3);
  drive.MoveTo(up.x, up.y);
  drive.Post(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(up.x, up.y));
  EXPECT_EQ(buddy->GetWindowText(), L"1 lots");
  // Frame by frame (10 ms each), noting the frames a step came on.
  std::vector<int> stepFrames;
  for (int frame = 1; frame <= 200; ++frame) {
    // Comparing the sizes before and after a frame finds the frames with a step. The step made by
    // the press itself came before the loop and is not among them.
    const size_t before = shown.size();
    clock.Advance(10);
    SMessageLoop::PumpMessages();
    if (shown.size() > before) stepFrames.push_back(frame);
  }
  ASSERT_GE(stepFrames.size(), 8u);
  // Frame 40 at 10 ms each is 400 ms after the press. The first gap of 8 frames is 80 ms and the
  // last one 20 ms.
  EXPECT_EQ(stepFrames[0], 40);  // the pause after the press
  std::vector<int> gaps;
  for (size_t i = 1; i < stepFrames.size(); ++i) gaps.push_back(stepFrames[i] - stepFrames[i - 1]);
  EXPECT_EQ(gaps.front(), 8);
  EXPECT_EQ(gaps.back(), 2);  // fastest by now
  // Sorted when read backwards means that no gap is longer than the one before it: 8, 8, 6, 2
  // would pass, 8, 6, 8 would not.
  EXPECT_TRUE(std::is_sorted(gaps.rbegin(), gaps.rend()));  // never slower
  // Off the pressed arrow the repeat pauses; the release ends it.
  const size_t steps = shown.size();
  // The button stays down while the pointer moves to the other arrow. That must neither go on
  // stepping up nor begin to step down: 20 frames, 200 ms, pass without a new value.
  drive.MoveTo(rc.CenterPoint().x, rc.bottom - 3, MK_LBUTTON);
  for (int frame = 0; frame < 20; ++frame) {
    clock.Advance(10);
    SMessageLoop::PumpMessages();
  }
  EXPECT_EQ(shown.size(), steps);
  drive.Post(WM_LBUTTONUP, 0, MAKELPARAM(up.x, up.y));
  for (int frame = 0; frame < 100; ++frame) {
    clock.Advance(10);
    SMessageLoop::PumpMessages();
  }
  EXPECT_EQ(shown.size(), steps);
  EXPECT_EQ(std::wstring(buddy->GetWindowText().c_str()), std::to_wstring(shown.back()) + L" lots");
  // The value began at 0 and rose by 1 per event, so the last value equals the number of events; a
  // skipped or doubled step would break this.
  EXPECT_EQ(shown.back(), static_cast<int>(steps));  // one up per step, from 0
}

// A skinned spin shows both arrows: the skin's first three states in its
// upper half, the last three in its lower half, each after its own hover
// and press.
TEST_F(ChooserTest, ASkinnedSpinDrawsEachArrowFromItsHalfOfTheStates) {
  SWindow *spin = drive.Find(L"spin_qty");
  ASSERT_EQ(spin->SetAttribute(L"skin", L"spin_st"), S_OK);
  const CRect rc = spin->GetWindowRect();
  const CPoint up(rc.CenterPoint().x, rc.top + 3), down(rc.CenterPoint().x, rc.bottom - 3);
  // spin_st cuts states.png into six: green, green, yellow, yellow, magenta, magenta.
  const COLORREF green = RGB(0, 255, 0), yellow = RGB(255, 255, 0), magenta = RGB(255, 0, 255);
  // States 0 to 2 belong to the upper arrow and 3 to 5 to the lower one, each as normal, hover,
  // pressed. At rest that is state 0, green, and state 3, yellow. Hovering over the lower arrow
  // picks state 4, magenta; pressing the upper one picks state 2, yellow, while the lower stays at
  // 3.
  struct Case {
    const char *what;
    std::function<void()> act;
    COLORREF upper, lower;
  } cases[] = {
      {"away", [&] { drive.MoveTo(rc.left - 40, rc.top - 40); }, green, yellow},
      {"over the down arrow", [&] { drive.MoveTo(down.x, down.y); }, green, magenta},
      {"pressing the up arrow", [&] {
         drive.MoveTo(up.x, up.y);
         drive.Post(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(up.x, up.y));
       }, yellow, yellow},
      {"released, moved away", [&] {
         drive.Post(WM_LBUTTONUP, 0, MAKELPARAM(up.x, up.y));
         drive.MoveTo(rc.left - 40, rc.top - 40);
       }, green, yellow},
  };
  for (const Case &c : cases) {
    // The rows build on one another: the third leaves the button pressed and the fourth releases
    // it, so their order matters.
    c.act();
    m_host->UpdateWindow();
    EXPECT_EQ(drive.Pixel(up.x, up.y), c.upper) << c.what;
    EXPECT_EQ(drive.Pixel(down.x, down.y), c.lower) << c.what;
  }
}

// The spin's timeline side, which it keeps protected.
struct SpinTimeline : SSpinButtonCtrl {
  // The conversion to the protected base is allowed only inside a class derived from the spin,
  // which is the whole reason for this struct; no object of it is made.
  static ITimelineHandler *Of(SSpinButtonCtrl *spin) { return spin; }
};

// A spin destroyed while it repeats leaves the host's timeline with it.
TEST_F(ChooserTest, ASpinDestroyedWhileHeldLeavesTheTimeline) {
  FakeTimerClock clock;
  SWindow *spin = drive.Find(L"spin_qty");
  const CRect rc = spin->GetWindowRect();
  drive.MoveTo(rc.CenterPoint().x, rc.top + 3);
  drive.Post(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(rc.CenterPoint().x, rc.top + 3));
  ITimelineHandler *handler = SpinTimeline::Of(sobj_cast<SSpinButtonCtrl>(spin));
  // Unregistering succeeds only for a handler that is registered, so it serves as a question. The
  // handler is put back at once, because the test is about the spin removing itself when it is
  // destroyed.
  EXPECT_TRUE(m_host->UnregisterTimelineHandler(handler));  // it repeats
  EXPECT_TRUE(m_host->RegisterTimelineHandler(handler));
  spin->GetParent()->DestroyChild(spin);
  // The frames that follow tick no handler that is gone (the sanitizer
  // builds report one that stayed).
  for (int frame = 0; frame < 50; ++frame) {
    clock.Advance(10);
    SMessageLoop::PumpMessages();
  }
}

TEST_F(ChooserTest, DatePickerShowsTheDayAndStepsTheClickedField) {
  auto *day = m_host->FindChildByName2<SDateTimePicker>(L"dtp_day");
  auto *time = m_host->FindChildByName2<SDateTimePicker>(L"dtp_time");
  ASSERT_TRUE(day->SetTime(2024, 2, 29));
  EXPECT_EQ(day->GetWindowText(), L"2024-02-29");
  // 2023 has no 29 February. The call fails and the picker keeps the date it had, so a caller may
  // try a date without saving the old one.
  EXPECT_FALSE(day->SetTime(2023, 2, 29));
  EXPECT_EQ(day->GetWindowText(), L"2024-02-29");
  ASSERT_TRUE(time->SetTime(2024, 12, 31, 23, 59, 58));
  EXPECT_EQ(time->GetWindowText(), L"2024-12-31 23:59:58");

  const CRect rc = day->GetWindowRect();
  drive.ClickAt(CPoint(rc.left + 8, rc.CenterPoint().y));  // the year
  EXPECT_EQ(day->GetSelectedField(), SDateTimePicker::kYear);
  drive.Key(VK_UP);
  // Stepping the year keeps the month and brings the day down to the last one that exists there,
  // 28.
  EXPECT_EQ(day->GetWindowText(), L"2025-02-28");  // no 29th in 2025
  drive.Key(VK_RIGHT);
  Type(L"11");
  EXPECT_EQ(day->GetWindowText(), L"2025-11-28");
  // Two digits complete the month, so the selection has moved on to the day without a key; the
  // Down that follows therefore turns 28 into 27.
  EXPECT_EQ(day->GetSelectedField(), SDateTimePicker::kDay);
  drive.Key(VK_DOWN);
  SYSTEMTIME st{};
  day->GetTime(st);
  EXPECT_EQ(st.wYear, 2025);
  EXPECT_EQ(st.wMonth, 11);
  EXPECT_EQ(st.wDay, 27);
  Type(L"99");  // no such day: ignored
  EXPECT_EQ(day->GetWindowText(), L"2025-11-27");
  int commands = 0;
  for (const std::wstring &id : EventsOf(L"dtp_day")) commands += id == L"on_command";
  EXPECT_GE(commands, 3);
}

}  // namespace

namespace {

// The calendar opens in the picker's drop-down; clicks go to that window.
class CalendarTest : public ChooserTest {
 public:
  SDateTimePicker *Picker() { return m_host->FindChildByName2<SDateTimePicker>(L"dtp_day"); }
  // Must run before ClickCell, which uses the cell sizes found here. The drop-down's first child
  // is the calendar, and its area is divided into 7 columns and 8 rows: title, weekdays and six
  // weeks.
  void Open(SDateTimePicker *p) {
    drive.ClickAt(p->GetDropBtnRect().CenterPoint());
    ASSERT_TRUE(p->IsDropdown());
    cal = p->GetDropDownWnd()->GetWindow(GSW_FIRSTCHILD);
    ASSERT_TRUE(cal != nullptr && cal->IsClass(L"datecalendar"));
    rc = cal->GetClientRect();
    w = rc.Width() / 7;
    h = rc.Height() / 8;
  }
  // A click at column `col` of row `row` (0: the title, 1: the weekdays).
  void ClickCell(SDateTimePicker *p, int col, int row) {
    SHostWnd *drop = p->GetDropDownWnd();
    // Aims at the middle of a cell, in the drop-down window's own coordinates. With cells 30 wide,
    // column 5 is hit 150 + 15 = 165 from the calendar's left edge.
    const LPARAM at = At(rc.left + col * w + w / 2, rc.top + row * h + h / 2);
    drop->PostMessage(WM_MOUSEMOVE, 0, at);
    drop->PostMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
    drop->PostMessage(WM_LBUTTONUP, 0, at);
    SMessageLoop::PumpMessages();
  }
  int Commands() {
    int n = 0;
    for (const std::wstring &id : EventsOf(L"dtp_day")) n += id == L"on_command";
    return n;
  }
  SWindow *cal = nullptr;
  CRect rc;
  int w = 0, h = 0;
};

TEST_F(CalendarTest, PicksADayAndChangesMonthsInADropDownUnderThePicker) {
  SDateTimePicker *day = Picker();
  ASSERT_TRUE(day->SetTime(2024, 5, 17));
  drive.TakeEvents();
  Open(day);
  // A window of its own under the picker, dropWidth wide, reaching past
  // the gallery's bottom if need be; shown without taking the activation.
  const CRect rcDrop = day->GetDropDownWnd()->GetWindowRect();
  const CRect rcHost = m_host->GetWindowRect();
  EXPECT_EQ(rcDrop.TopLeft(), CPoint(rcHost.left + day->GetWindowRect().left, rcHost.top + day->GetWindowRect().bottom));
  EXPECT_EQ(rcDrop.Width(), 210);
  // The host must still be the active window, since the picker goes on taking keys through it
  // while the calendar is open.
  EXPECT_EQ(GetActiveWindow(), m_host->GetHwnd());
  // May 2024 starts on a Wednesday: the 10th is Friday of the first full week.
  ClickCell(day, 5, 3);
  EXPECT_FALSE(day->IsDropdown());
  EXPECT_FALSE(day->GetDropDownWnd()->IsWindowVisible());
  EXPECT_EQ(day->GetWindowText(), L"2024-05-10");
  // One pick gives one command; the events of the first SetTime were taken away before the
  // calendar opened.
  EXPECT_EQ(Commands(), 1);
  // Next month, then its first day (a Saturday).
  Open(day);
  // The ends of the title row turn the pages: column 6 goes a month on, column 0 a month back.
  // Turning a page leaves the calendar open and the picker's date alone.
  ClickCell(day, 6, 0);
  ClickCell(day, 6, 2);
  EXPECT_EQ(day->GetWindowText(), L"2024-06-01");
  // Reopened, it shows the picker's month again.
  Open(day);
  ClickCell(day, 0, 0);
  ClickCell(day, 0, 0);
  day->CloseUp();
  Open(day);
  ClickCell(day, 6, 2);
  // Two pages back from June is April, whose first Saturday is the 6th. Had the calendar kept that
  // page over the close, the click would have given 2024-04-06.
  EXPECT_EQ(day->GetWindowText(), L"2024-06-01");
}

TEST_F(CalendarTest, EscapeOrAPressElsewhereClosesItWithoutAChange) {
  SDateTimePicker *day = Picker();
  ASSERT_TRUE(day->SetTime(2024, 5, 17));
  drive.TakeEvents();
  Open(day);
  // Escape works by both ways: through the host, which holds the focus, and, in the next round,
  // when the drop-down's window gets the key itself.
  drive.Key(VK_ESCAPE);
  EXPECT_FALSE(day->IsDropdown());
  Open(day);
  day->GetDropDownWnd()->PostMessage(WM_KEYDOWN, VK_ESCAPE, 0);
  SMessageLoop::PumpMessages();
  EXPECT_FALSE(day->IsDropdown());
  Open(day);
  drive.ClickAt(CPoint(5, 100));
  EXPECT_FALSE(day->IsDropdown());
  // A press on the drop button of an open calendar only closes it.
  Open(day);
  drive.ClickAt(day->GetDropBtnRect().CenterPoint());
  EXPECT_FALSE(day->IsDropdown());
  EXPECT_EQ(day->GetWindowText(), L"2024-05-17");
  // The three ways of closing and the press on the button all leave the date and the command count
  // untouched, so owners hear nothing from an abandoned calendar.
  EXPECT_EQ(Commands(), 0);
}

// "calstyle" styles the calendar: its frame, its day cells and its text.
TEST_F(CalendarTest, CalStyleGivesTheCalendarItsFrameDaySkinAndTextColour) {
  SWindow *base = Picker()->GetParent();
  ASSERT_TRUE(base->CreateChildren(
      L"<dateTimePicker name=\"dtp_styled\" pos=\"360,300,@100,@24\" dropWidth=\"240\">"
      L"<calstyle margin=\"3\" colorBorder=\"#FF0000\" daySkin=\"day_st\" colorText=\"#FFFF00\"/>"
      L"</dateTimePicker>"));
  m_host->UpdateWindow();
  auto *styled = m_host->FindChildByName2<SDateTimePicker>(L"dtp_styled");
  ASSERT_NE(styled, nullptr);
  EXPECT_EQ(styled->GetWindowRect().Height(), 24);  // the style is no child window
  ASSERT_TRUE(styled->SetTime(2024, 5, 17));
  Open(styled);
  SHostWnd *drop = styled->GetDropDownWnd();
  EXPECT_EQ(drop->GetWindowRect().Width(), 240);
  // The margin of 3 is taken off on each side of the 240 wide window: from 3 to 237. The cell
  // sizes used below come from this smaller area, 234 / 7 = 33 pixels wide.
  EXPECT_EQ(rc, CRect(3, 3, 237, drop->GetWindowRect().Height() - 3));
  drop->UpdateWindow();
  IRenderTarget *rt = drop->GetRenderTarget();
  EXPECT_EQ(Rgb(rt->GetPixel(1, 1)), RGB(0xFF, 0, 0));
  // Friday the 17th is pushed, Saturday the 18th normal; corners of their
  // cells, clear of the numbers.
  EXPECT_EQ(Rgb(rt->GetPixel(rc.left + 5 * w + 1, rc.top + 4 * h + 1)), RGB(0, 0, 0xFF));
  EXPECT_EQ(Rgb(rt->GetPixel(rc.left + 6 * w + 1, rc.top + 4 * h + 1)), RGB(0, 0xFF, 0));
  // The title "2024-05" is written in yellow.
  int yellow = 0;
  for (int y = rc.top; y < rc.top + h; ++y)
    for (int x = rc.left; x < rc.right; ++x) {
      const COLORREF c = Rgb(rt->GetPixel(x, y));
      // The bounds are loose because the edges of letters are blended with the ground; a pixel
      // counts as yellow when red and green are strong and blue is weak.
      yellow += GetRValue(c) > 200 && GetGValue(c) > 200 && GetBValue(c) < 80 ? 1 : 0;
    }
  EXPECT_GT(yellow, 10);
  styled->CloseUp();
}

TEST_F(ChooserTest, GallerySavedAsPngMatchesTheReferencePicture) {
  // Fixed dates keep the picture the same from run to run; the reference was made to match these
  // texts.
  m_host->FindChildByName2<SDateTimePicker>(L"dtp_day")->SetTime(2024, 5, 17);
  m_host->FindChildByName2<SDateTimePicker>(L"dtp_time")->SetTime(2024, 5, 17, 9, 30, 0);
  // The process id in the name keeps test processes that run side by side from writing to the same
  // picture.
  const std::string saved =
      (std::filesystem::temp_directory_path() / ("soui_gallery_" + std::to_string(getpid()) + ".png")).string();
  ASSERT_TRUE(m_host->SaveAsPng(SStringW(std::wstring(saved.begin(), saved.end()).c_str())));
  // SOUI_GALLERY_OUT names a place to keep the picture (to renew the reference).
  if (const char *keep = std::getenv("SOUI_GALLERY_OUT")) std::filesystem::copy_file(saved, keep,
                                                                     std::filesystem::copy_options::overwrite_existing);

  IRenderFactory *factory = m_app->GetRenderFactory();
  // Draws the file into a render target, because the comparison reads pixels from targets and not
  // from bitmaps. The size is returned with it and has to be checked before the block comparison,
  // which assumes 480 by 360 for both.
  auto load = [&](const std::string &file) {
    RefPtr<IBitmap> bmp;
    EXPECT_TRUE(factory->CreateBitmap(bmp.Receive()));
    EXPECT_TRUE(bmp->LoadFromFile(std::wstring(file.begin(), file.end()).c_str())) << file;
    RefPtr<IRenderTarget> rt;
    EXPECT_TRUE(factory->CreateRenderTarget(bmp->Width(), bmp->Height(), rt.Receive()));
    rt->DrawBitmap(CRect(0, 0, bmp->Width(), bmp->Height()), bmp.get(), 0, 0);
    return std::make_pair(bmp->Size(), rt);
  };
  auto [savedSize, savedRt] = load(saved);
  auto [refSize, refRt] = load(SOUI_GALLERY_REF);
  std::filesystem::remove(saved);
  ASSERT_EQ(savedSize.cx, 480);
  ASSERT_EQ(savedSize.cy, 360);
  ASSERT_EQ(refSize.cx, savedSize.cx);
  ASSERT_EQ(refSize.cy, savedSize.cy);
  // 60 by 45 blocks make 2700, and one in 200 may differ, 13 blocks. That lets small differences
  // in text drawing pass, but not a control that is missing or moved.
  const int blocks = (480 / 8) * (360 / 8);
  const int differing = CountDifferingBlocks(savedRt.get(), refRt.get(), 480, 360);
  EXPECT_LE(differing, blocks / 200) << "blocks differing from the reference";
}

}  // namespace

namespace {

class LinesKeysIconsTest : public BasicGalleryTest {
 protected:
  LPCWSTR Layout() const override { return L"LAYOUT:XML_LINES_KEYS_ICONS"; }
  // The mask drops the alpha byte. What remains has blue in the high byte, so in the tests below
  // 0x0000FF is red and 0xFF0000 is blue.
  COLORREF Pixel(int x, int y) { return m_host->GetRenderTarget()->GetPixel(x, y) & 0x00FFFFFF; }
  // Sent and not posted, so the control has dealt with the key when the call returns and the tests
  // need not pump messages.
  void KeyMessage(UINT msg, UINT vk) { m_host->SendMessage(msg, vk, 1); }
};

TEST_F(LinesKeysIconsTest, LinesAreDrawnAcrossOrDownTheMiddleInTheirPen) {
  auto *hori = m_host->FindChildByName2<SLine>(L"hr_hori");
  auto *vert = m_host->FindChildByName2<SLine>(L"hr_vert");
  ASSERT_NE(hori, nullptr);
  ASSERT_NE(vert, nullptr);
  EXPECT_FALSE(hori->IsVertical());
  EXPECT_EQ(hori->GetLineSize(), 2);
  EXPECT_TRUE(vert->IsVertical());
  EXPECT_EQ(vert->GetLineStyle(), PS_DASH);
  // Two pixels thick through the middle (y 14 and 15), red, end to end.
  for (int x : {1, 100, 198}) {
    // Rows 14 and 15 carry the line and row 12 must be clear, so a line drawn too thick or off the
    // middle fails. The three columns cover both ends and the centre.
    EXPECT_EQ(Pixel(x, 14), 0x0000FFu) << x;
    EXPECT_EQ(Pixel(x, 15), 0x0000FFu) << x;
    EXPECT_EQ(Pixel(x, 12), 0xFFFFFFu) << x;
  }
  // Dashed: blue and gaps down x = 255.
  int blue = 0, white = 0;
  for (int y = 0; y < 200; ++y) {
    // Counts both colours down the whole line. Asking for more than 30 of each accepts different
    // dash lengths but rejects a solid line and an empty one.
    blue += Pixel(255, y) == 0xFF0000u;
    white += Pixel(255, y) == 0xFFFFFFu;
  }
  EXPECT_GT(blue, 30);
  EXPECT_GT(white, 30);
  // Moved and hidden by code, as the crosshair does.
  hori->Move(0, 100, 200, 2);
  m_host->UpdateWindow();
  EXPECT_EQ(Pixel(100, 14), 0xFFFFFFu);
  EXPECT_TRUE(Pixel(100, 100) == 0x0000FFu || Pixel(100, 101) == 0x0000FFu);
  hori->SetVisible(FALSE, TRUE);
  m_host->UpdateWindow();
  EXPECT_EQ(Pixel(100, 100), 0xFFFFFFu);
  // An unknown mode is refused instead of falling back to one of the two directions.
  EXPECT_EQ(hori->SetAttribute(L"mode", L"diagonal"), E_FAIL);
}

TEST_F(LinesKeysIconsTest, HotKeysComeFromTheLayoutAndTheKeyboard) {
  auto *buy = m_host->FindChildByName2<SHotKeyCtrl>(L"hk_buy");
  auto *sell = m_host->FindChildByName2<SHotKeyCtrl>(L"hk_sell");
  ASSERT_NE(buy, nullptr);
  WORD vk = 0, mod = 0;
  buy->GetHotKey(vk, mod);
  EXPECT_EQ(vk, 49);
  EXPECT_EQ(mod, 0);
  sell->GetHotKey(vk, mod);
  EXPECT_EQ(vk, 0x33);
  EXPECT_EQ(mod, HOTKEYF_CONTROL);
  EXPECT_EQ(sell->GetWindowText(), L"Ctrl + 3");

  // Modifiers count only while they are held: Ctrl pressed and released before Enter leaves Enter
  // alone. Alt combinations arrive as system key messages and have to be taken as well. Backspace
  // by itself clears the hot key, giving 0, 0 and an empty text.
  struct Case {
    std::vector<std::pair<UINT, UINT>> keys;  // (message, key)
    WORD vk, mod;
    const wchar_t *text;
  } cases[] = {
      {{{WM_KEYDOWN, 0x6E}}, 0x6E, 0, L"Num ."},
      {{{WM_KEYDOWN, VK_CONTROL}, {WM_KEYDOWN, VK_SHIFT}, {WM_KEYDOWN, VK_F5}}, VK_F5, HOTKEYF_CONTROL | HOTKEYF_SHIFT,
       L"Ctrl + Shift + F5"},
      {{{WM_SYSKEYDOWN, VK_MENU}, {WM_SYSKEYDOWN, 'A'}}, 'A', HOTKEYF_ALT, L"Alt + A"},
      {{{WM_KEYDOWN, VK_CONTROL}, {WM_KEYUP, VK_CONTROL}, {WM_KEYDOWN, VK_RETURN}}, VK_RETURN, 0, L"Enter"},
      {{{WM_KEYDOWN, VK_BACK}}, 0, 0, L""},
  };
  for (const Case &c : cases) {
    buy->SetFocus();
    for (auto [msg, key] : c.keys) KeyMessage(msg, key);
    buy->GetHotKey(vk, mod);
    EXPECT_EQ(vk, c.vk) << c.text;
    EXPECT_EQ(mod, c.mod) << c.text;
    EXPECT_EQ(buy->GetWindowText(), c.text);
    // Without this a row that leaves Ctrl and Shift down would add them to the next row's key,
    // since the table sends no release for them.
    buy->KillFocus();  // the modifiers held are forgotten
  }
  buy->SetHotKey(0x31, 0);
  buy->GetHotKey(vk, mod);
  EXPECT_EQ(vk, 0x31);
}

TEST_F(LinesKeysIconsTest, TheSystemIconsAreSharedHandlesTheIconControlShows) {
  // Two names for one icon give one handle. Shared handles are what allows the comparison with
  // GetIcon at the end, and callers have nothing to destroy.
  EXPECT_EQ(LoadIconW(nullptr, IDI_ERROR), LoadIconW(nullptr, IDI_HAND));
  const LPCWSTR ids[] = {IDI_ERROR, IDI_QUESTION, IDI_WARNING, IDI_INFORMATION};
  for (size_t i = 0; i < 4; ++i) {
    ASSERT_NE(LoadIconW(nullptr, ids[i]), nullptr) << i;
    // Compares each icon with the ones before it, which covers every pair once.
    for (size_t j = 0; j < i; ++j) EXPECT_NE(LoadIconW(nullptr, ids[i]), LoadIconW(nullptr, ids[j]));
  }
  EXPECT_EQ(LoadIconW(nullptr, MAKEINTRESOURCEW(1)), nullptr);
  EXPECT_EQ(LoadIconW(reinterpret_cast<HINSTANCE>(1), IDI_ERROR), nullptr);

  auto *icon = m_host->FindChildByName2<SIconWnd>(L"msgicon");
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(Pixel(26, 114), 0xFFFFFFu);  // no icon yet
  // SetIcon hands back the icon it replaces, which is null the first time.
  EXPECT_EQ(icon->SetIcon(LoadIconW(nullptr, IDI_WARNING)), nullptr);
  m_host->UpdateWindow();
  // The warning's disc is drawn inside the 32x32 box.
  const COLORREF c = Pixel(14, 126);
  EXPECT_NE(c, 0xFFFFFFu);
  EXPECT_EQ(icon->GetIcon(), LoadIconW(nullptr, IDI_WARNING));
}

TEST_F(LinesKeysIconsTest, TheIconControlDrawsItsSourcePictureAtItsOwnSize) {
  // ic_logo (60,110, 16x16) shows ICON:ICON_FRAME, the 12x12 frame picture
  // (blue corners, green middle), stretched to 16x16.
  m_host->UpdateWindow();
  EXPECT_EQ(Pixel(61, 111), 0xFF0000u);   // blue corner (colour words are BGR)
  EXPECT_EQ(Pixel(68, 118), 0x00FF00u);   // green middle
  EXPECT_EQ(Pixel(77, 118), 0xFFFFFFu);   // nothing beyond the window
  // An icon handle takes the picture's place.
  auto *logo = m_host->FindChildByName2<SIconWnd>(L"ic_logo");
  ASSERT_NE(logo, nullptr);
  logo->SetIcon(LoadIconW(nullptr, IDI_ERROR));
  m_host->UpdateWindow();
  // The green middle of the picture has to be gone at the very point where it was found above, so
  // the handle is drawn instead of the source and not beside it.
  EXPECT_NE(Pixel(68, 118), 0x00FF00u);
  // A source that is not an icon resource is refused.
  EXPECT_NE(logo->SetAttribute(L"src", L"ICON_MISSING:16"), S_OK);
}

}  // namespace
