// The order tips pop-up, as the main window drives it over a run: tips kept
// before its window exists, paging, the "ordertip" switch, the icon and the
// reason line, and its place at the work area's corner.
#include "Utils/UserConfig.h"
#include "Window/ContOperate/OrderTipsDlg.h"

#include "window/dialog_fixture.h"

#include <soui/SScreen.h>
#include <soui/controls/SButtonCtrls.h>

#include <string>

namespace {

using SOUI::CRect;

COrderTip Tip(int n, int success = 1, const std::wstring &reason = L"") {
  const std::wstring i = std::to_wstring(n);
  return {success, L"完全成交" + i, reason, L"09:30:0" + i, L"买开 " + i + L"手", L"CL240" + i, L"3456." + i};
}

class OrderTipsTest : public DialogTest {
 protected:
  void TearDown() override {
    SOUI::SetOffscreenWorkArea(CRect());
    CUserConfig::GetInstance()->SetDefaults();
    DialogTest::TearDown();
  }
  std::wstring TextOf(const wchar_t *name) { return m_tips->FindChildByName(name)->GetWindowText().c_str(); }
  std::wstring Pages() { return TextOf(L"txt_currentpage") + L"/" + TextOf(L"txt_tottalpage"); }
  std::wstring Icon() {
    auto *icon = m_tips->FindChildByName2<SOUI::SImageWnd>(L"img_icon");
    return icon != nullptr && icon->GetSkin() != nullptr ? icon->GetSkin()->GetName() : L"";
  }

  COrderTipsDlg *m_tips = COrderTipsDlg::GetInstance();
};

// One sequence: the pop-up is one object for the whole run.
TEST_F(OrderTipsTest, TipsAreKeptForTheRunAndPagedFromTheOldest) {
  SOUI::SetOffscreenWorkArea(CRect(0, 0, 1920, 1040));
  CUserConfig *settings = CUserConfig::GetInstance();
  ASSERT_TRUE(settings->GetOrderTip());

  // Before the main window creates it, a tip is kept and nothing shows.
  m_tips->AddTip(Tip(1));
  ASSERT_NE(m_tips->Create(nullptr, 0, 0, 0, 0), nullptr);
  EXPECT_FALSE(m_tips->IsWindowVisible());
  EXPECT_EQ(Pages(), L"0/0");
  EXPECT_EQ(Icon(), L"png_warning");
  m_tips->SendMessage(WM_INITDIALOG, reinterpret_cast<WPARAM>(m_tips->GetHwnd()), 0);
  EXPECT_FALSE(m_tips->IsWindowVisible());

  // The first tip shown places the pop-up at the work area's corner.
  m_tips->AddTip(Tip(2, 0, L"资金不足"));
  ASSERT_TRUE(m_tips->IsWindowVisible());
  EXPECT_EQ(m_tips->GetWindowRect(), CRect(1605, 740, 1920, 1040));
  EXPECT_EQ(Pages(), L"2/2");
  EXPECT_EQ(Icon(), L"png_warning");
  EXPECT_EQ(TextOf(L"txt_error"), L"失败原因:资金不足");
  EXPECT_EQ(TextOf(L"txt_title"), L"完全成交2");
  EXPECT_EQ(TextOf(L"txt_time"), L"09:30:02");
  EXPECT_EQ(TextOf(L"txt_qty"), L"买开 2手");
  EXPECT_EQ(TextOf(L"txt_contractno"), L"CL2402");
  EXPECT_EQ(TextOf(L"txt_price"), L"3456.2");
  m_tips->UpdateWindow();
  ExpectLooksLikeReference(*m_tips, "order_tips");

  // A visible pop-up stays where the user put it.
  m_tips->MoveWindow(100, 100, 315, 300);
  m_tips->AddTip(Tip(3));
  EXPECT_EQ(m_tips->GetWindowRect().TopLeft(), SOUI::CPoint(100, 100));
  EXPECT_EQ(Pages(), L"3/3");
  EXPECT_EQ(Icon(), L"png_success");
  EXPECT_EQ(TextOf(L"txt_error"), L"");

  KitDriver drive(m_tips);
  drive.Click(L"btn_up");  // "上一条" on the newest: nothing newer
  EXPECT_EQ(Pages(), L"3/3");
  drive.Click(L"btn_down");
  EXPECT_EQ(Pages(), L"2/3");
  EXPECT_EQ(TextOf(L"txt_title"), L"完全成交2");
  drive.Click(L"btn_down");
  drive.Click(L"btn_down");  // "下一条" on the oldest: nothing older
  EXPECT_EQ(Pages(), L"1/3");
  EXPECT_EQ(TextOf(L"txt_title"), L"完全成交1");
  drive.Click(L"btn_up");
  EXPECT_EQ(Pages(), L"2/3");

  // Closing only hides it; the next tip shows it at the corner again.
  drive.Click(L"btn_close");
  EXPECT_FALSE(m_tips->IsWindowVisible());
  m_tips->AddTip(Tip(4));
  EXPECT_TRUE(m_tips->IsWindowVisible());
  EXPECT_EQ(m_tips->GetWindowRect(), CRect(1605, 740, 1920, 1040));
  EXPECT_EQ(Pages(), L"4/4");
  m_tips->SendMessage(WM_CLOSE);
  EXPECT_FALSE(m_tips->IsWindowVisible());
  EXPECT_NE(m_tips->GetHwnd(), nullptr);

  // With "ordertip" off tips are kept, not shown; paging reaches them later.
  settings->SetOrderTip(false);
  m_tips->AddTip(Tip(5));
  m_tips->AddTip(Tip(6));
  EXPECT_FALSE(m_tips->IsWindowVisible());
  EXPECT_EQ(Pages(), L"4/4");
  settings->SetOrderTip(true);
  m_tips->AddTip(Tip(7));
  EXPECT_TRUE(m_tips->IsWindowVisible());
  EXPECT_EQ(Pages(), L"7/7");
  drive.Click(L"btn_down");
  EXPECT_EQ(Pages(), L"6/7");
  EXPECT_EQ(TextOf(L"txt_title"), L"完全成交6");
  drive.Click(L"btn_down");
  EXPECT_EQ(TextOf(L"txt_title"), L"完全成交5");

  m_tips->DestroyWindow();  // the application goes with the test
}

}  // namespace
