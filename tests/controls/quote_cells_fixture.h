// A host window off screen with Norvik's widget classes registered, in which
// the widget tests build their cells from layout XML, and the quote session
// that binding a cell to a contract goes through (made without a
// connection: subscriptions go nowhere).
#pragma once

#include "Common/QuoteTCPApi.h"
#include "Norvik/WidgetClasses.h"
#include "soui/SHostWnd.h"
#include "soui/controls/BasicControls.h"
#include "support/ui_fixture.h"

#include <memory>

class QuoteCellsFixture : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    SOUI::RegisterBasicControls(*m_app);
    RegisterWidgetClasses(*m_app);
    m_host = std::make_unique<SOUI::SHostWnd>();
    ASSERT_NE(m_host->Create(nullptr, 0, 0, kWidth, kHeight), nullptr);
    m_host->SetAttribute(L"colorBkgnd", L"#202020");
    m_host->ShowWindow(SW_SHOW);
  }
  void TearDown() override {
    m_host.reset();  // before the application
    UiFixture::TearDown();
  }

  // Builds `xml` inside the host and lays it out.
  void Build(const wchar_t *xml) {
    ASSERT_TRUE(m_host->CreateChildren(xml));
    m_host->UpdateChildrenPosition();
    Paint();
  }
  template <class T>
  T *Find(const wchar_t *name) {
    T *w = m_host->FindChildByName2<T>(name);
    EXPECT_NE(w, nullptr);
    return w;
  }
  void Paint() { m_host->UpdateWindow(); }
  COLORREF Pixel(int x, int y) const { return Rgb(m_host->GetRenderTarget()->GetPixel(x, y)); }

  static constexpr int kWidth = 200;
  static constexpr int kHeight = 40;
  CQuoteTCPApi m_session;
  std::unique_ptr<SOUI::SHostWnd> m_host;
};
