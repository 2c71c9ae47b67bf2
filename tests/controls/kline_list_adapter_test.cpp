// The K-line data list's adapter on its layout off screen: bars from
// replies (skipped elements, sorting, two series), bars from pushes (merged
// by time, scrolling to a new bar), and the texts and colours of the rows.
#include "Window/Adapter/KlineListMcAdapter.h"

#include "atltime.h"
#include "res/norvik_ui_fixture.h"
#include "soui/controls/SListView.h"
#include "soui/render/color.h"
#include "support/reply_document.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using nlohmann::json;
using SOUI::SWindow;

constexpr int32_t kMinute = 1;  // the period on show
constexpr int kRowHeight = 22;
constexpr int kVisibleRows = 6;

COLORREF ColourOf(const wchar_t *text) {
  COLORREF c = 0;
  EXPECT_TRUE(SOUI::ParseColor(text, &c));
  return c;
}

json Bar(const std::string &date, const std::string &time, const std::string &close = "3500",
         const std::string &open = "3500") {
  return {{"date", date}, {"time", time},        {"open", open},    {"high", "3510"},
          {"low", "3490"}, {"close", close},     {"volume", "120"}, {"amount", "4200000"}};
}

json Reply(std::vector<json> bars, int code = 0) { return {{"code", code}, {"data", bars}}; }

int64_t LocalTime(int year, int month, int day, int hour, int minute) {
  return CTime(year, month, day, hour, minute, 0).GetTime();
}

class KlineListAdapterTest : public NorvikUiFixture {
 protected:
  void SetUp() override {
    setenv("TZ", "CST-8", 1);
    tzset();
    NorvikUiFixture::SetUp();
    m_host = std::make_unique<SOUI::SHostWnd>();
    ASSERT_NE(m_host->Create(nullptr, 0, 0, 700, 24 + kVisibleRows * kRowHeight), nullptr);
    m_host->ShowWindow(SW_SHOW);
    ASSERT_TRUE(m_host->CreateChildren(L"<include src=\"LAYOUT:CHART_KL_LIST\"/>"));
    m_list = m_host->FindChildByName2<SOUI::SMCListView>(L"mclv_kllist");
    ASSERT_NE(m_list, nullptr);
    m_adapter = new CKlineListMcAdapter(m_list);
    m_list->SetAdapter(m_adapter);
    m_adapter->Release();  // the list keeps it
    m_adapter->SetKlineType(kMinute);
    m_adapter->SetPriceDecimals(1);
    m_host->UpdateChildrenPosition();
  }
  void TearDown() override {
    m_host.reset();
    NorvikUiFixture::TearDown();
  }

  void Paint() { m_host->UpdateWindow(); }
  // The text of `name` in row `row`, which must be in sight.
  std::wstring Text(int row, const wchar_t *name) {
    SWindow *panel = m_list->GetItemPanel(row);
    SWindow *w = panel ? panel->FindChildByName(name) : nullptr;
    return w ? w->GetWindowText().str() : L"<not in sight>";
  }
  COLORREF TextColour(int row, const wchar_t *name) {
    return m_list->GetItemPanel(row)->FindChildByName(name)->GetTextColor();
  }
  // The row times, each as "%m:%d %H:%M", read through the rows in sight.
  std::vector<std::wstring> Times() {
    std::vector<std::wstring> times;
    for (int row = 0; row < m_adapter->getCount(); ++row) {
      m_list->SetScrollPos(TRUE, row * kRowHeight, FALSE);
      Paint();
      times.push_back(Text(row, L"txt_time"));
    }
    return times;
  }
  KlinePush Push(int64_t time, double close, int32_t period = kMinute) {
    KlinePush push;
    push.m_period = period;
    push.m_time = time;
    push.m_open = push.m_high = push.m_low = 3500;
    push.m_close = close;
    push.m_volume = 12.9;
    push.m_amount = 3e10;
    return push;
  }

  std::unique_ptr<SOUI::SHostWnd> m_host;
  SOUI::SMCListView *m_list = nullptr;
  CKlineListMcAdapter *m_adapter = nullptr;
};

TEST_F(KlineListAdapterTest, ARepliesReadableBarsAreAddedSortedByTime) {
  m_adapter->LoadJson(ReplyDocument(Reply({Bar("2026-06-15", "14:30:00")}, 1)));  // refused: nothing
  EXPECT_EQ(m_adapter->getCount(), 0);

  json missingOpen = Bar("2026-06-15", "09:10:00");
  missingOpen.erase("open");
  json numericClose = Bar("2026-06-15", "09:11:00");
  numericClose["close"] = 3500;
  m_adapter->LoadJson(ReplyDocument(Reply({
      Bar("2026-06-15", "14:30:00"), Bar("1969-12-31", "23:59:00"),                   // before 1970
      Bar("2026-06-15", "09:00:00"), Bar("2026-13-01", "09:00:00"),                   // month 13
      Bar("2026-06-15", "25:00:00"),                                                  // hour 25
      Bar("2026-02-31", "09:00:00"),                                                  // a day February lacks
      Bar("2026-06", "09:00:00"),                                                     // no day
      missingOpen, numericClose, json("not an element"), Bar("2026-06-14", "21:05"),  // seconds left out: 0
  })));
  EXPECT_EQ(Times(), (std::vector<std::wstring>{L"06:14 21:05", L"06:15 09:00", L"06:15 14:30"}));

  // A second reply without Clear: both series, duplicates included.
  m_adapter->LoadJson(ReplyDocument(Reply({Bar("2026-06-15", "09:00:00"), Bar("2026-06-15", "10:00:00")})));
  EXPECT_EQ(Times(), (std::vector<std::wstring>{L"06:14 21:05", L"06:15 09:00", L"06:15 09:00", L"06:15 10:00",
                                                L"06:15 14:30"}));

  m_adapter->LoadJson(ReplyDocument(json::array()));                  // not a reply
  m_adapter->LoadJson(ReplyDocument({{"code", "0"}, {"data", {}}}));  // a code that is no number
  m_adapter->LoadJson(ReplyDocument({{"code", 0}, {"data", 7}}));
  EXPECT_EQ(m_adapter->getCount(), 5);
}

TEST_F(KlineListAdapterTest, ReplyVolumesAndAmountsReadAsIntegersWithin32Bits) {
  struct {
    const char *text;
    const wchar_t *shown;
  } const cases[] = {{"120", L"120"},        {"12.9", L"12"},       {"7abc", L"7"},
                     {"abc", L"0"},          {"99999999999", L"2147483647"}, {"-99999999999", L"-2147483648"}};
  int minute = 0;
  for (const auto &c : cases) {
    SCOPED_TRACE(c.text);
    m_adapter->Clear();
    json bar = Bar("2026-06-15", "09:0" + std::to_string(minute++) + ":00");
    bar["volume"] = c.text;
    bar["amount"] = c.text;
    m_adapter->LoadJson(ReplyDocument(Reply({bar})));
    Paint();
    EXPECT_EQ(Text(0, L"txt_volume"), c.shown);
    EXPECT_EQ(Text(0, L"txt_amount"), c.shown);
  }
}

TEST_F(KlineListAdapterTest, PushesMergeByTimeAndANewBarScrollsIntoSight) {
  std::vector<json> bars;
  for (int i = 0; i < 10; ++i) bars.push_back(Bar("2026-06-15", "09:0" + std::to_string(i) + ":00", "3500"));
  m_adapter->LoadJson(ReplyDocument(Reply(bars)));
  Paint();
  EXPECT_NE(m_list->GetItemPanel(9), nullptr);  // the reply scrolled to the newest bar
  m_list->SetScrollPos(TRUE, 0, TRUE);
  Paint();

  // An older bar's update: same count, moved to the end, no scroll.
  m_adapter->OnKline(Push(LocalTime(2026, 6, 15, 9, 3), 3600));
  EXPECT_EQ(m_adapter->getCount(), 10);
  EXPECT_EQ(m_list->GetScrollPos(TRUE), 0);
  Paint();
  EXPECT_EQ(Text(3, L"txt_time"), L"06:15 09:04");

  // Another period: nothing.
  m_adapter->OnKline(Push(LocalTime(2026, 6, 15, 9, 30), 3700, 5));
  EXPECT_EQ(m_adapter->getCount(), 10);

  // A new bar: appended and scrolled to.
  m_adapter->OnKline(Push(LocalTime(2026, 6, 15, 9, 10), 3700));
  EXPECT_EQ(m_adapter->getCount(), 11);
  Paint();
  ASSERT_NE(m_list->GetItemPanel(10), nullptr);
  EXPECT_EQ(Text(9, L"txt_time"), L"06:15 09:03");
  EXPECT_EQ(Text(9, L"txt_close"), L"3600.0");
  EXPECT_EQ(Text(10, L"txt_time"), L"06:15 09:10");
  EXPECT_EQ(Text(10, L"txt_volume"), L"12");
  EXPECT_EQ(Text(10, L"txt_amount"), L"2147483647");  // 3e10 clamped
}

// Each row is coloured against the close of the row filled before it: the
// reply's change notification fills the rows in sight top to bottom at once,
// the first one by a fresh adapter.
TEST_F(KlineListAdapterTest, PricesAreColouredAgainstTheCloseAbove) {
  m_adapter->LoadJson(ReplyDocument(Reply({
      Bar("2026-06-15", "09:00:00", /*close=*/"3500", /*open=*/"3510"),
      Bar("2026-06-15", "09:01:00", "3495", "3505"),  // opened above 3500, then fell
      Bar("2026-06-15", "09:02:00", "3490", "3495"),  // opened at 3495, above its own close
      Bar("2026-06-15", "09:03:00", "3490", "3480"),  // opened below both
  })));
  const wchar_t *const white = L"#FFFFFF", *const red = L"#FF0000", *const green = L"#00FF00";
  struct {
    int row;
    const wchar_t *name, *colour;
  } const cases[] = {
      {0, L"txt_open", white},  {0, L"txt_high", white}, {0, L"txt_low", white},   {0, L"txt_close", white},
      {1, L"txt_open", red},    {1, L"txt_high", red},   {1, L"txt_low", green},   {1, L"txt_close", green},
      {2, L"txt_open", green},  {2, L"txt_high", red},   {2, L"txt_close", green},
      {3, L"txt_open", white},  {3, L"txt_high", red},   {3, L"txt_close", white},
  };
  for (const auto &c : cases)
    EXPECT_EQ(TextColour(c.row, c.name), ColourOf(c.colour)) << c.row << " " << std::wstring(c.name).size();
  EXPECT_EQ(Text(0, L"txt_open"), L"3510.0");

  // The reply's invalidation fills the rows again at the paint: the first
  // row is now compared with the last one filled (close 3490).
  Paint();
  EXPECT_EQ(TextColour(0, L"txt_open"), ColourOf(red));
  EXPECT_EQ(TextColour(0, L"txt_close"), ColourOf(red));
}

}  // namespace
