// The program's message box: icon by style, texts, buttons and results.
#include "Window/NMessageBox.h"

#include "soui/controls/SIconWnd.h"
#include "window/dialog_fixture.h"

#include <string>

using SOUI::SHostDialog;
using SOUI::SIconWnd;
using SOUI::SWindow;

namespace {

// Shows the message box in several styles and checks its icon, its texts, its look and the number
// it ends with. Most tests build a box and pass RunModal a script that inspects the controls and
// then ends the box. ShowMessageBox builds its box itself, so there a modal hook presses the
// button instead.
class MessageBoxTest : public DialogTest {};

TEST_F(MessageBoxTest, TheIconFollowsTheStylesIconBitsAndTheTextTakesTheRoomOfNone) {
  // The icon depends on the bits 0xF0 of the style: 0x31 gives the same warning icon as 0x30,
  // while 0x50 and 0xF0 match no icon and hide it.
  struct Case {
    int style;
    LPCWSTR icon;  // null: hidden
  } cases[] = {
      {0x10, IDI_ERROR}, {0x20, IDI_QUESTION}, {0x30, IDI_WARNING}, {0x31, IDI_WARNING},
      {0x40, IDI_INFORMATION}, {0x00, nullptr}, {0x50, nullptr}, {0xF0, nullptr},
  };
  // Filled by the cases with an icon and used by those without, so an icon case has to stay first
  // in the table.
  int textLeftWithIcon = -1;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.style);
    CNMessageBox box(L"标题", L"内容", c.style);
    RunModal(box, [&](KitDriver &drive, SHostDialog &) {
      auto *icon = drive.Find<SIconWnd>(L"msgicon");
      SWindow *text = drive.Find(L"txt_msg");
      ASSERT_TRUE(icon && text);
      EXPECT_EQ(icon->IsVisible() != FALSE, c.icon != nullptr);
      EXPECT_TRUE(drive.Find(L"btn_ok")->IsVisible());
      EXPECT_TRUE(drive.Find(L"btn_cancel")->IsVisible());
      if (c.icon != nullptr) {
        EXPECT_EQ(icon->GetIcon(), LoadIconW(nullptr, c.icon));
        EXPECT_EQ(icon->GetWindowRect().Width(), 32);
        EXPECT_EQ(text->GetWindowRect().left, icon->GetWindowRect().right + 10);
        textLeftWithIcon = text->GetWindowRect().left;
      } else {
        // The text moves left by the icon's 32 pixels; the gap of 10 stays.
        EXPECT_EQ(text->GetWindowRect().left, textLeftWithIcon - 32);  // moved into the icon's place
      }
      drive.Click(L"btn_ok");
    });
  }
}

TEST_F(MessageBoxTest, Style0x31LooksExactlyLike0x30) {
  // Returns the box's pixels row by row. The box is painted first and ended by the script.
  auto picture = [&](int style) {
    std::vector<COLORREF> pixels;
    CNMessageBox box(L"提示", L"下单失败", style);
    RunModal(box, [&](KitDriver &, SHostDialog &shown) {
      shown.UpdateWindow();
      const SOUI::CRect rc = shown.GetWindowRect();
      for (int y = 0; y < rc.Height(); ++y)
        for (int x = 0; x < rc.Width(); ++x) pixels.push_back(shown.GetRenderTarget()->GetPixel(x, y));
      shown.EndDialog(IDOK);
    });
    return pixels;
  };
  const std::vector<COLORREF> warning = picture(0x30);
  // Two empty pictures would compare equal and prove nothing.
  ASSERT_FALSE(warning.empty());
  EXPECT_TRUE(warning == picture(0x31));
}

TEST_F(MessageBoxTest, ConfirmGivesOneCancelAndCloseGiveTwo) {
  // The close button in the caption gives the same 2 as 取消, so callers cannot tell the two apart.
  const std::pair<const wchar_t *, INT_PTR> cases[] = {{L"btn_ok", 1}, {L"btn_cancel", 2}, {L"btn_close", 2}};
  for (const auto &[button, expected] : cases) {
    CNMessageBox box(L"退出提示", L"确认要退出吗？", 0x20);
    EXPECT_EQ(RunModal(box, [&](KitDriver &drive, SHostDialog &) { drive.Click(button); }), expected)
        << std::string(button, button + std::wcslen(button));
  }
  // The same through the program's one function.
  SHostDialog::SetModalHook([](SHostDialog *d) { KitDriver(d).Click(L"btn_cancel"); });
  EXPECT_EQ(ShowMessageBox(nullptr, L"提示", L"文本", 0x30), 2);
  SHostDialog::SetModalHook([](SHostDialog *d) { KitDriver(d).Click(L"btn_ok"); });
  // Null caption and text are accepted, and the box still answers.
  EXPECT_EQ(ShowMessageBox(nullptr, nullptr, nullptr, 0x30), 1);
}

TEST_F(MessageBoxTest, CaptionAndTextShowVerbatimFromCopies) {
  const wchar_t *texts[][2] = {
      {L"画线下单", L"指定合约没有持仓，不能平仓"},
      {L"修改密码提示", L"第一行\n第二行\n第三行"},
      {L"", L""},
  };
  for (const auto &t : texts) {
    std::wstring caption = t[0], text = t[1];
    CNMessageBox box(caption.c_str(), text.c_str(), 0x40);
    // Had the box kept the pointers, it would now show these x and y characters.
    caption.assign(40, L'x');  // the caller's buffers change before the box shows
    text.assign(40, L'y');
    RunModal(box, [&](KitDriver &drive, SHostDialog &) {
      EXPECT_EQ(drive.Find(L"txt_caption")->GetWindowText(), t[0]);
      EXPECT_EQ(drive.Find(L"txt_msg")->GetWindowText(), t[1]);
      drive.Click(L"btn_ok");
    });
  }
}

TEST_F(MessageBoxTest, LooksLikeItsReferencePicture) {
  CNMessageBox box(L"提示", L"请求超时，请检查网络是否正常", 0x30);
  RunModal(box, [&](KitDriver &, SHostDialog &shown) {
    ExpectLooksLikeReference(shown, "message_box");
    shown.EndDialog(IDOK);
  });
}

}  // namespace
