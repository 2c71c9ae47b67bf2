// One sub-indicator pane "ka_1" off screen, inside a K-line window or bare.
// The pane's rectangle does not start at the host's corner (L = 5, T = 20,
// H = 120), so that code measuring from 0 instead of the pane's own edges
// shows.
#pragma once

#include "kline_view_fixture.h"
#include "recording_render_target.h"
#include "widget_host_fixture.h"

#include "controls/KAssistView.h"

#include <string>
#include <vector>

class AssistViewFixture : public WidgetHostFixture {
 protected:
  static constexpr int kWidth = 480;
  static constexpr int kHeight = 140;
  // The pane's window rectangle.
  static constexpr int L = 5;
  static constexpr int T = 20;
  static constexpr int H = 120;
  static constexpr int B = T + H;
  static constexpr int R = kWidth;
  static constexpr int kAxis = L + 75;
  // Bars as the price area lays them out: 8 pixels wide, 10 apart, the
  // first one 1 pixel right of the axis.
  static constexpr int kPitch = 10;
  static constexpr int kBarWidth = 8;

  SIZE HostSize() const override { return SIZE{kWidth, kHeight}; }

  // The pane with `idxAttribute` as its "idx" in a K-line window showing a
  // contract of tick 0.01, or in a plain window; the one built before goes.
  void BuildPane(const std::wstring &idxAttribute, bool inKlineWindow = true) {
    BuildLayout(L"<kassistview name=\"ka_1\" idx=\"" + idxAttribute + L"\" pos=\"5,20,-0,-0\"/>", inKlineWindow);
  }
  void BuildPane(int code, bool inKlineWindow = true) { BuildPane(std::to_wstring(code), inKlineWindow); }
  void BuildLayout(const std::wstring &paneXml, bool inKlineWindow = true) {
    if (SOUI::SWindow *previous = m_host->GetWindow(SOUI::GSW_FIRSTCHILD)) m_host->DestroyChild(previous);
    m_wnd = nullptr;
    Build((inKlineWindow ? L"<klviewwnd name=\"spr_klview\" pos=\"0,0,-0,-0\"><pane name=\"pane_sub\">" + paneXml +
                               L"</pane></klviewwnd>"
                         : L"<window name=\"plain\" pos=\"0,0,-0,-0\">" + paneXml + L"</window>")
              .c_str());
    m_pane = Find<SOUI::CKAssistView>(L"ka_1");
    ASSERT_NE(m_pane, nullptr);
    ASSERT_EQ(m_pane->GetWindowRect(), SOUI::CRect(L, T, R, B));
    if (inKlineWindow) {
      m_wnd = Find<SOUI::SKlViewWnd>(L"spr_klview");
      ASSERT_NE(m_wnd, nullptr);
      m_wnd->SetContract(Contract(0.01), 1);
    }
  }

  // Bar `i`'s rectangle in the price area.
  static SOUI::CRect BarRect(int i) {
    const int left = kAxis + 1 + i * kPitch;
    return SOUI::CRect(left, 0, left + kBarWidth, 300);
  }
  static int CentreOf(const SOUI::CRect &bar) { return bar.left + bar.Width() / 2; }
  static CTime BarTime(int i) { return CTime(2021, 1, 4, 9, 0, 0) + CTimeSpan(0, 0, i, 0); }

  // As the K-line window rebuilds the pane: a point per bar, left to right,
  // then the range.
  struct Values {
    double v1 = 0, v2 = 0, v3 = 0;
  };
  void Fill(const std::vector<Values> &points, COLORREF colour = RGBA(0xFF, 0x3C, 0x3C, 255)) {
    m_pane->ClearPoints();
    for (size_t i = 0; i < points.size(); ++i) {
      const int bar = static_cast<int>(i);
      m_pane->AddPoint(points[i].v1, points[i].v2, points[i].v3, colour, BarRect(bar), BarTime(bar));
    }
    m_pane->RecomputeRange();
  }

  // Paints the pane on a fresh recording target of the host's size.
  template <class Recorder = RecordingRenderTarget>
  SOUI::RefPtr<Recorder> Record() {
    SOUI::RefPtr<SOUI::IRenderTarget> surface;
    EXPECT_TRUE(m_app->GetRenderFactory()->CreateRenderTarget(kWidth, kHeight, surface.Receive()));
    m_surfaces.push_back(surface);
    auto recorder = SOUI::RefPtr<Recorder>::Adopt(new Recorder(surface.get()));
    const SOUI::CRect rc = m_pane->GetWindowRect();
    m_pane->RedrawRegion(recorder.get(), &rc);
    return recorder;
  }

  SOUI::SKlViewWnd *m_wnd = nullptr;
  SOUI::CKAssistView *m_pane = nullptr;
  std::vector<SOUI::RefPtr<SOUI::IRenderTarget>> m_surfaces;
};
