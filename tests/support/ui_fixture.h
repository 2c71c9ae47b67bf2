// The one fixture of every kit and window test: the application set up as
// start-up does it, hosts off screen (the kit takes X11 whenever $DISPLAY is
// set; only the X11 smoke tests want that), this process's session socket
// in a private runtime folder, and the test's compiled-in resources (its
// UI definition "uidef:xml_init", when it has one) loaded.
//
// Window tests are added with norvik_add_ui_test (tests/CMakeLists.txt),
// which links the kit's sanitizer suppressions.
#pragma once

#include "soui/SApplication.h"
#include "soui/SHostWnd.h"
#include "soui/SResProvider.h"
#include "support/private_runtime_folder.h"

#include <gtest/gtest.h>

#include <memory>

// Host windows open this process's session socket; keep it private.
inline PrivateRuntimeFolder g_uiRuntimeFolder;

class UiFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    SOUI::SHostWnd::SetDefaultBackend(SOUI::kHostOffscreen);
    m_app = std::make_unique<SOUI::SApplication>();
    SOUI::IObjRef *obj = nullptr;
    ASSERT_TRUE(SOUI::CreateResProvider(SOUI::RES_PE, &obj));
    auto *provider = static_cast<SOUI::IResProvider *>(obj);
    provider->Init(0, 0);
    m_app->AddResProvider(provider, L"uidef:xml_init");
    provider->Release();
  }
  void TearDown() override { m_app.reset(); }

  std::unique_ptr<SOUI::SApplication> m_app;
};

// Colour words without the alpha byte, for pixel checks on opaque hosts.
inline COLORREF Rgb(COLORREF c) { return c & 0x00FFFFFF; }
