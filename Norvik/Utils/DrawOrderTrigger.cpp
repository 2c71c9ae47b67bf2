// DrawOrderManager::OnQuote: the test of each tick against the armed draw
// orders, the order a reached line sends and its trace in the log, or why
// it cannot be sent.
#include "Utils/DrawOrderManager.h"

#include "Common/MarketModel.h"
#include "Utils/DrawOrderHands.h"
#include "Utils/Encoding.h"
#include "Utils/HttpEntity.h"
#include "Utils/HttpRequestId.h"
#include "Utils/HttpService.h"
#include "Utils/SysUtils.h"
#include "Utils/TypedNumber.h"
#include "Utils/UserInfo.h"

#include <glog/logging.h>

#include <cwchar>
#include <string>
#include <vector>

namespace {

// The order a draw order sends, by its type (rows) and method (columns):
//
//   type          side effect | 1 line  2 counter  3 over        4 market
//   1 buy open     'B'  'O'   | price   ask        ask + tick    last
//   2 sell open    'S'  'O'   | price   bid        bid - tick    last
//   3 buy close    'B'  'C'   | price   ask        ask + tick    last
//   4 sell close   'S'  'C'   | price   bid        bid - tick    last
//
// Methods 1 to 3 send limit orders ('2'), method 4 a market order ('1') that
// still carries the last price.
struct OrderTerms {
  int side = 0;
  int effect = 0;
  int orderType = 0;
  double price = 0;  // before rounding to the tick's decimals
};

struct Book {
  double last = 0;
  double bid = 0;  // 0 when the side is empty
  double ask = 0;
  bool hasBid = false;
  bool hasAsk = false;
  double tick = 0;
};

// False for a type or method outside 1 to 4, and for a counter or over price
// whose side of the book is empty.
bool TermsOf(const CDrawOrderRecord &order, const Book &book, OrderTerms &terms) {
  if (order.m_type < 1 || order.m_type > 4 || order.m_method < 1 || order.m_method > 4) return false;
  const bool buy = order.m_type == 1 || order.m_type == 3;
  terms.side = buy ? 'B' : 'S';
  terms.effect = order.m_type <= 2 ? 'O' : 'C';
  terms.orderType = order.m_method == 4 ? '1' : '2';
  switch (order.m_method) {
    case 1:
      terms.price = order.m_price;
      return true;
    case 4:
      terms.price = book.last;
      return true;
    default: {
      if (buy ? !book.hasAsk : !book.hasBid) return false;
      const double best = buy ? book.ask : book.bid;
      const double over = order.m_method == 3 ? (buy ? book.tick : -book.tick) : 0;
      terms.price = best + over;
      return true;
    }
  }
}

// Log lines go out in the system code page.
void Trace(const std::wstring &line) { LOG(INFO) << WideToAnsi(line); }

std::wstring Number(const wchar_t *format, double value) {
  wchar_t text[64];
  std::swprintf(text, 64, format, value);
  return text;
}

// Why the back end would refuse the order of `order` at `price`, in the
// boards' words; empty when it would take it. Rows stored before lines were
// placed on whole ticks, or edited in another build, may hold either fault.
std::wstring Unsendable(const CDrawOrderRecord &order, double price, double tick) {
  if (const wchar_t *hands = DrawOrderHandsRefusal(order.m_hands)) return hands;
  if (!IsWholeTicks(price, tick)) return TypedPriceRefusal(TypedPrice::kOffTick, L"下单价格", tick);
  return L"";
}

// "SHFE.F.rb.2505 最新价>=3500.3 买开2手 未下单:<reason>"
std::wstring RefusalText(const CDrawOrderRecord &order, double tick, const std::wstring &reason) {
  return order.m_contractKey + L" 最新价" + DrawOrderComparisonText(order.m_direction) +
         Number(OrderPriceFormat(tick).c_str(), order.m_price) + L" " + DrawOrderTypeText(order.m_type) +
         std::to_wstring(order.m_hands) + L"手 未下单:" + reason;
}

void TraceFiring(const CDrawOrderRecord &order, const OrderTerms &terms, const Book &book, int serial) {
  static const wchar_t *const kTypes[] = {L"买 开仓", L"卖 开仓", L"买 平仓", L"卖 平仓"};
  static const wchar_t *const kSources[] = {L"画线价:", L"对手价:", L"超价:", L"市价:"};
  const std::wstring format = OrderPriceFormat(book.tick);
  const wchar_t *f = format.c_str();
  std::wstring source = kSources[order.m_method - 1] + Number(f, terms.price);
  if (order.m_method == 2 || order.m_method == 3) {
    source += L" 买价:" + Number(f, book.bid) + L" 卖价:" + Number(f, book.ask);
  }
  Trace(L"***************画线下单条件触发操作[订单提交数据]***************");
  Trace(std::wstring(L"操作账号:") + CUserInfo::GetInstance()->GetAccount());
  Trace(L"画线下单id:" + std::to_wstring(order.m_id));
  Trace(L"合约:" + order.m_contractKey);
  Trace(L"最新价" + std::wstring(DrawOrderComparisonText(order.m_direction)) + Number(f, order.m_price) + L"下单");
  Trace(kTypes[order.m_type - 1]);
  Trace(source);
  Trace(L"跳价:" + Number(f, book.tick));
  Trace(order.m_method == 4 ? L"订单类型:1" : L"订单类型:2");
  Trace(L"HTTP请求id:" + std::to_wstring(serial));
  Trace(L"***************画线下单触发操作[订单提交完成]***************");
}

}  // namespace

std::vector<DrawOrderRefusal> DrawOrderManager::OnQuote(const quote::StkDataRq &quote) {
  std::vector<DrawOrderRefusal> refusals;
  if (m_orders.empty()) return refusals;
  const quote::CommodityInfo &commodity = quote.contract().commodity();
  const std::wstring exchangeNo = AnsiToWide(commodity.exchangeno());
  const std::wstring commodityType = AnsiToWide(commodity.commoditytype());
  const std::wstring commodityNo = AnsiToWide(commodity.commodityno());
  const std::wstring contractNo = AnsiToWide(quote.contract().contractno1());

  CExchangeNode *exchange = FindExchange(exchangeNo.c_str());
  CCommodityNode *node = exchange != nullptr ? exchange->FindCommodity(commodityNo.c_str()) : nullptr;
  if (node == nullptr || node->FindContract(contractNo.c_str()) == nullptr) return refusals;

  Book book;
  book.last = quote.qlastprice();
  // Before the first trade the last price is 0: no line has been reached.
  if (!(book.last > 0)) return refusals;
  book.hasBid = quote.applebuy_size() > 0;
  book.hasAsk = quote.applesell_size() > 0;
  if (book.hasBid) book.bid = quote.applebuy(0).price();
  if (book.hasAsk) book.ask = quote.applesell(0).price();
  book.tick = node->m_info.m_tickSize;
  const std::wstring key = exchangeNo + L"." + commodityType + L"." + commodityNo + L"." + contractNo;
  const int commodityTypeCode = commodityType.empty() ? 0 : static_cast<int>(commodityType[0]);

  for (CDrawOrderRecord &order : m_orders) {
    if (order.m_triggered || order.m_contractKey != key || !DrawOrderReached(order, book.last)) continue;
    OrderTerms terms;
    if (!TermsOf(order, book, terms)) continue;
    const double price = RoundToTickDecimals(terms.price, book.tick);
    if (const std::wstring reason = Unsendable(order, price, book.tick); !reason.empty()) {
      order.m_triggered = 1;
      refusals.push_back({order.m_id, RefusalText(order, book.tick, reason)});
      LOG(WARNING) << WideToAnsi(L"画线下单id:" + std::to_wstring(order.m_id) + L" " + refusals.back().message);
      continue;
    }

    auto *entity = new COrderHttpEntity();
    entity->SetToken(CUserInfo::GetInstance()->GetToken());
    entity->SetExchangeNo(exchangeNo.c_str());
    entity->SetCommodityType(commodityTypeCode);
    entity->SetCommodityNo(commodityNo.c_str());
    entity->SetContractNo(contractNo.c_str());
    entity->SetOrderQty(order.m_hands);
    entity->SetDrawOrderId(order.m_id);
    entity->SetOrderSide(terms.side);
    entity->SetPositionEffect(terms.effect);
    entity->SetOrderPrice(price);
    entity->SetOrderType(terms.orderType);
    order.m_triggered = 1;
    TraceFiring(order, terms, book, entity->GetId());
    PostHttpRequest(DrawOrderNew, m_target, entity);
  }
  return refusals;
}
