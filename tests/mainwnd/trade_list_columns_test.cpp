// Every multi-column list of the trade pane shows its last column at
// 1366x768: each list page is reached by clicks; the lists' columns fit
// the pane, except the conditional orders' twelve, and every list scrolled
// to its right end shows the right edge of its last header item inside its
// client.
#include "Utils/UserConfig.h"
#include "Utils/UserInfo.h"

#include "mainwnd/trade_session_fixture.h"

#include <soui/controls/SListView.h>
#include <soui/controls/STabCtrl.h>

#include <cwchar>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using SOUI::SMCListView;
using SOUI::SWindow;

void CollectLists(SWindow *w, std::vector<SMCListView *> &lists) {
  for (SWindow *c = w->GetWindow(SOUI::GSW_FIRSTCHILD); c != nullptr; c = c->GetWindow(SOUI::GSW_NEXTSIBLING)) {
    if (auto *list = SOUI::sobj_cast<SMCListView>(c)) lists.push_back(list);
    CollectLists(c, lists);
  }
}

std::string Name(const SWindow *w) {
  const SOUI::SStringW name = w->GetName();
  return std::string(name.c_str(), name.c_str() + name.GetLength());
}

class TradeListColumnsTest : public TradeSessionFixture {
 protected:
  void SetUp() override {
    TradeSessionFixture::SetUp();
    OpenMainWindowForAGoodTradeLogin(L"10086", L"pa55");
    m_drive = std::make_unique<KitDriver>(m_window.get());
    m_window->MoveWindow(0, 0, 1366, 768);
    m_window->UpdateWindow();
    Click(Find(L"btn_trade"));
    ASSERT_EQ(CUserInfo::GetInstance()->GetLoginState(), 2);
    m_window->UpdateWindow();
  }
  void TearDown() override {
    m_drive.reset();
    TradeSessionFixture::TearDown();
  }

  void Click(SWindow *w) {
    ASSERT_NE(w, nullptr);
    m_drive->ClickAt(w->GetWindowRect().CenterPoint());
    m_window->UpdateWindow();
  }
  void ClickTab(const wchar_t *tabs, int page) {
    auto *tab = SOUI::sobj_cast<SOUI::STabCtrl>(Find(tabs));
    ASSERT_NE(tab, nullptr);
    m_drive->ClickAt(tab->GetItemRect(page).CenterPoint());
    m_window->UpdateWindow();
  }

  // Notes for each shown list of the trade pane how far its last column
  // ends past its client (0: inside) as it stands and scrolled to its
  // right end.
  void CheckShownLists() {
    std::vector<SMCListView *> lists;
    CollectLists(Find(L"lay_operator"), lists);
    for (SMCListView *list : lists) {
      if (!list->IsVisible(TRUE) || list->GetClientRect().IsRectEmpty()) continue;
      SOUI::SHeaderCtrl *header = list->GetHeaderCtrl();
      if (header == nullptr || header->GetItemCount() == 0) continue;
      auto past = [&] {
        return std::max(0, header->GetItemRect(header->GetItemCount() - 1).right - list->GetClientRect().right);
      };
      m_unfit[Name(list)] = past();
      list->OnScroll(FALSE, SB_BOTTOM, 0);
      m_window->UpdateWindow();
      m_overhang[Name(list)] = past();
      list->OnScroll(FALSE, SB_TOP, 0);
    }
  }

  std::unique_ptr<KitDriver> m_drive;
  std::map<std::string, int> m_unfit;     // list name -> pixels of its last column past the list
  std::map<std::string, int> m_overhang;  // the same scrolled to the right end
};

TEST_F(TradeListColumnsTest, EveryListOfTheTradePaneReachesItsLastColumnAt1366) {
  CheckShownLists();  // positions over today's orders
  Click(Find(L"rdo_hold_detail"));
  Click(Find(L"rdo_cancel"));
  CheckShownLists();
  Click(Find(L"rdo_drcj"));
  CheckShownLists();
  Click(Find(L"rdo_tjd"));
  CheckShownLists();
  Click(Find(L"rdo_chax"));
  for (int page = 0; page < 4; ++page) {
    ClickTab(L"tab_search_opt", page);
    CheckShownLists();
  }
  ClickTab(L"tab_search_opt", 2);  // the settlement sheet's own pages
  for (int page = 0; page < 5; ++page) {
    ClickTab(L"tab_jsd", page);
    CheckShownLists();
  }

  std::vector<SMCListView *> lists;
  CollectLists(Find(L"lay_operator"), lists);
  std::map<std::string, int> expected;
  for (SMCListView *list : lists) expected[Name(list)] = 0;
  EXPECT_EQ(m_overhang, expected);  // every list reached, each showing its last column
  ASSERT_GT(m_unfit["mclv_tjd"], 0);
  expected["mclv_tjd"] = m_unfit["mclv_tjd"];
  EXPECT_EQ(m_unfit, expected);

  // The conditional orders' bar is drawn in the palette's colours, not as
  // a light strip under the dark pane.
  Click(Find(L"rdo_tjd"));
  auto *conditional = SOUI::sobj_cast<SMCListView>(Find(L"mclv_tjd"));
  ASSERT_NE(conditional, nullptr);
  const SOUI::CRect bar = conditional->GetScrollBarRect(FALSE), thumb = conditional->GetScrollThumbRect(FALSE);
  ASSERT_FALSE(bar.IsRectEmpty());
  COLORREF panel = 0, border = 0;
  ASSERT_TRUE(m_app->GetUiDef().GetColor(L"panel", &panel));
  ASSERT_TRUE(m_app->GetUiDef().GetColor(L"border", &border));
  SOUI::IRenderTarget *rt = m_window->GetRenderTarget();
  auto rgb = [](COLORREF c) { return c & 0x00FFFFFF; };
  EXPECT_EQ(rgb(rt->GetPixel(bar.right - 2, bar.CenterPoint().y)), rgb(panel));
  EXPECT_EQ(rgb(rt->GetPixel(thumb.CenterPoint().x, thumb.CenterPoint().y)), rgb(border));
}

}  // namespace
