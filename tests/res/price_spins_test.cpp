// Every price spin ("spinex") of the catalogue shows both its arrows, as
// its layout places it and its skin draws it: with the pointer over one
// arrow, only that arrow's half of the spin changes (no arrow is drawn
// over the other's half), and each half changes for its own arrow.
#include "Utils/Encoding.h"
#include "controls/SpinButtonEx.h"
#include "norvik_ui_fixture.h"
#include "support/kit_driver.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using namespace SOUI;

namespace {

class PriceSpinsTest : public NorvikUiFixture {};

void CollectSpins(SWindow *w, std::vector<SSpinButtonEx *> &spins) {
  for (SWindow *c = w->GetWindow(GSW_FIRSTCHILD); c != nullptr; c = c->GetWindow(GSW_NEXTSIBLING)) {
    if (auto *spin = sobj_cast<SSpinButtonEx>(c); spin != nullptr && spin->IsVisible(TRUE)) spins.push_back(spin);
    CollectSpins(c, spins);
  }
}

// The rows of `rc` whose pixels differ between two pictures of it.
std::set<int> ChangedRows(const std::vector<COLORREF> &a, const std::vector<COLORREF> &b, const CRect &rc) {
  std::set<int> rows;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i]) rows.insert(rc.top + static_cast<int>(i) / rc.Width());
  return rows;
}

TEST_F(PriceSpinsTest, EachArrowOfEveryPriceSpinShowsInItsOwnHalf) {
  // The layouts with price spins (the stop-profit/stop-loss dialog's live
  // in its list's rows).
  const char *const kLayouts[] = {"LAYOUT_ORDER_QUICK", "LAYOUT_ORDER_THREE",  "LAYOUT_ORDER_TRADITION",
                                  "LAYOUT_ORDER_TJD",   "XML_TJDMWND",         "XML_ORDERUPDATEWND",
                                  "XML_DRAWORDERATTWND"};
  int checked = 0;
  for (const char *layout : kLayouts) {
    const SStringW path(Utf8ToWide(std::string("LAYOUT:") + layout));
    SHostWnd host(std::string(layout).rfind("XML_", 0) == 0 ? path.c_str() : L"");
    if (std::string(layout).rfind("XML_", 0) == 0) {
      ASSERT_NE(host.Create(nullptr), nullptr) << layout;
    } else {
      ASSERT_NE(host.Create(nullptr, 0, 0, 400, 400), nullptr);
      host.CreateChildren((L"<window pos=\"0,0,-0,-0\"><include src=\"" + path + L"\"/></window>").c_str());
    }
    host.UpdateWindow();
    KitDriver drive(&host);
    std::vector<SSpinButtonEx *> spins;
    CollectSpins(&host, spins);
    for (SSpinButtonEx *spin : spins) {
      const CRect rc = spin->GetWindowRect();
      if (rc.IsRectEmpty()) continue;
      SCOPED_TRACE(std::string(layout) + " " + WideToUtf8(spin->GetName()) + " height " +
                   std::to_string(rc.Height()));
      auto picture = [&](int x, int y) {
        drive.MoveTo(x, y);
        host.UpdateWindow();
        std::vector<COLORREF> pixels;
        for (int py = rc.top; py < rc.bottom; ++py)
          for (int px = rc.left; px < rc.right; ++px) pixels.push_back(drive.Pixel(px, py));
        return pixels;
      };
      const int mid = rc.top + rc.Height() / 2, cx = rc.CenterPoint().x;
      const std::vector<COLORREF> away = picture(rc.left - 30, rc.top - 30);
      const std::set<int> up = ChangedRows(away, picture(cx, rc.top + 2), rc);
      const std::set<int> down = ChangedRows(away, picture(cx, rc.bottom - 3), rc);
      ASSERT_FALSE(up.empty());
      ASSERT_FALSE(down.empty());
      EXPECT_LT(*up.rbegin(), mid) << "the up arrow reaches row " << *up.rbegin();
      EXPECT_GE(*down.begin(), mid) << "the down arrow reaches row " << *down.begin();
      ++checked;
    }
    host.DestroyWindow();
  }
  EXPECT_GE(checked, 8);
}

}  // namespace
