// A small picture of the K-line window with bars, the MA lines, the four
// sub panes and the crosshair on, compared with its reference by 8x8 block
// averages (NORVIK_RENEW_PICTURES=1 renews it).
#include "kline_window_fixture.h"
#include "kline_window_scene.h"
#include "support/host_picture.h"

#include <gtest/gtest.h>

namespace {

using namespace SOUI;

class KlPictureTest : public KlWindowFixture {};

TEST_F(KlPictureTest, ChartWithCrosshairLooksLikeItsReference) {
  m_host->MoveWindow(0, 0, 480, 640);
  m_host->UpdateWindow();
  m_wnd->SetContract(Info(), 1);
  Load(WaveBars(200));
  FillVisibleScene(*m_wnd);
  m_host->UpdateWindow();
  const CPoint at = InPriceArea(120);
  m_drive->DoubleClickAt(at.x, at.y);
  m_drive->MoveTo(at.x, at.y);
  ASSERT_TRUE(m_wnd->IsCrosshairOn());
  ExpectHostLooksLike(*m_host, m_app->GetRenderFactory(), std::string(KL_WINDOW_FIXTURES) + "/kl_window_crosshair.png");
}

}  // namespace
