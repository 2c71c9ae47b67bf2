// What the quote view shows of the market tree, without a window: the order
// of the exchange tabs, a tab's XML, the board rows of one exchange; and the
// label and menu tables of its chart page.
#include "chart/QuoteBoard.h"

#include "chart/ChartLabels.h"
#include "chart/IdxConfig.h"

#include "support/market_tree_builder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// MarketTree is a global that the tests of this fixture fill. It is emptied on both sides of a
// test, because the exact comparisons below would fail on nodes left by another test, and later
// tests should not find these.
class MarketTreeFixture : public ::testing::Test {
 protected:
  void SetUp() override { MarketTree.clear(); }
  void TearDown() override { MarketTree.clear(); }

  // Each row as "name" with "*" when its is-main flag is set.
  static std::vector<std::wstring> Names(const std::vector<CContractInfo> &rows) {
    std::vector<std::wstring> names;
    for (const CContractInfo &row : rows) names.push_back(row.m_contractName.str() + (row.m_isMain ? L"*" : L""));
    return names;
  }
};

// Both sort keys run downwards. SHFE (9) and CFFEX (7) lead, DCE and CZCE tie at 5 and "DCE" wins
// because D sorts after C, and the negative number puts INE last.
TEST_F(MarketTreeFixture, TabsGoByOrderNumberThenExchangeNumberHighestFirst) {
  for (const auto &[no, orderNum] : std::vector<std::pair<const wchar_t *, int>>{
           {L"CZCE", 5}, {L"DCE", 5}, {L"SHFE", 9}, {L"INE", -1}, {L"CFFEX", 7}})
    AddTreeExchange(no, L"交易所", orderNum, 1);
  // The list holds pointers to exchange infos, so the numbers are copied out to compare them as
  // text.
  std::vector<std::wstring> order;
  for (const CExchangeInfo *info : ExchangeTabOrder(MarketTree)) order.push_back(info->m_exchangeNo.str());
  EXPECT_EQ(order, (std::vector<std::wstring>{L"SHFE", L"CFFEX", L"DCE", L"CZCE", L"INE"}));
  EXPECT_TRUE(ExchangeTabOrder(CExchangeMap()).empty());
}

// The whole string is compared, so even a changed space, such as the one in "skin =", or a
// different attribute order fails here. The id goes into data, the exchange number into name and
// the exchange name into the text element.
TEST_F(MarketTreeFixture, ATabIsTheRadioOfTheExchangeCharacterForCharacter) {
  CExchangeInfo info;
  info.m_id = 42;
  info.m_exchangeNo = L"SHFE";
  info.m_exchangeName = L"上期所";
  EXPECT_EQ(ExchangeTabXml(info).str(),
            L"<radio2 skin =\"skin_tab_bottom\" focusSkin=\"skin_null\" name=\"SHFE\" data=\"42\" "
            L"pos=\"[0,2,@102,@21\" colorTextHover=\"#1D4AD5\" colorTextPush=\"#1D4AD5\">"
            L"<text pos=\"0,0,-0,-0\" text=\"上期所\" align=\"center\" valign=\"middle\"/></radio2>");
  // Texts from the market-data service cannot break the tab's XML.
  info.m_exchangeName = L"A&B \"<x>\"";
  const std::wstring xml = ExchangeTabXml(info).str();
  // The failure message narrows each wide character to one char, which is readable only for ASCII.
  // The name was replaced with ASCII text above.
  EXPECT_NE(xml.find(L"text=\"A&amp;B &quot;&lt;x&gt;&quot;\""), std::wstring::npos) << std::string(xml.begin(), xml.end());
}

// Commodities are sorted by order number, highest first, while the contracts inside one commodity
// go upwards by number.
TEST_F(MarketTreeFixture, BoardRowsPutTheAliasRowBeforeEachCommodityWithAMainContract) {
  CExchangeNode &shfe = AddTreeExchange(L"SHFE", L"上期所", 1, 1);
  CCommodityNode &cu = AddTreeCommodity(shfe, L"cu", L"沪铜", 5);
  // 2103 is added before 2101 but must be shown after it, so insertion order cannot pass for
  // sorting.
  AddTreeContract(cu, L"2103", 1);
  AddTreeContract(cu, L"2101", 2);
  CCommodityNode &rb = AddTreeCommodity(shfe, L"rb", L"螺纹", 9);
  AddTreeContract(rb, L"2105", 3);
  AddTreeContract(rb, L"2110", 4, true);
  AddTreeContract(rb, L"2201", 5, true);  // only the first main contract gets an alias row
  // Equal order numbers: the higher commodity number first.
  CCommodityNode &al = AddTreeCommodity(shfe, L"al", L"沪铝", 5);
  AddTreeContract(al, L"2102", 6);

  // Only the alias row carries the star. The plain rows of 2110 and 2201 come without it although
  // both were added as main contracts, and 沪铜 and 沪铝, which have none, start directly with their
  // contracts.
  EXPECT_EQ(Names(BoardRows(shfe)), (std::vector<std::wstring>{
                                        L"螺纹主*", L"螺纹2105", L"螺纹2110", L"螺纹2201",  // order number 9
                                        L"沪铜2101", L"沪铜2103",                       // 5, "cu" after "al"
                                        L"沪铝2102",
                                    }));
  // The alias row is a copy of the main contract under the commodity's name.
  const CContractInfo alias = BoardRows(shfe)[0];
  // The row reads 螺纹主, yet its number and code still identify contract 2110.
  EXPECT_EQ(alias.m_contractNo.str(), L"2110");
  EXPECT_EQ(alias.m_contractCode.str(), L"rb2110");
}

// An exchange node with no commodities gives an empty list, not a placeholder row.
TEST_F(MarketTreeFixture, AnExchangeWithoutCommoditiesHasNoRows) {
  EXPECT_TRUE(BoardRows(AddTreeExchange(L"DCE", L"大商所", 1, 2)).empty());
}

// Periods 0 to 6 are answered by DirectPeriodOfItem and 7 to 13 by AnyPeriodOfItem; for each item
// the other function gives -1. Periods outside the table get an empty label and item 0, and item 0
// leads back to no period.
TEST(ChartLabelsTest, PeriodsHaveTheirLabelsAndMenuItems) {
  struct {
    int period;
    const wchar_t *label;
    int item;
    int direct;  // DirectPeriodOfItem(item)
    int any;     // AnyPeriodOfItem(item)
  } const cases[] = {
      {0, L"1分钟", 706, 0, -1},    {1, L"5分钟", 708, 1, -1},     {2, L"10分钟", 709, 2, -1},
      {3, L"15分钟", 710, 3, -1},   {4, L"30分钟", 711, 4, -1},    {5, L"60分钟", 712, 5, -1},
      {6, L"日线", 701, 6, -1},     {7, L"3分钟", 707, -1, 7},     {8, L"120分钟", 713, -1, 8},
      {9, L"3分钟", 714, -1, 9},    {10, L"周线", 702, -1, 10},    {11, L"月线", 703, -1, 11},
      {12, L"年线", 704, -1, 12},   {13, L"3天", 705, -1, 13},     {14, L"", 0, -1, -1},
      {-1, L"", 0, -1, -1},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.period);
    // With a count of 3, periods 7 and 9 have the same label, and only their items 707 and 714
    // tell them apart. The checks after the loop use other counts to show that the labels of 9 and
    // 13 follow this argument.
    EXPECT_EQ(PeriodLabel(c.period, 3).str(), c.label);
    EXPECT_EQ(PeriodMenuItem(c.period), c.item);
    EXPECT_EQ(DirectPeriodOfItem(c.item), c.direct);
    EXPECT_EQ(AnyPeriodOfItem(c.item), c.any);
  }
  EXPECT_EQ(PeriodLabel(13, 12).str(), L"12天");
  EXPECT_EQ(PeriodLabel(9, 45).str(), L"45分钟");
}

TEST(ChartLabelsTest, IndicatorsHaveTheirItemsTitlesAndNames) {
  // The config stays as constructed, so the parameters printed in the titles, such as
  // MACD(26,12,9), have to agree with its defaults.
  CIdxConfig config;
  struct {
    int code;
    int item;
    const wchar_t *title;
    const wchar_t *name;
  } const subs[] = {
      {0, 1221, L"VOL", L"vol"},          {1, 1222, L"VR(26)", L"vr"},         {2, 1231, L"MACD(26,12,9)", L"macd"},
      {3, 1232, L"KDJ(9,3,3)", L"kdj"},   {4, 1233, L"RSI(14)", L"rsi"},       {5, 1234, L"CCI(14)", L"cci"},
      {6, 1235, L"BIAS(6,12,24)", L"bias"}, {7, 1223, L"OBV", L"obv"},         {8, 1236, L"WR(14)", L"wr"},
      {9, 1237, L"DMA(10,50,10)", L"dma"}, {10, 1238, L"PSY(12,6)", L"psy"},   {11, 0, L"", L""},
  };
  for (const auto &c : subs) {
    SCOPED_TRACE(c.code);
    // Code 11 stands for an unknown indicator and has no item. Looking up item 0 gives -1 and not
    // 11, so the way back is skipped here and checked after the loop.
    if (c.item != 0) {
      EXPECT_EQ(SubIndicatorOfItem(c.item), c.code);
    }
    EXPECT_EQ(SubIndicatorTitle(c.code, config).str(), c.title);
    EXPECT_EQ(SubIndicatorName(c.code).str(), c.name);
  }
  // Item 1230 lies in the gap between the two runs 1221 to 1223 and 1231 to 1238, so a plain range
  // test over both would wrongly accept it.
  EXPECT_EQ(SubIndicatorOfItem(1230), -1);
  EXPECT_EQ(SubIndicatorOfItem(0), -1);

  // Indexed by code; entry 0 only fills the place, as the loop starts at 1. Codes 4 and 5 have
  // menu items but an empty name.
  const wchar_t *const mainNames[] = {L"", L"ma", L"boll", L"pubu", L"", L""};
  for (int code = 1; code <= 5; ++code) {
    EXPECT_EQ(MainIndicatorMenuItem(code), 1210 + code);
    EXPECT_EQ(MainIndicatorOfItem(1210 + code), code);
    EXPECT_EQ(MainIndicatorName(code).str(), mainNames[code]);
  }
  // 1216 is the first item past the last main indicator, 1215.
  EXPECT_EQ(MainIndicatorOfItem(1216), -1);
  EXPECT_EQ(MainIndicatorMenuItem(0), 0);
}

}  // namespace
