// The fixture of the dialog tests: Norvik's resources and widgets as start-up
// registers them, a way to run a dialog modally while a script drives it,
// and the loose comparison of a dialog with its reference picture.
#pragma once

#include "res/norvik_ui_fixture.h"
#include "soui/SHostDialog.h"
#include "support/kit_driver.h"
#include "support/picture_compare.h"
#include "support/scratch_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

class DialogTest : public NorvikUiFixture {
 protected:
  void TearDown() override {
    SOUI::SHostDialog::SetModalHook(nullptr);
    NorvikUiFixture::TearDown();
  }

  // Runs `dialog` modally; `script` gets it once it shows, with a driver,
  // and ends it (a click on a button) or leaves it running, in which case
  // the dialog is cancelled after the script so the test never hangs.
  // Returns the DoModal result.
  INT_PTR RunModal(SOUI::SHostDialog &dialog, const std::function<void(KitDriver &, SOUI::SHostDialog &)> &script) {
    SOUI::SHostDialog::SetModalHook([&](SOUI::SHostDialog *shown) {
      if (shown != &dialog) {
        AnswerNested(shown);
        return;
      }
      KitDriver drive(shown);
      shown->UpdateWindow();
      script(drive, *shown);
      m_stillOpen = shown->IsWindowVisible() != FALSE;
      if (m_stillOpen) shown->EndDialog(-1);
    });
    const INT_PTR result = dialog.DoModal(nullptr);
    SOUI::SHostDialog::SetModalHook(nullptr);
    return result;
  }

  // Compares the dialog's picture with tests/window/fixtures/<name>.png by
  // 8x8 block means. NORVIK_RENEW_PICTURES=1 writes the reference instead.
  void ExpectLooksLikeReference(SOUI::SHostWnd &host, const std::string &name) {
    host.UpdateWindow();
    const std::string reference = std::string(NORVIK_WINDOW_FIXTURES) + "/" + name + ".png";
    ScratchFolder scratch("norvik-window");
    const std::string saved = scratch.File(name + ".png");
    ASSERT_TRUE(host.SaveAsPng(SOUI::SStringW(std::wstring(saved.begin(), saved.end()).c_str())));
    if (const char *renew = std::getenv("NORVIK_RENEW_PICTURES"); renew != nullptr && *renew == '1') {
      std::filesystem::copy_file(saved, reference, std::filesystem::copy_options::overwrite_existing);
      return;
    }
    const SOUI::CRect rc = host.GetWindowRect();
    SOUI::RefPtr<SOUI::IRenderTarget> savedRt = Load(saved), referenceRt = Load(reference);
    ASSERT_TRUE(savedRt && referenceRt) << reference;
    const int blocks = (rc.Width() / 8) * (rc.Height() / 8);
    EXPECT_LE(CountDifferingBlocks(savedRt.get(), referenceRt.get(), rc.Width(), rc.Height()), blocks / 100)
        << name << ": blocks differing from the reference picture";
  }

  // Set by RunModal: the script left the dialog open.
  bool m_stillOpen = false;
  // Answers the dialogs that the dialog under test opens in turn (a colour
  // dialog, a message box) while RunModal runs; one left open is cancelled.
  std::function<void(KitDriver &, SOUI::SHostDialog &)> m_nestedScript;

 private:
  void AnswerNested(SOUI::SHostDialog *shown) {
    if (!m_nestedScript) return;
    KitDriver drive(shown);
    shown->UpdateWindow();
    m_nestedScript(drive, *shown);
    if (shown->IsWindowVisible()) shown->EndDialog(IDCANCEL);
  }
  SOUI::RefPtr<SOUI::IRenderTarget> Load(const std::string &file) {
    SOUI::IRenderFactory *factory = m_app->GetRenderFactory();
    SOUI::RefPtr<SOUI::IBitmap> bmp;
    SOUI::RefPtr<SOUI::IRenderTarget> rt;
    if (!factory->CreateBitmap(bmp.Receive()) ||
        !bmp->LoadFromFile(std::wstring(file.begin(), file.end()).c_str()) ||
        !factory->CreateRenderTarget(bmp->Width(), bmp->Height(), rt.Receive()))
      return {};
    rt->DrawBitmap(SOUI::CRect(0, 0, bmp->Width(), bmp->Height()), bmp.get(), 0, 0);
    return rt;
  }
};
