// The file-open dialog and the colour picker, driven through the modal
// hook as a person would use them.
#include "soui/SHostDialog.h"
#include "soui/controls/SCommonDialogs.h"
#include "soui/controls/SListBox.h"

#include "support/kit_driver.h"
#include "support/scratch_folder.h"
#include "support/ui_fixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

using namespace SOUI;

namespace {

// Runs the file-open dialog and the colour picker from start to finish without a person at the
// screen. A test first passes Script a lambda, then calls GetOpenFileNameW or ChooseColorW; the
// dialog hands itself to the modal hook, and the lambda clicks, types and reads controls before it
// ends the dialog. What the lambda saw is kept in locals and checked after the call returns,
// together with the result and the caller's structure. The two derived fixtures fill in that
// structure, with m_owner as the owner window, and the hook notes in dialogOwner which owner the
// dialog really got.
class CommonDialogTest : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    ASSERT_NE(m_owner.Create(nullptr, 0, 0, 300, 200), nullptr);
    m_owner.ShowWindow(SW_SHOW);
  }
  // The hook is static and its lambda holds `this`, so it must be cleared before the fixture goes,
  // or a later dialog would call into a dead object. The owner window goes before the base fixture
  // takes the application down.
  void TearDown() override {
    SHostDialog::SetModalHook(nullptr);
    m_owner.DestroyWindow();
    UiFixture::TearDown();
  }
  // Runs `script` inside the next dialog, with a driver for it; the script
  // ends the dialog.
  void Script(std::function<void(SHostDialog *, KitDriver &)> script) {
    // The script is captured by value because the hook runs after Script has returned. What the
    // script itself captures by reference still has to outlive the dialog, so tests make the
    // dialog call in the scope that owns those locals.
    SHostDialog::SetModalHook([this, script](SHostDialog *dlg) {
      dialogOwner = dlg->GetOwnerHwnd();
      KitDriver drive(dlg);
      dlg->UpdateWindow();
      script(dlg, drive);
    });
  }

  SHostWnd m_owner;
  HWND dialogOwner = nullptr;
};

// ---- the file dialog

class FileDialogTest : public CommonDialogTest {
 protected:
  void SetUp() override {
    CommonDialogTest::SetUp();
    std::filesystem::create_directory(m_folder.File("sub"));
    // The folder has to exist by now, because an ofstream creates a file but not its parent
    // directory. The names differ in case and extension so that the listing shows both how the
    // filter matches and how lines are ordered.
    for (const char *name : {"a.wav", "B.WAV", "notes.txt", "sub/c.wav"}) std::ofstream(m_folder.File(name)) << "x";
    m_ofn.lStructSize = sizeof(m_ofn);
    m_ofn.hwndOwner = m_owner.GetHwnd();
    // Label and pattern pairs are each ended by a null, and the list ends at an empty string: the
    // explicit last \0 plus the literal's own terminator. With the first pattern in force
    // notes.txt must not be listed.
    m_ofn.lpstrFilter = L"WAV文件(*.wav)\0*.wav\0所有文件\0*.*\0";
    m_ofn.lpstrFile = m_file;
    m_ofn.nMaxFile = 260;
    m_ofn.lpstrInitialDir = m_initial.c_str();
    m_ofn.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST;
  }
  static std::vector<std::wstring> Lines(KitDriver &drive) {
    std::vector<std::wstring> out;
    auto *list = drive.Find<SListBox>(L"fd_list");
    for (int i = 0; list != nullptr && i < list->GetCount(); ++i) out.push_back(list->GetText(i).c_str());
    return out;
  }
  // Line i's middle in the dialog (20-pixel lines from y 34).
  static int LineY(int i) { return 34 + i * 20 + 10; }

  ScratchFolder m_folder{"norvik-filedlg"};
  // Built from m_folder, so it must stay declared after it. SetUp stores its c_str() in m_ofn, so
  // the string must not be changed or replaced before the dialog call.
  std::wstring m_initial = m_folder.WidePath();
  wchar_t m_file[260] = L"";
  OPENFILENAMEW m_ofn{};
};

TEST_F(FileDialogTest, AFileClickedAndConfirmedIsReturnedWithItsParts) {
  std::vector<std::wstring> lines;
  Script([&](SHostDialog *, KitDriver &drive) {
    lines = Lines(drive);
    drive.ClickAt(60, LineY(3));  // "a.wav"
    EXPECT_EQ(drive.Find(L"fd_name")->GetWindowText(), L"a.wav");
    drive.Click(L"fd_ok");
  });
  ASSERT_TRUE(GetOpenFileNameW(&m_ofn));
  // Folders first, then what the filter takes, in any letter case.
  EXPECT_EQ(lines, (std::vector<std::wstring>{L"..", L"sub/", L"B.WAV", L"a.wav"}));
  const std::wstring expected = m_initial + L"a.wav";
  EXPECT_EQ(std::wstring(m_file), expected);
  // Both offsets count characters from the start of the full path. "a.wav" has 5 characters, so
  // the name starts at size - 5, and the extension starts after the dot, at the "w", at size - 3.
  EXPECT_EQ(m_ofn.nFileOffset, expected.size() - 5);
  EXPECT_EQ(m_ofn.nFileExtension, expected.size() - 3);
  EXPECT_EQ(dialogOwner, m_owner.GetHwnd());
  EXPECT_EQ(CommDlgExtendedError(), 0u);
}

TEST_F(FileDialogTest, AFolderOpensOnDoubleClickAndAFileThereEndsTheDialog) {
  std::vector<std::wstring> inside;
  Script([&](SHostDialog *, KitDriver &drive) {
    drive.DoubleClickAt(60, LineY(1));  // "sub/"
    inside = Lines(drive);
    drive.DoubleClickAt(60, LineY(1));  // "c.wav"
  });
  ASSERT_TRUE(GetOpenFileNameW(&m_ofn));
  EXPECT_EQ(inside, (std::vector<std::wstring>{L"..", L"c.wav"}));
  EXPECT_EQ(std::wstring(m_file), m_initial + L"sub/c.wav");
}

TEST_F(FileDialogTest, AMissingFileKeepsTheDialogOpenAndCancelChangesNothing) {
  wcscpy(m_file, L"before.wav");
  SStringW status;
  bool stillOpen = false;
  Script([&](SHostDialog *dlg, KitDriver &drive) {
    EXPECT_EQ(drive.Find(L"fd_name")->GetWindowText(), L"before.wav");  // the caller's name
    drive.Find(L"fd_name")->SetWindowText(L"missing.wav");
    drive.Click(L"fd_ok");
    // Must be read before the cancel click below, which ends the modal run. The refused name
    // leaves a text in fd_status as well.
    stillOpen = dlg->IsModalRunning();
    status = drive.Find(L"fd_status")->GetWindowText();
    drive.Click(L"fd_cancel");
  });
  EXPECT_FALSE(GetOpenFileNameW(&m_ofn));
  EXPECT_TRUE(stillOpen);
  EXPECT_FALSE(status.IsEmpty());
  EXPECT_EQ(std::wstring(m_file), L"before.wav");
  EXPECT_EQ(CommDlgExtendedError(), 0u);
}

TEST_F(FileDialogTest, FaultsAreReportedByTheExtendedError) {
  // The path does not fit the caller's buffer: its length is in the first character.
  m_ofn.nMaxFile = 5;
  Script([&](SHostDialog *, KitDriver &drive) {
    drive.Find(L"fd_name")->SetWindowText((m_initial + L"a.wav").c_str());  // an absolute name
    drive.Click(L"fd_ok");
  });
  EXPECT_FALSE(GetOpenFileNameW(&m_ofn));
  EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(FNERR_BUFFERTOOSMALL));
  // The needed size counts the terminator: the folder's length, 5 for "a.wav" and 1 for the null.
  // A folder path of 20 characters would give 26.
  EXPECT_EQ(static_cast<size_t>(m_file[0]), m_initial.size() + 5 + 1);

  OPENFILENAMEW wrongSize = m_ofn;
  wrongSize.lStructSize = 12;
  EXPECT_FALSE(GetOpenFileNameW(&wrongSize));
  EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(CDERR_STRUCTSIZE));
}

// ---- the colour picker

class ColorDialogTest : public CommonDialogTest {
 protected:
  void SetUp() override {
    CommonDialogTest::SetUp();
    for (int i = 0; i < 16; ++i) m_custom[i] = RGB(i, i, i);
    m_cc.lStructSize = sizeof(m_cc);
    m_cc.hwndOwner = m_owner.GetHwnd();
    m_cc.lpCustColors = m_custom;
  }
  // Repaints first, so that a click made just before is in the pixels, then samples the middle of
  // the preview. The child's rectangle is used directly as a position in the dialog's render
  // target.
  static COLORREF PreviewOf(SHostDialog *dlg) {
    dlg->UpdateWindow();
    const CRect rc = dlg->FindChildByName(L"cc_preview")->GetWindowRect();
    return Rgb(dlg->GetRenderTarget()->GetPixel(rc.CenterPoint().x, rc.CenterPoint().y));
  }

  COLORREF m_custom[16];
  CHOOSECOLORW m_cc{};
};

TEST_F(ColorDialogTest, TheInitialColourIsShownAndAPickedOneReturnedWithoutAlpha) {
  m_cc.Flags = CC_RGBINIT | CC_FULLOPEN;
  // The top byte is set on purpose. The result is later compared whole with RGB(255, 128, 0),
  // whose top byte is 0, so a leftover alpha would fail the test.
  m_cc.rgbResult = 0xFF000000 | RGB(10, 20, 30);
  COLORREF initial = 0, picked = 0;
  std::wstring red;
  Script([&](SHostDialog *dlg, KitDriver &drive) {
    initial = PreviewOf(dlg);
    red = drive.Find(L"cc_red")->GetWindowText().c_str();
    drive.Click(L"cc_basic9");  // pure red
    picked = PreviewOf(dlg);
    drive.Find(L"cc_green")->SetWindowText(L"128");  // as typed
    drive.Click(L"cc_ok");
  });
  ASSERT_TRUE(ChooseColorW(&m_cc));
  EXPECT_EQ(initial, RGB(10, 20, 30));
  EXPECT_EQ(red, L"10");
  EXPECT_EQ(picked, RGB(255, 0, 0));
  EXPECT_EQ(m_cc.rgbResult, RGB(255, 128, 0));
  EXPECT_EQ(dialogOwner, m_owner.GetHwnd());
}

TEST_F(ColorDialogTest, CustomColoursComeFromAndGoToTheCallersTableEvenOnCancel) {
  m_cc.Flags = CC_RGBINIT;
  m_cc.rgbResult = RGB(1, 2, 3);
  bool componentsShownAtFirst = true, shownAfterDefine = false;
  COLORREF fromCustom = 0;
  Script([&](SHostDialog *dlg, KitDriver &drive) {
    componentsShownAtFirst = drive.Find(L"cc_red")->IsVisible(TRUE);
    drive.Click(L"cc_custom5");
    fromCustom = PreviewOf(dlg);
    drive.Click(L"cc_define");
    shownAfterDefine = drive.Find(L"cc_red")->IsVisible(TRUE);
    drive.Click(L"cc_basic12");  // blue
    // Stores the current blue in slot 0 of the caller's array at once, so the cancel that follows
    // cannot take it back. Slot 1 keeps its RGB(1, 1, 1), which shows that one slot was written.
    drive.Click(L"cc_add");
    drive.Click(L"cc_cancel");
  });
  EXPECT_FALSE(ChooseColorW(&m_cc));
  EXPECT_FALSE(componentsShownAtFirst);
  EXPECT_TRUE(shownAfterDefine);
  EXPECT_EQ(fromCustom, RGB(5, 5, 5));
  EXPECT_EQ(m_custom[0], RGB(0, 0, 255));  // the first slot, written in place
  EXPECT_EQ(m_custom[1], RGB(1, 1, 1));
  EXPECT_EQ(m_cc.rgbResult, RGB(1, 2, 3));  // unchanged on cancel
}

TEST_F(ColorDialogTest, PreventFullOpenKeepsTheComponentsHidden) {
  m_cc.Flags = CC_FULLOPEN | CC_PREVENTFULLOPEN;
  bool shown = true;
  Script([&](SHostDialog *, KitDriver &drive) {
    // Asks for the components explicitly, on top of CC_FULLOPEN; CC_PREVENTFULLOPEN must win over
    // both.
    drive.Click(L"cc_define");
    shown = drive.Find(L"cc_red")->IsVisible(TRUE);
    drive.Click(L"cc_ok");
  });
  ASSERT_TRUE(ChooseColorW(&m_cc));
  EXPECT_FALSE(shown);
  EXPECT_EQ(m_cc.rgbResult, RGB(0, 0, 0));  // no CC_RGBINIT: black
  m_cc.lpCustColors = nullptr;
  EXPECT_FALSE(ChooseColorW(&m_cc));
  EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(CDERR_INITIALIZATION));
}

}  // namespace
