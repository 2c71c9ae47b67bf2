// A host's picture against its reference picture, compared by 8x8 block
// means (picture_compare.h). NORVIK_RENEW_PICTURES=1 writes the reference
// instead of comparing.
#pragma once

#include "soui/SApplication.h"
#include "soui/SHostWnd.h"
#include "support/picture_compare.h"
#include "support/scratch_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

// The picture file as a render target of its size; empty when unreadable.
inline SOUI::RefPtr<SOUI::IRenderTarget> LoadPicture(SOUI::IRenderFactory *factory, const std::string &file) {
  SOUI::RefPtr<SOUI::IBitmap> bmp;
  SOUI::RefPtr<SOUI::IRenderTarget> rt;
  if (!factory->CreateBitmap(bmp.Receive()) || !bmp->LoadFromFile(std::wstring(file.begin(), file.end()).c_str()) ||
      !factory->CreateRenderTarget(bmp->Width(), bmp->Height(), rt.Receive()))
    return {};
  rt->DrawBitmap(SOUI::CRect(0, 0, bmp->Width(), bmp->Height()), bmp.get(), 0, 0);
  return rt;
}

// At most one block in a hundred may differ from `reference` (a .png path).
inline void ExpectHostLooksLike(SOUI::SHostWnd &host, SOUI::IRenderFactory *factory, const std::string &reference) {
  host.UpdateWindow();
  ScratchFolder scratch("norvik-picture");
  const std::string saved = scratch.File("picture.png");
  ASSERT_TRUE(host.SaveAsPng(SOUI::SStringW(std::wstring(saved.begin(), saved.end()).c_str())));
  if (const char *renew = std::getenv("NORVIK_RENEW_PICTURES"); renew != nullptr && *renew == '1') {
    std::filesystem::copy_file(saved, reference, std::filesystem::copy_options::overwrite_existing);
    return;
  }
  const SOUI::CRect rc = host.GetWindowRect();
  SOUI::RefPtr<SOUI::IRenderTarget> savedRt = LoadPicture(factory, saved), referenceRt = LoadPicture(factory, reference);
  ASSERT_TRUE(savedRt && referenceRt) << reference;
  const int blocks = (rc.Width() / 8) * (rc.Height() / 8);
  EXPECT_LE(CountDifferingBlocks(savedRt.get(), referenceRt.get(), rc.Width(), rc.Height()), blocks / 100)
      << reference << ": blocks differing from the reference picture";
}
