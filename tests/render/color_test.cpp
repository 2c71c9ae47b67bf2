// Colour texts and font descriptors as layouts and programs write them.
#include <gtest/gtest.h>

#include "soui/render/color.h"
#include "soui/render/fontdesc.h"

namespace SOUI {
namespace {

// Hex text has six or eight digits in either case, and both function names take three or four
// decimal components. Without an alpha the colour is opaque, so rgb(1,2,3) ends in 255. Blanks
// around the text and around each number are skipped.
TEST(ParseColorTest, ReadsTheKitsColourForms) {
  struct Case {
    const wchar_t *text;
    COLORREF expected;
  } cases[] = {
      {L"#FF0000", RGBA(255, 0, 0, 255)},
      {L"#fffe54", RGBA(255, 254, 84, 255)},
      {L"#0A0C14d5", RGBA(0x0A, 0x0C, 0x14, 0xD5)},  // alpha last
      {L"#FFFF00FF", RGBA(255, 255, 0, 255)},
      {L"#00000000", RGBA(0, 0, 0, 0)},
      {L"rgb(1,2,3)", RGBA(1, 2, 3, 255)},
      {L"RGBA(255,0,0,150)", RGBA(255, 0, 0, 150)},
      {L"RGBA(255, 254, 84)", RGBA(255, 254, 84, 255)},
      {L"rgba( 192 , 56 , 204 , 0 )", RGBA(192, 56, 204, 0)},
      {L"RGB(10,20,30,40)", RGBA(10, 20, 30, 40)},
      {L"  #e7e7e7  ", RGBA(0xE7, 0xE7, 0xE7, 255)},
  };
  for (const Case &c : cases) {
    // Seeded with a value that no case expects, so a parse that reports success without writing
    // the colour still fails.
    COLORREF cr = 0x12345678;
    EXPECT_TRUE(ParseColor(c.text, &cr)) << c.text;
    EXPECT_EQ(cr, c.expected) << c.text;
  }
}

TEST(ParseColorTest, RefusesOtherTextAndKeepsTheOldValue) {
  // Hex strings of 3, 7 and 9 digits are refused, as are two or five components, values outside 0
  // to 255, and anything after the closing bracket.
  const wchar_t *bad[] = {
      L"",          L"#",          L"#FFF",          L"#FF00000",     L"#FF0000000", L"#GG0000",
      L"FF0000",    L"rgb(1,2)",   L"rgb(1,2,3,4,5)", L"rgb(256,0,0)", L"rgb(-1,0,0)", L"rgb(1,2,3",
      L"rgb 1,2,3", L"rgb(1,,3)",  L"rgb(1,2,3)x",   L"red",         L"rgb(0x10,0,0)",
  };
  for (const wchar_t *text : bad) {
    COLORREF cr = 0x12345678;
    EXPECT_FALSE(ParseColor(text, &cr)) << text;
    EXPECT_EQ(cr, 0x12345678u) << text;
  }
}

// Keys match in any case and blanks around keys and values are dropped.
TEST(ParseFontDescTest, ReadsKeysOverTheDefaults) {
  FontDesc desc;
  ASSERT_TRUE(ParseFontDesc(
      L"face:宋体,bold:0,italic:1,underline:1,strike:0,size:12,style:StrokeAndFill,blurStyle:solid,blurRadius:3",
      &desc));
  EXPECT_EQ(desc.face, L"宋体");
  EXPECT_EQ(desc.size, 12);
  EXPECT_FALSE(desc.bold);
  EXPECT_TRUE(desc.italic);
  EXPECT_TRUE(desc.underline);
  EXPECT_FALSE(desc.strike);

  // Only size and weight are given here, so the face must come from the default.
  FontDesc partial;
  ASSERT_TRUE(ParseFontDesc(L"Size: 18 , BOLD:1", &partial));
  EXPECT_EQ(partial.face, L"微软雅黑");
  EXPECT_EQ(partial.size, 18);
  EXPECT_TRUE(partial.bold);
}

TEST(ParseFontDescTest, RefusesMalformedParts) {
  for (const wchar_t *bad : {L"face", L"size:0", L"size:abc", L"bold:2", L"size:-3", L"bold:"}) {
    FontDesc desc;
    // None of the texts contains 33, so a changed size means a failed parse wrote to the caller's
    // descriptor.
    desc.size = 33;
    EXPECT_FALSE(ParseFontDesc(bad, &desc)) << bad;
    EXPECT_EQ(desc.size, 33) << bad;
  }
}

// The lookup ignores case, and a face without a mapping comes back under its own name.
TEST(MapFontFaceTest, WindowsFacesMapToNotoCjk) {
  EXPECT_EQ(MapFontFace(L"微软雅黑"), "Noto Sans CJK SC");
  EXPECT_EQ(MapFontFace(L"microsoft yahei"), "Noto Sans CJK SC");
  EXPECT_EQ(MapFontFace(L"黑体"), "Noto Sans CJK SC");
  EXPECT_EQ(MapFontFace(L"宋体"), "Noto Serif CJK SC");
  EXPECT_EQ(MapFontFace(L"DejaVu Sans"), "DejaVu Sans");
}

// Colourising keeps a colour's lightness and opacity and takes the hue and
// saturation of the reference.
TEST(ColorizeTest, TakesHueAndSaturationKeepsLightnessAndAlpha) {
  // Lightness is the mean of the largest and smallest channel. For 0xF9AB3A that is (249 + 58) / 2
  // = 153.5; full saturation puts blue at 255, so the other two become 2 * 153.5 - 255 = 52, or
  // 0x34.
  struct Case {
    COLORREF color, ref, expected;
  } cases[] = {
      {RGBA(128, 128, 128, 0x80), RGBA(255, 0, 0, 0xFF), RGBA(255, 1, 1, 0x80)},  // mid grey turns full red
      {RGBA(0xF9, 0xAB, 0x3A, 0xFF), RGBA(0, 0, 255, 0xFF), RGBA(0x34, 0x34, 0xFF, 0xFF)},
      {RGBA(255, 255, 255, 0xFF), RGBA(0, 200, 0, 0xFF), RGBA(255, 255, 255, 0xFF)},  // white stays white
      {RGBA(10, 20, 30, 0xFF), 0, RGBA(10, 20, 30, 0xFF)},                           // no reference: unchanged
  };
  for (const Case &c : cases) {
    COLORREF cr = c.color;
    Colorize(cr, c.ref);
    EXPECT_EQ(cr, c.expected) << std::hex << c.color << " towards " << c.ref;
  }
}

}  // namespace
}  // namespace SOUI
