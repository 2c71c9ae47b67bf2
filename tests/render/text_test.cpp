// Text in the CJK fonts the layouts name, measured and drawn with Pango.
#include <string>

#include "render_fixture.h"

namespace SOUI::testing {
namespace {

class TextTest : public RenderFixture {
 protected:
  void SetUp() override {
    MakeTarget(200, 100);
    m_rt->SetTextColor(kWhite);
  }
  // A description that fails to parse or a font that can't be made is recorded by EXPECT_TRUE
  // without ending the test, since a function that returns a value can't use ASSERT_TRUE.
  RefPtr<IFont> MakeFont(const wchar_t *desc, int scale = 100) {
    FontDesc fd;
    EXPECT_TRUE(ParseFontDesc(desc, &fd));
    RefPtr<IFont> font;
    EXPECT_TRUE(m_factory->CreateFont(fd, scale, font.Receive()));
    return font;
  }
};

TEST_F(TextTest, WindowsFacesAreDrawnWithNotoCjk) {
  EXPECT_EQ(MakeFont(L"face:微软雅黑,size:14")->ResolvedFamily(), "Noto Sans CJK SC");
  EXPECT_EQ(MakeFont(L"face:宋体,size:12")->ResolvedFamily(), "Noto Serif CJK SC");
  EXPECT_EQ(MakeFont(L"face:黑体,size:12")->ResolvedFamily(), "Noto Sans CJK SC");
  // With no face named, only the scale is tested: size 20 at 150 percent gives 20 * 150 / 100 = 30
  // pixels.
  EXPECT_EQ(MakeFont(L"size:20", 150)->PixelSize(), 30);
}

TEST_F(TextTest, ChineseTextMeasuresAndPaintsInsideItsExtent) {
  RefPtr<IFont> font = MakeFont(L"face:微软雅黑,size:14");
  m_rt->SelectObject(font.get());
  SIZE one{}, two{};
  ASSERT_TRUE(m_rt->MeasureText(L"中", -1, &one));
  ASSERT_TRUE(m_rt->MeasureText(L"中文", -1, &two));
  EXPECT_GT(one.cx, 0);
  EXPECT_GT(two.cx, one.cx);
  EXPECT_GE(two.cy, 14);

  ASSERT_TRUE(m_rt->TextOut(30, 20, L"中文"));
  const RECT box = PaintedBox();
  ASSERT_FALSE(IsRectEmpty(&box));
  // The intersection equals the painted box only if that box lies wholly within the measured
  // extent, so ink past any edge fails the comparison.
  const RECT extent{30, 20, 30 + two.cx, 20 + two.cy};
  RECT inside;
  IntersectRect(&inside, &box, &extent);
  EXPECT_EQ(inside, box) << "text painted outside its measured extent";
  // A small speck would also lie inside the extent, so the ink must span more than half the
  // measured width.
  EXPECT_GT(box.right - box.left, two.cx / 2);
}

TEST_F(TextTest, BiggerFontMeasuresBigger) {
  RefPtr<IFont> small = MakeFont(L"size:12");
  RefPtr<IFont> big = MakeFont(L"size:24,bold:1");
  SIZE a{}, b{};
  // MeasureText uses the font selected at that moment, so each selection has to come before its
  // measurement.
  m_rt->SelectObject(small.get());
  m_rt->MeasureText(L"价格", -1, &a);
  m_rt->SelectObject(big.get());
  m_rt->MeasureText(L"价格", -1, &b);
  EXPECT_GT(b.cx, a.cx);
  EXPECT_GT(b.cy, a.cy);
}

TEST_F(TextTest, TextColourIsSetAndReturned) {
  EXPECT_EQ(m_rt->SetTextColor(kRed), kWhite);
  EXPECT_EQ(m_rt->GetTextColor(), kRed);
  m_rt->TextOut(10, 10, L"中");
  bool red = false;
  // Only an exact match counts, so blended edge pixels don't pass and at least one pixel must
  // carry the full colour. Both loop conditions test `red`, which ends the scan at the first hit.
  for (int y = 10; y < 40 && !red; ++y)
    for (int x = 10; x < 40 && !red; ++x) red = m_rt->GetPixel(x, y) == kRed;
  EXPECT_TRUE(red);
}

TEST_F(TextTest, DrawTextAlignsInItsBox) {
  SIZE size{};
  m_rt->MeasureText(L"中文", -1, &size);
  const RECT box{0, 0, 200, 100};
  // Expected origins follow from the measured size. For a text of 28 x 20, the centred case starts
  // at ((200 - 28) / 2, (100 - 20) / 2) = (86, 40).
  struct Case {
    UINT format;
    LONG left, top;
  } cases[] = {
      {DT_LEFT | DT_TOP | DT_SINGLELINE, 0, 0},
      {DT_RIGHT | DT_SINGLELINE, 200 - size.cx, 0},
      {DT_CENTER | DT_VCENTER | DT_SINGLELINE, (200 - size.cx) / 2, (100 - size.cy) / 2},
      {DT_LEFT | DT_BOTTOM | DT_SINGLELINE, 0, 100 - size.cy},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.format);
    // Ink left by the previous case would widen the painted box, so the target is blackened before
    // each drawing.
    m_rt->FillSolidRect(&box, kBlack);
    RECT rc = box;
    // The returned height is that of the text alone in every case, even when it is centred or set
    // at the bottom of the box.
    EXPECT_EQ(m_rt->DrawText(L"中文", -1, &rc, c.format), size.cy);
    const RECT painted = PaintedBox();
    const RECT extent{c.left, c.top, c.left + size.cx, c.top + size.cy};
    RECT inside;
    IntersectRect(&inside, &painted, &extent);
    EXPECT_EQ(inside, painted);
    EXPECT_GT(painted.right - painted.left, size.cx / 2);
  }
}

TEST_F(TextTest, DrawTextCalcRectSizesWithoutPainting) {
  SIZE size{};
  m_rt->MeasureText(L"中文abc", -1, &size);
  // The box starts at 1 x 1 so that the result can't come from its old size; the left and top
  // edges must stay at 10.
  RECT rc{10, 10, 11, 11};
  m_rt->DrawText(L"中文abc", -1, &rc, DT_SINGLELINE | DT_CALCRECT);
  EXPECT_EQ(rc, (RECT{10, 10, 10 + size.cx, 10 + size.cy}));
  const RECT painted = PaintedBox();
  EXPECT_TRUE(IsRectEmpty(&painted));

  RECT two{0, 0, 200, 0};
  m_rt->DrawText(L"一\n二", -1, &two, DT_CALCRECT);
  // The line feed makes two lines because DT_SINGLELINE is absent. Two pixels are allowed for
  // rounding: with a line height of 20, the bottom must reach 38.
  EXPECT_GE(two.bottom, 2 * size.cy - 2);
}

TEST_F(TextTest, DrawTextClipsToItsBoxAndEllipsisFits) {
  const wchar_t *text = L"中文中文中文中文中文";
  RECT rc{10, 10, 40, 40};
  m_rt->DrawText(text, -1, &rc, DT_SINGLELINE);
  RECT painted = PaintedBox();
  EXPECT_GE(painted.left, 10);
  EXPECT_LE(painted.right, 40);

  const RECT all{0, 0, 200, 100};
  m_rt->FillSolidRect(&all, kBlack);
  RECT wide{10, 10, 40, 40};
  // The same text must pass the right edge once clipping is off, which proves that the text is too
  // long for the box and that clipping held it back above.
  m_rt->DrawText(text, -1, &wide, DT_SINGLELINE | DT_NOCLIP);
  EXPECT_GT(PaintedBox().right, 40);

  m_rt->FillSolidRect(&all, kBlack);
  RECT calc{0, 0, 60, 40};
  m_rt->DrawText(text, -1, &calc, DT_SINGLELINE | DT_END_ELLIPSIS | DT_CALCRECT);
  EXPECT_LE(calc.right, 60);
  EXPECT_GT(calc.right, 0);
}

TEST_F(TextTest, WordBreakWrapsInsideTheBoxWidth) {
  SIZE size{};
  m_rt->MeasureText(L"中文", -1, &size);
  // The box is two pixels wider than one word, so the three words need three lines. At a line
  // height of 20, the height must reach 3 * 20 - 3 = 57.
  RECT rc{0, 0, size.cx + 2, 100};
  const int height = m_rt->DrawText(L"中文 中文 中文", -1, &rc, DT_WORDBREAK | DT_CALCRECT);
  EXPECT_GE(height, 3 * size.cy - 3);
  EXPECT_LE(rc.right, size.cx + 2);
}

// Layouts are kept and handed out again for the same text, font and box:
// a text met again in another font, another box, a font made anew (which
// may take a released font's address) or after many other texts must be
// laid out for what it is now.
TEST_F(TextTest, TextLaidOutAgainFollowsItsFontAndBox) {
  const wchar_t *text = L"价格 1234.5";
  // The font stays selected after the call, so later steps that need another one select it again
  // themselves.
  auto Measure = [&](IFont *font) {
    m_rt->SelectObject(font);
    SIZE size{};
    EXPECT_TRUE(m_rt->MeasureText(text, -1, &size));
    return size;
  };
  RefPtr<IFont> small = MakeFont(L"size:12");
  RefPtr<IFont> big = MakeFont(L"size:24");
  const SIZE smallSize = Measure(small.get());
  const SIZE bigSize = Measure(big.get());
  EXPECT_GT(bigSize.cx, smallSize.cx);
  EXPECT_EQ(Measure(small.get()).cx, smallSize.cx);
  EXPECT_EQ(Measure(big.get()).cx, bigSize.cx);

  // Sizes alternate, 24 for even and 12 for odd, so a font that takes the address of the one just
  // released has the other size. A layout found by address alone would then give the wrong width.
  for (int i = 0; i < 8; ++i) {
    RefPtr<IFont> passing = MakeFont(i % 2 ? L"size:12" : L"size:24");
    EXPECT_EQ(Measure(passing.get()).cx, i % 2 ? smallSize.cx : bigSize.cx) << "font made " << i;
    m_rt->SelectObject(small.get());  // the target lets go of the passing font
  }

  m_rt->SelectObject(small.get());
  RECT line{0, 0, smallSize.cx / 2, 100};
  // Both calls share text, font and box and differ only in their flags, so a layout kept for the
  // single line must not serve the wrapped one.
  RECT wrapped = line;
  m_rt->DrawText(text, -1, &line, DT_SINGLELINE | DT_CALCRECT);
  m_rt->DrawText(text, -1, &wrapped, DT_WORDBREAK | DT_CALCRECT);
  EXPECT_EQ(line.bottom, smallSize.cy);
  EXPECT_GT(wrapped.bottom, smallSize.cy);

  // A thousand different strings, "0" to "999", crowd the kept layouts before the first text is
  // measured again.
  for (int i = 0; i < 1000; ++i) {
    const std::wstring other = std::to_wstring(i);
    SIZE size{};
    m_rt->MeasureText(other.c_str(), -1, &size);
  }
  EXPECT_EQ(Measure(big.get()).cx, bigSize.cx);

  // Painted from a kept layout, the text still lands where it is asked to.
  m_rt->SelectObject(small.get());
  m_rt->TextOut(50, 30, text);
  const RECT box = PaintedBox();
  EXPECT_GE(box.left, 50);
  EXPECT_GE(box.top, 30);
  EXPECT_LE(box.right, 50 + smallSize.cx);
}

// The letters "ab" have no descenders, so with the same size and origin a lower bottom edge can
// only come from the underline.
TEST_F(TextTest, UnderlinePaintsBelowTheGlyphs) {
  RefPtr<IFont> plain = MakeFont(L"size:14");
  RefPtr<IFont> underlined = MakeFont(L"size:14,underline:1");
  m_rt->SelectObject(plain.get());
  m_rt->TextOut(10, 10, L"ab");
  const LONG plainBottom = PaintedBox().bottom;
  const RECT all{0, 0, 200, 100};
  m_rt->FillSolidRect(&all, kBlack);
  m_rt->SelectObject(underlined.get());
  m_rt->TextOut(10, 10, L"ab");
  EXPECT_GT(PaintedBox().bottom, plainBottom);
}

}  // namespace
}  // namespace SOUI::testing
