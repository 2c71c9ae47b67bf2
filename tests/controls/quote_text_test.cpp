// The quote cell ("qtext") in a window off screen: made by the factory from
// its element, attributes as layouts and owners write them, bound to a
// contract through the quote session, the flash on the parent's background,
// and the error line of an invalid level part.
#include "controls/QuoteText.h"

#include "quote/quote_test_support.h"
#include "quote_cells_fixture.h"
#include "support/timer_clock.h"
#include "soui/SMessageLoop.h"
#include "soui/render/color.h"
#include "Utils/Encoding.h"
#include "Common/MarketModel.h"

#include <gtest/gtest.h>

#include <string>

namespace {

COLORREF Colour(const wchar_t *text) {
  COLORREF c = 0;
  EXPECT_TRUE(SOUI::ParseColor(text, &c));
  return c;
}

quote::StkDataRq Quote(double last, double preSettle = 3500, double change = 5) {
  quote::StkDataRq q;
  q.set_qlastprice(last);
  q.set_qpresettleprice(preSettle);
  q.set_qchangevalue(change);
  return q;
}

class QuoteTextTest : public QuoteCellsFixture {
 protected:
  // One cell named "cell" inside a panel named "panel", with `attributes`.
  CQuoteText *Cell(const std::wstring &attributes = L"") {
    const std::wstring xml = L"<window name=\"panel\" pos=\"0,0,-0,-0\"><qtext name=\"cell\" pos=\"40,4,-4,-4\" "
                             L"font=\"size:28\" text=\"--\" " + attributes + L"/></window>";
    Build(xml.c_str());
    return Find<CQuoteText>(L"cell");
  }
  // Shows `q` through the contract the cell follows.
  void Push(const quote::StkDataRq &q) {
    m_contract.NotifyQuote(q);
    Paint();
  }
  std::wstring Text(CQuoteText *cell) const { return cell->GetWindowText().str(); }
  // Whether some pixel of the cell is near `rgb` (a glyph's core).
  bool CellShows(CQuoteText *cell, COLORREF rgb) const {
    const SOUI::CRect rc = cell->GetWindowRect();
    for (int y = rc.top; y < rc.bottom; ++y)
      for (int x = rc.left; x < rc.right; ++x) {
        const COLORREF p = Pixel(x, y);
        if (std::abs(GetRValue(p) - GetRValue(rgb)) < 24 && std::abs(GetGValue(p) - GetGValue(rgb)) < 24 &&
            std::abs(GetBValue(p) - GetBValue(rgb)) < 24)
          return true;
      }
    return false;
  }
  COLORREF PanelPixel() const { return Pixel(4, 20); }

  CContract m_contract{ContractInfo(1, L"SHFE", 'F', L"rb", L"2101")};
};

TEST_F(QuoteTextTest, IsMadeFromItsElementAsAStaticText) {
  CQuoteText *cell = Cell();
  ASSERT_NE(cell, nullptr);
  EXPECT_TRUE(cell->IsClass(L"text"));
  EXPECT_STREQ(cell->GetObjectClass(), L"qtext");
  EXPECT_EQ(cell->GetObjectType(), SOUI::SStatic::GetClassType());
  // Never attached: the owner's text stays.
  cell->SetWindowText(L"螺纹钢2101");
  EXPECT_EQ(Text(cell), L"螺纹钢2101");
}

TEST_F(QuoteTextTest, ANewCellShowsTheLastPriceWithSixDecimalsAgainstSettlement) {
  m_contract.m_snapshot = Quote(3512.5);
  CQuoteText *cell = Cell();
  cell->SetQuoteContract(&m_contract);
  EXPECT_EQ(Text(cell), L"3512.500000");
  EXPECT_EQ(cell->GetTextColor(), Colour(L"RGBA(255, 60, 60, 255)"));
  Push(Quote(3490));
  EXPECT_EQ(Text(cell), L"3490.000000");
  EXPECT_EQ(cell->GetTextColor(), Colour(L"RGBA(0, 220, 0, 255)"));
  Push(Quote(3500));
  EXPECT_EQ(cell->GetTextColor(), RGBA(255, 255, 255, 255));  // "RGBA(255, 255, 255)" is opaque
}

TEST_F(QuoteTextTest, AttributesAsLayoutsAndOwnersWriteThem) {
  CQuoteText *cell = Cell(L"qbind=\"0x10\" qbindAt=\"level\" tick=\"tick\" tksize=\"x\" bfollowCol=\"no\"");
  EXPECT_EQ(cell->Binding().qbind, 16);
  EXPECT_EQ(cell->Binding().qbindAt, 0);
  EXPECT_EQ(cell->Binding().tksize, 0);
  EXPECT_EQ(cell->Binding().tick, 0.0);
  EXPECT_FALSE(cell->Binding().followColour);
  EXPECT_EQ(cell->SetAttribute(L"QBINDATPIX", L"2"), S_OK);  // names in any case
  EXPECT_EQ(cell->Binding().qbindAtPix, 2);
  EXPECT_EQ(cell->SetAttribute(L"yesterday", L"False"), S_OK);
  EXPECT_FALSE(cell->Binding().yesterday);
  EXPECT_EQ(cell->SetAttribute(L"bflicker", L"on"), S_OK);
  EXPECT_TRUE(cell->Binding().flicker);
  // The kit's own attributes still reach the static text.
  EXPECT_EQ(cell->SetAttribute(L"colorText", L"#00FF00"), S_OK);
  EXPECT_EQ(cell->GetTextColor(), RGBA(0, 255, 0, 255));
}

TEST_F(QuoteTextTest, ABindingChangeShowsFromTheNextQuote) {
  quote::StkDataRq q = Quote(3512);
  q.set_qtotalqty(1234.6);
  m_contract.m_snapshot = q;
  CQuoteText *cell = Cell(L"qbind=\"16\"");
  cell->SetQuoteContract(&m_contract);
  EXPECT_EQ(Text(cell), L"1235");
  cell->SetAttribute(L"qbind", L"0x10");
  EXPECT_EQ(Text(cell), L"1235");
  cell->SetAttribute(L"qbind", L"9");
  EXPECT_EQ(Text(cell), L"1235");
  Push(q);
  EXPECT_EQ(Text(cell), L"3512.000000");
}

TEST_F(QuoteTextTest, RefreshFlagChangesNothing) {
  std::wstring texts[2];
  COLORREF colours[2] = {};
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    m_contract.m_snapshot = Quote(3499);
    CQuoteText *cell = Cell(i == 0 ? L"qRefresh=\"0\"" : L"qRefresh=\"1\"");
    cell->SetQuoteContract(&m_contract);
    texts[i] = Text(cell);
    colours[i] = cell->GetTextColor();
    m_host->DestroyChild(Find<SOUI::SWindow>(L"panel"));
  }
  EXPECT_EQ(texts[0], texts[1]);
  EXPECT_EQ(colours[0], colours[1]);
}

TEST_F(QuoteTextTest, LastPriceZeroFollowsTheColourFlag) {
  m_contract.m_snapshot = Quote(0);
  CQuoteText *cell = Cell(L"bfollowCol=\"0\"");
  cell->SetQuoteContract(&m_contract);
  EXPECT_EQ(Text(cell), L"0");
  cell->SetAttribute(L"bfollowCol", L"1");
  Push(Quote(0));
  EXPECT_EQ(Text(cell), L"--");
}

TEST_F(QuoteTextTest, AnInvalidLevelPartLogsAndEmptiesTheText) {
  quote::StkDataRq q = Quote(3500);
  q.add_applebuy()->set_price(3500);
  m_contract.m_snapshot = q;
  CQuoteText *cell = Cell(L"qbind=\"23\" qbindAtPix=\"3\" colorText=\"#00FF00\"");
  LogCapture log;
  cell->SetQuoteContract(&m_contract);
  EXPECT_EQ(Text(cell), L"");
  EXPECT_EQ(cell->GetTextColor(), RGBA(0, 255, 0, 255));
  int errors = 0;
  for (const auto &[severity, line] : log.Lines()) {
    if (severity != google::GLOG_ERROR) continue;
    ++errors;
    EXPECT_EQ(AnsiToWide(line), L"无效的绑定");
  }
  EXPECT_EQ(errors, 1);
}

TEST_F(QuoteTextTest, BindingFollowsTheContractUntilTheCellIsDestroyed) {
  m_contract.m_snapshot = Quote(3512);
  CQuoteText *cell = Cell(L"tksize=\"1\"");
  cell->SetQuoteContract(&m_contract);
  EXPECT_EQ(Text(cell), L"3512.0");
  Push(Quote(3513));
  EXPECT_EQ(Text(cell), L"3513.0");
  ASSERT_EQ(m_contract.m_quoteObservers.size(), 1u);
  m_host->DestroyChild(Find<SOUI::SWindow>(L"panel"));
  EXPECT_TRUE(m_contract.m_quoteObservers.empty());
  Push(Quote(3514));  // reaches nobody
}

TEST_F(QuoteTextTest, AChangedValueFlashesTheParentUntilAnUnchangedOne) {
  const COLORREF host = RGB(0x20, 0x20, 0x20);
  m_contract.m_snapshot = Quote(3512);
  CQuoteText *cell = Cell(L"tksize=\"0\" bflicker=\"1\"");
  EXPECT_EQ(PanelPixel(), host);

  cell->SetQuoteContract(&m_contract);  // "--" becomes "3512": changed
  Paint();
  EXPECT_EQ(PanelPixel(), RGB(0, 97, 255));
  EXPECT_TRUE(CellShows(cell, RGB(255, 255, 255)));
  EXPECT_FALSE(CellShows(cell, RGB(255, 60, 60)));

  Push(Quote(3512));  // the same text
  EXPECT_EQ(PanelPixel(), host);
  EXPECT_TRUE(CellShows(cell, RGB(255, 60, 60)));
  EXPECT_FALSE(CellShows(cell, RGB(255, 255, 255)));

  Push(Quote(3400));  // changed again, now below settlement
  EXPECT_EQ(PanelPixel(), RGB(0, 97, 255));
  EXPECT_TRUE(CellShows(cell, RGB(255, 255, 255)));
  Push(Quote(3400));
  EXPECT_TRUE(CellShows(cell, RGB(0, 220, 0)));
}

// Quotes come faster than the window paints: whatever a burst wrote in
// between, the paint after it shows the last quote's text, colour and flash.
TEST_F(QuoteTextTest, ABurstOfQuotesEndsWithTheLastValuesShown) {
  const COLORREF host = RGB(0x20, 0x20, 0x20);
  m_contract.m_snapshot = Quote(3512);
  CQuoteText *cell = Cell(L"tksize=\"0\" bflicker=\"1\"");
  cell->SetQuoteContract(&m_contract);
  Paint();
  ASSERT_EQ(PanelPixel(), RGB(0, 97, 255));

  // Changed, changed, then the same text: the flash is over, the colour is
  // the last quote's (below settlement), though its text was already set.
  for (double last : {3600.0, 3400.0, 3400.0}) m_contract.NotifyQuote(Quote(last));
  Paint();
  EXPECT_EQ(Text(cell), L"3400");
  EXPECT_EQ(PanelPixel(), host);
  EXPECT_TRUE(CellShows(cell, RGB(0, 220, 0)));
  EXPECT_FALSE(CellShows(cell, RGB(255, 255, 255)));

  // Back to the shown text through other values: the last push changed
  // nothing, so no flash; its colour is the one it gives (above settlement).
  for (double last : {3401.0, 3512.0, 3400.0, 3600.0, 3600.0}) m_contract.NotifyQuote(Quote(last));
  Paint();
  EXPECT_EQ(Text(cell), L"3600");
  EXPECT_EQ(PanelPixel(), host);
  EXPECT_TRUE(CellShows(cell, RGB(255, 60, 60)));

  // A burst that ends on a change flashes.
  for (double last : {3600.0, 3500.0, 3450.0}) m_contract.NotifyQuote(Quote(last));
  Paint();
  EXPECT_EQ(Text(cell), L"3450");
  EXPECT_EQ(PanelPixel(), RGB(0, 97, 255));
  EXPECT_TRUE(CellShows(cell, RGB(255, 255, 255)));
}

TEST_F(QuoteTextTest, TheFlashFollowsTheCellsOwnVisibility) {
  const COLORREF host = RGB(0x20, 0x20, 0x20);
  CQuoteText *cell = Cell(L"tksize=\"0\" bflicker=\"1\"");
  SOUI::SWindow *panel = Find<SOUI::SWindow>(L"panel");
  cell->SetQuoteContract(&m_contract);  // an empty snapshot: "--", never a change
  Paint();
  EXPECT_EQ(PanelPixel(), host);

  panel->SetVisible(FALSE);  // the cell's own flag stays set
  Push(Quote(3512));
  panel->SetVisible(TRUE);
  Paint();
  EXPECT_EQ(PanelPixel(), RGB(0, 97, 255));

  Push(Quote(3512));
  EXPECT_EQ(PanelPixel(), host);
  cell->SetVisible(FALSE);
  Push(Quote(3513));
  EXPECT_EQ(PanelPixel(), host);
  EXPECT_EQ(Text(cell), L"3513");
}

// A value that changes on every push must not keep its cell blue: the
// flash ends by itself after its time, and the text takes its quote's
// colour; a new change flashes again for the whole time.
TEST_F(QuoteTextTest, AFlashEndsByItselfAfterItsTime) {
  FakeTimerClock clock;
  auto frames = [&](int n) {
    for (int i = 0; i < n; ++i) {
      clock.Advance(10);
      SOUI::SMessageLoop::PumpMessages();
    }
    Paint();
  };
  const COLORREF host = RGB(0x20, 0x20, 0x20);
  m_contract.m_snapshot = Quote(3512);
  CQuoteText *cell = Cell(L"tksize=\"0\" bflicker=\"1\"");
  cell->SetQuoteContract(&m_contract);
  Paint();
  ASSERT_EQ(PanelPixel(), RGB(0, 97, 255));

  frames(CQuoteText::kFlashFrames - 10);
  EXPECT_EQ(PanelPixel(), RGB(0, 97, 255));
  Push(Quote(3513));  // changed again: a new flash of its own length
  frames(CQuoteText::kFlashFrames - 10);
  EXPECT_EQ(PanelPixel(), RGB(0, 97, 255));
  EXPECT_TRUE(CellShows(cell, RGB(255, 255, 255)));
  frames(20);
  EXPECT_EQ(PanelPixel(), host);
  EXPECT_TRUE(CellShows(cell, RGB(255, 60, 60)));  // above settlement
  EXPECT_FALSE(CellShows(cell, RGB(255, 255, 255)));
  EXPECT_EQ(Text(cell), L"3513");
}

}  // namespace
