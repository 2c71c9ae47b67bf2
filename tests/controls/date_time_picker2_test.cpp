// The anchor-time picker of the line-attribute dialog, built from the XML
// that dialog writes: where its spins sit, what a press does on each row
// of the client, the spins' looks, and its calendar drop-down.
#include "controls/DateTimePicker2.h"
#include "support/kit_driver.h"
#include "widget_host_fixture.h"

#include "soui/SApplication.h"
#include "soui/SResProvider.h"
#include "soui/SScreen.h"

#include <string>

using namespace SOUI;

namespace {

// "l,t,r,b", for comparisons that print what they saw.
std::string Str(const RECT &rc) {
  return std::to_string(rc.left) + "," + std::to_string(rc.top) + "," + std::to_string(rc.right) + "," +
         std::to_string(rc.bottom);
}

// The dialog's picker for anchor 0 in a parent 32 pixels high, so that its
// client (inside the border class's margin of 2) is 28 high.
const wchar_t kAnchorXml[] =
    L"<window pos='10,10,@300,@32'>"
    L"<dateTimePicker2 name=\"time0\" pos=\"[10,0,@170,-0\" class=\"cls_border_blue\" btnSkin=\"sys_dropbtn\" "
    L"dropWidth=\"240\" data=\"0\">"
    L"<calstyle ncSkin=\"_skin.sys.border\" daySkin=\"_skin.sys.btn.normal\" margin=\"1\"/>"
    L"</dateTimePicker2>"
    L"</window>";

class DateTimePicker2Test : public WidgetHostFixture {
 protected:
  void SetUp() override {
    WidgetHostFixture::SetUp();
    LoadSystemResources();
    Build(kAnchorXml);
    picker = Find<SDateTimePicker2>(L"time0");
    ASSERT_NE(picker, nullptr);
    ASSERT_TRUE(picker->SetTime(2024, 5, 17));
    client = picker->GetClientRect();
    picker->GetSpinRects(&up, &down);
    drive = KitDriver(m_host.get());
  }
  // A press and release at row `row` of the client, over the spins.
  void PressRow(int row) {
    drive.ClickAt(up.CenterPoint().x, client.top + row);
  }
  // What `state` of the spin skin looks like at the middle of `rc`.
  COLORREF SkinPixel(const CRect &rc, int state) {
    RefPtr<IRenderTarget> rt;
    EXPECT_TRUE(m_app->GetRenderFactory()->CreateRenderTarget(400, 320, rt.Receive()));
    const RECT all{0, 0, 400, 320};
    rt->FillSolidRect(&all, RGBA(0xFF, 0xFF, 0xFF, 0xFF));
    m_app->GetUiDef().GetSkin(L"_skin.sys.btn.spin")->DrawByState(rt.get(), &rc, state);
    return Rgb(rt->GetPixel(rc.CenterPoint().x, rc.CenterPoint().y));
  }
  COLORREF UpLook() { return Pixel(up.CenterPoint().x, up.CenterPoint().y); }
  COLORREF DownLook() { return Pixel(down.CenterPoint().x, down.CenterPoint().y); }

  SDateTimePicker2 *picker = nullptr;
  KitDriver drive{nullptr};
  CRect client, up, down;
};

TEST_F(DateTimePicker2Test, SpinsSitLeftOfTheDropButtonCentredOnTheClient) {
  ASSERT_EQ(client.Height(), 28);
  const CRect btn = picker->GetDropBtnRect();
  // Parts of the default spin skin are 16 by 10; the gap is 5.
  EXPECT_EQ(Str(up), Str(CRect(btn.left - 1 - 16, client.top + 1, btn.left - 1, client.top + 11)));  // rows 1-10
  EXPECT_EQ(Str(down), Str(CRect(btn.left - 1 - 16, client.top + 16, btn.left - 1, client.top + 26)));  // 16-25

  // "spinInter" reads hexadecimal: a gap of 7 moves both.
  EXPECT_EQ(picker->SetAttribute(L"SPININTER", L"0x7"), S_OK);
  CRect up7, down7;
  picker->GetSpinRects(&up7, &down7);
  EXPECT_EQ(up7.top, client.top + 0);
  EXPECT_EQ(down7.top, client.top + 17);
  EXPECT_EQ(picker->SetAttribute(L"spinInter", L"seven"), E_FAIL);
}

TEST_F(DateTimePicker2Test, PressesStepTheSelectedFieldByRow) {
  // Select the year: a press on its digits.
  drive.ClickAt(client.left + 8, client.CenterPoint().y);
  ASSERT_EQ(picker->GetSelectedField(), SDateTimePicker::kYear);
  const struct {
    int row;
    const wchar_t *text;
  } cases[] = {{0, L"2025-05-17"},  {11, L"2026-05-17"}, {12, L"2027-05-17"}, {14, L"2026-05-17"},
               {15, L"2025-05-17"}, {27, L"2024-05-17"}, {5, L"2025-05-17"},  {20, L"2024-05-17"}};
  for (const auto &c : cases) {
    PressRow(c.row);
    EXPECT_EQ(picker->GetWindowText(), SStringW(c.text)) << "row " << c.row;
    EXPECT_EQ(picker->GetSelectedField(), SDateTimePicker::kYear) << "row " << c.row;
  }
  // The middle row of the gap is the kit picker's: the field under the
  // press is selected and nothing steps.
  PressRow(13);
  EXPECT_EQ(picker->GetWindowText(), SStringW(L"2024-05-17"));
  EXPECT_NE(picker->GetSelectedField(), SDateTimePicker::kYear);
  const int field = picker->GetSelectedField();
  PressRow(1);
  EXPECT_EQ(picker->GetSelectedField(), field);
  EXPECT_NE(picker->GetWindowText(), SStringW(L"2024-05-17"));
  // Beside the spins a press is the kit picker's too.
  drive.ClickAt(up.left - 1, up.CenterPoint().y);
  EXPECT_FALSE(picker->IsDropdown());
}

TEST_F(DateTimePicker2Test, APressedSpinLooksPressedUntilThePointerMovesOnASpinOrLeaves) {
  const COLORREF normalUp = SkinPixel(up, 0), hoverUp = SkinPixel(up, 1), pressedUp = SkinPixel(up, 2);
  const COLORREF normalDown = SkinPixel(down, 3), hoverDown = SkinPixel(down, 4);
  ASSERT_NE(normalUp, pressedUp);
  ASSERT_NE(normalUp, hoverUp);
  ASSERT_NE(normalDown, hoverDown);
  EXPECT_EQ(UpLook(), normalUp);
  EXPECT_EQ(DownLook(), normalDown);

  PressRow(5);
  EXPECT_EQ(UpLook(), pressedUp);
  drive.MoveTo(client.left + 20, client.CenterPoint().y);  // over the text: no change
  EXPECT_EQ(UpLook(), pressedUp);
  drive.MoveTo(down.CenterPoint().x, down.CenterPoint().y);
  EXPECT_EQ(UpLook(), normalUp);
  EXPECT_EQ(DownLook(), hoverDown);
  drive.MoveTo(up.CenterPoint().x, up.CenterPoint().y);
  EXPECT_EQ(UpLook(), hoverUp);
  EXPECT_EQ(DownLook(), normalDown);
  drive.MoveTo(390, 300);  // out of the picker
  EXPECT_EQ(UpLook(), normalUp);
  EXPECT_EQ(DownLook(), normalDown);
}

TEST_F(DateTimePicker2Test, TheDropButtonOpensTheCalendarWithoutActivatingIt) {
  drive.ClickAt(client.left + 8, client.CenterPoint().y);
  ASSERT_EQ(picker->GetSelectedField(), SDateTimePicker::kYear);
  drive.ClickAt(picker->GetDropBtnRect().CenterPoint());
  ASSERT_TRUE(picker->IsDropdown());
  SHostWnd *drop = picker->GetDropDownWnd();
  EXPECT_EQ(drop->GetWindowRect().Width(), 240);  // at scale 100
  EXPECT_EQ(drop->GetWindowRect().top, m_host->GetWindowRect().top + picker->GetWindowRect().bottom);
  EXPECT_EQ(GetActiveWindow(), m_host->GetHwnd());
  EXPECT_EQ(picker->GetSelectedField(), SDateTimePicker::kNone);
  // A second press on the button only closes it.
  drive.ClickAt(picker->GetDropBtnRect().CenterPoint());
  EXPECT_FALSE(picker->IsDropdown());
  EXPECT_EQ(picker->GetWindowText(), SStringW(L"2024-05-17"));
}

}  // namespace
