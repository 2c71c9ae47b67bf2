// The order boards' switches, pushed as the user pushes them: the open/close
// radios, the quick board's automatic box, the reset buttons and the board
// tab.
#include "Utils/Encoding.h"
#include "Utils/UserConfig.h"

#include "mainwnd/board_fixture.h"
#include "mainwnd/positions_reply.h"

#include <soui/controls/SComboBox.h>
#include <soui/controls/STabCtrl.h>

#include <string>

namespace {

// Drives the boards through their named controls: a test puts the controls in a known state,
// pushes one, and reads back what the push left in the combos, edits, radios or tabs. Starting
// values are mostly chosen to differ from the expected ones, so that a push that did nothing would
// fail. The price combos are compared by item index, where 2 is 市价 and -1 means a typed price. The
// reset rows also depend on the limit price setting in the shared CUserConfig, which must be set
// before the button is pushed.
class BoardSwitchesTest : public BoardFixture {
 protected:
  int ItemOf(const wchar_t *combo) { return Get<SOUI::SComboBox>(combo)->GetCurSel(); }
  bool Checked(const wchar_t *name) { return Find(name)->IsChecked() != FALSE; }
  bool Enabled(const wchar_t *name) { return Find(name)->IsDisabled() == FALSE; }
  std::wstring TextOf(const wchar_t *name) { return Find(name)->GetWindowText().c_str(); }
};

TEST_F(BoardSwitchesTest, CloseRadiosChooseTheMarketAndOpenRadiosChangeNothing) {
  // The two boards start on different items, neither of them 2, so a change made by an open radio
  // or on the wrong board would show.
  SelectMode(L"cbv_quick_price", 0);
  SelectMode(L"cbv_tradition_price", 4);
  Push(L"rdo_quick_open");
  Push(L"rdo_tradition_open");
  EXPECT_EQ(ItemOf(L"cbv_quick_price"), 0);
  EXPECT_EQ(ItemOf(L"cbv_tradition_price"), 4);
  Push(L"rdo_quick_close");
  EXPECT_EQ(ItemOf(L"cbv_quick_price"), 2);
  EXPECT_EQ(TextOf(L"cbv_quick_price"), L"市价");
  EXPECT_EQ(ItemOf(L"cbv_tradition_price"), 4);  // each radio its own board
  Push(L"rdo_tradition_close");
  EXPECT_EQ(ItemOf(L"cbv_tradition_price"), 2);
  // Opening afterwards leaves the market chosen.
  Push(L"rdo_quick_open");
  EXPECT_EQ(ItemOf(L"cbv_quick_price"), 2);
}

// With the contract held, the reload chooses 平仓 while the box is ticked:
// one radio of the pair reads as chosen, never both.
TEST_F(BoardSwitchesTest, AutomaticBoxDisablesTheQuickRadiosChoosesCloseAndReloadsTheBoards) {
  // A fatal failure inside the helper only leaves the helper; the wrapper ends the test too, as
  // the rest needs the held position.
  ASSERT_NO_FATAL_FAILURE(HoldPositions({PositionJson("P1", "SHFE", "2502", 'S', 2, "al")}));
  CheckRadio(L"rdo_quick_open");
  ASSERT_TRUE(Enabled(L"rdo_quick_close"));
  // A marker: the quantity going from 7 back to 1 is how the reload is seen.
  SetText(L"edt_quick_quantity", L"7");
  Find(L"chk_quick_cpauto")->SetCheck(TRUE);  // as the click leaves it
  Push(L"chk_quick_cpauto");
  EXPECT_FALSE(Enabled(L"rdo_quick_open"));
  EXPECT_FALSE(Enabled(L"rdo_quick_close"));
  EXPECT_TRUE(Checked(L"rdo_quick_close"));
  EXPECT_FALSE(Checked(L"rdo_quick_open"));
  EXPECT_EQ(TextOf(L"edt_quick_quantity"), L"1");  // the boards were reloaded

  // Clearing the box only enables the radios again; the choice of close stays and does not return
  // to open.
  Find(L"chk_quick_cpauto")->SetCheck(FALSE);
  Push(L"chk_quick_cpauto");
  EXPECT_TRUE(Enabled(L"rdo_quick_open"));
  EXPECT_TRUE(Enabled(L"rdo_quick_close"));
  EXPECT_TRUE(Checked(L"rdo_quick_close"));
  EXPECT_FALSE(Checked(L"rdo_quick_open"));
}

// For a typed price the setting decides: item 0 with limitPrice true, item 2 with false. A chosen
// item stays whatever the setting, as 4 does with false.
TEST_F(BoardSwitchesTest, ResetReplacesOnlyATypedPriceAndSetsTheQuantityToOne) {
  struct ResetCase {
    const wchar_t *button, *quantity, *combo;
    int selected;  // -1: a typed price
    bool limitPrice;
    int expected;
  };
  const ResetCase cases[] = {
      {L"btn_quick_reset", L"edt_quick_quantity", L"cbv_quick_price", -1, true, 0},
      {L"btn_quick_reset", L"edt_quick_quantity", L"cbv_quick_price", -1, false, 2},
      {L"btn_quick_reset", L"edt_quick_quantity", L"cbv_quick_price", 1, true, 1},
      {L"btn_three_reset", L"edt_three_quantity", L"cbv_three_price", -1, true, 0},
      {L"btn_three_reset", L"edt_three_quantity", L"cbv_three_price", 4, false, 4},
      {L"btn_tradition_reset", L"edt_tradition_quantity", L"cbv_tradition_price", -1, false, 2},
      {L"btn_tradition_reset", L"edt_tradition_quantity", L"cbv_tradition_price", 3, true, 3},
  };
  for (const ResetCase &c : cases) {
    SCOPED_TRACE(testing::Message() << WideToUtf8(c.button) << " item " << c.selected);
    // Set anew for each row, as the instance would otherwise carry over the value of the row
    // before.
    CUserConfig::GetInstance()->SetLimitPrice(c.limitPrice);
    SetText(c.quantity, L"9");
    if (c.selected >= 0) {
      SelectMode(c.combo, c.selected);
    } else {
      // Choosing an item first makes the -1 below the result of the typing, not a leftover of an
      // earlier row.
      SelectMode(c.combo, 0);
      Get<SOUI::SComboBox>(c.combo)->GetEditCtrl()->SetWindowText(L"3500");  // typed
      // If the selection were still there, the row would test a chosen item instead, so the test
      // stops here.
      ASSERT_EQ(ItemOf(c.combo), -1);
    }
    Push(c.button);
    EXPECT_EQ(TextOf(c.quantity), L"1");
    EXPECT_EQ(ItemOf(c.combo), c.expected);
  }
}

// Every radio starts opposite to what the traditional reset chooses. The quick switches are read
// after both resets, so neither button may touch them.
TEST_F(BoardSwitchesTest, TraditionalResetChoosesBuyAndOpenWhileTheQuickSwitchesStayAlone) {
  CheckRadio(L"rdo_tradition_sell");
  CheckRadio(L"rdo_tradition_close");
  CheckRadio(L"rdo_quick_close");
  Find(L"chk_quick_cpauto")->SetCheck(TRUE);
  Push(L"btn_tradition_reset");
  EXPECT_TRUE(Checked(L"rdo_tradition_buy"));
  EXPECT_FALSE(Checked(L"rdo_tradition_sell"));
  EXPECT_TRUE(Checked(L"rdo_tradition_open"));
  EXPECT_FALSE(Checked(L"rdo_tradition_close"));
  Push(L"btn_quick_reset");
  EXPECT_TRUE(Checked(L"rdo_quick_close"));
  EXPECT_FALSE(Checked(L"rdo_quick_open"));
  EXPECT_TRUE(Checked(L"chk_quick_cpauto"));
}

TEST_F(BoardSwitchesTest, BoardTabShowsThePositionsAndOrdersPage) {
  auto *lists = Get<SOUI::STabCtrl>(L"tab_transaction_list");
  ASSERT_NE(lists, nullptr);
  // Leaves page 0 first, so that finding it selected afterwards is the work of the push.
  lists->SetCurSel(1);
  Push(L"tab_ordertype");
  EXPECT_EQ(lists->GetCurSel(), 0);
}

}  // namespace
