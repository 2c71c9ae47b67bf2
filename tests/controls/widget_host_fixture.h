// An empty host window off screen with the kit's controls and Norvik's
// widget classes registered, in which widget tests build their controls
// from layout XML. The host counts the repaints asked of it and keeps the
// rectangles; a fixture chooses its size and background with HostSize and
// HostBackground.
#pragma once

#include "Norvik/WidgetClasses.h"
#include "soui/SHostWnd.h"
#include "soui/SResProvider.h"
#include "soui/controls/BasicControls.h"
#include "soui/controls/ListControlsReg.h"
#include "support/ui_fixture.h"

#include <memory>
#include <vector>

class CountingHost : public SOUI::SHostWnd {
 public:
  void OnInvalidate(LPCRECT rc) override {
    ++invalidations;
    invalidated.push_back(*rc);
    SHostWnd::OnInvalidate(rc);
  }
  int invalidations = 0;
  std::vector<SOUI::CRect> invalidated;  // in order
};

class WidgetHostFixture : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    SOUI::RegisterBasicControls(*m_app);
    SOUI::RegisterListControls(*m_app);
    RegisterWidgetClasses(*m_app);
    m_host = std::make_unique<CountingHost>();
    const SIZE size = HostSize();
    ASSERT_NE(m_host->Create(nullptr, 0, 0, size.cx, size.cy), nullptr);
    m_host->SetAttribute(L"colorBkgnd", HostBackground());
    m_host->ShowWindow(SW_SHOW);
  }
  void TearDown() override {
    m_host.reset();  // before the application
    UiFixture::TearDown();
  }

  virtual SIZE HostSize() const { return SIZE{400, 320}; }
  virtual const wchar_t *HostBackground() const { return L"#000000"; }

  // The kit's own system resources (its skins, the default spin skin among
  // them), as start-up loads them.
  void LoadSystemResources() {
    SOUI::IObjRef *obj = nullptr;
    ASSERT_TRUE(SOUI::CreateResProvider(SOUI::RES_PE, &obj));
    auto *system = static_cast<SOUI::IResProvider *>(obj);
    system->Init(0, 0);
    ASSERT_TRUE(m_app->LoadSystemNamedResource(system));
    system->Release();
  }
  // Builds `xml` inside the host, lays it out and paints.
  void Build(const wchar_t *xml) {
    ASSERT_TRUE(m_host->CreateChildren(xml));
    m_host->UpdateChildrenPosition();
    Paint();
  }
  void Paint() { m_host->UpdateWindow(); }
  template <class T>
  T *Find(const wchar_t *name) {
    T *w = m_host->FindChildByName2<T>(name);
    EXPECT_NE(w, nullptr) << "no " << SOUI::SStringW(name).c_str();
    return w;
  }
  COLORREF Pixel(int x, int y) const { return Rgb(m_host->GetRenderTarget()->GetPixel(x, y)); }

  std::unique_ptr<CountingHost> m_host;
};
