// The line attribute dialog: one block of anchor controls per anchor, the
// times shown and read back as local time, the prices in the chart's
// format, and colour, width and style from the second page.
#include "Utils/Encoding.h"
#include "Window/LineAttDlg.h"
#include "controls/DateTimePicker2.h"
#include "controls/LineBox.h"
#include "res/look_check.h"
#include "soui/controls/STabCtrl.h"
#include "support/ui_fixture.h"
#include "window/dialog_fixture.h"

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

using SOUI::SHostDialog;
using SOUI::SStringW;
using SOUI::SWindow;

namespace {

// Runs the line attribute dialog with known anchors and attributes, drives its controls and
// compares what it shows with what it hands back. Input goes in through the constructor; a script
// given to RunModal works the controls while the dialog is up, and GetAnchors and GetAttributes
// are read once RunModal has returned. Pickers and price boxes are found by a name with an index
// from 0, while the titles on screen count from 1. Tests that compare times set the process's time
// zone before they build the dialog, since the times shown are local.
CDrawAnchor Anchor(int64_t time, double price) {
  CDrawAnchor anchor;
  anchor.m_point.m_time = time;
  anchor.m_point.m_price = price;
  return anchor;
}

// Size 4 and style 2 differ from the 6 and PS_DASHDOTDOT chosen later, so a choice that did not
// arrive shows up. The colour is already opaque and so can come back unchanged.
CDrawLineAttRecord Attributes() {
  CDrawLineAttRecord attributes;
  attributes.m_id = 7;
  attributes.m_type = 10009;
  attributes.m_selectColor = 0xff901eff;
  attributes.m_color = 0xffc9d1d5;
  attributes.m_size = 4;
  attributes.m_style = 2;
  return attributes;
}

// Local time of the process set to `zone` for one test.
class ScopedTimeZone {
 public:
  explicit ScopedTimeZone(const char *zone) {
    // The pointer getenv returns may be invalidated by the setenv below, so the text is copied
    // into m_old first.
    const char *old = std::getenv("TZ");
    m_had = old != nullptr;
    if (m_had) m_old = old;
    setenv("TZ", zone, 1);
    // setenv changes just the environment; tzset makes the C library read the new zone.
    tzset();
  }
  // Puts the old zone back, also when a failed ASSERT leaves the test early. Without it the later
  // tests in the process would run in this test's zone.
  ~ScopedTimeZone() {
    if (m_had)
      setenv("TZ", m_old.c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }

 private:
  // Tells a TZ that was unset from one that was empty: unset means the system's own zone, so the
  // destructor has to remove the variable and not store "".
  bool m_had = false;
  std::string m_old;
};

// Helpers that work on the dialog as shown. They are static and take the dialog as an argument, so
// scripts can call them without keeping pointers to its controls.
class LineAttDialogTest : public DialogTest {
 protected:
  // The title texts of the blocks in srv_point, in order.
  static std::vector<SStringW> Titles(SHostDialog &shown) {
    std::vector<SStringW> titles;
    SWindow *points = shown.FindChildByName(L"srv_point");
    // Goes through the direct children of srv_point, one per anchor. The title is the first child
    // of its block, so a control put before it in the layout would be read as the title.
    for (SWindow *block = points->GetWindow(SOUI::GSW_FIRSTCHILD); block != nullptr;
         block = block->GetWindow(SOUI::GSW_NEXTSIBLING))
      titles.push_back(block->GetWindow(SOUI::GSW_FIRSTCHILD)->GetWindowText());
    return titles;
  }
  // A missing picker is recorded as a failure and gives a zeroed time. EXPECT is used because
  // ASSERT cannot return from a function that has a result.
  static SYSTEMTIME Shown(SHostDialog &shown, int index) {
    SYSTEMTIME st{};
    auto *picker = shown.FindChildByName2<SDateTimePicker2>((L"time" + std::to_wstring(index)).c_str());
    EXPECT_NE(picker, nullptr);
    if (picker != nullptr) picker->GetTime(st);
    return st;
  }
  static SWindow *PriceEdit(SHostDialog &shown, int index) {
    return shown.FindChildByName((L"price" + std::to_wstring(index)).c_str());
  }
  // Opens the list with its drop button and clicks the row counted from 0. A failed ASSERT leaves
  // just this helper; the calling script goes on.
  static void ChooseLine(SHostDialog &shown, const wchar_t *name, int row) {
    auto *box = shown.FindChildByName2<SLineBox>(name);
    ASSERT_NE(box, nullptr);
    KitDriver(&shown).ClickAt(box->GetDropBtnRect().CenterPoint());
    ASSERT_TRUE(box->IsDropdown());
    // Rows are 25 pixels high and 12 aims at the middle: row 2 is clicked at y = 62, row 4 at y =
    // 112. The list is a window of its own, so the click goes through a driver for that window.
    KitDriver(box->GetDropDownWnd()).ClickAt(20, row * 25 + 12);
  }
  // Clicks the control of id `id` (1 "确认", 2 "取消").
  static void Press(SHostDialog &shown, int id) {
    SWindow *button = shown.FindChildByID(id);
    ASSERT_NE(button, nullptr);
    KitDriver(&shown).ClickAt(button->GetWindowRect().CenterPoint());
  }
  // Has to run before the colour, width or style controls are clicked, as they are on this second
  // page.
  static void StylePage(KitDriver &drive) { drive.Find<SOUI::STabCtrl>(L"tab_lineatt")->SetCurSel(1); }
};

// The block as written, but 64 pixels high (the picker's spins need the
// room) and the price on white.
TEST_F(LineAttDialogTest, TheBlockOfTheFirstAnchorIsTheLayoutTextAsWritten) {
  // Index 0 gives the title 端点1 but the names time0 and price0. The whole text is compared, so a
  // changed attribute, space or size in the layout fails here.
  EXPECT_EQ(CLineAttDlg::BuildAnchorBlock(0),
            SStringW(L"<window pos=\"10,[10,-0,@64\">"
                     L"<text pos=\"0,5\" text=\"端点1坐标\"/>"
                     L"<window pos=\"0,[5,-0,-0\">"
                     L"<text pos=\"0,0\" height=\"full\" valign=\"middle\">时间:</text>"
                     L"<dateTimePicker2 name=\"time0\" pos=\"[10,0,@170,-0\" class=\"cls_border_blue\" "
                     L"btnSkin=\"sys_dropbtn\" dropWidth=\"240\" data=\"0\">"
                     L"<calstyle ncSkin=\"_skin.sys.border\" daySkin=\"_skin.sys.btn.normal\" margin=\"1\"/>"
                     L"</dateTimePicker2>"
                     L"<text pos=\"[10,0\" height=\"full\" valign=\"middle\" text=\"价格\"/>"
                     L"<edit name=\"price0\" pos=\"[5,0,@100,-0\" class=\"cls_border_blue\" colorText=\"#25457C\" "
                     L"colorBkgnd=\"#FFFFFF\" data=\"0\"/>"
                     L"</window></window>"));
}

TEST_F(LineAttDialogTest, EachAnchorGetsABlockShowingItsLocalTimeAndPrice) {
  // Shanghai is eight hours ahead of UTC. 1767225600 is midnight UTC on 2026-01-01 and so shows as
  // 08:00:00; the second time is 3661 seconds later, which gives 09:01:01.
  ScopedTimeZone zone("Asia/Shanghai");
  const struct {
    // Three anchors, then one, to show that the number of blocks follows the anchors passed in.
    std::vector<CDrawAnchor> anchors;
    std::vector<SStringW> titles;
  } cases[] = {
      {{Anchor(1767225600, 3456.5), Anchor(1767229261, 3460.25), Anchor(1767311999, 3401)},
       {L"端点1坐标", L"端点2坐标", L"端点3坐标"}},
      {{Anchor(1767225600, 3456.5)}, {L"端点1坐标"}},
  };
  for (const auto &c : cases) {
    CLineAttDlg dialog(Attributes(), c.anchors, L"%.2f");
    RunModal(dialog, [&](KitDriver &, SHostDialog &shown) {
      EXPECT_EQ(shown.GetWindowRect().Size(), SOUI::CSize(400, 350));
      EXPECT_EQ(Titles(shown), c.titles);
      // 2026-01-01 08:00:00, 09:01:01 and 2026-01-02 07:59:59 in Shanghai.
      const SYSTEMTIME first = Shown(shown, 0);
      EXPECT_EQ(first.wYear, 2026);
      EXPECT_EQ(first.wMonth, 1);
      EXPECT_EQ(first.wDay, 1);
      EXPECT_EQ(first.wHour, 8);
      // The format "%.2f" pads 3456.5 to two decimals.
      EXPECT_EQ(PriceEdit(shown, 0)->GetWindowText(), L"3456.50");
      // The second and third blocks exist just in the first case, and the reference picture shows
      // three anchors.
      if (c.anchors.size() == 3) {
        const SYSTEMTIME second = Shown(shown, 1), third = Shown(shown, 2);
        EXPECT_EQ(second.wHour, 9);
        EXPECT_EQ(second.wMinute, 1);
        EXPECT_EQ(second.wSecond, 1);
        EXPECT_EQ(third.wDay, 2);
        EXPECT_EQ(third.wHour, 7);
        EXPECT_EQ(third.wSecond, 59);
        EXPECT_EQ(PriceEdit(shown, 1)->GetWindowText(), L"3460.25");
        EXPECT_EQ(PriceEdit(shown, 2)->GetWindowText(), L"3401.00");
        ExpectLooksLikeReference(shown, "line_attributes");
      }
      // Names count from 0, so time3 would belong to a fourth anchor, which neither case has.
      EXPECT_EQ(shown.FindChildByName(L"time3"), nullptr);
    });
  }
}

// The look check's rules for this dialog, its picture (when kept) named
// after the part checked.
LookRules LineAttRules(const std::string &part) {
  // The last four characters are taken as the extension, so "x.png" becomes "x_style.png" for the
  // part "style". An empty name means no picture; there size() - 4 would wrap round and replace
  // would throw.
  LookRules rules = NorvikLookRules("XML_LINEATTWND");
  if (!rules.picture.empty()) rules.picture.replace(rules.picture.size() - 4, 4, "_" + part + ".png");
  return rules;
}

// As a drawing of three anchors opens it, the dialog reads whole: the look
// check finds nothing on either page, every anchor's picker and price box
// lie inside the anchors' view, each picker's two spins lie apart inside
// it, and the line-type list dropped down paints its own ground over the
// buttons it covers.
TEST_F(LineAttDialogTest, ThreeAnchorsReadWholeInsideTheDialog) {
  ScopedTimeZone zone("Asia/Shanghai");
  CLineAttDlg dialog(Attributes(), {Anchor(1767225600, 3456.5), Anchor(1767229261, 3460.25), Anchor(1767311999, 3401)},
                     L"%.2f");
  RunModal(dialog, [&](KitDriver &drive, SHostDialog &shown) {
    // The findings come back as a list of strings. Comparing it with an empty list makes a failure
    // print what was found.
    EXPECT_EQ(CheckLook(shown, LineAttRules("anchors")), std::vector<std::string>{});
    const SOUI::CRect view = shown.FindChildByName(L"srv_point")->GetClientRect();
    for (int i = 0; i < 3; ++i) {
      SCOPED_TRACE(i);
      auto *picker = shown.FindChildByName2<SDateTimePicker2>((L"time" + std::to_wstring(i)).c_str());
      ASSERT_NE(picker, nullptr);
      // The part shared with the view equals the control's own rectangle only when the control
      // lies wholly inside, so a block cut off at the bottom fails.
      for (SWindow *w : {static_cast<SWindow *>(picker), PriceEdit(shown, i)})
        EXPECT_EQ(w->GetWindowRect() & view, w->GetWindowRect()) << ::testing::PrintToString(view);
      SOUI::CRect up, down;
      picker->GetSpinRects(&up, &down);
      // Equal values pass: a rectangle's bottom edge is exclusive, so spins that touch do not
      // overlap.
      EXPECT_LE(up.bottom, down.top);
      const SOUI::CRect client = picker->GetClientRect();
      EXPECT_GE(up.top, client.top);
      EXPECT_LE(down.bottom, client.bottom);
    }
    StylePage(drive);
    EXPECT_EQ(CheckLook(shown, LineAttRules("style")), std::vector<std::string>{});
    auto *style = shown.FindChildByName2<SLineBox>(L"ld_style");
    drive.ClickAt(style->GetDropBtnRect().CenterPoint());
    ASSERT_TRUE(style->IsDropdown());
    SOUI::SHostWnd *list = style->GetDropDownWnd();
    // Paints the list now, so that the pixels read below are its own.
    list->UpdateWindow();
    const SOUI::CRect rc = list->GetClientRect();
    EXPECT_EQ(CheckLook(*list, LineAttRules("style_list")), std::vector<std::string>{});
    // Its corners and the space right of its lines show the list's ground.
    const COLORREF ground = Rgb(list->GetRenderTarget()->GetPixel(rc.left + 2, rc.top + 2));
    // The right and bottom edges are exclusive, so minus 3 lies two pixels in from the last one,
    // matching the plus 2 at the opposite corner. Buttons showing through would give a different
    // colour.
    EXPECT_EQ(Rgb(list->GetRenderTarget()->GetPixel(rc.right - 3, rc.bottom - 3)), ground);
  });
}

TEST_F(LineAttDialogTest, ConfirmingKeepsTimesToTheSecondAndPricesAsShown) {
  ScopedTimeZone zone("Asia/Shanghai");
  // The first time ends in a single second, so a picker that dropped seconds would return
  // 1767225600. The price 3456.789 has more decimals than the format shows.
  const std::vector<CDrawAnchor> anchors = {Anchor(1767225601, 3456.789), Anchor(1767229261, 12.5),
                                            Anchor(1767311999, 7)};
  CLineAttDlg dialog(Attributes(), anchors, L"%.2f");
  const INT_PTR result = RunModal(dialog, [&](KitDriver &drive, SHostDialog &shown) {
    // Changes one price to a negative one; the other two go back as the dialog filled them in.
    PriceEdit(shown, 2)->SetWindowText(L"-7.25");
    StylePage(drive);
    // Row 2 stands for size 6 and row 4 below for PS_DASHDOTDOT, as the checks after the run
    // expect.
    ChooseLine(shown, L"ld_size", 2);
    ChooseLine(shown, L"ld_style", 4);
    Press(shown, 1);
  });
  ASSERT_EQ(result, 1);
  const std::vector<CDrawAnchor> &out = dialog.GetAnchors();
  ASSERT_EQ(out.size(), 3u);
  EXPECT_EQ(out[0].m_point.m_time, 1767225601);
  EXPECT_EQ(out[1].m_point.m_time, 1767229261);
  EXPECT_EQ(out[2].m_point.m_time, 1767311999);
  // The price is read back from the text in the box, so 3456.789 was shown as 3456.79 and returns
  // so rounded, even though nobody edited it.
  EXPECT_DOUBLE_EQ(out[0].m_point.m_price, 3456.79);
  EXPECT_DOUBLE_EQ(out[1].m_point.m_price, 12.5);
  EXPECT_DOUBLE_EQ(out[2].m_point.m_price, -7.25);
  EXPECT_EQ(dialog.GetAttributes().m_size, 6);
  EXPECT_EQ(dialog.GetAttributes().m_style, PS_DASHDOTDOT);
  // The colour was not touched and has to come through confirming unchanged, like the id and the
  // selection colour below.
  EXPECT_EQ(dialog.GetAttributes().m_color, 0xffc9d1d5u);
  EXPECT_EQ(dialog.GetAttributes().m_id, 7);
  EXPECT_EQ(dialog.GetAttributes().m_selectColor, 0xff901effu);
}

// A price is typed as prices are written, with its decimals.
TEST_F(LineAttDialogTest, AnAnchorPriceIsTypedWithItsDecimals) {
  CLineAttDlg dialog(Attributes(), {Anchor(1767225600, 3456.5)}, L"%.2f");
  const INT_PTR result = RunModal(dialog, [&](KitDriver &drive, SHostDialog &shown) {
    drive.ClickAt(PriceEdit(shown, 0)->GetWindowRect().CenterPoint());
    // Selects the opening text 3456.50, so the characters typed next replace it and are not added
    // to it.
    drive.Char(1);  // Ctrl+A
    for (wchar_t c : std::wstring(L"3500.5")) drive.Char(c);
    // Checked before confirming, so that a decimal point refused by the box is told apart from a
    // fault in reading the price.
    EXPECT_EQ(PriceEdit(shown, 0)->GetWindowText(), L"3500.5");
    Press(shown, 1);
  });
  ASSERT_EQ(result, 1);
  EXPECT_DOUBLE_EQ(dialog.GetAnchors().at(0).m_point.m_price, 3500.5);
}

// A price that is no number is not taken as 0 (or as nan or inf): the
// message names the anchor, the dialog stays open and no anchor changes.
TEST_F(LineAttDialogTest, APriceThatIsNoNumberIsRefused) {
  std::vector<std::wstring> shown;
  // Runs for the message box that opens on top of the dialog. It notes the text and closes the
  // box, which lets the press of 确认 return.
  m_nestedScript = [&shown](KitDriver &drive, SHostDialog &box) {
    shown.emplace_back(drive.Find(L"txt_msg")->GetWindowText().c_str());
    box.EndDialog(IDOK);
  };
  // The usual C number parsing would accept nan, inf and 1e3, and would read 3500.5.1 as 3500.5 if
  // the rest of the text were ignored. The empty text must not become 0 either.
  for (const wchar_t *typed : {L"abc", L"", L"nan", L"inf", L"3500.5.1", L"1e3"}) {
    SCOPED_TRACE(WideToAnsi(typed));
    shown.clear();
    CLineAttDlg dialog(Attributes(), {Anchor(1767225600, 3456.5), Anchor(1767229200, 3460)}, L"%.2f");
    RunModal(dialog, [&](KitDriver &, SHostDialog &dialogShown) {
      // The first anchor gets a valid new price, yet has to keep 3456.5 below: one bad price stops
      // the whole change, not just its own anchor's.
      PriceEdit(dialogShown, 0)->SetWindowText(L"3400");
      PriceEdit(dialogShown, 1)->SetWindowText(typed);
      Press(dialogShown, 1);
    });
    EXPECT_TRUE(m_stillOpen);
    // Exactly one message, naming the second anchor by its number on screen.
    EXPECT_EQ(shown, std::vector<std::wstring>{L"端点2的价格不正确"});
    EXPECT_DOUBLE_EQ(dialog.GetAnchors().at(0).m_point.m_price, 3456.5);
    EXPECT_DOUBLE_EQ(dialog.GetAnchors().at(1).m_point.m_price, 3460);
  }
}

TEST_F(LineAttDialogTest, TimesRoundTripAcrossADaylightSavingChange) {
  ScopedTimeZone zone("Europe/Berlin");
  // Either side of the spring change of 2026-03-29 (01:00 UTC) and the
  // summer; the autumn's repeated hour cannot be told apart in local time.
  const std::vector<CDrawAnchor> anchors = {Anchor(1774744215, 1), Anchor(1774747845, 2), Anchor(1782907200, 3)};
  CLineAttDlg dialog(Attributes(), anchors, L"%.0f");
  std::vector<SYSTEMTIME> shownTimes;
  const INT_PTR result = RunModal(dialog, [&](KitDriver &, SHostDialog &shown) {
    // Copied out because the pickers belong to the shown dialog; the checks come after it has
    // ended.
    for (int i = 0; i < 3; ++i) shownTimes.push_back(Shown(shown, i));
    Press(shown, 1);
  });
  ASSERT_EQ(result, 1);
  ASSERT_EQ(shownTimes.size(), 3u);
  // The first two times are 3630 seconds apart but show as 01:30:15 and 03:30:45, because the
  // clock skips an hour between them.
  EXPECT_EQ(shownTimes[0].wHour, 1);  // 01:30:15 CET
  EXPECT_EQ(shownTimes[1].wHour, 3);  // 03:30:45 CEST
  // Reading back has to find the offset for each date: one hour for the first time, two for the
  // others. A single fixed offset would move some of them by 3600 seconds.
  for (size_t i = 0; i < anchors.size(); ++i)
    EXPECT_EQ(dialog.GetAnchors()[i].m_point.m_time, anchors[i].m_point.m_time) << i;
}

TEST_F(LineAttDialogTest, TheColourComesFromTheDialogAndIsAlwaysOpaque) {
  CDrawLineAttRecord attributes = Attributes();
  attributes.m_color = 0x8000ff00;  // half transparent green
  const struct {
    const wchar_t *answer;  // the colour dialog's button pressed last
    // The lowest byte is red: 0xff0000ff is opaque red and 0xff00ff00 opaque green. The RGB call
    // at the end takes the bytes in that order.
    uint32_t colour;
  } cases[] = {{L"cc_cancel", 0xff00ff00}, {L"cc_ok", 0xff0000ff}};
  for (const auto &c : cases) {
    CLineAttDlg dialog(attributes, {Anchor(1767225600, 1)}, L"%.2f");
    COLORREF swatch = 0;
    // Red is picked in both cases, so after cc_cancel the picked colour has to be dropped.
    m_nestedScript = [&](KitDriver &pick, SHostDialog &) {
      pick.Click(L"cc_basic9");  // pure red
      pick.Click(c.answer);
    };
    const INT_PTR result = RunModal(dialog, [&](KitDriver &drive, SHostDialog &shown) {
      StylePage(drive);
      drive.Click(L"wd_color");
      // By now the colour dialog has ended. The swatch is painted again before its pixel is read,
      // and this has to happen while the dialog is still up.
      shown.UpdateWindow();
      const SOUI::CPoint pt = drive.CenterOf(L"wd_color");
      swatch = Rgb(shown.GetRenderTarget()->GetPixel(pt.x, pt.y));
      Press(shown, 1);
    });
    ASSERT_EQ(result, 1);
    // After a cancelled choice the green stays but its alpha goes from 0x80 to 0xff, so confirming
    // makes the colour opaque even when none was chosen.
    EXPECT_EQ(dialog.GetAttributes().m_color, c.colour);
    EXPECT_EQ(swatch, RGB(c.colour & 0xFF, (c.colour >> 8) & 0xFF, (c.colour >> 16) & 0xFF));
  }
}

TEST_F(LineAttDialogTest, CancelAndCloseEndWithTwoAndChangeNothing) {
  ScopedTimeZone zone("Asia/Shanghai");
  const std::vector<CDrawAnchor> anchors = {Anchor(1767225600, 3456.5), Anchor(1767229261, 3460.25)};
  for (const wchar_t *button : {L"", L"btn_close"}) {  // "" for "取消"
    CLineAttDlg dialog(Attributes(), anchors, L"%.2f");
    const INT_PTR result = RunModal(dialog, [&](KitDriver &drive, SHostDialog &shown) {
      // A price and a width are changed first, so that there is something for cancelling to throw
      // away.
      PriceEdit(shown, 0)->SetWindowText(L"1");
      StylePage(drive);
      ChooseLine(shown, L"ld_size", 2);
      if (*button == 0)
        Press(shown, 2);
      else
        drive.Click(button);
    });
    EXPECT_EQ(result, 2);
    // Shows that the button itself ended the dialog.
    EXPECT_FALSE(m_stillOpen);
    EXPECT_EQ(dialog.GetAttributes().m_size, 4);
    EXPECT_DOUBLE_EQ(dialog.GetAnchors()[0].m_point.m_price, 3456.5);
  }
}

}  // namespace
