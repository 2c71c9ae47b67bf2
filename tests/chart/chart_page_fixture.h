// The chart page of a quote view built from its layout (LAYOUT_CHART_VIEW
// inside a "charview") in a host off screen with Norvik's resources, the
// built-in indicator parameters and a quote session without a connection.
#pragma once

#include <memory>
#include <string>

#include "Common/MarketModel.h"
#include "Common/QuoteTCPApi.h"
#include "chart/ChartView.h"
#include "chart/IdxConfig.h"
#include "controls/FSViewWnd.h"
#include "controls/KlMcAdapter.h"
#include "controls/KlView.h"
#include "controls/KlViewWnd.h"
#include "res/norvik_ui_fixture.h"
#include "soui/SObjectFactory.h"
#include "support/market_contract.h"

class ChartPageFixture : public NorvikUiFixture {
 protected:
  static constexpr int kWidth = 900;
  static constexpr int kHeight = 618;  // a K-line window 600 pixels high under the title
  static constexpr int kTitleHeight = 18;

  void SetUp() override {
    NorvikUiFixture::SetUp();
    m_config = std::make_unique<CIdxConfig>();
    MarketTree.clear();
  }
  void TearDown() override {
    m_host.reset();  // the views leave their contracts first
    MarketTree.clear();
    m_config.reset();
    NorvikUiFixture::TearDown();
  }

  // A host of `height` pixels holding `xml`; the chart page is found by its
  // instance name when there is one.
  void Build(const wchar_t *xml, int height = kHeight) {
    m_host = std::make_unique<SOUI::SHostWnd>();
    ASSERT_NE(m_host->Create(nullptr, 0, 0, kWidth, height), nullptr);
    m_host->ShowWindow(SW_SHOW);
    ASSERT_TRUE(m_host->CreateChildren(xml));
    m_host->UpdateChildrenPosition();
    m_host->UpdateWindow();
    m_page = m_host->FindChildByName2<SOUI::SChartView>(L"commodity_chart_view");
  }
  // The chart page as the quote view holds it.
  void BuildPage(int height = kHeight) {
    Build(L"<charview name=\"commodity_chart_view\" pos=\"0,0,-0,-0\">"
          L"<include src=\"LAYOUT:LAYOUT_CHART_VIEW\"/></charview>",
          height);
    ASSERT_NE(m_page, nullptr);
  }

  template <class T>
  T *Find(const wchar_t *name) const {
    return m_host->FindChildByName2<T>(name);
  }
  SOUI::SFSViewWnd *FsWindow() const { return Find<SOUI::SFSViewWnd>(L"spr_fsview"); }
  SOUI::SKlViewWnd *KlWindow() const { return Find<SOUI::SKlViewWnd>(L"spr_klview"); }
  CKlMcAdapter *KlBars() const {
    SOUI::SKlView *view = KlWindow() != nullptr ? KlWindow()->GetKlView() : nullptr;
    return view != nullptr ? dynamic_cast<CKlMcAdapter *>(view->GetAdapter()) : nullptr;
  }

  CQuoteTCPApi m_session;
  std::unique_ptr<CIdxConfig> m_config;
  std::unique_ptr<SOUI::SHostWnd> m_host;
  SOUI::SChartView *m_page = nullptr;
};
