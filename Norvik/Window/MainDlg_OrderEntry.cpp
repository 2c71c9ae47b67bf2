// The steps every order board shares: the price of the board's price mode,
// the confirmation, and the submission of the order to the trading back-end
// and, with the same values, to the follow manager.
#include "Common/MarketModel.h"
#include "Utils/Configuration.h"
#include "Utils/Encoding.h"
#include "Utils/HttpEntity.h"
#include "Utils/HttpRequestId.h"
#include "Utils/HttpService.h"
#include "Utils/SysUtils.h"
#include "Utils/TypedNumber.h"
#include "Utils/UserConfig.h"
#include "Utils/UserInfo.h"
#include "Window/BoardPrice.h"
#include "Window/MainDlg.h"
#include "Window/NMessageBox.h"
#include "Window/OrderConfirmation.h"
#include "Window/SubmitOrderDlg.h"

#include <glog/logging.h>
#include <nlohmann/json.hpp>

#include <string>

bool CMainDlg::TakeBoardPrice(const CContract &contract, int side, const wchar_t *modeText, double *price,
                              int *orderType) {
  const BoardPrice taken = ComputeBoardPrice(contract, side, modeText);
  switch (taken.status) {
    case BoardPriceStatus::kPriced:
      *price = taken.price;
      *orderType = taken.orderType;
      return true;
    case BoardPriceStatus::kNotANumber:
    case BoardPriceStatus::kOffTick: {
      // What the trader typed is what is sent, or nothing is: "3500abc"
      // would go out as 3500, 3700.5 on a tick of 1 as 3701.
      const std::wstring refusal =
          TypedPriceRefusal(taken.status == BoardPriceStatus::kOffTick ? TypedPrice::kOffTick : TypedPrice::kNotANumber,
                            L"下单价格", contract.m_info.m_commodity.m_tickSize);
      ShowMessageBox(GetHwnd(), CConfiguration::GetInstance()->GetDescription(), refusal.c_str(), MB_ICONWARNING);
      return false;
    }
    case BoardPriceStatus::kNoQuote:
      break;
  }
  return false;
}

bool CMainDlg::ConfirmOrder(const CContract &contract, int side, int effect, int orderType, int quantity,
                            double price) {
  const std::wstring content = OrderConfirmationContent(contract, side, effect, orderType, quantity, price);
  if (!CUserConfig::GetInstance()->GetOrderVerify()) return true;
  return ShowSubmitOrderDlg(GetHwnd(), CConfiguration::GetInstance()->GetDescription(), content.c_str()) == 1;
}

void CMainDlg::SubmitOrder(const CContract &contract, int side, int effect, int orderType, int quantity,
                           double price) {
  // An order with no side, or an effect other than open or close, would
  // reach the back-end as whatever it makes of a zero.
  if ((side != 'B' && side != 'S') || (effect != 'O' && effect != 'C')) {
    LOG(ERROR) << WideToAnsi(L"下单方向或开平不正确:") << " side " << side << " effect " << effect;
    return;
  }
  const CContractInfo &info = contract.m_info;
  const CCommodityInfo &commodity = info.m_commodity;
  const std::wstring exchangeNo = commodity.m_exchange.m_exchangeNo.c_str();
  const std::wstring commodityNo = commodity.m_commodityNo.c_str();
  const std::wstring contractNo = info.m_contractNo.c_str();

  nlohmann::json logged;
  logged["CommodityNo"] = WideToUtf8(commodityNo);
  logged["CommodityType"] = commodity.m_commodityType;
  logged["ContractNo"] = WideToUtf8(contractNo);
  logged["ExchangeNo"] = WideToUtf8(exchangeNo);
  logged["ExpireTime"] = "";
  logged["OrderPrice"] = price;
  logged["OrderQty"] = quantity;
  logged["OrderSide"] = side;
  logged["OrderType"] = orderType;
  logged["PositionEffect"] = effect;
  logged["StopPrice"] = 0.0;
  logged["TimeInForce"] = static_cast<int>('0');

  auto *entity = new COrderHttpEntity();
  entity->SetToken(CUserInfo::GetInstance()->GetToken());
  entity->SetExchangeNo(exchangeNo.c_str());
  entity->SetCommodityType(commodity.m_commodityType);
  entity->SetCommodityNo(commodityNo.c_str());
  entity->SetContractNo(contractNo.c_str());
  entity->SetOrderType(orderType);
  entity->SetOrderSide(side);
  entity->SetOrderPrice(price);
  entity->SetOrderQty(quantity);
  entity->SetPositionEffect(effect);
  PostHttpRequest(OrderNew, GetHwnd(), entity);

  LOG(INFO) << WideToAnsi(L"提交下单数据:");
  LOG(INFO) << Utf8ToAnsi(logged.dump(0));

  FollowPlaceOrder(exchangeNo, commodityNo, contractNo, commodity.m_commodityType, orderType, side, price, quantity,
                   effect);
}
