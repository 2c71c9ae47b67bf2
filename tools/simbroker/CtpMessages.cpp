/*
 * Fills one protobuf message for each call from a back-end JSON row, a catalogue entry or a market
 * snapshot and returns its serialised bytes. The helpers at the top translate the back-end's
 * sides, effects, states and time texts into the protocol's character codes and date forms, so the
 * order, trade and position builders agree on them. Lookups by id go through the market's lists,
 * which the builders only read. Nothing is remembered between calls: the account, the time and
 * what a client sent with its order come in as arguments. Product and Instrument must state the
 * same limits and multipliers, since both describe one commodity.
 */
#include "CtpMessages.h"

#include <string>
#include <utility>

#include "AccountTerms.h"
#include "Replies.h"
#include "Snapshot.h"
#include "ThostFtdcUserApiProto.pb.h"
#include "TradingBackEnd.h"

namespace simbroker {
namespace {

using nlohmann::json;
namespace pb = echoStruct;

// Told to clients as the upper limit for market and limit orders, per product and per instrument.
// It must follow the back-end's own limit, or clients will size orders by a wrong figure.
constexpr int kMaxVolume = 1000;  // the back-end's largest order
constexpr char kCurrency[] = "CNY";

// The trader interface's codes.
constexpr int kSpeculation = '1';   // HedgeFlag
constexpr int kFutures = '1';       // ProductClass
constexpr int kGross = '2';         // PositionType: long and short apart
constexpr int kNoHistory = '2';     // PositionDateType: no yesterday's lots
constexpr int kAllInvestors = '1';  // InvestorRange
constexpr int kStarted = '1';       // InstLifePhase

// Any side other than 'B' counts as a sale, so a new side value would be reported as '1' without
// an error.
int DirectionOfSide(int side) { return side == 'B' ? '0' : '1'; }
// Gives text because an order's offset flag is a string; Trade takes its first character, so the
// result must never be empty. Every effect but 'O' is reported as a plain close.
std::string OffsetOfEffect(int effect) { return effect == 'O' ? "0" : "1"; }

// The order list's states as CTP order statuses. An order cancelled after a
// part was filled is cancelled ('5') too: callers take '0' and '5' as done.
int StatusOf(int state) {
  // A state not named here is reported as cancelled, and Order then shows nothing left to trade. A
  // new working state in the back-end therefore needs its own case, or clients will take live
  // orders for finished ones.
  switch (state) {
    case kQueued: return '3';      // no trade, queueing
    case kPartFilled: return '1';  // part traded, queueing
    case kFilled: return '0';      // all traded
    default: return '5';           // cancelled
  }
}

// "2026-12-16 14:05:09" -> "20261216" and "14:05:09".
std::string DateOf(const std::string &timeText) {
  // Starting at position 0 is valid even for an empty text, so a row without a time gives an empty
  // date instead of an exception.
  std::string out;
  for (char c : timeText.substr(0, 10)) {
    if (c != '-') out += c;
  }
  return out;
}
// Position 11 is the first character after the ten of the date and the space. The length check is
// needed because substr throws when the start lies past the end; a text with only a date gives an
// empty clock.
std::string ClockOf(const std::string &timeText) { return timeText.size() > 11 ? timeText.substr(11) : ""; }

std::string DayOf(time_t now) { return TimeText(now, "%Y%m%d"); }

}  // namespace

CtpMessages::CtpMessages(const Market &market, std::string brokerId)
    : m_market(market), m_brokerId(std::move(brokerId)) {}

const Contract *CtpMessages::ContractOf(const std::string &instrumentId) const {
  // The match is exact, case included. The result points into the market's own list, so it is good
  // only while that list stays as it is.
  for (const Contract &c : m_market.Contracts()) {
    if (c.code == instrumentId) return &c;
  }
  return nullptr;
}

std::string CtpMessages::ExchangeOf(const std::string &commodityNo) const {
  // Trade finds its exchange this way, from the commodity alone, whereas Order reads it from the
  // row.
  for (const Commodity &c : m_market.Commodities()) {
    if (c.no == commodityNo) return c.exchangeNo;
  }
  return "";
}

std::string CtpMessages::Order(const std::string &account, const json &row, const OrderOrigin *origin) const {
  pb::CThostFtdcOrderField m;
  m.set_brokerid(m_brokerId);
  m.set_investorid(account);
  m.set_userid(account);
  // "cu" and "2705" join to "cu2705", the form of id that ContractOf looks up.
  m.set_instrumentid(TextMember(row, "CommodityNo") + TextMember(row, "ContractNo"));
  m.set_exchangeid(TextMember(row, "ExchangeNo"));
  m.set_orderpricetype(IntMember(row, "OrderType"));
  m.set_direction(DirectionOfSide(IntMember(row, "OrderSide")));
  m.set_comboffsetflag(OffsetOfEffect(IntMember(row, "PositionEffect")));
  // The combined flag is text, so the code becomes a one-character string "1"; std::to_string
  // would give "49", the character's number.
  m.set_combhedgeflag(std::string(1, kSpeculation));
  m.set_limitprice(NumberMember(row, "OrderPrice"));
  // These two values stand for orders without an origin, which also keep an empty reference and a
  // zero session id. The block below overwrites them when a client's own values are known, so it
  // must come after.
  m.set_timecondition('3');
  m.set_frontid(kCtpFrontId);
  if (origin != nullptr) {
    m.set_orderref(origin->orderRef);
    m.set_frontid(origin->frontId);
    m.set_sessionid(origin->sessionId);
    m.set_timecondition(origin->timeCondition);
    // A market order's row carries the price it took; the client sees the
    // limit price it sent.
    if (m.orderpricetype() == '1') m.set_limitprice(origin->limitPrice);
  }
  const int qty = IntMember(row, "OrderQty");
  const int matched = IntMember(row, "MatchQty");
  const int status = StatusOf(IntMember(row, "OrderState"));
  m.set_volumetotaloriginal(qty);
  m.set_volumecondition('1');
  m.set_contingentcondition('1');
  m.set_ordersysid(TextMember(row, "OrderId"));
  m.set_orderstatus(status);
  m.set_volumetraded(matched);
  // With 10 lots ordered and 4 matched, a working order shows 4 traded and 6 left. Once cancelled
  // it still shows 4 traded but 0 left, because the other 6 can no longer trade.
  m.set_volumetotal(status == '5' ? 0 : qty - matched);
  const std::string created = TextMember(row, "CreateTime");
  m.set_insertdate(DateOf(created));
  m.set_inserttime(ClockOf(created));
  // The day comes from the row, not from the present time, so sending the same row again later
  // gives the same body.
  m.set_tradingday(DateOf(created));
  return m.SerializeAsString();
}

std::string CtpMessages::Trade(const std::string &account, const json &row, const std::string &orderRef) const {
  pb::CThostFtdcTradeField m;
  m.set_brokerid(m_brokerId);
  m.set_investorid(account);
  m.set_userid(account);
  m.set_instrumentid(TextMember(row, "CommodityNo") + TextMember(row, "ContractNo"));
  m.set_exchangeid(ExchangeOf(TextMember(row, "CommodityNo")));
  m.set_orderref(orderRef);
  m.set_tradeid(TextMember(row, "MatchNo"));
  m.set_direction(DirectionOfSide(IntMember(row, "MatchSide")));
  m.set_ordersysid(TextMember(row, "OrderId"));
  // A trade's flag is a single character where an order's is text, hence the index.
  m.set_offsetflag(OffsetOfEffect(IntMember(row, "PositionEffect"))[0]);
  m.set_hedgeflag(kSpeculation);
  m.set_price(NumberMember(row, "MatchPrice"));
  m.set_volume(IntMember(row, "MatchQty"));
  const std::string matched = TextMember(row, "MatchTime");
  m.set_tradedate(DateOf(matched));
  m.set_tradetime(ClockOf(matched));
  m.set_tradingday(DateOf(matched));
  return m.SerializeAsString();
}

// Long '2', short '3'; the margin is the whole position's.
std::string CtpMessages::Position(const std::string &account, const json &row, time_t now) const {
  pb::CThostFtdcInvestorPositionField m;
  const int qty = IntMember(row, "PositionQty");
  const double price = NumberMember(row, "PositionPrice");
  m.set_instrumentid(TextMember(row, "ContractCode"));
  m.set_brokerid(m_brokerId);
  m.set_investorid(account);
  m.set_posidirection(IntMember(row, "MatchSide") == 'B' ? '2' : '3');
  m.set_hedgeflag(kSpeculation);
  m.set_positiondate('1');
  m.set_position(qty);
  // The whole quantity counts as today's, in line with the kNoHistory date type the catalogue
  // announces.
  m.set_todayposition(qty);
  // Two lots at 70000 with a contract size of 5 cost 700000.
  m.set_positioncost(price * qty * NumberMember(row, "ContractSize"));
  m.set_opencost(m.positioncost());
  // MarginValue is multiplied by the lots: a value of 3000 with 2 lots gives 6000.
  m.set_usemargin(NumberMember(row, "MarginValue") * qty);
  m.set_positionprofit(NumberMember(row, "PositionProfit"));
  m.set_presettlementprice(NumberMember(row, "PreClose"));
  m.set_settlementprice(NumberMember(row, "CalculatePrice"));
  m.set_tradingday(DayOf(now));
  return m.SerializeAsString();
}

// Every lot was opened today (the book keeps no earlier day), so the profit
// by date and by trade are the same.
std::string CtpMessages::PositionDetail(const std::string &account, const json &heldFill, time_t now) const {
  pb::CThostFtdcInvestorPositionDetailField m;
  const std::string instrument = TextMember(heldFill, "CommodityNo") + TextMember(heldFill, "ContractNo");
  const Contract *contract = ContractOf(instrument);
  // The contract size comes from the catalogue, so an instrument it does not list yields an empty
  // string instead of a message. This check must stay ahead of the CommodityOf calls, which
  // dereference the pointer.
  if (contract == nullptr) return std::string();
  const int side = IntMember(heldFill, "MatchSide");
  const int qty = IntMember(heldFill, "MatchQty");
  const double open = NumberMember(heldFill, "MatchPrice");
  const double size = m_market.CommodityOf(*contract).contractSize;
  const double price = NumberMember(heldFill, "CalculatePrice");
  // Bought at 100 and now at 103, with size 10 and 2 lots, the profit is 3 * 10 * 2 = 60; the same
  // lots sold show -60.
  const double profit = (price - open) * size * qty * (side == 'B' ? 1 : -1);
  m.set_instrumentid(instrument);
  m.set_brokerid(m_brokerId);
  m.set_investorid(account);
  m.set_hedgeflag(kSpeculation);
  m.set_direction(DirectionOfSide(side));
  m.set_opendate(DateOf(TextMember(heldFill, "MatchTime")));
  m.set_tradeid(TextMember(heldFill, "MatchNo"));
  m.set_volume(qty);
  m.set_openprice(open);
  m.set_tradingday(DayOf(now));
  m.set_tradetype('0');
  m.set_exchangeid(m_market.CommodityOf(*contract).exchangeNo);
  m.set_positionprofitbydate(profit);
  m.set_positionprofitbytrade(profit);
  // Based on the opening price, so a lot's margin stays the same while the market moves.
  m.set_margin(open * size * qty * kMarginRate);
  m.set_exchmargin(m.margin());
  m.set_marginratebymoney(kMarginRate);
  m.set_lastsettlementprice(m_market.PreClose(*contract, now));
  m.set_settlementprice(price);
  return m.SerializeAsString();
}

std::string CtpMessages::TradingAccount(const std::string &account, const json &funds, time_t now) const {
  pb::CThostFtdcTradingAccountField m;
  m.set_brokerid(m_brokerId);
  m.set_accountid(account);
  m.set_prebalance(NumberMember(funds, "TermInitial"));
  m.set_deposit(NumberMember(funds, "CashInValue"));
  m.set_withdraw(NumberMember(funds, "CashOutValue"));
  m.set_frozenmargin(NumberMember(funds, "FrozenDeposit"));
  m.set_currmargin(NumberMember(funds, "OccupyDeposit"));
  m.set_exchangemargin(m.currmargin());
  m.set_commission(NumberMember(funds, "Fee"));
  m.set_closeprofit(NumberMember(funds, "CloseProfit"));
  m.set_positionprofit(NumberMember(funds, "FloatProfit"));
  m.set_balance(NumberMember(funds, "Equity"));
  m.set_available(NumberMember(funds, "Available"));
  // Available funds may be negative and are reported so, but the withdrawable amount stops at
  // zero: -500 available gives a quota of 0.
  m.set_withdrawquota(m.available() > 0 ? m.available() : 0);
  m.set_tradingday(DayOf(now));
  m.set_currencyid(kCurrency);
  return m.SerializeAsString();
}

// The parameter's type needs its namespace, because inside the class the plain name means this
// method.
std::string CtpMessages::Exchange(const simbroker::Exchange &exchange) const {
  pb::CThostFtdcExchangeField m;
  m.set_exchangeid(exchange.no);
  m.set_exchangename(exchange.name);
  m.set_exchangeproperty('0');  // normal
  return m.SerializeAsString();
}

std::string CtpMessages::Product(const Commodity &commodity) const {
  pb::CThostFtdcProductField m;
  m.set_productid(commodity.no);
  m.set_productname(commodity.name);
  m.set_exchangeid(commodity.exchangeNo);
  m.set_productclass(kFutures);
  m.set_volumemultiple(commodity.contractSize);
  m.set_pricetick(commodity.tickSize);
  m.set_maxmarketordervolume(kMaxVolume);
  m.set_minmarketordervolume(1);
  m.set_maxlimitordervolume(kMaxVolume);
  m.set_minlimitordervolume(1);
  m.set_positiontype(kGross);
  m.set_positiondatetype(kNoHistory);
  m.set_closedealtype('0');
  m.set_tradecurrencyid(kCurrency);
  m.set_mortgagefunduserange('0');
  m.set_exchangeproductid(commodity.no);
  m.set_underlyingmultiple(1);
  return m.SerializeAsString();
}

// The contract number is "YYMM" of its delivery month.
std::string CtpMessages::Instrument(const Contract &contract) const {
  const Commodity &commodity = m_market.CommodityOf(contract);
  pb::CThostFtdcInstrumentField m;
  m.set_instrumentid(contract.code);
  m.set_exchangeid(commodity.exchangeNo);
  m.set_instrumentname(contract.name);
  m.set_exchangeinstid(contract.code);
  m.set_productid(commodity.no);
  m.set_productclass(kFutures);
  // "2705" gives the year 2027 and the month 5. std::stoi throws on text without leading digits,
  // so contract numbers must begin with four digits.
  m.set_deliveryyear(2000 + std::stoi(contract.no.substr(0, 2)));
  m.set_deliverymonth(std::stoi(contract.no.substr(2, 2)));
  m.set_maxmarketordervolume(kMaxVolume);
  m.set_minmarketordervolume(1);
  m.set_maxlimitordervolume(kMaxVolume);
  m.set_minlimitordervolume(1);
  m.set_volumemultiple(commodity.contractSize);
  m.set_pricetick(commodity.tickSize);
  m.set_instlifephase(kStarted);
  m.set_istrading(1);
  m.set_positiontype(kGross);
  m.set_positiondatetype(kNoHistory);
  // MarginRate and PositionDetail use the same constant, so a client that computes margin from
  // either rate gets the figure the details show.
  m.set_longmarginratio(kMarginRate);
  m.set_shortmarginratio(kMarginRate);
  m.set_maxmarginsidealgorithm('0');
  m.set_underlyingmultiple(1);
  return m.SerializeAsString();
}

std::string CtpMessages::MarginRate(const std::string &account, const Contract &contract) const {
  pb::CThostFtdcInstrumentMarginRateField m;
  m.set_instrumentid(contract.code);
  m.set_investorrange(kAllInvestors);
  m.set_brokerid(m_brokerId);
  m.set_investorid(account);
  m.set_hedgeflag(kSpeculation);
  // Only the ratios by money are filled; the margin follows the contract's value and has no fixed
  // part per lot.
  m.set_longmarginratiobymoney(kMarginRate);
  m.set_shortmarginratiobymoney(kMarginRate);
  return m.SerializeAsString();
}

// The fee is a lot's, whether it opens or closes.
std::string CtpMessages::CommissionRate(const std::string &account, const Contract &contract) const {
  pb::CThostFtdcInstrumentCommissionRateField m;
  m.set_instrumentid(contract.code);
  m.set_investorrange(kAllInvestors);
  m.set_brokerid(m_brokerId);
  m.set_investorid(account);
  // Only the amounts by volume are filled, so the fee does not depend on price: 3 lots cost three
  // times kFeePerLot.
  m.set_openratiobyvolume(kFeePerLot);
  m.set_closeratiobyvolume(kFeePerLot);
  m.set_closetodayratiobyvolume(kFeePerLot);
  return m.SerializeAsString();
}

std::string CtpMessages::DepthMarketData(const Contract &contract, time_t now) const {
  // Taken once, so that prices, volumes and book levels in one answer all belong to the same
  // moment.
  const Snapshot s = SnapshotOf(m_market, contract, now);
  pb::CThostFtdcDepthMarketDataField m;
  m.set_tradingday(DayOf(now));
  m.set_instrumentid(contract.code);
  m.set_exchangeid(m_market.CommodityOf(contract).exchangeNo);
  m.set_exchangeinstid(contract.code);
  m.set_lastprice(s.last);
  m.set_presettlementprice(s.preSettle);
  // The snapshot's one previous price serves as both settlement and close.
  m.set_precloseprice(s.preSettle);
  m.set_preopeninterest(s.preOpenInterest);
  m.set_openprice(s.open);
  m.set_highestprice(s.high);
  m.set_lowestprice(s.low);
  m.set_volume(static_cast<int32_t>(s.volume));
  m.set_turnover(s.turnover);
  m.set_openinterest(s.openInterest);
  m.set_upperlimitprice(s.limitUp);
  m.set_lowerlimitprice(s.limitDown);
  m.set_updatetime(TimeText(now, "%H:%M:%S"));
  // The message numbers its levels from 1 and the snapshot from 0, so level 5 reads index 4; both
  // sides must hold at least five entries.
  m.set_bidprice1(s.bids[0].price);
  m.set_bidvolume1(s.bids[0].volume);
  m.set_askprice1(s.asks[0].price);
  m.set_askvolume1(s.asks[0].volume);
  m.set_bidprice2(s.bids[1].price);
  m.set_bidvolume2(s.bids[1].volume);
  m.set_askprice2(s.asks[1].price);
  m.set_askvolume2(s.asks[1].volume);
  m.set_bidprice3(s.bids[2].price);
  m.set_bidvolume3(s.bids[2].volume);
  m.set_askprice3(s.asks[2].price);
  m.set_askvolume3(s.asks[2].volume);
  m.set_bidprice4(s.bids[3].price);
  m.set_bidvolume4(s.bids[3].volume);
  m.set_askprice4(s.asks[3].price);
  m.set_askvolume4(s.asks[3].volume);
  m.set_bidprice5(s.bids[4].price);
  m.set_bidvolume5(s.bids[4].volume);
  m.set_askprice5(s.asks[4].price);
  m.set_askvolume5(s.asks[4].volume);
  m.set_averageprice(s.average);
  m.set_actionday(DayOf(now));
  return m.SerializeAsString();
}

}  // namespace simbroker
