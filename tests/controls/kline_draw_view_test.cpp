// The crosshair and detail overlay of the K-line window off screen: its
// place and the lines' sizes, crosshair placement by half and pane, the
// edges that switch it off, the detail box's texts and colours, the
// highest and lowest marks, the latest-price tick, and a layout that lacks
// children.
#include "kline_view_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "controls/KDrawView.h"

namespace {

using SOUI::CPoint;
using SOUI::CRect;
using SOUI::RefPtr;

constexpr COLORREF kRed = RGBA(255, 0, 0, 255);
constexpr COLORREF kGreen = RGBA(0, 255, 0, 255);
constexpr COLORREF kOpaqueWhite = RGBA(255, 255, 255, 255);
constexpr COLORREF kYellow = RGBA(255, 255, 0, 255);

// The chart window fills the 475 x 300 host: the price area is the upper
// 200 pixels, the sub pane the lower 100, and the overlay R = (75, 0, 475,
// 300), whose middle column is x = 275. The axis runs from 4100 at the top
// to 3900 at the bottom of the price area: price p lies at y = 4100 - p.
class KlineDrawViewTest : public KlineViewFixture {
 protected:
  void Show(const std::wstring &overlay = KlDrawViewElement()) {
    BuildChartWindow(overlay);
    m_wnd->SetContract(Contract(1), 1);
    m_view->SetPriceRange(4099, 3901);
    m_draw = m_wnd->GetDrawView();
    ASSERT_NE(m_draw, nullptr);
    Paint();
  }
  void SetUp() override {
    KlineViewFixture::SetUp();
    Show();
  }
  SOUI::SWindow *Child(const wchar_t *name) const { return m_draw->FindChildByName(name); }
  CRect RectOf(const wchar_t *name) const { return Child(name)->GetWindowRect(); }
  SOUI::SStringW TextOf(const wchar_t *name) const { return Child(name)->GetWindowText(); }
  COLORREF ColourOf(const wchar_t *name) const { return Child(name)->GetTextColor(); }
  bool Shown(const wchar_t *name) const { return Child(name)->IsVisible(FALSE) != FALSE; }

  // A bar under the crosshair: 4000 / 4005 / 3995 / 4003, no previous bar.
  static CKlDetailRecord FirstBar() {
    CKlDetailRecord rec;
    rec.timeText = L"2024-01-05 09:31:00";
    rec.open = 4000;
    rec.high = 4005;
    rec.low = 3995;
    rec.close = 4003;
    rec.volume = 120;
    rec.openInterest = 3456;
    rec.cursorValue = 4012;
    return rec;
  }

  SOUI::SKDrawView *m_draw = nullptr;
};

constexpr const wchar_t *kCrosshairChildren[] = {L"hr_hori", L"hr_vert", L"wd_detail", L"txt_data", L"txt_time"};

TEST_F(KlineDrawViewTest, TheOverlayCoversTheWindowLessTheStripAndItsLinesSpanIt) {
  EXPECT_EQ(m_view->GetWindowRect(), CRect(0, 0, 475, 200));
  EXPECT_EQ(m_draw->GetWindowRect(), CRect(75, 0, 475, 300));
  EXPECT_EQ(RectOf(L"hr_hori"), CRect(75, 0, 475, 2));
  EXPECT_EQ(RectOf(L"hr_vert"), CRect(75, 0, 77, 300));
  EXPECT_TRUE(m_draw->IsMsgTransparent());
  EXPECT_EQ(m_draw->IsCrosshairOn(), 0);
  for (const wchar_t *name : kCrosshairChildren) EXPECT_FALSE(Shown(name)) << name;

  m_host->MoveWindow(0, 0, 575, 320);
  Paint();
  EXPECT_EQ(m_draw->GetWindowRect(), CRect(75, 0, 575, 320));
  EXPECT_EQ(RectOf(L"hr_hori"), CRect(75, 0, 575, 2));
  EXPECT_EQ(RectOf(L"hr_vert"), CRect(75, 0, 77, 320));
}

TEST_F(KlineDrawViewTest, PlacementFollowsTheHalfAndThePaneOfThePoint) {
  m_draw->SetDetail(FirstBar());
  m_draw->ShowCrosshair();
  const SIZE text = Child(L"txt_data")->MeasureText(L"4012");
  const CRect box = RectOf(L"wd_detail");
  const CRect time = RectOf(L"txt_time");
  ASSERT_EQ(box.Size(), SOUI::CSize(75, 280));
  ASSERT_GT(time.Width(), 0);
  const struct {
    CPoint pt;
    bool rightHalf;     // box and time label
    bool labelRight;    // value label at the right edge
    bool labelBelow;    // value label under the horizontal line
  } cases[] = {
      {{275, 60}, false, false, true},   // the middle column counts as the left half
      {{276, 60}, true, true, true},     // one pixel further is the right half
      {{100, 149}, false, false, true},  // upper half of the window: below the line
      {{100, 150}, false, false, false}, // lower half: above it
      {{100, 199}, false, false, false}, // still over the price area
      {{100, 250}, false, true, false},  // over the sub pane: at the right edge whatever x
      {{400, 250}, true, true, false},
  };
  for (const auto &c : cases) {
    m_draw->TrackPoint(c.pt);
    EXPECT_EQ(m_draw->IsCrosshairOn(), 1);
    EXPECT_EQ(RectOf(L"hr_hori"), CRect(75, c.pt.y, 475, c.pt.y + 2)) << c.pt.x << "," << c.pt.y;
    EXPECT_EQ(RectOf(L"hr_vert"), CRect(c.pt.x, 0, c.pt.x + 2, 300)) << c.pt.x << "," << c.pt.y;
    EXPECT_EQ(m_draw->GetCrosshairPoint(), CPoint(c.pt.x + 2, c.pt.y + 2));
    const CRect wantBox = c.rightHalf ? CRect(75, 0, 150, 280) : CRect(400, 0, 475, 280);
    EXPECT_EQ(RectOf(L"wd_detail"), wantBox) << c.pt.x << "," << c.pt.y;
    const CRect t = RectOf(L"txt_time");
    EXPECT_EQ(t.Size(), time.Size());
    EXPECT_EQ(c.rightHalf ? t.right : t.left, c.pt.x) << c.pt.x << "," << c.pt.y;
    EXPECT_EQ(t.bottom, 300);
    const CRect v = RectOf(L"txt_data");
    EXPECT_EQ(v.Size(), SOUI::CSize(text.cx + 3, text.cy + 2));
    EXPECT_EQ(c.labelRight ? v.right : v.left, c.labelRight ? 475 : 75) << c.pt.x << "," << c.pt.y;
    EXPECT_EQ(c.labelBelow ? v.top : v.bottom, c.pt.y) << c.pt.x << "," << c.pt.y;
  }
}

TEST_F(KlineDrawViewTest, TheRightAndBottomEdgesSwitchTheCrosshairOff) {
  const struct {
    CPoint pt;
    bool on;
  } cases[] = {
      {{75, 0}, true},     // the top-left corner is inside
      {{474, 299}, true},  // the last column and row
      {{475, 100}, false},
      {{200, 300}, false},
      {{74, 100}, false},  // over the label strip
  };
  for (const auto &c : cases) {
    m_draw->ShowCrosshair();
    for (const wchar_t *name : kCrosshairChildren) ASSERT_TRUE(Shown(name)) << name;
    m_draw->TrackPoint(c.pt);
    EXPECT_EQ(m_draw->IsCrosshairOn(), c.on ? 1 : 0) << c.pt.x << "," << c.pt.y;
    for (const wchar_t *name : kCrosshairChildren) EXPECT_EQ(Shown(name), c.on) << name;
  }
  m_draw->ShowCrosshair();
  m_draw->SetCrosshairVisible(false);
  EXPECT_EQ(m_draw->IsCrosshairOn(), 1);  // hidden, not switched off
  for (const wchar_t *name : kCrosshairChildren) EXPECT_FALSE(Shown(name)) << name;
}

TEST_F(KlineDrawViewTest, TheDetailBoxColoursEachValueAgainstThePreviousBar) {
  const double inf = std::numeric_limits<double>::infinity();
  const struct {
    const char *what;
    double openRef, closeRef, change, percent;
    const wchar_t *open, *change_, *percent_;
    COLORREF openColour, closeColour, changeColour, percentColour;
  } cases[] = {
      {"first bar", 0, 0, 0, 0, L"4000", L"+0", L"+0.00%", kRed, kRed, kOpaqueWhite, kOpaqueWhite},
      {"same open, lower close", 4000, 4004, -1, -0.05, L"4000", L"-1", L"-0.05%", kOpaqueWhite, kGreen, kGreen,
       kGreen},
      {"lower open, higher close", 4001, 3995, 8, 0.2, L"4000", L"+8", L"+0.20%", kGreen, kRed, kRed, kRed},
      {"no change", 3990, 4003, 0, 0, L"4000", L"+0", L"+0.00%", kRed, kOpaqueWhite, kOpaqueWhite, kOpaqueWhite},
      {"previous close 0", 3990, 0, 4003, inf, L"4000", L"+4003", L"+0.00%", kRed, kRed, kRed, kOpaqueWhite},
      {"not a number", 3990, 0, 4003, std::nan(""), L"4000", L"+4003", L"+0.00%", kRed, kRed, kRed, kOpaqueWhite},
  };
  for (const auto &c : cases) {
    CKlDetailRecord rec = FirstBar();
    rec.openRef = c.openRef;
    rec.closeRef = c.closeRef;
    rec.change = c.change;
    rec.changePercent = c.percent;
    m_draw->SetDetail(rec);
    EXPECT_EQ(TextOf(L"txt_open"), c.open) << c.what;
    EXPECT_EQ(ColourOf(L"txt_open"), c.openColour) << c.what;
    EXPECT_EQ(TextOf(L"txt_close"), L"4003") << c.what;
    EXPECT_EQ(ColourOf(L"txt_close"), c.closeColour) << c.what;
    EXPECT_EQ(TextOf(L"txt_zhangdie"), c.change_) << c.what;
    EXPECT_EQ(ColourOf(L"txt_zhangdie"), c.changeColour) << c.what;
    EXPECT_EQ(TextOf(L"txt_zhangfu"), c.percent_) << c.what;
    EXPECT_EQ(ColourOf(L"txt_zhangfu"), c.percentColour) << c.what;
  }
  // High and low against their own references.
  CKlDetailRecord rec = FirstBar();
  rec.highRef = 4005;
  rec.lowRef = 3996;
  m_draw->SetDetail(rec);
  EXPECT_EQ(TextOf(L"txt_high"), L"4005");
  EXPECT_EQ(ColourOf(L"txt_high"), kOpaqueWhite);
  EXPECT_EQ(TextOf(L"txt_low"), L"3995");
  EXPECT_EQ(ColourOf(L"txt_low"), kGreen);
}

TEST_F(KlineDrawViewTest, TheDetailBoxWritesTimeCountsAndTheCursorValue) {
  const COLORREF volumeColour = ColourOf(L"txt_vol");
  m_draw->SetDetail(FirstBar());
  EXPECT_EQ(TextOf(L"txt_ddate"), L"20240105");
  EXPECT_EQ(TextOf(L"txt_dtime"), L"09:31:00");
  EXPECT_EQ(TextOf(L"txt_vol"), L"120");
  EXPECT_EQ(TextOf(L"txt_pos"), L"3456");
  EXPECT_EQ(ColourOf(L"txt_vol"), volumeColour);  // the layout's colour stays
  EXPECT_EQ(TextOf(L"txt_data"), L"4012");
  EXPECT_EQ(TextOf(L"txt_time"), L"2024-01-05 09:31:00");

  CKlDetailRecord rec = FirstBar();
  rec.timeText = L"yesterday";  // nothing read: zeros
  m_draw->SetDetail(rec);
  EXPECT_EQ(TextOf(L"txt_ddate"), L"00000000");
  EXPECT_EQ(TextOf(L"txt_dtime"), L"00:00:00");
  EXPECT_EQ(TextOf(L"txt_time"), L"yesterday");

  rec = FirstBar();
  rec.timeText = L"";  // no bar under the cursor: nothing changes
  rec.open = 1;
  rec.cursorValue = 2;
  m_draw->SetDetail(rec);
  EXPECT_EQ(TextOf(L"txt_open"), L"4000");
  EXPECT_EQ(TextOf(L"txt_data"), L"4012");
  EXPECT_EQ(TextOf(L"txt_time"), L"yesterday");

  // Fractional prices follow the contract's tick size.
  m_wnd->SetContract(Contract(0.05), 1);
  rec = FirstBar();
  rec.cursorValue = 12.345678;
  m_draw->SetDetail(rec);
  EXPECT_EQ(TextOf(L"txt_data"), L"12.35");
  EXPECT_EQ(TextOf(L"txt_open"), L"4000.00");
}

TEST_F(KlineDrawViewTest, OutsideAKlineWindowTheOverlayShowsNothingOfTheChart) {
  ASSERT_TRUE(m_host->CreateChildren(KlDrawViewElement(L"kld_bare").c_str()));
  auto *bare = m_host->FindChildByName2<SOUI::SKDrawView>(L"kld_bare");
  ASSERT_NE(bare, nullptr);
  bare->Move(75, 0, 400, 300);
  bare->SetDetail(FirstBar());
  EXPECT_EQ(bare->FindChildByName(L"txt_ddate")->GetWindowText(), L"20190101");
  EXPECT_EQ(bare->FindChildByName(L"txt_data")->GetWindowText(), L"");
  bare->SetHighLow(4050, 300, 3950, 100);
  EXPECT_EQ(bare->GetHighPrice(), 0);
  EXPECT_FALSE(bare->FindChildByName(L"img_khigh")->IsVisible(FALSE));
  bare->UpdateHighLow(4060, 300, 3940, 100);
  EXPECT_EQ(bare->GetHighPrice(), 0);
  // The crosshair itself works anywhere.
  bare->ShowCrosshair();
  bare->TrackPoint(CPoint(200, 100));
  EXPECT_EQ(bare->GetCrosshairPoint(), CPoint(202, 102));
  // And no tick is painted.
  bare->SetLastPrice(4050);
  EXPECT_TRUE(RecordPaint(bare)->LinesOf(kYellow).empty());
}

TEST_F(KlineDrawViewTest, MarksSitBesideTheirBarAwayFromTheRightEdge) {
  m_draw->SetHighLow(4050, 300, 3950, 100);
  EXPECT_EQ(m_draw->GetHighPrice(), 4050);
  EXPECT_EQ(m_draw->GetLowPrice(), 3950);
  const struct {
    const wchar_t *image, *text, *label;
    int x, y;
    bool leftOfBar;
  } marks[] = {
      {L"img_khigh", L"txt_khigh", L"4050", 300, 50, true},   // right half
      {L"img_klow", L"txt_klow", L"3950", 100, 150, false},  // left half
  };
  for (const auto &m : marks) {
    EXPECT_TRUE(Shown(m.image)) << m.label;
    EXPECT_TRUE(Shown(m.text)) << m.label;
    EXPECT_EQ(TextOf(m.text), m.label);
    const SIZE size = Child(m.text)->MeasureText(m.label);
    const CRect image = RectOf(m.image);
    const CRect text = RectOf(m.text);
    EXPECT_EQ(image.Size(), SOUI::CSize(30, 1));
    EXPECT_EQ(image.top, m.y) << m.label;
    EXPECT_EQ(text.Size(), SOUI::CSize(size.cx, size.cy));
    EXPECT_EQ(text.top, m.y - size.cy / 2) << m.label;
    if (m.leftOfBar) {
      EXPECT_EQ(image.right, m.x);
      EXPECT_EQ(text.right, image.left);
    } else {
      EXPECT_EQ(image.left, m.x);
      EXPECT_EQ(text.left, image.right);
    }
  }
  // A bar on the middle column counts as the left half.
  m_draw->SetHighLow(4050, 275, 3950, 100);
  EXPECT_EQ(RectOf(L"img_khigh").left, 275);

  // A high of 0 hides its mark only.
  m_draw->SetHighLow(0, 300, 3950, 100);
  EXPECT_FALSE(Shown(L"img_khigh"));
  EXPECT_FALSE(Shown(L"txt_khigh"));
  EXPECT_TRUE(Shown(L"img_klow"));
}

TEST_F(KlineDrawViewTest, LiveMarksMoveOnlyOutwardAndKeepTheirVisibility) {
  m_draw->SetHighLow(0, 300, 3950, 100);  // high hidden
  const CRect low = RectOf(L"img_klow");
  m_draw->UpdateHighLow(4040, 200, 3960, 200);  // the high goes beyond 0, the low stays inside
  EXPECT_EQ(m_draw->GetHighPrice(), 4040);
  EXPECT_EQ(RectOf(L"img_khigh").top, 60);
  EXPECT_FALSE(Shown(L"img_khigh"));  // placed but not shown
  EXPECT_EQ(m_draw->GetLowPrice(), 3950);
  EXPECT_EQ(RectOf(L"img_klow"), low);

  m_draw->UpdateHighLow(4030, 300, 3940, 200);
  EXPECT_EQ(m_draw->GetHighPrice(), 4040);
  EXPECT_EQ(RectOf(L"img_khigh").top, 60);
  EXPECT_EQ(m_draw->GetLowPrice(), 3940);
  EXPECT_EQ(RectOf(L"img_klow"), CRect(200, 160, 230, 161));
  EXPECT_EQ(TextOf(L"txt_klow"), L"3940");
  EXPECT_TRUE(Shown(L"img_klow"));
}

TEST_F(KlineDrawViewTest, TheTickMarksTheLatestPriceInsideThePriceArea) {
  const struct {
    double price;
    bool drawn;
  } cases[] = {
      {4050, true},
      {4099, true},   // y = 1
      {4100, false},  // the top edge
      {3900, false},  // the bottom edge
      {3850, false},  // over the sub pane
      {0, false},     // no latest price yet
  };
  for (const auto &c : cases) {
    m_draw->SetLastPrice(c.price);
    RefPtr<RecordingRenderTarget> rec = RecordPaint(m_draw);
    const std::vector<RecordedLine> ticks = rec->LinesOf(kYellow);
    ASSERT_EQ(ticks.size(), c.drawn ? 1u : 0u) << c.price;
    ASSERT_FALSE(rec->antiAliasValues.empty());
    EXPECT_EQ(rec->antiAliasValues.back(), L"true");
    if (!c.drawn) continue;
    const int y = 4100 - static_cast<int>(c.price);
    EXPECT_EQ(ticks[0].style, PS_SOLID);
    EXPECT_FALSE(ticks[0].antiAlias);
    ASSERT_EQ(ticks[0].points.size(), 2u);
    EXPECT_EQ(ticks[0].points[0].x, 445);
    EXPECT_EQ(ticks[0].points[0].y, y);
    EXPECT_EQ(ticks[0].points[1].x, 475);
    EXPECT_EQ(ticks[0].points[1].y, y);
  }
}

TEST_F(KlineDrawViewTest, TickAndCrosshairShowOnScreen) {
  m_draw->SetLastPrice(4050);
  m_draw->SetDetail(FirstBar());
  m_draw->ShowCrosshair();
  m_draw->TrackPoint(CPoint(300, 120));  // the detail box goes left, clear of the tick
  m_host->Invalidate();
  Paint();
  const KitDriver drive(m_host.get());
  EXPECT_EQ(drive.Pixel(460, 50), 0x00FFFFu);  // yellow, read back as 0xBBGGRR
  EXPECT_EQ(drive.Pixel(474, 50), 0x00FFFFu);
  EXPECT_NE(drive.Pixel(440, 50), 0x00FFFFu);  // 30 pixels long
  const auto white = [&](int x, int y) { return drive.Pixel(x, y) == 0xFFFFFFu || drive.Pixel(x, y + 1) == 0xFFFFFFu; };
  EXPECT_TRUE(white(150, 120));  // the horizontal line
  EXPECT_TRUE(white(350, 120));
  EXPECT_TRUE(drive.Pixel(300, 250) == 0xFFFFFFu || drive.Pixel(301, 250) == 0xFFFFFFu);  // the vertical one
  EXPECT_EQ(drive.Pixel(75, 150), 0xFFFFFFu);  // the detail box's border
  EXPECT_EQ(drive.Pixel(100, 278), 0x000000u);  // and its inside below the rows
}

// A layout whose overlay lacks children: every operation skips them.
class KlineDrawViewBindingTest : public KlineDrawViewTest {
 protected:
  void SetUp() override { KlineViewFixture::SetUp(); }
};

TEST_F(KlineDrawViewBindingTest, MissingChildrenAreSkipped) {
  // Only the vertical line; a plain window named like the horizontal one is
  // not a line and is not taken for one.
  Show(L"<kldrawview name=\"kld_view\" msgTransparent=\"1\">"
       L"<window name=\"hr_hori\" pos=\"0,0,@10,@10\"/>"
       L"<hr name=\"hr_vert\" pos=\"0,0,@1,-0\" size=\"2\" mode=\"vertical\" show=\"0\"/></kldrawview>");
  EXPECT_EQ(RectOf(L"hr_hori"), CRect(75, 0, 85, 10));  // not sized as a line
  m_draw->ShowCrosshair();
  m_draw->SetDetail(FirstBar());
  m_draw->TrackPoint(CPoint(200, 100));
  m_draw->SetHighLow(4050, 300, 3950, 100);
  m_draw->UpdateHighLow(4060, 300, 3940, 100);
  m_draw->SetLastPrice(4050);
  m_host->Invalidate();
  Paint();
  EXPECT_EQ(m_draw->IsCrosshairOn(), 1);
  EXPECT_EQ(m_draw->GetCrosshairPoint(), CPoint(202, 0));
  EXPECT_EQ(RectOf(L"hr_hori"), CRect(75, 0, 85, 10));  // nor moved
  m_draw->HideCrosshair();
  EXPECT_FALSE(Shown(L"hr_vert"));
}

}  // namespace
