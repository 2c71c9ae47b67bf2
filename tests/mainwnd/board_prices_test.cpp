// The boards' quantity and price controls: the quantity panel and its
// buttons, the live price texts under a typed price or a chosen mode, and
// the price spins.
#include "Common/AppEvents.h"
#include "Utils/DBManager.h"
#include "controls/QuoteText.h"

#include "mainwnd/board_fixture.h"
#include "mainwnd/positions_reply.h"
#include "support/market_contract.h"

#include <soui/controls/SComboBox.h>
#include <soui/controls/SListView.h>

#include <algorithm>
#include <string>

namespace {

class BoardPricesTest : public BoardFixture {
 protected:
  CQuoteText *Text(const wchar_t *name) { return Get<CQuoteText>(name); }
  std::wstring TextOf(const wchar_t *name) { return Find(name)->GetWindowText().c_str(); }
  bool Observes(CQuoteText *text) {
    const auto &observers = m_contract->m_quoteObservers;
    return std::find(observers.begin(), observers.end(), text) != observers.end();
  }
  SOUI::SComboBox *Combo(const wchar_t *name) { return Get<SOUI::SComboBox>(name); }
  void Type(const wchar_t *combo, const wchar_t *text) { Combo(combo)->GetEditCtrl()->SetWindowText(text); }

  // A contract of its own tick and last price, in the database and the
  // market tree, loaded into the boards.
  void LoadContract(int64_t id, const wchar_t *commodityNo, double tick, double last) {
    CCategoryRecord commodity = CategoryRow(id, L"SHFE", commodityNo, id * 10, 30);
    commodity.m_tickSize = tick;
    ASSERT_TRUE(DBInsertCategory(commodity));
    ASSERT_TRUE(DBInsertContract(ContractRow(id * 10, id, L"2601")));
    CContract &contract = AddMarketContract(L"SHFE", 'F', commodityNo, L"2601", tick);
    contract.m_info.m_contractId = id * 10;
    contract.m_snapshot.set_qlastprice(last);
    m_window->SelectBoardContract(&contract);
  }
  // The spin of `spin` pressed, naming `buddy` as the spin does.
  void Spin(const wchar_t *spin, const wchar_t *buddy, bool up) {
    SOUI::SWindow *sender = Find(buddy);
    if (up) {
      EventSpinButtonUp pressed(sender);
      Find(spin)->FireEvent(pressed);
    } else {
      EventSpinButtonDown pressed(sender);
      Find(spin)->FireEvent(pressed);
    }
  }
};

TEST_F(BoardPricesTest, QuantityPanelShowsWhileItsEditHasTheFocusAndItsButtonsWriteTheirQuantity) {
  const struct {
    const wchar_t *edit, *panel, *button, *quantity;
  } boards[] = {{L"edt_quick_quantity", L"lay_quick_hotkey", L"btn_quick_4", L"5"},
                {L"edt_three_quantity", L"lay_three_hotkey", L"btn_three_9", L"100"},
                {L"edt_tradition_quantity", L"lay_tradition_hotkey", L"btn_tradition_1", L"1"}};
  for (const auto &b : boards) {
    SCOPED_TRACE(WideToUtf8(b.edit));
    SOUI::SWindow *edit = Find(b.edit);
    SOUI::EventSetFocus gained(edit);
    edit->FireEvent(gained);
    EXPECT_TRUE(Find(b.panel)->IsVisible());
    SetText(b.edit, L"7");
    Push(b.button);
    EXPECT_EQ(TextOf(b.edit), b.quantity);
    SOUI::EventKillFocus lost(edit);
    edit->FireEvent(lost);
    EXPECT_FALSE(Find(b.panel)->IsVisible());
  }
}

TEST_F(BoardPricesTest, TypedPriceStopsTheQuickTextsAndAChosenModeBindsThemAgain) {
  CQuoteText *buy = Text(L"txt_quick_mairu");
  CQuoteText *sell = Text(L"txt_quick_maichu");
  ASSERT_TRUE(Observes(buy));
  Type(L"cbv_quick_price", L"3500");
  for (CQuoteText *text : {buy, sell}) {
    EXPECT_FALSE(Observes(text));
    EXPECT_EQ(std::wstring(text->GetWindowText().c_str()), L"3500");
  }
  EXPECT_TRUE(Observes(Text(L"txt_three_mairu")));  // the other board is left alone

  SelectMode(L"cbv_quick_price", 3);  // "最新价"
  for (CQuoteText *text : {buy, sell}) {
    EXPECT_TRUE(Observes(text));
    EXPECT_EQ(text->Binding().qbind, 9);
  }
}

TEST_F(BoardPricesTest, OverPriceBindsTheCloseTextByTheSelectedPosition) {
  ASSERT_NO_FATAL_FAILURE(HoldPositions({PositionJson("P1", "SHFE", "2502", 'S', 2, "al")}));
  Get<SOUI::SMCListView>(L"mclv_hold")->SetSel(0);
  SelectMode(L"cbv_three_price", 4);  // "超价"
  CQuoteText *close = Text(L"txt_three_pingcang");
  EXPECT_EQ(close->Binding().qbind, 101);  // closing a short buys: best ask and a tick
  EXPECT_TRUE(Observes(close));
  EXPECT_EQ(Text(L"txt_three_mairu")->Binding().qbind, 101);
  EXPECT_EQ(Text(L"txt_three_maichu")->Binding().qbind, 100);

  Get<SOUI::SMCListView>(L"mclv_hold")->SetSel(-1);
  SelectMode(L"cbv_three_price", 0);
  SelectMode(L"cbv_three_price", 4);
  EXPECT_FALSE(Observes(close));
  EXPECT_EQ(std::wstring(close->GetWindowText().c_str()), L"--");
}

TEST_F(BoardPricesTest, SpinsMoveFromTheLastPriceOrTheTypedPriceByOneTick) {
  ASSERT_NO_FATAL_FAILURE(LoadContract(80, L"rb", 1, 3500));
  SelectMode(L"cbv_quick_price", 0);  // "对手价": the base is still the last price
  Spin(L"spn_quick_price", L"cbv_quick_price", true);
  EXPECT_EQ(TextOf(L"cbv_quick_price"), L"3501");
  EXPECT_EQ(Combo(L"cbv_quick_price")->GetCurSel(), -1);  // a typed price now
  EXPECT_EQ(std::wstring(Text(L"txt_quick_mairu")->GetWindowText().c_str()), L"3501");

  Type(L"cbv_three_price", L"1");
  Spin(L"spn_three_price", L"cbv_three_price", false);
  EXPECT_EQ(TextOf(L"cbv_three_price"), L"0");
  Spin(L"spn_three_price", L"cbv_three_price", false);
  EXPECT_EQ(TextOf(L"cbv_three_price"), L"0");

  ASSERT_NO_FATAL_FAILURE(LoadContract(81, L"ru", 0.2, 3500));
  Type(L"cbv_tradition_price", L"3500.3");
  Spin(L"spn_tradition_price", L"cbv_tradition_price", true);
  EXPECT_EQ(TextOf(L"cbv_tradition_price"), L"3500.5");

  // A spin naming a combo that is no board's price combo does nothing.
  Type(L"cbv_quick_price", L"42");
  Spin(L"spn_quick_price", L"cbv_tjd_ordertype", true);
  Spin(L"spn_quick_price", L"edt_quick_price", false);
  EXPECT_EQ(TextOf(L"cbv_quick_price"), L"42");
}

}  // namespace
