// A K-line window off screen as the chart layout holds it: "spr_klview"
// with the price area "kl_view" in its first pane, its item template and
// the red edge of the label strip, made from Norvik's resources and widget
// classes and the built-in indicator parameters. The price area's adapter
// counts the items it fills, and the window's refreshes (EventKLView) are
// counted too.
#pragma once

#include "Common/AppEvents.h"
#include "Norvik/WidgetClasses.h"
#include "chart/IdxConfig.h"
#include "controls/KlMcAdapter.h"
#include "controls/KlView.h"
#include "controls/KlViewWnd.h"
#include "controls/KlineCtl.h"
#include "recording_render_target.h"
#include "soui/SHostWnd.h"
#include "soui/controls/BasicControls.h"
#include "soui/controls/ListControlsReg.h"
#include "support/kit_driver.h"
#include "support/ui_fixture.h"

#include <memory>
#include <string>
#include <vector>

// The bar adapter, counting the items it fills.
class CountingBarAdapter : public CKlMcAdapter {
 public:
  void getView(int position, SOUI::SWindow *pItem, pugi::xml_node xmlTemplate) override {
    ++fills;
    CKlMcAdapter::getView(position, pItem, xmlTemplate);
  }
  int fills = 0;
};

// `count` bars a minute apart from 2021-01-04 09:00, each with its own
// prices: bar i opens at 4000 + i.
inline std::vector<CKlineBar> MakeBars(int count, int firstMinute = 0) {
  std::vector<CKlineBar> bars(static_cast<size_t>(count));
  const CTime start(2021, 1, 4, 9, 0, 0);
  for (int i = 0; i < count; ++i) {
    CKlineBar &bar = bars[static_cast<size_t>(i)];
    bar.time = start + CTimeSpan(0, 0, firstMinute + i, 0);
    bar.open = 4000 + i;
    bar.close = 4000 + i + (i % 2 == 0 ? 3 : -3);
    bar.high = bar.open + 5;
    bar.low = bar.open - 5;
  }
  return bars;
}

// A contract of exchange E1 with `tickSize`, as the K-line window shows one.
inline CContractInfo Contract(double tickSize) {
  CContractInfo contract;
  contract.m_commodity.m_exchange.m_exchangeNo = L"E1";
  contract.m_commodity.m_commodityType = 'F';
  contract.m_commodity.m_commodityNo = L"C1";
  contract.m_commodity.m_tickSize = tickSize;
  contract.m_contractNo = L"2101";
  return contract;
}

// The price area's element: "itemWidth" on the template is not read, so
// items are "defWidth" wide (default 6dp).
inline std::wstring KlViewElement(const std::wstring &attributes = L"", const std::wstring &templateAttributes = L"",
                                  const std::wstring &extraItem = L"") {
  return L"<klview name=\"kl_view\" pos=\"0,0,-0,-0\" " + attributes + L">"
         L"<template itemWidth=\"10\" colorHover=\"\" colorSelected=\"\" " + templateAttributes + L">"
         L"<window name=\"col1\" pos=\"0,0,-0,-0\" clipClient=\"1\">"
         L"<klinectl name=\"klctl\" pos=\"0,0,-0,-0\">"
         L"<img name=\"img_up\" pos=\"0,0,-0,@12\" skin=\"updown_arrow\" iconIndex=\"0\" show=\"0\"/>"
         L"<img name=\"img_down\" pos=\"0,0,-0,@12\" skin=\"updown_arrow\" iconIndex=\"1\" show=\"0\"/>"
         L"</klinectl>" + extraItem + L"</window></template></klview>";
}

// The crosshair overlay's element as the chart layout holds it: the marks,
// the crosshair lines and labels, and the detail box with its rows of
// 15 pixels (date, time, then caption and value of each readout).
inline std::wstring KlDrawViewElement(const std::wstring &name = L"kld_view") {
  std::wstring detail = L"<window name=\"wd_detail\" pos=\"0,0,@75,@280\" margin=\"1,1,1,1\" colorBorder=\"#FFFFFF\" "
                        L"colorBkgnd=\"#000000\" show=\"0\">";
  int top = 0;
  auto row = [&](const std::wstring &element) {
    detail += L"<text pos=\"0," + std::to_wstring(top) + L",-0,@15\" " + element + L"/>";
    top += 15;
  };
  row(L"name=\"txt_ddate\" align=\"right\" padding=\"0,0,5,0\" colorText=\"#FFFFFF\" text=\"20190101\"");
  row(L"name=\"txt_dtime\" align=\"right\" padding=\"0,0,5,0\" colorText=\"#FFFFFF\" text=\"01:01:01\"");
  const struct {
    const wchar_t *caption, *name, *colour, *text;
  } readouts[] = {
      {L"开盘", L"txt_open", L"#00FF00", L""},     {L"最高", L"txt_high", L"#FF0000", L""},
      {L"最低", L"txt_low", L"#00FF00", L""},      {L"收盘", L"txt_close", L"#FFFF00", L""},
      {L"涨跌", L"txt_zhangdie", L"#FFFF00", L""}, {L"涨幅", L"txt_zhangfu", L"#FFFF00", L"0%"},
      {L"成交量", L"txt_vol", L"#FFFF00", L""},    {L"持仓量", L"txt_pos", L"#FFFF00", L""},
  };
  for (const auto &r : readouts) {
    row(L"align=\"center\" colorText=\"#FFFFFF\" text=\"" + std::wstring(r.caption) + L"\"");
    row(L"name=\"" + std::wstring(r.name) + L"\" align=\"right\" padding=\"0,0,5,0\" colorText=\"" + r.colour +
        L"\" text=\"" + r.text + L"\"");
  }
  detail += L"</window>";
  return L"<kldrawview name=\"" + name + L"\" msgTransparent=\"1\">"
         L"<img name=\"img_khigh\" pos=\"0,0,@30,@1\" colorBkgnd=\"#FF3C3C\" show=\"0\"/>"
         L"<text name=\"txt_khigh\" pos=\"0,0\" text=\"0\" colorText=\"#FF3C3C\" show=\"0\"/>"
         L"<img name=\"img_klow\" pos=\"0,0,@30,@1\" colorBkgnd=\"#00F0F0\" show=\"0\"/>"
         L"<text name=\"txt_klow\" pos=\"0,0\" text=\"0\" colorText=\"#00F0F0\" show=\"0\"/>"
         L"<hr name=\"hr_hori\" pos=\"0,0,-0,@1\" size=\"2\" mode=\"horizontal\" colorLine=\"#FFFFFF\" show=\"0\"/>"
         L"<hr name=\"hr_vert\" pos=\"0,0,@1,-0\" size=\"2\" mode=\"vertical\" colorLine=\"#FFFFFF\" show=\"0\"/>" +
         detail +
         L"<text name=\"txt_data\" pos=\"0,0\" padding=\"1,1,1,1\" colorText=\"#FFFFFF\" colorBkgnd=\"#0000FF\" "
         L"margin=\"1,1,1,1\" colorBorder=\"#FFFFFF\" show=\"0\"/>"
         L"<text name=\"txt_time\" pos=\"0,0\" text=\"2019-01-01 00:00:00\" padding=\"1,1,1,1\" colorText=\"#FFFFFF\" "
         L"colorBkgnd=\"#0000FF\" margin=\"1,1,1,1\" colorBorder=\"#FFFFFF\" show=\"0\"/>"
         L"</kldrawview>";
}

class KlineViewFixture : public UiFixture {
 protected:
  static constexpr int kWidth = 475;  // a plot area 400 pixels wide
  static constexpr int kHeight = 300;

  void SetUp() override {
    UiFixture::SetUp();
    SOUI::RegisterBasicControls(*m_app);
    SOUI::RegisterListControls(*m_app);
    RegisterWidgetClasses(*m_app);
    m_config = std::make_unique<CIdxConfig>();
  }
  void TearDown() override {
    if (m_adapter != nullptr) m_adapter->Release();
    m_host.reset();  // before the application
    m_config.reset();
    UiFixture::TearDown();
  }

  // The K-line window with the price area, holding a counting adapter.
  void BuildWindow(const std::wstring &viewAttributes = L"", const std::wstring &templateAttributes = L"",
                   const std::wstring &extraItem = L"") {
    Build(L"<klviewwnd name=\"spr_klview\" pos=\"0,0,-0,-0\"><pane name=\"pane_price\">" +
          KlViewElement(viewAttributes, templateAttributes, extraItem) +
          L"<window name=\"kl_edge\" pos=\"75,0,@1,-0\" colorBkgnd=\"#FF0000\"/></pane></klviewwnd>");
    m_wnd = m_host->FindChildByName2<SOUI::SKlViewWnd>(L"spr_klview");
    ASSERT_NE(m_wnd, nullptr);
    m_wnd->GetEventSet()->subscribeEvent(EventKLView::EventID, &KlineViewFixture::OnRefresh, this);
    AttachCountingAdapter();
  }
  // The K-line window of the chart layout: the price area in the upper
  // pane, a sub pane "ka_1" below it and the crosshair overlay over both.
  void BuildChartWindow(const std::wstring &overlay = KlDrawViewElement()) {
    Build(L"<klviewwnd name=\"spr_klview\" pos=\"0,0,-0,-0\" sepSize=\"0\">"
          L"<pane name=\"pane_price\" idealSize=\"200\" priority=\"1\">" +
          KlViewElement() +
          L"<window name=\"kl_edge\" pos=\"75,0,@1,-0\" colorBkgnd=\"#FF0000\"/></pane>"
          L"<pane name=\"pane_sub\" idealSize=\"100\" priority=\"2\"><window name=\"ka_1\" pos=\"0,0,-0,-0\"/></pane>" +
          overlay + L"</klviewwnd>");
    m_wnd = m_host->FindChildByName2<SOUI::SKlViewWnd>(L"spr_klview");
    ASSERT_NE(m_wnd, nullptr);
    AttachCountingAdapter();
  }
  // The price area alone, outside any K-line window.
  void BuildBareView() {
    Build(KlViewElement());
    AttachCountingAdapter();
  }
  // As the K-line window loads history: copy, tell the observers, show the
  // newest bars.
  void Load(const std::vector<CKlineBar> &bars) {
    m_adapter->SetBars(bars);
    m_adapter->notifyDataSetChanged();
    m_view->ScrollToBar(static_cast<int>(bars.size()));
    Paint();
  }
  void Paint() { m_host->UpdateWindow(); }

  // Paints `wnd` and its children on a fresh recording target; the surface
  // under it lives as long as the test.
  SOUI::RefPtr<RecordingRenderTarget> RecordPaint(SOUI::SWindow *wnd) {
    SOUI::RefPtr<SOUI::IRenderTarget> surface;
    EXPECT_TRUE(m_app->GetRenderFactory()->CreateRenderTarget(kWidth, kHeight, surface.Receive()));
    m_surfaces.push_back(surface);
    auto recorder = SOUI::RefPtr<RecordingRenderTarget>::Adopt(new RecordingRenderTarget(surface.get()));
    const SOUI::CRect rc = wnd->GetWindowRect();
    wnd->RedrawRegion(recorder.get(), &rc);
    return recorder;
  }

  SOUI::CRect Client() const { return m_view->GetClientRect(); }
  int Pos() const { return m_view->GetScrollPos(FALSE); }
  int Pitch() const { return m_view->GetItemWidth(); }
  // The bars of the visible items, left to right.
  std::vector<int> VisibleBars() const {
    std::vector<int> bars;
    for (int i = 0; i < m_view->GetVisibleCount(); ++i) bars.push_back(m_view->GetFirstVisibleIndex() + i);
    return bars;
  }
  SOUI::SKlineCtl *CandleOf(int index) const {
    SOUI::SItemPanel *item = m_view->GetItemByIndex(index);
    return item != nullptr ? item->FindChildByName2<SOUI::SKlineCtl>(L"klctl") : nullptr;
  }

  std::unique_ptr<CIdxConfig> m_config;
  std::unique_ptr<RecordingHost> m_host;
  SOUI::SKlViewWnd *m_wnd = nullptr;
  SOUI::SKlView *m_view = nullptr;
  CountingBarAdapter *m_adapter = nullptr;  // one reference
  int m_refreshes = 0;
  std::vector<SOUI::RefPtr<SOUI::IRenderTarget>> m_surfaces;

 private:
  void Build(const std::wstring &xml) {
    m_host = std::make_unique<RecordingHost>(nullptr);
    ASSERT_NE(m_host->Create(nullptr, 0, 0, kWidth, kHeight), nullptr);
    m_host->SetAttribute(L"colorBkgnd", L"#000000");
    m_host->ShowWindow(SW_SHOW);
    ASSERT_TRUE(m_host->CreateChildren(xml.c_str()));
    m_host->UpdateChildrenPosition();
    m_view = m_host->FindChildByName2<SOUI::SKlView>(L"kl_view");
    ASSERT_NE(m_view, nullptr);
    Paint();
  }
  void AttachCountingAdapter() {
    m_adapter = new CountingBarAdapter();
    ASSERT_TRUE(m_view->SetAdapter(m_adapter));
    m_refreshes = 0;
  }
  bool OnRefresh(EventKLView *) {
    ++m_refreshes;
    return false;
  }
};
