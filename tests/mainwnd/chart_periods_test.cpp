// The K-line periods as a trader moves between them with the tool bar's
// period buttons and the keyboard: Esc back to the time-sharing chart and
// the day again, the crosshair closed with its chart, the weekly and monthly
// bars' readouts, the RSI pane and its line up to the newest one-minute bar,
// and the N-minute dialog confirmed with Enter.
#include "mainwnd/chart_page_fixture.h"

#include "Utils/Encoding.h"
#include "chart/IdxConfig.h"
#include "chart/Indicators.h"
#include "controls/KAssistView.h"
#include "controls/KDrawView.h"
#include "res/png_pixels.h"
#include "support/scratch_folder.h"

#include <soui/SHostDialog.h>
#include <soui/controls/SMenuEx.h>

#include <cwchar>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// `count` bars a `step` apart from `first`, newest first as the reply lists
// them; the closes rise and fall around 70000.
std::string Bars(int count, const CTime &first, const CTimeSpan &step) {
  std::string rows;
  for (int i = count - 1; i >= 0; --i) {
    const CTime t = first + CTimeSpan(step.GetTimeSpan() * i);
    const int close = 70000 + ((i * 37) % 23 - 11) * 10;
    const std::string price = std::to_string(close);
    if (!rows.empty()) rows += ",";
    rows += R"({"date":")" + WideToUtf8(t.Format(L"%Y-%m-%d").c_str()) + R"(","time":")" +
            WideToUtf8(t.Format(L"%H:%M:%S").c_str()) + R"(","open":")" + price + R"(","high":")" +
            std::to_string(close + 50) + R"(","low":")" + std::to_string(close - 50) + R"(","close":")" + price +
            R"(","volume":"10","amount":"137000"})";
  }
  return R"({"code":0,"msg":"","data":[)" + rows + "]}";
}

class ChartPeriodsTest : public ChartPageFixture {
 protected:
  void TearDown() override {
    SOUI::SHostDialog::SetModalHook(nullptr);
    ChartPageFixture::TearDown();
  }
  // Answers the K-line page's first request, of whichever kind the period
  // asks with.
  void AnswerBars(const std::string &body) {
    Answer(Asked(KlineCustom) ? KlineCustom : KlineData, body.c_str());
    m_window->UpdateWindow();
  }
  // Adds two sub-charts from the chart's menu, KDJ then RSI, and gives the
  // RSI pane.
  SOUI::CKAssistView *AddTheRsiPane() {
    for (int i = 0; i < 2; ++i) ChooseInChartMenu(m_kl->GetKlView()->GetWindowRect().CenterPoint(), kAddSubChart);
    for (int i = 1; i < m_kl->GetPaneCount() - 1; ++i) {
      auto *pane = m_kl->GetPane(i)->FindChildByName2<SOUI::CKAssistView>(L"ka_1");
      if (pane != nullptr && pane->GetIndicator() == 4) return pane;
    }
    return nullptr;
  }

  std::wstring Title() const { return Find(L"txt_contractdesc")->GetWindowText().c_str(); }
  std::wstring KlText(const wchar_t *name) const {
    SOUI::SWindow *w = m_kl->FindChildByName(name);
    return w != nullptr ? w->GetWindowText().c_str() : L"";
  }
  void OpenTheFullDay() {
    OpenFromBoard(L"code2501");
    Answer(KlineTime, kFullDay);
  }
};

TEST_F(ChartPeriodsTest, EscFromTheDailyChartGoesBackAndTheDayButtonWorksAgain) {
  OpenTheFullDay();
  m_drive->Click(L"btn_k_day");
  ASSERT_EQ(ActiveQuoteView->GetChartTab(), 1);
  AnswerBars(Bars(100, CTime(2026, 6, 1, 0, 0, 0), CTimeSpan(1, 0, 0, 0)));
  EXPECT_NE(Title().find(L"<日线>"), std::wstring::npos);

  PressKey(*m_drive, VK_ESCAPE);
  ASSERT_EQ(ActiveQuoteView->GetChartTab(), 0);
  EXPECT_EQ(Title().find(L"<"), std::wstring::npos) << "the time-sharing chart has no period";
  EXPECT_FALSE(Find(L"btn_k_day")->IsChecked());

  m_drive->Click(L"btn_k_day");
  EXPECT_EQ(ActiveQuoteView->GetChartTab(), 1);
  EXPECT_NE(Title().find(L"<日线>"), std::wstring::npos);
  EXPECT_TRUE(Find(L"btn_k_day")->IsChecked());
}

// The crosshair and its box read one bar of the chart on show: another
// period or another contract closes them, and Esc closes them first,
// leaving the K-line page for the next Esc.
TEST_F(ChartPeriodsTest, TheCrosshairBoxGoesWithItsChart) {
  OpenTheFullDay();
  m_drive->Click(L"btn_k_day");
  AnswerBars(Bars(100, CTime(2026, 6, 1, 0, 0, 0), CTimeSpan(1, 0, 0, 0)));
  SOUI::SKDrawView *overlay = m_kl->GetDrawView();
  ASSERT_NE(overlay, nullptr);
  SOUI::SWindow *box = overlay->FindChildByName(L"wd_detail");
  ASSERT_NE(box, nullptr);
  auto crosshairOn = [&] {
    const SOUI::CPoint centre = m_kl->GetKlView()->GetWindowRect().CenterPoint();
    m_drive->DoubleClickAt(centre.x, centre.y);
    ASSERT_TRUE(overlay->IsCrosshairOn());
    ASSERT_TRUE(box->IsVisible(TRUE));
  };
  auto expectClosed = [&](const char *after) {
    SCOPED_TRACE(after);
    EXPECT_FALSE(overlay->IsCrosshairOn());
    EXPECT_FALSE(m_kl->IsCrosshairOn());
    EXPECT_FALSE(box->IsVisible(FALSE));
  };

  crosshairOn();
  m_drive->Click(L"btn_k_week");
  expectClosed("the weekly period");
  AnswerBars(Bars(100, CTime(2024, 6, 3, 0, 0, 0), CTimeSpan(7, 0, 0, 0)));

  crosshairOn();
  Choose(kEmpty);
  expectClosed("another contract");
  AnswerBars(Bars(100, CTime(2024, 6, 3, 0, 0, 0), CTimeSpan(7, 0, 0, 0)));

  crosshairOn();
  PressKey(*m_drive, VK_ESCAPE);
  expectClosed("Esc");
  EXPECT_EQ(ActiveQuoteView->GetChartTab(), 1);
  PressKey(*m_drive, VK_ESCAPE);
  EXPECT_EQ(ActiveQuoteView->GetChartTab(), 0);
}

// Under every K-line, at both screen sizes, the bars' times: dates under
// the daily bars, days and minutes under the five-minute bars, in the strip
// at the chart's foot, in sight.
TEST_F(ChartPeriodsTest, EveryKlineShowsItsTimeAxis) {
  OpenTheFullDay();
  struct Case {
    const wchar_t *button;
    CTime first;
    CTimeSpan step;
  } cases[] = {{L"btn_k_day", CTime(2026, 6, 1, 0, 0, 0), CTimeSpan(1, 0, 0, 0)},
               {L"btn_k_5", CTime(2026, 12, 16, 9, 5, 0), CTimeSpan(0, 0, 5, 0)}};
  for (const SOUI::CSize screen : {SOUI::CSize(1366, 768), SOUI::CSize(1920, 1080)}) {
    m_window->MoveWindow(0, 0, screen.cx, screen.cy);
    for (const Case &c : cases) {
      SCOPED_TRACE(std::to_string(screen.cx) + " " + std::string(c.button, c.button + std::wcslen(c.button)));
      m_drive->Click(c.button);
      AnswerBars(Bars(60, c.first, c.step));
      // The strip: the chart's last pane, right of the price axis.
      const int strip = m_kl->GetPaneCount() - 1;
      ASSERT_TRUE(m_kl->IsPaneVisible(strip));
      SOUI::CRect axis = m_kl->GetPane(strip)->GetWindowRect();
      axis.left += SOUI::SKlViewWnd::kAxisStrip;
      ASSERT_GT(axis.Height(), 10);
      // Nothing lies over the strip.
      SOUI::SWindow *hit = m_window->SwndFromPoint(axis.CenterPoint());
      while (hit != nullptr && hit != m_kl) hit = hit->GetParent();
      EXPECT_EQ(hit, m_kl) << "the strip is covered";
      // Light text in it.
      ScratchFolder scratch("norvik-time-axis");
      const std::string file = scratch.File("window.png");
      ASSERT_TRUE(m_window->SaveAsPng(SOUI::SStringW(std::wstring(file.begin(), file.end()).c_str())));
      std::ifstream in(file, std::ios::binary);
      const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      PngPixels picture;
      ASSERT_TRUE(DecodePng(bytes, &picture));
      int light = 0;
      for (int y = axis.top; y < axis.bottom && y < picture.height; ++y)
        for (int x = axis.left; x < axis.right && x < picture.width; ++x)
          light += (picture.At(x, y) & 0xFF) > 0x90 && ((picture.At(x, y) >> 8) & 0xFF) > 0x90;
      EXPECT_GT(light, 50);
    }
  }
}

TEST_F(ChartPeriodsTest, WeeklyAndMonthlyBarsShowTheirMovingAverages) {
  // Three years of history: 156 weeks, 36 months (fewer than the longest
  // average takes).
  struct Case {
    const wchar_t *button;
    CTimeSpan step;
    int bars;
  } cases[] = {{L"btn_k_week", CTimeSpan(7, 0, 0, 0), 156}, {L"btn_k_month", CTimeSpan(30, 0, 0, 0), 36}};
  OpenTheFullDay();
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.button, c.button + std::wcslen(c.button)));
    m_drive->Click(c.button);
    ASSERT_EQ(ActiveQuoteView->GetChartTab(), 1);
    AnswerBars(Bars(c.bars, CTime(2023, 12, 1, 0, 0, 0), c.step));
    ASSERT_EQ(m_kl->GetBarSeries().Bars().size(), static_cast<size_t>(c.bars));
    // "MA5 69990": the caption and the newest bar's average.
    for (const wchar_t *name : {L"txt_kl_index1", L"txt_kl_index2", L"txt_kl_index3"}) {
      const std::wstring text = KlText(name);
      const size_t space = text.find(L' ');
      ASSERT_NE(space, std::wstring::npos) << std::string(name, name + std::wcslen(name));
      EXPECT_GT(std::wcstod(text.c_str() + space + 1, nullptr), 69000) << WideToUtf8(text);
    }
  }
  // 36 months hold no 40- or 60-month average: those read "--", not 0.
  EXPECT_EQ(KlText(L"txt_kl_index4"), L"MA40 --");
  EXPECT_EQ(KlText(L"txt_kl_index5"), L"MA60 --");
}

// Three years hold none of the averages: every readout says so, none is
// blank.
TEST_F(ChartPeriodsTest, TooFewYearsReadNoAverages) {
  OpenTheFullDay();
  m_drive->Click(L"btn_k_year");
  ASSERT_EQ(ActiveQuoteView->GetChartTab(), 1);
  AnswerBars(Bars(3, CTime(2024, 1, 2, 0, 0, 0), CTimeSpan(366, 0, 0, 0)));
  ASSERT_EQ(m_kl->GetBarSeries().Bars().size(), 3u);
  const wchar_t *expected[] = {L"MA5 --", L"MA10 --", L"MA20 --", L"MA40 --", L"MA60 --"};
  for (int k = 0; k < 5; ++k) {
    const std::wstring name = L"txt_kl_index" + std::to_wstring(k + 1);
    EXPECT_EQ(KlText(name.c_str()), expected[k]);
    EXPECT_TRUE(m_kl->FindChildByName(name.c_str())->IsVisible(TRUE)) << WideToUtf8(name);
  }
}

TEST_F(ChartPeriodsTest, TheRsiPaneSpansItsWholeBand) {
  OpenTheFullDay();
  m_drive->Click(L"btn_k_day");
  AnswerBars(Bars(100, CTime(2026, 6, 1, 0, 0, 0), CTimeSpan(1, 0, 0, 0)));
  SOUI::CKAssistView *rsi = AddTheRsiPane();
  ASSERT_NE(rsi, nullptr);
  ASSERT_FALSE(rsi->GetPoints().empty());
  // 0 at the foot, 100 at the top and 50 halfway, whatever the bars' RSI.
  const SOUI::CRect rc = rsi->GetWindowRect();
  EXPECT_EQ(rsi->ValueToY(0), rc.bottom);
  EXPECT_EQ(rsi->ValueToY(100), rc.top);
  EXPECT_NEAR(rsi->ValueToY(50), rc.top + rc.Height() / 2, 1);
}

// The one-minute bars as they come in: each new minute, and each change of
// the newest one, has its RSI point at once.
TEST_F(ChartPeriodsTest, TheOneMinuteRsiReachesTheNewestBarAsBarsArePushed) {
  OpenTheFullDay();
  m_drive->Click(L"btn_k_1");
  ASSERT_EQ(ActiveQuoteView->GetChartTab(), 1);
  AnswerBars(Bars(300, CTime(2026, 12, 16, 4, 4, 0), CTimeSpan(0, 0, 1, 0)));  // up to 09:03
  SOUI::CKAssistView *rsi = AddTheRsiPane();
  ASSERT_NE(rsi, nullptr);
  const uint32_t n = static_cast<uint32_t>(CIdxConfig::getSingleton().GetRsi()[1].m_value);
  struct Push {
    int minute;
    double close;
  } pushes[] = {{4, 70150}, {4, 69950}, {5, 70020}, {6, 70200}, {6, 70210}, {7, 69880}};
  for (const Push &p : pushes) {
    SCOPED_TRACE(testing::Message() << "09:0" << p.minute << " at " << p.close);
    m_link->Push(QuotePeerLink::Bar(kFull, 0, p.close, At(9, p.minute)));
    m_window->UpdateWindow();
    const KlineBars &bars = m_kl->GetBarSeries().Bars();
    ASSERT_EQ(bars.back().close, p.close);
    ASSERT_FALSE(rsi->GetPoints().empty());
    const SOUI::CAssistPoint &last = rsi->GetPoints().back();
    EXPECT_EQ(last.time, bars.back().time);
    double expected = -1;
    ASSERT_TRUE(CalcRsi(bars, n, kPriceClose, static_cast<uint32_t>(bars.size() - 1), expected));
    EXPECT_DOUBLE_EQ(last.value1, expected);
  }
}

TEST_F(ChartPeriodsTest, EnterConfirmsTheNMinuteDialog) {
  OpenTheFullDay();
  SOUI::SHostDialog::SetModalHook([](SOUI::SHostDialog *dialog) {
    SOUI::SWindow *number = dialog->FindChildByName(L"edt_number");
    ASSERT_NE(number, nullptr);
    number->SetWindowText(L"7");
    number->SetFocus();
    dialog->PostMessage(WM_KEYDOWN, VK_RETURN, 1);
    dialog->PostMessage(WM_CHAR, L'\r', 1);
    dialog->PostMessage(WM_KEYUP, VK_RETURN, 1);
    // Should Enter be lost, the dialog closes unconfirmed.
    dialog->PostMessage(WM_CLOSE);
  });
  m_drive->Click(L"btn_k_anymin");
  EXPECT_EQ(ActiveQuoteView->GetChartTab(), 1);
  EXPECT_TRUE(Find(L"btn_k_anymin")->IsChecked());
  EXPECT_NE(Title().find(L"<7分钟>"), std::wstring::npos) << WideToUtf8(Title());
}

}  // namespace
