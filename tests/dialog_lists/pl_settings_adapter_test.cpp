// The stop-profit/stop-loss dialog's editable rows: every edit, spin, radio
// and switch of a row window writes into its own row, driven with input
// through a row template with the dialog's control names.
#include "Window/Adapter/ProAndLossMcAdapter.h"
#include "controls/SpinButtonEx.h"
#include "soui/controls/SRichEdit.h"
#include "support/kit_driver.h"
#include "widget_host_fixture.h"

#include <string>

using namespace SOUI;

namespace {

// The row of the dialog's list: the loss radios and edit share a cell, so
// the edit's parent holds "rdo_loss" and the spin's grandparent (the row)
// has it below it.
const char kTemplate[] =
    "<template itemHeight='40'>"
    "<text name='txt_date' pos='0,0,@70,@28'/>"
    "<edit name='edt_quantity' pos='70,0,@40,@28' notifyChange='1'/>"
    "<edit name='edt_profit_price' pos='110,0,@80,@28' notifyChange='1'>"
    "<spinex name='spn_profit_price' pos='-16,0,-0,-0' buddy='edt_profit_price'/></edit>"
    "<window name='cell_loss' pos='190,0,@190,@28'>"
    "<radio name='rdo_loss' pos='0,0,@40,@28'/><radio name='rdo_spread' pos='40,0,@40,@28'/>"
    "<edit name='edt_loss_price' pos='80,0,@100,@28' notifyChange='1'>"
    "<spinex name='spn_loss_price' pos='-16,0,-0,-0' buddy='edt_loss_price'/></edit></window>"
    "<window name='cell_mode' pos='380,0,@80,@28'>"
    "<radio name='rdo_mode_day' pos='0,0,@40,@28'/><radio name='rdo_mode_forever' pos='40,0,@40,@28'/></window>"
    "<switch name='ck_on' pos='460,0,@30,@20'/>"
    "</template>";

class TestOwner : public IPLPositionOwner {
 public:
  CPLPositionInfo GetPositionInfo() const override { return info; }
  CPLPositionInfo info = [] {
    CPLPositionInfo p;
    p.LatestPrice = 3560;
    p.TickSize = 0.5;
    return p;
  }();
};

CPLRow Saved(int id, double stopWin, double stopLoss, double floatLoss, int closeType = 'T', int state = 1) {
  CPLRow row;
  row.Id = id;
  row.CreateAt = L"2026-12-16 09:30:00";
  row.RealQty = 2;
  row.StopWin = stopWin;
  row.StopLoss = stopLoss;
  row.FloatLoss = floatLoss;
  row.TickSize = 0.5;
  row.CloseType = closeType;
  row.State = state;
  return row;
}

class PLSettingsTest : public WidgetHostFixture {
 protected:
  SIZE HostSize() const override { return SIZE{520, 120}; }
  void SetUp() override {
    WidgetHostFixture::SetUp();
    Build(L"<window name='row' pos='0,0,-0,@40'/><window name='row2' pos='0,50,-0,@40'/>");
    m_row = m_host->FindChildByName(L"row");
    m_drive = std::make_unique<KitDriver>(m_host.get());
    m_adapter = new CProAndLossMcAdapter(&m_owner);
    m_adapter->SetTickSize(0.5);
    ASSERT_TRUE(m_template.load_string(kTemplate));
  }
  void TearDown() override {
    m_drive.reset();
    m_host.reset();  // the row windows hold handlers of the adapter
    m_adapter->Release();
    WidgetHostFixture::TearDown();
  }
  // Fills `window` (the first row window by default) with row `position`.
  void Fill(int position, SWindow *window = nullptr) {
    m_adapter->getView(position, window ? window : m_row, m_template.document_element());
    m_host->UpdateChildrenPosition();
    Paint();
  }
  SWindow *In(const wchar_t *name, SWindow *window = nullptr) {
    SWindow *w = (window ? window : m_row)->FindChildByName(name);
    EXPECT_NE(w, nullptr) << SStringW(name).c_str();
    return w;
  }
  std::wstring Text(const wchar_t *name) { return In(name)->GetWindowText().c_str(); }
  void Click(const wchar_t *name, SWindow *window = nullptr) { m_drive->ClickAt(In(name, window)->GetWindowRect().CenterPoint()); }
  void Spin(const wchar_t *name, bool up) {
    const CRect rc = In(name)->GetWindowRect();
    m_drive->ClickAt(rc.CenterPoint().x, up ? rc.top + 2 : rc.bottom - 2);
  }
  CPLRow &Row(int i) { return *m_adapter->GetRow(i); }

  TestOwner m_owner;
  pugi::xml_document m_template;
  SWindow *m_row = nullptr;
  std::unique_ptr<KitDriver> m_drive;
  CProAndLossMcAdapter *m_adapter = nullptr;
};

TEST_F(PLSettingsTest, ARowShowsItsSettingAndShowingItChangesNothing) {
  m_adapter->AddRow(Saved(7, 123456.75, 0, 5, 'A', 0));
  Fill(0);
  EXPECT_EQ(Text(L"txt_date"), L"2026-12-16 09:30:00");
  EXPECT_EQ(Text(L"edt_quantity"), L"2");
  EXPECT_EQ(Text(L"edt_profit_price"), L"123457");  // "%g"
  EXPECT_FALSE(In(L"rdo_loss")->IsChecked());
  EXPECT_TRUE(In(L"rdo_spread")->IsChecked());
  EXPECT_EQ(Text(L"edt_loss_price"), L"5");
  EXPECT_FALSE(In(L"rdo_mode_day")->IsChecked());
  EXPECT_TRUE(In(L"rdo_mode_forever")->IsChecked());
  EXPECT_TRUE(In(L"ck_on")->IsVisible());
  EXPECT_FALSE(In(L"ck_on")->IsChecked());
  // The shown "%g" text is not stored back: the row keeps its price.
  EXPECT_EQ(Row(0).StopWin, 123456.75);
  EXPECT_EQ(Row(0).FloatLoss, 5);
  EXPECT_EQ(Row(0).RealQty, 2);
}

TEST_F(PLSettingsTest, EveryEditWritesStraightIntoItsRow) {
  m_adapter->AddRow(Saved(7, 3600, 3500, 0));
  Fill(0);
  struct Case {
    const wchar_t *edit;
    const wchar_t *text;
    double CPLRow::*field;  // null: RealQty
    double expected;
    TypedPrice read;  // of a price edit
  } cases[] = {
      {L"edt_quantity", L"12", nullptr, 12, TypedPrice::kPrice},
      {L"edt_quantity", L" 3.9", nullptr, 3, TypedPrice::kPrice},
      {L"edt_quantity", L"abc", nullptr, 0, TypedPrice::kPrice},
      {L"edt_quantity", L"", nullptr, 0, TypedPrice::kPrice},
      {L"edt_profit_price", L"3561.5", &CPLRow::StopWin, 3561.5, TypedPrice::kPrice},
      {L"edt_profit_price", L"", &CPLRow::StopWin, 0, TypedPrice::kPrice},  // no price
      // Read whole, in whole ticks (0.5): a text that is neither leaves the
      // price before it and tells the row why.
      {L"edt_profit_price", L"1e2x", &CPLRow::StopWin, 9, TypedPrice::kNotANumber},
      {L"edt_profit_price", L"3561.2", &CPLRow::StopWin, 9, TypedPrice::kOffTick},
      {L"edt_loss_price", L"3490.5", &CPLRow::StopLoss, 3490.5, TypedPrice::kPrice},  // "rdo_loss" checked
      {L"edt_loss_price", L"34g0", &CPLRow::StopLoss, 9, TypedPrice::kNotANumber},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << SStringW(c.edit).c_str() << " " << SStringW(c.text).c_str());
    In(c.edit)->SetWindowText(L"9");
    In(c.edit)->SetWindowText(c.text);
    EXPECT_EQ(c.field ? Row(0).*c.field : Row(0).RealQty, c.expected);
    if (c.field == &CPLRow::StopWin) {
      EXPECT_EQ(Row(0).StopWinTyped, c.read);
    } else if (c.field == &CPLRow::StopLoss) {
      EXPECT_EQ(Row(0).LossTyped, c.read);
    }
  }
  In(L"edt_loss_price")->SetWindowText(L"3490.5");
  // Typed, key by key.
  In(L"edt_quantity")->SetWindowText(L"");
  In(L"edt_quantity")->SetFocus();
  m_drive->Char(L'4');
  m_drive->Char(L'2');
  EXPECT_EQ(Row(0).RealQty, 42);
  // In distance mode the loss edit holds the distance.
  In(L"rdo_loss")->SetCheck(FALSE);
  In(L"rdo_spread")->SetCheck(TRUE);
  In(L"edt_loss_price")->SetWindowText(L"6");
  EXPECT_EQ(Row(0).FloatLoss, 6);
  EXPECT_EQ(Row(0).StopLoss, 3490.5);
  // Other notifications than a change are not the adapter's.
  EventRENotify other(In(L"edt_quantity"));
  other.iNotify = 0x400;
  EXPECT_FALSE(In(L"edt_quantity")->FireEvent(other));
  EXPECT_EQ(Row(0).RealQty, 42);
}

// Tick 0.5, last price 3560: an empty price edit starts from the last
// price, a distance from nothing; nothing steps below 0.
TEST_F(PLSettingsTest, SpinsStepPricesAndDistancesByATick) {
  struct Case {
    int row;  // 0: price mode, 1: distance mode
    const wchar_t *spin;
    const wchar_t *edit;
    const wchar_t *before;
    bool up;
    const wchar_t *after;
    double CPLRow::*field;
    double stored;
  } cases[] = {
      {0, L"spn_profit_price", L"edt_profit_price", L"", true, L"3560.5", &CPLRow::StopWin, 3560.5},
      {0, L"spn_profit_price", L"edt_profit_price", L"", false, L"3559.5", &CPLRow::StopWin, 3559.5},
      {0, L"spn_profit_price", L"edt_profit_price", L"0.3", false, L"0.0", &CPLRow::StopWin, 0},
      {0, L"spn_profit_price", L"edt_profit_price", L"3600", true, L"3600.5", &CPLRow::StopWin, 3600.5},
      {0, L"spn_loss_price", L"edt_loss_price", L"", true, L"3560.5", &CPLRow::StopLoss, 3560.5},
      {0, L"spn_loss_price", L"edt_loss_price", L"", false, L"3559.5", &CPLRow::StopLoss, 3559.5},
      {0, L"spn_loss_price", L"edt_loss_price", L"0.3", false, L"0.0", &CPLRow::StopLoss, 0},
      {1, L"spn_loss_price", L"edt_loss_price", L"", false, L"", &CPLRow::FloatLoss, 0},
      {1, L"spn_loss_price", L"edt_loss_price", L"", true, L"0.5", &CPLRow::FloatLoss, 0.5},
      {1, L"spn_loss_price", L"edt_loss_price", L"2", false, L"1.5", &CPLRow::FloatLoss, 1.5},
      {1, L"spn_loss_price", L"edt_loss_price", L"0.2", false, L"0.0", &CPLRow::FloatLoss, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << SStringW(c.spin).c_str() << " from '" << SStringW(c.before).c_str() << "'"
                                    << (c.up ? " up" : " down") << " in row " << c.row);
    m_adapter->Clear();
    m_adapter->AddRow(Saved(7, 0, 0, 0));
    m_adapter->AddRow(Saved(8, 0, 0, 2));
    Fill(c.row);
    In(c.edit)->SetWindowText(c.before);
    Spin(c.spin, c.up);
    EXPECT_EQ(Text(c.edit), c.after);
    EXPECT_DOUBLE_EQ(Row(c.row).*c.field, c.stored);
    EXPECT_EQ(c.row == 0 ? Row(0).FloatLoss : Row(1).StopLoss, 0);  // the other loss value stays
  }
}

TEST_F(PLSettingsTest, SwitchingTheLossModeMovesTheValueAsTheDialogAlwaysDid) {
  m_adapter->AddRow(Saved(7, 3600, 0, 5));
  Fill(0);
  // To a price: the stop-profit price is offered as the stop-loss.
  Click(L"rdo_loss");
  EXPECT_TRUE(In(L"rdo_loss")->IsChecked());
  EXPECT_EQ(Text(L"edt_loss_price"), L"3600");
  EXPECT_EQ(Row(0).FloatLoss, 0);
  EXPECT_EQ(Row(0).StopLoss, 3600);
  // To a distance without one: one tick of the row's contract.
  Click(L"rdo_spread");
  EXPECT_EQ(Text(L"edt_loss_price"), L"0.5");
  EXPECT_EQ(Row(0).StopLoss, 0);
  EXPECT_EQ(Row(0).FloatLoss, 0.5);
  // A distance that reads as the price shown before is still taken.
  m_adapter->AddRow(Saved(8, 5, 0, 5));
  Fill(1);
  Click(L"rdo_loss");
  EXPECT_EQ(Text(L"edt_loss_price"), L"5");
  EXPECT_EQ(Row(1).StopLoss, 5);
  EXPECT_EQ(Row(1).FloatLoss, 0);
  In(L"edt_loss_price")->SetWindowText(L"3");
  Click(L"rdo_spread");
  EXPECT_EQ(Row(1).StopLoss, 0);
  EXPECT_EQ(Row(1).FloatLoss, 0.5);
}

TEST_F(PLSettingsTest, ValidityRadiosSetTheCloseType) {
  m_adapter->AddRow(Saved(7, 3600, 3500, 0, 'T'));
  Fill(0);
  EXPECT_TRUE(In(L"rdo_mode_day")->IsChecked());
  Click(L"rdo_mode_forever");
  EXPECT_EQ(Row(0).CloseType, 'A');
  Click(L"rdo_mode_day");
  EXPECT_EQ(Row(0).CloseType, 'T');
}

TEST_F(PLSettingsTest, TheSwitchShowsSavedSettingsAndStoresTheOppositeOfItsFormerPosition) {
  m_adapter->AddRow(Saved(0, 3600, 3500, 0));  // not saved yet
  m_adapter->AddRow(Saved(7, 3600, 3500, 0, 'T', 1));
  m_adapter->AddRow(Saved(8, 3600, 3500, 0, 'T', 0));
  m_adapter->AddRow(Saved(9, 3600, 3500, 0, 'T', 2));
  Fill(0);
  EXPECT_FALSE(In(L"ck_on")->IsVisible());
  Fill(1);
  EXPECT_TRUE(In(L"ck_on")->IsVisible());
  EXPECT_TRUE(In(L"ck_on")->IsChecked());
  Click(L"ck_on");
  EXPECT_FALSE(In(L"ck_on")->IsChecked());
  EXPECT_EQ(Row(1).State, 0);
  Click(L"ck_on");
  EXPECT_EQ(Row(1).State, 1);
  Fill(2);
  EXPECT_FALSE(In(L"ck_on")->IsChecked());
  Click(L"ck_on");
  EXPECT_EQ(Row(2).State, 1);
  // State 2 leaves the switch as the window had it.
  Fill(3);
  EXPECT_TRUE(In(L"ck_on")->IsVisible());
  EXPECT_TRUE(In(L"ck_on")->IsChecked());
  Fill(0);
  Fill(3);
  EXPECT_FALSE(In(L"ck_on")->IsVisible());
}

TEST_F(PLSettingsTest, ARowWindowWritesOnlyToTheRowItShowsAndNotToARemovedOne) {
  m_adapter->AddRow(Saved(7, 3600, 3500, 0));
  m_adapter->AddRow(Saved(8, 3700, 3600, 0));
  Fill(0);
  Fill(1);  // the same window, reused
  In(L"edt_quantity")->SetWindowText(L"9");
  Click(L"rdo_mode_forever");
  EXPECT_EQ(Row(0).RealQty, 2);
  EXPECT_EQ(Row(0).CloseType, 'T');
  EXPECT_EQ(Row(1).RealQty, 9);
  EXPECT_EQ(Row(1).CloseType, 'A');
  // Its row removed, the window's position is beyond the rows: nothing is
  // handled and nothing changes.
  m_adapter->RemoveAt(1);
  EventRENotify change(In(L"edt_quantity"));
  change.iNotify = EN_CHANGE;
  EXPECT_FALSE(In(L"edt_quantity")->FireEvent(change));
  EventCmd click(In(L"ck_on"));
  EXPECT_FALSE(In(L"ck_on")->FireEvent(click));
  In(L"edt_profit_price")->SetWindowText(L"1");
  Spin(L"spn_loss_price", true);
  Click(L"rdo_spread");
  EXPECT_EQ(m_adapter->getCount(), 1);
  EXPECT_EQ(Row(0).RealQty, 2);
  EXPECT_EQ(Row(0).StopWin, 3600);
  EXPECT_EQ(Row(0).StopLoss, 3500);
  EXPECT_EQ(Row(0).FloatLoss, 0);
}

TEST_F(PLSettingsTest, RowOperations) {
  for (int id : {7, 8, 7, 0}) m_adapter->AddRow(Saved(id, 3600, 3500, 0));
  m_adapter->GetRow(1)->RealQty = 5;  // in place
  EXPECT_EQ(Row(1).RealQty, 5);
  EXPECT_EQ(m_adapter->GetRow(4), nullptr);
  EXPECT_EQ(m_adapter->GetRow(-1), nullptr);
  m_adapter->RemoveByRecordId(7);  // the first only
  ASSERT_EQ(m_adapter->getCount(), 3);
  EXPECT_EQ(Row(0).Id, 8);
  EXPECT_EQ(Row(1).Id, 7);
  m_adapter->RemoveByRecordId(99);
  m_adapter->RemoveAt(5);
  EXPECT_EQ(m_adapter->getCount(), 3);
  m_adapter->RemoveAt(2);
  EXPECT_EQ(Row(1).Id, 7);
  EXPECT_EQ(m_adapter->getCount(), 2);
  EXPECT_FALSE(m_adapter->OnSort(0, nullptr, 0));
  EXPECT_EQ(m_adapter->GetColumnName(0), L"col1");
  m_adapter->Clear();
  EXPECT_EQ(m_adapter->getCount(), 0);
}

}  // namespace
