// The K-line window built from its layout (CHART_KL_VIEW) in a host off
// screen with Norvik's resources and the built-in indicator parameters, with
// its drawing overlay. The host records the events that reach it and the
// points of presses and context menus.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Common/AppEvents.h"
#include "DrawBox/DrawLineFactory.h"
#include "DrawBox/QXLine.h"
#include "Common/MarketModel.h"
#include "chart/IdxConfig.h"
#include "controls/KAssistView.h"
#include "controls/KDrawView.h"
#include "controls/KlMcAdapter.h"
#include "controls/KlView.h"
#include "chart/FsFormat.h"
#include "controls/KlViewWnd.h"
#include "res/norvik_ui_fixture.h"
#include "soui/SObjectFactory.h"
#include "support/kit_driver.h"

// The contract an EventKLView announced.
struct KlShown {
  std::wstring exchangeNo;
  std::wstring commodityNo;
  int32_t commodityType = 0;
  std::wstring contractNo;
};

class KlHost : public RecordingHost {
 public:
  KlHost() : RecordingHost(nullptr) {}
  BOOL _HandleEvent(SOUI::EventArgs *e) override {
    if (auto *press = dynamic_cast<SOUI::EventLButtonDown *>(e); press != nullptr && IsFromWindow(*e))
      presses.push_back(press->pt);
    if (auto *menu = dynamic_cast<SOUI::EventCtxMenu *>(e); menu != nullptr && IsFromWindow(*e))
      menus.push_back(menu->pt);
    if (auto *kl = dynamic_cast<EventKLView *>(e); kl != nullptr && IsFromWindow(*e))
      shown.push_back({kl->m_exchangeNo.c_str(), kl->m_commodityNo.c_str(), kl->m_commodityType, kl->m_contractNo.c_str()});
    return RecordingHost::_HandleEvent(e);
  }
  std::vector<POINT> presses;  // EventLButtonDown fired by the K-line window
  std::vector<POINT> menus;    // EventCtxMenu fired by the K-line window
  std::vector<KlShown> shown;  // EventKLView fired by the K-line window

 private:
  static bool IsFromWindow(const SOUI::EventArgs &e) {
    return e.nameFrom != nullptr && std::wstring(e.nameFrom) == L"spr_klview";
  }
};

class KlWindowFixture : public NorvikUiFixture {
 protected:
  static constexpr int kWidth = 800;
  static constexpr int kHeight = 600;

  void SetUp() override {
    NorvikUiFixture::SetUp();
    m_config = std::make_unique<CIdxConfig>();
    MarketTree.clear();
    Build(L"<include src=\"LAYOUT:CHART_KL_VIEW\"/>");
  }
  void TearDown() override {
    m_drive.reset();
    m_host.reset();
    MarketTree.clear();
    m_config.reset();
    NorvikUiFixture::TearDown();
  }

  void Build(const wchar_t *xml) {
    m_drive.reset();
    m_host = std::make_unique<KlHost>();
    ASSERT_NE(m_host->Create(nullptr, 0, 0, kWidth, kHeight), nullptr);
    m_host->ShowWindow(SW_SHOW);
    ASSERT_TRUE(m_host->CreateChildren(xml));
    m_host->UpdateChildrenPosition();
    m_host->UpdateWindow();
    m_wnd = m_host->FindChildByName2<SOUI::SKlViewWnd>(L"spr_klview");
    ASSERT_NE(m_wnd, nullptr);
    m_view = m_wnd->GetKlView();
    m_drive = std::make_unique<KitDriver>(m_host.get());
  }

  // A contract of exchange "SHFE", commodity "rb" (type 'F', tick 1).
  static CContractInfo Info(double tick = 1) {
    CContractInfo info;
    info.m_contractNo = L"2701";
    info.m_commodity.m_commodityNo = L"rb";
    info.m_commodity.m_commodityType = 'F';
    info.m_commodity.m_exchange.m_exchangeNo = L"SHFE";
    info.m_commodity.m_tickSize = tick;
    return info;
  }
  static CContract *AddContract(const CContractInfo &info) {
    CExchangeNode &exchange =
        MarketTree.try_emplace(info.m_commodity.m_exchange.m_exchangeNo, info.m_commodity.m_exchange).first->second;
    CCommodityNode &commodity =
        exchange.m_commodities.try_emplace(info.m_commodity.m_commodityNo, info.m_commodity).first->second;
    return &commodity.m_contracts.try_emplace(info.m_contractNo, info).first->second;
  }

  // `count` bars a minute apart from 2026-12-16 09:00: bar i opens at
  // 4000 + i and closes 3 above (even i) or below (odd i).
  static std::vector<CKlineBar> Bars(int count) {
    std::vector<CKlineBar> bars(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
      CKlineBar &bar = bars[static_cast<size_t>(i)];
      bar.time = CTime(2026, 12, 16, 9, 0, 0) + CTimeSpan(0, 0, i, 0);
      bar.open = 4000 + i;
      bar.close = 4000 + i + (i % 2 == 0 ? 3 : -3);
      bar.high = bar.open + 5;
      bar.low = bar.open - 5;
      bar.volume = 100 + i;
      bar.amount = 2000 + i;
    }
    return bars;
  }
  CKlMcAdapter *Adapter() const { return dynamic_cast<CKlMcAdapter *>(m_view->GetAdapter()); }
  // As the window loads history: the bars, the newest in view.
  void Load(const std::vector<CKlineBar> &bars) {
    Adapter()->SetBars(bars);
    Adapter()->notifyDataSetChanged();
    m_view->ScrollToBar(static_cast<int>(bars.size()));
    m_host->UpdateWindow();
  }
  CQXLine *QxLine() const { return m_host->FindChildByName2<CQXLine>(L"test_qxline"); }
  // A segment from bar `from` to bar `to` of those loaded, at 4000 and
  // 4010, appended to the overlay and not stored.
  CDrawLine *AddSegment(int from, int to) {
    CDrawLine *segment = CreateDrawLine(kDrawLineSegment, m_view, QxLine());
    QxLine()->AppendDrawing(segment);
    CDrawLineAttRecord attributes;
    attributes.m_show = 1;
    attributes.m_size = 1;
    std::vector<CDrawLinePointRecord> points(2);
    points[0].m_time = Adapter()->GetBars()[static_cast<size_t>(from)].time.GetTime();
    points[0].m_price = 4000;
    points[1].m_time = Adapter()->GetBars()[static_cast<size_t>(to)].time.GetTime();
    points[1].m_price = 4010;
    segment->Load(attributes, points);
    return segment;
  }
  // Whether every anchor of every drawing sits on its bar's centre.
  bool DrawingsOnTheirBars() const {
    for (const auto &drawing : QxLine()->GetDrawings()) {
      for (const CDrawAnchor &anchor : drawing->GetAnchors()) {
        int x = 0;
        if (!m_view->TimeToX(CTime(anchor.m_point.m_time), x)) return false;
        if (anchor.m_x != x) return false;
      }
    }
    return true;
  }
  SOUI::SSplitPane *Pane(int i) const { return m_wnd->GetPane(i); }
  SOUI::CKAssistView *Sub(int pane) const { return Pane(pane)->FindChildByName2<SOUI::CKAssistView>(L"ka_1"); }
  std::wstring Text(SOUI::SWindow *root, const wchar_t *name) const {
    SOUI::SWindow *w = root->FindChildByName(name);
    return w != nullptr ? w->GetWindowText().str() : L"<missing>";
  }
  bool Shown(const wchar_t *name) const { return m_wnd->FindChildByName(name)->IsVisible(FALSE) != FALSE; }
  // Twenty drags of 400 pixels to the right in the price area: far enough
  // to reach the oldest of a few hundred bars, then on at the left end.
  void DragToTheLeftEnd() {
    const SOUI::CPoint p = InPriceArea(10);
    for (int drag = 0; drag < 20; ++drag) {
      m_drive->MoveTo(p.x, p.y);
      m_drive->Post(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x, p.y));
      m_drive->MoveTo(p.x + 400, p.y, MK_LBUTTON);
      m_drive->Post(WM_LBUTTONUP, 0, MAKELPARAM(p.x + 400, p.y));
    }
  }
  // A point inside the price area, `dx` right of the axis strip.
  SOUI::CPoint InPriceArea(int dx = 100) const {
    const SOUI::CRect rc = m_view->GetWindowRect();
    return SOUI::CPoint(rc.left + SOUI::SKlView::kLabelStrip + dx, rc.CenterPoint().y);
  }

  std::unique_ptr<CIdxConfig> m_config;
  std::unique_ptr<KlHost> m_host;
  std::unique_ptr<KitDriver> m_drive;
  SOUI::SKlViewWnd *m_wnd = nullptr;
  SOUI::SKlView *m_view = nullptr;
};
