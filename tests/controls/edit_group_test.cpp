// The edit that leaves Enter and its context menu to its owner, and the
// group box painted as a plain window, beside the kit's own for contrast.
#include "controls/Edit2.h"
#include "controls/Group2.h"
#include "soui/controls/SMenuEx.h"
#include "support/kit_driver.h"
#include "widget_host_fixture.h"

#include <vector>

using namespace SOUI;

namespace {

class EditGroupTest : public WidgetHostFixture {
 protected:
  void SetUp() override {
    WidgetHostFixture::SetUp();
    Build(L"<edit2 name='edt_own' pos='10,10,@120,@24' text='abc'/>"
          L"<edit name='edt_kit' pos='10,40,@120,@24' text='abc'/>"
          L"<group2 name='grp_plain' pos='10,80,@150,@60' colorBkgnd='#FF0000' colorText='#0000FF' "
          L"        font='size:20' text='分组'/>"
          L"<group name='grp_kit' pos='200,80,@150,@60' colorBkgnd='#FF0000' text='分组'/>");
    edit = Find<SEdit2>(L"edt_own");
    ASSERT_NE(edit, nullptr);
    drive = KitDriver(m_host.get());
  }
  // Whether the window handled a key-down of `vk`.
  static BOOL KeyHandled(SWindow *w, UINT vk) {
    BOOL handled = FALSE;
    w->SSendMessage(WM_KEYDOWN, vk, 0, &handled);
    return handled;
  }

  SEdit2 *edit = nullptr;
  KitDriver drive{nullptr};
};

TEST_F(EditGroupTest, EnterIsDroppedAndOtherKeysReachTheEdit) {
  drive.Click(L"edt_own");
  ASSERT_TRUE(edit->IsFocused());
  edit->SetSel(-1L, -1L);
  // Dropped: taken, and the text and caret stay as they were.
  EXPECT_TRUE(KeyHandled(edit, VK_RETURN));
  EXPECT_EQ(edit->GetWindowText(), SStringW(L"abc"));
  EXPECT_EQ(edit->GetCaretPos(), 3);
  // The kit's single-line edit leaves Enter to its host.
  EXPECT_FALSE(KeyHandled(Find<SWindow>(L"edt_kit"), VK_RETURN));
  drive.Key(VK_LEFT);
  EXPECT_EQ(edit->GetCaretPos(), 2);
  drive.Key(VK_BACK);
  EXPECT_EQ(edit->GetWindowText(), SStringW(L"ac"));
}

TEST_F(EditGroupTest, ARightPressRaisesTheContextMenuEventOnceAndTakesTheFocus) {
  std::vector<POINT> menus;
  struct Watch {
    std::vector<POINT> *out;
    bool On(EventCtxMenu *e) {
      out->push_back(e->pt);
      return false;
    }
  } watch{&menus};
  edit->GetEventSet()->subscribeEvent(EventCtxMenu::EventID, Subscriber(&Watch::On, &watch));
  int tracked = 0;
  SMenuEx::SetTrackHook([&tracked](SMenuEx *) {
    ++tracked;
    return 0;
  });
  ASSERT_FALSE(edit->IsFocused());
  drive.Post(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(30, 20));
  ASSERT_EQ(menus.size(), 1u);
  EXPECT_EQ(menus[0].x, 30);
  EXPECT_EQ(menus[0].y, 20);
  EXPECT_TRUE(edit->IsFocused());
  drive.Post(WM_RBUTTONUP, 0, MAKELPARAM(30, 20));
  EXPECT_EQ(menus.size(), 1u);
  EXPECT_EQ(tracked, 0);
  SMenuEx::SetTrackHook(nullptr);
}

TEST_F(EditGroupTest, TheGroupBoxPaintsBackgroundAndTextWithoutAFrame) {
  const CRect plain = Find<SWindow>(L"grp_plain")->GetWindowRect();
  const CRect kit = Find<SWindow>(L"grp_kit")->GetWindowRect();
  // The kit's frame runs down the left edge and along the bottom; the plain
  // box shows its background there.
  EXPECT_NE(Pixel(kit.left, kit.CenterPoint().y), RGB(0xFF, 0, 0));
  EXPECT_NE(Pixel(kit.CenterPoint().x, kit.bottom - 1), RGB(0xFF, 0, 0));
  EXPECT_EQ(Pixel(plain.left, plain.CenterPoint().y), RGB(0xFF, 0, 0));
  EXPECT_EQ(Pixel(plain.CenterPoint().x, plain.bottom - 1), RGB(0xFF, 0, 0));
  EXPECT_EQ(Pixel(plain.right - 1, plain.CenterPoint().y), RGB(0xFF, 0, 0));
  // The text is drawn in its colour.
  int textPixels = 0;
  for (int y = plain.top; y < plain.bottom; ++y)
    for (int x = plain.left; x < plain.right; ++x) {
      const COLORREF c = Pixel(x, y);
      textPixels += GetBValue(c) > 0x80 && GetRValue(c) < 0x80;
    }
  EXPECT_GT(textPixels, 10);
}

}  // namespace

namespace {

// Each picker's element name creates its class, whose base is the kit
// control it extends.
TEST_F(EditGroupTest, ThePickersAreRegisteredUnderTheirElementNames) {
  const struct {
    const wchar_t *element, *base;
  } cases[] = {{L"group2", L"group"},       {L"comboview2", L"comboview"},       {L"combobox2", L"combobox"},
               {L"edit2", L"edit"},         {L"dateTimePicker2", L"dateTimePicker"}, {L"linelist", L"scrollview"},
               {L"linebox", L"combobase"}};
  for (const auto &c : cases) {
    SWindow *w = m_app->CreateWindowByName(c.element);
    ASSERT_NE(w, nullptr) << SStringW(c.element).c_str();
    EXPECT_EQ(SStringW(w->GetObjectClass()), SStringW(c.element));
    EXPECT_EQ(SStringW(m_app->BaseClassNameOf(c.element)), SStringW(c.base));
    w->Release();
  }
}

}  // namespace
