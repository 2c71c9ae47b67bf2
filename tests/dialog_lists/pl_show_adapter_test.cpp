// The stop-profit/stop-loss pop-up's read-only rows: which reply elements
// become rows and how a row reads.
#include "Window/Adapter/PLShowAdapter.h"
#include "records/row_cells.h"
#include "support/reply_document.h"

#include <nlohmann/json.hpp>

#include <string>

using nlohmann::json;

namespace {

// The tests pass reply elements one at a time to AddFromJson and read the resulting rows back as
// the text of five cells. An element that is turned down adds no row, so a position given to Shown
// counts the accepted elements and not those of the reply.
const char kPlShowTemplate[] =
    "<template itemHeight='20'><text name='txt_qty'/><text name='txt_profit'/><text name='txt_loss'/>"
    "<text name='txt_period'/><text name='txt_status'/></template>";

class PLShowTest : public RowCellsFixture {
 protected:
  void SetUp() override {
    RowCellsFixture::SetUp();
    m_adapter = new CPLShowAdapter();
    // A tick of 0.5 makes prices show one decimal, so 3600 reads "3600.0".
    m_adapter->SetTickSize(0.5);
  }
  void TearDown() override {
    m_adapter->Release();
    RowCellsFixture::TearDown();
  }
  std::vector<std::wstring> Shown(int position) {
    Fill(m_adapter, kPlShowTemplate, position);
    return {Cell(L"txt_qty"), Cell(L"txt_profit"), Cell(L"txt_loss"), Cell(L"txt_period"), Cell(L"txt_status")};
  }
  CPLShowAdapter *m_adapter = nullptr;
};

TEST_F(PLShowTest, OnlyActiveSettingsBecomeRows) {
  const json reply = json::parse(R"([
    {"RealQty": 1, "StopWin": 3600, "State": 1, "CloseType": 84},
    {"RealQty": 2, "StopWin": 3600, "State": 0},
    {"RealQty": 3, "StopWin": 3600, "State": 2},
    {"RealQty": 4, "StopWin": 3600},
    {"RealQty": 5, "StopWin": 3600, "State": "1"},
    {"RealQty": 6, "StopWin": 3600, "State": 1.0},
    [1, 2], "State", null, 1,
    {"RealQty": "7", "StopWin": "3600", "StopLoss": true, "FloatLoss": null, "CloseType": "T", "State": 1},
    {"RealQty": 4294967297, "State": 1}
  ])");
  for (const json &element : reply) m_adapter->AddFromJson(ReplyDocument(element));
  // Of twelve elements four stay: quantities 1, 6, "7" and 4294967297. State must be a number
  // equal to 1, so 1.0 passes while the string "1", a missing State and elements that are no
  // objects do not.
  ASSERT_EQ(m_adapter->getCount(), 4);
  // CloseType holds a character code: 84 is 'T', shown as valid for the day, and 65 in the next
  // test is 'A', shown as valid for good.
  EXPECT_EQ(Shown(0), (std::vector<std::wstring>{L"1", L"3600.0", L"0.0", L"当日有效", L"启用"}));
  EXPECT_EQ(Shown(1), (std::vector<std::wstring>{L"6", L"3600.0", L"0.0", L"", L"启用"}));
  // Values of another type read as 0.
  EXPECT_EQ(Shown(2), (std::vector<std::wstring>{L"0", L"0.0", L"0.0", L"", L"启用"}));
  // 4294967297 is 2^32 + 1. Plain truncation would show 1; the row shows 0 instead.
  EXPECT_EQ(Shown(3)[0], L"0");  // beyond 32 bits
  m_adapter->Clear();
  EXPECT_EQ(m_adapter->getCount(), 0);
}

TEST_F(PLShowTest, TheLossColumnShowsADistanceAsSuch) {
  for (const char *element : {R"({"RealQty": 2, "StopWin": 3600.5, "StopLoss": 3500, "CloseType": 65, "State": 1})",
                              R"({"RealQty": 3, "StopWin": 3600, "StopLoss": 3500, "FloatLoss": 5, "State": 1})"})
    m_adapter->AddFromJson(ReplyDocument(json::parse(element)));
  EXPECT_EQ(Shown(0), (std::vector<std::wstring>{L"2", L"3600.5", L"3500.0", L"永久有效", L"启用"}));
  // A FloatLoss other than 0 takes precedence over the StopLoss of 3500 and gets the prefix that
  // marks a distance.
  EXPECT_EQ(Shown(1), (std::vector<std::wstring>{L"3", L"3600.0", L"点差价5.0", L"", L"启用"}));
  // The format follows the tick.
  m_adapter->SetTickSize(1);
  // The text is made when the row is filled, so the new tick applies to rows added earlier.
  EXPECT_EQ(Shown(1)[2], L"点差价5");
  EXPECT_TRUE(m_adapter->OnSort(0, nullptr, 0));
  EXPECT_EQ(m_adapter->GetColumnName(4), L"col5");
}

}  // namespace
