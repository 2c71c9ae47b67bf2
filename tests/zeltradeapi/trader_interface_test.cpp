/*
 * Pins the binary interface of the trader API, so that a caller built against the published header
 * keeps working with this library. Place() turns a pointer to a virtual member into its position
 * in the virtual table, and two tests compare those positions with fixed numbers. Inserting,
 * removing or reordering a virtual operation shifts the later ones and fails here, even though
 * everything still compiles. The last test fixes member widths and types that callers compile into
 * their own code.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <type_traits>

#include "ThostFtdcTraderApi.h"

namespace {

// The place (1-based) of a virtual operation in its class's table, read
// from the member pointer (Itanium C++ ABI: table offset in bytes plus one).
template <typename F>
size_t Place(F f) {
  // Mirrors the two words of a member function pointer; adj, the adjustment of this, is not needed
  // for the position.
  struct {
    uintptr_t ptr;
    ptrdiff_t adj;
  } rep;
  static_assert(sizeof(F) == sizeof(rep));
  std::memcpy(&rep, &f, sizeof(rep));
  // Table offsets are multiples of the pointer size, so an odd value marks a virtual operation; a
  // plain function's address would normally be even.
  EXPECT_EQ(rep.ptr % 2, 1u) << "not a virtual operation";
  // With 8-byte pointers, the second operation has offset 8 and is stored as 9: (9 - 1) / 8 + 1 =
  // 2.
  return (rep.ptr - 1) / sizeof(void *) + 1;
}

// A virtual added by a derived class goes right behind the inherited ones, so its position is
// their number plus one. Extra at 80 means the API class has 79 entries, which also catches
// operations appended at the end.
struct ApiProbe : CThostFtdcTraderApi {
  virtual void Extra() = 0;
};
struct SpiProbe : CThostFtdcTraderSpi {
  virtual void Extra() {}
};

TEST(TraderInterfaceTest, ApiOperationsSitAtTheirPublishedPlaces) {
  using A = CThostFtdcTraderApi;
  // Numbers missing from the list are still covered indirectly: ReqOrderInsert at 16 and
  // ReqOrderAction at 19 leave room for exactly two entries between them.
  const std::pair<size_t, size_t> places[] = {
      {Place(&A::Release), 1}, {Place(&A::Init), 2}, {Place(&A::Join), 3}, {Place(&A::GetTradingDay), 4},
      {Place(&A::RegisterNameServer), 5}, {Place(&A::RegisterFront), 6}, {Place(&A::RegisterFensUserInfo), 7},
      {Place(&A::RegisterSpi), 8}, {Place(&A::SubscribePrivateTopic), 9}, {Place(&A::SubscribePublicTopic), 10},
      {Place(&A::ReqAuthenticate), 11}, {Place(&A::ReqUserLogin), 12}, {Place(&A::ReqUserLogout), 13},
      {Place(&A::ReqUserPasswordUpdate), 14}, {Place(&A::ReqOrderInsert), 16}, {Place(&A::ReqOrderAction), 19},
      {Place(&A::ReqQryOrder), 31}, {Place(&A::ReqQryTrade), 32}, {Place(&A::ReqQryInvestorPosition), 33},
      {Place(&A::ReqQryTradingAccount), 34}, {Place(&A::ReqQryInstrumentMarginRate), 37},
      {Place(&A::ReqQryInstrumentCommissionRate), 38}, {Place(&A::ReqQryExchange), 39},
      {Place(&A::ReqQryProduct), 40}, {Place(&A::ReqQryInstrument), 41}, {Place(&A::ReqQryDepthMarketData), 42},
      {Place(&A::ReqQryInvestorPositionDetail), 45}, {Place(&A::ReqQueryBankAccountMoneyByFuture), 79},
      {Place(&ApiProbe::Extra), 80},
  };
  for (const auto &[actual, expected] : places) EXPECT_EQ(actual, expected);
  EXPECT_EQ(sizeof(CThostFtdcTraderApi), sizeof(void *));  // no data of its own
}

TEST(TraderInterfaceTest, SpiCallbacksSitAtTheirPublishedPlaces) {
  using S = CThostFtdcTraderSpi;
  // Extra at 113 fixes the callback table at 112 entries in the same way.
  const std::pair<size_t, size_t> places[] = {
      {Place(&S::OnFrontConnected), 1}, {Place(&S::OnFrontDisconnected), 2}, {Place(&S::OnRspAuthenticate), 4},
      {Place(&S::OnRspUserLogin), 5}, {Place(&S::OnRspUserPasswordUpdate), 7}, {Place(&S::OnRspOrderInsert), 9},
      {Place(&S::OnRspOrderAction), 12}, {Place(&S::OnRspQryOrder), 24}, {Place(&S::OnRspQryTrade), 25},
      {Place(&S::OnRspQryInvestorPosition), 26}, {Place(&S::OnRspQryTradingAccount), 27},
      {Place(&S::OnRspQryInstrumentMarginRate), 30}, {Place(&S::OnRspQryInstrumentCommissionRate), 31},
      {Place(&S::OnRspQryExchange), 32}, {Place(&S::OnRspQryProduct), 33}, {Place(&S::OnRspQryInstrument), 34},
      {Place(&S::OnRspQryDepthMarketData), 35}, {Place(&S::OnRspQryInvestorPositionDetail), 38},
      {Place(&S::OnRtnOrder), 64}, {Place(&S::OnRtnTrade), 65}, {Place(&S::OnRtnChangeAccountByBank), 112},
      {Place(&SpiProbe::Extra), 113},
  };
  for (const auto &[actual, expected] : places) EXPECT_EQ(actual, expected);
}

TEST(TraderInterfaceTest, AnswerInformationAndStructuresArePlainData) {
  EXPECT_EQ(sizeof(CThostFtdcRspInfoField::ErrorMsg), 81u);
  EXPECT_TRUE((std::is_same_v<decltype(CThostFtdcRspInfoField::ErrorID), int>));
  // Trivial copying is what allows a structure to be filled and compared as raw bytes, and
  // standard layout gives its members dependable offsets.
  EXPECT_TRUE(std::is_trivially_copyable_v<CThostFtdcOrderField>);
  EXPECT_TRUE(std::is_standard_layout_v<CThostFtdcOrderField>);
  // Widths of the published interface's documentation.
  EXPECT_EQ(sizeof(TThostFtdcBrokerIDType), 11u);
  EXPECT_EQ(sizeof(TThostFtdcUserIDType), 16u);
  EXPECT_EQ(sizeof(TThostFtdcInstrumentIDType), 31u);
  EXPECT_EQ(sizeof(TThostFtdcOrderRefType), 13u);
  EXPECT_EQ(sizeof(TThostFtdcAuthCodeType), 17u);
  EXPECT_EQ(sizeof(TThostFtdcExchangeNameType), 61u);
  // The extra parentheses keep the comma in the template arguments from splitting the macro's
  // argument.
  EXPECT_TRUE((std::is_same_v<decltype(CThostFtdcInputOrderField::Direction), char>));
  EXPECT_TRUE((std::is_same_v<decltype(CThostFtdcOrderField::OrderStatus), char>));
  EXPECT_TRUE((std::is_same_v<decltype(CThostFtdcInvestorPositionField::PosiDirection), char>));
}

}  // namespace
