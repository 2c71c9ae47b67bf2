// The progress ring: its geometry and pens on a recording render target,
// its colours from attributes and colourising, and its pixels off screen.
#include "controls/ProgressRing.h"
#include "support/recording_render_target.h"
#include "widget_host_fixture.h"

#include <string>

using namespace SOUI;

namespace {

// "l,t,r,b", for comparisons that print what they saw.
std::string Str(const RECT &rc) {
  return std::to_string(rc.left) + "," + std::to_string(rc.top) + "," + std::to_string(rc.right) + "," +
         std::to_string(rc.bottom);
}

constexpr int kFlatGeometric = PS_GEOMETRIC | PS_ENDCAP_FLAT | PS_SOLID;

class ProgressRingTest : public WidgetHostFixture {
 protected:
  // A ring of `w` x `h` at the host's corner.
  SProgressRing *Ring(int w, int h, const wchar_t *attrs = L"") {
    m_host->DestroyChild(m_host->FindChildByName(L"prog_ring"));
    const std::wstring xml = L"<progressRing name='prog_ring' pos='0,0,@" + std::to_wstring(w) + L",@" +
                             std::to_wstring(h) + L"' min='0' max='100' value='0' showPercent='1' arcRate='0.1' " +
                             attrs + L"/>";
    Build(xml.c_str());
    return Find<SProgressRing>(L"prog_ring");
  }
  // Paints the ring alone through a recorder.
  RefPtr<RecordingRenderTarget> Record(SProgressRing *ring) {
    auto rec = RefPtr<RecordingRenderTarget>::Adopt(new RecordingRenderTarget(m_host->GetRenderTarget()));
    const CRect rc = ring->GetWindowRect();
    ring->RedrawRegion(rec.get(), &rc);
    return rec;
  }
};

TEST_F(ProgressRingTest, PensArcsAndPercentFollowTheValue) {
  SProgressRing *ring = Ring(200, 200);
  struct Case {
    int value;
    size_t arcs;
    float sweep;  // of the fore arc
    const wchar_t *text;
  } cases[] = {{0, 1, 0, L"0%"}, {25, 2, 90, L"25%"}, {100, 2, 360, L"100%"}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.value);
    ring->SetValue(c.value);
    RefPtr<RecordingRenderTarget> rec = Record(ring);
    ASSERT_EQ(rec->arcs.size(), c.arcs);
    const RecordingRenderTarget::Arc &back = rec->arcs[0];
    EXPECT_EQ(Str(back.rc), "5,5,195,195");  // 10 thick, inset by 5
    EXPECT_EQ(back.start, 0.0f);
    EXPECT_EQ(back.sweep, 360.0f);
    EXPECT_EQ(back.penWidth, 10);
    EXPECT_EQ(back.penStyle, kFlatGeometric);
    EXPECT_EQ(back.penColor, RGBA(0xFF, 0xFF, 0xFF, 0xFF));
    if (c.arcs == 2) {
      const RecordingRenderTarget::Arc &fore = rec->arcs[1];
      EXPECT_EQ(Str(fore.rc), Str(back.rc));
      EXPECT_EQ(fore.start, -90.0f);
      EXPECT_FLOAT_EQ(fore.sweep, c.sweep);
      EXPECT_EQ(fore.penWidth, 10);
      EXPECT_EQ(fore.penStyle, kFlatGeometric);
      EXPECT_EQ(fore.penColor, RGBA(0x3A, 0xAB, 0xF9, 0xFF));
    }
    ASSERT_EQ(rec->texts.size(), 1u);
    EXPECT_EQ(rec->texts[0].text, c.text);
    EXPECT_EQ(Str(rec->texts[0].rc), "0,0,200,200");
    EXPECT_EQ(rec->texts[0].format, static_cast<UINT>(DT_CENTER | DT_VCENTER | DT_SINGLELINE));
  }
}

TEST_F(ProgressRingTest, TheRingIsTheLargestCircleCentredInTheControl) {
  struct Case {
    int w, h;
    const char *arc;
  } cases[] = {{300, 200, "55,5,245,195"}, {200, 300, "5,55,195,245"}};
  for (const Case &c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    RefPtr<RecordingRenderTarget> rec = Record(Ring(c.w, c.h));
    ASSERT_EQ(rec->arcs.size(), 1u);
    EXPECT_EQ(Str(rec->arcs[0].rc), c.arc);
    EXPECT_EQ(rec->arcs[0].penWidth, 10);
  }
}

// Max equal to min: nothing to divide by; the back ring only and "0%".
TEST_F(ProgressRingTest, AnEmptyRangeDrawsTheBackRingAndZeroPercent) {
  SProgressRing *ring = Ring(200, 200, L"");
  ring->SetRange(40, 40);
  ring->SetValue(40);
  RefPtr<RecordingRenderTarget> rec = Record(ring);
  EXPECT_EQ(rec->arcs.size(), 1u);
  ASSERT_EQ(rec->texts.size(), 1u);
  EXPECT_EQ(rec->texts[0].text, L"0%");
}

TEST_F(ProgressRingTest, ColoursComeFromAttributesAndColourisingMovesTheForeOnly) {
  SProgressRing *ring = Ring(200, 200, L"colorBack='#102030' colorFore='@color/green'");
  EXPECT_EQ(ring->GetBackColor(), RGBA(0x10, 0x20, 0x30, 0xFF));
  EXPECT_EQ(ring->GetForeColor(), RGBA(0, 255, 0, 0xFF));
  // Empty or unreadable values are refused; the colour stays.
  EXPECT_NE(ring->SetAttribute(L"colorBack", L""), S_OK);
  EXPECT_NE(ring->SetAttribute(L"colorFore", L""), S_OK);
  EXPECT_NE(ring->SetAttribute(L"COLORFORE", L"@color/nosuch"), S_OK);
  EXPECT_EQ(ring->GetBackColor(), RGBA(0x10, 0x20, 0x30, 0xFF));
  EXPECT_EQ(ring->GetForeColor(), RGBA(0, 255, 0, 0xFF));
  // Attribute names in any case.
  EXPECT_EQ(ring->SetAttribute(L"COLORBACK", L"@color/white"), S_OK);
  EXPECT_EQ(ring->GetBackColor(), RGBA(255, 255, 255, 0xFF));

  m_host->DoColorize(RGBA(0, 0, 255, 0xFF));
  EXPECT_EQ(ring->GetBackColor(), RGBA(255, 255, 255, 0xFF));
  EXPECT_EQ(ring->GetForeColor(), RGBA(0, 0, 255, 0xFF));  // green's lightness, blue's hue
}

TEST_F(ProgressRingTest, OffScreenTheArcGrowsClockwiseFromTheTop) {
  SProgressRing *ring = Ring(200, 200, L"colorBack='#FFFFFF' colorFore='#FF0000'");
  ring->SetValue(25);
  m_host->UpdateWindow();
  // Points in the middle of the band (95 from the centre): just right of
  // the top, just left of it, just below 3 o'clock.
  EXPECT_EQ(Pixel(120, 7), 0x0000FF);  // inside the first quarter: fore
  EXPECT_EQ(Pixel(80, 7), 0xFFFFFF);   // before the top: back
  EXPECT_EQ(Pixel(193, 120), 0xFFFFFF);  // past the quarter: back
  EXPECT_EQ(Pixel(100, 30), 0x000000);   // the hole shows the host
  ring->SetValue(100);
  m_host->UpdateWindow();
  EXPECT_EQ(Pixel(80, 7), 0x0000FF);
  EXPECT_EQ(Pixel(193, 120), 0x0000FF);
}

}  // namespace
