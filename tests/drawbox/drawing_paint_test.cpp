// Painting a drawing: its path in the pen of its style, size and colour
// (the select colour while highlighted), the anchors' grips always and
// whole, and the labels in the label font just above the line.
#include <soui/SApplication.h>

#include "DrawBox/DrawOrderLine.h"
#include "drawbox/drawing_fixture.h"
#include "support/recording_render_target.h"

namespace {

constexpr COLORREF kBlack = 0xff000000;
constexpr COLORREF kGreen = 0xff00ff00;
constexpr COLORREF kSelect = 0xff901eff;

class DrawingPaintTest : public DrawingTest {
 protected:
  void SetUp() override {
    DrawingTest::SetUp();
    ASSERT_TRUE(m_app->GetRenderFactory()->CreateRenderTarget(500, 320, m_rt.Receive()));
    const RECT all{0, 0, 500, 320};
    m_rt->FillSolidRect(&all, kBlack);
  }
  COLORREF Pixel(int x, int y) { return m_rt->GetPixel(x, y); }
  // How many pixels of `rc` have exactly `color`.
  int CountColor(RECT rc, COLORREF color) {
    int n = 0;
    for (int y = rc.top; y < rc.bottom; ++y)
      for (int x = rc.left; x < rc.right; ++x) n += Pixel(x, y) == color ? 1 : 0;
    return n;
  }
  bool Untouched() { return CountColor(RECT{0, 0, 500, 320}, kBlack) == 500 * 320; }

  SOUI::RefPtr<SOUI::IRenderTarget> m_rt;
};

// A 2-px segment along y 200 from (100, 200) to (200, 200) covers the rows
// 199 and 200; its grips' 2-px outlines run inside their 8 by 8 squares.
TEST_F(DrawingPaintTest, PaintsThePathAndTheGripsInTheDrawingsPen) {
  CDrawLine *segment = Loaded(kDrawLineSegment, {{100, 200}, {200, 200}}, {0, 0}, kGreen);
  segment->Draw(m_rt.get());
  EXPECT_EQ(Pixel(150, 199), kGreen);
  EXPECT_EQ(Pixel(150, 200), kGreen);
  EXPECT_EQ(Pixel(150, 198), kBlack);
  EXPECT_EQ(Pixel(150, 201), kBlack);
  // The grips: outlined, hollow, also on a drawing that is not highlighted.
  for (POINT corner : {POINT{96, 196}, POINT{103, 196}, POINT{96, 203}, POINT{103, 203}, POINT{196, 196}, POINT{203, 203}})
    EXPECT_EQ(Pixel(corner.x, corner.y), kGreen) << corner.x << "," << corner.y;
  EXPECT_EQ(Pixel(98, 198), kBlack);
  EXPECT_EQ(Pixel(205, 200), kBlack);
}

TEST_F(DrawingPaintTest, PenFollowsTheDrawingsSizeAndStyle) {
  struct {
    int size, style;
    int rowsCovered;  // at x 150
    bool gaps;        // along the line
  } const cases[] = {{2, PS_SOLID, 2, false}, {4, PS_SOLID, 4, false}, {6, PS_SOLID, 6, false}, {2, PS_DASH, 2, true}};
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << "size " << c.size << " style " << c.style);
    const RECT all{0, 0, 500, 320};
    m_rt->FillSolidRect(&all, kBlack);
    CDrawLine *segment = Make(kDrawLineSegment);
    CDrawLineAttRecord attributes;
    attributes.m_show = 1;
    attributes.m_color = kGreen;
    attributes.m_size = c.size;
    attributes.m_style = c.style;
    segment->Load(attributes, {PointAt({100, 200}), PointAt({300, 200})});
    segment->Draw(m_rt.get());
    EXPECT_EQ(CountColor(RECT{150, 190, 151, 210}, kGreen), c.rowsCovered);
    const int along = CountColor(RECT{110, 200, 290, 201}, kGreen);
    if (c.gaps) {
      EXPECT_GT(along, 40);
      EXPECT_LT(along, 170);
    } else {
      EXPECT_EQ(along, 180);
    }
  }
}

// A grip is a handle to take hold of: whatever the line's style, its
// outline is whole, in the line's colour and width.
TEST_F(DrawingPaintTest, GripsAreWholeOutlinesWhateverTheLinesStyle) {
  const RECT grip{96, 196, 104, 204};  // the first anchor's, at (100, 200)
  int whole = -1;
  for (int style : {PS_SOLID, PS_DASH, PS_DOT, PS_DASHDOT, PS_DASHDOTDOT}) {
    SCOPED_TRACE(testing::Message() << "style " << style);
    const RECT all{0, 0, 500, 320};
    m_rt->FillSolidRect(&all, kBlack);
    CDrawLine *segment = Make(kDrawLineSegment);
    CDrawLineAttRecord attributes;
    attributes.m_show = 1;
    attributes.m_color = kGreen;
    attributes.m_size = 2;
    attributes.m_style = style;
    // Upwards from the grip, so that the path leaves its outline alone.
    segment->Load(attributes, {PointAt({100, 200}), PointAt({100, 40})});
    segment->Draw(m_rt.get());
    // The grip's sides and its bottom, away from the path.
    const int outline = CountColor(RECT{grip.left, grip.top, 98, grip.bottom}, kGreen) +
                        CountColor(RECT{102, grip.top, grip.right, grip.bottom}, kGreen) +
                        CountColor(RECT{98, 202, 102, grip.bottom}, kGreen);
    if (whole < 0) whole = outline;
    EXPECT_EQ(outline, whole);
    for (POINT corner : {POINT{96, 196}, POINT{103, 196}, POINT{96, 203}, POINT{103, 203}})
      EXPECT_EQ(Pixel(corner.x, corner.y), kGreen) << corner.x << "," << corner.y;
  }
  EXPECT_EQ(whole, 40);
}

TEST_F(DrawingPaintTest, HighlightedDrawingsPaintInTheSelectColour) {
  CDrawLine *segment = Loaded(kDrawLineSegment, {{100, 200}, {200, 200}}, {0, 0}, kGreen);
  segment->SetHighlighted(true);
  EXPECT_TRUE(segment->IsHighlighted());
  segment->Draw(m_rt.get());
  EXPECT_EQ(Pixel(150, 200), kSelect);
  EXPECT_EQ(Pixel(96, 196), kSelect);
  EXPECT_EQ(CountColor(RECT{0, 0, 500, 320}, kGreen), 0);

  segment->SetHighlighted(false);
  segment->Draw(m_rt.get());
  EXPECT_EQ(Pixel(150, 200), kGreen);
}

TEST_F(DrawingPaintTest, NothingIsPaintedWhileHiddenOrWithoutAFigure) {
  CDrawLine *hidden = Make(kDrawLineSegment);
  CDrawLineAttRecord attributes;
  attributes.m_color = kGreen;
  attributes.m_size = 2;
  hidden->Load(attributes, {PointAt({100, 200}), PointAt({200, 200})});  // show 0
  hidden->Draw(m_rt.get());
  EXPECT_TRUE(Untouched());

  // An arc on one price has no figure: not even its grips are painted, and
  // what is not painted does not answer the mouse.
  CDrawLine *arc = Loaded(kDrawLineArc, {{100, 200}, {200, 200}}, {0, 0}, kGreen);
  arc->Draw(m_rt.get());
  EXPECT_TRUE(Untouched());
  EXPECT_FALSE(arc->HitTest(POINT{200, 200}));
  EXPECT_EQ(arc->GetHitPart(), CDrawLine::kHitNothing);
  EXPECT_FALSE(hidden->HitTest(POINT{150, 200}));

  // A drawing whose bar is not loaded.
  CDrawLine *unloaded = Loaded(kDrawLineSegment, {{100, 200}, {200, 200}}, {0, 0}, kGreen);
  m_host.SetBars(3);
  unloaded->Recompute(true);
  unloaded->Draw(m_rt.get());
  EXPECT_TRUE(Untouched());
  // Its grips keep their old places, and do not answer there.
  EXPECT_FALSE(unloaded->HitTest(unloaded->GetAnchors()[0].ScreenPoint()));
}

// Labels: in the font "宋体" of size 12 from the kit's font pool, the text
// colour being the pen's and restored afterwards.
class DrawingLabelTest : public DrawingPaintTest {
 protected:
  SIZE LabelSize(const wchar_t *text) {
    SOUI::IFont *font = m_app->GetUiDef().GetFont(L"face:宋体,size:12", 100);
    SOUI::RefPtr<SOUI::IRenderTarget> rt;
    m_app->GetRenderFactory()->CreateRenderTarget(10, 10, rt.Receive());
    rt->SelectObject(font);
    SIZE size{0, 0};
    rt->MeasureText(text, -1, &size);
    return size;
  }
  // Draws through a recording target and answers the one text drawn; the
  // text colour and the font are checked to be restored.
  RecordingRenderTarget::Text DrawLabel(CDrawLine *drawing) {
    RecordingRenderTarget recorder(m_rt.get());
    m_rt->SetTextColor(0xff123456);
    SOUI::IRenderObj *font = m_rt->GetCurrentObject(SOUI::OT_FONT);
    drawing->Draw(&recorder);
    EXPECT_EQ(m_rt->GetTextColor(), 0xff123456u);
    EXPECT_EQ(m_rt->GetCurrentObject(SOUI::OT_FONT), font);
    EXPECT_EQ(recorder.texts.size(), 1u);
    return recorder.texts.empty() ? RecordingRenderTarget::Text{} : recorder.texts[0];
  }
  // How many pixels of `rc` are mostly of the colour's green or of its red
  // (text is smoothed, so few pixels are exact).
  int CountGreenish(RECT rc) {
    int n = 0;
    for (int y = rc.top; y < rc.bottom; ++y)
      for (int x = rc.left; x < rc.right; ++x) {
        const COLORREF c = Pixel(x, y);
        n += GetGValue(c) > 128 && GetRValue(c) < 64 ? 1 : 0;
      }
    return n;
  }
};

TEST_F(DrawingLabelTest, HorizontalLinePriceEndsAtTheRightEdgeJustAboveTheLine) {
  CDrawLine *level = Loaded(kDrawLinePriceLevel, {{100, 201}}, {0, 0}, kGreen);
  const RecordingRenderTarget::Text label = DrawLabel(level);
  const SIZE size = LabelSize(L"3999.50");
  EXPECT_EQ(label.text, L"3999.50");
  EXPECT_EQ(label.rc.left, 475 - size.cx - 1);
  EXPECT_EQ(label.rc.top, 201 - size.cy);
  EXPECT_EQ(label.rc.right, 475);
  EXPECT_EQ(label.rc.bottom, 201);
  EXPECT_EQ(label.format, 0u);
  EXPECT_GT(CountGreenish(label.rc), 10);
  EXPECT_EQ(CountGreenish(RECT{label.rc.left, 201 + 2, label.rc.right, 201 + 2 + size.cy}), 0);

  // Highlighted, the label takes the select colour too.
  const RECT all{0, 0, 500, 320};
  m_rt->FillSolidRect(&all, kBlack);
  level->SetHighlighted(true);
  DrawLabel(level);
  EXPECT_EQ(CountGreenish(label.rc), 0);
}

TEST_F(DrawingLabelTest, DrawOrderLabelStartsAtTheLeftEdgeJustAboveTheLine) {
  CDrawOrderLine *line = OrderLine(3, 1, 4000);
  const RecordingRenderTarget::Text label = DrawLabel(line);
  const SIZE size = LabelSize(L"买开3手 4000.0");
  EXPECT_EQ(label.text, L"买开3手 4000.0");
  EXPECT_EQ(label.rc.left, 76);
  EXPECT_EQ(label.rc.top, 200 - size.cy - 1);
  EXPECT_EQ(label.rc.right, 76 + size.cx);
  EXPECT_EQ(label.rc.bottom, 200);
  EXPECT_EQ(Pixel(300, 200), 0xffffffffu);  // white
  EXPECT_EQ(Pixel(300, 210), kBlack);
}

}  // namespace
