// The application set up as start-up does it, over the window tests'
// compiled-in resources (fixtures/ui), with hosts off screen.
#pragma once

#include "soui/SApplication.h"
#include "soui/SHostWnd.h"
#include "soui/SResProvider.h"

#include <gtest/gtest.h>

#include <memory>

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
