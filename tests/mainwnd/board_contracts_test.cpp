// The boards' contract controls, used as the user uses them: typing in a
// contract edit, leaving it, the drop-down button, choosing a commodity and
// then a contract, on the quick board and on the conditional board.
#include "Utils/DBManager.h"
#include "chart/ActiveQuoteView.h"
#include "chart/QuoteView.h"

#include "mainwnd/board_fixture.h"
#include "mainwnd/key_presses.h"
#include "mainwnd/trading_board.h"

#include <soui/controls/BasicEvents.h>
#include <soui/controls/SListBox.h>
#include <soui/controls/SSplitWnd.h>
#include <soui/controls/STabCtrl.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

struct CommandCounter {
  bool OnCommand(SOUI::EventArgs *) {
    ++commands;
    return true;
  }
  int commands = 0;
};

class BoardContractsTest : public BoardFixture {
 protected:
  SOUI::SListBox *List(const wchar_t *name) { return Get<SOUI::SListBox>(name); }
  std::vector<std::wstring> Lines(const wchar_t *name) {
    std::vector<std::wstring> lines;
    SOUI::SListBox *list = List(name);
    for (int i = 0; i < list->GetCount(); ++i) lines.emplace_back(list->GetText(i).c_str());
    return lines;
  }
  // The user chooses line `index` of the list.
  void Choose(const wchar_t *name, int index) {
    SOUI::SListBox *list = List(name);
    ASSERT_NE(list, nullptr);
    const int old = list->GetCurSel();
    list->SetCurSel(index);
    SOUI::EventLBSelChanged changed(list);
    changed.nOldSel = old;
    changed.nNewSel = index;
    list->FireEvent(changed);
  }
  // Lays the boards out where their lists can be measured.
  void ShowBoards() {
    Get<SOUI::SSplitWnd>(L"spr_main")->ShowPane(1);
    Get<SOUI::STabCtrl>(L"tab_login")->SetCurSel(1);
    m_window->UpdateWindow();
  }
};

TEST_F(BoardContractsTest, TypingOffersTheMatchingCommoditiesAndLeavingHidesThem) {
  SOUI::SWindow *edit = Find(L"edt_quick_contract");
  for (const wchar_t *typed : {L"cu", L" cu "}) {
    SCOPED_TRACE(WideToUtf8(typed));
    List(L"lstb_quick_category")->SetVisible(FALSE);
    List(L"lstb_quick_contract")->SetVisible(TRUE);
    edit->SetWindowText(typed);
    EXPECT_EQ(Lines(L"lstb_quick_category"), std::vector<std::wstring>{L"cu  沪铜"});
    EXPECT_TRUE(List(L"lstb_quick_category")->IsVisible());
    EXPECT_FALSE(List(L"lstb_quick_contract")->IsVisible());
  }
  // Only a text change counts.
  List(L"lstb_quick_category")->SetVisible(FALSE);
  SOUI::EventRENotify other(edit);
  other.iNotify = 0x100;  // EN_SETFOCUS
  edit->FireEvent(other);
  EXPECT_FALSE(List(L"lstb_quick_category")->IsVisible());

  edit->SetWindowText(L"al");
  ASSERT_TRUE(List(L"lstb_quick_category")->IsVisible());
  SOUI::EventKillFocus left(edit);
  edit->FireEvent(left);
  EXPECT_FALSE(List(L"lstb_quick_category")->IsVisible());
}

TEST_F(BoardContractsTest, DropDownButtonTogglesTheListOfEveryCommodity) {
  List(L"lstb_tjd_contract")->SetVisible(TRUE);
  Push(L"btn_tjd_dropdown");
  EXPECT_EQ(Lines(L"lstb_tjd_category"),
            (std::vector<std::wstring>{L"cu  沪铜", L"al  沪铝"}));  // the database's order
  EXPECT_TRUE(List(L"lstb_tjd_category")->IsVisible());
  EXPECT_FALSE(List(L"lstb_tjd_contract")->IsVisible());
  Push(L"btn_tjd_dropdown");
  EXPECT_FALSE(List(L"lstb_tjd_category")->IsVisible());
  Push(L"btn_tjd_dropdown");
  EXPECT_EQ(List(L"lstb_tjd_category")->GetCount(), 2);  // refilled, not doubled
}

TEST_F(BoardContractsTest, ChosenCommodityOffersItsContractsSizedToThem) {
  // Commodities with 1, 4, 7, 8, 9 and no contracts. Their contracts hang on
  // the commodity row's id, which differs from the commodity id (1000 more).
  const int counts[] = {1, 4, 7, 8, 9, 0};
  const int heights[] = {25, 80, 140, 150, 150, 0};
  for (int i = 0; i < 6; ++i) {
    const int64_t id = 70 + i;
    ASSERT_TRUE(DBInsertCategory(CategoryRow(id, L"SHFE", L"x" + std::to_wstring(i), 0, 20 + i)));
    for (int n = 0; n < counts[i]; ++n)
      ASSERT_TRUE(DBInsertContract(ContractRow(id * 100 + n, id, L"26" + std::to_wstring(10 + n))));
  }
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    Find(L"edt_quick_contract")->SetWindowText((L"x" + std::to_wstring(i)).c_str());
    ASSERT_EQ(List(L"lstb_quick_category")->GetCount(), 1);
    Choose(L"lstb_quick_category", 0);
    SOUI::SListBox *contracts = List(L"lstb_quick_contract");
    EXPECT_EQ(contracts->GetCount(), counts[i]);
    EXPECT_FALSE(List(L"lstb_quick_category")->IsVisible());
    EXPECT_TRUE(Find(L"edt_quick_contract")->IsFocused());
    EXPECT_EQ(contracts->IsVisible(), counts[i] != 0);
    if (counts[i] == 0) continue;
    EXPECT_EQ(std::wstring(contracts->GetText(0).c_str()), L"code2610");
    EXPECT_EQ(contracts->GetItemData(0), (70 + i) * 100);
    ShowBoards();
    EXPECT_EQ(contracts->GetWindowRect().Height(), heights[i]);
  }
}

TEST_F(BoardContractsTest, ChosenContractGoesToTheQuoteViewAndItsExchangeTab) {
  ASSERT_NE(ActiveQuoteView, nullptr);
  SOUI::SWindow *exchangeTab = Find(L"SHFE");
  ASSERT_NE(exchangeTab, nullptr);
  CommandCounter counter;
  exchangeTab->GetEventSet()->subscribeEvent(SOUI::EventCmd::EventID,
                                             SOUI::Subscriber(&CommandCounter::OnCommand, &counter));
  auto *contracts = List(L"lstb_three_contract");
  contracts->AddString(L"al2502", -1, 201);
  contracts->SetVisible(TRUE);

  Find(L"mclv_quotation")->SetVisible(FALSE);  // the quote board hidden: its tabs stay
  Choose(L"lstb_three_contract", 0);
  EXPECT_FALSE(contracts->IsVisible());
  EXPECT_EQ(ActiveQuoteView->GetContractInfo().m_contractNo, SOUI::SStringW(L"2502"));
  EXPECT_EQ(counter.commands, 0);

  Find(L"mclv_quotation")->SetVisible(TRUE);
  exchangeTab->SetCheck(FALSE);
  contracts->SetCurSel(-1);
  Choose(L"lstb_three_contract", 0);
  EXPECT_TRUE(exchangeTab->IsChecked());
  EXPECT_EQ(counter.commands, 1);
}

// A board's contract drop-down, opened by its arrow, closes on Esc and on a
// press anywhere outside it; that press picks no line and reaches nothing
// under it, so a later press where a line was chooses no contract. A press
// on a line still chooses it.
TEST_F(BoardContractsTest, TheDropDownClosesOnEscOrAPressOutsideItAndThatPressDoesNothingElse) {
  struct Board {
    const char *name;
    int page;  // of the trading boards; -1 the conditional board
    const wchar_t *dropDown, *commodities, *contracts;
  };
  const Board boards[] = {
      {"quick", 0, L"btn_quick_dropdown", L"lstb_quick_category", L"lstb_quick_contract"},
      {"three-key", 1, L"btn_three_dropdown", L"lstb_three_category", L"lstb_three_contract"},
      {"traditional", 2, L"btn_tradition_dropdown", L"lstb_tradition_category", L"lstb_tradition_contract"},
      {"conditional", -1, L"btn_tjd_dropdown", L"lstb_tjd_category", L"lstb_tjd_contract"},
  };
  ASSERT_NE(ActiveQuoteView, nullptr);
  KitDriver drive(m_window.get());
  // The list lies over the quick board's 买入: the press on its uncovered
  // part that closes the list orders nothing; the next one orders.
  ShowTradingBoard(*m_window, 0);
  drive.Click(L"btn_quick_dropdown");
  const SOUI::CRect buy = Find(L"lay_quick_mairu")->GetWindowRect();
  ASSERT_LT(buy.left + 4, List(L"lstb_quick_category")->GetWindowRect().left);
  drive.ClickAt(buy.left + 4, buy.CenterPoint().y);
  EXPECT_FALSE(List(L"lstb_quick_category")->IsVisible(TRUE));
  EXPECT_TRUE(Orders().empty());
  drive.ClickAt(buy.left + 4, buy.CenterPoint().y);
  EXPECT_EQ(Orders().size(), 1u);

  for (const Board &b : boards) {
    SCOPED_TRACE(b.name);
    ShowTradingBoard(*m_window, std::max(b.page, 0));
    if (b.page < 0) drive.Click(L"rdo_tjd");
    SOUI::SListBox *commodities = List(b.commodities);
    drive.Click(b.dropDown);
    ASSERT_TRUE(commodities->IsVisible(TRUE));
    const int page = ActiveQuoteView->GetViewTab();
    PressKey(drive, VK_ESCAPE);
    EXPECT_FALSE(commodities->IsVisible(TRUE));
    EXPECT_EQ(ActiveQuoteView->GetViewTab(), page) << "Esc went on to the page keys";

    drive.Click(b.dropDown);
    ASSERT_TRUE(commodities->IsVisible(TRUE));
    const SOUI::CRect list = commodities->GetWindowRect();
    drive.ClickAt(list.left - 10, list.top + 50);  // on the labels left of it
    EXPECT_FALSE(commodities->IsVisible(TRUE));
    EXPECT_EQ(commodities->GetCurSel(), -1);

    drive.Click(b.dropDown);
    drive.ClickAt(commodities->GetItemRect(0).CenterPoint());  // cu
    SOUI::SListBox *contracts = List(b.contracts);
    ASSERT_TRUE(contracts->IsVisible(TRUE));
    const SOUI::CPoint firstLine = contracts->GetItemRect(0).CenterPoint();
    const SOUI::SStringW shown = ActiveQuoteView->GetContractInfo().m_contractNo;
    drive.ClickAt(list.right + 10, list.top + 10);
    EXPECT_FALSE(contracts->IsVisible(TRUE));
    drive.ClickAt(firstLine);
    EXPECT_EQ(ActiveQuoteView->GetContractInfo().m_contractNo, shown);
    EXPECT_EQ(contracts->GetCurSel(), -1);
    m_boxes.Take();
  }
  EXPECT_TRUE(Orders().empty());
}

}  // namespace
