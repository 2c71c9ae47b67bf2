// The position detail list's adapter: rows from the positions reply, the
// position and floating-profit pushes, and the cells of a row.
#include "Window/Adapter/PositionDetailAdapter.h"
#include "http/LogCapture.h"
#include "position_replies.h"
#include "row_cells.h"
#include "soui/render/color.h"
#include "support/reply_document.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using nlohmann::json;

namespace {

// The cells are found by these names, so a name missing here leaves nothing for Cell or Colour to
// read. Fill takes this template for whichever row index a test asks for, and the tests then read
// the filled window rather than the adapter's own data.
const char kDetailRow[] =
    "<template itemHeight='20'>"
    "<text name='txt_ccbh'/><text name='txt_hydm'/><text name='txt_mmai'/><text name='txt_sliang'/>"
    "<text name='txt_kping'/><text name='txt_kcjj'/><text name='txt_fdyk'/><text name='txt_zjs'/>"
    "<text name='txt_dsyk'/><text name='txt_jsjg'/><text name='txt_bzjzy'/><text name='txt_bzhong'/>"
    "<text name='txt_hymc'/><text name='txt_bz'/><link name='link_close'/>"
    "</template>";

// Red marks a figure of zero as well as one that rounds to zero, and green marks a loss: -0.004 is
// expected red, -0.01 green.
const COLORREF kDetailRed = RGBA(0xFF, 0x20, 0x4A, 0xFF);
const COLORREF kDetailGreen = RGBA(0x56, 0x96, 0x3A, 0xFF);

// Each test gets an adapter of its own, while the row window comes from the base fixture and is
// filled again for every row read. Cell and Colour therefore describe the latest Fill, not a fixed
// row.
class PositionDetailTest : public RowCellsFixture {
 protected:
  void SetUp() override {
    RowCellsFixture::SetUp();
    m_adapter = new CPositionDetailAdapter();
  }
  void TearDown() override {
    // Gives up the reference that creation left with the test. The steps run in the reverse order
    // of SetUp, so the adapter goes while the base fixture is still standing.
    m_adapter->Release();
    RowCellsFixture::TearDown();
  }
  // The position numbers of the rows, as the list shows them.
  std::vector<std::wstring> Numbers() {
    std::vector<std::wstring> numbers;
    for (int i = 0; i < m_adapter->getCount(); ++i) {
      // Every pass overwrites the same row window. After Numbers the window holds the last row, so
      // a test must call Fill again before it reads other cells.
      Fill(m_adapter, kDetailRow, i);
      numbers.push_back(Cell(L"txt_ccbh"));
    }
    return numbers;
  }
  // The name has to be in kDetailRow, since the result of the lookup is used at once. The colour
  // is that of the row filled last.
  COLORREF Colour(const wchar_t *name) const { return m_row->FindChildByName(name)->GetTextColor(); }

  CPositionDetailAdapter *m_adapter = nullptr;
};

TEST_F(PositionDetailTest, AReplyReplacesTheRowsInReplyOrder) {
  // Puts a row in place first, so that the reply has something to replace; had it only appended,
  // OLD would still head the numbers below.
  m_adapter->OnPositionUpdate(Push(L"OLD", 1));
  json first = PositionElement("P2", 'B', 3, 3500.5);
  first["CommodityTickSize"] = 0.5;
  first["MarginValue"] = 1250.5;
  first["AvailableQty"] = nullptr;
  // The two losses sit on either side of the rounding limit at two decimals: -0.004 becomes zero,
  // while -0.01 survives as a loss.
  first["PositionProfit"] = -0.004;
  first["MarkFloat"] = -0.01;
  first["PreClose"] = 3490;
  first["CalculatePrice"] = 3495.5;
  m_adapter->LoadJson(ReplyDocument(Reply({first, PositionElement("P1", 'S', 1, 3510)})));
  // P2 comes before P1 in the reply and stays there, which rules out sorting by number.
  EXPECT_EQ(Numbers(), (std::vector<std::wstring>{L"P2", L"P1"}));

  Fill(m_adapter, kDetailRow, 0);
  EXPECT_EQ(Cell(L"txt_hydm"), L"cu2101");
  EXPECT_EQ(Cell(L"txt_mmai"), L"买入");
  EXPECT_EQ(Cell(L"txt_sliang"), L"3");
  EXPECT_EQ(Cell(L"txt_kping"), L"0");  // null
  EXPECT_EQ(Cell(L"txt_kcjj"), L"3500.5");  // a tick of 0.5: one decimal
  EXPECT_EQ(Cell(L"txt_zjs"), L"3490.0");
  EXPECT_EQ(Cell(L"txt_jsjg"), L"3495.5");
  EXPECT_EQ(Cell(L"txt_fdyk"), L"0.0");  // rounds to no loss: shown and coloured as none
  EXPECT_EQ(Colour(L"txt_fdyk"), kDetailRed);
  EXPECT_EQ(Cell(L"txt_dsyk"), L"-0.01");
  EXPECT_EQ(Colour(L"txt_dsyk"), kDetailGreen);
  // The margin cell is MarginValue times the quantity: 1250.5 * 3 = 3751.50. The second row gives
  // 1000 * 1 = 1000.00.
  EXPECT_EQ(Cell(L"txt_bzjzy"), L"3751.50");
  EXPECT_EQ(Cell(L"txt_bzhong"), L"CNY");
  EXPECT_EQ(Cell(L"txt_hymc"), L"沪铜2101");
  EXPECT_EQ(Cell(L"txt_bz"), L"");
  EXPECT_EQ(Cell(L"link_close"), L"");

  // The same row window for the second row: its own values and colours.
  Fill(m_adapter, kDetailRow, 1);
  EXPECT_EQ(Cell(L"txt_mmai"), L"卖出");
  EXPECT_EQ(Cell(L"txt_kping"), L"1");
  // This element keeps the tick of 1, so its price has no decimals, unlike the first row in the
  // same window.
  EXPECT_EQ(Cell(L"txt_kcjj"), L"3510");
  EXPECT_EQ(Cell(L"txt_fdyk"), L"0.0");
  EXPECT_EQ(Cell(L"txt_dsyk"), L"0.0");
  // The first row left this cell green. Red here shows that filling sets the colour for a zero
  // too, instead of leaving the previous row's.
  EXPECT_EQ(Colour(L"txt_dsyk"), kDetailRed);
  EXPECT_EQ(Cell(L"txt_bzjzy"), L"1000.00");
}

TEST_F(PositionDetailTest, AReplyItCannotReadWholeLeavesTheRows) {
  m_adapter->LoadJson(ReplyDocument(Reply({PositionElement("P1", 'B', 1, 3500)})));
  // This element follows a good P3 in the first reply below, so P3 must not get in when a later
  // element fails.
  json noQuantity = PositionElement("P2", 'B', 1, 3500);
  noQuantity.erase("PositionQty");
  json textPrice = PositionElement("P2", 'B', 1, 3500);
  textPrice["PreClose"] = "3490";
  for (const json &reply : {Reply({PositionElement("P3", 'B', 1, 3500), noQuantity}), Reply({textPrice}),
                            json{{"code", 0}}, json{{"data", "none"}}}) {
    // A new capture for each reply keeps the count of one from including errors of the replies
    // before it.
    LogCapture log;
    m_adapter->LoadJson(ReplyDocument(reply));
    EXPECT_EQ(Numbers(), std::vector<std::wstring>{L"P1"}) << reply.dump();
    EXPECT_EQ(log.CountErrors("position detail reply not taken"), 1) << reply.dump();
  }
  // Keys the detail does not show are not asked for.
  json lean = PositionElement("P4", 'B', 1, 3500);
  // The process-wide position list refuses a reply without either of these keys; the adapter reads
  // the same reply with fewer demands.
  lean.erase("FeeValue");
  lean.erase("TradeTime");
  m_adapter->LoadJson(ReplyDocument(Reply({lean})));
  EXPECT_EQ(Numbers(), std::vector<std::wstring>{L"P4"});
}

TEST_F(PositionDetailTest, PositionPushes) {
  m_adapter->LoadJson(ReplyDocument(Reply({PositionElement("P1", 'B', 2, 3500), PositionElement("P2", 'B', 1, 3510)})));
  // A quantity of 0 means the position is closed. The same push removes a known row and must not
  // create an unknown one.
  m_adapter->OnPositionUpdate(Push(L"X", 0));  // unknown and closed: nothing
  EXPECT_EQ(Numbers(), (std::vector<std::wstring>{L"P1", L"P2"}));
  m_adapter->OnPositionUpdate(Push(L"N1", 2));  // new: at the end
  EXPECT_EQ(Numbers(), (std::vector<std::wstring>{L"P1", L"P2", L"N1"}));
  m_adapter->OnPositionUpdate(Push(L"P1", 0));  // closed: gone
  EXPECT_EQ(Numbers(), (std::vector<std::wstring>{L"P2", L"N1"}));

  // A push for a known number replaces every shown field.
  m_adapter->OnPositionUpdate(Push(L"P2", 4));
  // P2 keeps its place at the top: a known number is updated where it stands, not removed and
  // added at the end.
  EXPECT_EQ(Numbers(), (std::vector<std::wstring>{L"P2", L"N1"}));
  Fill(m_adapter, kDetailRow, 0);
  // Push sets no contract code; the expected text is the commodity number cu followed by the
  // contract number 2102.
  EXPECT_EQ(Cell(L"txt_hydm"), L"cu2102");
  EXPECT_EQ(Cell(L"txt_mmai"), L"卖出");
  EXPECT_EQ(Cell(L"txt_sliang"), L"4");
  EXPECT_EQ(Cell(L"txt_kping"), L"4");
  // The decimals follow the pushed tick of 0.5. With the tick of 1 from the reply this would read
  // 3520.
  EXPECT_EQ(Cell(L"txt_kcjj"), L"3520.0");
  EXPECT_EQ(Cell(L"txt_jsjg"), L"3525.0");
  EXPECT_EQ(Cell(L"txt_zjs"), L"3515.0");
  EXPECT_EQ(Cell(L"txt_fdyk"), L"-25.00");
  EXPECT_EQ(Colour(L"txt_fdyk"), kDetailGreen);
  EXPECT_EQ(Cell(L"txt_dsyk"), L"-12.50");
  // Deposit takes the part of the reply's MarginValue: 1250.5 * 4 = 5002.00.
  EXPECT_EQ(Cell(L"txt_bzjzy"), L"5002.00");
  EXPECT_EQ(Cell(L"txt_bzhong"), L"USD");
  EXPECT_EQ(Cell(L"txt_hymc"), L"沪铜2102");
  // A side outside the table shows nothing in this list.
  PositionPush odd = Push(L"P2", 4);
  // Only the side differs from the previous push, so an empty cell also shows that the earlier
  // text was cleared.
  odd.Side = 'X';
  m_adapter->OnPositionUpdate(odd);
  Fill(m_adapter, kDetailRow, 0);
  EXPECT_EQ(Cell(L"txt_mmai"), L"");
}

TEST_F(PositionDetailTest, FloatingPushesUpdateTheFirstRowOfTheirNumber) {
  m_adapter->LoadJson(ReplyDocument(Reply({PositionElement("P1", 'B', 2, 3500), PositionElement("P2", 'B', 1, 3510)})));
  PositionFloat push;
  push.PositionNo = L"P2";
  // The row's tick of 1 from the reply still sets the decimals, hence 3520 and not 3520.0 below.
  push.CalculatePrice = 3520;
  push.PositionProfit = -0.01;
  push.PreClose = 3480;
  push.MarkPositionFloat = 7.5;
  m_adapter->OnPositionFloat(push);
  Fill(m_adapter, kDetailRow, 1);
  EXPECT_EQ(Cell(L"txt_jsjg"), L"3520");
  EXPECT_EQ(Cell(L"txt_fdyk"), L"-0.01");
  EXPECT_EQ(Colour(L"txt_fdyk"), kDetailGreen);
  EXPECT_EQ(Cell(L"txt_zjs"), L"3480");
  EXPECT_EQ(Cell(L"txt_dsyk"), L"7.50");
  EXPECT_EQ(Cell(L"txt_kcjj"), L"3510");  // the rest stays
  Fill(m_adapter, kDetailRow, 0);
  // P1 still shows the 3495 that PositionElement gave it, so the push touched only the row of its
  // own number.
  EXPECT_EQ(Cell(L"txt_jsjg"), L"3495");

  push.PositionNo = L"X";
  // A price no row holds, so that finding 1 in either row would mean an unknown number had been
  // applied to it.
  push.CalculatePrice = 1;
  m_adapter->OnPositionFloat(push);
  for (int i = 0; i < 2; ++i) {
    Fill(m_adapter, kDetailRow, i);
    EXPECT_NE(Cell(L"txt_jsjg"), L"1");
  }
}

}  // namespace
