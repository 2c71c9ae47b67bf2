// The draw-order attribute and confirmation dialogs, off screen: what the
// attribute dialog shows and hands back (the price spin, the change to
// "平仓" decided by the positions, the message without one), and the
// confirmation list's deletions in a scratch database.
#include "Common/MarketModel.h"
#include "Utils/DBManager.h"
#include "Utils/DrawOrderManager.h"
#include "Utils/Encoding.h"
#include "Utils/UserInfo.h"
#include "Utils/WideNumber.h"
#include "Window/Adapter/PositionList.h"
#include "Window/DrawOrderAttDlg.h"
#include "Window/DrawOrderConfirmDlg.h"

#include "soui/controls/SComboBox.h"
#include "soui/controls/SIconWnd.h"
#include "soui/controls/SListView.h"
#include "support/market_contract.h"
#include "support/scratch_database.h"
#include "window/dialog_fixture.h"

#include <functional>
#include <string>
#include <vector>

using SOUI::SComboBox;
using SOUI::SHostDialog;
using SOUI::SWindow;

namespace {

// Names the same exchange, type, commodity and contract that Hold puts into a position; the two
// must agree for a close to find it.
const wchar_t kKey[] = L"SHFE.F.rb.2105";

// What a message box shown meanwhile said; it is confirmed at once.
struct ShownBox {
  std::wstring caption;
  std::wstring text;
  // Stays null when the box has no icon control.
  HICON icon = nullptr;
};

class DrawOrderDialogTest : public DialogTest {
 protected:
  // PositionList is global, so positions left by one test would decide the closes of the next.
  void TearDown() override {
    PositionList.clear();
    DialogTest::TearDown();
  }

  // Like RunModal, and any other dialog shown meanwhile (the message box)
  // is read into m_boxes and confirmed.
  INT_PTR Run(SHostDialog &dialog, const std::function<void(KitDriver &, SHostDialog &)> &script) {
    // The hook runs for each modal dialog that shows, and the pointer comparison tells the dialog
    // under test from a box it opened.
    SHostDialog::SetModalHook([&](SHostDialog *shown) {
      KitDriver drive(shown);
      shown->UpdateWindow();
      if (shown != &dialog) {
        auto *icon = shown->FindChildByName2<SOUI::SIconWnd>(L"msgicon");
        // The texts are copied before the click on the button, which closes the box and lets the
        // dialog under test continue.
        m_boxes.push_back({drive.Find(L"txt_caption")->GetWindowText().c_str(),
                           drive.Find(L"txt_msg")->GetWindowText().c_str(), icon ? icon->GetIcon() : nullptr});
        drive.Click(L"btn_ok");
        return;
      }
      script(drive, *shown);
      // A script that leaves the dialog open gets -1, which cannot be confused with the dialog's
      // own results 1 and 2.
      if (shown->IsWindowVisible()) shown->EndDialog(-1);
    });
    const INT_PTR result = dialog.DoModal(nullptr);
    // The hook refers to this call's arguments, so it must be gone before they are.
    SHostDialog::SetModalHook(nullptr);
    return result;
  }

  static std::wstring Text(KitDriver &drive, const wchar_t *name) { return drive.Find(name)->GetWindowText().c_str(); }
  // Reads the entry the combo box has selected.
  static std::wstring Chosen(KitDriver &drive, const wchar_t *name) {
    auto *combo = drive.Find<SComboBox>(name);
    return combo->GetLBText(combo->GetCurSel()).c_str();
  }
  // `side` is the character 'B' or 'S' as a number. Calls append, so their order is the order in
  // which the dialog meets the positions.
  static void Hold(int32_t side) {
    CPositionRecord position;
    position.Key.ExchangeNo = L"SHFE";
    position.Key.CommodityType = 'F';
    position.Key.CommodityNo = L"rb";
    position.Key.ContractNo = L"2105";
    position.Key.MatchSide = side;
    position.PositionQty = 1;
    PositionList.push_back(position);
  }
  // The spin inside the price edit: one press on its upper or lower half.
  static void Spin(KitDriver &drive, bool up) {
    SWindow *spin = drive.Find(L"edt_price")->GetWindow(SOUI::GSW_FIRSTCHILD);
    ASSERT_NE(spin, nullptr);
    const SOUI::CRect rc = spin->GetWindowRect();
    // Aims at the middle of the chosen half: for a spin 20 high with its top at 100, up clicks at
    // 105 and down at 115.
    drive.ClickAt(rc.CenterPoint().x, up ? rc.top + rc.Height() / 4 : rc.bottom - rc.Height() / 4);
  }

  // For buttons that are known by id and not by name. It clicks their centre, so the press takes
  // the same route as a user's.
  static void ClickId(KitDriver &drive, SHostDialog &shown, int id) {
    SWindow *button = shown.FindChildByID(id);
    ASSERT_NE(button, nullptr);
    drive.ClickAt(button->GetWindowRect().CenterPoint());
  }

  // Run only adds to this list, so a test that loops over cases clears it before each one.
  std::vector<ShownBox> m_boxes;
};

TEST_F(DrawOrderDialogTest, AttributesShowTheDrawOrderAsGiven) {
  struct Case {
    // The tick sets the decimals of the price: 0.2 shows 4000.0, 0.05 shows 4000.00 and 1 shows
    // 4000. Types 3 and 4 share the entry "平仓", so the shown entry alone does not tell them apart.
    double tick;
    int32_t type, method;
    const wchar_t *price, *typeEntry, *methodEntry;
  } cases[] = {
      {0.2, 1, 1, L"4000.0", L"买入", L"画线价"}, {1, 2, 2, L"4000", L"卖出", L"对手价"},
      {0.05, 3, 3, L"4000.00", L"平仓", L"超价"}, {0.2, 4, 4, L"4000.0", L"平仓", L"市价"},
      {0.2, 5, 9, L"4000.0", L"买入", L"市价"},  // no match: the layout's choices stay
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.type);
    CDrawOrderAttDlg dialog(kKey, c.tick, 4000, c.type, 7, c.method);
    Run(dialog, [&](KitDriver &drive, SHostDialog &) {
      EXPECT_EQ(Text(drive, L"txt_code"), kKey);
      EXPECT_EQ(Text(drive, L"edt_price"), c.price);
      EXPECT_EQ(Text(drive, L"edt_hands"), L"7");
      EXPECT_EQ(Chosen(drive, L"cbv_type"), c.typeEntry);
      EXPECT_EQ(Chosen(drive, L"cbv_method"), c.methodEntry);
    });
  }
}

TEST_F(DrawOrderDialogTest, TheSpinStepsOneTickWithoutBounds) {
  // The last row starts at 0.2 and goes down twice, to -0.2: the spin does not stop at zero.
  struct Case {
    std::vector<bool> steps;  // true: up
    const wchar_t *shown;
    double price;  // from the constructor
  } cases[] = {
      {{true}, L"4000.2", 4000},
      {{false, false}, L"3999.6", 4000},
      {{false, false}, L"-0.2", 0.2},
  };
  for (const Case &c : cases) {
    CDrawOrderAttDlg dialog(kKey, 0.2, c.price, 1, 1, 1);
    const INT_PTR result = Run(dialog, [&](KitDriver &drive, SHostDialog &shown) {
      for (bool up : c.steps) Spin(drive, up);
      EXPECT_EQ(Text(drive, L"edt_price"), c.shown);
      ClickId(drive, shown, IDOK);
    });
    EXPECT_EQ(result, 1);
    // The price handed back has to be the one shown, not the constructor's; the comparison allows
    // for the rounding of binary fractions.
    EXPECT_DOUBLE_EQ(dialog.GetPrice(), WideToDouble(c.shown));
  }
}

TEST_F(DrawOrderDialogTest, OkReadsTheFieldsAndDecidesACloseByThePositions) {
  struct Case {
    const char *name;
    int32_t type;
    // An index into the type list: 0 is "买入", 1 is "卖出" and 2 is "平仓".
    int typeEntry;  // -1: leave as shown
    // The side held decides what a close becomes: 'B' gives type 4 and 'S' gives type 3. With
    // several positions the later one wins, so {'B', 'S'} gives 3.
    std::vector<int32_t> held;
    // With nothing to close the type stays as the constructor got it, here 1, and the dialog still
    // ends with 1 after the message.
    int32_t expectedType;
    bool message;
  } cases[] = {
      {"buy", 2, 0, {}, 1, false},
      {"sell", 1, 1, {}, 2, false},
      {"close a long position", 1, 2, {'B'}, 4, false},
      {"close a short position", 2, 2, {'S'}, 3, false},
      {"the last position listed decides", 1, 2, {'B', 'S'}, 3, false},
      {"nothing to close", 1, 2, {}, 1, true},
      {"a sell close stays without asking", 4, -1, {}, 4, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    PositionList.clear();
    for (int32_t side : c.held) Hold(side);
    m_boxes.clear();
    // Method 9 matches no entry, so the layout's own choice stays selected and is read back as 4
    // below.
    CDrawOrderAttDlg dialog(kKey, 0.2, 4000, c.type, 1, 9);
    const INT_PTR result = Run(dialog, [&](KitDriver &drive, SHostDialog &shown) {
      // Skipped for -1: an order that already has type 4 keeps it without a look at the positions,
      // so the empty list brings no message.
      if (c.typeEntry >= 0) drive.Find<SComboBox>(L"cbv_type")->SetCurSel(c.typeEntry);
      drive.Find(L"edt_price")->SetWindowText(L"3990.4");
      drive.Find(L"edt_hands")->SetWindowText(L"12");
      ClickId(drive, shown, IDOK);
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(dialog.GetType(), c.expectedType);
    EXPECT_DOUBLE_EQ(dialog.GetPrice(), 3990.4);
    EXPECT_EQ(dialog.GetHands(), 12);
    EXPECT_EQ(dialog.GetMethod(), 4);  // the layout's "市价"
    ASSERT_EQ(m_boxes.size(), c.message ? 1u : 0u);
    if (c.message) {
      EXPECT_EQ(m_boxes[0].caption, L"画线下单");
      EXPECT_EQ(m_boxes[0].text, L"指定合约没有持仓，不能平仓");
      EXPECT_EQ(m_boxes[0].icon, LoadIconW(nullptr, IDI_WARNING));
    }
  }
}

TEST_F(DrawOrderDialogTest, OkTakesTheChosenMethodAndTheTypedPrice) {
  CDrawOrderAttDlg dialog(kKey, 0.2, 4000, 1, 1, 1);
  const INT_PTR result = Run(dialog, [&](KitDriver &drive, SHostDialog &shown) {
    // The entries count from 0 and the methods from 1, so index 2 comes back as method 3.
    drive.Find<SComboBox>(L"cbv_method")->SetCurSel(2);
    drive.Find(L"edt_price")->SetWindowText(L" 3999.8 ");
    // The largest number of hands that is accepted; one more is refused in the next test. The
    // spaces around the price are ignored.
    drive.Find(L"edt_hands")->SetWindowText(L"10000000");
    ClickId(drive, shown, IDOK);
  });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(dialog.GetMethod(), 3);
  EXPECT_DOUBLE_EQ(dialog.GetPrice(), 3999.8);
  EXPECT_EQ(dialog.GetHands(), 10000000);
}

// A price that is no number or hands outside the palette's range are not
// taken: the boards' message, and the dialog stays open with the order as
// it was.
TEST_F(DrawOrderDialogTest, OkRefusesAPriceOrHandsThatAreNotWhatAnOrderTakes) {
  struct Case {
    const wchar_t *price;
    const wchar_t *hands;
    const wchar_t *message;
  };
  // "nan" and "inf" are texts that the C library's number parsing accepts, so they need a refusal
  // of their own. The last row does not fit in 64 bits and must still count as too large, not wrap
  // around or read as zero. Empty hands count as less than 1.
  const Case cases[] = {
      {L"abc", L"2", L"下单价格不正确"},      {L"nan", L"2", L"下单价格不正确"},
      {L"inf", L"2", L"下单价格不正确"},      {L"", L"2", L"下单价格不正确"},
      {L"4000", L"", L"下单数量不能小于1"},   {L"4000", L"0", L"下单数量不能小于1"},
      {L"4000", L"10000001", L"下单数量不能大于10000000"},
      {L"4000", L"2147483647", L"下单数量不能大于10000000"},
      {L"4000", L"99999999999999999999", L"下单数量不能大于10000000"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(WideToAnsi(std::wstring(c.price) + L" " + c.hands));
    m_boxes.clear();
    CDrawOrderAttDlg dialog(kKey, 0.2, 4000, 1, 5, 1);
    Run(dialog, [&](KitDriver &drive, SHostDialog &shown) {
      drive.Find(L"edt_price")->SetWindowText(c.price);
      drive.Find(L"edt_hands")->SetWindowText(c.hands);
      ClickId(drive, shown, IDOK);
      // A refusal must not end the dialog; Run closes it after the script.
      EXPECT_TRUE(shown.IsWindowVisible());
    });
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0].caption, L"画线下单");
    EXPECT_EQ(m_boxes[0].text, c.message);
    // Both values are still the constructor's, although one of the two inputs was acceptable in
    // most rows: a refused OK takes over nothing.
    EXPECT_EQ(dialog.GetPrice(), 4000);
    EXPECT_EQ(dialog.GetHands(), 5);
  }
}

TEST_F(DrawOrderDialogTest, CancelAndCloseKeepEverything) {
  for (bool close : {true, false}) {
    CDrawOrderAttDlg dialog(kKey, 0.2, 4000, 3, 5, 2);
    const INT_PTR result = Run(dialog, [&](KitDriver &drive, SHostDialog &shown) {
      // A typed price that must not reach GetPrice, whichever way the dialog is left.
      drive.Find(L"edt_price")->SetWindowText(L"1");
      if (close) {
        drive.Click(L"btn_close");
      } else {
        ClickId(drive, shown, IDCANCEL);
      }
    });
    EXPECT_EQ(result, 2);
    EXPECT_EQ(dialog.GetPrice(), 4000);
    EXPECT_EQ(dialog.GetType(), 3);
    EXPECT_EQ(dialog.GetHands(), 5);
    EXPECT_EQ(dialog.GetMethod(), 2);
  }
}

TEST_F(DrawOrderDialogTest, AttributesLookLikeTheirReferencePicture) {
  CDrawOrderAttDlg dialog(kKey, 0.2, 4000, 1, 2, 2);
  Run(dialog, [&](KitDriver &, SHostDialog &shown) { ExpectLooksLikeReference(shown, "draw_order_att"); });
}

class DrawOrderConfirmDialogTest : public DrawOrderDialogTest {
 protected:
  void SetUp() override {
    DrawOrderDialogTest::SetUp();
    // A failure here keeps the test body from running, so no test works on a database that did not
    // open.
    ASSERT_TRUE(m_database.Opened());
    AddMarketContract(L"SHFE", 'F', L"rb", L"2105", 1);
    CUserInfo::GetInstance()->SetUserId(kAccount);
    // The ids are kept in the order of storing, which is the order the tests expect back from
    // StoredIds.
    for (double price : {3500.0, 3600.0, 3700.0}) m_ids.push_back(Store(kAccount, price));
    m_otherId = Store(kOther, 3800);
  }
  // The order manager, the market tree and the user are shared by the whole process, so each is
  // emptied before the next test.
  void TearDown() override {
    DrawOrderManager::GetInstance()->Clear();
    MarketTree.clear();
    CUserInfo::GetInstance()->Reset();
    DrawOrderDialogTest::TearDown();
  }
  static int64_t Store(int64_t account, double price) {
    CDrawOrderRecord row;
    row.m_contractKey = kKey;
    row.m_hands = 2;
    row.m_type = 1;
    row.m_method = 2;
    row.m_price = price;
    EXPECT_TRUE(DBInsertDrawOrder(account, row));
    // The insert writes the new id into the row, and the tests use it to tell which orders are
    // left.
    return row.m_id;
  }
  // Reads the database directly and not through the dialog or the order manager, so it shows what
  // was really stored or deleted.
  static std::vector<int64_t> StoredIds(int64_t account) {
    std::vector<CDrawOrderRecord> rows;
    DBSelectDrawOrdersOfAccount(account, rows);
    std::vector<int64_t> ids;
    for (const CDrawOrderRecord &row : rows) ids.push_back(row.m_id);
    return ids;
  }
  // Asks the adapter, so rows outside the visible part of the list count too.
  static int Rows(KitDriver &drive) { return drive.Find<SOUI::SMCListView>(L"mclv_order")->GetAdapter()->getCount(); }
  // The buttons without names: the caption's close button comes first in
  // the tree, "取消" last.
  static SWindow *CloseButton(SHostDialog &shown) { return shown.FindChildByID(2); }
  // Found by its place in the tree: a control added after it in the layout would be taken for "取消"
  // instead.
  static SWindow *CancelButton(SHostDialog &shown) {
    return shown.GetRoot()->GetWindow(SOUI::GSW_FIRSTCHILD)->GetWindow(SOUI::GSW_LASTCHILD);
  }

  // This is 4294967301, whose low 32 bits are 5, the id of kOther. An account id cut to 32 bits
  // anywhere would mix the two accounts' orders.
  static constexpr int64_t kAccount = (int64_t{1} << 32) + 5;
  static constexpr int64_t kOther = 5;  // the same low 32 bits
  // A member, so it exists before SetUp stores rows and is still there while TearDown runs.
  ScratchDatabase m_database;
  std::vector<int64_t> m_ids;
  int64_t m_otherId = 0;
};

TEST_F(DrawOrderConfirmDialogTest, ListsTheAccountsDrawOrdersAndDeletesOneByItsLink) {
  CDrawOrderConfirmDlg dialog;
  const INT_PTR result = Run(dialog, [&](KitDriver &drive, SHostDialog &shown) {
    EXPECT_EQ(Rows(drive), 3);
    SWindow *list = drive.Find(L"mclv_order");
    // The first row's link, in the last column.
    const SOUI::CRect rc = list->GetClientRect();
    // Offsets from the list's corner: 550 reaches the last column and 24 the first row, and 20 and
    // 10 go inside the link. A change to the layout's widths or heights has to be repeated here.
    drive.ClickAt(rc.left + 550 + 20, rc.top + 24 + 10);
    EXPECT_EQ(Rows(drive), 2);
    ExpectLooksLikeReference(shown, "draw_order_confirm");
    drive.ClickAt(CloseButton(shown)->GetWindowRect().CenterPoint());
  });
  EXPECT_EQ(result, 2);
  // The first order is gone although the dialog was left by its close button, so a deletion takes
  // effect at the click and leaving does not undo it.
  EXPECT_EQ(StoredIds(kAccount), (std::vector<int64_t>{m_ids[1], m_ids[2]}));
  EXPECT_EQ(StoredIds(kOther), std::vector<int64_t>{m_otherId});
}

TEST_F(DrawOrderConfirmDialogTest, DeleteAllReachesTheDatabaseEvenWhenKept) {
  CDrawOrderConfirmDlg dialog;
  const INT_PTR result = Run(dialog, [&](KitDriver &drive, SHostDialog &shown) {
    drive.Click(L"btn_delete");
    EXPECT_EQ(Rows(drive), 0);
    EXPECT_TRUE(shown.IsWindowVisible());  // it stays open
    // Confirming keeps what is listed, but the rows were deleted by then and do not come back.
    ClickId(drive, shown, IDOK);
  });
  EXPECT_EQ(result, 1);
  EXPECT_TRUE(StoredIds(kAccount).empty());
  EXPECT_EQ(StoredIds(kOther), std::vector<int64_t>{m_otherId});
  DrawOrderManager::GetInstance()->ReloadFromDb();  // the main window's next step
  EXPECT_TRUE(DrawOrderManager::GetInstance()->GetOrders().empty());
}

TEST_F(DrawOrderConfirmDialogTest, KeepGivesOneCancelAndCloseGiveTwo) {
  // 0 confirms by id, 1 presses "取消" and 2 presses the caption's close button.
  for (int button : {0, 1, 2}) {
    SCOPED_TRACE(button);
    CDrawOrderConfirmDlg dialog;
    const INT_PTR result = Run(dialog, [&](KitDriver &drive, SHostDialog &shown) {
      if (button == 0) ClickId(drive, shown, IDOK);
      if (button == 1) drive.ClickAt(CancelButton(shown)->GetWindowRect().CenterPoint());
      if (button == 2) drive.ClickAt(CloseButton(shown)->GetWindowRect().CenterPoint());
    });
    EXPECT_EQ(result, button == 0 ? 1 : 2);
    EXPECT_EQ(StoredIds(kAccount), m_ids);  // the dialog deletes nothing by itself
  }
}

}  // namespace
