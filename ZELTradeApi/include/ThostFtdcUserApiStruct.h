// Field structures of the CTP trader interface that this library sends and
// receives. Members are in the published order; each structure is plain,
// naturally aligned data that callers zero-fill and then fill by name. Each
// structure has a message of the same name and the same members, in the same
// order, in protobuf/ThostFtdcUserApiProto.proto.
#pragma once

#include "ThostFtdcUserApiDataType.h"

// Answer information handed with every answer callback: ErrorID 0 means
// success; ErrorMsg is zero-terminated text in the system code page.
struct CThostFtdcRspInfoField {
  // Signed 4-byte number; test it before reading ErrorMsg, since the text alone does not tell
  // success from failure.
  TThostFtdcErrorIDType ErrorID;
  // The 81 counts bytes, not characters: 80 remain for text, and fewer characters fit when the
  // code page uses several bytes for one.
  TThostFtdcErrorMsgType ErrorMsg;
};

// Passed to ReqUserLogout; this library sends nothing for it.
struct CThostFtdcUserLogoutField {
  TThostFtdcBrokerIDType BrokerID;
  TThostFtdcUserIDType UserID;
};

// Made of char arrays only, so there is no padding: 11 + 16 + 11 + 17 = 55 bytes. A copy into a
// member must leave room for the zero, so AuthCode takes at most 16 characters.
struct CThostFtdcReqAuthenticateField {
  TThostFtdcBrokerIDType BrokerID;
  TThostFtdcUserIDType UserID;
  TThostFtdcProductInfoType UserProductInfo;
  TThostFtdcAuthCodeType AuthCode;
};

// Again texts only, 224 bytes without padding. Password and OneTimePassword share one type, so the
// compiler does not notice if they are exchanged; the same holds for the two product texts.
struct CThostFtdcReqUserLoginField {
  TThostFtdcDateType TradingDay;
  TThostFtdcBrokerIDType BrokerID;
  TThostFtdcUserIDType UserID;
  TThostFtdcPasswordType Password;
  TThostFtdcProductInfoType UserProductInfo;
  TThostFtdcProductInfoType InterfaceProductInfo;
  TThostFtdcProtocolInfoType ProtocolInfo;
  TThostFtdcMacAddressType MacAddress;
  TThostFtdcPasswordType OneTimePassword;
  TThostFtdcIPAddressType ClientIPAddress;
  TThostFtdcLoginRemarkType LoginRemark;
};

// OldPassword and NewPassword have the same type and width, 40 characters plus the zero. Swapping
// them compiles without a warning, so assign them by name.
struct CThostFtdcUserPasswordUpdateField {
  TThostFtdcBrokerIDType BrokerID;
  TThostFtdcUserIDType UserID;
  TThostFtdcPasswordType OldPassword;
  TThostFtdcPasswordType NewPassword;
};

// A one-character code left zero-filled holds the character with value 0, not the digit '0', which
// is 48 and travels as the int32 48. Set the codes explicitly rather than relying on the
// zero-fill.
struct CThostFtdcInputOrderField {
  TThostFtdcBrokerIDType BrokerID;
  TThostFtdcInvestorIDType InvestorID;
  TThostFtdcInstrumentIDType InstrumentID;
  // The reference is text even when it holds a number: at most 12 digits plus the terminating
  // zero.
  TThostFtdcOrderRefType OrderRef;
  TThostFtdcUserIDType UserID;
  TThostFtdcOrderPriceTypeType OrderPriceType;
  TThostFtdcDirectionType Direction;
  // These two are texts, not single codes: up to four codes, one for each leg of a combination. An
  // order with one leg puts its code in element 0, and the zero-fill terminates the text.
  TThostFtdcCombOffsetFlagType CombOffsetFlag;
  TThostFtdcCombHedgeFlagType CombHedgeFlag;
  TThostFtdcPriceType LimitPrice;
  TThostFtdcVolumeType VolumeTotalOriginal;
  TThostFtdcTimeConditionType TimeCondition;
  TThostFtdcDateType GTDDate;
  TThostFtdcVolumeConditionType VolumeCondition;
  TThostFtdcVolumeType MinVolume;
  TThostFtdcContingentConditionType ContingentCondition;
  TThostFtdcPriceType StopPrice;
  TThostFtdcForceCloseReasonType ForceCloseReason;
  TThostFtdcBoolType IsAutoSuspend;
  TThostFtdcBusinessUnitType BusinessUnit;
  TThostFtdcRequestIDType RequestID;
  TThostFtdcBoolType UserForceClose;
  TThostFtdcBoolType IsSwapOrder;
  TThostFtdcExchangeIDType ExchangeID;
  TThostFtdcInvestUnitIDType InvestUnitID;
  TThostFtdcAccountIDType AccountID;
  TThostFtdcCurrencyIDType CurrencyID;
  TThostFtdcClientIDType ClientID;
  TThostFtdcIPAddressType IPAddress;
  TThostFtdcMacAddressType MacAddress;
};

// CTP can find the order to act on in two ways: by FrontID, SessionID and OrderRef together, or by
// ExchangeID and OrderSysID. OrderRef is unique only within its session, so it does not identify
// an order alone.
struct CThostFtdcInputOrderActionField {
  TThostFtdcBrokerIDType BrokerID;
  TThostFtdcInvestorIDType InvestorID;
  // A number for the action itself, an int, unlike the textual OrderRef of the order it acts on.
  TThostFtdcOrderActionRefType OrderActionRef;
  TThostFtdcOrderRefType OrderRef;
  TThostFtdcRequestIDType RequestID;
  TThostFtdcFrontIDType FrontID;
  TThostFtdcSessionIDType SessionID;
  TThostFtdcExchangeIDType ExchangeID;
  TThostFtdcOrderSysIDType OrderSysID;
  TThostFtdcActionFlagType ActionFlag;
  TThostFtdcPriceType LimitPrice;
  TThostFtdcVolumeType VolumeChange;
  TThostFtdcUserIDType UserID;
  TThostFtdcInstrumentIDType InstrumentID;
  TThostFtdcInvestUnitIDType InvestUnitID;
  TThostFtdcIPAddressType IPAddress;
  TThostFtdcMacAddressType MacAddress;
};

// The members narrow the query. The time texts have room for exactly eight characters, such as
// "09:30:00", and the terminating zero.
struct CThostFtdcQryOrderField {
  TThostFtdcBrokerIDType BrokerID;
  TThostFtdcInvestorIDType InvestorID;
  TThostFtdcInstrumentIDType InstrumentID;
  TThostFtdcExchangeIDType ExchangeID;
  TThostFtdcOrderSysIDType OrderSysID;
  TThostFtdcTimeType InsertTimeStart;
  TThostFtdcTimeType InsertTimeEnd;
};

// Has the same widths in the same order as CThostFtdcQryOrderField, 103 bytes, but the fifth
// member is a trade id instead of an order id. A pointer cast between the two would go unnoticed
// at run time.
struct CThostFtdcQryTradeField {
  TThostFtdcBrokerIDType BrokerID;
  TThostFtdcInvestorIDType InvestorID;
  TThostFtdcInstrumentIDType InstrumentID;
  TThostFtdcExchangeIDType ExchangeID;
  TThostFtdcTradeIDType TradeID;
  TThostFtdcTimeType TradeTimeStart;
  TThostFtdcTimeType TradeTimeEnd;
};

// Identical in content to the commission rate and position detail queries, 55 bytes each. Only the
// type tells them apart, and with it the message of the same name, so they cannot be merged into
// one structure.
struct CThostFtdcQryInvestorPositionField {
  TThostFtdcBrokerIDType BrokerID;
  TThostFtdcInvestorIDType InvestorID;
  TThostFtdcInstrumentIDType InstrumentID;
};

// The position query's three members plus a hedge code. Zero-filling leaves that code at value 0,
// which is not a printable code character, so the caller has to choose one.
struct CThostFtdcQryInstrumentMarginRateField {
  TThostFtdcBrokerIDType BrokerID;
  TThostFtdcInvestorIDType InvestorID;
  TThostFtdcInstrumentIDType InstrumentID;
  TThostFtdcHedgeFlagType HedgeFlag;
};

struct CThostFtdcQryInstrumentCommissionRateField {
  TThostFtdcBrokerIDType BrokerID;
  TThostFtdcInvestorIDType InvestorID;
  TThostFtdcInstrumentIDType InstrumentID;
};

struct CThostFtdcQryExchangeField {
  TThostFtdcExchangeIDType ExchangeID;
};

// ProductID borrows the instrument id type, so it has the same 30-character limit as a full
// instrument id.
struct CThostFtdcQryProductField {
  TThostFtdcInstrumentIDType ProductID;
  TThostFtdcProductClassType ProductClass;
};

// InstrumentID, ExchangeInstID and ProductID are all 31 bytes wide, so a value put in the wrong
// one still fits and raises no error.
struct CThostFtdcQryInstrumentField {
  TThostFtdcInstrumentIDType InstrumentID;
  TThostFtdcExchangeIDType ExchangeID;
  TThostFtdcExchangeInstIDType ExchangeInstID;
  TThostFtdcInstrumentIDType ProductID;
};

struct CThostFtdcQryDepthMarketDataField {
  TThostFtdcInstrumentIDType InstrumentID;
};

struct CThostFtdcQryInvestorPositionDetailField {
  TThostFtdcBrokerIDType BrokerID;
  TThostFtdcInvestorIDType InvestorID;
  TThostFtdcInstrumentIDType InstrumentID;
};

// Asks by InvestorID, while CThostFtdcTradingAccountField answers with AccountID and has no
// InvestorID. Match answers through the request, not by comparing these members. CurrencyID has
// room for a three-letter code such as "CNY".
struct CThostFtdcQryTradingAccountField {
  TThostFtdcBrokerIDType BrokerID;
  TThostFtdcInvestorIDType InvestorID;
  TThostFtdcCurrencyIDType CurrencyID;
};

// Repeats the first three members of the request and leaves out AuthCode, so the answer does not
// carry the code back.
struct CThostFtdcRspAuthenticateField {
  TThostFtdcBrokerIDType BrokerID;
  TThostFtdcUserIDType UserID;
  TThostFtdcProductInfoType UserProductInfo;
};

// Keep FrontID and SessionID from this answer: an order's own FrontID and SessionID are compared
// with them to tell this session's orders from those of others.
struct CThostFtdcRspUserLoginField {
  TThostFtdcDateType TradingDay;
  TThostFtdcTimeType LoginTime;
  TThostFtdcBrokerIDType BrokerID;
  TThostFtdcUserIDType UserID;
  TThostFtdcSystemNameType SystemName;
  TThostFtdcFrontIDType FrontID;
  TThostFtdcSessionIDType SessionID;
  // Convert this text to a number before counting on: "9" sorts after "10" as text, but 10 is the
  // larger reference. A next reference of 11 then has to be written back as text.
  TThostFtdcOrderRefType MaxOrderRef;
  // One clock text for each of five exchanges. They are separate from LoginTime and may differ
  // from it and from each other.
  TThostFtdcTimeType SHFETime;
  TThostFtdcTimeType DCETime;
  TThostFtdcTimeType CZCETime;
  TThostFtdcTimeType FFEXTime;
  TThostFtdcTimeType INETime;
};

// Starts with the same members as CThostFtdcInputOrderField, in the same order, up to RequestID.
// After that the layouts part, so copy between the two member by member, not as one block.
struct CThostFtdcOrderField {
  TThostFtdcBrokerIDType BrokerID;
  TThostFtdcInvestorIDType InvestorID;
  TThostFtdcInstrumentIDType InstrumentID;
  TThostFtdcOrderRefType OrderRef;
  TThostFtdcUserIDType UserID;
  TThostFtdcOrderPriceTypeType OrderPriceType;
  TThostFtdcDirectionType Direction;
  TThostFtdcCombOffsetFlagType CombOffsetFlag;
  TThostFtdcCombHedgeFlagType CombHedgeFlag;
  TThostFtdcPriceType LimitPrice;
  TThostFtdcVolumeType VolumeTotalOriginal;
  TThostFtdcTimeConditionType TimeCondition;
  TThostFtdcDateType GTDDate;
  TThostFtdcVolumeConditionType VolumeCondition;
  TThostFtdcVolumeType MinVolume;
  TThostFtdcContingentConditionType ContingentCondition;
  TThostFtdcPriceType StopPrice;
  TThostFtdcForceCloseReasonType ForceCloseReason;
  TThostFtdcBoolType IsAutoSuspend;
  TThostFtdcBusinessUnitType BusinessUnit;
  TThostFtdcRequestIDType RequestID;
  TThostFtdcOrderLocalIDType OrderLocalID;
  TThostFtdcExchangeIDType ExchangeID;
  TThostFtdcParticipantIDType ParticipantID;
  TThostFtdcClientIDType ClientID;
  TThostFtdcExchangeInstIDType ExchangeInstID;
  TThostFtdcTraderIDType TraderID;
  TThostFtdcInstallIDType InstallID;
  // How the submission went, as opposed to OrderStatus below, which tells the state of the order
  // itself. Both are plain chars, so the compiler accepts one where the other is meant.
  TThostFtdcOrderSubmitStatusType OrderSubmitStatus;
  TThostFtdcSequenceNoType NotifySequence;
  TThostFtdcDateType TradingDay;
  TThostFtdcSettlementIDType SettlementID;
  // The exchange's number for the order. It is empty until the exchange has accepted the order, so
  // before that an order can only be matched by FrontID, SessionID and OrderRef.
  TThostFtdcOrderSysIDType OrderSysID;
  TThostFtdcOrderSourceType OrderSource;
  TThostFtdcOrderStatusType OrderStatus;
  TThostFtdcOrderTypeType OrderType;
  TThostFtdcVolumeType VolumeTraded;
  // The volume still open, not the size of the order. An order with VolumeTotalOriginal 10 of
  // which 4 have traded shows VolumeTraded 4 and VolumeTotal 6.
  TThostFtdcVolumeType VolumeTotal;
  TThostFtdcDateType InsertDate;
  TThostFtdcTimeType InsertTime;
  TThostFtdcTimeType ActiveTime;
  TThostFtdcTimeType SuspendTime;
  TThostFtdcTimeType UpdateTime;
  TThostFtdcTimeType CancelTime;
  TThostFtdcTraderIDType ActiveTraderID;
  TThostFtdcParticipantIDType ClearingPartID;
  TThostFtdcSequenceNoType SequenceNo;
  TThostFtdcFrontIDType FrontID;
  TThostFtdcSessionIDType SessionID;
  TThostFtdcProductInfoType UserProductInfo;
  // Uses the error text type, so the limits of ErrorMsg apply: 80 bytes and the zero.
  TThostFtdcErrorMsgType StatusMsg;
  TThostFtdcBoolType UserForceClose;
  TThostFtdcUserIDType ActiveUserID;
  TThostFtdcSequenceNoType BrokerOrderSeq;
  TThostFtdcOrderSysIDType RelativeOrderSysID;
  TThostFtdcVolumeType ZCETotalTradedVolume;
  TThostFtdcBoolType IsSwapOrder;
  TThostFtdcBranchIDType BranchID;
  TThostFtdcInvestUnitIDType InvestUnitID;
  TThostFtdcAccountIDType AccountID;
  TThostFtdcCurrencyIDType CurrencyID;
  TThostFtdcIPAddressType IPAddress;
  TThostFtdcMacAddressType MacAddress;
};

// One fill. There is no FrontID or SessionID here, so link it to its order by ExchangeID and
// OrderSysID; OrderRef alone can repeat in another session.
struct CThostFtdcTradeField {
  TThostFtdcBrokerIDType BrokerID;
  TThostFtdcInvestorIDType InvestorID;
  TThostFtdcInstrumentIDType InstrumentID;
  TThostFtdcOrderRefType OrderRef;
  TThostFtdcUserIDType UserID;
  TThostFtdcExchangeIDType ExchangeID;
  TThostFtdcTradeIDType TradeID;
  TThostFtdcDirectionType Direction;
  TThostFtdcOrderSysIDType OrderSysID;
  TThostFtdcParticipantIDType ParticipantID;
  TThostFtdcClientIDType ClientID;
  TThostFtdcTradingRoleType TradingRole;
  TThostFtdcExchangeInstIDType ExchangeInstID;
  // A single code here, while the order holds CombOffsetFlag as text. For an order with one leg,
  // compare this with element 0 of that text, not with the array.
  TThostFtdcOffsetFlagType OffsetFlag;
  TThostFtdcHedgeFlagType HedgeFlag;
  TThostFtdcPriceType Price;
  // The volume of this fill only. An order filled by trades of 3 and 2 has a VolumeTraded of 5, so
  // add the trades up and count each TradeID once.
  TThostFtdcVolumeType Volume;
  TThostFtdcDateType TradeDate;
  TThostFtdcTimeType TradeTime;
  TThostFtdcTradeTypeType TradeType;
  TThostFtdcPriceSourceType PriceSource;
  TThostFtdcTraderIDType TraderID;
  TThostFtdcOrderLocalIDType OrderLocalID;
  TThostFtdcParticipantIDType ClearingPartID;
  TThostFtdcBusinessUnitType BusinessUnit;
  TThostFtdcSequenceNoType SequenceNo;
  TThostFtdcDateType TradingDay;
  TThostFtdcSettlementIDType SettlementID;
  TThostFtdcSequenceNoType BrokerOrderSeq;
  TThostFtdcTradeSourceType TradeSource;
};

// InstrumentID comes before BrokerID here, unlike in the query, so positional initialisation
// modelled on the query would mix up the texts.
struct CThostFtdcInvestorPositionField {
  TThostFtdcInstrumentIDType InstrumentID;
  TThostFtdcBrokerIDType BrokerID;
  TThostFtdcInvestorIDType InvestorID;
  // Has its own set of codes, distinct from the buy and sell codes of TThostFtdcDirectionType.
  // Both are char, so comparing them compiles but gives wrong matches.
  TThostFtdcPosiDirectionType PosiDirection;
  TThostFtdcHedgeFlagType HedgeFlag;
  TThostFtdcPositionDateType PositionDate;
  // The holding carried over from the previous day; CTP does not lower it as lots are closed. For
  // what is left of it now, take Position minus TodayPosition: 10 held with 4 from today leaves 6.
  TThostFtdcVolumeType YdPosition;
  TThostFtdcVolumeType Position;
  TThostFtdcVolumeType LongFrozen;
  TThostFtdcVolumeType ShortFrozen;
  TThostFtdcMoneyType LongFrozenAmount;
  TThostFtdcMoneyType ShortFrozenAmount;
  TThostFtdcVolumeType OpenVolume;
  TThostFtdcVolumeType CloseVolume;
  TThostFtdcMoneyType OpenAmount;
  TThostFtdcMoneyType CloseAmount;
  TThostFtdcMoneyType PositionCost;
  TThostFtdcMoneyType PreMargin;
  TThostFtdcMoneyType UseMargin;
  TThostFtdcMoneyType FrozenMargin;
  TThostFtdcMoneyType FrozenCash;
  TThostFtdcMoneyType FrozenCommission;
  TThostFtdcMoneyType CashIn;
  TThostFtdcMoneyType Commission;
  TThostFtdcMoneyType CloseProfit;
  TThostFtdcMoneyType PositionProfit;
  TThostFtdcPriceType PreSettlementPrice;
  TThostFtdcPriceType SettlementPrice;
  TThostFtdcDateType TradingDay;
  TThostFtdcSettlementIDType SettlementID;
  TThostFtdcMoneyType OpenCost;
  TThostFtdcMoneyType ExchangeMargin;
  TThostFtdcVolumeType CombPosition;
  TThostFtdcVolumeType CombLongFrozen;
  TThostFtdcVolumeType CombShortFrozen;
  TThostFtdcMoneyType CloseProfitByDate;
  TThostFtdcMoneyType CloseProfitByTrade;
  TThostFtdcVolumeType TodayPosition;
  TThostFtdcRatioType MarginRateByMoney;
  TThostFtdcRatioType MarginRateByVolume;
  TThostFtdcVolumeType StrikeFrozen;
  TThostFtdcMoneyType StrikeFrozenAmount;
  TThostFtdcVolumeType AbandonFrozen;
};

struct CThostFtdcInstrumentMarginRateField {
  TThostFtdcInstrumentIDType InstrumentID;
  TThostFtdcInvestorRangeType InvestorRange;
  TThostFtdcBrokerIDType BrokerID;
  TThostFtdcInvestorIDType InvestorID;
  TThostFtdcHedgeFlagType HedgeFlag;
  TThostFtdcRatioType LongMarginRatioByMoney;
  TThostFtdcRatioType LongMarginRatioByVolume;
  TThostFtdcRatioType ShortMarginRatioByMoney;
  TThostFtdcRatioType ShortMarginRatioByVolume;
  TThostFtdcBoolType IsRelative;
};

// Works like the margin rates, with separate pairs for opening, closing and closing today's lots.
// For a turnover of 80000 on 2 lots, 0.0001 by money and 3 by volume give 8 + 6 = 14.
struct CThostFtdcInstrumentCommissionRateField {
  TThostFtdcInstrumentIDType InstrumentID;
  TThostFtdcInvestorRangeType InvestorRange;
  TThostFtdcBrokerIDType BrokerID;
  TThostFtdcInvestorIDType InvestorID;
  TThostFtdcRatioType OpenRatioByMoney;
  TThostFtdcRatioType OpenRatioByVolume;
  TThostFtdcRatioType CloseRatioByMoney;
  TThostFtdcRatioType CloseRatioByVolume;
  TThostFtdcRatioType CloseTodayRatioByMoney;
  TThostFtdcRatioType CloseTodayRatioByVolume;
};

// Two texts and one code, 9 + 61 + 1 = 71 bytes with no padding.
struct CThostFtdcExchangeField {
  TThostFtdcExchangeIDType ExchangeID;
  TThostFtdcExchangeNameType ExchangeName;
  TThostFtdcExchangePropertyType ExchangeProperty;
};

struct CThostFtdcProductField {
  TThostFtdcInstrumentIDType ProductID;
  TThostFtdcProductNameType ProductName;
  TThostFtdcExchangeIDType ExchangeID;
  TThostFtdcProductClassType ProductClass;
  TThostFtdcVolumeMultipleType VolumeMultiple;
  // The smallest price step. Its worth per lot is PriceTick * VolumeMultiple: a step of 0.5 with
  // multiplier 10 moves a lot's value by 5.
  TThostFtdcPriceType PriceTick;
  // Limits for one order, kept apart for market and limit orders. With a maximum of 50, a volume
  // of 120 has to go out as 50, 50 and 20.
  TThostFtdcVolumeType MaxMarketOrderVolume;
  TThostFtdcVolumeType MinMarketOrderVolume;
  TThostFtdcVolumeType MaxLimitOrderVolume;
  TThostFtdcVolumeType MinLimitOrderVolume;
  TThostFtdcPositionTypeType PositionType;
  TThostFtdcPositionDateTypeType PositionDateType;
  TThostFtdcCloseDealTypeType CloseDealType;
  TThostFtdcCurrencyIDType TradeCurrencyID;
  TThostFtdcMortgageFundUseRangeType MortgageFundUseRange;
  TThostFtdcInstrumentIDType ExchangeProductID;
  TThostFtdcUnderlyingMultipleType UnderlyingMultiple;
};

// Delivery year and month are ints, but the dates are eight-character texts. In year-month-day
// form they sort correctly as text: "20240131" comes before "20240201".
struct CThostFtdcInstrumentField {
  TThostFtdcInstrumentIDType InstrumentID;
  TThostFtdcExchangeIDType ExchangeID;
  TThostFtdcInstrumentNameType InstrumentName;
  TThostFtdcExchangeInstIDType ExchangeInstID;
  TThostFtdcInstrumentIDType ProductID;
  TThostFtdcProductClassType ProductClass;
  TThostFtdcYearType DeliveryYear;
  TThostFtdcMonthType DeliveryMonth;
  TThostFtdcVolumeType MaxMarketOrderVolume;
  TThostFtdcVolumeType MinMarketOrderVolume;
  TThostFtdcVolumeType MaxLimitOrderVolume;
  TThostFtdcVolumeType MinLimitOrderVolume;
  TThostFtdcVolumeMultipleType VolumeMultiple;
  TThostFtdcPriceType PriceTick;
  TThostFtdcDateType CreateDate;
  TThostFtdcDateType OpenDate;
  TThostFtdcDateType ExpireDate;
  TThostFtdcDateType StartDelivDate;
  TThostFtdcDateType EndDelivDate;
  TThostFtdcInstLifePhaseType InstLifePhase;
  TThostFtdcBoolType IsTrading;
  TThostFtdcPositionTypeType PositionType;
  TThostFtdcPositionDateTypeType PositionDateType;
  TThostFtdcRatioType LongMarginRatio;
  TThostFtdcRatioType ShortMarginRatio;
  TThostFtdcMaxMarginSideAlgorithmType MaxMarginSideAlgorithm;
  TThostFtdcInstrumentIDType UnderlyingInstrID;
  TThostFtdcPriceType StrikePrice;
  TThostFtdcOptionsTypeType OptionsType;
  TThostFtdcUnderlyingMultipleType UnderlyingMultiple;
  TThostFtdcCombinationTypeType CombinationType;
};

// CTP marks a price it does not have with the largest double, DBL_MAX. Test for that before
// calculating or displaying, or one absent price spoils the whole result.
struct CThostFtdcDepthMarketDataField {
  TThostFtdcDateType TradingDay;
  TThostFtdcInstrumentIDType InstrumentID;
  TThostFtdcExchangeIDType ExchangeID;
  TThostFtdcExchangeInstIDType ExchangeInstID;
  TThostFtdcPriceType LastPrice;
  TThostFtdcPriceType PreSettlementPrice;
  TThostFtdcPriceType PreClosePrice;
  TThostFtdcLargeVolumeType PreOpenInterest;
  TThostFtdcPriceType OpenPrice;
  TThostFtdcPriceType HighestPrice;
  TThostFtdcPriceType LowestPrice;
  TThostFtdcVolumeType Volume;
  TThostFtdcMoneyType Turnover;
  // A double, while Volume is an int. Converting it to int can overflow for large values, so keep
  // it as a double.
  TThostFtdcLargeVolumeType OpenInterest;
  TThostFtdcPriceType ClosePrice;
  TThostFtdcPriceType SettlementPrice;
  TThostFtdcPriceType UpperLimitPrice;
  TThostFtdcPriceType LowerLimitPrice;
  TThostFtdcRatioType PreDelta;
  TThostFtdcRatioType CurrDelta;
  TThostFtdcTimeType UpdateTime;
  // The part of the second that UpdateTime cannot hold: "09:30:00" with 500 means 09:30:00.500.
  // Order two snapshots by both members, since several can share one second.
  TThostFtdcMillisecType UpdateMillisec;
  // Five levels as separate members, not an array, so a loop over levels has to name each one. A
  // price takes 8 bytes and its volume 4, then 4 of padding before the next price, so a level
  // spans 32 bytes.
  TThostFtdcPriceType BidPrice1;
  TThostFtdcVolumeType BidVolume1;
  TThostFtdcPriceType AskPrice1;
  TThostFtdcVolumeType AskVolume1;
  TThostFtdcPriceType BidPrice2;
  TThostFtdcVolumeType BidVolume2;
  TThostFtdcPriceType AskPrice2;
  TThostFtdcVolumeType AskVolume2;
  TThostFtdcPriceType BidPrice3;
  TThostFtdcVolumeType BidVolume3;
  TThostFtdcPriceType AskPrice3;
  TThostFtdcVolumeType AskVolume3;
  TThostFtdcPriceType BidPrice4;
  TThostFtdcVolumeType BidVolume4;
  TThostFtdcPriceType AskPrice4;
  TThostFtdcVolumeType AskVolume4;
  TThostFtdcPriceType BidPrice5;
  TThostFtdcVolumeType BidVolume5;
  TThostFtdcPriceType AskPrice5;
  TThostFtdcVolumeType AskVolume5;
  TThostFtdcPriceType AveragePrice;
  // The calendar date of the quote. In a night session it can differ from TradingDay, which
  // already names the next trading day.
  TThostFtdcDateType ActionDay;
};

// One record for each opening trade, where CThostFtdcInvestorPositionField sums up. Direction uses
// the buy and sell codes here, not the PosiDirection codes of the summary.
struct CThostFtdcInvestorPositionDetailField {
  TThostFtdcInstrumentIDType InstrumentID;
  TThostFtdcBrokerIDType BrokerID;
  TThostFtdcInvestorIDType InvestorID;
  TThostFtdcHedgeFlagType HedgeFlag;
  TThostFtdcDirectionType Direction;
  TThostFtdcDateType OpenDate;
  TThostFtdcTradeIDType TradeID;
  TThostFtdcVolumeType Volume;
  TThostFtdcPriceType OpenPrice;
  TThostFtdcDateType TradingDay;
  TThostFtdcSettlementIDType SettlementID;
  TThostFtdcTradeTypeType TradeType;
  TThostFtdcInstrumentIDType CombInstrumentID;
  TThostFtdcExchangeIDType ExchangeID;
  TThostFtdcMoneyType CloseProfitByDate;
  TThostFtdcMoneyType CloseProfitByTrade;
  // By date counts from the last settlement price, by trade from the opening price. A long lot
  // opened at 100, settled at 103 and now at 105 with multiplier 10 shows 20 by date and 50 by
  // trade.
  TThostFtdcMoneyType PositionProfitByDate;
  TThostFtdcMoneyType PositionProfitByTrade;
  TThostFtdcMoneyType Margin;
  TThostFtdcMoneyType ExchMargin;
  TThostFtdcRatioType MarginRateByMoney;
  TThostFtdcRatioType MarginRateByVolume;
  TThostFtdcPriceType LastSettlementPrice;
  TThostFtdcPriceType SettlementPrice;
  TThostFtdcVolumeType CloseVolume;
  TThostFtdcMoneyType CloseAmount;
};

// Amounts are binary doubles, so compare them with a tolerance rather than for equality. An
// account can have one record per currency; include CurrencyID in any key.
struct CThostFtdcTradingAccountField {
  TThostFtdcBrokerIDType BrokerID;
  TThostFtdcAccountIDType AccountID;
  TThostFtdcMoneyType PreMortgage;
  TThostFtdcMoneyType PreCredit;
  TThostFtdcMoneyType PreDeposit;
  TThostFtdcMoneyType PreBalance;
  TThostFtdcMoneyType PreMargin;
  TThostFtdcMoneyType InterestBase;
  TThostFtdcMoneyType Interest;
  TThostFtdcMoneyType Deposit;
  TThostFtdcMoneyType Withdraw;
  // The frozen amounts are set aside for orders still working; CurrMargin below is what held
  // positions use.
  TThostFtdcMoneyType FrozenMargin;
  TThostFtdcMoneyType FrozenCash;
  TThostFtdcMoneyType FrozenCommission;
  TThostFtdcMoneyType CurrMargin;
  TThostFtdcMoneyType CashIn;
  TThostFtdcMoneyType Commission;
  TThostFtdcMoneyType CloseProfit;
  TThostFtdcMoneyType PositionProfit;
  TThostFtdcMoneyType Balance;
  // What is free for new orders, as opposed to Balance, which also includes money tied up as
  // margin. Check order funds against this one.
  TThostFtdcMoneyType Available;
  TThostFtdcMoneyType WithdrawQuota;
  TThostFtdcMoneyType Reserve;
  TThostFtdcDateType TradingDay;
  TThostFtdcSettlementIDType SettlementID;
  TThostFtdcMoneyType Credit;
  TThostFtdcMoneyType Mortgage;
  TThostFtdcMoneyType ExchangeMargin;
  TThostFtdcMoneyType DeliveryMargin;
  TThostFtdcMoneyType ExchangeDeliveryMargin;
  TThostFtdcMoneyType ReserveBalance;
  TThostFtdcCurrencyIDType CurrencyID;
  TThostFtdcMoneyType PreFundMortgageIn;
  TThostFtdcMoneyType PreFundMortgageOut;
  TThostFtdcMoneyType FundMortgageIn;
  TThostFtdcMoneyType FundMortgageOut;
  TThostFtdcMoneyType FundMortgageAvailable;
  TThostFtdcMoneyType MortgageableFund;
  TThostFtdcMoneyType SpecProductMargin;
  TThostFtdcMoneyType SpecProductFrozenMargin;
  TThostFtdcMoneyType SpecProductCommission;
  TThostFtdcMoneyType SpecProductFrozenCommission;
  TThostFtdcMoneyType SpecProductPositionProfit;
  TThostFtdcMoneyType SpecProductCloseProfit;
  TThostFtdcMoneyType SpecProductPositionProfitByAlg;
  TThostFtdcMoneyType SpecProductExchangeMargin;
};
