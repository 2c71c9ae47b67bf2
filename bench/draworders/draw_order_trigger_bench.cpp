// One quote tick through the draw-order trigger with 200 armed draw orders
// over 20 contracts, none of them reached: the market-tree look-up and the
// pass over the list that the main window's quote handler pays on every
// tick. Goal: under 20 microseconds per tick.
#include <benchmark/benchmark.h>

#include "Common/MarketModel.h"
#include "Utils/DrawOrderManager.h"
#include "support/market_contract.h"

#include <string>

namespace {

constexpr int kContracts = 20;
constexpr int kOrders = 200;

std::wstring ContractNo(int i) { return std::to_wstring(2101 + i); }

void LoadMarket() {
  for (int i = 0; i < kContracts; ++i) AddMarketContract(L"SHFE", 'F', L"rb", ContractNo(i).c_str(), 1);
}

// Rising lines above the market and falling ones below it, so none fires.
void ArmOrders() {
  DrawOrderManager *manager = DrawOrderManager::GetInstance();
  manager->Clear();
  for (int i = 0; i < kOrders; ++i) {
    CDrawOrderRecord order;
    order.m_id = i + 1;
    order.m_contractKey = L"SHFE.F.rb." + ContractNo(i % kContracts);
    order.m_hands = 1;
    order.m_type = 1 + i % 4;
    order.m_method = 1 + i % 4;
    order.m_direction = i % 2;
    order.m_price = order.m_direction == 1 ? 4000 + i : 3000 - i;
    manager->AddOrder(order);
  }
}

void BM_OnQuoteNoneFiring(benchmark::State &state) {
  LoadMarket();
  ArmOrders();
  quote::StkDataRq tick;
  quote::CommodityInfo *commodity = tick.mutable_contract()->mutable_commodity();
  commodity->set_exchangeno("SHFE");
  commodity->set_commoditytype("F");
  commodity->set_commodityno("rb");
  tick.mutable_contract()->set_contractno1("2110");
  tick.set_qlastprice(3500);
  tick.add_applebuy()->set_price(3499);
  tick.add_applesell()->set_price(3501);
  for (auto _ : state) DrawOrderManager::GetInstance()->OnQuote(tick);
  DrawOrderManager::GetInstance()->Clear();
  MarketTree.clear();
}
BENCHMARK(BM_OnQuoteNoneFiring);

}  // namespace
