// Value types of the CTP trader interface, as its published documentation
// defines them: every text is a fixed char array whose width counts the
// terminating zero; a one-character code is a plain char; counts and ids are
// int; prices, amounts and ratios are double.
//
// Only the types that this library's field structures use are declared.
#pragma once

// Texts (width includes the terminating zero).
typedef char TThostFtdcAccountIDType[13];
typedef char TThostFtdcAuthCodeType[17];
typedef char TThostFtdcBranchIDType[9];
typedef char TThostFtdcBrokerIDType[11];
typedef char TThostFtdcBusinessUnitType[21];
typedef char TThostFtdcClientIDType[11];
typedef char TThostFtdcCombHedgeFlagType[5];
typedef char TThostFtdcCombOffsetFlagType[5];
typedef char TThostFtdcCurrencyIDType[4];
typedef char TThostFtdcDateType[9];
typedef char TThostFtdcErrorMsgType[81];
typedef char TThostFtdcExchangeIDType[9];
typedef char TThostFtdcExchangeInstIDType[31];
typedef char TThostFtdcExchangeNameType[61];
typedef char TThostFtdcIPAddressType[16];
typedef char TThostFtdcInstrumentIDType[31];
typedef char TThostFtdcInstrumentNameType[21];
typedef char TThostFtdcInvestUnitIDType[17];
typedef char TThostFtdcInvestorIDType[13];
typedef char TThostFtdcLoginRemarkType[36];
typedef char TThostFtdcMacAddressType[21];
typedef char TThostFtdcOrderLocalIDType[13];
typedef char TThostFtdcOrderRefType[13];
typedef char TThostFtdcOrderSysIDType[21];
typedef char TThostFtdcParticipantIDType[11];
typedef char TThostFtdcPasswordType[41];
typedef char TThostFtdcProductInfoType[11];
typedef char TThostFtdcProductNameType[21];
typedef char TThostFtdcProtocolInfoType[11];
typedef char TThostFtdcSystemNameType[41];
typedef char TThostFtdcTimeType[9];
typedef char TThostFtdcTradeIDType[21];
typedef char TThostFtdcTraderIDType[21];
typedef char TThostFtdcUserIDType[16];

// One-character codes; on the wire they travel as the int32 of the character.
typedef char TThostFtdcActionFlagType;
typedef char TThostFtdcCloseDealTypeType;
typedef char TThostFtdcCombinationTypeType;
typedef char TThostFtdcContingentConditionType;
typedef char TThostFtdcDirectionType;
typedef char TThostFtdcExchangePropertyType;
typedef char TThostFtdcForceCloseReasonType;
typedef char TThostFtdcHedgeFlagType;
typedef char TThostFtdcInstLifePhaseType;
typedef char TThostFtdcInvestorRangeType;
typedef char TThostFtdcMaxMarginSideAlgorithmType;
typedef char TThostFtdcMortgageFundUseRangeType;
typedef char TThostFtdcOffsetFlagType;
typedef char TThostFtdcOptionsTypeType;
typedef char TThostFtdcOrderPriceTypeType;
typedef char TThostFtdcOrderSourceType;
typedef char TThostFtdcOrderStatusType;
typedef char TThostFtdcOrderSubmitStatusType;
typedef char TThostFtdcOrderTypeType;
typedef char TThostFtdcPosiDirectionType;
typedef char TThostFtdcPositionDateType;
typedef char TThostFtdcPositionDateTypeType;
typedef char TThostFtdcPositionTypeType;
typedef char TThostFtdcPriceSourceType;
typedef char TThostFtdcProductClassType;
typedef char TThostFtdcTimeConditionType;
typedef char TThostFtdcTradeSourceType;
typedef char TThostFtdcTradeTypeType;
typedef char TThostFtdcTradingRoleType;
typedef char TThostFtdcVolumeConditionType;

// Integers.
typedef int TThostFtdcBoolType;
typedef int TThostFtdcErrorIDType;
typedef int TThostFtdcFrontIDType;
typedef int TThostFtdcInstallIDType;
typedef int TThostFtdcMillisecType;
typedef int TThostFtdcMonthType;
typedef int TThostFtdcOrderActionRefType;
typedef int TThostFtdcRequestIDType;
typedef int TThostFtdcSequenceNoType;
typedef int TThostFtdcSessionIDType;
typedef int TThostFtdcSettlementIDType;
typedef int TThostFtdcVolumeMultipleType;
typedef int TThostFtdcVolumeType;
typedef int TThostFtdcYearType;

// Floating values.
typedef double TThostFtdcLargeVolumeType;
typedef double TThostFtdcMoneyType;
typedef double TThostFtdcPriceType;
typedef double TThostFtdcRatioType;
typedef double TThostFtdcUnderlyingMultipleType;

// Where the private flow resumes after a login. This library always sends the
// same subscription, whatever the type.
enum THOST_TE_RESUME_TYPE {
  THOST_TERT_RESTART = 0,
  THOST_TERT_RESUME,
  THOST_TERT_QUICK
};
