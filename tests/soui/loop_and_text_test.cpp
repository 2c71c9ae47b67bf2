// Two services of the kit that controls build on: the UI loops' message
// filters, and measuring text in a window's font outside painting.
#include "soui/SMessageLoop.h"
#include "soui/SWindow.h"

#include "probe_window.h"
#include "support/ui_fixture.h"

#include <gtest/gtest.h>

#include <vector>

using namespace SOUI;

namespace {

// Records the mouse messages it sees and keeps the ones it is told to.
class RecordingFilter : public IMessageFilter {
 public:
  explicit RecordingFilter(std::vector<int> *order, int tag, UINT keep = 0) : m_order(order), m_tag(tag), m_keep(keep) {}
  BOOL PreTranslateMessage(MSG *pMsg) override {
    if (pMsg->message < WM_MOUSEMOVE || pMsg->message > WM_MOUSEWHEEL) return FALSE;
    m_order->push_back(m_tag);
    seen.push_back(pMsg->message);
    return pMsg->message == m_keep;
  }
  std::vector<UINT> seen;

 private:
  std::vector<int> *m_order;
  int m_tag;
  UINT m_keep;
};

class LoopAndTextTest : public UiFixture {};

TEST_F(LoopAndTextTest, FiltersSeePostedMessagesNewestFirstAndMayKeepThem) {
  SHostWnd host(L"LAYOUT:XML_DIALOG");
  ASSERT_NE(host.Create(nullptr), nullptr);
  auto *probe = new SProbe();
  host.InsertChild(probe);
  probe->Move(0, 0, 50, 50);
  std::vector<int> order;
  RecordingFilter older(&order, 1), newer(&order, 2, WM_LBUTTONDOWN);
  SMessageLoop::AddMessageFilter(&older);
  SMessageLoop::AddMessageFilter(&newer);
  SMessageLoop::AddMessageFilter(&newer);  // once only

  host.PostMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
  host.PostMessage(WM_MOUSEMOVE, 0, MAKELPARAM(12, 10));
  SMessageLoop::PumpMessages();
  // The press was kept by the newer filter: the older one and the window
  // never saw it; the move went through both to the window.
  EXPECT_EQ(newer.seen.front(), static_cast<UINT>(WM_LBUTTONDOWN));
  EXPECT_EQ(std::count(older.seen.begin(), older.seen.end(), static_cast<UINT>(WM_LBUTTONDOWN)), 0);
  EXPECT_EQ(std::count(older.seen.begin(), older.seen.end(), static_cast<UINT>(WM_MOUSEMOVE)), 1);
  EXPECT_EQ(order.at(0), 2);
  EXPECT_EQ(probe->log, (std::vector<std::wstring>{L"hover", L"move 12,10"}));

  // Removed filters see nothing more; messages sent directly pass none.
  SMessageLoop::RemoveMessageFilter(&newer);
  SMessageLoop::RemoveMessageFilter(&older);
  newer.seen.clear();
  older.seen.clear();
  host.PostMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
  SMessageLoop::PumpMessages();
  EXPECT_TRUE(newer.seen.empty());
  EXPECT_TRUE(older.seen.empty());
  EXPECT_EQ(probe->log.back(), L"down 10,10");
  host.DestroyWindow();
}

TEST_F(LoopAndTextTest, TextIsMeasuredInTheWindowsFontOutsidePainting) {
  // Not even in a host: measuring needs only the application.
  SWindow small, big;
  ASSERT_EQ(small.SetAttribute(L"font", L"size:14"), S_OK);
  ASSERT_EQ(big.SetAttribute(L"font", L"size:28"), S_OK);
  const SIZE s = small.MeasureText(L"价格3512.5");
  const SIZE b = big.MeasureText(L"价格3512.5");
  EXPECT_GT(s.cx, 40);
  EXPECT_GT(s.cy, 10);
  EXPECT_NEAR(static_cast<double>(b.cx) / s.cx, 2.0, 0.25);
  EXPECT_GT(b.cy, s.cy);
  // More text is wider; no text is a line's height and no width.
  EXPECT_GT(small.MeasureText(L"价格3512.50").cx, s.cx);
  const SIZE empty = small.MeasureText(L"");
  EXPECT_EQ(empty.cx, 0);
  EXPECT_EQ(empty.cy, s.cy);
}

}  // namespace
