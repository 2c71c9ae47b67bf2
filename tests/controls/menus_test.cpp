// The program's sixteen menus as shipped: every id and caption read back
// from the loaded menus, and the track contract the windows rely on, shown
// by the kit's menu and by SIMenuEx, scripted through the test hooks.
#include "controls/IMenuEx.h"
#include "res/norvik_ui_fixture.h"
#include "soui/SHostDialog.h"
#include "soui/SMessageLoop.h"
#include "soui/SScreen.h"
#include "soui/controls/SMenuEx.h"
#include "support/picture_compare.h"
#include "support/scratch_folder.h"


#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace SOUI;

namespace {

// A menu as text: items "id caption" (a second text after " | "), "; "
// between items, a sub-menu's items in brackets, "---" for a separator.
std::wstring Describe(const SMenuEx &menu) {
  // The walk recurses into each sub-menu and puts its result in brackets, so one string comparison
  // covers a whole menu tree: ids, captions, separators, order and nesting. An item deleted or
  // moved on any level changes the string.
  std::wstring out;
  for (int i = 0; i < menu.GetItemCount(); ++i) {
    SMenuExItem *item = menu.GetItemAt(i);
    if (!out.empty()) out += L"; ";
    if (item->IsSeparator()) {
      out += L"---";
      continue;
    }
    std::wstring caption = item->GetWindowText().c_str();
    // A caption can sit in the item's own text, in its child windows, or be split over several of
    // them, as in "MA组合 | 移动平均线组合". Parts without text are skipped; the check box of menu_fslv's
    // item 105 is one, so it leaves no trailing " | ".
    for (SWindow *part = item->GetWindow(GSW_FIRSTCHILD); part; part = part->GetWindow(GSW_NEXTSIBLING)) {
      if (part->GetWindowText().IsEmpty()) continue;
      caption += (caption.empty() ? L"" : L" | ") + std::wstring(part->GetWindowText().c_str());
    }
    out += std::to_wstring(item->GetID()) + L" " + caption;
    if (SMenuEx *sub = item->GetSubMenu()) out += L" [" + Describe(*sub) + L"]";
  }
  return out;
}

// One expected menu: `items` is what Describe must return for it, character for character, and
// `classic` tells which of the two menu classes can load it.
struct MenuTable {
  const wchar_t *name;
  bool classic;
  const wchar_t *items;
};

// Ids have a meaning only together with their menu: 100 is "下单" in menu_chart but "加入自选" in
// menu_lv. The rows keep the order shown in the menu, not numeric order; in menu_chart 1400 stands
// before 400.
const MenuTable kMenus[] = {
    {L"menu_chart", false,
     L"100 下单; 200 加入自选; 201 移除自选; 300 变换画面 [301 报价画面; 302 分时; 303 K线; 304 成交报表]; "
     L"1200 技术指标 [1210 趋势分析指标(主图) [1211 MA组合 | 移动平均线组合; 1212 BOLL | 布林通道线; 1213 PUBU | 瀑布线; "
     L"1214 VEZ | 全形量化; 1215 DDHX | 高低点划线]; 1220 量仓分析 [1221 VOL | 成交量; 1222 VR | VR容量比率; 1223 OBV | 能量潮]; "
     L"1230 摆动分析 [1231 MACD | 平滑移动平均线; 1232 KDJ | 随机指标; 1233 RSI | 相对强弱指标; 1234 CCI | 顺势指标; "
     L"1235 BIAS | 乖离率; 1236 WR | 威廉指标; 1237 DMA | 平均线差; 1238 PSY | 心里线]]; 1400 指标修改; 400 显示盘口数据; "
     L"500 增加副图; 600 删除副图; 700 周期切换 [701 日线; 702 周线; 703 月线; 704 年线; 705 任意天; 706 1分钟; 707 3分钟; "
     L"708 5分钟; 709 10分钟; 710 15分钟; 711 30分钟; 712 60分钟; 713 120分钟; 714 任意分]; 1300 画线下单; 800 最大化; "
     L"900 横向分页; 1000 纵向分页; 1100 关闭窗口"},
    {L"menu_fslv", false,
     L"100 下单; 101 加入自选; 102 切换分时图/k线; 105 显示盘口数据; ---; 103 增加副图; 104 删除副图; ---; 106 最大化; "
     L"107 横向分页; 108 纵向分页; 109 关闭窗口"},
    {L"menu_kllv", false,
     L"100 下单; 101 加入自选; 102 切换分时图/k线; 103 显示盘口数据; 104 增加副图; 105 删除副图; 106 周期切换 [107 日线; "
     L"108 任意天; 109 1分钟; 110 5分钟; 111 10分钟; 112 15分钟; 113 30分钟; 114 60分钟; 115 任意分]; ---; 120 最大化; "
     L"121 横向分页; 122 纵向分页; 123 删除窗口"},
    {L"menu_lv", false, L"100 加入自选; 101 取消自选; ---; 105 最大化; 102 横向分页; 103 纵向分页; 104 删除窗口"},
    {L"menu_newsplit_set", false, L"100 变化画面 [1001 报价画面; 1002 分时图; 1003 K线图]; 200 关闭窗口"},
    {L"menu_pos", false, L"100 一档报价; 101 五档报价; 102 十档报价"},
    {L"menu_klindex", false, L"100 MA组合; 101 BOLL; 102 PUBU; 103 VEZ全形量化; 104 DDHX高低点划线"},
    {L"menu_volindex", false,
     L"100 VOL; 101 VR; 102 MACD; 103 KDJ; 500 下一页 [104 RSI; 105 CCI; 106 BIAS; 107 OBV; 501 下一页 [108 WR; 109 DMA; "
     L"110 PSY; 111 MACD能量棒]]"},
    {L"menu_line", false, L"100 画线属性; 101 删除画线; 102 全部删除"},
    {L"menu_pl", false, L"100 添加; 101 删除"},
    {L"menu_order", false, L"100 修改"},
    {L"menu_help", false, L"100 关于; 101 画图"},
    {L"menu_sys", false,
     L"100 快捷键设置; 101 币种显示设置; 102 刷新 | F5; 103 修改密码; 104 多账号设置; 105 多账号下单界面; 106 多账号下单启用"},
    {L"menu_fund", false,
     L"1 可用资金; 2 用户权益; 3 平仓盈亏; 4 手续费; 5 浮动盈亏; 6 持仓盈亏; 7 占用保证金; 8 冻结保证金; 9 风险度; 10 币种"},
    {L"menu_splitscreen", true, L"1 一屏; 2 两屏; 3 三屏; 4 四屏; 5 六屏"},
    {L"menu_tray", true,
     L"1 显示主窗口; 2 隐藏主窗口; 3 关于; ---; 4 语言 [41 简体中文; 42 日本语; 43 English; 44 繁體中文]; 5 帮助; ---; 6 退出"},
};

// Records what the menus send their owner.
class OwnerHost : public SHostWnd {
 public:
  // Messages are noted first and then passed on to SHostWnd, so recording leaves the window's own
  // behaviour as it was. The low word of WM_COMMAND's wParam is the item id, and the pointer
  // coordinates keep their sign, so a point left of or above the window stays comparable.
  BOOL ProcessWindowMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT &lResult,
                            DWORD dwMsgMapID) override {
    if (uMsg == WM_COMMAND) commands.push_back(LOWORD(wParam));
    if (uMsg == WM_MOUSEMOVE) moves.push_back(CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
    return SHostWnd::ProcessWindowMessage(hWnd, uMsg, wParam, lParam, lResult, dwMsgMapID);
  }
  std::vector<int> commands;
  std::vector<CPoint> moves;
};

// Gives each test a visible owner window at a known screen place, and the helpers that play the
// user. Track installs a script that is called with each pop-up; the script posts input through
// Click and Escape, and the ids and counts that come out are checked by the test.
class NorvikMenusTest : public NorvikUiFixture {
 protected:
  void SetUp() override {
    NorvikUiFixture::SetUp();
    m_owner = std::make_unique<OwnerHost>();
    ASSERT_NE(m_owner->Create(nullptr, 100, 100, 300, 200), nullptr);
    m_owner->ShowWindow(SW_SHOW);
  }
  void TearDown() override {
    // Both hooks are static and outlive a test. They are cleared here because a test that stopped
    // early, or one that only set the track hook, would otherwise leave its lambda to the next
    // test, with references to locals that are gone.
    SMenuEx::SetTrackHook(nullptr);
    SHostDialog::SetModalHook(nullptr);
    m_owner.reset();
    NorvikUiFixture::TearDown();
  }
  HWND Owner() const { return m_owner->GetHwnd(); }

  // The item of pop-up `d` one of whose texts is `caption`.
  static SWindow *ItemOf(SHostDialog *d, const wchar_t *caption) {
    d->UpdateWindow();
    // Only the texts of an item's child windows are compared, not the item's own. The result is
    // the whole item rather than the matching part, so Click aims at the middle of the row. The
    // first match wins, and null means that no item has the text.
    for (SWindow *item = d->FindChildByName(L"menu_frame")->GetWindow(GSW_FIRSTCHILD); item;
         item = item->GetWindow(GSW_NEXTSIBLING))
      for (SWindow *part = item->GetWindow(GSW_FIRSTCHILD); part; part = part->GetWindow(GSW_NEXTSIBLING))
        if (part->GetWindowText() == caption) return item;
    return nullptr;
  }
  // Clicks the item `caption` of pop-up `d` in its middle.
  static void Click(SHostDialog *d, const wchar_t *caption) {
    SWindow *item = ItemOf(d, caption);
    // ASSERT_NE leaves only Click, not the calling script or test. It also needs a function
    // returning void, which is why the check is here and not in ItemOf.
    ASSERT_NE(item, nullptr) << SStringW(caption).c_str();
    const CPoint c = item->GetWindowRect().CenterPoint();
    // The input is posted, not sent: it waits in the queue until a message loop fetches it, in the
    // order move, press, release, as from a real mouse. A script may therefore post several
    // actions in a row.
    d->PostMessage(WM_MOUSEMOVE, 0, MAKELPARAM(c.x, c.y));
    d->PostMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(c.x, c.y));
    d->PostMessage(WM_LBUTTONUP, 0, MAKELPARAM(c.x, c.y));
  }
  // Tracks `menu` at screen point 150,150 (50,50 in the owner) with
  // `script` run on each pop-up as it opens (n counts them from 0).
  UINT Track(SMenuEx &menu, std::function<void(SHostDialog *d, int n)> script, UINT flags = TPM_RETURNCMD) {
    int n = 0;
    // The hook serves every pop-up that opens during this one call, sub-menus included, so n is 0
    // for the top-level menu, 1 for the first sub-menu opened from it, and so on.
    SHostDialog::SetModalHook([&](SHostDialog *d) { script(d, n++); });
    const UINT result = menu.TrackPopupMenu(flags, 150, 150, Owner(), 100);
    // The hook refers to the local n and to the script parameter, so it must be gone before this
    // function returns.
    SHostDialog::SetModalHook(nullptr);
    // Kept for the tests that check how many pop-ups a path opened, not only which id it returned.
    popups = n;
    return result;
  }
  static void Escape(SHostDialog *d) { d->PostMessage(WM_KEYDOWN, VK_ESCAPE, 1); }

  std::unique_ptr<OwnerHost> m_owner;
  int popups = 0;
};

TEST_F(NorvikMenusTest, EveryMenuLoadsByNameWithItsIdsAndCaptions) {
  for (const MenuTable &m : kMenus) {
    SCOPED_TRACE(std::wstring(m.name));
    const std::wstring typed = std::wstring(L"SMENUEX:") + m.name;
    if (m.classic) {
      SMenu menu;
      ASSERT_TRUE(menu.LoadMenu(typed.c_str()));
      EXPECT_EQ(Describe(menu), m.items);
      // Without a type the classic menu looks in SMENU, where the program
      // ships none.
      SMenu untyped;
      EXPECT_FALSE(untyped.LoadMenu(m.name));
      // Its root is no extended menu's: no window, tracking gives -1.
      SMenuEx extended;
      EXPECT_FALSE(extended.LoadMenu(typed.c_str()));
      EXPECT_EQ(extended.TrackPopupMenu(TPM_RETURNCMD, 0, 0, Owner()), static_cast<UINT>(-1));
      continue;
    }
    // Extended menus are found with and without the type prefix, and both ways must give the same
    // tree. Each path gets a new SMenuEx because an object that has loaded a menu refuses a second
    // load.
    for (const std::wstring &path : {typed, std::wstring(m.name)}) {
      SMenuEx menu;
      ASSERT_TRUE(menu.LoadMenu(path.c_str())) << path;
      EXPECT_EQ(Describe(menu), m.items) << path;
      EXPECT_FALSE(menu.LoadMenu(path.c_str()));  // loaded once only
    }
  }
}

// The texts callers change before showing, and the check boxes.
TEST_F(NorvikMenusTest, ShowSizeTextsAndCheckBoxesAreThereByName) {
  struct Named {
    const wchar_t *menu;
    int id;
    const wchar_t *part;
  } named[] = {{L"menu_chart", 800, L"show_size"},       {L"menu_lv", 105, L"show_size"},
               {L"menu_fslv", 106, L"show_size"},        {L"menu_fslv", 105, L"menu_check_vinfo"},
               {L"menu_kllv", 103, L"menu_check_vinfo"}};
  for (const Named &n : named) {
    SCOPED_TRACE(std::wstring(n.menu) + L" " + n.part);
    SMenuEx menu;
    ASSERT_TRUE(menu.LoadMenu(n.menu));
    ASSERT_NE(menu.GetMenuItem(n.id), nullptr);
    // The search starts at the item, not at the menu, so the part has to be inside the item with
    // this id; the same part name recurs in several menus.
    SWindow *part = menu.GetMenuItem(n.id)->FindChildByName(n.part);
    ASSERT_NE(part, nullptr);
    if (std::wstring(n.part) == L"menu_check_vinfo") {
      EXPECT_TRUE(part->IsClass(L"check"));
      // Being transparent to messages, the box lets a click on it go to the item, which then acts
      // like any other.
      EXPECT_TRUE(part->IsMsgTransparent());
    } else {
      EXPECT_EQ(part->GetWindowText(), L"最大化");
    }
  }
}

// The K-line window's indicator menus have the look of their window.
TEST_F(NorvikMenusTest, IndicatorMenusHaveTheirWindowsLook) {
  const struct {
    const wchar_t *name;
    int minWidth, itemHeight;
    const wchar_t *font;
  } looks[] = {{L"menu_klindex", 100, 20, L"size:12"}, {L"menu_volindex", 190, 32, L"size:14"}};
  for (const auto &l : looks) {
    SCOPED_TRACE(std::wstring(l.name));
    SMenuEx menu;
    ASSERT_TRUE(menu.LoadMenu(l.name));
    EXPECT_EQ(menu.GetLook().m_nMinWidth, l.minWidth);
    EXPECT_EQ(menu.GetLook().m_strFont, l.font);
    // Only the top level is measured. The items behind menu_volindex's "下一页" are not visited by
    // this loop.
    for (int i = 0; i < menu.GetItemCount(); ++i) EXPECT_EQ(menu.GetItemAt(i)->GetItemHeight(), l.itemHeight);
  }
}

// What callers change before showing is what the pop-up shows: a caption
// renamed through "show_size", a check mark, an item deleted.
TEST_F(NorvikMenusTest, ChangesBeforeShowingAppearInThePopUp) {
  // The pixels of the check-mark place of item 800 and the pop-up's size.
  auto shown = [&](SMenuEx &menu, std::vector<COLORREF> *tick, CSize *size, bool *restoreShown) {
    Track(menu, [&](SHostDialog *d, int) {
      d->UpdateWindow();
      *size = d->GetWindowRect().Size();
      // The renamed caption is tried first and the shipped one second, so the same item 800 is
      // found in both runs, and `restoreShown` tells which text it carried.
      SWindow *item = ItemOf(d, L"还原");
      *restoreShown = item != nullptr;
      if (item == nullptr) item = ItemOf(d, L"最大化");
      const CRect rc = item->GetWindowRect();
      // Reads 18 columns, from 4 to 21 pixels right of the item's left edge, row by row. The place
      // is relative to the item, so the samples of two menus can be compared index by index even
      // if the item stands at a different height.
      for (int y = rc.top; y < rc.bottom; ++y)
        for (int x = rc.left + 4; x < rc.left + 22; ++x) tick->push_back(d->GetRenderTarget()->GetPixel(x, y));
      Escape(d);
    });
  };
  SMenuEx plain;
  ASSERT_TRUE(plain.LoadMenu(L"SMENUEX:menu_chart"));
  std::vector<COLORREF> plainTick;
  CSize plainSize;
  bool restore = false;
  shown(plain, &plainTick, &plainSize, &restore);
  EXPECT_FALSE(restore);

  SMenuEx changed;
  ASSERT_TRUE(changed.LoadMenu(L"SMENUEX:menu_chart"));
  SMenuExItem *maximise = changed.GetMenuItem(800);
  ASSERT_NE(maximise, nullptr);
  maximise->FindChildByName(L"show_size")->SetWindowText(L"还原");
  ASSERT_EQ(maximise->SetAttribute(L"check", L"1"), S_OK);
  // Item 1400 is a leaf above item 800, so deleting it shortens the pop-up by one row and moves
  // item 800 up.
  ASSERT_TRUE(changed.DeleteMenu(1400, MF_BYCOMMAND));
  EXPECT_EQ(changed.GetMenuItem(1400), nullptr);
  std::vector<COLORREF> checkedTick;
  CSize changedSize;
  shown(changed, &checkedTick, &changedSize, &restore);
  EXPECT_TRUE(restore);
  EXPECT_EQ(changedSize.cy, plainSize.cy - 25);  // one 25-pixel item fewer
  // The loop below indexes both samples with one counter, so unequal sizes have to end the test
  // here.
  ASSERT_EQ(checkedTick.size(), plainTick.size());
  int marked = 0;
  // Each differing pixel adds one. More than ten must differ, so a few stray pixels do not pass
  // for a check mark.
  for (size_t i = 0; i < plainTick.size(); ++i) marked += plainTick[i] != checkedTick[i];
  EXPECT_GT(marked, 10) << "no check mark drawn";
}

TEST_F(NorvikMenusTest, TheHookChoosesLeavesOnly) {
  SMenuEx menu;
  ASSERT_TRUE(menu.LoadMenu(L"SMENUEX:menu_chart"));
  // The hook's answer stands in for the user's choice but is still checked against the menu. 1211
  // lies three levels deep and 714 two, and both come back as they are. 1210 and 300 are sub-menu
  // parents and 4242 is no item, so they give 0, as a dismissal does. -1 passes through as the
  // failure value.
  const struct {
    int chosen;
    UINT result;
  } cases[] = {{1211, 1211}, {714, 714}, {1210, 0}, {300, 0}, {4242, 0}, {0, 0}, {-1, static_cast<UINT>(-1)}};
  for (const auto &c : cases) {
    SMenuEx::SetTrackHook([&](SMenuEx *) { return c.chosen; });
    EXPECT_EQ(menu.TrackPopupMenu(TPM_RETURNCMD, 150, 150, Owner(), 100), c.result) << c.chosen;
  }
}

// A sub-menu parent opens its sub-menu and returns nothing; the menu stays
// open until dismissed. menu_volindex's two "下一页" levels end in leaves
// like any other, with the kit's menu and with SIMenuEx alike.
TEST_F(NorvikMenusTest, SubMenusOpenWithoutChoosingAndNestedLeavesReturnTheirIds) {
  SMenuEx chart;
  ASSERT_TRUE(chart.LoadMenu(L"menu_chart"));
  EXPECT_EQ(Track(chart,
                  [](SHostDialog *d, int n) {
                    if (n == 0) return Click(d, L"变换画面");
                    Escape(d);  // closes the sub-menu only
                    // A sub-menu's pop-up is owned by the pop-up it was opened from, so the owner
                    // handle leads back to the top-level menu. That one needs its own Escape,
                    // since the first closes just the sub-menu.
                    Escape(static_cast<SHostDialog *>(SHostWnd::FromHwnd(d->GetOwnerHwnd())));
                  }),
            0u);
  EXPECT_EQ(popups, 2);
  EXPECT_EQ(Track(chart,
                  [](SHostDialog *d, int n) {
                    if (n == 0) return Click(d, L"变换画面");
                    Escape(d);
                    // With the sub-menu closed, the top-level menu must still take a click; "下单"
                    // then returns 100.
                    Click(static_cast<SHostDialog *>(SHostWnd::FromHwnd(d->GetOwnerHwnd())), L"下单");
                  }),
            100u);

  // In id order from 108, so index i stands for id 108 + i: "PSY" is index 2 and must return 110.
  const wchar_t *const lastPage[] = {L"WR", L"DMA", L"PSY", L"MACD能量棒"};
  for (int i = 0; i < 4; ++i) {
    for (bool own : {false, true}) {
      SCOPED_TRACE(std::wstring(lastPage[i]) + (own ? L" SIMenuEx" : L" SMenuEx"));
      std::unique_ptr<SMenuEx> menu(own ? new SIMenuEx() : new SMenuEx());
      ASSERT_TRUE(menu->LoadMenu(L"SMENUEX:menu_volindex"));
      EXPECT_EQ(Track(*menu,
                      [&](SHostDialog *d, int n) {
                        // Pop-ups 0 and 1 each have a "下一页" item, 500 and then 501. The third
                        // pop-up holds the leaf, which makes three pop-ups in all.
                        if (n < 2) return Click(d, L"下一页");
                        Click(d, lastPage[i]);
                      }),
                static_cast<UINT>(108 + i));
      EXPECT_EQ(popups, 3);
    }
  }
}

TEST_F(NorvikMenusTest, DismissalsForegroundLossAndCommandsToTheOwner) {
  SMenuEx menu;
  ASSERT_TRUE(menu.LoadMenu(L"menu_pos"));
  OwnerHost other;
  ASSERT_NE(other.Create(nullptr, 600, 100, 100, 100), nullptr);
  // With TPM_RETURNCMD the result is the chosen id, 0 for a dismissal, or -1 when the menu loses
  // the foreground, and the owner gets no command. Without the flag the result is 1 either way,
  // and only a WM_COMMAND tells a choice from a dismissal: "五档报价" arrives as 101.
  struct Case {
    const char *label;
    std::function<void(SHostDialog *)> script;
    UINT flags, result;
    std::vector<int> commands;
  } cases[] = {
      {"a click outside every menu window", [&](SHostDialog *) { PostMessageW(Owner(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5)); },
       TPM_RETURNCMD, 0, {}},
      {"Escape on the top-level menu", [](SHostDialog *d) { Escape(d); }, TPM_RETURNCMD, 0, {}},
      {"another window takes the foreground",
       [&](SHostDialog *d) {
         other.ShowWindow(SW_SHOW);
         d->PostMessage(WM_MOUSEMOVE, 0, MAKELPARAM(3, 3));
       },
       TPM_RETURNCMD, static_cast<UINT>(-1), {}},
      {"the owner deactivated", [&](SHostDialog *) { PostMessageW(Owner(), WM_ACTIVATE, WA_INACTIVE, 0); }, TPM_RETURNCMD,
       static_cast<UINT>(-1), {}},
      {"a choice without TPM_RETURNCMD", [](SHostDialog *d) { Click(d, L"五档报价"); }, 0, 1, {101}},
      {"a dismissal without TPM_RETURNCMD", [](SHostDialog *d) { Escape(d); }, 0, 1, {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.label);
    // One case hands the foreground to the other window, so every case takes it back first and
    // starts with empty records.
    SetForegroundWindow(Owner());
    m_owner->commands.clear();
    m_owner->moves.clear();
    SetCursorPos(170, 180);  // 70,80 in the owner
    EXPECT_EQ(Track(menu, [&](SHostDialog *d, int) { c.script(d); }, c.flags), c.result);
    // Delivers what is still queued for the owner after tracking has returned; without it the
    // records could be read too early.
    SMessageLoop::PumpMessages();
    EXPECT_EQ(m_owner->commands, c.commands);
    // After every close the owner hears where the pointer is, in its own
    // client coordinates.
    ASSERT_FALSE(m_owner->moves.empty());
    // The expected point is computed from the real cursor position, and only the last recorded
    // move counts, since others may come before it.
    CPoint cursor;
    GetCursorPos(&cursor);
    ScreenToClient(Owner(), &cursor);
    EXPECT_EQ(m_owner->moves.back(), cursor);
    other.ShowWindow(SW_HIDE);
  }
}

// menu_chart with its "变换画面" sub-menu open, both pop-ups painted into one
// picture where they stand on the screen, against the kept reference
// (8x8 block means). NORVIK_MENU_PICTURE_OUT names a file to renew it.
TEST_F(NorvikMenusTest, ChartMenuWithASubMenuOpenMatchesTheReferencePicture) {
  ScratchFolder dir("norvik-menu");
  std::vector<std::pair<std::string, CRect>> shots;  // each pop-up's picture and place
  SMenuEx chart;
  ASSERT_TRUE(chart.LoadMenu(L"menu_chart"));
  Track(chart, [&](SHostDialog *d, int n) {
    if (n == 0) return Click(d, L"变换画面");
    auto *top = static_cast<SHostDialog *>(SHostWnd::FromHwnd(d->GetOwnerHwnd()));
    // The top-level menu is saved first, so further down it is also drawn first and the sub-menu
    // covers it where the two overlap, as on the screen.
    for (SHostDialog *popup : {top, d}) {
      const std::string file = dir.File(std::to_string(shots.size()) + ".png");
      EXPECT_TRUE(popup->SaveAsPng(SStringW(std::wstring(file.begin(), file.end()).c_str())));
      shots.emplace_back(file, popup->GetWindowRect());
    }
    Escape(d);
    Escape(top);
  });
  ASSERT_EQ(shots.size(), 2u);
  CRect bounds;
  bounds.UnionRect(shots[0].second, shots[1].second);
  IRenderFactory *factory = m_app->GetRenderFactory();
  RefPtr<IRenderTarget> picture;
  ASSERT_TRUE(factory->CreateRenderTarget(bounds.Width(), bounds.Height(), picture.Receive()));
  const RECT all{0, 0, bounds.Width(), bounds.Height()};
  // The bounding box of two pop-ups has corners that neither covers; a fixed colour there keeps
  // the picture the same on every run.
  picture->FillSolidRect(&all, RGBA(0x20, 0x20, 0x20, 0xFF));
  for (const auto &[file, place] : shots) {
    RefPtr<IBitmap> bmp;
    ASSERT_TRUE(factory->CreateBitmap(bmp.Receive()));
    ASSERT_TRUE(bmp->LoadFromFile(std::wstring(file.begin(), file.end()).c_str()));
    // Moves a screen rectangle into the picture, whose origin is the top left corner of the
    // bounding box.
    const CRect at(place.left - bounds.left, place.top - bounds.top, place.right - bounds.left, place.bottom - bounds.top);
    picture->DrawBitmap(&at, bmp.get(), 0, 0);
  }
  // Written before the reference is loaded, so a reference that is absent or of another size does
  // not keep a new one from being saved.
  if (const char *keep = std::getenv("NORVIK_MENU_PICTURE_OUT")) {
    ASSERT_TRUE(picture->SaveAsPng(std::wstring(keep, keep + std::strlen(keep)).c_str()));
  }
  RefPtr<IBitmap> ref;
  ASSERT_TRUE(factory->CreateBitmap(ref.Receive()));
  ASSERT_TRUE(ref->LoadFromFile(NORVIK_MENU_PICTURE_REF));
  ASSERT_EQ(ref->Width(), bounds.Width());
  ASSERT_EQ(ref->Height(), bounds.Height());
  RefPtr<IRenderTarget> refRt;
  ASSERT_TRUE(factory->CreateRenderTarget(ref->Width(), ref->Height(), refRt.Receive()));
  refRt->DrawBitmap(&all, ref.get(), 0, 0);
  // Half a percent of the whole blocks may differ, rounded down: a 400 x 600 picture has 50 * 75 =
  // 3750 blocks, of which 18 may.
  const int blocks = (bounds.Width() / 8) * (bounds.Height() / 8);
  EXPECT_LE(CountDifferingBlocks(picture.get(), refRt.get(), bounds.Width(), bounds.Height()), blocks / 200)
      << "blocks differing from the reference";
}

}  // namespace
