// The boards' contract controls, used as the user uses them: typing in a
// contract edit, leaving it, the drop-down button, choosing a commodity and
// then a contract, on the quick board and on the conditional board.
#include "Utils/DBManager.h"
#include "chart/ActiveQuoteView.h"
#include "chart/QuoteView.h"

#include "mainwnd/board_fixture.h"

#include <soui/controls/BasicEvents.h>
#include <soui/controls/SListBox.h>
#include <soui/controls/SSplitWnd.h>
#include <soui/controls/STabCtrl.h>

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

}  // namespace
